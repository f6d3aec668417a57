// A SQLite database that this process may not write: reading works and leaves nothing behind,
// writing says why not.
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "clientlibs/ClientFixture.h"
#include "support/Processes.h"

namespace {

// The users "nobody" and "daemon" with their groups, on Debian.
struct User {
    uid_t uid;
    gid_t gid;
};
constexpr User kNobody{65534, 65534};
constexpr User kDaemon{1, 1};

const char kAddRow[] = "INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('bob', 'a.ini', 'r')";

class ReadOnlyDatabaseTest : public ::testing::Test {
protected:
    void TearDown() override { CQZDBConnect::CloseCurDBConnect(); }

    static bool Open(const std::string& path, std::string& error)
    {
        return CQZDBConnect::OpenCurDBConnect(("sqlite:" + path).c_str(), error);
    }
    static CQZDBConnect& Db() { return *CQZDBConnect::GetCurDBConnect(); }

    // Makes `path` a database holding `statement`'s work, on the rollback journal or, as this
    // program leaves every file, on the write-ahead log; then gives it `mode`.
    static void Prepare(const std::string& path, const char* statement, bool onLog, mode_t mode)
    {
        std::string error;
        ASSERT_TRUE(Open(path, error)) << error;
        ASSERT_EQ(Db().ExecuteSQLStatement(statement, "PDM"), 1) << CQZDBConnect::LastError();
        if (!onLog) {
            ASSERT_EQ(Db().GetSelectItemData("PRAGMA journal_mode=DELETE", "PDM"), "delete");
        }
        CQZDBConnect::CloseCurDBConnect();
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }

    // Runs `body` in a child process as `user` (the tests run as root, who writes read-only
    // files anyway). Returns its exit status.
    static int As(User user, const std::function<int()>& body)
    {
        return RunProcessesAtOnce(1, [&](int) {
            if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0) return 90;
            return body();
        })[0];
    }

    // Opens `path`, expects one row, and expects a write to fail with the reason "the
    // database PATH is read-only: " followed by `why`. 0 when all is so, else the step that
    // was not.
    static int ReadsButMayNotWrite(const std::string& path, const std::string& why)
    {
        std::string error;
        if (!Open(path, error)) return 1;
        if (Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM") != 1) return 2;
        if (Db().ExecuteSQLStatement("UPDATE UserSettings SET Remark='x'", "PDM") != 0) return 3;
        const std::string reason = CQZDBConnect::LastError();
        return reason.rfind("the database " + path + " is read-only: " + why, 0) == 0 ? 0 : 4;
    }

    // Opens `path` and changes its row. 0 when that works.
    static int Writes(const std::string& path)
    {
        std::string error;
        return Open(path, error) && Db().ExecuteSQLStatement("UPDATE UserSettings SET Remark='x'", "PDM") == 1 ? 0 : 1;
    }

    // Reads `path` as a program that opens it for reading only the ordinary way; SQLite's
    // result code.
    static int ReadsTheOrdinaryWay(const std::string& path)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        const int rc = sqlite3_exec(db, "SELECT COUNT(*) FROM UserSettings", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc;
    }

    TempDir m_dir;
};

// A file this user may not write, on the write-ahead log or the rollback journal, in a folder
// that everybody may write or in one that only root may: the reader reads, its write is
// refused with the reason, and nothing is left beside the file. Afterwards another user who
// may write does.
TEST_F(ReadOnlyDatabaseTest, ReaderReadsLeavesNothingAndWritesSayWhyNot)
{
    const std::string path = m_dir / "pdm.db";
    struct Case {
        const char* what;
        bool onLog;
        mode_t folder;
        mode_t file;
        std::string why;
    };
    const Case cases[] = {
        {"file mode 444 on the log", true, 0777, 0444,
         path + " cannot be written by this user (Permission denied; owner root, mode 0444)"},
        {"file mode 444 on the journal", false, 0777, 0444, path + " cannot be written by this user"},
        {"folder only root may write", true, 0755, 0666,
         "its folder " + m_dir.path() + " cannot be written by this user (Permission denied; owner root, mode 0755)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        ASSERT_EQ(chmod(m_dir.path().c_str(), 0755), 0);
        ASSERT_NO_FATAL_FAILURE(Prepare(path, kAddRow, c.onLog, c.file));
        ASSERT_EQ(chmod(m_dir.path().c_str(), c.folder), 0);

        EXPECT_EQ(As(kNobody, [&] { return ReadsButMayNotWrite(path, c.why); }), 0);
        EXPECT_EQ(ListFolder(m_dir.path()), std::vector<std::string>{"pdm.db"});

        ASSERT_EQ(chmod(m_dir.path().c_str(), 0777), 0);
        ASSERT_EQ(chmod(path.c_str(), 0666), 0);
        EXPECT_EQ(As(kDaemon, [&] { return Writes(path); }), 0);
    }
}

// Companions of the log that an older reader left, which this user cannot write: the file
// opens for reading, a warning says why at once, and a write says why.
TEST_F(ReadOnlyDatabaseTest, WriterThatMeetsCompanionsItCannotWriteSaysWhy)
{
    ASSERT_EQ(chmod(m_dir.path().c_str(), 0777), 0);
    const std::string path = m_dir / "pdm.db";
    ASSERT_NO_FATAL_FAILURE(Prepare(path, kAddRow, true, 0444));
    // What a reader that opens the file the ordinary way leaves behind.
    ASSERT_EQ(As(kNobody, [&] { return ReadsTheOrdinaryWay(path); }), SQLITE_OK);
    ASSERT_EQ(ListFolder(m_dir.path()), (std::vector<std::string>{"pdm.db", "pdm.db-shm", "pdm.db-wal"}));
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);

    const std::string why =
        path + "-wal cannot be written by this user (Permission denied; owner nobody, mode 0444); a program that " +
        "could only read the database may have left it: remove " + path + "-wal and " + path +
        "-shm while no program has the database open";
    EXPECT_EQ(As(kDaemon,
                 [&] {
                     ::testing::internal::CaptureStderr();
                     const int status = ReadsButMayNotWrite(path, why);
                     const std::string printed = ::testing::internal::GetCapturedStderr();
                     return status != 0 ? status
                            : printed == "QZDBConnection: warning: the SQLite database " + path +
                                             " opens for reading only: " + why + "\n"
                                ? 0
                                : 5;
                 }),
              0);
}

// A reader that opened a file on the log without its companions holds the file's shared
// lock: a writer that comes meanwhile writes into its log and cannot copy it back into the
// file when it closes, so the reader goes on reading the file as it was.
TEST_F(ReadOnlyDatabaseTest, WriterLeavesTheFileAloneWhileAReaderReadsIt)
{
    ASSERT_EQ(chmod(m_dir.path().c_str(), 0777), 0);
    const std::string path = m_dir / "pdm.db";
    ASSERT_NO_FATAL_FAILURE(Prepare(path, kAddRow, true, 0644));
    auto count = [] { return Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM"); };
    int ready[2], written[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(written), 0);
    const pid_t reader = fork();
    if (reader == 0) {
        close(ready[0]);
        close(written[1]);
        std::string error;
        char ignored = 0;
        if (setgroups(0, nullptr) != 0 || setgid(kNobody.gid) != 0 || setuid(kNobody.uid) != 0) _exit(90);
        if (!Open(path, error) || count() != 1 || write(ready[1], "r", 1) != 1) _exit(1);
        static_cast<void>(!read(written[0], &ignored, 1));  // returns once the writer is done
        _exit(count() == 1 ? 0 : 2);
    }
    close(ready[1]);
    close(written[0]);
    char signal = 0;
    std::string error;
    EXPECT_EQ(read(ready[0], &signal, 1), 1) << "the reader could not open the file";
    EXPECT_TRUE(Open(path, error)) << error;
    EXPECT_EQ(
        Db().ExecuteSQLStatement("INSERT INTO UserSettings (UserLogName, FilePathName) VALUES ('bob', 'b.ini')", "PDM"),
        1)
        << CQZDBConnect::LastError();
    CQZDBConnect::CloseCurDBConnect();
    EXPECT_TRUE(std::filesystem::exists(path + "-wal")) << "the writer copied its log into the file";
    close(written[1]);
    close(ready[0]);
    int status = -1;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(Open(path, error)) << error;
    EXPECT_EQ(count(), 2);
}

// A read-only file without the table is refused: the table cannot be made there.
TEST_F(ReadOnlyDatabaseTest, ReadOnlyFileWithoutTheTableIsRefused)
{
    ASSERT_EQ(chmod(m_dir.path().c_str(), 0755), 0);
    const std::string path = m_dir / "other.db";
    ASSERT_NO_FATAL_FAILURE(Prepare(path, "DROP TABLE UserSettings", false, 0444));

    int status = As(kNobody, [&] {
        std::string error;
        if (Open(path, error)) return 1;
        return error.find("opens for reading only, so its tables cannot be made: no such table: UserSettings") !=
                       std::string::npos
                   ? 0
                   : 2;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
