// The pieces shared by the calls that keep several requests of one connection under way at
// once (libpq's pipeline mode): moving large objects piece by piece without waiting for each
// answer before sending the next request.
#pragma once

#include <libpq-fe.h>

#include <string>

namespace qzdb {

// Puts `conn` (not owned) in pipeline mode. False with libpq's message in `error`.
bool EnterPipeline(PGconn* conn, std::string& error);

// Sends one statement of the pipeline with binary parameters and asks for a binary answer,
// then has the server send its answers so far, so that the caller can wait for them. The
// parameters are copied before the call returns. False when the request could not be sent.
bool SendPipelined(PGconn* conn, const char* statement, int count, const Oid* types, const char* const* values,
                   const int* lengths);

// Takes the answer to the oldest statement still under way, with the empty result that
// closes each answer consumed too. The caller owns the result (null when none came: the
// link broke or nothing was under way).
PGresult* TakeAnswer(PGconn* conn);

// Ends the pipeline: the answers still on their way are read and dropped, and the
// connection is back in its usual mode (unless the link broke).
void LeavePipeline(PGconn* conn);

}  // namespace qzdb
