/*
 * Each PgScalar call opens its own libpq connection, sets the client encoding, runs one query and
 * returns the first cell as text. The unique_ptr deleters call PQfinish and PQclear on every path,
 * including throws. PgLargeObjectCount counts rows of pg_largeobject_metadata through it.
 */
#include "postgres/PgProbe.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace {

struct ConnCloser {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
struct ResultCloser {
    void operator()(PGresult* result) const { PQclear(result); }
};

}  // namespace

std::string PgScalar(const std::string& address, const std::string& query, const char* clientEncoding)
{
    std::unique_ptr<PGconn, ConnCloser> conn(PQconnectdb(address.c_str()));
    // PQconnectdb returns a connection object even when it fails, so the status is checked and the
    // message is read from that object.
    if (PQstatus(conn.get()) != CONNECTION_OK || PQsetClientEncoding(conn.get(), clientEncoding) != 0)
        throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(conn.get()));
    std::unique_ptr<PGresult, ResultCloser> result(PQexec(conn.get(), query.c_str()));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw std::runtime_error(query + ": " + PQerrorMessage(conn.get()));
    if (PQntuples(result.get()) == 0 || PQgetisnull(result.get(), 0, 0)) return "";
    // The length is taken from PQgetlength, so the bytes are copied exactly as received.
    return std::string(PQgetvalue(result.get(), 0, 0), PQgetlength(result.get(), 0, 0));
}

long PgLargeObjectCount(const std::string& address)
{
    return std::stol(PgScalar(address, "SELECT count(*) FROM pg_largeobject_metadata"));
}
