// Every value of a corpus of hostile input (tests/cli/hostile-values.txt) given to the tool
// as a file path name, a log name, a remark and a computer's name, on a computer whose
// application folder holds links that lead outside it. Whatever the value: nothing outside
// the application folders is written or deleted, no link is followed, every refusal says why
// on lines of its own, and the next sync of another computer still works.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "cli/CliFixture.h"

namespace {

namespace fs = std::filesystem;

// Expands the escapes of one corpus line: "\x" and two hex digits, {outside}, {N*text} and
// {empty}.
std::string expand(const std::string& line, const std::string& outside)
{
    std::string value;
    for (std::size_t i = 0; i < line.size();) {
        if (line.compare(i, 2, "\\x") == 0 && i + 4 <= line.size() && std::isxdigit(line[i + 2]) &&
            std::isxdigit(line[i + 3])) {
            value += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
            i += 4;
        } else if (line[i] == '{') {
            const std::size_t close = line.find('}', i);
            const std::string token = line.substr(i + 1, close - i - 1);
            const std::size_t star = token.find('*');
            if (token == "outside") {
                value += outside;
            } else if (star != std::string::npos) {
                for (int n = std::stoi(token.substr(0, star)); n > 0; --n) value += token.substr(star + 1);
            }
            i = close + 1;
        } else {
            value += line[i++];
        }
    }
    return value;
}

std::vector<std::string> loadCorpus(const std::string& outside)
{
    std::ifstream file(QZ_HOSTILE_VALUES, std::ios::binary);
    std::vector<std::string> values;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#') values.push_back(expand(line, outside));
    return values;
}

std::string ReadFileAt(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every entry below `root`, by its path relative to it: a file with its content, a folder,
// or a link with where it points. Links are never followed.
std::map<std::string, std::string> snapshot(const std::string& root)
{
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status))
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (fs::is_directory(status))
            entries[name] = "folder";
        else
            entries[name] = "file " + ReadFileAt(entry.path());
    }
    return entries;
}

// What a run may print on standard error: lines with no control character that a terminal
// would obey; a refusal ends in a line "qzsettings: " with a message that gives its reason
// after ": " or "; ". Status 1 is an answer, not a refusal, for a command that answers with
// it (`answers`).
::testing::AssertionResult explainsItself(const ToolResult& result, bool answers)
{
    if (result.status != 0 && result.status != 1 && result.status != 2)
        return ::testing::AssertionFailure() << "exit status " << result.status;
    if (!result.err.empty() && result.err.back() != '\n')
        return ::testing::AssertionFailure() << "a message without a line end";
    for (char ch : result.err)
        if (ch != '\n' && (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F))
            return ::testing::AssertionFailure() << "a control character on standard error";
    if (result.status == 0 || (answers && result.status == 1)) return ::testing::AssertionSuccess();
    if (result.err.empty()) return ::testing::AssertionFailure() << "a refusal without a word";
    const std::size_t start = result.err.rfind('\n', result.err.size() - 2);
    const std::string last = result.err.substr(start == std::string::npos ? 0 : start + 1);
    const std::string prefix = "qzsettings: ";
    const std::size_t because = std::min(last.find(": ", prefix.size()), last.find("; ", prefix.size()));
    if (last.rfind(prefix, 0) != 0 || because == std::string::npos || because + 4 > last.size())
        return ::testing::AssertionFailure() << "no reason in: " << last;
    return ::testing::AssertionSuccess();
}

class HostileCorpusTest : public CliTest {
protected:
    void SetUp() override
    {
        fs::create_directories(Dir() / "outside/inner");
        WriteFile("outside/keep.ini", "keep");
        WriteFile("outside/inner/keep.ini", "keep too");
        m_local = WriteFile("local.ini", "local");
        ASSERT_EQ(On("alpha", {"upload", m_local, R"(Settings\bob\roams.ini)"}).status, 0);
        // Files that the attacked computer would write through its links.
        for (const char* name : {R"(Settings\bob\evil\planted.ini)", R"(Links\evil\planted.ini)"})
            ASSERT_EQ(On("alpha", {"upload", m_local, name}).status, 0);
        const std::string beta = App("beta");
        fs::create_directories(beta + "/Settings/bob");
        fs::create_directories(beta + "/Links");
        fs::create_symlink(Dir() / "outside", beta + "/Settings/bob/evil");
        fs::create_symlink(Dir() / "outside", beta + "/Links/evil");
        fs::create_symlink(Dir() / "outside", beta + "/Settings/alice");
        m_outside = snapshot(Dir() / "outside");
        m_topLevel = topLevel();
        m_values = loadCorpus(Dir() / "outside");
        ASSERT_GT(m_values.size(), 40u);
    }

    // Runs the tool with `args` and checks what it did and said, naming `value` on failure.
    // `answers`: the command answers with status 1 (status compares, check tells).
    void Check(const std::string& value, const std::vector<std::string>& args, bool answers = false)
    {
        const ToolResult result = Run(args);
        EXPECT_TRUE(explainsItself(result, answers)) << "value " << ::testing::PrintToString(value) << "\n" << result;
        EXPECT_EQ(snapshot(Dir() / "outside"), m_outside) << "value " << ::testing::PrintToString(value);
        EXPECT_EQ(topLevel(), m_topLevel) << "value " << ::testing::PrintToString(value);
        EXPECT_TRUE(fs::is_symlink(App("beta") + "/Links/evil")) << ::testing::PrintToString(value);
    }

    // The tool's arguments for `args` in the application folder `app`, for user `user`, on
    // the computer named `machine` (by default the folder's name).
    std::vector<std::string> As(const std::string& app, const std::string& user, std::vector<std::string> args,
                                const std::optional<std::string>& machine = std::nullopt)
    {
        std::vector<std::string> all{"--db",   Database(), "--app-path", App(app), "--machine", machine.value_or(app),
                                     "--user", user,       "--yes"};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }

    // After all values: bob's settings still roam to a computer that never saw them.
    void ExpectLaterSyncsWork()
    {
        const ToolResult result = On("gamma", {"sync"});
        EXPECT_EQ(result.status, 0) << result;
        EXPECT_EQ(ReadFile(App("gamma") + "/Settings/bob/roams.ini"), "local");
    }

    std::string m_local;
    std::vector<std::string> m_values;

private:
    // The names in the test's folder, but for the database's own files and the computers'
    // application folders, which may come and go.
    std::set<std::string> topLevel() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(Dir().path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("pdm.db", 0) != 0 && name != "alpha" && name != "beta" && name != "gamma")
                names.insert(name);
        }
        return names;
    }

    std::map<std::string, std::string> m_outside;
    std::set<std::string> m_topLevel;
};

TEST_P(HostileCorpusTest, AsFilePathName)
{
    for (const std::string& value : m_values) {
        Check(value, As("alpha", "bob", {"upload", m_local, value}));
        Check(value, As("beta", "bob", {"download", value}));
        Check(value, As("beta", "bob", {"status"}), true);
        Check(value, As("beta", "bob", {"remove", value, "--log-name", "bob"}));
    }
    Check("", As("beta", "bob", {"sync"}));
    ExpectLaterSyncsWork();
}

TEST_P(HostileCorpusTest, AsLogName)
{
    for (const std::string& value : m_values) {
        Check(value, As("alpha", value, {"upload", m_local, R"(Other\x.ini)"}));
        Check(value, As("beta", value, {"sync"}));
        Check(value, As("beta", "bob", {"download", "--log-name", value}));
        Check(value, As("beta", "bob", {"remove", "--all", "--log-name", value}));
    }
    ExpectLaterSyncsWork();
}

TEST_P(HostileCorpusTest, AsRemark)
{
    for (const std::string& value : m_values) {
        Check(value, As("alpha", "bob", {"upload", m_local, R"(Settings\bob\remark.ini)", "--remark", value}));
        Check(value, As("alpha", "bob", {"list"}));
        Check(value, As("alpha", "bob", {"remove", R"(Settings\bob\remark.ini)", "--log-name", "bob"}));
    }
    ExpectLaterSyncsWork();
}

TEST_P(HostileCorpusTest, AsComputerName)
{
    for (const std::string& value : m_values) {
        Check(value, As("beta", "bob", {"sync"}, value));
        Check(value, As("beta", "bob", {"unmark"}, value));
    }
    ExpectLaterSyncsWork();
}

// Rows that an older client stored under names this tool would refuse, on the computer
// with the links: each is left out with its reason, and nothing lands outside.
TEST_P(HostileCorpusTest, RowsOfAnOlderClientStayInside)
{
    const std::string outside = Dir() / "outside";
    const std::vector<std::string> names = {R"(..\..\escape.ini)", R"(Settings\bob\..\..\..\escape.ini)",
                                            outside + "/planted.ini", R"(Settings\bob\evil\..\..\x.ini)",
                                            R"(Links\evil\inner\keep.ini)"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string seed = "Settings\\bob\\seed" + std::to_string(i) + ".ini";
        ASSERT_EQ(On("alpha", {"upload", m_local, seed}).status, 0);
        std::string quoted;
        for (char ch : names[i]) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        RawExecute(Database(),
                   "UPDATE UserSettings SET FilePathName='" + quoted + "' WHERE FilePathName='" + seed + "'");
    }
    Check("", As("beta", "bob", {"sync"}));
    for (const std::string& name : names) Check(name, As("beta", "bob", {"download", name}));
    const ToolResult result = Run(As("gamma", "bob", {"download"}));
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_NE(result.err.find(R"(left out '..\..\escape.ini')"), std::string::npos) << result;
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileCorpusTest, ::testing::ValuesIn(TestBackends()), BackendName);

}  // namespace
