// Storing and reading a column value in pieces, directly on each backend.
#include <gtest/gtest.h>

#include <algorithm>

#include "clientlibs/ClientFixture.h"
#include "qzdb/Backend.h"
#include "qzdb/Ref.h"

namespace {

// Calls the backend's blob methods directly rather than through the tool; m_backend is set only
// after BackendTest::SetUp has prepared Db().
class BlobTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        m_backend = Db().Backend();
    }

    // Stores `bytes` through WriteBlob, a few bytes per piece.
    bool Write(const std::string& rowQuery, const std::string& bytes, std::string& error)
    {
        std::size_t offset = 0;
        auto source = [&](char* buffer, std::size_t capacity) {
            // Each call hands over at most 7 bytes, so even short values take several calls: 13
            // bytes go as 7, then 6, then 0 once offset reaches the end.
            std::size_t piece = std::min<std::size_t>({capacity, 7, bytes.size() - offset});
            bytes.copy(buffer, piece, offset);
            offset += piece;
            return static_cast<long>(piece);
        };
        // The total size is declared up front as bytes.size(), separate from the pieces the source
        // gives.
        return m_backend->WriteBlob(rowQuery, "DocContent", bytes.size(), source, error);
    }

    // A source that gives `bytes` in one piece.
    static IQZDBBackend::ChunkSource sourceOf(std::string bytes)
    {
        // mutable so that the captured copy and its offset advance across calls; capturing the
        // string by value lets the source outlive the caller's string.
        return [bytes, offset = std::size_t{0}](char* buffer, std::size_t capacity) mutable {
            std::size_t piece = std::min(capacity, bytes.size() - offset);
            bytes.copy(buffer, piece, offset);
            offset += piece;
            return static_cast<long>(piece);
        };
    }

    std::string Read(const std::string& rowQuery, const std::string& column = "DocContent")
    {
        std::string bytes, error;
        std::uint64_t announced = 0;
        // Checks that the size announced through onSize equals the number of bytes the sink
        // received; the sink returns true each time to keep reading.
        auto onSize = [&](std::uint64_t size) { announced = size; };
        auto sink = [&](const char* data, std::size_t size) {
            bytes.append(data, size);
            return true;
        };
        EXPECT_TRUE(m_backend->ReadBlob(rowQuery, column, onSize, sink, error)) << error;
        EXPECT_EQ(announced, bytes.size());
        return bytes;
    }

    IQZDBBackend* m_backend = nullptr;
};

TEST_P(BlobTest, ValueRoundTripsAndNullIsEmpty)
{
    std::string query = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "a.ini") + "'";
    // A fresh row has no content, so it reads as empty and BlobSize reports 0.
    EXPECT_EQ(Read(query), "");
    // Starts at 1 so that the check proves BlobSize wrote 0.
    std::uint64_t size = 1;
    std::string error;
    EXPECT_TRUE(m_backend->BlobSize(query, "DocContent", size, error)) << error;
    EXPECT_EQ(size, 0u);

    // The length 13 is given explicitly so that the embedded zero bytes, 0xFF and CR LF are all
    // kept in the string rather than ending it.
    const std::string bytes("\0\x01\xFF binary\r\n\0", 13);
    ASSERT_TRUE(Write(query, bytes, error)) << error;
    EXPECT_EQ(Read(query), bytes);
    EXPECT_TRUE(m_backend->BlobSize(query, "DocContent", size, error)) << error;
    EXPECT_EQ(size, bytes.size());
}

// Values just under, at and just over the size that PostgreSQL reads with the row in one
// round trip (64 KiB), and several times over it, come back byte for byte with their size
// announced first.
TEST_P(BlobTest, ValuesAroundTheOneTripSizeRoundTrip)
{
    const std::string query = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "a.ini") + "'";
    // 65535, 65536 and 65537 sit around the 64 KiB boundary, and 3 * 65536 + 5 = 196613 spans
    // several times it.
    for (std::size_t size :
         {std::size_t{1}, std::size_t{65535}, std::size_t{65536}, std::size_t{65537}, std::size_t{3 * 65536 + 5}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        // The pattern is modulo the prime 251 and offset by size, so it does not repeat every 256
        // bytes and differs from one size to the next; for size 1, byte 0 is 1.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + size) % 251);
        std::string error;
        ASSERT_TRUE(m_backend->WriteBlob(query, "DocContent", bytes.size(), sourceOf(bytes), error)) << error;
        EXPECT_TRUE(Read(query) == bytes);
    }
}

TEST_P(BlobTest, FailedWriteKeepsTheOldValue)
{
    std::string query = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "a.ini") + "'";
    std::string error;
    ASSERT_TRUE(Write(query, "old content", error)) << error;

    // shortSource gives 1 byte and then 0, far short of the 100 declared; failingSource returns -1
    // at once. Both writes must fail and leave "old content".
    auto shortSource = [calls = 0](char* buffer, std::size_t) mutable {
        return calls++ == 0 ? (buffer[0] = 'x', 1L) : 0L;
    };
    auto failingSource = [](char*, std::size_t) { return -1L; };
    EXPECT_FALSE(m_backend->WriteBlob(query, "DocContent", 100, shortSource, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(m_backend->WriteBlob(query, "DocContent", 100, failingSource, error));

    EXPECT_EQ(Read(query), "old content");
}

// A transfer that stops deep inside a large value, with many pieces still under way, leaves
// the old value and a connection that goes on working.
TEST_P(BlobTest, TransferStoppingHalfWayKeepsTheValueAndTheConnection)
{
    std::string query = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "a.ini") + "'";
    // 3 MiB + 5 bytes of 'o', larger than the point where the failing sources stop.
    const std::string old(3 * 1024 * 1024 + 5, 'o');
    std::string error;
    ASSERT_TRUE(m_backend->WriteBlob(query, "DocContent", old.size(), sourceOf(old), error)) << error;

    const std::size_t stopAt = 2 * 1024 * 1024;
    const std::pair<const char*, long> stops[] = {{"the source fails", -1L}, {"the source ends early", 0L}};
    for (const auto& [what, last] : stops) {
        SCOPED_TRACE(what);
        std::size_t given = 0;
        // last is copied into its own capture because a structured binding cannot be captured by a
        // lambda in C++17.
        auto source = [&, last = last](char* buffer, std::size_t capacity) {
            // After 2 MiB of 'n', it returns -1 (a failure) or 0 (an early end); either way it
            // stops short of the 3 MiB + 5 bytes declared.
            if (given >= stopAt) return last;
            std::size_t piece = std::min(capacity, stopAt - given);
            std::fill_n(buffer, piece, 'n');
            given += piece;
            return static_cast<long>(piece);
        };
        EXPECT_FALSE(m_backend->WriteBlob(query, "DocContent", old.size(), source, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Read(query), old);
    }

    std::size_t taken = 0;
    // Returns false once 2 MiB have been taken, which stops ReadBlob. The Read after it shows that
    // the value and the connection are both intact.
    auto stoppingSink = [&](const char*, std::size_t size) {
        taken += size;
        return taken < stopAt;
    };
    EXPECT_FALSE(m_backend->ReadBlob(
        query, "DocContent", [](std::uint64_t) {}, stoppingSink, error));
    EXPECT_EQ(Read(query), old);
}

// Row queries that do not designate exactly one row by the strict shape are refused
// before any byte is taken from the source.
TEST_P(BlobTest, RowQueryMustDesignateOneRow)
{
    std::string id = AddRow("bob", "a.ini");
    // A second row for bob makes the UserLogName query match two rows.
    AddRow("bob", "b.ini");
    // Refused in order: a query matching two rows, one matching no row, one with no WHERE, an
    // empty condition, a column list other than *, a quoted table name, two tables, a doubled
    // space, and a trailing statement.
    const std::string refused[] = {
        "SELECT * FROM UserSettings WHERE UserLogName='bob'",
        "SELECT * FROM UserSettings WHERE ID='999999'",
        "SELECT * FROM UserSettings",
        "SELECT * FROM UserSettings WHERE ",
        "SELECT ID FROM UserSettings WHERE ID='" + id + "'",
        "SELECT * FROM \"UserSettings\" WHERE ID='" + id + "'",
        "SELECT * FROM UserSettings, UserSettings WHERE ID='" + id + "'",
        "SELECT *  FROM UserSettings WHERE ID='" + id + "'",
        "SELECT * FROM UserSettings WHERE ID='" + id + "'; DELETE FROM UserSettings",
    };
    auto untouchable = [](char*, std::size_t) -> long {
        ADD_FAILURE() << "the source was read";
        return -1;
    };
    for (const std::string& query : refused) {
        SCOPED_TRACE(query);
        std::string error;
        EXPECT_FALSE(m_backend->WriteBlob(query, "DocContent", 1, untouchable, error));
        EXPECT_FALSE(error.empty());
        auto sink = [](const char*, std::size_t) { return true; };
        EXPECT_FALSE(m_backend->ReadBlob(
            query, "DocContent", [](std::uint64_t) {}, sink, error));
    }
    // The count is still 2, so the trailing DELETE never ran.
    EXPECT_EQ(Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM"), 2);
}

TEST_P(BlobTest, ColumnMustBeAPlainName)
{
    std::string query = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "a.ini") + "'";
    std::string error;
    auto source = [](char*, std::size_t) { return -1L; };
    // A column name carrying extra SQL, and an empty name, are both refused.
    EXPECT_FALSE(m_backend->WriteBlob(query, "DocContent=NULL, Remark", 1, source, error));
    EXPECT_FALSE(m_backend->WriteBlob(query, "", 1, source, error));
}

TEST_P(BlobTest, ValueLargerThanTheLimitIsRefusedUnread)
{
    std::string query = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "a.ini") + "'";
    std::string error;
    auto untouchable = [](char*, std::size_t) -> long {
        ADD_FAILURE() << "the source was read";
        return -1;
    };

    // One byte over MaxBlobSize() is refused from the declared size alone, before the source is
    // called.
    EXPECT_FALSE(m_backend->WriteBlob(query, "DocContent", m_backend->MaxBlobSize() + 1, untouchable, error));
    EXPECT_FALSE(error.empty());
}

// An overwrite keeps the old content as a version and clears every computer's mark, in the
// transaction that stores the new content: one that fails changes none of the three.
TEST_P(BlobTest, OverwriteKeepsTheOldContentAndClearsMarksOnlyWhenItSucceeds)
{
    const std::string id = AddRow("bob", "a.ini");
    const std::string query = "SELECT * FROM UserSettings WHERE ID='" + id + "'";
    std::string error;
    const std::string h1(IQZDBBackend::kDigestLength, '1');
    const IQZDBBackend::Stamp stamp{{{"StoredBy", "alpha"}}, "ContentHash", [&] { return h1; }};
    ASSERT_TRUE(m_backend->WriteBlob(query, "DocContent", 3, sourceOf("one"), &stamp, error)) << error;
    // Marks both computers, so that the test can see whether an overwrite clears them.
    Exec("UPDATE UserSettings SET UpdateComputer='alpha;beta;' WHERE ID='" + id + "'");
    const CString where = CString(" FROM UserSettings WHERE ID='") + id.c_str() + "'";
    const CString versions = "SELECT COUNT(*) FROM UserSettingsHistory";

    // Gives 1 byte and then -1 against the 3 bytes declared, so the write fails part way.
    auto failsHalfWay = [sent = false](char* buffer, std::size_t) mutable -> long {
        if (sent) return -1;
        sent = true;
        buffer[0] = 'x';
        return 1;
    };
    // The failed overwrite leaves the content "one", both marks and an empty history.
    EXPECT_FALSE(m_backend->WriteBlob(query, "DocContent", 3, failsHalfWay, &stamp, error));
    EXPECT_EQ(Read(query), "one");
    EXPECT_EQ(Db().GetSelectItemData("SELECT UpdateComputer" + where, "PDM"), "alpha;beta;");
    EXPECT_EQ(Db().GetRecordCount(versions, "PDM"), 0);

    // The successful overwrite clears the marks and keeps "one" as version 1 with the stamp it was
    // stored under.
    ASSERT_TRUE(m_backend->WriteBlob(query, "DocContent", 3, sourceOf("two"), error)) << error;
    EXPECT_EQ(Read(query), "two");
    EXPECT_EQ(Db().GetSelectItemData("SELECT UpdateComputer" + where, "PDM"), "");
    EXPECT_EQ(Db().GetRecordCount(versions, "PDM"), 1);
    EXPECT_EQ(Db().GetSelectItemData("SELECT ContentHash FROM UserSettingsHistory", "PDM"), h1.c_str());
    EXPECT_EQ(Db().GetSelectItemData("SELECT StoredBy FROM UserSettingsHistory", "PDM"), "alpha");
    EXPECT_EQ(Read("SELECT * FROM UserSettingsHistory WHERE Version='1'", "Content"), "one");
}

// Only the newest versions are kept, as many as the options say.
TEST_P(BlobTest, OnlyTheNewestVersionsAreKept)
{
    // Keeps at most 2 versions.
    Exec("UPDATE UserSettingsOptions SET Value='2' WHERE Name='HistoryVersions'");
    const std::string query = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "a.ini") + "'";
    std::string error;
    // v0 is stored, and each of the four overwrites keeps the previous content: v0 to v3 become
    // versions 1 to 4. Only versions 3 and 4 remain, and version 4 holds v3.
    for (const char* content : {"v0", "v1", "v2", "v3", "v4"})
        ASSERT_TRUE(m_backend->WriteBlob(query, "DocContent", 2, sourceOf(content), error)) << error;
    CStringArray kept;
    Db().GetRecordInfo("SELECT Version FROM UserSettingsHistory ORDER BY Version", kept, "PDM");
    ASSERT_EQ(kept.GetSize(), 2);
    EXPECT_EQ(kept[0], "3");
    EXPECT_EQ(kept[1], "4");
    EXPECT_EQ(Read("SELECT * FROM UserSettingsHistory WHERE Version='4'", "Content"), "v3");
}

// A removal keeps every removed content as its file's next version, large content (kept
// chunk by chunk on SQLite) as well as small, whatever the statement's spelling.
TEST_P(BlobTest, RemovalKeepsEachRemovedContentAsAVersion)
{
    // 1 MiB + 3 bytes of varying bytes.
    std::string large(1024 * 1024 + 3, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + i / 509);
    // The exact spelling; lower case with extra spaces, a newline and a trailing semicolon; and no
    // WHERE at all.
    const char* removals[] = {
        "DELETE FROM UserSettings WHERE UserLogName='bob'",
        "  delete  from usersettings\nwhere UserLogName='bob' ;",
        "DELETE FROM UserSettings",
    };
    for (const char* removal : removals) {
        SCOPED_TRACE(removal);
        // Empties the history, so that each round's versions start again at 1.
        Exec("DELETE FROM UserSettingsHistory");
        std::string error;
        const std::string hash(IQZDBBackend::kDigestLength, 'a');
        const IQZDBBackend::Stamp stamp{{{"StoredBy", "alpha"}}, "ContentHash", [&] { return hash; }};
        // Fresh rows each round, since the previous round's removal deleted bob's rows.
        const std::string big = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "big.ini") + "'";
        const std::string small = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "small.ini") + "'";
        ASSERT_TRUE(m_backend->WriteBlob(big, "DocContent", large.size(), sourceOf(large), &stamp, error)) << error;
        ASSERT_TRUE(m_backend->WriteBlob(small, "DocContent", 5, sourceOf("small"), error)) << error;

        Exec(removal);
        EXPECT_EQ(Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings WHERE UserLogName='bob'", "PDM"), 0);
        const std::string version = "SELECT * FROM UserSettingsHistory WHERE Version='1' AND FilePathName=";
        EXPECT_EQ(Read(version + "'big.ini'", "Content"), large);
        EXPECT_EQ(Read(version + "'small.ini'", "Content"), "small");
        EXPECT_EQ(
            Db().GetSelectItemData("SELECT ContentHash FROM UserSettingsHistory WHERE FilePathName='big.ini'", "PDM"),
            hash.c_str());
        // Exactly two versions: one for each removed row.
        EXPECT_EQ(Db().GetRecordCount("SELECT COUNT(*) FROM UserSettingsHistory", "PDM"), 2);
    }
}

INSTANTIATE_ON_BACKENDS(BlobTest);

}  // namespace
