// Streams a file's bytes into and out of a large object, one chunk at a time, so that the
// client's memory does not grow with the size. Both calls must run inside a transaction of
// `session`: the large object's descriptor lives only as long as the transaction.
#pragma once

#include <cstdint>
#include <string>

#include "PostgresSession.h"
#include "qzdb/Backend.h"

namespace qzdb {

// The largest large object a server with `blockSize`-byte pages can hold (a quarter of a
// page per chunk, at most 2^31 - 1 chunks: just under 4 TiB with the usual 8 KiB pages).
std::uint64_t PostgresLargeObjectLimit(std::uint64_t blockSize);

// Creates a large object and fills it with exactly `size` bytes taken from `source`, and
// gives its oid in `oid`. False with the reason in `error` when the source fails or ends
// early or the server fails; the caller's transaction must then be rolled back, which
// removes the new object.
bool WritePostgresLargeObject(PostgresSession& session, std::uint64_t size, const IQZDBBackend::ChunkSource& source,
                              unsigned int& oid, std::string& error);

// The size of large object `oid` in `size`. False with the reason in `error`.
bool PostgresLargeObjectSize(PostgresSession& session, unsigned int oid, std::uint64_t& size, std::string& error);

// Gives the size of large object `oid` to `onSize`, then its bytes to `sink` chunk by chunk.
// False with the reason in `error` when the object cannot be read or `sink` stops the transfer.
bool ReadPostgresLargeObject(PostgresSession& session, unsigned int oid,
                             const std::function<void(std::uint64_t size)>& onSize, const IQZDBBackend::ChunkSink& sink,
                             std::string& error);

}  // namespace qzdb
