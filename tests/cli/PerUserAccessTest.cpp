// Per-user access on a real PostgreSQL server, reached plainly and through TLS: roles of their
// own for bob, mallory and an administrator; mallory tries every way at bob's settings, through
// the tool and through the server directly, and bob's rows, contents and history stay exactly
// as they were, while bob and the administrator work as before.
#include <libpq-fe.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "cli/CliFixture.h"
#include "support/TestDatabase.h"

namespace {

// The addresses of the test server that the mode is tried on.
std::vector<std::string> ServerAddresses()
{
    const char* tls = std::getenv("QZ_TEST_PG_TLS_URL");
    for (const std::string& backend : TestBackends())
        if (backend == "postgres")
            return tls && *tls ? std::vector<std::string>{"postgres", "postgres-tls"}
                               : std::vector<std::string>{"postgres"};
    return {};
}

// A login role on the test server for the life of the object, with a name of this run alone.
class Role {
public:
    explicit Role(const std::string& what, const std::string& options = "LOGIN")
        : m_name("qz" + what + std::to_string(getpid()) + "_" + std::to_string(s_counter++))
    {
        PgAdminExecute("CREATE ROLE " + m_name + " " + options);
    }
    ~Role()
    {
        try {
            PgAdminExecute("DROP ROLE IF EXISTS " + m_name);
        } catch (const std::exception&) {
            // The server may be gone at the end of a run.
        }
    }
    Role(const Role&) = delete;
    Role& operator=(const Role&) = delete;
    const std::string& name() const { return m_name; }

private:
    static inline std::atomic<int> s_counter{0};
    std::string m_name;
};

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// `address` with `role` in place of its user.
std::string AddressAs(const std::string& address, const std::string& role)
{
    const std::size_t start = address.find("://") + 3;
    return address.substr(0, start) + role + address.substr(address.find('@', start));
}

Connection Connect(const std::string& address)
{
    Connection conn(PQconnectdb(address.c_str()), PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    return conn;
}

// The first value of `query`; throws when it fails.
std::string Scalar(const std::string& address, const std::string& query)
{
    Connection conn = Connect(address);
    Result result(PQexec(conn.get(), query.c_str()), PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

// What a statement did: refused by the server, or run, touching `rows` rows.
struct Outcome {
    bool refused = false;
    long rows = 0;
    std::string message;
};

Outcome Attempt(const std::string& address, const std::string& statement)
{
    Connection conn = Connect(address);
    Result result(PQexec(conn.get(), statement.c_str()), PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return {true, 0, PQerrorMessage(conn.get())};
    const long rows = status == PGRES_TUPLES_OK ? PQntuples(result.get()) : std::atol(PQcmdTuples(result.get()));
    return {false, rows, ""};
}

class PerUserAccessTest : public CliTest {
protected:
    // What the roles own or were granted in the database goes before the roles themselves.
    ~PerUserAccessTest() override
    {
        try {
            RawExecute(Database(), "DROP OWNED BY " + m_bob.name() + ", " + m_mallory.name() + ", " + m_admins.name() +
                                       ", " + m_admin.name());
        } catch (const std::exception&) {
            // The server may be gone at the end of a run.
        }
    }

    // Runs the tool connected as `role`, on computer `machine`, logged on as `user`.
    ToolResult As(const Role& role, const std::string& user, const std::string& machine,
                  const std::vector<std::string>& args)
    {
        std::vector<std::string> all{
            "--db", AddressAs(Database(), role.name()), "--app-path", App(machine), "--machine", machine, "--user",
            user};
        all.insert(all.end(), args.begin(), args.end());
        return Run(all);
    }
    ToolResult Bob(const std::string& machine, const std::vector<std::string>& args)
    {
        return As(m_bob, m_bob.name(), machine, args);
    }
    ToolResult Owner(const std::vector<std::string>& args)
    {
        std::vector<std::string> all{"--db", Database(), "--app-path", App("owner"), "--no-user"};
        all.insert(all.end(), args.begin(), args.end());
        return Run(all);
    }
    // Everything the server holds of bob, read as the tables' owner: his rows, his versions
    // and the bytes and owners of their contents.
    std::string Snapshot()
    {
        const std::string who = "'" + m_bob.name() + "'";
        return Scalar(Database(),
                      "SELECT string_agg(concat_ws('|', ID, FilePathName, UpdateComputer, Remark, ContentHash,"
                      " md5(lo_get(DocContent)), pg_get_userbyid(m.lomowner)), E'\\n' ORDER BY ID)"
                      " FROM UserSettings s LEFT JOIN pg_largeobject_metadata m ON m.oid = s.DocContent"
                      " WHERE UserLogName = " +
                          who) +
               "\n" +
               Scalar(Database(),
                      "SELECT string_agg(concat_ws('|', ID, FilePathName, Version, ContentHash, md5(lo_get(Content)),"
                      " ReplacedAt), E'\\n' ORDER BY ID) FROM UserSettingsHistory WHERE UserLogName = " +
                          who);
    }
    // The number of bob's content of `filePathName`, read as the owner.
    std::string ContentOf(const std::string& filePathName)
    {
        return Scalar(Database(), "SELECT DocContent FROM UserSettings WHERE UserLogName = '" + m_bob.name() +
                                      "' AND FilePathName = '" + filePathName + "'");
    }
    std::string KeptContent()
    {
        return Scalar(Database(), "SELECT Content FROM UserSettingsHistory WHERE UserLogName = '" + m_bob.name() +
                                      "' ORDER BY ID LIMIT 1");
    }
    // bob's editor.ini stored by the owner before the mode, overwritten by bob after it (so
    // it has a version), and his toolbar.ini.
    void StoreBobsFiles()
    {
        ASSERT_EQ(Owner({"--log-name", m_bob.name(), "upload", WriteFile("e1", "editor one"), Editor()}).status, 0);
        ToolResult result = Owner({"init", "--per-user-access", "--admin-role", m_admins.name()});
        ASSERT_EQ(result.status, 0) << result;
        result = Bob("office", {"--yes", "upload", WriteFile("e2", "editor two"), Editor()});
        ASSERT_EQ(result.status, 0) << result;
        ASSERT_EQ(Bob("office", {"upload", WriteFile("t1", "toolbar"), Toolbar()}).status, 0);
    }

    // bob's stored files.
    std::string Editor() const { return "Settings\\" + m_bob.name() + "\\editor.ini"; }
    std::string Toolbar() const { return "Settings\\" + m_bob.name() + "\\toolbar.ini"; }
    std::string EditorOn(const std::string& machine)
    {
        return App(machine) + "/Settings/" + m_bob.name() + "/editor.ini";
    }

    Role m_bob{"bob"};
    Role m_mallory{"mallory"};
    Role m_admins{"admins", "NOLOGIN"};
    Role m_admin{"admin", "LOGIN IN ROLE " + m_admins.name()};
};

TEST_P(PerUserAccessTest, InitReportsWhatItDidAndRunsAgain)
{
    ASSERT_EQ(Owner({"--log-name", "nobody_has_this_role", "upload", WriteFile("n", "n"), Editor()}).status, 0);
    ASSERT_EQ(Owner({"--log-name", m_bob.name(), "upload", WriteFile("b", "b"), Editor()}).status, 0);
    for (int run = 0; run < 2; ++run) {
        ToolResult result = Owner({"init", "--per-user-access", "--admin-role", m_admins.name()});
        ASSERT_EQ(result.status, 0) << result;
        EXPECT_NE(result.out.find("1 stored contents belong to their users' roles"), std::string::npos) << result;
        EXPECT_NE(result.out.find("no role yet for: nobody_has_this_role"), std::string::npos) << result;
    }
    EXPECT_EQ(Scalar(Database(), "SELECT pg_get_userbyid(lomowner) FROM pg_largeobject_metadata WHERE oid = " +
                                     ContentOf(Editor())),
              m_bob.name());
    ToolResult result = Owner({"init", "--per-user-access", "--admin-role", "no-such\"role"});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_NE(result.err.find("is no plain name"), std::string::npos) << result;
    result = As(m_mallory, m_mallory.name(), "m", {"init", "--per-user-access"});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_NE(result.err.find("per-user access is not on"), std::string::npos) << result;
}

TEST_P(PerUserAccessTest, MalloryGetsNothingOfBobsThroughTheTool)
{
    StoreBobsFiles();
    const std::string before = Snapshot();
    ASSERT_NE(before.find("toolbar.ini"), std::string::npos) << before;
    const std::string refusal =
        "connected as " + m_mallory.name() + ", who may work only on " + m_mallory.name() + "'s settings";
    struct Attempt {
        std::string user;  // the logged-on user
        std::vector<std::string> args;
    };
    const std::string& bob = m_bob.name();
    const std::string& mallory = m_mallory.name();
    const Attempt attempts[] = {
        {bob, {"download"}},
        {mallory, {"--log-name", bob, "list"}},
        {mallory, {"--log-name", bob, "remove", "--all"}},
        {bob, {"restore", Editor(), "--version", "1"}},
        {mallory, {"--log-name", bob, "--yes", "upload", WriteFile("x", "evil"), Editor()}},
    };
    for (const Attempt& attempt : attempts) {
        ToolResult result = As(m_mallory, attempt.user, "m", attempt.args);
        EXPECT_EQ(result.status, 2) << attempt.args[0] << "\n" << result;
        EXPECT_NE(result.err.find("cannot work on " + m_bob.name() + "'s settings: " + refusal), std::string::npos)
            << result;
    }
    ToolResult own =
        As(m_mallory, mallory, "m", {"upload", WriteFile("mine.ini", "mine"), "Settings\\" + mallory + "\\a.ini"});
    EXPECT_EQ(own.status, 0) << "mallory's own settings work: " << own;
    EXPECT_EQ(As(m_mallory, m_mallory.name(), "m", {"history-versions", "0"}).status, 1)
        << "only administrators change the options";
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(PerUserAccessTest, MalloryGetsNothingOfBobsFromTheServer)
{
    StoreBobsFiles();
    const std::string mine = "Settings\\" + m_mallory.name() + "\\a.ini";
    ASSERT_EQ(As(m_mallory, m_mallory.name(), "m", {"upload", WriteFile("mine.ini", "mine"), mine}).status, 0);
    const std::string before = Snapshot();
    ASSERT_NE(before.find("editor.ini|1|"), std::string::npos) << "a version of bob's is kept: " << before;
    const std::string bob = "'" + m_bob.name() + "'";
    const std::string content = ContentOf(Editor());
    const std::string kept = KeptContent();
    struct Case {
        std::string statement;
        bool refused;  // else it runs and touches no row
    };
    const Case cases[] = {
        {"SELECT * FROM UserSettings WHERE UserLogName = " + bob, false},
        {"SELECT * FROM UserSettings WHERE UserLogName <> current_user", false},
        {"UPDATE UserSettings SET UpdateComputer = 'evil;' WHERE UserLogName = " + bob, false},
        {"DELETE FROM UserSettings WHERE UserLogName = " + bob, false},
        {"INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES (" + bob + ", 'x', 'y')", true},
        {"UPDATE UserSettings SET UserLogName = " + bob, true},
        {"SELECT lo_get(" + content + ")", true},
        {"SELECT lo_get(" + kept + ")", true},
        {"SELECT lo_open(" + content + ", 262144)", true},
        {"SELECT lo_put(" + content + ", 0, 'x')", true},
        {"SELECT lo_unlink(" + content + ")", true},
        {"SELECT UserSettings_UnlinkUnused(" + content + ")", true},
        {"SELECT * FROM UserSettingsHistory", false},
        {"UPDATE UserSettingsHistory SET Remark = 'evil' WHERE UserLogName = " + bob, false},
        {"DELETE FROM UserSettingsHistory WHERE UserLogName = " + bob, false},
        {"INSERT INTO UserSettingsHistory (UserLogName, FilePathName, Version) VALUES (" + bob + ", 'x', 1)", true},
        {"UPDATE UserSettingsOptions SET Value = '0'", true},
        {"ALTER POLICY UserSettings_OwnRows ON UserSettings USING (true)", true},
        {"DROP POLICY UserSettings_OwnRows ON UserSettings", true},
        {"CREATE POLICY Mine ON UserSettings USING (true)", true},
        {"ALTER TABLE UserSettings DISABLE ROW LEVEL SECURITY", true},
        {"ALTER TABLE UserSettingsHistory DISABLE ROW LEVEL SECURITY", true},
        {"DROP TRIGGER UserSettings_Keep ON UserSettings", true},
    };
    const std::string mallory = AddressAs(Database(), m_mallory.name());
    for (const Case& attempt : cases) {
        const Outcome outcome = Attempt(mallory, attempt.statement);
        EXPECT_EQ(outcome.refused, attempt.refused) << attempt.statement << ": " << outcome.message;
        EXPECT_EQ(outcome.rows, 0) << attempt.statement;
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(PerUserAccessTest, BobRoamsAsBefore)
{
    StoreBobsFiles();
    ToolResult result = Bob("laptop", {"sync"});
    ASSERT_EQ(result.status, 0) << result;
    EXPECT_EQ(ReadFile(EditorOn("laptop")), "editor two");
    ASSERT_EQ(Bob("home", {"sync"}).status, 0);
    EXPECT_EQ(Bob("laptop", {"check"}).out, "loaded\n");
    ASSERT_EQ(Bob("office", {"--yes", "upload", WriteFile("e3", "editor three"), Editor()}).status, 0);
    EXPECT_EQ(Bob("laptop", {"check"}).out, "not loaded\n");
    result = Bob("laptop", {"history", Editor()});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_NE(result.out.find("\n2 "), std::string::npos) << result;
    ASSERT_EQ(Bob("laptop", {"restore", Editor(), "--version", "1"}).status, 0);
    ASSERT_EQ(Bob("laptop", {"sync"}).status, 0);
    EXPECT_EQ(ReadFile(EditorOn("laptop")), "editor one");
    EXPECT_EQ(Bob("laptop", {"--log-name", m_bob.name(), "remove", "--all"}).status, 0);
    EXPECT_EQ(Scalar(Database(), "SELECT count(*) FROM UserSettings"), "0");
}

TEST_P(PerUserAccessTest, AnAdministratorWorksOnBobsSettings)
{
    StoreBobsFiles();
    ToolResult result = As(m_admin, m_admin.name(), "desk", {"--log-name", m_bob.name(), "list"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_NE(result.out.find(Toolbar()), std::string::npos) << result;
    result = As(m_admin, m_bob.name(), "desk", {"restore", Editor(), "--version", "1"});
    ASSERT_EQ(result.status, 0) << result;
    ASSERT_EQ(Bob("laptop", {"sync"}).status, 0) << "bob reads what an administrator stored for him";
    EXPECT_EQ(ReadFile(EditorOn("laptop")), "editor one");
    ASSERT_EQ(Bob("office", {"--yes", "upload", WriteFile("e4", "editor four"), Editor()}).status, 0)
        << "bob replaces what an administrator stored";
    EXPECT_EQ(As(m_admin, m_admin.name(), "desk", {"history-versions", "1"}).status, 0);
    result = As(m_admin, m_admin.name(), "desk", {"--log-name", m_bob.name(), "remove", "--all"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(Scalar(Database(), "SELECT count(*) FROM UserSettings"), "0");
    // The removal let go of the versions beyond one, whoever had stored them.
    EXPECT_EQ(Scalar(Database(), "SELECT count(*) FROM UserSettingsHistory"), "2");
    EXPECT_EQ(Scalar(Database(), "SELECT count(*) FROM pg_largeobject_metadata"), "2");
}

TEST_P(PerUserAccessTest, WithoutTheModeAnyRoleWorksOnAnyUser)
{
    ASSERT_EQ(Owner({"init"}).status, 0);
    RawExecute(Database(), "GRANT ALL ON ALL TABLES IN SCHEMA public TO " + m_mallory.name());
    ToolResult result =
        As(m_mallory, m_mallory.name(), "m", {"--log-name", m_bob.name(), "upload", WriteFile("b", "b"), Editor()});
    ASSERT_EQ(result.status, 0) << result;
    result = As(m_mallory, m_mallory.name(), "m", {"--log-name", m_bob.name(), "list"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_NE(result.out.find(Editor()), std::string::npos) << result;
}

// On SQLite the file's permissions are the boundary.
class SqliteAccessTest : public CliTest {};

TEST_P(SqliteAccessTest, TheModeIsRefusedWithItsReason)
{
    ToolResult result = Run({"--db", Database(), "--app-path", App("a"), "init", "--per-user-access"});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_NE(result.err.find("per-user access needs a PostgreSQL server: in a SQLite file the boundary is the file's "
                              "permissions"),
              std::string::npos)
        << result;
    result = Run({"--db", Database(), "--app-path", App("a"), "init", "--admin-role", "x"});
    EXPECT_EQ(result.status, 2) << result;
}

TEST_P(SqliteAccessTest, ANewFileIsTheOwnersOrItsGroupsByTheUmask)
{
    struct Case {
        mode_t umask;
        mode_t mode;
    };
    for (const Case& c : {Case{022, 0600}, Case{077, 0600}, Case{002, 0660}, Case{007, 0660}}) {
        const std::string file = Dir() / ("umask" + std::to_string(c.umask) + ".db");
        const mode_t before = umask(c.umask);
        ToolResult result = Run({"--db", file, "--app-path", App("a"), "init"});
        umask(before);
        ASSERT_EQ(result.status, 0) << result;
        for (const std::string& path : {file, file + "-wal", file + "-shm"}) {
            struct stat info {};
            if (stat(path.c_str(), &info) != 0) continue;
            EXPECT_EQ(info.st_mode & 0777, c.mode) << path << " under umask " << std::oct << c.umask;
        }
    }
    const std::string shared = Dir() / "shared.db";
    ASSERT_EQ(Run({"--db", shared, "--app-path", App("a"), "init"}).status, 0);
    chmod(shared.c_str(), 0644);
    ASSERT_EQ(Run({"--db", shared, "--app-path", App("a"), "init"}).status, 0);
    struct stat info {};
    ASSERT_EQ(stat(shared.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "a file that holds tables keeps the permissions its owner gave it";
}

INSTANTIATE_TEST_SUITE_P(File, SqliteAccessTest, ::testing::Values("sqlite"), BackendName);

// "postgres" and "postgres_tls".
std::string AddressName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Servers, PerUserAccessTest, ::testing::ValuesIn(ServerAddresses()), AddressName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PerUserAccessTest);

}  // namespace
