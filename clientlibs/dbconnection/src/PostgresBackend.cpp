#include "PostgresBackend.h"

#include <cstdlib>

#include "PostgresLargeObject.h"
#include "PostgresPieces.h"
#include "PostgresSession.h"
#include "PostgresTransaction.h"
#include "RowQuery.h"
#include "qzdb/RefCounted.h"

namespace qzdb {

namespace {

using Values = std::vector<std::optional<std::string>>;

// The server's type number of an oid column, the type of a column that holds file content.
constexpr unsigned int kOidType = 26;

// A value of at most this many bytes is read with its row in one statement, one round trip;
// a larger one is streamed piece by piece, so memory stays bounded.
constexpr std::size_t kOneTripLimit = kLargeObjectPieces.size;

// For the rest of the transaction, the server tries LZ4 instead of its own older method when
// it compresses the pieces of a large object it stores. The server tries every full piece,
// and for content that does not compress (most large files) its own method spends a fifth
// of the upload's time in vain; LZ4 gives up at once. A server without LZ4 (or older than
// version 14, without the setting) keeps its method: the statement then sets nothing.
const char kFastCompression[] =
    "SELECT set_config('default_toast_compression', 'lz4', true) FROM pg_catalog.pg_settings "
    "WHERE name = 'default_toast_compression' AND 'lz4' = ANY (enumvals)";

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The designated row of a transfer and the column to move, checked.
bool parseTarget(const std::string& rowQuery, const std::string& column, RowQuery& row, std::string& error)
{
    if (!ParseRowQuery(rowQuery, row, error)) return false;
    if (IsPlainIdentifier(column)) return true;
    error = "the column name is not a plain identifier";
    return false;
}

// "SELECT <columns> FROM <table> WHERE (<condition>)" with `suffix` after it. The condition
// stands alone on its lines, so that a comment in it cannot swallow the suffix.
std::string selectRow(const RowQuery& row, const std::string& columns, const char* suffix)
{
    return "SELECT " + columns + " FROM " + row.table + " WHERE (\n" + row.condition + "\n)" + suffix;
}

// Checks that `result` holds exactly one row whose column `index` holds file content.
bool isOneContentRow(const PostgresResult& result, int index, const std::string& column, std::string& error)
{
    if (result.Rows() != 1) {
        error = result.Rows() == 0 ? "the row query matches no row"
                                   : "the row query matches " + std::to_string(result.Rows()) + " rows";
        return false;
    }
    if (result.ColumnType(index) == kOidType) return true;
    error = "the column " + column + " does not hold file content (a large object)";
    return false;
}

// `text` as a quoted literal; the session's strings are standard-conforming, so only the
// apostrophe needs doubling.
std::string literal(const std::string& text)
{
    std::string quoted = "'";
    for (char ch : text) {
        if (ch == '\'') quoted += '\'';
        quoted += ch;
    }
    return quoted + "'";
}

// Adds ", <column> = '<value>'" for each stamp value to an UPDATE's SET list.
bool appendStamp(const IQZDBBackend::ColumnValues& values, std::string& update, std::string& error)
{
    for (const auto& [column, value] : values) {
        if (!IsPlainIdentifier(column) || value.find('\0') != std::string::npos) {
            error = "the stamp column " + column + " or its value cannot be stored";
            return false;
        }
        update += ", " + column + " = " + literal(value);
    }
    return true;
}

// Hands a small value that fetchSmall read to `onStart` and `sink`: column 0 is the oid (null
// for no value), column 1 the value's bytes, column 2 the digest when one was asked for.
bool deliverSmall(const PostgresResult& fetched, const std::string& digestColumn,
                  const std::function<void(const IQZDBBackend::BlobHeader& header)>& onStart,
                  const IQZDBBackend::ChunkSink& sink, std::string& error)
{
    IQZDBBackend::BlobHeader header;
    header.isNull = fetched.IsNull(0, 0);
    header.size = header.isNull ? 0 : fetched.Length(0, 1);
    if (!digestColumn.empty() && !fetched.IsNull(0, 2)) header.digest = fetched.Value(0, 2);
    onStart(header);
    if (header.size == 0 || sink(fetched.Data(0, 1), header.size)) return true;
    error = "the receiver stopped the transfer";
    return false;
}

// A database on a PostgreSQL server. Serves one call at a time, like the libpq connection
// it owns.
class PostgresBackend final : public RefCounted<IQZDBBackend> {
public:
    PostgresBackend(PostgresSession session, std::uint64_t maxBlobSize)
        : m_session(std::move(session)), m_maxBlobSize(maxBlobSize)
    {
    }

    Dialect Kind() const override { return Dialect::Postgres; }

    bool Execute(const std::string& statement, std::string& error) override
    {
        return m_session.EnsureOpen(error) && m_session.Run(statement, error);
    }

    bool QueryColumn(const std::string& query, Values& values, std::string& error) override;

    std::uint64_t MaxBlobSize() const override { return m_maxBlobSize; }

    using IQZDBBackend::ReadBlob;
    using IQZDBBackend::WriteBlob;
    bool WriteBlob(const std::string& rowQuery, const std::string& column, std::uint64_t size,
                   const ChunkSource& source, const Stamp* stamp, std::string& error) override;
    bool BlobSize(const std::string& rowQuery, const std::string& column, std::uint64_t& size,
                  std::string& error) override;
    bool ReadBlob(const std::string& rowQuery, const std::string& column, const std::string& digestColumn,
                  const std::function<void(const BlobHeader& header)>& onStart, const ChunkSink& sink,
                  std::string& error) override;

private:
    bool replaceContent(const RowQuery& row, const std::string& column, std::uint64_t size, const ChunkSource& source,
                        const Stamp* stamp, std::string& error);
    bool writeStamp(const RowQuery& row, const std::string& ctid, const Stamp* stamp, std::string& error);
    bool beginRead(const std::string& rowQuery, const std::string& column, const std::string& digestColumn,
                   PostgresTransaction& transaction, std::optional<unsigned int>& oid, BlobHeader& header,
                   std::string& error);
    bool fetchSmall(const std::string& rowQuery, const std::string& column, const std::string& digestColumn,
                    PostgresResult& fetched);

    PostgresSession m_session;
    std::uint64_t m_maxBlobSize;
};

bool PostgresBackend::QueryColumn(const std::string& query, Values& values, std::string& error)
{
    values.clear();
    PostgresResult result;
    if (!m_session.EnsureOpen(error) || !m_session.Run(query, result, error)) return false;
    if (result.Columns() < 1) {
        error = "the statement returns no column";
        return false;
    }
    values.reserve(static_cast<std::size_t>(result.Rows()));
    for (int row = 0; row < result.Rows(); ++row) {
        if (result.IsNull(row, 0))
            values.emplace_back(std::nullopt);
        else
            values.emplace_back(result.Value(row, 0));
    }
    return true;
}

bool PostgresBackend::WriteBlob(const std::string& rowQuery, const std::string& column, std::uint64_t size,
                                const ChunkSource& source, const Stamp* stamp, std::string& error)
{
    if (size > m_maxBlobSize) {
        error = "the value of " + std::to_string(size) + " bytes exceeds the database's limit of " +
                std::to_string(m_maxBlobSize) + " bytes";
        return false;
    }
    RowQuery row;
    if (!parseTarget(rowQuery, column, row, error) || !m_session.EnsureOpen(error)) return false;
    PostgresTransaction transaction(m_session);
    return transaction.Begin("BEGIN", error) && m_session.Run(kFastCompression, error) &&
           replaceContent(row, column, size, source, stamp, error) && transaction.Commit(error);
}

// Locks the row, streams the bytes into a new large object and points the row at it; the
// trigger on the table removes the object the row held before. On failure the caller's
// rollback undoes all of it.
bool PostgresBackend::replaceContent(const RowQuery& row, const std::string& column, std::uint64_t size,
                                     const ChunkSource& source, const Stamp* stamp, std::string& error)
{
    PostgresResult located;
    if (!m_session.Run(selectRow(row, "ctid, " + column, " FOR UPDATE"), located, error) ||
        !isOneContentRow(located, 1, column, error))
        return false;
    unsigned int oid = 0;
    if (!WritePostgresLargeObject(m_session, size, source, oid, error)) return false;
    // The content and its stamp go in two statements: the triggers see content without a
    // hash of its own (as an older program writes it) only until the stamp follows.
    PostgresResult updated;
    std::string update = "UPDATE " + row.table + " SET " + column + " = " + std::to_string(oid) + " WHERE ctid = '" +
                         located.Value(0, 0) + "' RETURNING ctid";
    if (!m_session.Run(update, updated, error)) return false;
    if (updated.Rows() != 1) {
        error = "the row changed while its content was written";
        return false;
    }
    return writeStamp(row, updated.Value(0, 0), stamp, error);
}

// Writes the stamp's values into the row at `ctid`.
bool PostgresBackend::writeStamp(const RowQuery& row, const std::string& ctid, const Stamp* stamp, std::string& error)
{
    if (!stamp) return true;
    ColumnValues values = stamp->values;
    if (stamp->digest) values.emplace_back(stamp->digestColumn, stamp->digest());
    std::string update;
    if (!appendStamp(values, update, error)) return false;
    if (update.empty()) return true;
    return m_session.Run("UPDATE " + row.table + " SET " + update.substr(2) + " WHERE ctid = '" + ctid + "'", error);
}

bool PostgresBackend::ReadBlob(const std::string& rowQuery, const std::string& column, const std::string& digestColumn,
                               const std::function<void(const BlobHeader& header)>& onStart, const ChunkSink& sink,
                               std::string& error)
{
    PostgresResult small;
    if (fetchSmall(rowQuery, column, digestColumn, small))
        return deliverSmall(small, digestColumn, onStart, sink, error);
    // One snapshot for the row and its large object: a writer that replaces the content
    // meanwhile neither blocks the read nor tears it.
    PostgresTransaction transaction(m_session);
    std::optional<unsigned int> oid;
    BlobHeader header;
    if (!beginRead(rowQuery, column, digestColumn, transaction, oid, header, error)) return false;
    header.isNull = !oid;
    auto onSize = [&](std::uint64_t size) {
        header.size = size;
        onStart(header);
    };
    if (!oid) {
        onSize(0);
    } else if (!ReadPostgresLargeObject(m_session, *oid, onSize, sink, error)) {
        return false;
    }
    return transaction.Commit(error);
}

// Reads the designated row's value, when it is small, with the row in one statement: one
// snapshot, one round trip, no large-object descriptor. True when `fetched` holds the one row
// with the column's oid (binary), the value's first bytes up to one more than the limit, and
// the digest's text; false when the value is larger, or the statement or the row is not as
// expected, which the streaming read then reports in its own words. Used only outside a
// transaction of the caller's, which a failed statement would end.
bool PostgresBackend::fetchSmall(const std::string& rowQuery, const std::string& column,
                                 const std::string& digestColumn, PostgresResult& fetched)
{
    RowQuery row;
    std::string ignored;
    if (!parseTarget(rowQuery, column, row, ignored) || (!digestColumn.empty() && !IsPlainIdentifier(digestColumn)) ||
        !m_session.EnsureOpen(ignored) || !m_session.Idle())
        return false;
    std::string columns = column + ", lo_get(" + column + ", 0, " + std::to_string(kOneTripLimit + 1) + ")";
    if (!digestColumn.empty()) columns += ", " + digestColumn;
    // Two rows are enough to know that the query does not designate one row.
    if (!m_session.RunBinary(selectRow(row, columns, " LIMIT 2"), fetched, ignored) ||
        !isOneContentRow(fetched, 0, column, ignored))
        return false;
    return fetched.IsNull(0, 1) || fetched.Length(0, 1) <= kOneTripLimit;
}

bool PostgresBackend::BlobSize(const std::string& rowQuery, const std::string& column, std::uint64_t& size,
                               std::string& error)
{
    PostgresTransaction transaction(m_session);
    std::optional<unsigned int> oid;
    BlobHeader header;
    if (!beginRead(rowQuery, column, "", transaction, oid, header, error)) return false;
    size = 0;
    if (oid && !PostgresLargeObjectSize(m_session, *oid, size, error)) return false;
    return transaction.Commit(error);
}

// Begins a read-only transaction with one snapshot for all its statements and finds the
// large object of the designated row: `oid` is empty when the column is null. The text of
// `digestColumn`, when one is named, goes to `header`.
bool PostgresBackend::beginRead(const std::string& rowQuery, const std::string& column, const std::string& digestColumn,
                                PostgresTransaction& transaction, std::optional<unsigned int>& oid, BlobHeader& header,
                                std::string& error)
{
    RowQuery row;
    PostgresResult located;
    if (!digestColumn.empty() && !IsPlainIdentifier(digestColumn)) {
        error = "the digest column name is not a plain identifier";
        return false;
    }
    const std::string columns = digestColumn.empty() ? column : column + ", " + digestColumn;
    if (!parseTarget(rowQuery, column, row, error) || !m_session.EnsureOpen(error) ||
        !transaction.Begin("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", error) ||
        !m_session.Run(selectRow(row, columns, ""), located, error) || !isOneContentRow(located, 0, column, error))
        return false;
    if (!located.IsNull(0, 0)) oid = static_cast<unsigned int>(std::strtoul(located.Value(0, 0).c_str(), nullptr, 10));
    if (!digestColumn.empty() && !located.IsNull(0, 1)) header.digest = located.Value(0, 1);
    return true;
}

// The largest value the server can hold in one large object, from its page size.
bool largestValue(PostgresSession& session, std::uint64_t& limit, std::string& error)
{
    PostgresResult result;
    if (!session.Run("SHOW block_size", result, error)) return false;
    limit = PostgresLargeObjectLimit(std::strtoull(result.Value(0, 0).c_str(), nullptr, 10));
    return true;
}

}  // namespace

IQZDBBackend* OpenPostgresBackend(const std::string& address, std::string& error)
{
    if (!startsWith(address, "postgresql://") && !startsWith(address, "postgres://")) {
        error = "a PostgreSQL address starts with postgresql:// or postgres://";
        return nullptr;
    }
    PostgresSession session;
    std::uint64_t limit = 0;
    if (!session.Open(address, error) || !largestValue(session, limit, error)) {
        error = "cannot open the PostgreSQL database: " + error;
        return nullptr;
    }
    return new PostgresBackend(std::move(session), limit);
}

}  // namespace qzdb
