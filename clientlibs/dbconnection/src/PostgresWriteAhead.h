// Writing a large object with the next pieces sent before the server has answered the last.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <string>

#include "PostgresPieces.h"
#include "qzdb/Backend.h"

namespace qzdb {

// Writes exactly `size` bytes taken from `source` to the large object open as `fd` on `conn`
// (not owned), from its current position, in pieces of at most `pieces.size` bytes. Up to
// `pieces.ahead` writes are under way, so this side reads the next piece while the server
// stores the last. The connection is back in its usual mode afterwards, also on failure
// (unless the link broke). False with the reason in `error` when the source fails or ends
// early or the server refuses a write; the caller's transaction must then be rolled back.
bool WriteLargeObjectAhead(PGconn* conn, int fd, std::uint64_t size, const LargeObjectPieces& pieces,
                           const IQZDBBackend::ChunkSource& source, std::string& error);

}  // namespace qzdb
