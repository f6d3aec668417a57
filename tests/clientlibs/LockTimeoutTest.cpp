// Waiting for a lock that another connection holds has a limit: QZ_LOCK_TIMEOUT seconds.
#include <gtest/gtest.h>

#include <chrono>

#include "clientlibs/ClientFixture.h"
#include "qzdb/Backend.h"
#include "qzdb/Ref.h"

namespace {

class LockTimeoutTest : public BackendTest {
protected:
    // With SetUp empty, nothing is opened until a test has set QZ_LOCK_TIMEOUT, so the ScopedEnv
    // must come before Open.
    void SetUp() override {}  // each test opens the connection with its own QZ_LOCK_TIMEOUT

    bool Open(std::string& error)
    {
        m_database = std::make_unique<TestDatabase>(GetParam(), m_dir);
        return CQZDBConnect::OpenCurDBConnect(m_database->address().c_str(), error);
    }
};

// Another connection holds a lock that every write needs: the write gives up after the
// limit and says why.
TEST_P(LockTimeoutTest, WritesGiveUpAfterTheLimit)
{
    ScopedEnv limit("QZ_LOCK_TIMEOUT", "1");
    std::string error;
    ASSERT_TRUE(Open(error)) << error;
    // This is a second, separate backend on the same database, so its lock belongs to another
    // connection.
    auto holder = QZRef<IQZDBBackend>::Adopt(QZOpenBackend(m_database->address(), error));
    ASSERT_TRUE(holder) << error;
    const bool sqlite = GetParam() == "sqlite";
    // SQLite takes its write lock at BEGIN IMMEDIATE; PostgreSQL needs the explicit exclusive
    // table lock that follows, which blocks the insert.
    ASSERT_TRUE(holder->Execute(sqlite ? "BEGIN IMMEDIATE" : "BEGIN", error)) << error;
    ASSERT_TRUE(holder->Execute(
        sqlite ? "DELETE FROM UserSettings" : "LOCK TABLE UserSettings IN ACCESS EXCLUSIVE MODE", error))
        << error;

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(
        Db().ExecuteSQLStatement("INSERT INTO UserSettings (UserLogName, FilePathName) VALUES ('bob', 'a')", "PDM"), 0);
    const auto waited = std::chrono::steady_clock::now() - started;
    // The limit is 1 s; the 900 ms floor allows for timer slack, and the 5 s ceiling shows the
    // wait is not repeated per retry.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(5)) << "the limit is not multiplied by retries";
    EXPECT_NE(CQZDBConnect::LastError().find("gave up waiting for a lock that another connection holds; "
                                             "QZ_LOCK_TIMEOUT sets how many seconds to wait, 30 by default"),
              std::string::npos)
        << CQZDBConnect::LastError();

    // Once the holder rolls back, the same insert succeeds, so the earlier failure came only from
    // the lock.
    ASSERT_TRUE(holder->Execute("ROLLBACK", error)) << error;
    EXPECT_EQ(
        Db().ExecuteSQLStatement("INSERT INTO UserSettings (UserLogName, FilePathName) VALUES ('bob', 'a')", "PDM"), 1);
}

TEST_P(LockTimeoutTest, ValuesThatAreNoNumberOfSecondsAreRefused)
{
    // Rejected values: not a number, zero, negative, fractional, above 86400, and a number with a
    // unit; each makes Open fail with the value quoted.
    for (const char* value : {"abc", "0", "-1", "1.5", "86401", "30s"}) {
        ScopedEnv limit("QZ_LOCK_TIMEOUT", value);
        std::string error;
        EXPECT_FALSE(Open(error)) << value;
        EXPECT_NE(error.find("QZ_LOCK_TIMEOUT is '" + std::string(value) +
                             "', not a whole number of seconds from 1 to 86400"),
                  std::string::npos)
            << error;
    }
}

INSTANTIATE_ON_BACKENDS(LockTimeoutTest);

}  // namespace
