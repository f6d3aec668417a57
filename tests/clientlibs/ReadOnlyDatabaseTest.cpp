// A SQLite database that this process may not write: reading works, writing says why not.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "clientlibs/ClientFixture.h"
#include "support/Processes.h"

namespace {

// The user and group "nobody" and "nogroup" on Debian.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

class ReadOnlyDatabaseTest : public ::testing::Test {
protected:
    void TearDown() override { CQZDBConnect::CloseCurDBConnect(); }

    static bool Open(const std::string& path, std::string& error)
    {
        return CQZDBConnect::OpenCurDBConnect(("sqlite:" + path).c_str(), error);
    }
    static CQZDBConnect& Db() { return *CQZDBConnect::GetCurDBConnect(); }

    // Makes `path` a database in the rollback-journal mode holding `statement`'s work, then
    // read-only.
    static void Prepare(const std::string& path, const char* statement)
    {
        std::string error;
        ASSERT_TRUE(Open(path, error)) << error;
        ASSERT_EQ(Db().ExecuteSQLStatement(statement, "PDM"), 1) << CQZDBConnect::LastError();
        ASSERT_EQ(Db().GetSelectItemData("PRAGMA journal_mode=DELETE", "PDM"), "delete");
        CQZDBConnect::CloseCurDBConnect();
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    }

    // Runs `body` in a child process that may not write the database: as nobody when the
    // tests run as root (who writes read-only files anyway). Returns its exit status.
    static int AsReader(const std::function<int()>& body)
    {
        return RunProcessesAtOnce(1, [&](int) {
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(kNobody) != 0))
                return 90;
            return body();
        })[0];
    }

    TempDir m_dir;
};

TEST_F(ReadOnlyDatabaseTest, QueriesWorkAndWritesSayTheDatabaseIsReadOnly)
{
    ASSERT_EQ(chmod(m_dir.path().c_str(), 0755), 0);
    const std::string path = m_dir / "pdm.db";
    Prepare(path, "INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('bob', 'a.ini', 'r')");

    int status = AsReader([&] {
        std::string error;
        if (!Open(path, error)) return 1;
        if (Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM") != 1) return 2;
        if (Db().ExecuteSQLStatement("UPDATE UserSettings SET Remark='x'", "PDM") != 0) return 3;
        const std::string reason = "the database " + path + " is read-only: attempt to write a readonly database";
        if (CQZDBConnect::LastError() != reason) return 4;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

// A read-only file without the table is refused: the table cannot be made there.
TEST_F(ReadOnlyDatabaseTest, ReadOnlyFileWithoutTheTableIsRefused)
{
    ASSERT_EQ(chmod(m_dir.path().c_str(), 0755), 0);
    const std::string path = m_dir / "other.db";
    Prepare(path, "DROP TABLE UserSettings");

    int status = AsReader([&] {
        std::string error;
        if (Open(path, error)) return 1;
        return error.find("read-only: no such table: UserSettings") != std::string::npos ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
