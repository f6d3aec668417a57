// The tool on the test server's TLS address: libpq's parameters in the address reach the
// server unchanged, and a server whose certificate the address does not trust is refused
// with libpq's own reason.
#include <cstdlib>

#include "cli/CliFixture.h"
#include "support/TestDatabase.h"

namespace {

// `address` with `from` replaced by `to` once.
std::string Replaced(std::string address, const std::string& from, const std::string& to)
{
    const std::size_t at = address.find(from);
    if (at != std::string::npos) address.replace(at, from.size(), to);
    return address;
}

TEST(Tls, AServerThatTheAddressDoesNotTrustIsRefused)
{
    const char* otherAuthority = std::getenv("QZ_TEST_PG_OTHER_CA");
    if (TestBackends().size() < 2 || !otherAuthority) GTEST_SKIP() << "no TLS address for the test server";
    TempDir dir;
    TestDatabase database("postgres-tls", dir);
    const std::string& address = database.address();
    const std::string rootParameter = address.substr(address.find("sslrootcert="));
    struct Case {
        std::string address;
        std::string reason;  // libpq's words
    };
    const Case cases[] = {
        {Replaced(address, "@localhost:", "@127.0.0.1:"), "does not match host name \"127.0.0.1\""},
        {Replaced(address, rootParameter, std::string("sslrootcert=") + otherAuthority), "certificate verify failed"},
    };
    for (const Case& c : cases) {
        ToolResult result = RunProcess(
            ToolPath(), {"--db", c.address, "--app-path", dir.path(), "--user", "bob", "list"}, ToolEnvironment({}));
        EXPECT_EQ(result.status, 2) << result;
        EXPECT_NE(result.err.find("cannot open the database"), std::string::npos) << result;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result;
    }
    ToolResult result = RunProcess(ToolPath(), {"--db", address, "--app-path", dir.path(), "--user", "bob", "init"},
                                   ToolEnvironment({}));
    EXPECT_EQ(result.status, 0) << "the address works as given: " << result;
}

}  // namespace
