// What the tool does on a terminal: it asks the overwrite question there, and shows the
// progress of long transfers. The terminal is the same on every backend, so these run on
// SQLite alone.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "cli/CliFixture.h"

namespace {

// Some build machines run without pseudo-terminals; the terminal behaviour cannot be shown
// there.
bool PseudoTerminalsAvailable()
{
    int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) return false;
    close(fd);
    return true;
}

const std::string kEditor = R"(Settings\bob\editor.ini)";

class TerminalTest : public CliTest {
protected:
    void SetUp() override
    {
        if (!PseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminals on this machine";
        CliTest::SetUp();
    }

    ToolResult OnTerminal(const std::vector<std::string>& args, const std::string& typed)
    {
        App("alpha");
        std::vector<std::string> all = Place("alpha");
        all.insert(all.end(), args.begin(), args.end());
        return RunOnTerminal(ToolPath(), all, ToolEnvironment({}), typed);
    }
};

TEST_P(TerminalTest, OverwriteQuestionIsAskedOnTheTerminal)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("v1", "one"), kEditor}).status, 0);
    const std::string v2 = WriteFile("v2", "two");

    ToolResult result = OnTerminal({"upload", v2, kEditor}, "n\n");
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_NE(result.out.find(" [y/N] "), std::string::npos) << result;
    EXPECT_EQ(Stored(kEditor), "one");

    result = OnTerminal({"upload", v2, kEditor}, "y\n");
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(Stored(kEditor), "two");
}

TEST_P(TerminalTest, LongTransfersShowProgressOnlyOnATerminal)
{
    const std::string big = WriteFile("big", std::string(16u << 20, 'x'));

    ToolResult result = OnTerminal({"upload", big, kEditor}, "");
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_NE(result.out.find("transferring "), std::string::npos) << result.out.substr(0, 200);
    // The progress line is cleared before the outcome is printed.
    EXPECT_NE(result.out.find("\r\033[Kstored "), std::string::npos) << result.out.substr(0, 200);

    result = On("beta", {"sync"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, TerminalTest, ::testing::Values("sqlite"), BackendName);

}  // namespace
