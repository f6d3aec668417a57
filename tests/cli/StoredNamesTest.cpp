// Names that a careless or hostile user gives an upload: every name that is stored can be
// written on every computer, and no name reaches the database file or the program.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "cli/CliFixture.h"

namespace {

class StoredNamesTest : public CliTest {};

TEST_P(StoredNamesTest, NamesThatCanNeverBeWrittenAreRefusedWithTheirReason)
{
    const std::string local = WriteFile("x", "x");
    ASSERT_EQ(On("alpha", {"upload", local, R"(Settings\bob\a\b.ini)"}).status, 0);
    const struct {
        std::string name;
        const char* reason;
    } cases[] = {
        {"", "is empty"},
        {".", "'.' or '..' part"},
        {"\\", "ends in a separator"},
        {R"(Settings\bob\)", "ends in a separator"},
        {R"(Settings\bob\..)", "'.' or '..' part"},
        {R"(Settings\\bob\x)", "empty part"},
        {R"(Settings\bob)", "user settings folder itself"},
        {"Settings", "user settings folder itself"},
        {R"(Settings\bob\)" + std::string(300, 'n'), "longer than 255 bytes"},
        {R"(Settings\bob\a)", "would have to be a folder"},
        {R"(Settings\bob\a\b.ini\c)", "would have to be a folder"},
    };
    for (const auto& c : cases) {
        ToolResult result = On("alpha", {"upload", local, c.name});
        EXPECT_EQ(result.status, 1) << c.name << ": " << result;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.name << ": " << result;
    }
    EXPECT_EQ(On("alpha", {"list"}).out.find("\n2 "), std::string::npos) << "only the first name was stored";
    ToolResult result = On("beta", {"sync"});
    EXPECT_EQ(result.status, 0) << result;
}

// "/" and "\" are one separator: the stored name uses "\", and every spelling finds its row.
TEST_P(StoredNamesTest, BothSeparatorsFindTheSameRow)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("v1", "one"), "Settings/bob/x.ini"}).status, 0);
    ToolResult result = On("alpha", {"upload", WriteFile("v2", "two"), R"(Settings\bob\x.ini)"});
    EXPECT_EQ(result.status, 1) << "the second upload is an overwrite and asks: " << result;
    ASSERT_EQ(On("alpha", {"--yes", "upload", WriteFile("v3", "three"), "Settings/bob/x.ini"}).status, 0);
    ASSERT_EQ(On("beta", {"sync"}).status, 0);
    EXPECT_EQ(ReadFile(App("beta") + "/Settings/bob/x.ini"), "three");
    result = On("beta", {"list", "--json"});
    EXPECT_NE(result.out.find(R"("file_path_name":"Settings\\bob\\x.ini")"), std::string::npos) << result;
    EXPECT_EQ(result.out.find(R"("id":"2")"), std::string::npos) << result;
    EXPECT_EQ(Stored("Settings/bob/x.ini"), "three");
}

// The default database lives in the application folder: no stored name may replace it.
TEST_P(StoredNamesTest, TheDatabaseInTheApplicationFolderIsNeverAStoredName)
{
    const std::string app = App("alpha");
    const std::string local = WriteFile("g", "garbage");
    for (const char* name : {"pdm.db", "pdm.db-wal", "pdm.db-journal"}) {
        ToolResult result = Run({"--app-path", app, "--user", "mallory", "upload", local, name});
        EXPECT_EQ(result.status, 1) << name << ": " << result;
        EXPECT_NE(result.err.find("the database in use"), std::string::npos) << name << ": " << result;
    }
    ToolResult result = Run({"--app-path", app, "--user", "mallory", "list"});
    EXPECT_EQ(result.status, 0) << result;
}

// Files of /proc say they are empty; their content is stored all the same.
TEST_P(StoredNamesTest, FileThatReportsSizeZeroIsReadToItsEnd)
{
    ASSERT_EQ(std::filesystem::file_size("/proc/version"), 0u);
    ASSERT_EQ(On("alpha", {"upload", "/proc/version", R"(Settings\bob\version)"}).status, 0);
    EXPECT_EQ(Stored(R"(Settings\bob\version)"), ReadFile("/proc/version"));
}

// The name checks of an upload read the user's stored names in one query: an upload beside
// many stored files sends as many statements as one beside a single file.
TEST_P(StoredNamesTest, NameChecksCostTheSameWhateverIsStored)
{
    const std::string local = WriteFile("x", "x");
    auto statementsOfUpload = [&](const std::string& name) {
        const std::string trace = Dir() / ("trace-" + std::to_string(std::hash<std::string>()(name)));
        EXPECT_EQ(On("alpha", {"upload", local, name, "--trace-sql", trace}).status, 0);
        const std::string text = ReadFile(trace);
        return std::count(text.begin(), text.end(), '\n');
    };
    ASSERT_EQ(On("alpha", {"upload", local, R"(Settings\bob\zero.ini)"}).status, 0);
    const long beside1 = statementsOfUpload(R"(Settings\bob\first.ini)");
    for (int i = 0; i < 60; ++i)
        RawExecute(Database(), "INSERT INTO UserSettings (UserLogName, FilePathName) VALUES ('bob', 'Settings\\bob\\f" +
                                   std::to_string(i) + ".ini')");
    EXPECT_EQ(statementsOfUpload(R"(Settings\bob\last.ini)"), beside1);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoredNamesTest, ::testing::ValuesIn(TestBackends()), BackendName);

}  // namespace
