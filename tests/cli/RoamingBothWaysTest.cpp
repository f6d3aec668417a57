// Roaming both ways: each computer's record of what it last held tells where a file changed,
// push uploads what changed here, and a sync keeps a copy of an edit before it replaces it.
#include <filesystem>
#include <fstream>

#include "cli/CliFixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kEditor = R"(Settings\bob\e.ini)";

class RoamingBothWaysTest : public CliTest {
protected:
    // Stores e.ini from alpha and syncs both computers.
    void BothHoldTheEditorSettings()
    {
        ASSERT_EQ(On("alpha", {"upload", WriteFile("e", "stored"), kEditor}).status, 0);
        ASSERT_EQ(On("alpha", {"sync"}).status, 0);
        ASSERT_EQ(On("beta", {"sync"}).status, 0);
    }
    std::string Local(const std::string& machine, const std::string& name)
    {
        return App(machine) + "/Settings/bob/" + name;
    }
    void Edit(const std::string& machine, const std::string& name, const std::string& content)
    {
        std::ofstream(Local(machine, name), std::ios::trunc) << content;
    }
};

TEST_P(RoamingBothWaysTest, PushUploadsWhatChangedHereAndTheOtherComputerSyncsIt)
{
    BothHoldTheEditorSettings();
    Edit("beta", "e.ini", "edited on beta");
    Edit("beta", "new.ini", "added on beta");
    ToolResult result = On("beta", {"status"});
    EXPECT_EQ(result.out,
              "changed here     Settings\\bob\\e.ini\n"
              "only here        Settings\\bob\\new.ini\n");

    result = On("beta", {"push", "--dry-run"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out,
              "would upload 'Settings\\bob\\e.ini' (changed here)\n"
              "would upload 'Settings\\bob\\new.ini' (only here)\n");
    EXPECT_EQ(Stored(kEditor), "stored") << "a dry run uploads nothing";

    result = On("beta", {"push"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out,
              "uploaded 'Settings\\bob\\e.ini' (changed here)\n"
              "uploaded 'Settings\\bob\\new.ini' (only here)\n");
    EXPECT_EQ(On("beta", {"status"}).status, 0) << "beta holds what it pushed";
    EXPECT_EQ(On("beta", {"push"}).out, "nothing to push: no file of bob's settings folder changed here\n");
    EXPECT_EQ(On("beta", {"check"}).status, 0) << "beta is marked again after its push";

    EXPECT_EQ(On("alpha", {"status"}).out,
              "changed there    Settings\\bob\\e.ini\n"
              "missing here     Settings\\bob\\new.ini\n");
    EXPECT_EQ(On("alpha", {"check"}).status, 1);
    result = On("alpha", {"sync"});
    EXPECT_EQ(result.out, "downloaded bob's settings and marked them as held by alpha\n") << "no edit to keep";
    EXPECT_EQ(ReadFile(Local("alpha", "e.ini")), "edited on beta");
    EXPECT_EQ(ReadFile(Local("alpha", "new.ini")), "added on beta");
    EXPECT_EQ(On("alpha", {"status"}).status, 0);
}

// Both computers edit the same file: push never overwrites the other's edit, and a sync
// keeps this computer's edit, where its output and status say, before it brings the stored.
TEST_P(RoamingBothWaysTest, ChangeOnBothIsNeverOverwrittenAndSyncKeepsTheEdit)
{
    BothHoldTheEditorSettings();
    Edit("alpha", "e.ini", "alpha's edit");
    ASSERT_EQ(On("alpha", {"push"}).status, 0);
    Edit("beta", "e.ini", "beta's edit");
    EXPECT_EQ(On("beta", {"status"}).out, "changed on both  Settings\\bob\\e.ini\n");

    ToolResult result = On("beta", {"push"});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_NE(result.err.find("not uploaded 'Settings\\bob\\e.ini': it changed here and on another computer"),
              std::string::npos)
        << result;
    EXPECT_EQ(Stored(kEditor), "alpha's edit");

    result = On("beta", {"sync"});
    ASSERT_EQ(result.status, 0) << result;
    const std::string said = "kept this computer's changes to 'Settings\\bob\\e.ini' as ";
    ASSERT_EQ(result.out.rfind(said, 0), 0u) << result;
    const std::string kept = result.out.substr(said.size(), result.out.find('\n') - said.size());
    EXPECT_EQ(ReadFile(kept), "beta's edit");
    EXPECT_EQ(kept.rfind(App("beta") + "/.qzsettings/kept/bob/", 0), 0u) << kept;
    EXPECT_EQ(ReadFile(Local("beta", "e.ini")), "alpha's edit");
    result = On("beta", {"status"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out,
              "same             Settings\\bob\\e.ini\n"
              "kept             Settings\\bob\\e.ini as " +
                  kept + "\n");
}

// A file only here that this computer never held is kept before a full download deletes it;
// one that another computer removed, unchanged here, goes without a copy.
TEST_P(RoamingBothWaysTest, FilesOnlyHereAreKeptUnlessRemovedThere)
{
    BothHoldTheEditorSettings();
    ASSERT_EQ(On("alpha", {"upload", WriteFile("g", "gone"), R"(Settings\bob\gone.ini)"}).status, 0);
    ASSERT_EQ(On("beta", {"sync"}).status, 0);
    ASSERT_EQ(On("alpha", {"--log-name", "bob", "remove", R"(Settings\bob\gone.ini)"}).status, 0);
    Edit("beta", "mine.ini", "only on beta");
    EXPECT_EQ(On("beta", {"status"}).out,
              "same             Settings\\bob\\e.ini\n"
              "removed there    Settings\\bob\\gone.ini\n"
              "only here        Settings\\bob\\mine.ini\n");
    ASSERT_EQ(On("beta", {"unmark"}).status, 0);
    ToolResult result = On("beta", {"sync"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_NE(result.out.find("kept this computer's changes to 'Settings\\bob\\mine.ini'"), std::string::npos)
        << result;
    EXPECT_EQ(result.out.find("gone.ini"), std::string::npos) << result;
    EXPECT_FALSE(fs::exists(Local("beta", "gone.ini")));
}

// A computer with no user settings folder yet may hold its own copy of a stored file that lies
// outside that folder: its first sync keeps the copy before it replaces it.
TEST_P(RoamingBothWaysTest, FirstSyncKeepsALocalCopyOutsideTheUserFolder)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("t", "stored"), "tools.ini"}).status, 0);
    std::ofstream(App("beta") + "/tools.ini") << "beta's own";
    ToolResult result = On("beta", {"sync"});
    ASSERT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out.rfind("kept this computer's changes to 'tools.ini' as ", 0), 0u) << result;
    EXPECT_EQ(ReadFile(App("beta") + "/tools.ini"), "stored");
}

// Without its record, or with a damaged one, a computer cannot tell where a file changed:
// status says "changed on both" and push uploads nothing it might overwrite, while "same"
// stays "same".
TEST_P(RoamingBothWaysTest, LostOrDamagedRecordMakesStatusCareful)
{
    BothHoldTheEditorSettings();
    ASSERT_EQ(On("alpha", {"upload", WriteFile("t", "toolbar"), R"(Settings\bob\t.ini)"}).status, 0);
    ASSERT_EQ(On("beta", {"sync"}).status, 0);
    const std::string record = App("beta") + "/.qzsettings/bob.record";
    ASSERT_TRUE(fs::exists(record));
    Edit("beta", "e.ini", "edited on beta");
    for (const char* damage : {"{\"files\": {\"Settings\\\\bob\\\\e.ini\": ", "", "not json"}) {
        std::ofstream(record, std::ios::trunc) << damage;
        EXPECT_EQ(On("beta", {"status"}).out,
                  "changed on both  Settings\\bob\\e.ini\n"
                  "same             Settings\\bob\\t.ini\n")
            << damage;
        EXPECT_EQ(On("beta", {"push"}).status, 1);
    }
    fs::remove(record);
    EXPECT_EQ(On("beta", {"status"}).out.rfind("changed on both  Settings\\bob\\e.ini\n", 0), 0u);
    EXPECT_EQ(Stored(kEditor), "stored");
}

// Uploading the local copy itself records it as held here; uploading another file under its
// name does not, so the local copy then shows as changed.
TEST_P(RoamingBothWaysTest, UploadOfTheLocalCopyRecordsIt)
{
    BothHoldTheEditorSettings();
    Edit("beta", "e.ini", "edited on beta");
    ASSERT_EQ(On("beta", {"--yes", "upload", Local("beta", "e.ini"), kEditor}).status, 0);
    EXPECT_EQ(On("beta", {"status"}).out, "same             Settings\\bob\\e.ini\n");
    ASSERT_EQ(On("beta", {"--yes", "upload", WriteFile("other", "other"), kEditor}).status, 0);
    EXPECT_EQ(On("beta", {"status"}).out, "changed there    Settings\\bob\\e.ini\n");
}

INSTANTIATE_TEST_SUITE_P(Backends, RoamingBothWaysTest, ::testing::ValuesIn(TestBackends()), BackendName);

}  // namespace
