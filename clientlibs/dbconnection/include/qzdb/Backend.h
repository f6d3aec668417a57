// IQZDBBackend: the seam between the connection and transfer libraries and a database.
//
// A backend speaks UTF-8 only; the connection converts GBK statements before they arrive
// and converts values back after. SQLite and PostgreSQL backends implement it, and tests
// put recording stand-ins behind it. Reference counted: the connection and any transfer in
// progress each hold a reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QZUnknown.h"
#include "fw/Export.h"

class IQZDBBackend : public IQZUnknown {
public:
    // The kind of database behind a backend, for the owners of tables, whose statements
    // differ between them. Stand-ins that tests put in place are Other.
    enum class Dialect { Other, Sqlite, Postgres };
    virtual Dialect Kind() const { return Dialect::Other; }

    // True when the connection was opened for reading only (a file this process may not
    // write): queries work and every write fails saying why.
    virtual bool OnlyReads() const { return false; }

    // Runs an INSERT, UPDATE or DELETE (or schema statement). False on failure, with the
    // database's message in `error`.
    virtual bool Execute(const std::string& statement, std::string& error) = 0;

    // Runs a query and gives the first column of every result row, in the order the
    // database returns them; a null value is nullopt. False on failure.
    virtual bool QueryColumn(const std::string& query, std::vector<std::optional<std::string>>& values,
                             std::string& error) = 0;

    // The local files that hold the database (for a database file: the file and its
    // journal, write-ahead log and shared-memory companions, as absolute paths, whether or
    // not they exist now). Empty for a database on a server. Nothing may ever be written
    // over these.
    virtual std::vector<std::string> LocalFiles() const { return {}; }

    // The largest value, in bytes, that one column can hold.
    virtual std::uint64_t MaxBlobSize() const = 0;

    // What a database that copies values (SQLite) does, in the transaction of a write or a
    // removal, with a value of one column that it replaces or removes, so that the copy moves
    // chunk by chunk and memory does not grow with the value. The owner of the table gives
    // every statement; the backend binds the number of the value's row to ?1.
    struct KeepRule {
        std::string table;  // the value column whose old values are kept
        std::string column;
        // ?1, ?2 = the value's size: adds the row that takes the copy, with a value of ?2
        // zero bytes in `copyColumn` of `copyTable`; the backend copies into it.
        std::string addCopy;
        std::string copyTable;
        std::string copyColumn;
        std::string afterCopy;  // ?1: runs after every copy (lets go of older copies)
        // Set in the statement that sizes a new value. `markColumn` holds `mark` while the
        // new value is written (triggers learn from it that the old value is kept already);
        // then the new value's digest takes its place when the stamp stores the digest there,
        // else the column becomes null.
        std::vector<std::pair<std::string, std::string>> whenReplaced;
        std::string markColumn;
        std::string mark;
        // A removal of rows ("DELETE FROM <table> ..." through Execute) keeps their values of
        // at least this size itself and empties them first, leaving the rest to the table's
        // own triggers.
        std::uint64_t largeRemoved = 0;
    };
    // Applies `rule` to every later write and removal, in place of any earlier rule; a backend
    // whose database moves values without copying them (PostgreSQL's large objects) ignores
    // it. False, with the reason in `error`, for a rule whose names are not plain identifiers.
    virtual bool SetKeepRule(const KeepRule& rule, std::string& error)
    {
        (void)rule;
        (void)error;
        return true;
    }

    // Chunk producer for WriteBlob: fills up to `capacity` bytes of `buffer` and returns how
    // many it filled, or -1 on a read error.
    using ChunkSource = std::function<long(char* buffer, std::size_t capacity)>;
    // Chunk consumer for ReadBlob: takes `size` bytes; false stops the transfer.
    using ChunkSink = std::function<bool(const char* data, std::size_t size)>;

    // What a transfer stores beside the content, in the same transaction: column values known
    // before the first chunk, and the content's digest, known once the last chunk was taken.
    using ColumnValues = std::vector<std::pair<std::string, std::string>>;
    static constexpr std::size_t kDigestLength = 64;
    struct Stamp {
        ColumnValues values;
        std::string digestColumn;             // empty: no digest is stored
        std::function<std::string()> digest;  // asked once, after the last chunk; kDigestLength
                                              // characters
    };

    // Stores exactly `size` bytes, taken from `source` chunk by chunk, in `column` of the one
    // row that `rowQuery` ("SELECT * FROM <table> WHERE ...") designates, with the values and
    // the digest of `stamp` (when given), in one transaction. All or nothing: on any failure
    // (no row or several rows, a short source, a stamp column that is not there, a database
    // error) the row keeps its old values. Memory does not grow with `size`. False on
    // failure, with the reason in `error`.
    virtual bool WriteBlob(const std::string& rowQuery, const std::string& column, std::uint64_t size,
                           const ChunkSource& source, const Stamp* stamp, std::string& error) = 0;
    bool WriteBlob(const std::string& rowQuery, const std::string& column, std::uint64_t size,
                   const ChunkSource& source, std::string& error)
    {
        return WriteBlob(rowQuery, column, size, source, nullptr, error);
    }

    // The size in bytes of the value of `column` of the one row that `rowQuery` designates
    // (0 for a null value), without reading the value. False on failure.
    virtual bool BlobSize(const std::string& rowQuery, const std::string& column, std::uint64_t& size,
                          std::string& error) = 0;

    // What a read learns of the value before its first chunk.
    struct BlobHeader {
        std::uint64_t size = 0;
        bool isNull = false;                // the column holds no value at all
        std::optional<std::string> digest;  // the digest column's text, when one was asked for
    };

    // Hands the value of `column` of the one row that `rowQuery` designates to `sink`, chunk
    // by chunk, after giving `onStart` its header: its size, whether it is null (then no
    // chunk follows), and the text of `digestColumn` of the same row as it was when the value
    // was read (`digestColumn` empty: not read). False on failure, with the reason in `error`.
    virtual bool ReadBlob(const std::string& rowQuery, const std::string& column, const std::string& digestColumn,
                          const std::function<void(const BlobHeader& header)>& onStart, const ChunkSink& sink,
                          std::string& error) = 0;
    // The same without a digest; a null value reads as zero bytes.
    bool ReadBlob(const std::string& rowQuery, const std::string& column,
                  const std::function<void(std::uint64_t size)>& onSize, const ChunkSink& sink, std::string& error)
    {
        return ReadBlob(
            rowQuery, column, std::string(), [&](const BlobHeader& header) { onSize(header.size); }, sink, error);
    }
};

// Opens a backend for a database address (UTF-8): "postgresql://..." or "postgres://...",
// "sqlite:PATH", or a plain file path for SQLite, and hands it to the store preparer when one
// is set. Returns a backend with one reference owned by the caller, or null with the reason
// in `error`, which never holds the address's password.
QZ_VISIBLE IQZDBBackend* QZOpenBackend(const std::string& address, std::string& error);

// Makes a database that was just opened ready for the tables of its users (creates them when
// missing, gives the backend their rules). False with the reason in `error`: the open fails.
using QZStorePreparer = bool (*)(IQZDBBackend& backend, std::string& error);
// Sets the preparer that every later QZOpenBackend runs, and runs it at once on the current
// connection's database when one is open and was not prepared by it (a failure there is
// printed on standard error; the statements that need the tables then fail with the
// database's reason). Setting the same preparer again does nothing.
QZ_VISIBLE void QZSetStorePreparer(QZStorePreparer preparer);
