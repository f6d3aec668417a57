// Says so when a run leaves out the PostgreSQL variants: every test of the suite that runs on
// each backend runs on SQLite alone unless a server is given.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(PostgresVariants, RunOnlyWithAServer)
{
    const char* url = std::getenv("QZ_TEST_PG_URL");
    if (url == nullptr || *url == '\0')
        GTEST_SKIP() << "QZ_TEST_PG_URL is not set: every PostgreSQL variant of the suite was left out. "
                        "Run 'make test', or 'source scripts/postgres.sh; pg_start' before ctest.";
}

}  // namespace
