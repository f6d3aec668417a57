// What the tool shows of stored content: whether this computer's copies match it, the
// versions an overwrite or a removal keeps, and restoring one of them.
#include <filesystem>
#include <fstream>

#include "cli/CliFixture.h"
#include "support/TestDatabase.h"

namespace {

namespace fs = std::filesystem;

// Stored names use backslash separators; on disk the same file is
// App(...)/Settings/bob/editor.ini.
const std::string kEditor = R"(Settings\bob\editor.ini)";

// Instantiated at the end on every backend that TestBackends returns.
class VersionsTest : public CliTest {};

TEST_P(VersionsTest, StatusComparesLocalCopiesWithoutDownloading)
{
    // Three stored files synced to beta give a first status with nothing but "same", so it exits
    // 0; any difference later makes status exit 1.
    ASSERT_EQ(On("alpha", {"upload", WriteFile("e", "editor"), kEditor}).status, 0);
    ASSERT_EQ(On("alpha", {"upload", WriteFile("t", "toolbar"), R"(Settings\bob\toolbar.ini)"}).status, 0);
    ASSERT_EQ(On("alpha", {"upload", WriteFile("g", "gone"), R"(Settings\bob\gone.ini)"}).status, 0);
    ASSERT_EQ(On("beta", {"sync"}).status, 0);
    ToolResult result = On("beta", {"status"});
    EXPECT_EQ(result.status, 0) << result;

    const std::string folder = App("beta") + "/Settings/bob/";
    // One copy edited, one deleted and one file stored nowhere, so each of the three other states
    // appears once.
    std::ofstream(folder + "toolbar.ini") << "changed";
    fs::remove(folder + "gone.ini");
    std::ofstream(folder + "mine.ini") << "local only";
    result = On("beta", {"status"});
    EXPECT_EQ(result.status, 1) << result;
    // The stored files come first, in the order they were uploaded, and the file found only on
    // disk follows them.
    EXPECT_EQ(result.out,
              "same             Settings\\bob\\editor.ini\n"
              "changed here     Settings\\bob\\toolbar.ini\n"
              "missing here     Settings\\bob\\gone.ini\n"
              "only here        Settings\\bob\\mine.ini\n");
    result = On("beta", {"status", "--json"});
    // The JSON form carries each entry's stored name and its state under the same words as the
    // text form.
    EXPECT_NE(result.out.find(R"({"file_path_name":"Settings\\bob\\mine.ini","state":"only here"})"), std::string::npos)
        << result;
    EXPECT_EQ(ReadFile(folder + "toolbar.ini"), "changed") << "status downloads nothing";
}

TEST_P(VersionsTest, OverwritesAndRemovalsKeepVersionsThatCanBeRestored)
{
    // The first upload stores "one" with a remark. The --yes overwrite keeps "one" as version 1,
    // and the removal keeps "two" as version 2.
    ASSERT_EQ(On("alpha", {"upload", WriteFile("v1", "one"), kEditor, "--remark", "colours"}).status, 0);
    ASSERT_EQ(On("alpha", {"--yes", "upload", WriteFile("v2", "two"), kEditor}).status, 0);
    ASSERT_EQ(On("alpha", {"--log-name", "bob", "remove", kEditor}).status, 0);

    ToolResult result = On("alpha", {"history", kEditor, "--json"});
    EXPECT_EQ(result.status, 0) << result;
    // Size 3 is the length of "one"; the hash is matched exactly as written.
    EXPECT_NE(
        result.out.find(
            R"({"version":1,"hash":"7692c3ad3540bb803c020b3aee66cd8887123234ea0c6e7143c0add73ff431ed","size":3,)"),
        std::string::npos)
        << result;
    EXPECT_NE(result.out.find(R"("version":2,)"), std::string::npos) << result;
    EXPECT_NE(result.out.find(R"("computer":"alpha")"), std::string::npos) << result;

    // The file was removed, yet restoring version 1 from beta brings its content back together
    // with its remark.
    result = On("beta", {"restore", kEditor, "--version", "1"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(Stored(kEditor), "one");
    EXPECT_NE(On("beta", {"list", "--json"}).out.find(R"("remark":"colours")"), std::string::npos);

    // Restoring is an overwrite like any other: the content it replaces is kept too, and
    // every computer downloads the file again.
    ASSERT_EQ(On("alpha", {"sync"}).status, 0);
    result = On("beta", {"restore", kEditor, "--version", "2"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(Stored(kEditor), "two");
    // The restore of version 2 replaced "one", which becomes version 3.
    EXPECT_NE(On("alpha", {"history", kEditor}).out.find("\n3 "), std::string::npos);
    EXPECT_EQ(On("alpha", {"check"}).status, 1);

    // A version that does not exist is a failure with exit status 1, while a version that is not a
    // number is a usage error with exit status 2.
    result = On("beta", {"restore", kEditor, "--version", "9"});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_NE(result.err.find("there is no version 9"), std::string::npos) << result;
    EXPECT_EQ(On("beta", {"restore", kEditor, "--version", "x"}).status, 2);
}

// A database file that the previous version made opens, and its marks and versions go on as
// they did: the stored row keeps its mark until an overwrite clears it, the version it kept
// stays version 1, and the overwrite and a removal add versions 2 and 3.
class PreviousVersionTest : public CliTest {};

TEST_P(PreviousVersionTest, ItsDatabaseKeepsItsMarksAndVersions)
{
    // Loads a dump in which alpha is marked on the stored row and the stored content is "two".
    RawExecute(Database(), ReadFile(QZ_PREVIOUS_VERSION_SQL));
    EXPECT_NE(On("alpha", {"list", "--json"}).out.find(R"("computers":["alpha"])"), std::string::npos);
    EXPECT_EQ(Stored(kEditor), "two");

    ASSERT_EQ(On("alpha", {"--yes", "upload", WriteFile("v3", "three"), kEditor}).status, 0);
    EXPECT_NE(On("alpha", {"list", "--json"}).out.find(R"("computers":[])"), std::string::npos)
        << "an overwrite clears the marks";
    ASSERT_EQ(On("alpha", {"--log-name", "bob", "remove", kEditor}).status, 0);

    const ToolResult result = On("alpha", {"history", kEditor, "--json"});
    EXPECT_EQ(result.status, 0) << result;
    const char* const kept[] = {
        R"({"version":1,"hash":"7692c3ad3540bb803c020b3aee66cd8887123234ea0c6e7143c0add73ff431ed","size":3,)",
        R"({"version":2,"hash":"3fc4ccfe745870e2c0d99f71f30ff0656c8dedd41cc1d7d3d376b0dbe685e2f3","size":3,)",
        R"({"version":3,"hash":"8b5b9db0c13db24256c829aa364aa90c6d2eba318b9232a4ab9313b954d3555f","size":5,)",
    };
    // Version 2 (size 3) is the "two" that the overwrite replaced, and version 3 (size 5) is the
    // "three" that the removal kept.
    for (const char* version : kept) EXPECT_NE(result.out.find(version), std::string::npos) << version << result;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, PreviousVersionTest, ::testing::Values("sqlite"), BackendName);

// history-versions shows and sets how many versions are kept, refuses a number out of range,
// and reads a stored value that is no number as 10 with a warning.
TEST_P(VersionsTest, HistoryVersionsIsShownSetAndChecked)
{
    // With nothing set, the count reads as 10.
    ToolResult result = On("alpha", {"history-versions"});
    EXPECT_EQ(result.out, "10\n") << result;
    result = On("alpha", {"history-versions", "2"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, "keeping 2 earlier versions of each stored file (was 10)\n");
    // Letters, a value over 1000, a fraction, exponent notation and the empty string are each
    // refused with the same message; "--" makes every value an operand.
    for (const char* refused : {"abc", "1001", "2.5", "1e3", ""}) {
        result = On("alpha", {"history-versions", "--", refused});
        EXPECT_EQ(result.status, 2) << refused;
        EXPECT_EQ(result.err,
                  "qzsettings: history-versions: N must be a whole number from 0 to 1000 (0 keeps no "
                  "earlier version)\n");
    }
    // A refused value leaves the earlier setting of 2 in place.
    EXPECT_EQ(On("alpha", {"history-versions"}).out, "2\n");

    // The first upload stores "one", and the three overwrites would make versions 1 to 3; with a
    // limit of 2, only versions 2 and 3 remain.
    for (const char* content : {"one", "two", "three", "four"})
        ASSERT_EQ(On("alpha", {"--yes", "upload", WriteFile("v", content), kEditor}).status, 0);
    result = On("alpha", {"history", kEditor});
    EXPECT_EQ(result.out.find("\n1 "), std::string::npos) << result;
    EXPECT_NE(result.out.find("\n2 "), std::string::npos) << result;
    EXPECT_NE(result.out.find("\n3 "), std::string::npos) << result;

    // Writing the table directly gets past the range check, so the fallback for a stored value
    // that is no number can be seen.
    RawExecute(Database(), "UPDATE UserSettingsOptions SET Value='1e3' WHERE Name='HistoryVersions'");
    result = On("alpha", {"history-versions"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, "10\n");
    EXPECT_NE(result.err.find("HistoryVersions in the table UserSettingsOptions is '1e3', not a whole number"),
              std::string::npos)
        << result;
    // With the fallback of 10, overwrites and removals still succeed.
    EXPECT_EQ(On("alpha", {"--yes", "upload", WriteFile("v", "five"), kEditor}).status, 0);
    EXPECT_EQ(On("alpha", {"--log-name", "bob", "remove", kEditor}).status, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, VersionsTest, ::testing::ValuesIn(TestBackends()), BackendName);

}  // namespace
