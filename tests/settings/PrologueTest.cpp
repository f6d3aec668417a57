// What every operation settles first: the log name, the connection and an empty last failure.
#include <filesystem>
#include <functional>
#include <string>

#include "QZUserManage.h"
#include "qzos/LastFailure.h"
#include "settings/RecordingFixture.h"

namespace {

// One manager operation, named for SCOPED_TRACE; run receives the log name under test and an
// existing local file for the operations that upload from or download to a named file.
struct Operation {
    const char* name;
    bool substitutesLogName;  // an empty log name stands for the logged-on user
    std::function<int(CQZUserSettingsManage&, const CString& logName, const std::string& localFile)> run;
};

// Every public operation, each run the same way by the tests below; only the two removals refuse
// an empty log name instead of replacing it with the logged-on user.
const Operation kOperations[] = {
    {"SettingsIsLoaded", true, [](auto& m, auto& log, auto&) { return m.SettingsIsLoaded(log); }},
    {"LoadSettings(log)", true, [](auto& m, auto& log, auto&) { return m.LoadSettings(log); }},
    {"LoadSettings(file, log)", true, [](auto& m, auto& log, auto&) { return m.LoadSettings("a.ini", log); }},
    {"LoadSettings(file, log, local)", true,
     [](auto& m, auto& log, auto& local) { return m.LoadSettings("a.ini", log, local.c_str()); }},
    {"SetLoadedFlag(1)", true, [](auto& m, auto& log, auto&) { return m.SetLoadedFlag(1, log); }},
    {"SetLoadedFlag(0)", true, [](auto& m, auto& log, auto&) { return m.SetLoadedFlag(0, log); }},
    {"SetSettings", true,
     [](auto& m, auto& log, auto& local) { return m.SetSettings(local.c_str(), "a.ini", "remark", log); }},
    {"RemoveSettings", false, [](auto& m, auto& log, auto&) { return m.RemoveSettings("a.ini", log); }},
    {"RemoveAllSettings", false, [](auto& m, auto& log, auto&) { return m.RemoveAllSettings(log); }},
};

class PrologueTest : public RecordingTest {
protected:
    // Clears the recorded calls first, so that Calls() afterwards holds only what this one
    // operation sent.
    int Run(const Operation& op, const CString& logName)
    {
        m_db->ClearCalls();
        return op.run(m_manage, logName, m_local);
    }
    // Written once per test, so every operation that reads a local file finds one with content.
    std::string m_local = LocalFile("content");
};

// Li, not the fixture's zhang, is logged on here, so any statement naming zhang would show the
// fixture's user slipping in instead of the substituted one.
TEST_F(PrologueTest, EmptyLogNameIsTheLoggedOnUserExceptForRemovals)
{
    QZLogOnUser("li");
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        int result = Run(op, "");
        std::vector<std::string> calls = Calls();
        if (!op.substitutesLogName) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_FALSE(calls.empty());
        // The substituted user already appears in the very first statement sent.
        EXPECT_NE(calls[0].find("UserLogName='li'"), std::string::npos) << calls[0];
        for (const std::string& call : calls) EXPECT_EQ(call.find("zhang"), std::string::npos) << call;
    }
}

TEST_F(PrologueTest, GivenLogNameIsUsedWhoeverIsLoggedOn)
{
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        Run(op, "wang");
        std::vector<std::string> calls = Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_NE(calls[0].find("UserLogName='wang'"), std::string::npos) << calls[0];
    }
}

TEST_F(PrologueTest, NobodyLoggedOnFailsBeforeAnyStatement)
{
    QZLogOffUser();
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        // The failure of earlier work is not taken for this operation's.
        qzos::RecordFailure(qzos::Status("earlier work", "failed"));
        // The earlier failure is recorded before each operation, yet LastFailure is empty
        // afterwards: the operation's own prologue resets it before refusing.
        EXPECT_EQ(Run(op, ""), 0);
        EXPECT_TRUE(Calls().empty());
        EXPECT_TRUE(qzos::LastFailure().Ok()) << qzos::LastFailure().Text();
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PrologueTest, NoConnectionFailsQuietly)
{
    // The folder a full download would refill for zhang; it must still exist after the operations
    // run without a connection.
    std::filesystem::create_directories(app("Settings/zhang"));
    CQZDBConnect::CloseCurDBConnect();
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        EXPECT_EQ(Run(op, "zhang"), 0);
    }
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(std::filesystem::exists(app("Settings/zhang"))) << "the full download deleted without a connection";
}

TEST_F(PrologueTest, ValueThatIsNotGbkIsNeverSent)
{
    // Two bytes that the test treats as not GBK; every operation must refuse them before building
    // any statement.
    const CString notGbk = "\xFF\xFE";
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        EXPECT_EQ(Run(op, notGbk), 0);
        EXPECT_TRUE(Calls().empty());
    }
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
