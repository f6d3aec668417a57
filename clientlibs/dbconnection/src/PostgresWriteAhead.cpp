#include "PostgresWriteAhead.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "PostgresPipeline.h"

namespace qzdb {

namespace {

const char kWrite[] = "SELECT pg_catalog.lowrite($1, $2)";

// The message of a failed answer, or of the connection when there was no answer.
std::string failureOf(PGconn* conn, const PGresult* result)
{
    std::string message = result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    return message;
}

// Sends the write of `length` bytes at `data` to `fd`.
bool sendWrite(PGconn* conn, int fd, const char* data, std::size_t length)
{
    const std::uint32_t descriptor = htonl(static_cast<std::uint32_t>(fd));
    const char* params[] = {reinterpret_cast<const char*>(&descriptor), data};
    const int lengths[] = {4, static_cast<int>(length)};
    const Oid types[] = {23, 17};  // int4, bytea
    return SendPipelined(conn, kWrite, 2, types, params, lengths);
}

// Takes the answer to the oldest write, which must report `expected` bytes written.
bool takeWrite(PGconn* conn, std::size_t expected, std::string& error)
{
    PGresult* result = TakeAnswer(conn);
    bool answered =
        result && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 && PQgetlength(result, 0, 0) == 4;
    std::uint32_t written = 0;
    if (answered) std::memcpy(&written, PQgetvalue(result, 0, 0), sizeof written);
    bool ok = answered && ntohl(written) == expected;
    if (!answered)
        error = "writing the large object failed: " + failureOf(conn, result);
    else if (!ok)
        error = "writing the large object failed: the server stored fewer bytes than were sent";
    PQclear(result);
    return ok;
}

// Fills `buffer` with the next at most `buffer.size()` of the `size - done` bytes still to
// come from `source`, and gives how many in `got`. False when the source fails or ends early.
bool readPiece(const IQZDBBackend::ChunkSource& source, std::vector<char>& buffer, std::uint64_t done,
               std::uint64_t size, std::size_t& got, std::string& error)
{
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, buffer.size()));
    long read = source(buffer.data(), want);
    if (read < 0 || static_cast<std::size_t>(read) > want) {
        error = "reading the content failed";
        return false;
    }
    if (read == 0) {
        error = "the content ended after " + std::to_string(done) + " of " + std::to_string(size) + " bytes";
        return false;
    }
    got = static_cast<std::size_t>(read);
    return true;
}

}  // namespace

bool WriteLargeObjectAhead(PGconn* conn, int fd, std::uint64_t size, const LargeObjectPieces& pieces,
                           const IQZDBBackend::ChunkSource& source, std::string& error)
{
    if (!EnterPipeline(conn, error)) return false;
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, pieces.size)));
    std::deque<std::size_t> underWay;  // the lengths of the writes sent and not yet answered
    bool ok = true;
    for (std::uint64_t done = 0; ok && done < size;) {
        std::size_t got = 0;
        ok = readPiece(source, buffer, done, size, got, error);
        if (ok && !sendWrite(conn, fd, buffer.data(), got)) {
            error = "writing the large object failed: " + failureOf(conn, nullptr);
            ok = false;
        }
        if (ok) {
            underWay.push_back(got);
            done += got;
        }
        for (; ok && underWay.size() >= pieces.ahead; underWay.pop_front())
            ok = takeWrite(conn, underWay.front(), error);
    }
    for (; ok && !underWay.empty(); underWay.pop_front()) ok = takeWrite(conn, underWay.front(), error);
    LeavePipeline(conn);
    return ok;
}

}  // namespace qzdb
