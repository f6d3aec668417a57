/*
 * Supplies the databases that integration tests run on: a SQLite file in the test folder, or a
 * PostgreSQL database created and later dropped over the admin address in QZ_TEST_PG_URL.
 * RawExecute and PgAdminExecute go through sqlite3 and libpq directly. Each call opens and closes
 * its own connection, and a failure throws with the statement and the driver's message.
 */
#include "support/TestDatabase.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "qzstore/SettingsStore.h"

namespace {

// Every database that a test program linking this file opens holds the settings tables, as
// in the module and the tool.
class SettingsStoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override { QZUseSettingsStore(); }
};
// Registering from a namespace-scope initializer happens before main, so the environment's SetUp
// runs before any test. googletest owns and deletes the object.
const ::testing::Environment* const kSettingsStore = ::testing::AddGlobalTestEnvironment(new SettingsStoreEnvironment);

const char* pgUrl()
{
    const char* url = std::getenv("QZ_TEST_PG_URL");
    return url && *url ? url : nullptr;
}

// `url` with its database part replaced by `database`; its parameters after '?' stay.
std::string urlForDatabase(const std::string& url, const std::string& database)
{
    const std::size_t query = std::min(url.find('?'), url.size());
    const std::size_t slash = url.rfind('/', query);
    return url.substr(0, slash + 1) + database + url.substr(query);
}

std::string newDatabaseName()
{
    static std::atomic<int> counter{0};
    // The process id keeps names apart between parallel test processes, and the counter keeps them
    // apart within one, as in qzt_4242_0 and then qzt_4242_1.
    return "qzt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

}  // namespace

std::string PgTlsUrl()
{
    const char* url = std::getenv("QZ_TEST_PG_TLS_URL");
    if (!url || !*url) throw std::runtime_error("no TLS address of the test server (QZ_TEST_PG_TLS_URL)");
    return url;
}

std::vector<std::string> TestBackends()
{
    std::vector<std::string> backends{"sqlite"};
    if (pgUrl()) backends.push_back("postgres");
    return backends;
}

std::string BackendName(const ::testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

namespace {

void pgExecute(const char* url, const std::string& statement)
{
    PGconn* conn = PQconnectdb(url);
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
    } else {
        PGresult* result = PQexec(conn, statement.c_str());
        // Row-returning results count as success too, so an admin SELECT does not throw. The
        // exception is thrown only after PQfinish.
        if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
            error = PQerrorMessage(conn);
        PQclear(result);
    }
    PQfinish(conn);
    if (!error.empty()) throw std::runtime_error(statement + ": " + error);
}

void sqliteExecute(const std::string& path, const std::string& statements)
{
    sqlite3* db = nullptr;
    std::string error;
    // sqlite3_open can return a handle even when it fails, so the message is read from it. A null
    // handle means none could be allocated. sqlite3_exec runs every statement in the string.
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    if (!error.empty()) throw std::runtime_error(statements + ": " + error);
}

}  // namespace

void PgAdminExecute(const std::string& statement)
{
    if (!pgUrl()) throw std::runtime_error("no PostgreSQL server for this test run (QZ_TEST_PG_URL)");
    pgExecute(pgUrl(), statement);
}

void RawExecute(const std::string& address, const std::string& statements)
{
    // rfind at position 0 is a prefix test. Every other address is taken as a SQLite file path.
    if (address.rfind("postgresql://", 0) == 0)
        pgExecute(address.c_str(), statements);
    else
        sqliteExecute(address, statements);
}

TestDatabase::TestDatabase(const std::string& backend, const TempDir& dir)
{
    if (backend == "sqlite") {
        m_address = dir / "pdm.db";
    } else if (backend == "postgres" || backend == "postgres-tls") {
        const std::string name = newDatabaseName();
        m_address = urlForDatabase(backend == "postgres" ? pgUrl() : PgTlsUrl(), name);
        // Cloning template0 with an explicit UTF8 encoding gives an empty database whose encoding
        // does not depend on the server default.
        PgAdminExecute("CREATE DATABASE " + name + " ENCODING 'UTF8' TEMPLATE template0");
        m_pgName = name;
    } else {
        throw std::invalid_argument("unknown test backend " + backend);
    }
}

TestDatabase::~TestDatabase()
{
    if (m_pgName.empty()) return;
    try {
        // WITH (FORCE) ends connections still open to the database, so the drop does not fail
        // because of them. The destructor swallows errors instead of throwing.
        PgAdminExecute("DROP DATABASE IF EXISTS " + m_pgName + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The server may already be gone at the end of a run; nothing to clean then.
    }
}
