// Outcomes that say what really happened: the database's or the system's reason with every
// failure, a removal or a sync that found nothing, stored text shown safely.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>

#include "cli/CliFixture.h"
#include "qzdb/Backend.h"
#include "qzdb/Ref.h"

namespace {

namespace fs = std::filesystem;

class ReportedOutcomeTest : public CliTest {
protected:
    // Runs `statements` on the test database through one connection of its own.
    void Execute(std::initializer_list<std::string> statements)
    {
        std::string error;
        auto backend = QZRef<IQZDBBackend>::Adopt(QZOpenBackend(Database(), error));
        ASSERT_TRUE(backend) << error;
        for (const std::string& statement : statements) ASSERT_TRUE(backend->Execute(statement, error)) << error;
    }
};

TEST_P(ReportedOutcomeTest, RemovingWhatIsNotStoredSaysSo)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("a.ini", "a"), R"(Settings\bob\a.ini)"}).status, 0);
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--log-name", "bob", "remove", R"(Settings\bob\typo.ini)"},
         R"(nothing is stored as 'Settings\bob\typo.ini' for bob: nothing was removed)"},
        {{"--log-name", "nosuchuser", "remove", "--all"}, "nothing is stored for nosuchuser: nothing was removed"},
    };
    for (const auto& [args, message] : cases) {
        ToolResult result = On("alpha", args);
        EXPECT_EQ(result.status, 1) << result;
        EXPECT_EQ(result.err, "qzsettings: " + message + "\n") << result;
    }
    ToolResult result = On("alpha", {"--log-name", "bob", "remove", R"(Settings\bob\a.ini)"});
    EXPECT_EQ(result.status, 0) << result;
}

TEST_P(ReportedOutcomeTest, SyncWithNothingStoredSaysSoAndKeepsTheFolder)
{
    fs::create_directories(App("alpha") + "/Settings/carol");
    const std::string local = WriteFile("alpha/Settings/carol/local.ini", "mine");
    ToolResult result = On("alpha", {"--log-name", "carol", "sync"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, "no stored settings for carol: nothing to download\n") << result;
    EXPECT_EQ(ReadFile(local), "mine");
}

// A table that lacks the column of the computers' marks is a broken database, not a
// computer that lacks the settings.
TEST_P(ReportedOutcomeTest, CheckOnABrokenTableSaysWhy)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("a.ini", "a"), R"(Settings\bob\a.ini)"}).status, 0);
    // The trigger that clears the list names the column: it goes first, as with a table that
    // some other program made without the column.
    Execute({"DROP TRIGGER IF EXISTS UserSettings_ClearMarks" +
                 std::string(GetParam() == "sqlite" ? "" : " ON UserSettings"),
             "ALTER TABLE UserSettings DROP COLUMN UpdateComputer"});
    ToolResult result = On("alpha", {"check"});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_EQ(result.out, "") << result;
    EXPECT_EQ(result.err.rfind("qzsettings: cannot tell whether bob's settings are loaded on alpha: ", 0), 0u)
        << result;
    std::string lower = result.err;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    EXPECT_NE(lower.find("updatecomputer"), std::string::npos) << "the database's message names the column: " << result;
}

// A single download names the real reason: not stored, or why the local file cannot be
// written; an upload names why the file cannot be read.
TEST_P(ReportedOutcomeTest, SingleTransfersGiveTheRealReason)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("a.ini", "a"), R"(Settings\bob\a.ini)"}).status, 0);
    const std::string pipe = Dir() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"download", R"(Settings\bob\typo.ini)", "--to", Dir() / "out"},
         "could not download 'Settings\\bob\\typo.ini' of bob to " + Dir() / "out" + ": it is not stored"},
        {{"download", R"(Settings\bob\a.ini)", "--to", pipe},
         "could not download 'Settings\\bob\\a.ini' of bob to " + pipe + ": cannot write the local file: " + pipe +
             " is a named pipe, not a regular file: it is never replaced"},
        {{"download", R"(Settings\bob\a.ini)", "--to", Dir() / "missing/out"},
         "could not download 'Settings\\bob\\a.ini' of bob to " + Dir() / "missing/out" +
             ": cannot write the local file: cannot create a temporary file in the folder of " + Dir() / "missing/out" +
             ": No such file or directory"},
        {{"--yes", "upload", pipe, R"(Settings\bob\a.ini)"},
         "could not store '" + pipe + "' as 'Settings\\bob\\a.ini' for bob: cannot read the local file: " + pipe +
             " is not a regular file"},
    };
    for (const auto& [args, message] : cases) {
        ToolResult result = On("alpha", args);
        EXPECT_EQ(result.status, 1) << result;
        EXPECT_NE(result.err.find("qzsettings: " + message + "\n"), std::string::npos) << result;
    }
}

// Control characters in stored text reach the terminal as escapes.
TEST_P(ReportedOutcomeTest, ListShowsControlCharactersEscaped)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("a.ini", "a"), R"(Settings\bob\a.ini)", "--remark", "red\x1b[31m\nline"})
                  .status,
              0);
    ToolResult result = On("alpha", {"list"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_NE(result.out.find("red\\x1B[31m\\nline\n"), std::string::npos) << result;
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << result;
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportedOutcomeTest, ::testing::ValuesIn(TestBackends()), BackendName);

}  // namespace
