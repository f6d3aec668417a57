// The PostgreSQL backend against a real server: statements, text, file content streamed
// through large objects, and the table's creation.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "postgres/PgProbe.h"
#include "qzdb/Backend.h"
#include "qzdb/Ref.h"
#include "support/Processes.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

namespace {

using Values = std::vector<std::optional<std::string>>;
using Backend = QZRef<IQZDBBackend>;

// Only the presence of the variable decides; its value is not checked here.
bool haveServer()
{
    return std::getenv("QZ_TEST_PG_URL") != nullptr;
}

Backend openBackend(const std::string& address)
{
    std::string error;
    // When opening fails, the reason in `error` is printed with the failed expectation.
    Backend backend = Backend::Adopt(QZOpenBackend(address, error));
    EXPECT_TRUE(backend) << error;
    return backend;
}

// `size` bytes of a pattern that differs with `seed`, so one version never equals another.
std::string pattern(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    // Byte i is (131·i + 7·seed + i/251) mod 256. At i=0, seed 1 gives 7 and seed 2 gives 14, so
    // different seeds differ from the first byte.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 7 + i / 251) & 0xFF);
    return bytes;
}

// A source over `bytes` that hands out at most 100,000 bytes a call, as a file read may.
IQZDBBackend::ChunkSource sourceOf(const std::string& bytes)
{
    // The offset lives in a shared_ptr so that every copy of the returned function advances the
    // same position. `bytes` is captured by reference and must outlive the source.
    auto offset = std::make_shared<std::size_t>(0);
    return [&bytes, offset](char* buffer, std::size_t capacity) -> long {
        // Each call gives min(capacity, remaining, 100000) bytes and returns 0 once all bytes are
        // out.
        std::size_t n = std::min({capacity, bytes.size() - *offset, std::size_t{100000}});
        bytes.copy(buffer, n, *offset);
        *offset += n;
        return static_cast<long>(n);
    };
}

std::string rowQuery(const std::string& id)
{
    return "SELECT * FROM UserSettings WHERE ID='" + id + "'";
}

// The content of row `id`, checking that the size announced first matches the bytes.
std::string readContent(IQZDBBackend& backend, const std::string& id)
{
    std::string bytes;
    std::uint64_t announced = 0;
    std::string error;
    // The first callback receives the announced size; the second appends each chunk and returns
    // true to keep reading.
    bool ok = backend.ReadBlob(
        rowQuery(id), "DocContent", [&](std::uint64_t size) { announced = size; },
        [&](const char* data, std::size_t size) {
            bytes.append(data, size);
            return true;
        },
        error);
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(announced, bytes.size());
    return bytes;
}

class PostgresBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveServer()) GTEST_SKIP() << "no PostgreSQL server for this run (QZ_TEST_PG_URL)";
        // m_dir is declared before m_db, so it is constructed first and destroyed after the
        // database.
        m_db = std::make_unique<TestDatabase>("postgres", m_dir);
        m_backend = openBackend(address());
        ASSERT_TRUE(m_backend);
    }

    const std::string& address() const { return m_db->address(); }

    void execute(const std::string& statement)
    {
        std::string error;
        ASSERT_TRUE(m_backend->Execute(statement, error)) << statement << ": " << error;
    }

    Values query(const std::string& statement)
    {
        Values values;
        std::string error;
        EXPECT_TRUE(m_backend->QueryColumn(statement, values, error)) << statement << ": " << error;
        return values;
    }

    // Inserts a row the way an upload does and gives its ID.
    std::string insertRow(const std::string& user, const std::string& path)
    {
        execute("INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('" + user + "', '" + path +
                "', 'r')");
        // Takes the largest ID as the row just inserted, since this test's database has no other
        // writers.
        Values ids = query("SELECT max(ID) FROM UserSettings");
        return ids.at(0).value_or("");
    }

    bool write(const std::string& id, const std::string& bytes, std::string& error)
    {
        return m_backend->WriteBlob(rowQuery(id), "DocContent", bytes.size(), sourceOf(bytes), error);
    }

    std::string read(const std::string& id) { return readContent(*m_backend.get(), id); }

    TempDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
    Backend m_backend;
};

TEST_F(PostgresBackendTest, RowsKeepTheirTextAndAreFoundByTheQuotedId)
{
    // The doubled quote is SQL escaping, so the stored user name is O'Brien.
    std::string first = insertRow("O''Brien", "C:\\dir\\a.ini");
    std::string second = insertRow("O''Brien", "b.ini");
    EXPECT_EQ(query("SELECT ID FROM UserSettings WHERE UserLogName='O''Brien'"), (Values{first, second}));
    EXPECT_EQ(query("SELECT FilePathName FROM UserSettings WHERE ID='" + first + "'"), (Values{"C:\\dir\\a.ini"}));
    EXPECT_EQ(query("SELECT UserLogName FROM UserSettings WHERE ID='" + second + "'"), (Values{"O'Brien"}));
    // A new row's UpdateComputer reads as an empty string, while its DocContent reads as null.
    EXPECT_EQ(query("SELECT UpdateComputer FROM UserSettings WHERE ID='" + first + "'"), (Values{""}));
    EXPECT_EQ(query("SELECT DocContent FROM UserSettings WHERE ID='" + first + "'"), (Values{std::nullopt}));
    // Both rows match until the update below sets one row's UpdateComputer to 'alpha;'.
    EXPECT_EQ(query("SELECT COUNT(*) FROM UserSettings WHERE UserLogName='O''Brien' AND UpdateComputer NOT LIKE "
                    "'alpha;'"),
              (Values{"2"}));
    execute("UPDATE UserSettings Set UpdateComputer='alpha;' WHERE ID='" + first + "'");
    EXPECT_EQ(query("SELECT COUNT(*) FROM UserSettings WHERE UserLogName='O''Brien' AND UpdateComputer NOT LIKE "
                    "'alpha;'"),
              (Values{"1"}));
}

TEST_F(PostgresBackendTest, ChineseTextIsStoredAsUtf8AndReadsBackAsGbk)
{
    // 设置 (settings) in UTF-8, and the same two characters in GBK.
    const std::string utf8 = "\xE8\xAE\xBE\xE7\xBD\xAE";
    const std::string gbk = "\xC9\xE8\xD6\xC3";
    std::string id = insertRow(utf8, utf8 + "\\a.ini");
    EXPECT_EQ(query("SELECT ID FROM UserSettings WHERE UserLogName='" + utf8 + "'"), (Values{id}));
    EXPECT_EQ(PgScalar(address(), "SELECT UserLogName FROM UserSettings", "GBK"), gbk);
    // The server counts characters, so the six UTF-8 bytes give a length of 2.
    EXPECT_EQ(PgScalar(address(), "SELECT length(UserLogName) FROM UserSettings"), "2");
}

TEST_F(PostgresBackendTest, RefusedStatementsChangeNothingAndLeaveTheSessionUsable)
{
    // An empty statement, two statements in one, an unknown table and COPY in either direction
    // must each fail with a message and leave the kept row.
    const char* refused[] = {
        "",
        "INSERT INTO UserSettings (UserLogName) VALUES ('a'); DELETE FROM UserSettings",
        "INSERT INTO Nowhere (UserLogName) VALUES ('a')",
        "COPY UserSettings TO STDOUT",
        "COPY UserSettings FROM STDIN",
    };
    insertRow("kept", "a.ini");
    for (const char* statement : refused) {
        std::string error;
        EXPECT_FALSE(m_backend->Execute(statement, error)) << statement;
        EXPECT_FALSE(error.empty()) << statement;
        EXPECT_EQ(query("SELECT UserLogName FROM UserSettings"), (Values{"kept"})) << statement;
    }
    // A statement that is not a query fails and empties `values`, which started non-empty.
    Values values{"stale"};
    std::string error;
    EXPECT_FALSE(m_backend->QueryColumn("DELETE FROM UserSettings", values, error));
    EXPECT_TRUE(values.empty());
}

TEST_F(PostgresBackendTest, ContentRoundTripsAtEverySize)
{
    const std::size_t chunk = 1024 * 1024;
    // Sizes cover zero, one byte, each side of 1 MiB and a value spanning several MiB.
    const std::size_t sizes[] = {0, 1, chunk - 1, chunk, chunk + 1, 3 * 1024 * 1024 + 7};
    std::string id = insertRow("u", "a.ini");
    for (std::size_t size : sizes) {
        std::string bytes = pattern(size, static_cast<unsigned>(size));
        std::string error;
        ASSERT_TRUE(write(id, bytes, error)) << size << ": " << error;
        // 99 makes a BlobSize call that never sets the output fail the comparison.
        std::uint64_t stored = 99;
        ASSERT_TRUE(m_backend->BlobSize(rowQuery(id), "DocContent", stored, error)) << error;
        EXPECT_EQ(stored, size);
        EXPECT_TRUE(read(id) == bytes) << size;
    }
}

TEST_F(PostgresBackendTest, NullContentReadsAsNoBytes)
{
    std::string id = insertRow("u", "a.ini");
    EXPECT_EQ(read(id), "");
    std::uint64_t size = 99;
    std::string error;
    ASSERT_TRUE(m_backend->BlobSize(rowQuery(id), "DocContent", size, error)) << error;
    EXPECT_EQ(size, 0u);
}

TEST_F(PostgresBackendTest, FailedWriteKeepsTheOldContentAndLeavesNoObjectBehind)
{
    std::string id = insertRow("u", "a.ini");
    insertRow("u", "b.ini");
    const std::string old = pattern(700000, 1);
    std::string error;
    ASSERT_TRUE(write(id, old, error)) << error;
    const std::string fresh = pattern(700000, 2);
    // Returns 300000 bytes only while the buffer holds more than that, and 0 otherwise. Its buffer
    // is never filled.
    auto shortSource = [&](char* buffer, std::size_t capacity) -> long {
        static_cast<void>(buffer);
        return capacity > 300000 ? 300000 : 0;
    };
    auto failingSource = [](char*, std::size_t) -> long { return -1; };
    struct Case {
        const char* what;
        std::string query;
        std::string column;
        std::uint64_t size;
        IQZDBBackend::ChunkSource source;
    };
    // Every case must fail with a message, keep the old content and leave only the single large
    // object from the first write.
    const Case cases[] = {
        {"source ends early", rowQuery(id), "DocContent", fresh.size(), shortSource},
        {"source fails", rowQuery(id), "DocContent", fresh.size(), failingSource},
        {"too large", rowQuery(id), "DocContent", m_backend->MaxBlobSize() + 1, sourceOf(fresh)},
        {"no row", rowQuery("999999"), "DocContent", fresh.size(), sourceOf(fresh)},
        {"two rows", "SELECT * FROM UserSettings WHERE UserLogName='u'", "DocContent", fresh.size(), sourceOf(fresh)},
        {"not a row query", "SELECT ID FROM UserSettings WHERE ID='" + id + "'", "DocContent", fresh.size(),
         sourceOf(fresh)},
        {"column not plain", rowQuery(id), "DocContent = 0, Remark", fresh.size(), sourceOf(fresh)},
        {"column holds text", rowQuery(id), "Remark", fresh.size(), sourceOf(fresh)},
    };
    for (const Case& c : cases) {
        std::string caseError;
        EXPECT_FALSE(m_backend->WriteBlob(c.query, c.column, c.size, c.source, caseError)) << c.what;
        EXPECT_FALSE(caseError.empty()) << c.what;
        EXPECT_TRUE(read(id) == old) << c.what;
        EXPECT_EQ(PgLargeObjectCount(address()), 1) << c.what;
    }
}

// Replaced and removed content moves to the history without a copy; a large object goes
// once neither its row nor a kept version refers to it.
TEST_F(PostgresBackendTest, LargeObjectGoesWhenNothingKeepsIt)
{
    // Keeps two history versions. The last line puts back 10.
    execute("UPDATE UserSettingsOptions SET Value='2' WHERE Name='HistoryVersions'");
    std::string id = insertRow("u", "a.ini");
    std::string error;
    // Version 0 writes no bytes. The counts 1, 2, 3, 3 are the current object plus at most two
    // kept ones.
    const int expected[] = {1, 2, 3, 3};
    for (unsigned version = 0; version < 4; ++version) {
        ASSERT_TRUE(write(id, pattern(1000 * version, version), error)) << error;
        EXPECT_EQ(PgLargeObjectCount(address()), expected[version]) << "the current one and at most two kept";
    }
    execute("DELETE FROM UserSettings WHERE UserLogName='u' AND FilePathName='a.ini'");
    // Deleting the row moves its content into the history, which then holds the two remaining
    // objects.
    EXPECT_EQ(PgLargeObjectCount(address()), 2) << "the removed content is the newest kept version";
    execute("DELETE FROM UserSettingsHistory");
    EXPECT_EQ(PgLargeObjectCount(address()), 0);
    execute("UPDATE UserSettingsOptions SET Value='10' WHERE Name='HistoryVersions'");
}

TEST_F(PostgresBackendTest, ReceiverCanStopTheRead)
{
    std::string id = insertRow("u", "a.ini");
    std::string error;
    ASSERT_TRUE(write(id, pattern(2000000, 3), error)) << error;
    int chunks = 0;
    // A receiver that returns false after the first chunk makes ReadBlob fail. The query after it
    // shows the session still answers.
    EXPECT_FALSE(m_backend->ReadBlob(
        rowQuery(id), "DocContent", [](std::uint64_t) {},
        [&](const char*, std::size_t) {
            ++chunks;
            return false;
        },
        error));
    EXPECT_EQ(chunks, 1);
    EXPECT_EQ(query("SELECT FilePathName FROM UserSettings"), (Values{"a.ini"}));
}

TEST_F(PostgresBackendTest, ReadDuringAWriteSeesTheWholeOldContent)
{
    std::string id = insertRow("u", "a.ini");
    const std::string old = pattern(1500000, 4);
    const std::string fresh = pattern(1200000, 5);
    std::string error;
    ASSERT_TRUE(write(id, old, error)) << error;
    Backend reader = openBackend(address());
    std::string seenDuring;
    auto source = sourceOf(fresh);
    // On the writer's first request for bytes, a second connection reads the row while the write
    // is still under way.
    auto readingSource = [&](char* buffer, std::size_t capacity) -> long {
        if (seenDuring.empty()) seenDuring = readContent(*reader.get(), id);
        return source(buffer, capacity);
    };
    ASSERT_TRUE(m_backend->WriteBlob(rowQuery(id), "DocContent", fresh.size(), readingSource, error)) << error;
    EXPECT_TRUE(seenDuring == old);
    EXPECT_TRUE(read(id) == fresh);
}

TEST_F(PostgresBackendTest, ReconnectsAfterTheServerDropsTheSession)
{
    std::string pid = query("SELECT pg_backend_pid()").at(0).value_or("");
    // Terminates the backend's server session from a separate connection.
    PgScalar(address(), "SELECT pg_terminate_backend(" + pid + ")");
    std::string error;
    // The call that finds the link broken may fail; the next one runs on a new session.
    bool ran = m_backend->Execute("INSERT INTO UserSettings (UserLogName) VALUES ('a')", error) ||
               m_backend->Execute("INSERT INTO UserSettings (UserLogName) VALUES ('a')", error);
    EXPECT_TRUE(ran) << error;
    EXPECT_NE(query("SELECT pg_backend_pid()").at(0).value_or(""), pid);
}

TEST(PostgresOpenTest, UnreachableOrMalformedAddressesFail)
{
    // Port 1 has nothing listening, the bracket is never closed, and the third address adds a
    // one-second connect timeout.
    const char* addresses[] = {
        "postgresql://127.0.0.1:1/none",
        "postgresql://[::1/none",
        "postgres://127.0.0.1:1/none?connect_timeout=1",
    };
    for (const char* address : addresses) {
        std::string error;
        Backend backend = Backend::Adopt(QZOpenBackend(address, error));
        EXPECT_FALSE(backend) << address;
        EXPECT_FALSE(error.empty()) << address;
    }
}

// Several processes open one fresh database at the same moment: each one succeeds, and the
// table, its index and its trigger exist once.
TEST(PostgresSchemaTest, ProcessesCreatingTheTableAtOnceAllSucceed)
{
    if (!haveServer()) GTEST_SKIP() << "no PostgreSQL server for this run (QZ_TEST_PG_URL)";
    TempDir dir;
    TestDatabase db("postgres", dir);
    // Eight processes open the same fresh database together. Each exits 0 on success, and Release
    // drops the backend, since no Ref wrapper holds it here.
    std::vector<int> statuses = RunProcessesAtOnce(8, [&](int) {
        std::string error;
        IQZDBBackend* backend = QZOpenBackend(db.address(), error);
        if (backend) backend->Release();
        return backend ? 0 : 1;
    });
    EXPECT_EQ(statuses, std::vector<int>(8, 0));
    // Unquoted names are stored in lower case in pg_class, so a count of 2 means the table and the
    // index each exist once.
    EXPECT_EQ(PgScalar(db.address(),
                       "SELECT count(*) FROM pg_class WHERE relname IN ('usersettings', "
                       "'usersettings_user_path')"),
              "2");
    EXPECT_EQ(PgScalar(db.address(), "SELECT count(*) FROM pg_trigger WHERE tgname = 'usersettings_dropcontent'"), "1");
}

}  // namespace
