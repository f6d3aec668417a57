// The SQLite file shared by several processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "clientlibs/ClientFixture.h"
#include "support/Processes.h"

namespace {

class SqliteFileTest : public ::testing::Test {
protected:
    void TearDown() override { CQZDBConnect::CloseCurDBConnect(); }

    // Opens the file as the current connection of this process.
    static bool Open(const std::string& path)
    {
        std::string error;
        return CQZDBConnect::OpenCurDBConnect(("sqlite:" + path).c_str(), error);
    }

    TempDir m_dir;
    std::string m_path = m_dir / "pdm.db";
};

TEST_F(SqliteFileTest, UsesWriteAheadLog)
{
    ASSERT_TRUE(Open(m_path));

    EXPECT_EQ(CQZDBConnect::GetCurDBConnect()->GetSelectItemData("PRAGMA journal_mode", "PDM"), "wal");
}

TEST_F(SqliteFileTest, OpeningAgainKeepsTheRows)
{
    ASSERT_TRUE(Open(m_path));
    ASSERT_EQ(CQZDBConnect::GetCurDBConnect()->ExecuteSQLStatement(
                  "INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('bob', 'a.ini', '')", "PDM"),
              1);
    CQZDBConnect::CloseCurDBConnect();

    ASSERT_TRUE(Open(m_path));
    EXPECT_EQ(CQZDBConnect::GetCurDBConnect()->GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM"), 1);
}

// Processes writing at the same time wait for each other instead of failing.
TEST_F(SqliteFileTest, SeveralProcessesWriteAtOnce)
{
    constexpr int kProcesses = 4;
    constexpr int kRows = 50;
    ASSERT_TRUE(Open(m_path));
    CQZDBConnect::CloseCurDBConnect();
    std::vector<int> statuses = RunProcessesAtOnce(kProcesses, [&](int p) {
        bool ok = Open(m_path);
        for (int i = 0; ok && i < kRows; ++i) {
            CString insert;
            insert.Format("INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('p%d', 'f%d', '')", p,
                          i);
            ok = CQZDBConnect::GetCurDBConnect()->ExecuteSQLStatement(insert, "PDM") == 1;
        }
        return ok ? 0 : 1;
    });
    EXPECT_EQ(statuses, std::vector<int>(kProcesses, 0));

    ASSERT_TRUE(Open(m_path));
    EXPECT_EQ(CQZDBConnect::GetCurDBConnect()->GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM"),
              kProcesses * kRows);
}

}  // namespace
