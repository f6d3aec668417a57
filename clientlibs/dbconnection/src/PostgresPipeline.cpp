/*
 * Wraps libpq's pipeline mode: statements with binary parameters are sent each with a flush
 * request, their answers are taken one at a time in send order, and leaving queues a sync and
 * drains every answer still on its way.
 */
#include "PostgresPipeline.h"

namespace qzdb {

bool EnterPipeline(PGconn* conn, std::string& error)
{
    if (PQenterPipelineMode(conn) == 1) return true;
    error = PQerrorMessage(conn);
    return false;
}

bool SendPipelined(PGconn* conn, const char* statement, int count, const Oid* types, const char* const* values,
                   const int* lengths)
{
    // Format codes for at most four parameters, all binary; a larger count is refused before
    // anything is sent.
    constexpr int kBinary[] = {1, 1, 1, 1};
    if (count > static_cast<int>(sizeof kBinary / sizeof kBinary[0])) return false;
    return PQsendQueryParams(conn, statement, count, types, values, lengths, kBinary, 1) == 1 &&
           PQsendFlushRequest(conn) == 1 && PQflush(conn) == 0;
}

PGresult* TakeAnswer(PGconn* conn)
{
    // Each answer in pipeline mode ends with a null from PQgetResult; reading up to that null
    // readies the next answer.
    PGresult* result = PQgetResult(conn);
    if (result != nullptr)
        while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
    return result;
}

void LeavePipeline(PGconn* conn)
{
    // When the sync cannot be queued, the connection stays in pipeline mode.
    if (PQpipelineSync(conn) != 1) return;
    for (;;) {
        PGresult* result = PQgetResult(conn);
        // Nulls separate the queued answers, so reading goes on until the sync's result comes, or
        // stops when the link is broken.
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

}  // namespace qzdb
