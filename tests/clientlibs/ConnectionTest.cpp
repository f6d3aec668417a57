// The connection object: what reaches the database, its copies, the current connection.
#include <gtest/gtest.h>

#include <cstdlib>

#include "clientlibs/ClientFixture.h"
#include "fw/CStringArray.h"
#include "qzdb/Backend.h"
#include "support/RecordingBackend.h"

namespace {

// The member initializer installs the recording backend when the fixture is built, before any test
// body calls Db(). TearDown closes the current connection so each test starts without one.
class ConnectionTest : public ::testing::Test {
protected:
    void TearDown() override { CQZDBConnect::CloseCurDBConnect(); }

    QZRef<RecordingBackend> m_backend = RecordingBackend::Install();
    CQZDBConnect& Db() { return *CQZDBConnect::GetCurDBConnect(); }
};

TEST_F(ConnectionTest, StatementsArriveAsUtf8AndValuesReturnAsGbk)
{
    // The null in this row comes back as an empty string, as the last check shows.
    m_backend->Queue(ScriptedAnswer::Rows({"用户设置.ini", std::nullopt}));

    CStringArray values;
    // The result 2 is the number of values placed in `values`.
    EXPECT_EQ(Db().GetRecordInfo(Gbk("SELECT FilePathName FROM UserSettings WHERE UserLogName='张三'"), values, "PDM"),
              2);

    // The statement went in as GBK but is recorded in UTF-8, so the connection converts in both
    // directions.
    EXPECT_EQ(m_backend->Statements(),
              std::vector<std::string>{"SELECT FilePathName FROM UserSettings WHERE UserLogName='张三'"});
    ASSERT_EQ(values.GetSize(), 2);
    EXPECT_EQ(values[0], Gbk("用户设置.ini"));
    EXPECT_EQ(values[1], "");
}

TEST_F(ConnectionTest, RefusedCallsNeverReachTheDatabase)
{
    // 0x81 is a GBK lead byte, and 0x20 is never a GBK second byte, so this statement cannot be
    // converted.
    EXPECT_EQ(Db().ExecuteSQLStatement("DELETE FROM UserSettings WHERE UserLogName='\x81\x20'", "PDM"), 0);
    // A lower-case name and an empty name are refused just as the bad text is.
    EXPECT_EQ(Db().ExecuteSQLStatement("DELETE FROM UserSettings", "pdm"), 0);
    EXPECT_EQ(Db().ExecuteSQLStatement("DELETE FROM UserSettings", ""), 0);

    // No call was recorded, so all three refusals happen before the backend is reached.
    EXPECT_TRUE(m_backend->Calls().empty());
}

TEST_F(ConnectionTest, ValueThatGbkCannotHoldFailsTheQuery)
{
    // An emoji has no GBK form; the whole answer is refused rather than a value altered.
    m_backend->Queue(ScriptedAnswer::Rows({"a", "\xF0\x9F\x98\x80"}));
    // This second answer is for GetSelectItemData, which fails the same way and gives "".
    m_backend->Queue(ScriptedAnswer::Rows({"\xF0\x9F\x98\x80"}));

    CStringArray values;
    EXPECT_EQ(Db().GetRecordInfo("SELECT ID FROM UserSettings", values, "PDM"), -1);
    EXPECT_TRUE(values.IsEmpty());
    EXPECT_EQ(Db().GetSelectItemData("SELECT Remark FROM UserSettings", "PDM"), "");
}

TEST_F(ConnectionTest, BackendFailureGivesFailureResultsAndItsReason)
{
    // The responder fails every call, whatever its statement.
    m_backend->SetResponder([](const RecordedCall&) { return ScriptedAnswer::Failure("disk on fire"); });

    EXPECT_EQ(Db().ExecuteSQLStatement("DELETE FROM UserSettings", "PDM"), 0);
    EXPECT_EQ(CQZDBConnect::LastError(), "disk on fire");
    EXPECT_EQ(Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM"), -1);
    EXPECT_EQ(Db().GetSelectItemData("SELECT Remark FROM UserSettings", "PDM"), "");
}

TEST(ConnectionCopyTest, CopiesShareTheBackendByReference)
{
    // Adopt takes over the reference that new created, so each QZRef starts as the only holder, at
    // 1.
    auto backend = QZRef<RecordingBackend>::Adopt(new RecordingBackend);
    auto other = QZRef<RecordingBackend>::Adopt(new RecordingBackend);
    {
        CQZDBConnect first(backend.get());
        // The count is 2: the QZRef plus the connection.
        EXPECT_EQ(RefCount(backend.get()), 2u);
        CQZDBConnect copy(first);
        EXPECT_EQ(RefCount(backend.get()), 3u);
        EXPECT_EQ(copy.Backend(), backend.get());

        CQZDBConnect second(other.get());
        // Assigning releases `backend` (3 to 2) and takes `other` (QZRef, second, copy: 3).
        copy = second;
        EXPECT_EQ(RefCount(backend.get()), 2u);
        EXPECT_EQ(RefCount(other.get()), 3u);
        // Self-assignment, and assigning a connection that holds the same backend, leave the count
        // at 3.
        copy = copy;
        second = copy;
        EXPECT_EQ(RefCount(other.get()), 3u);

        CQZDBConnect empty;
        // `first` drops its reference, leaving only the QZRef on `backend`: 1.
        first = empty;
        EXPECT_EQ(RefCount(backend.get()), 1u);
        EXPECT_EQ(first.Backend(), nullptr);
        // A connection without a backend returns 0 instead of running anything.
        EXPECT_EQ(first.ExecuteSQLStatement("DELETE FROM UserSettings", "PDM"), 0);
    }
    // Leaving the scope destroys every connection, so only the QZRefs remain.
    EXPECT_EQ(RefCount(backend.get()), 1u);
    EXPECT_EQ(RefCount(other.get()), 1u);
}

// The current connection's first use reads QZ_DB; each case runs in a fresh process, since
// that happens once per process.
class CurrentConnectionTest : public ::testing::Test {
protected:
    // The "threadsafe" style starts the test program again for each death test, so the child
    // process has not yet read QZ_DB.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    TempDir m_dir;
};

TEST_F(CurrentConnectionTest, OpensQzDbOnFirstUse)
{
    std::string address = "sqlite:" + (m_dir / "pdm.db");
    EXPECT_EXIT(
        {
            setenv("QZ_DB", address.c_str(), 1);
            CQZDBConnect* db = CQZDBConnect::GetCurDBConnect();
            bool works = db && db->GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM") == 0;
            std::exit(works && CQZDBConnect::GetCurDBConnect() == db ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CurrentConnectionTest, BadQzDbGivesNoConnectionAndSaysWhyOnce)
{
    // The folder does not exist, so the open fails; the regex allows exactly one line, although
    // the connection is asked for twice.
    std::string address = m_dir / "missing-folder/pdm.db";
    EXPECT_EXIT(
        {
            setenv("QZ_DB", address.c_str(), 1);
            bool none = CQZDBConnect::GetCurDBConnect() == nullptr && CQZDBConnect::GetCurDBConnect() == nullptr;
            std::exit(none ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^QZDBConnection: cannot open the database of QZ_DB: [^\n]*\n$");
}

TEST_F(CurrentConnectionTest, NoQzDbGivesNoConnection)
{
    // "^$" requires nothing at all on standard error when QZ_DB is unset.
    EXPECT_EXIT(
        {
            unsetenv("QZ_DB");
            std::exit(CQZDBConnect::GetCurDBConnect() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST_F(CurrentConnectionTest, ClosedConnectionStaysClosed)
{
    std::string address = m_dir / "pdm.db";
    setenv("QZ_DB", address.c_str(), 1);
    // After an explicit close, QZ_DB is not read again, even though it is set.
    CQZDBConnect::CloseCurDBConnect();
    EXPECT_EQ(CQZDBConnect::GetCurDBConnect(), nullptr);
    unsetenv("QZ_DB");
}

TEST_F(CurrentConnectionTest, FailedOpenLeavesNoConnection)
{
    std::string error;
    ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect((m_dir / "pdm.db").c_str(), error)) << error;
    ASSERT_NE(CQZDBConnect::GetCurDBConnect(), nullptr);

    // A failed open also drops the connection that was already open.
    EXPECT_FALSE(CQZDBConnect::OpenCurDBConnect((m_dir / "no/such/folder.db").c_str(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(CQZDBConnect::GetCurDBConnect(), nullptr);
    // A "sqlite:" address with no path is refused.
    EXPECT_FALSE(CQZDBConnect::OpenCurDBConnect("sqlite:", error));
}

}  // namespace
