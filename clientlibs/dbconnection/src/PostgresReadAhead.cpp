/*
 * Reads a large object through loread statements kept under way in pipeline mode. asked counts the
 * bytes requested, taken the bytes handed over. Before each take, more reads go out until asked
 * reaches the size or pieces.ahead × pieces.size bytes are outstanding; then the oldest answer
 * goes to the sink. A size of zero sends nothing and only enters and leaves the pipeline.
 */
#include "PostgresReadAhead.h"

#include <arpa/inet.h>

#include <algorithm>

#include "PostgresPipeline.h"

namespace qzdb {

namespace {

const char kRead[] = "SELECT pg_catalog.loread($1, $2)";

// Asks for the next `length` bytes of `fd`.
bool sendRead(PGconn* conn, int fd, std::size_t length)
{
    // Binary int4 parameters travel in network byte order.
    const std::uint32_t values[] = {htonl(static_cast<std::uint32_t>(fd)), htonl(static_cast<std::uint32_t>(length))};
    const char* params[] = {reinterpret_cast<const char*>(&values[0]), reinterpret_cast<const char*>(&values[1])};
    const int lengths[] = {4, 4};
    const Oid types[] = {23, 23};  // int4, int4
    return SendPipelined(conn, kRead, 2, types, params, lengths);
}

// Takes the answer to the oldest read and hands its bytes to `sink`. False with the reason.
bool takeRead(PGconn* conn, std::size_t expected, const IQZDBBackend::ChunkSink& sink, std::string& error)
{
    PGresult* result = TakeAnswer(conn);
    // An answer shorter than the piece asked for counts as a failure, since the caller expects
    // exactly `size` bytes.
    bool ok = result && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 &&
              static_cast<std::size_t>(PQgetlength(result, 0, 0)) == expected;
    if (!ok)
        error = result && PQresultStatus(result) != PGRES_TUPLES_OK ? PQresultErrorMessage(result)
                                                                    : "the server gave fewer bytes than asked";
    if (ok && !sink(PQgetvalue(result, 0, 0), expected)) {
        error = "the receiver stopped the transfer";
        ok = false;
    }
    PQclear(result);
    return ok;
}

}  // namespace

bool ReadLargeObjectAhead(PGconn* conn, int fd, std::uint64_t size, const LargeObjectPieces& pieces,
                          const IQZDBBackend::ChunkSink& sink, std::string& error)
{
    if (!EnterPipeline(conn, error)) return false;
    // For example, size 150000 in 65536-byte pieces gives 65536, 65536 and 18928.
    auto pieceAt = [&](std::uint64_t offset) {
        return static_cast<std::size_t>(std::min<std::uint64_t>(size - offset, pieces.size));
    };
    std::uint64_t asked = 0;
    std::uint64_t taken = 0;
    bool ok = true;
    while (ok && taken < size) {
        // With 16 pieces of 64 KiB, at most 1 MiB is outstanding; for 150000 bytes all three reads
        // go out before the first take.
        while (ok && asked < size && asked - taken < pieces.ahead * pieces.size) {
            ok = sendRead(conn, fd, pieceAt(asked));
            if (!ok) error = PQerrorMessage(conn);
            asked += pieceAt(asked);
        }
        if (!ok) break;
        // Sends and takes use the same offsets, so each take expects the length its own read asked
        // for.
        const std::size_t piece = pieceAt(taken);
        ok = takeRead(conn, piece, sink, error);
        taken += piece;
    }
    // Runs on failure too, dropping the reads not yet taken.
    LeavePipeline(conn);
    return ok;
}

}  // namespace qzdb
