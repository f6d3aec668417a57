#include "PostgresReadAhead.h"

#include <arpa/inet.h>

#include <algorithm>

namespace {

// How many reads are under way at most: enough for the server never to wait for this side,
// few enough that the pieces waiting here stay a few MiB.
constexpr std::uint64_t kReadsAhead = 3;

const char kRead[] = "SELECT pg_catalog.loread($1, $2)";

// Asks for the next `length` bytes of `fd`, the result in binary form.
bool sendRead(PGconn* conn, int fd, std::size_t length)
{
    const std::uint32_t values[] = {htonl(static_cast<std::uint32_t>(fd)), htonl(static_cast<std::uint32_t>(length))};
    const char* params[] = {reinterpret_cast<const char*>(&values[0]), reinterpret_cast<const char*>(&values[1])};
    const int lengths[] = {4, 4};
    const int formats[] = {1, 1};
    const Oid types[] = {23, 23};  // int4, int4
    return PQsendQueryParams(conn, kRead, 2, types, params, lengths, formats, 1) == 1 &&
           PQsendFlushRequest(conn) == 1 && PQflush(conn) == 0;
}

// Takes the answer to the oldest read and hands its bytes to `sink`. False with the reason.
bool takeRead(PGconn* conn, std::size_t expected, const IQZDBBackend::ChunkSink& sink, std::string& error)
{
    PGresult* result = PQgetResult(conn);
    bool ok = result && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 &&
              static_cast<std::size_t>(PQgetlength(result, 0, 0)) == expected;
    if (!ok)
        error = result && PQresultStatus(result) != PGRES_TUPLES_OK ? PQresultErrorMessage(result)
                                                                    : "the server gave fewer bytes than asked";
    if (ok && !sink(PQgetvalue(result, 0, 0), expected)) {
        error = "the receiver stopped the transfer";
        ok = false;
    }
    const bool answered = result != nullptr;
    PQclear(result);
    // Each read's answer ends with an empty result.
    if (answered)
        while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
    return ok;
}

// Ends the pipeline: the answers still on their way are read and dropped.
void leavePipeline(PGconn* conn)
{
    if (PQpipelineSync(conn) != 1) return;
    for (;;) {
        PGresult* result = PQgetResult(conn);
        if (result == nullptr) {
            if (PQstatus(conn) == CONNECTION_BAD) return;
            continue;
        }
        const bool synced = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
        PQclear(result);
        if (synced) break;
    }
    PQexitPipelineMode(conn);
}

}  // namespace

bool ReadLargeObjectAhead(PGconn* conn, int fd, std::uint64_t size, std::size_t pieceSize,
                          const IQZDBBackend::ChunkSink& sink, std::string& error)
{
    if (PQenterPipelineMode(conn) != 1) {
        error = PQerrorMessage(conn);
        return false;
    }
    auto pieceAt = [&](std::uint64_t offset) {
        return static_cast<std::size_t>(std::min<std::uint64_t>(size - offset, pieceSize));
    };
    std::uint64_t asked = 0;
    std::uint64_t taken = 0;
    bool ok = true;
    while (ok && taken < size) {
        while (ok && asked < size && asked - taken < kReadsAhead * pieceSize) {
            ok = sendRead(conn, fd, pieceAt(asked));
            if (!ok) error = PQerrorMessage(conn);
            asked += pieceAt(asked);
        }
        if (!ok) break;
        const std::size_t piece = pieceAt(taken);
        ok = takeRead(conn, piece, sink, error);
        taken += piece;
    }
    leavePipeline(conn);
    return ok;
}
