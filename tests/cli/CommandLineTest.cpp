// The command line itself: usage errors, help, where options go, environment variables and
// defaults.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cli/CliFixture.h"

namespace {

namespace fs = std::filesystem;

// What the command line alone decides: the database is never opened, or its kind does not
// matter, so these run on SQLite alone.
class CommandLineTest : public CliTest {};
// Where the options' values come from; these reach the database, so they run on every backend.
class SettingsSourceTest : public CliTest {};

// One usage error: the words given after the place arguments and the exact message that must
// follow "qzsettings: ".
struct UsageCase {
    std::vector<std::string> args;
    std::string message;  // the whole line on standard error
};

// Each case gets the full place prefix, so the error can only come from the case's own words. Each
// must exit with 2, print one line on standard error and print nothing on standard output.
TEST_P(CommandLineTest, UsageErrorsExitWithTwoAndOneLine)
{
    const std::string emoji = "\xF0\x9F\x98\x80";  // a character that GBK cannot hold
    const std::string local = WriteFile("a.ini", "a");
    // The --db case adds a second --db to the one from Place(), which is why its message counts
    // two. In the last case the lone byte \xFF is not valid UTF-8.
    const std::vector<UsageCase> cases{
        {{}, "no command given (see 'qzsettings --help')"},
        {{"bogus"}, "unknown command 'bogus' (see 'qzsettings --help')"},
        {{"check", "--bogus"}, "The following argument was not expected: --bogus (see 'qzsettings check --help')"},
        {{"upload", local}, "upload: missing FILE_PATH_NAME (see 'qzsettings upload --help')"},
        {{"check", "x"}, "check: unexpected argument 'x' (see 'qzsettings check --help')"},
        // control characters in a typed word are escaped, so the message stays one line
        {{"check", "x\ny\x01"}, "check: unexpected argument 'x\\ny\\x01' (see 'qzsettings check --help')"},
        {{"remove", "--log-name", "bob"},
         "remove: give either FILE_PATH_NAME or --all (see 'qzsettings remove --help')"},
        {{"remove", "x", "--all", "--log-name", "bob"},
         "remove: give either FILE_PATH_NAME or --all (see 'qzsettings remove --help')"},
        {{"download", "--to", "f"}, "download: --to needs a FILE_PATH_NAME (see 'qzsettings download --help')"},
        {{"check", "--log-name"}, "--log-name: 1 required NAME missing (see 'qzsettings check --help')"},
        {{"check", "--db", "other.db"}, "--db: At Most 1 required but received 2 (see 'qzsettings check --help')"},
        {{"remove", "x", "--log-name", "--all"},
         "--log-name needs a value, but was followed by the option --all (see 'qzsettings remove --help')"},
        {{"upload", local, emoji},
         "FILE_PATH_NAME '" + emoji +
             "' cannot be used: it is not valid UTF-8 or holds characters that GBK cannot store"},
        {{"--log-name", "\xFF", "check"},
         "--log-name '\xFF' cannot be used: it is not valid UTF-8 or holds characters that GBK cannot store"},
    };
    for (const UsageCase& usage : cases) {
        // Run(), unlike On(), does not create the application folder, so App() is called
        // separately below.
        std::vector<std::string> args = Place("alpha");
        args.insert(args.end(), usage.args.begin(), usage.args.end());
        // Without the folder, the tool would report the missing application folder instead of the
        // usage error under test.
        App("alpha");
        ToolResult result = Run(args);
        EXPECT_EQ(result.status, 2) << result;
        // An exact match, so a second line or a missing final line end fails the case.
        EXPECT_EQ(result.err, "qzsettings: " + usage.message + "\n") << result;
        EXPECT_EQ(result.out, "") << result;
    }
    // None of them went as far as opening the database.
    EXPECT_FALSE(fs::exists(Database()));
}

TEST_P(CommandLineTest, OptionsThatExcludeEachOther)
{
    // Two pairs: --user with --no-user, and --no with --yes. Only the word "excludes" is checked,
    // not the whole message.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--user", "bob", "--no-user", "check"}, {"check", "--no", "--yes"}}) {
        ToolResult result = Run(args);
        EXPECT_EQ(result.status, 2) << result;
        EXPECT_NE(result.err.find("excludes"), std::string::npos) << result;
    }
}

TEST_P(CommandLineTest, FoldersAndDatabasesThatCannotBeUsed)
{
    // Never created, so the run stops at the folder check before it reaches the database.
    const std::string nowhere = Dir() / "nowhere";
    ToolResult result = Run({"--app-path", nowhere, "--db", Database(), "init"});
    EXPECT_EQ(result.status, 2) << result;
    EXPECT_EQ(result.err, "qzsettings: the application folder '" + nowhere + "' does not exist\n");

    // A folder, a file in a missing folder, and a server that is not there (nothing listens on
    // port 1 of the loopback address).
    for (const std::string& address :
         {Dir() / "missing-folder/pdm.db", Dir().path(), std::string("postgresql://nobody@127.0.0.1:1/pdm")}) {
        // App("alpha") exists, so the database address is the only thing that can fail. The
        // addresses are a file in a folder that does not exist, the temporary folder itself, and a
        // server address with no listener.
        result = Run({"--db", address, "--app-path", App("alpha"), "init"});
        EXPECT_EQ(result.status, 2) << result;
        // Only the prefix is compared: the reason after it comes from the backend or the system
        // and varies.
        EXPECT_EQ(result.err.rfind("qzsettings: cannot open the database '" + address + "': ", 0), 0u) << result;
        // Exactly one line end: the whole message stays on a single line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result;
    }
}

TEST_P(CommandLineTest, HelpForTheToolAndEachCommand)
{
    ToolResult result = Run({"--help"});
    EXPECT_EQ(result.status, 0) << result;
    for (const char* name : {"init", "upload", "download", "mark", "unmark", "check", "remove", "list", "sync"})
        EXPECT_NE(result.out.find(std::string("\n  ") + name + " "), std::string::npos) << name;
    for (const char* option : {"--db ADDRESS", "[QZ_DB]", "--no-user", "--trace-sql FILE", "examples:"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;

    const std::vector<std::pair<std::string, std::string>> usages{
        {"init", "init [--per-user-access [--admin-role NAME]]"},
        {"upload", "upload LOCAL_FILE FILE_PATH_NAME [--remark TEXT]"},
        {"download", "download [FILE_PATH_NAME [--to LOCAL_FILE]]"},
        {"mark", "mark"},
        {"unmark", "unmark"},
        {"check", "check"},
        {"remove", "remove (FILE_PATH_NAME | --all) --log-name NAME"},
        {"list", "list [--json]"},
        {"sync", "sync"}};
    for (const auto& [name, usage] : usages) {
        // Help comes before anything else: no database is opened for it.
        result = Run({"--db", Database(), name, "--help"});
        EXPECT_EQ(result.status, 0) << result;
        // rfind(…, 0) == 0 requires the usage line to be the very first line of standard output.
        EXPECT_EQ(result.out.rfind("usage: qzsettings [OPTIONS] " + usage + "\n", 0), 0u) << result;
        EXPECT_NE(result.out.find("\nexamples:\n  qzsettings "), std::string::npos) << result;
    }
    // Every help run named this database, yet none created it.
    EXPECT_FALSE(fs::exists(Database()));
}

// Run with no --db, --app-path, --user or --log-name: the database must appear as pdm.db next to
// the program, and the upload must go to the login name.
TEST_P(CommandLineTest, DefaultsAreTheProgramFolderAndTheLoginName)
{
    // A copy of the tool in a folder of its own; it finds its libraries by their full path.
    const std::string folder = App("installed");
    const std::string program = folder + "/qzsettings";
    fs::copy_file(ToolPath(), program);

    // ToolEnvironment({}) adds no QZ_ variables, so the defaults are all the tool has.
    ToolResult result =
        RunProcess(program, {"--machine", "alpha", "upload", WriteFile("a.ini", "a"), "a.ini"}, ToolEnvironment({}));
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_TRUE(fs::exists(folder + "/pdm.db"));
    // The upload went to the login name of whoever runs the tests.
    std::string login = result.out.substr(result.out.rfind(" for ") + 5);
    login.pop_back();
    EXPECT_FALSE(login.empty());
    // Syncing under that login must find the upload, and a.ini must land in the program's folder,
    // the default application path.
    result = RunProcess(program, {"--log-name", login, "--machine", "alpha", "sync"}, ToolEnvironment({}));
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_TRUE(fs::exists(folder + "/a.ini"));
}

TEST_P(SettingsSourceTest, OptionsBeforeOrAfterTheCommand)
{
    const std::string local = WriteFile("a.ini", "a");
    // Place() is appended after the command, so every option here follows it.
    std::vector<std::string> args{"upload", local, R"(Settings\bob\a.ini)"};
    const std::vector<std::string> place = Place("alpha");
    args.insert(args.end(), place.begin(), place.end());
    App("alpha");
    ToolResult result = Run(args);
    ASSERT_EQ(result.status, 0) << result;

    ASSERT_EQ(On("beta", {"download"}).status, 0);
    // Options on both sides of "mark": --db before it, the rest after it.
    result = Run({"--db", Database(), "mark", "--machine", "beta", "--user", "bob", "--app-path", App("beta")});
    EXPECT_EQ(result.status, 0) << result;
    result = On("beta", {"list", "--json"});
    // mark recorded beta as a computer that holds the file.
    EXPECT_NE(result.out.find("\"computers\":[\"beta\"]"), std::string::npos) << result;
}

TEST_P(SettingsSourceTest, EnvironmentVariablesStandInAndOptionsWin)
{
    // All four place values come only from environment variables.
    const std::map<std::string, std::string> beta{
        {"QZ_DB", Database()}, {"QZ_USER", "bob"}, {"QZ_MACHINE", "beta"}, {"QZ_APP_PATH", App("beta")}};
    ToolResult result = Run({"upload", WriteFile("a.ini", "a"), R"(Settings\bob\a.ini)"}, beta);
    ASSERT_EQ(result.status, 0) << result;
    result = Run({"sync"}, beta);
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_TRUE(fs::exists(App("beta") + "/Settings/bob/a.ini"));

    // Options override QZ_MACHINE and QZ_APP_PATH, while QZ_DB and QZ_USER still apply.
    result = Run({"--machine", "gamma", "--app-path", App("gamma"), "sync"}, beta);
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_TRUE(fs::exists(App("gamma") + "/Settings/bob/a.ini"));
    // --user overrides QZ_USER; carol has no rows, so the list is empty.
    result = Run({"--user", "carol", "list"}, beta);
    EXPECT_EQ(result.out, "no stored settings for carol\n") << result;
    result = Run({"list", "--json"}, beta);
    // Both syncing computers are recorded, beta before gamma.
    EXPECT_NE(result.out.find("\"computers\":[\"beta\",\"gamma\"]"), std::string::npos) << result;
}

TEST_P(SettingsSourceTest, ConfigurationFilesStandInBehindVariablesAndOptions)
{
    const std::string config = Dir().path() + "/config";
    fs::create_directories(config);
    // A comment line, a blank line, spaces around keys, values and "=", and a key with no spaces:
    // all must be accepted.
    std::ofstream(config + "/qzsettings.conf") << "# the site's database\n\n db = " << Database()
                                               << " \nuser=bob\nmachine = beta\napp-path = " << App("beta") << "\n";
    // The tool is expected to find qzsettings.conf in the folder that XDG_CONFIG_HOME names.
    const std::map<std::string, std::string> fromFile{{"XDG_CONFIG_HOME", config}};
    ToolResult result = Run({"upload", WriteFile("a.ini", "a"), R"(Settings\bob\a.ini)"}, fromFile);
    ASSERT_EQ(result.status, 0) << result;
    result = Run({"sync"}, fromFile);
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_TRUE(fs::exists(App("beta") + "/Settings/bob/a.ini"));

    std::map<std::string, std::string> variableWins = fromFile;
    // The variable overrides the file's machine = beta, and --app-path overrides the file's
    // app-path.
    variableWins["QZ_MACHINE"] = "gamma";
    result = Run({"--app-path", App("gamma"), "sync"}, variableWins);
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_TRUE(fs::exists(App("gamma") + "/Settings/bob/a.ini"));
    result = Run({"list", "--json"}, fromFile);
    EXPECT_NE(result.out.find("\"computers\":[\"beta\",\"gamma\"]"), std::string::npos) << result;
}

TEST_P(SettingsSourceTest, AConfigurationFileItCannotUseIsNamedWithItsLine)
{
    struct Case {
        const char* content;
        const char* reason;
    };
    const Case cases[] = {
        {"db = x.db\ndatabase = y.db\n", "qzsettings.conf:2: unknown key 'database'"},
        {"# a comment\nuser bob\n", "qzsettings.conf:2: expected key = value"},
        {"user = bob\nuser = carol\n", "qzsettings.conf:2: 'user' is set twice"},
        {"log-name = bob\n", "qzsettings.conf:1: unknown key 'log-name'"},
    };
    const std::string file = Dir().path() + "/qzsettings.conf";
    for (const Case& c : cases) {
        std::ofstream(file) << c.content;
        // QZ_CONFIG names the file itself instead of a configuration folder.
        ToolResult result = Run({"list"}, {{"QZ_CONFIG", file}});
        EXPECT_EQ(result.status, 2) << c.content << result;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.content << result;
    }
    fs::permissions(file, fs::perms::none);
    // A process that can still read the file, as a privileged user may, skips this check instead
    // of failing it.
    if (::access(file.c_str(), R_OK) != 0) {
        ToolResult result = Run({"list"}, {{"QZ_CONFIG", file}});
        EXPECT_EQ(result.status, 2) << result;
        EXPECT_NE(result.err.find("cannot read the configuration file"), std::string::npos) << result;
    }
}

// CommandLineTest runs on SQLite only. SettingsSourceTest runs on each backend from
// TestBackends(), and BackendName names each instance.
INSTANTIATE_TEST_SUITE_P(Sqlite, CommandLineTest, ::testing::Values("sqlite"), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, SettingsSourceTest, ::testing::ValuesIn(TestBackends()), BackendName);

}  // namespace
