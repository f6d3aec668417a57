/*
 * Moves a large object's bytes through libpq's large-object calls. A scoped descriptor opens the
 * object for one call and closes it when the call returns, on success or failure. measure finds
 * the size by seeking to the end and back, and the write and read calls hand the open descriptor
 * to the pipelined piece movers with kLargeObjectPieces. Each failure puts a short prefix before
 * the session's last message.
 */
#include "PostgresLargeObject.h"

#include <libpq-fe.h>
#include <libpq/libpq-fs.h>

#include <cstdio>

#include "PostgresReadAhead.h"
#include "PostgresWriteAhead.h"

namespace qzdb {

namespace {

// An open large-object descriptor, closed when the object goes.
class LargeObjectDescriptor {
public:
    // lo_open gives a negative descriptor on failure; it is kept as is, so callers must test
    // IsOpen before using Fd.
    LargeObjectDescriptor(PostgresSession& session, unsigned int oid, int mode)
        : m_conn(session.Handle()), m_fd(lo_open(m_conn, oid, mode))
    {
    }
    ~LargeObjectDescriptor()
    {
        // Only a descriptor that opened is closed, so a failed open needs no cleanup.
        if (m_fd >= 0) lo_close(m_conn, m_fd);
    }
    // Copies are deleted so that one descriptor is never closed twice.
    LargeObjectDescriptor(const LargeObjectDescriptor&) = delete;
    LargeObjectDescriptor& operator=(const LargeObjectDescriptor&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

private:
    PGconn* m_conn;
    int m_fd;
};

// Returns false so that callers can end with "return fail(...)".
bool fail(PostgresSession& session, const char* what, std::string& error)
{
    error = std::string(what) + ": " + session.LastError();
    return false;
}

// The size of the opened object in `size`, leaving the position at its start.
bool measure(PostgresSession& session, const LargeObjectDescriptor& object, std::uint64_t& size, std::string& error)
{
    if (!object.IsOpen()) return fail(session, "opening the stored content failed", error);
    // The end offset is the size. Seeking back to 0 is needed because the reader reads from the
    // current position; left at the end, it would get no bytes.
    pg_int64 end = lo_lseek64(session.Handle(), object.Fd(), 0, SEEK_END);
    if (end < 0 || lo_lseek64(session.Handle(), object.Fd(), 0, SEEK_SET) != 0)
        return fail(session, "finding the size of the stored content failed", error);
    size = static_cast<std::uint64_t>(end);
    return true;
}

}  // namespace

std::uint64_t PostgresLargeObjectLimit(std::uint64_t blockSize)
{
    // With 8192-byte pages a chunk holds 2048 bytes: 2147483647 × 2048 = 4398046509056 bytes.
    return 0x7FFFFFFFull * (blockSize / 4);
}

bool WritePostgresLargeObject(PostgresSession& session, std::uint64_t size, const IQZDBBackend::ChunkSource& source,
                              unsigned int& oid, std::string& error)
{
    // InvalidOid marks a failed create, with nothing opened yet.
    Oid created = lo_creat(session.Handle(), INV_READ | INV_WRITE);
    if (created == InvalidOid) return fail(session, "creating a large object failed", error);
    LargeObjectDescriptor object(session, created, INV_WRITE);
    if (!object.IsOpen()) return fail(session, "opening the new large object failed", error);
    if (!WriteLargeObjectAhead(session.Handle(), object.Fd(), size, kLargeObjectPieces, source, error)) return false;
    // `oid` is set only after every byte was written, so on failure the caller's value stays
    // unchanged.
    oid = created;
    return true;
}

bool PostgresLargeObjectSize(PostgresSession& session, unsigned int oid, std::uint64_t& size, std::string& error)
{
    // A failed open is reported by measure, which checks IsOpen first.
    LargeObjectDescriptor object(session, oid, INV_READ);
    return measure(session, object, size, error);
}

bool ReadPostgresLargeObject(PostgresSession& session, unsigned int oid,
                             const std::function<void(std::uint64_t size)>& onSize, const IQZDBBackend::ChunkSink& sink,
                             std::string& error)
{
    LargeObjectDescriptor object(session, oid, INV_READ);
    std::uint64_t size = 0;
    if (!measure(session, object, size, error)) return false;
    // The size reaches the caller before any byte, and not at all when measuring fails.
    onSize(size);
    if (ReadLargeObjectAhead(session.Handle(), object.Fd(), size, kLargeObjectPieces, sink, error)) return true;
    // The prefix goes on both a server failure and the sink stopping the transfer.
    error = "reading the stored content failed: " + error;
    return false;
}

}  // namespace qzdb
