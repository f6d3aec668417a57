// Downloads and uploads on a disk that takes no more bytes: the tool runs under a file size
// limit that the new content does not fit in. Each fails with exit status 1 and the system's
// reason, keeps the old local file or the old stored content, and leaves no temporary behind.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/CliFixture.h"
#include "cli/ToolProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr long kLimit = 64 * 1024;

class FullDiskTest : public CliTest {
protected:
    // Runs the tool on computer `machine` under a file size limit of `limit` bytes.
    ToolResult Limited(const std::string& machine, const std::vector<std::string>& args, long limit = kLimit)
    {
        std::vector<std::string> all{"--fsize=" + std::to_string(limit), ToolPath()};
        for (const std::string& arg : Place(machine)) all.push_back(arg);
        for (const std::string& arg : args) all.push_back(arg);
        return RunProcess("/usr/bin/prlimit", all, ToolEnvironment({}));
    }

    // Entries below `folder` whose names mark them as temporaries of a download.
    static std::string Temporaries(const std::string& folder)
    {
        std::string found;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().filename().string().rfind(".qz-", 0) == 0) found += entry.path().string() + "\n";
        return found;
    }

    const std::string m_big = std::string(4 * kLimit, 'x');
};

TEST_P(FullDiskTest, DownloadsKeepTheOldFilesAndLeaveNothingBehind)
{
    ASSERT_EQ(On("office", {"upload", WriteFile("big.ini", m_big), R"(Settings\bob\big.ini)"}).status, 0);
    const std::string old = App("laptop") + "/Settings/bob/big.ini";
    fs::create_directories(fs::path(old).parent_path());
    std::ofstream(old) << "older";
    const std::vector<std::vector<std::string>> downloads{{"download", R"(Settings\bob\big.ini)"}, {"download"}};
    for (const auto& args : downloads) {
        SCOPED_TRACE(args.size() == 1 ? "full download" : "single-file download");
        ToolResult result = Limited("laptop", args);
        EXPECT_EQ(result.status, 1) << result;
        EXPECT_NE(result.err.find("File too large"), std::string::npos) << result;
        EXPECT_EQ(ReadFile(old), "older");
        EXPECT_EQ(Temporaries(App("laptop")), "");
    }
    EXPECT_EQ(On("laptop", {"download"}).status, 0);
    EXPECT_EQ(ReadFile(old), m_big);
}

TEST_P(FullDiskTest, AnUploadThatDoesNotFitKeepsTheStoredContent)
{
    if (GetParam() != "sqlite") GTEST_SKIP() << "the database of a server is not on this disk";
    ASSERT_EQ(On("office", {"upload", WriteFile("a.ini", "first"), R"(Settings\bob\a.ini)"}).status, 0);
    struct stat database;
    ASSERT_EQ(stat(Database().c_str(), &database), 0);
    ToolResult result = Limited("office", {"--yes", "upload", WriteFile("big.ini", m_big), R"(Settings\bob\a.ini)"},
                                static_cast<long>(database.st_size) + kLimit);
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_NE(result.err.find("could not store"), std::string::npos) << result;
    EXPECT_EQ(Stored(R"(Settings\bob\a.ini)"), "first");
    ASSERT_EQ(On("office", {"--yes", "upload", WriteFile("big.ini", m_big), R"(Settings\bob\a.ini)"}).status, 0);
    EXPECT_EQ(Stored(R"(Settings\bob\a.ini)"), m_big);
}

INSTANTIATE_TEST_SUITE_P(Backends, FullDiskTest, ::testing::ValuesIn(TestBackends()), BackendName);

}  // namespace
