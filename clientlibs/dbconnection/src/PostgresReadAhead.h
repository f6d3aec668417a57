// Reading a large object with the next pieces already asked for.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <string>

#include "PostgresPieces.h"
#include "qzdb/Backend.h"

namespace qzdb {

// Hands exactly `size` bytes of the large object open as `fd` on `conn` (not owned), from
// its current position, to `sink` in pieces of `pieces.size` bytes. Up to `pieces.ahead`
// reads are under way ahead of the one being handed over, so the server reads the next
// pieces while the sink works on this one. The connection is back in its usual mode
// afterwards, also on failure (unless the link broke). False with the reason in `error`:
// the server's message, or the sink stopping the transfer.
bool ReadLargeObjectAhead(PGconn* conn, int fd, std::uint64_t size, const LargeObjectPieces& pieces,
                          const IQZDBBackend::ChunkSink& sink, std::string& error);

}  // namespace qzdb
