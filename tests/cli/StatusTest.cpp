// status on what a person may have in the user settings folder: names that hold control
// characters, links, and files or folders that cannot be read.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/CliFixture.h"

namespace {

namespace fs = std::filesystem;

class StatusTest : public CliTest {
protected:
    // Stores a.ini and sub/b.ini for bob and syncs them to beta; returns beta's user settings
    // folder.
    std::string SyncedFolder()
    {
        EXPECT_EQ(On("alpha", {"upload", WriteFile("a", "A"), R"(Settings\bob\a.ini)"}).status, 0);
        EXPECT_EQ(On("alpha", {"upload", WriteFile("b", "B"), R"(Settings\bob\sub\b.ini)"}).status, 0);
        EXPECT_EQ(On("beta", {"sync"}).status, 0);
        return App("beta") + "/Settings/bob";
    }

    // Lets nobody reach the database and the folders: the status runs below are made as
    // nobody when the tests run as root, who reads every file whatever its mode.
    void OpenToNobody()
    {
        if (geteuid() != 0) return;
        const fs::perms all = fs::perms::others_read | fs::perms::others_write | fs::perms::others_exec;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Dir().path()))
            if (!entry.is_symlink()) fs::permissions(entry.path(), all, fs::perm_options::add);
        fs::permissions(Dir().path(), all, fs::perm_options::add);
    }

    // Runs status on beta as a user whom file modes bind.
    ToolResult StatusAsUser()
    {
        std::vector<std::string> args = Place("beta");
        args.push_back("status");
        if (geteuid() != 0) return RunProcess(ToolPath(), args, ToolEnvironment({}));
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", ToolPath()});
        return RunProcess("/usr/bin/setpriv", args, ToolEnvironment({}));
    }
};

TEST_P(StatusTest, NamesAreShownEscapedAndByTheirOwnPath)
{
    const std::string folder = SyncedFolder();
    // A name that would forge a line of its own, a link to a file outside, and a stored file
    // replaced by a link to a copy of itself.
    std::ofstream(folder + "/x\x1b[8m\nsame          Settings\\bob\\forged.ini") << "x";
    fs::create_symlink("/etc/hostname", folder + "/other.ini");
    fs::copy_file(folder + "/a.ini", Dir() / "a-copy.ini");
    fs::remove(folder + "/a.ini");
    fs::create_symlink(Dir() / "a-copy.ini", folder + "/a.ini");

    ToolResult result = On("beta", {"status"});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_EQ(result.out,
              "changed here     Settings\\bob\\a.ini\n"
              "same             Settings\\bob\\sub\\b.ini\n"
              "only here        Settings\\bob\\other.ini\n"
              "only here        Settings\\bob\\x\\x1B[8m\\nsame          Settings\\bob\\forged.ini\n");
    result = On("beta", {"status", "--json"});
    EXPECT_NE(result.out.find(R"("file_path_name":"Settings\\bob\\x\u001b[8m\nsame)"), std::string::npos) << result;
}

TEST_P(StatusTest, WhatCannotBeReadIsSaid)
{
    const std::string folder = SyncedFolder();
    OpenToNobody();
    ToolResult result = StatusAsUser();
    ASSERT_EQ(result.status, 0) << result;

    ASSERT_EQ(chmod((folder + "/a.ini").c_str(), 0), 0);
    ASSERT_EQ(chmod((folder + "/sub").c_str(), 0), 0);
    result = StatusAsUser();
    chmod((folder + "/sub").c_str(), 0755);
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_EQ(result.out, "cannot read      Settings\\bob\\a.ini: cannot open " + folder +
                              "/a.ini: Permission denied\n"
                              "cannot read      Settings\\bob\\sub\\b.ini: Permission denied\n"
                              "cannot read      Settings\\bob\\sub: Permission denied\n")
        << result;
}

INSTANTIATE_TEST_SUITE_P(Backends, StatusTest, ::testing::ValuesIn(TestBackends()), BackendName);

}  // namespace
