// One SQLite file that users with different rights share: a user who may only read lists the
// stored files without leaving anything beside the database, so that a user who may write
// later still can.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "cli/CliFixture.h"

namespace {

class SharedDatabaseFileTest : public CliTest {
protected:
    // Runs the tool as `user` of `group` on computer alpha with `args`.
    ToolResult As(const std::string& user, const std::string& group, const std::vector<std::string>& args)
    {
        std::vector<std::string> all{"--reuid=" + user, "--regid=" + group, "--clear-groups", ToolPath()};
        const std::vector<std::string> place = Place("alpha");
        all.insert(all.end(), place.begin(), place.end());
        all.insert(all.end(), args.begin(), args.end());
        return RunProcess("/usr/bin/setpriv", all, ToolEnvironment({}));
    }

    // The names in the temporary folder, which holds the database, sorted.
    std::vector<std::string> LeftBeside() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Dir().path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_P(SharedDatabaseFileTest, ReaderLeavesNothingThatStopsALaterWriter)
{
    ASSERT_EQ(chmod(Dir().path().c_str(), 0777), 0);
    const std::string local = WriteFile("a.ini", "settings");
    ASSERT_EQ(On("alpha", {"upload", local, R"(Settings\bob\a.ini)"}).status, 0);
    const std::vector<std::string> before = LeftBeside();
    ASSERT_EQ(chmod(Database().c_str(), 0444), 0);

    ToolResult result = As("nobody", "nogroup", {"list"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_NE(result.out.find(R"(Settings\bob\a.ini)"), std::string::npos) << result;
    EXPECT_EQ(LeftBeside(), before);

    ASSERT_EQ(chmod(Database().c_str(), 0666), 0);
    result = As("daemon", "daemon", {"upload", local, R"(Settings\bob\b.ini)"});
    EXPECT_EQ(result.status, 0) << result;

    // A folder that only root may write still serves list.
    ASSERT_EQ(chmod(Dir().path().c_str(), 0755), 0);
    result = As("nobody", "nogroup", {"list"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_NE(result.out.find(R"(Settings\bob\b.ini)"), std::string::npos) << result;
    EXPECT_EQ(LeftBeside(), before);
}

// An upload by a user who may only read the file fails and says that the database is
// read-only and why, for a file path name stored already and for a new one: the count that
// follows the refused insert must not hide the refusal.
TEST_P(SharedDatabaseFileTest, UploadIntoAFileThatOnlyReadsSaysWhy)
{
    ASSERT_EQ(chmod(Dir().path().c_str(), 0777), 0);
    const std::string local = WriteFile("a.ini", "settings");
    ASSERT_EQ(On("alpha", {"upload", local, R"(Settings\bob\a.ini)"}).status, 0);
    ASSERT_EQ(chmod(local.c_str(), 0644), 0);
    ASSERT_EQ(chmod(Database().c_str(), 0444), 0);
    const std::string why = "the database " + Database() + " is read-only: " + Database() +
                            " cannot be written by this user (Permission denied; owner root, mode 0444)";
    for (const char* name : {R"(Settings\bob\new.ini)", R"(Settings\bob\a.ini)"}) {
        SCOPED_TRACE(name);
        ToolResult result = As("nobody", "nogroup", {"--yes", "upload", local, name});
        EXPECT_EQ(result.status, 1) << result;
        EXPECT_NE(result.err.find(why), std::string::npos) << result;
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SharedDatabaseFileTest, ::testing::Values("sqlite"), BackendName);

}  // namespace
