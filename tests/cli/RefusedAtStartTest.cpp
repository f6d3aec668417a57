// What the tool refuses before it starts, and what it never shows: names that every later
// sync would trip over, a database that keeps nothing, and the password of an address.
#include <cstdlib>
#include <filesystem>

#include "cli/CliFixture.h"

namespace {

namespace fs = std::filesystem;

class RefusedAtStartTest : public CliTest {};

struct RefusedCase {
    std::vector<std::string> args;
    std::string message;  // the whole line on standard error, after "qzsettings: "
};

TEST_P(RefusedAtStartTest, NamesThatBreakEverySyncAndDatabasesThatKeepNothing)
{
    const std::string separator = "a user's settings folder is named after it, and it holds a folder separator";
    const std::vector<RefusedCase> cases{
        {{"--machine", "a;b", "sync"},
         "the machine name 'a;b' cannot be used: it holds ';', which separates the names in a stored file's list "
         "of computers"},
        {{"--machine", "a\nb", "mark"},
         "the machine name 'a\\nb' cannot be used: it holds a control character such as a line break"},
        {{"--log-name", "../x", "sync"}, "--log-name '../x' cannot be used: " + separator},
        {{"--log-name", "a\\b", "upload", "x", "y"}, "--log-name 'a\\b' cannot be used: " + separator},
        {{"--log-name", "..", "check"},
         "--log-name '..' cannot be used: a user's settings folder is named after it, and it names a folder itself "
         "or its parent"},
        {{"--user", "bob\tx", "download"},
         "the user name 'bob\\tx' cannot be used: a user's settings folder is named after it, and it holds a control "
         "character such as a line break"},
        {{"--log-name", std::string(256, 'n'), "mark"},
         "--log-name '" + std::string(256, 'n') +
             "' cannot be used: a user's settings folder is named after it, and it is longer than 255 bytes"},
        {{"--db", ":memory:", "list"}, "the database ':memory:' keeps nothing after the command: give a file"},
        {{"restore", "x.ini", "--version", "99999999999999999999999"},
         "restore: --version 99999999999999999999999 is larger than any version number"},
        {{"restore", "x.ini", "--version", "-3"},
         "restore: --version needs a version number (see 'qzsettings history FILE_PATH_NAME')"},
    };
    for (const RefusedCase& refused : cases) {
        std::vector<std::string> args{"--app-path", App("alpha")};
        if (refused.args[0] != "--db") args.insert(args.end(), {"--db", Database()});
        args.insert(args.end(), refused.args.begin(), refused.args.end());
        ToolResult result = Run(args, {{"QZ_USER", "bob"}});
        EXPECT_EQ(result.status, 2) << result;
        EXPECT_EQ(result.err, "qzsettings: " + refused.message + "\n") << result;
    }
    EXPECT_FALSE(fs::exists(Database())) << "nothing opened the database";

    const std::string file = WriteFile("not-a-folder", "x");
    ToolResult result = Run({"--db", Database(), "--app-path", file, "--user", "bob", "list"});
    EXPECT_EQ(result.status, 2) << result;
    EXPECT_EQ(result.err, "qzsettings: the application folder '" + file + "' is not a folder\n");
}

// Rows stored under a name that cannot be a folder (by an older client) can still be listed
// and removed.
TEST_P(RefusedAtStartTest, RowsUnderAnyNameCanBeListedAndRemoved)
{
    for (const char* command : {"list", "remove"}) {
        std::vector<std::string> args{"--log-name", "a/b", command};
        if (std::string(command) == "remove") args.push_back("--all");
        ToolResult result = On("alpha", args);
        EXPECT_EQ(result.err.find("cannot be used"), std::string::npos) << result;
    }
}

TEST_P(RefusedAtStartTest, DoubleDashEndsTheOptions)
{
    const std::string local = WriteFile("-x", "dash");
    for (const char* name : {"-y", "--remark"}) {
        SCOPED_TRACE(name);
        ToolResult result = On("alpha", {"upload", "--", local, name});
        EXPECT_EQ(result.status, 0) << result;
        result = On("alpha", {"download", "--to", Dir() / "fetched", "--", name});
        EXPECT_EQ(result.status, 0) << result;
        EXPECT_EQ(ReadFile(Dir() / "fetched"), "dash");
    }
}

// No message and no outcome shows the password of a PostgreSQL address.
TEST_P(RefusedAtStartTest, PasswordsAreNeverShown)
{
    const std::vector<std::string> addresses{
        "postgresql://bob:s3cret@[unclosed/pdm",
        "postgresql://bob:s3cret@127.0.0.1:1/pdm",
        "postgres://bob@127.0.0.1:1/pdm?connect_timeout=2&password=s3cret",
        "postgresql://bob:s%33cret@127.0.0.1:1/pdm",
        "mysql://bob:s3cret@127.0.0.1/pdm",
    };
    for (const std::string& address : addresses) {
        ToolResult result = Run({"--db", address, "--app-path", App("alpha"), "init"});
        EXPECT_EQ(result.status, 2) << result;
        EXPECT_NE(result.err.find("cannot open the database '" + address.substr(0, 5)), std::string::npos) << result;
        EXPECT_NE(result.err.find("***"), std::string::npos) << result;
        EXPECT_EQ(result.err.find("s3cret"), std::string::npos) << result;
        EXPECT_EQ(result.err.find("s%33cret"), std::string::npos) << result;
    }
    // An address of another kind of database is refused as such, never taken for a file.
    ToolResult refused = Run({"--db", "mysql://bob:s3cret@127.0.0.1/pdm", "--app-path", App("alpha"), "init"});
    EXPECT_NE(refused.err.find("'mysql://' addresses name a kind of database this program cannot open"),
              std::string::npos)
        << refused;
    EXPECT_FALSE(fs::exists(App("alpha") + "/mysql:")) << "no file was made of it";
    // A server that lets the role in (the test server trusts loopback) shows init's outcome.
    const char* server = std::getenv("QZ_TEST_PG_URL");
    if (server == nullptr) return;
    std::string address = server;
    address.insert(address.find('@'), ":s3cret");
    ToolResult result = Run({"--db", address, "--app-path", App("alpha"), "init"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_NE(result.out.find(":***@"), std::string::npos) << result;
    EXPECT_EQ(result.out.find("s3cret"), std::string::npos) << result;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, RefusedAtStartTest, ::testing::Values("sqlite"), BackendName);

}  // namespace
