// PostgresSession: one libpq connection, owned, with the session settings the backend relies on.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct pg_conn;
struct pg_result;

namespace qzdb {

// Owns one query result; frees it when it goes.
class PostgresResult {
public:
    PostgresResult() = default;
    explicit PostgresResult(pg_result* result) : m_result(result) {}

    // The rows and the text of a value (an empty text for null); valid while the object lives.
    int Rows() const;
    int Columns() const;
    bool IsNull(int row, int column) const;
    std::string Value(int row, int column) const;
    // The bytes of a value in place, and their number; valid while the object lives.
    const char* Data(int row, int column) const;
    std::size_t Length(int row, int column) const;
    // The type oid of a column, as the server reports it.
    unsigned int ColumnType(int column) const;
    // The number of rows an INSERT, UPDATE or DELETE touched.
    long AffectedRows() const;
    // The command tag, e.g. "COMMIT", or "ROLLBACK" for a commit of a failed transaction.
    std::string CommandTag() const;

private:
    struct Free {
        void operator()(pg_result* result) const;
    };
    std::unique_ptr<pg_result, Free> m_result;
};

// Owns a connection to a server. The session always talks UTF-8, with standard-conforming
// strings (a backslash in a quoted literal is an ordinary character, an apostrophe is
// doubled), a connect timeout unless the address sets its own, and a limit on waiting for
// locks (LockTimeout.h).
class PostgresSession {
public:
    // Connects to `address` (a "postgresql://" or "postgres://" URI). False with the
    // server's or libpq's message in `error` when the connection or its set-up fails, or
    // QZ_LOCK_TIMEOUT is not valid.
    bool Open(const std::string& address, std::string& error);

    // Connects again with the same address when the link has broken since the last call, so
    // that a restarted server or a dropped link costs one failed call, not the session. True
    // when the session is usable; false with the reason in `error`.
    bool EnsureOpen(std::string& error);

    // Runs one statement (a second statement in the text is refused by the server). True
    // when it ran, with its rows in `result`; false with the message in `error`.
    bool Run(const std::string& statement, PostgresResult& result, std::string& error);
    bool Run(const std::string& statement, std::string& error);
    // The same, with every value of the result in the server's binary form (the bytes of a
    // bytea as they are, an oid as four bytes in network order).
    bool RunBinary(const std::string& statement, PostgresResult& result, std::string& error);

    // True when no transaction is open on the connection (and the link is up).
    bool Idle() const;

    // The last message of the connection, without its trailing line break.
    std::string LastError() const;

    // The connection, for the large-object calls. The session keeps ownership.
    pg_conn* Handle() const { return m_conn.get(); }

private:
    bool Setup(std::string& error);
    bool run(const std::string& statement, int resultFormat, PostgresResult& result, std::string& error);
    std::string Failure(pg_result* result) const;

    struct Finish {
        void operator()(pg_conn* conn) const;
    };
    std::unique_ptr<pg_conn, Finish> m_conn;
    int m_lockSeconds = 0;  // how long a statement waits for a lock (QZ_LOCK_TIMEOUT)
};

}  // namespace qzdb
