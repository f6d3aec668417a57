#include "SqliteBackend.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <vector>

#include "RowQuery.h"
#include "SqliteFailure.h"
#include "SqliteHandles.h"
#include "SqliteJournal.h"
#include "SqliteKeeping.h"
#include "SqliteStatementCache.h"
#include "qzdb/RefCounted.h"

namespace qzdb {

namespace {

// How often a statement that found the database busy at once is run again from the start.
constexpr int kBusyRetries = 3;
// File bodies move in pieces of this size, so memory does not grow with the file.
constexpr std::size_t kChunkSize = 1 << 20;

using Values = std::vector<std::optional<std::string>>;

std::optional<std::string> columnValue(sqlite3_stmt* statement)
{
    if (sqlite3_column_type(statement, 0) == SQLITE_NULL) return std::nullopt;
    const void* data = sqlite3_column_blob(statement, 0);
    int size = sqlite3_column_bytes(statement, 0);
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

bool parseRowid(const std::optional<std::string>& text, sqlite3_int64& rowid)
{
    if (!text) return false;
    const char* end = text->data() + text->size();
    auto result = std::from_chars(text->data(), end, rowid);
    return result.ec == std::errc() && result.ptr == end;
}

// Runs a statement without rows (BEGIN, COMMIT) through the connection's compiled statements.
// Returns SQLite's result code, SQLITE_OK when it ran.
int runCached(SqliteStatementCache& statements, const char* sql)
{
    SqliteStatementUse statement;
    std::string ignored;
    int rc = statements.Take(sql, statement, ignored);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A transaction that rolls back unless it was committed. Its failures say why the
// connection only reads when it does (`whyReadOnly`, owned by the caller, who outlives it).
// BEGIN and COMMIT come compiled from `statements`, which also outlives it.
class Transaction {
public:
    Transaction(sqlite3* db, SqliteStatementCache& statements, const std::string& whyReadOnly)
        : m_db(db), m_statements(statements), m_whyReadOnly(whyReadOnly)
    {
    }
    ~Transaction()
    {
        if (m_open) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Starts it with `begin` ("BEGIN" or "BEGIN IMMEDIATE"), waiting out a busy database.
    bool Begin(const char* begin, std::string& error)
    {
        auto started = std::chrono::steady_clock::now();
        int rc = runCached(m_statements, begin);
        for (int attempt = 0; attempt < kBusyRetries && BusyCameAtOnce(rc, started); ++attempt) {
            started = std::chrono::steady_clock::now();
            rc = runCached(m_statements, begin);
        }
        m_open = rc == SQLITE_OK;
        if (!m_open) error = SqliteFailure(m_db, m_whyReadOnly);
        return m_open;
    }

    bool Commit(std::string& error)
    {
        if (runCached(m_statements, "COMMIT") != SQLITE_OK) {
            error = SqliteFailure(m_db, m_whyReadOnly);
            return false;
        }
        m_open = false;
        return true;
    }

private:
    sqlite3* m_db;
    SqliteStatementCache& m_statements;
    const std::string& m_whyReadOnly;
    bool m_open = false;
};

class SqliteBackend final : public RefCounted<IQZDBBackend> {
public:
    SqliteBackend(SqliteDatabase db, std::optional<std::string> whyReadOnly)
        : m_db(std::move(db)), m_onlyReads(whyReadOnly.has_value()), m_whyReadOnly(whyReadOnly.value_or(""))
    {
    }

    sqlite3* handle() const { return m_db.get(); }

    Dialect Kind() const override { return Dialect::Sqlite; }
    bool OnlyReads() const override { return m_onlyReads; }
    bool SetKeepRule(const KeepRule& rule, std::string& error) override
    {
        if (!IsUsableRule(rule, error)) return false;
        m_keep = rule;
        return true;
    }

    bool Execute(const std::string& statement, std::string& error) override
    {
        std::optional<std::string> removal;
        if (m_keep) removal = RemovalCondition(statement, m_keep->table);
        return removal ? removeRows(statement, *removal, error) : run(statement, {}, nullptr, error);
    }

    bool QueryColumn(const std::string& query, Values& values, std::string& error) override
    {
        return run(query, {}, &values, error);
    }

    std::vector<std::string> LocalFiles() const override
    {
        const char* name = sqlite3_db_filename(m_db.get(), "main");
        if (name == nullptr || *name == '\0') return {};
        std::string path = name;
        return {path, path + "-wal", path + "-shm", path + "-journal"};
    }

    std::uint64_t MaxBlobSize() const override
    {
        return static_cast<std::uint64_t>(sqlite3_limit(m_db.get(), SQLITE_LIMIT_LENGTH, -1));
    }

    using IQZDBBackend::ReadBlob;
    using IQZDBBackend::WriteBlob;
    bool WriteBlob(const std::string& rowQuery, const std::string& column, std::uint64_t size,
                   const ChunkSource& source, const Stamp* stamp, std::string& error) override;
    bool BlobSize(const std::string& rowQuery, const std::string& column, std::uint64_t& size,
                  std::string& error) override;
    bool ReadBlob(const std::string& rowQuery, const std::string& column, const std::string& digestColumn,
                  const std::function<void(const BlobHeader& header)>& onStart, const ChunkSink& sink,
                  std::string& error) override;

    // Sets a connection that may write up. False with the reason.
    bool prepareWriting(std::string& error);
    // Sets a connection that may only read up. False with the reason.
    bool prepareReadOnly(std::string& error);

private:
    bool fail(std::string& error) const
    {
        error = SqliteFailure(m_db.get(), m_whyReadOnly);
        return false;
    }

    bool compile(const std::string& sql, SqliteStatementUse& statement, std::string& error);
    int stepAll(sqlite3_stmt* statement, Values* values);
    bool run(const std::string& sql, std::initializer_list<sqlite3_int64> params, Values* values, std::string& error);
    bool removeRows(const std::string& statement, const std::string& condition, std::string& error);
    bool keepLargeRemovedContent(const std::string& condition, std::string& error);
    bool runWithText(const std::string& sql, const std::string& text, sqlite3_int64 rowid, std::string& error);
    bool locateRow(const RowQuery& row, sqlite3_int64& rowid, std::string& error);
    bool resize(const RowQuery& row, const std::string& column, sqlite3_int64 rowid, std::uint64_t size,
                const Stamp* stamp, bool history, std::string& error);
    bool streamIn(const RowQuery& row, const std::string& column, sqlite3_int64 rowid, std::uint64_t size,
                  const ChunkSource& source, std::string& error);
    bool writeDigest(const RowQuery& row, sqlite3_int64 rowid, const Stamp* stamp, bool history, std::string& error);
    bool beginRead(const std::string& rowQuery, const std::string& column, Transaction& transaction, SqliteBlob& blob,
                   sqlite3_int64& rowid, std::string& error);
    bool readDigest(const RowQuery& row, const std::string& digestColumn, sqlite3_int64 rowid,
                    std::optional<std::string>& digest, std::string& error);
    bool openValue(const RowQuery& row, const std::string& column, sqlite3_int64 rowid, SqliteBlob& blob,
                   std::string& error);

    SqliteDatabase m_db;
    bool m_onlyReads;
    std::string m_whyReadOnly;                      // why the connection only reads; empty when that is not known
    std::optional<KeepRule> m_keep;                 // what the table's owner keeps of replaced values
    SqliteStatementCache m_statements{m_db.get()};  // declared after m_db: goes before it
};

// Compiles exactly one statement, or takes it compiled from the connection's cache (a text
// holding a second statement is refused).
bool SqliteBackend::compile(const std::string& sql, SqliteStatementUse& statement, std::string& error)
{
    std::string why;
    if (m_statements.Take(sql, statement, why) == SQLITE_OK) return true;
    if (why.empty()) return fail(error);
    error = why;
    return false;
}

// Steps `statement` to its end, collecting its first column into `values` when given.
// Returns SQLITE_DONE or the failing result code.
int SqliteBackend::stepAll(sqlite3_stmt* statement, Values* values)
{
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (values) values->push_back(columnValue(statement));
    }
    return rc;
}

bool SqliteBackend::run(const std::string& sql, std::initializer_list<sqlite3_int64> params, Values* values,
                        std::string& error)
{
    SqliteStatementUse statement;
    if (!compile(sql, statement, error)) return false;
    if (values && sqlite3_column_count(statement.get()) < 1) {
        error = "the statement returns no column";
        return false;
    }
    int index = 0;
    for (sqlite3_int64 param : params) sqlite3_bind_int64(statement.get(), ++index, param);
    Values rows;
    auto started = std::chrono::steady_clock::now();
    int rc = stepAll(statement.get(), values ? &rows : nullptr);
    // A statement outside a transaction that met a busy database at once did nothing; run it
    // again from the start.
    for (int attempt = 0; BusyCameAtOnce(rc, started) && attempt < kBusyRetries && sqlite3_get_autocommit(m_db.get());
         ++attempt) {
        started = std::chrono::steady_clock::now();
        sqlite3_reset(statement.get());
        rows.clear();
        rc = stepAll(statement.get(), values ? &rows : nullptr);
    }
    if (rc != SQLITE_DONE) return fail(error);
    if (values) *values = std::move(rows);
    return true;
}

// Runs `statement`, a removal of rows of the kept table on `condition`, in one transaction
// (the caller's, when one is open) with the large values of those rows kept chunk by chunk
// first.
bool SqliteBackend::removeRows(const std::string& statement, const std::string& condition, std::string& error)
{
    SqliteStatementUse checked;
    if (!compile(statement, checked, error)) return false;
    checked.reset();
    Transaction transaction(m_db.get(), m_statements, m_whyReadOnly);
    const bool own = sqlite3_get_autocommit(m_db.get()) != 0;
    return (!own || transaction.Begin("BEGIN IMMEDIATE", error)) && keepLargeRemovedContent(condition, error) &&
           run(statement, {}, nullptr, error) && (!own || transaction.Commit(error));
}

// Keeps the values of the rows on `condition` that hold at least the rule's size of a large
// removed value, and empties them in the rows. A condition that does not read as an
// expression inside a query (a removal with ORDER BY, say) leaves every row to the triggers.
bool SqliteBackend::keepLargeRemovedContent(const std::string& condition, std::string& error)
{
    const std::string query = "SELECT rowid FROM " + m_keep->table + " WHERE (" + condition + ") AND length(" +
                              m_keep->column + ") >= " + std::to_string(m_keep->largeRemoved);
    SqliteStatementUse compiled;
    std::string ignored;
    if (!compile(query, compiled, ignored)) return true;
    compiled.reset();
    Values rows;
    if (!run(query, {}, &rows, error)) return false;
    for (const auto& text : rows) {
        sqlite3_int64 rowid = 0;
        if (!parseRowid(text, rowid)) {
            error = "a row to remove has no number";
            return false;
        }
        // SQLite's message alone would not say why a read-only database refuses the copy.
        if (!KeepRemovedValue(m_db.get(), *m_keep, rowid, error)) return fail(error);
    }
    return true;
}

bool SqliteBackend::prepareWriting(std::string& error)
{
    // Pages of 64 KiB (for a new file; a file that exists keeps its own): a large value
    // moves in 16 times fewer reads and writes than in pages of 4 KiB.
    if (!run("PRAGMA page_size=65536", {}, nullptr, error)) return false;
    // WAL lets readers and one writer of several processes work at once.
    const int rc = UseWriteAheadLog(m_db.get());
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) return fail(error);
    // LIKE compares case as PostgreSQL's does, so both backends answer alike.
    return run("PRAGMA case_sensitive_like=ON", {}, nullptr, error);
}

bool SqliteBackend::prepareReadOnly(std::string& error)
{
    return run("PRAGMA case_sensitive_like=ON", {}, nullptr, error);
}

bool SqliteBackend::locateRow(const RowQuery& row, sqlite3_int64& rowid, std::string& error)
{
    Values rowids;
    if (!run("SELECT rowid FROM " + row.table + " WHERE " + row.condition, {}, &rowids, error)) return false;
    if (rowids.size() != 1) {
        error = rowids.empty() ? "the row query matches no row"
                               : "the row query matches " + std::to_string(rowids.size()) + " rows";
        return false;
    }
    if (!parseRowid(rowids[0], rowid)) {
        error = "the row has no row number";
        return false;
    }
    return true;
}

bool SqliteBackend::WriteBlob(const std::string& rowQuery, const std::string& column, std::uint64_t size,
                              const ChunkSource& source, const Stamp* stamp, std::string& error)
{
    if (size > MaxBlobSize()) {
        error = "the value of " + std::to_string(size) + " bytes exceeds the database's limit of " +
                std::to_string(MaxBlobSize()) + " bytes";
        return false;
    }
    RowQuery row;
    if (!ParseRowQuery(rowQuery, row, error)) return false;
    if (!IsPlainIdentifier(column)) {
        error = "the column name is not a plain identifier";
        return false;
    }
    std::optional<RollbackJournalWhileAlone> journal;
    if (size >= kLargeValue) journal.emplace(m_db.get());
    Transaction transaction(m_db.get(), m_statements, m_whyReadOnly);
    sqlite3_int64 rowid = 0;
    const bool history = m_keep && RuleCovers(*m_keep, row.table, column);
    return transaction.Begin("BEGIN IMMEDIATE", error) && locateRow(row, rowid, error) &&
           (!history || KeepValue(m_db.get(), *m_keep, rowid, error) || fail(error)) &&
           resize(row, column, rowid, size, stamp, history, error) &&
           streamIn(row, column, rowid, size, source, error) && writeDigest(row, rowid, stamp, history, error) &&
           transaction.Commit(error);
}

// Sizes the column to `size` zero bytes and writes the stamp's values, in one statement: a
// row holding a large value is never written whole again, which would read the value into
// memory. A value the keep rule covers was kept already: the rule's values go with the new
// one, among them the mark that tells the table's triggers so.
bool SqliteBackend::resize(const RowQuery& row, const std::string& column, sqlite3_int64 rowid, std::uint64_t size,
                           const Stamp* stamp, bool history, std::string& error)
{
    ColumnValues values = stamp ? stamp->values : ColumnValues();
    if (history) {
        values.insert(values.end(), m_keep->whenReplaced.begin(), m_keep->whenReplaced.end());
        values.emplace_back(m_keep->markColumn, m_keep->mark);
    }
    std::string sql = "UPDATE " + row.table + " SET " + column + "=zeroblob(?)";
    for (const auto& entry : values) {
        if (!IsPlainIdentifier(entry.first)) {
            error = "the stamp column " + entry.first + " is not a plain identifier";
            return false;
        }
        sql += ", " + entry.first + "=?";
    }
    SqliteStatementUse statement;
    if (!compile(sql + " WHERE rowid=?", statement, error)) return false;
    int index = 1;
    sqlite3_bind_int64(statement.get(), index++, static_cast<sqlite3_int64>(size));
    for (const auto& entry : values)
        sqlite3_bind_text(statement.get(), index++, entry.second.data(), static_cast<int>(entry.second.size()),
                          SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement.get(), index, rowid);
    return stepAll(statement.get(), nullptr) == SQLITE_DONE || fail(error);
}

// Runs `sql` with the text `text` bound to its first parameter and `rowid` to its second.
bool SqliteBackend::runWithText(const std::string& sql, const std::string& text, sqlite3_int64 rowid,
                                std::string& error)
{
    SqliteStatementUse statement;
    if (!compile(sql, statement, error)) return false;
    sqlite3_bind_text(statement.get(), 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement.get(), 2, rowid);
    return stepAll(statement.get(), nullptr) == SQLITE_DONE || fail(error);
}

// Writes the content's digest. Where the row holds the keep rule's mark in the digest's
// column, at the digest's length, the digest takes its place byte for byte, so that the row
// is not written again; else the mark goes by an update.
bool SqliteBackend::writeDigest(const RowQuery& row, sqlite3_int64 rowid, const Stamp* stamp, bool history,
                                std::string& error)
{
    const bool hasDigest = stamp && stamp->digest;
    const std::string clearMark =
        history ? "UPDATE " + row.table + " SET " + m_keep->markColumn + "=NULL WHERE rowid=?" : std::string();
    if (!hasDigest) return !history || run(clearMark, {rowid}, nullptr, error);
    const std::string digest = stamp->digest();
    if (!IsPlainIdentifier(stamp->digestColumn) || digest.size() != kDigestLength) {
        error = "the digest or its column cannot be stored";
        return false;
    }
    const bool inPlace = history && strcasecmp(stamp->digestColumn.c_str(), m_keep->markColumn.c_str()) == 0 &&
                         m_keep->mark.size() == digest.size();
    if (!inPlace)
        return (!history || run(clearMark, {rowid}, nullptr, error)) &&
               runWithText("UPDATE " + row.table + " SET " + stamp->digestColumn + "=? WHERE rowid=?", digest, rowid,
                           error);
    sqlite3_blob* raw = nullptr;
    if (sqlite3_blob_open(m_db.get(), "main", row.table.c_str(), stamp->digestColumn.c_str(), rowid, 1, &raw) !=
        SQLITE_OK)
        return fail(error);
    SqliteBlob blob(raw);
    return sqlite3_blob_write(raw, digest.data(), static_cast<int>(digest.size()), 0) == SQLITE_OK || fail(error);
}

// Overwrites the column's zero bytes with the source's chunks.
bool SqliteBackend::streamIn(const RowQuery& row, const std::string& column, sqlite3_int64 rowid, std::uint64_t size,
                             const ChunkSource& source, std::string& error)
{
    if (size == 0) return true;
    sqlite3_blob* raw = nullptr;
    int rc = sqlite3_blob_open(m_db.get(), "main", row.table.c_str(), column.c_str(), rowid, 1, &raw);
    SqliteBlob blob(raw);
    if (rc != SQLITE_OK) return fail(error);
    std::vector<char> buffer(std::min<std::uint64_t>(size, kChunkSize));
    for (std::uint64_t done = 0; done < size;) {
        std::size_t want = std::min<std::uint64_t>(size - done, buffer.size());
        long got = source(buffer.data(), want);
        if (got <= 0 || static_cast<std::size_t>(got) > want) {
            error = got < 0 ? "the file could not be read"
                            : "the file ended after " + std::to_string(done) + " of " + std::to_string(size) + " bytes";
            return false;
        }
        if (sqlite3_blob_write(blob.get(), buffer.data(), static_cast<int>(got), static_cast<int>(done)) != SQLITE_OK)
            return fail(error);
        done += static_cast<std::uint64_t>(got);
    }
    return true;
}

// Starts a read transaction, so that the size and every chunk come from the same state of
// the row, and opens the value of the designated row; `blob` stays empty for a null value.
bool SqliteBackend::beginRead(const std::string& rowQuery, const std::string& column, Transaction& transaction,
                              SqliteBlob& blob, sqlite3_int64& rowid, std::string& error)
{
    RowQuery row;
    if (!ParseRowQuery(rowQuery, row, error)) return false;
    if (!IsPlainIdentifier(column)) {
        error = "the column name is not a plain identifier";
        return false;
    }
    return transaction.Begin("BEGIN", error) && locateRow(row, rowid, error) &&
           openValue(row, column, rowid, blob, error);
}

bool SqliteBackend::openValue(const RowQuery& row, const std::string& column, sqlite3_int64 rowid, SqliteBlob& blob,
                              std::string& error)
{
    Values type;
    if (!run("SELECT typeof(" + column + ") FROM " + row.table + " WHERE rowid=?", {rowid}, &type, error)) return false;
    if (type.size() == 1 && type[0] == "null") return true;
    sqlite3_blob* raw = nullptr;
    int rc = sqlite3_blob_open(m_db.get(), "main", row.table.c_str(), column.c_str(), rowid, 0, &raw);
    blob.reset(raw);
    return rc == SQLITE_OK || fail(error);
}

bool SqliteBackend::BlobSize(const std::string& rowQuery, const std::string& column, std::uint64_t& size,
                             std::string& error)
{
    Transaction transaction(m_db.get(), m_statements, m_whyReadOnly);
    SqliteBlob blob;
    sqlite3_int64 rowid = 0;
    if (!beginRead(rowQuery, column, transaction, blob, rowid, error)) return false;
    size = blob ? static_cast<std::uint64_t>(sqlite3_blob_bytes(blob.get())) : 0;
    blob.reset();
    return transaction.Commit(error);
}

// The text of `digestColumn` of the row, or nothing when the column is null.
bool SqliteBackend::readDigest(const RowQuery& row, const std::string& digestColumn, sqlite3_int64 rowid,
                               std::optional<std::string>& digest, std::string& error)
{
    if (!IsPlainIdentifier(digestColumn)) {
        error = "the digest column name is not a plain identifier";
        return false;
    }
    Values values;
    if (!run("SELECT " + digestColumn + " FROM " + row.table + " WHERE rowid=?", {rowid}, &values, error)) return false;
    if (!values.empty()) digest = values[0];
    return true;
}

bool SqliteBackend::ReadBlob(const std::string& rowQuery, const std::string& column, const std::string& digestColumn,
                             const std::function<void(const BlobHeader& header)>& onStart, const ChunkSink& sink,
                             std::string& error)
{
    Transaction transaction(m_db.get(), m_statements, m_whyReadOnly);
    SqliteBlob blob;
    sqlite3_int64 rowid = 0;
    if (!beginRead(rowQuery, column, transaction, blob, rowid, error)) return false;
    BlobHeader header;
    RowQuery row;
    ParseRowQuery(rowQuery, row, error);
    if (!digestColumn.empty() && !readDigest(row, digestColumn, rowid, header.digest, error)) return false;
    int size = blob ? sqlite3_blob_bytes(blob.get()) : 0;
    header.size = static_cast<std::uint64_t>(size);
    header.isNull = !blob;
    onStart(header);
    std::vector<char> buffer(std::min<std::size_t>(static_cast<std::size_t>(size), kChunkSize));
    for (int done = 0; done < size;) {
        int piece = std::min(size - done, static_cast<int>(buffer.size()));
        if (sqlite3_blob_read(blob.get(), buffer.data(), piece, done) != SQLITE_OK) return fail(error);
        if (!sink(buffer.data(), static_cast<std::size_t>(piece))) {
            error = "the receiver stopped the transfer";
            return false;
        }
        done += piece;
    }
    blob.reset();
    return transaction.Commit(error);
}

}  // namespace

IQZDBBackend* PrepareSqliteBackend(SqliteDatabase db, const std::optional<std::string>& whyReadOnly, std::string& error,
                                   int& code)
{
    auto* backend = new SqliteBackend(std::move(db), whyReadOnly);
    sqlite3* raw = backend->handle();
    if (whyReadOnly ? backend->prepareReadOnly(error) : backend->prepareWriting(error)) return backend;
    code = sqlite3_errcode(raw);
    backend->Release();
    return nullptr;
}

}  // namespace qzdb
