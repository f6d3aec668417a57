#include "PostgresSession.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

#include "LockTimeout.h"

namespace qzdb {

namespace {

// Seconds to wait for the server when the address does not say.
const char* const kConnectTimeout = "10";
// The SQLSTATE of a statement that gave up waiting for a lock.
const char* const kLockNotAvailable = "55P03";

std::string trimmed(const char* message)
{
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Leaves the copy mode that a COPY statement puts the connection in, so the next statement
// finds the connection idle. The backend moves no data with COPY.
void abandonCopy(PGconn* conn, ExecStatusType status)
{
    if (status == PGRES_COPY_IN) PQputCopyEnd(conn, "COPY is not supported here");
    if (status == PGRES_COPY_OUT) {
        char* row = nullptr;
        while (PQgetCopyData(conn, &row, 0) > 0) PQfreemem(row);
    }
    while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
}

// The server's notices and warnings are not errors; a library must not print them on the
// host's standard error.
void ignoreNotice(void*, const char*) {}

}  // namespace

void PostgresResult::Free::operator()(pg_result* result) const
{
    PQclear(result);
}

int PostgresResult::Rows() const
{
    return PQntuples(m_result.get());
}

int PostgresResult::Columns() const
{
    return PQnfields(m_result.get());
}

bool PostgresResult::IsNull(int row, int column) const
{
    return PQgetisnull(m_result.get(), row, column) != 0;
}

std::string PostgresResult::Value(int row, int column) const
{
    return std::string(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
}

const char* PostgresResult::Data(int row, int column) const
{
    return PQgetvalue(m_result.get(), row, column);
}

std::size_t PostgresResult::Length(int row, int column) const
{
    return static_cast<std::size_t>(PQgetlength(m_result.get(), row, column));
}

unsigned int PostgresResult::ColumnType(int column) const
{
    return PQftype(m_result.get(), column);
}

long PostgresResult::AffectedRows() const
{
    return std::atol(PQcmdTuples(m_result.get()));
}

std::string PostgresResult::CommandTag() const
{
    return PQcmdStatus(m_result.get());
}

void PostgresSession::Finish::operator()(pg_conn* conn) const
{
    PQfinish(conn);
}

bool PostgresSession::Open(const std::string& address, std::string& error)
{
    // The address is expanded in place of "dbname"; its own connect_timeout, if any, wins
    // over the one given before it.
    if (!LockTimeoutSeconds(m_lockSeconds, error)) return false;
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {kConnectTimeout, address.c_str(), nullptr};
    m_conn.reset(PQconnectdbParams(keys, values, 1));
    if (!m_conn) {
        error = "out of memory while connecting to the PostgreSQL server";
        return false;
    }
    if (PQstatus(m_conn.get()) != CONNECTION_OK) {
        error = LastError();
        return false;
    }
    PQsetNoticeProcessor(m_conn.get(), ignoreNotice, nullptr);
    return Setup(error);
}

bool PostgresSession::Setup(std::string& error)
{
    if (PQsetClientEncoding(m_conn.get(), "UTF8") != 0) {
        error = LastError();
        return false;
    }
    return Run("SET standard_conforming_strings = on", error) &&
           Run("SET lock_timeout = '" + std::to_string(m_lockSeconds) + "s'", error);
}

bool PostgresSession::EnsureOpen(std::string& error)
{
    if (!m_conn) {
        error = "no connection to a PostgreSQL server";
        return false;
    }
    if (PQstatus(m_conn.get()) == CONNECTION_OK) return true;
    PQreset(m_conn.get());
    if (PQstatus(m_conn.get()) != CONNECTION_OK) {
        error = LastError();
        return false;
    }
    return Setup(error);
}

bool PostgresSession::Run(const std::string& statement, PostgresResult& result, std::string& error)
{
    return run(statement, 0, result, error);
}

bool PostgresSession::RunBinary(const std::string& statement, PostgresResult& result, std::string& error)
{
    return run(statement, 1, result, error);
}

bool PostgresSession::Idle() const
{
    return m_conn && PQtransactionStatus(m_conn.get()) == PQTRANS_IDLE;
}

// Runs `statement` as an unnamed statement (nothing stays on the server's session, so a pooler
// that hands each transaction to another server connection keeps it working), with the result
// in text (0) or binary (1) form.
bool PostgresSession::run(const std::string& statement, int resultFormat, PostgresResult& result, std::string& error)
{
    PGresult* raw = PQexecParams(m_conn.get(), statement.c_str(), 0, nullptr, nullptr, nullptr, nullptr, resultFormat);
    result = PostgresResult(raw);
    ExecStatusType status = PQresultStatus(raw);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT) {
        abandonCopy(m_conn.get(), status);
        error = "COPY statements are not supported";
    } else if (status == PGRES_EMPTY_QUERY) {
        error = "empty statement";
    } else {
        error = raw ? Failure(raw) : LastError();
    }
    return false;
}

// The server's message for a failed statement; one that ran out of the lock limit says so.
std::string PostgresSession::Failure(pg_result* result) const
{
    std::string message = trimmed(PQresultErrorMessage(result));
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state && std::strcmp(state, kLockNotAvailable) == 0) message += " (" + LockTimeoutReason() + ")";
    return message;
}

bool PostgresSession::Run(const std::string& statement, std::string& error)
{
    PostgresResult ignored;
    return Run(statement, ignored, error);
}

std::string PostgresSession::LastError() const
{
    return trimmed(PQerrorMessage(m_conn.get()));
}

}  // namespace qzdb
