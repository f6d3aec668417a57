// Databases for integration tests. Every integration test runs on each backend that
// TestBackends() names: "sqlite" always, and "postgres" when the test run has started a
// PostgreSQL server (QZ_TEST_PG_URL). A TestDatabase is a fresh, empty database for one
// test, dropped when the object goes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

std::vector<std::string> TestBackends();

// Names each parameterized case after its backend.
std::string BackendName(const ::testing::TestParamInfo<std::string>& info);

// Runs every case of `Suite` once on each backend of TestBackends().
#define INSTANTIATE_ON_BACKENDS(Suite) \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(TestBackends()), BackendName)

// The test server's address through TLS, which checks the server's certificate and name
// (QZ_TEST_PG_TLS_URL); throws when the run has none.
std::string PgTlsUrl();

class TestDatabase {
public:
    // A fresh database of `backend`: a SQLite file in `dir`, or a new PostgreSQL database
    // ("postgres", whose address is the plain one, or "postgres-tls", reached through TLS).
    TestDatabase(const std::string& backend, const TempDir& dir);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The database address, as QZ_DB or --db take it.
    const std::string& address() const { return m_address; }

private:
    std::string m_address;
    std::string m_pgName;  // the PostgreSQL database to drop, or empty
};

// Runs one statement on the PostgreSQL server of the test run; throws on failure.
void PgAdminExecute(const std::string& statement);

// Runs `statements` on the database at `address` directly, past the connection library: to
// set up what an older program left behind. Throws on failure.
void RawExecute(const std::string& address, const std::string& statements);
