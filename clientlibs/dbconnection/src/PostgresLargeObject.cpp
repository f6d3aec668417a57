#include "PostgresLargeObject.h"

#include <libpq-fe.h>
#include <libpq/libpq-fs.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "PostgresReadAhead.h"

namespace {

// Bytes moved per call to the server: large enough that round trips do not dominate, small
// enough to be no concern for memory.
constexpr std::size_t kChunkSize = 1024 * 1024;

// An open large-object descriptor, closed when the object goes.
class LargeObjectDescriptor {
public:
    LargeObjectDescriptor(PostgresSession& session, unsigned int oid, int mode)
        : m_conn(session.Handle()), m_fd(lo_open(m_conn, oid, mode))
    {
    }
    ~LargeObjectDescriptor()
    {
        if (m_fd >= 0) lo_close(m_conn, m_fd);
    }
    LargeObjectDescriptor(const LargeObjectDescriptor&) = delete;
    LargeObjectDescriptor& operator=(const LargeObjectDescriptor&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

private:
    PGconn* m_conn;
    int m_fd;
};

bool fail(PostgresSession& session, const char* what, std::string& error)
{
    error = std::string(what) + ": " + session.LastError();
    return false;
}

// Copies exactly `size` bytes from `source` to the open descriptor.
bool copyFromSource(PostgresSession& session, int fd, std::uint64_t size, const IQZDBBackend::ChunkSource& source,
                    std::string& error)
{
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, kChunkSize)));
    for (std::uint64_t done = 0; done < size;) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, buffer.size()));
        long got = source(buffer.data(), want);
        if (got < 0 || static_cast<std::size_t>(got) > want) {
            error = "reading the content failed";
            return false;
        }
        if (got == 0) {
            error = "the content ended after " + std::to_string(done) + " of " + std::to_string(size) + " bytes";
            return false;
        }
        if (lo_write(session.Handle(), fd, buffer.data(), static_cast<std::size_t>(got)) != got)
            return fail(session, "writing the large object failed", error);
        done += static_cast<std::uint64_t>(got);
    }
    return true;
}

// The size of the opened object in `size`, leaving the position at its start.
bool measure(PostgresSession& session, const LargeObjectDescriptor& object, std::uint64_t& size, std::string& error)
{
    if (!object.IsOpen()) return fail(session, "opening the stored content failed", error);
    pg_int64 end = lo_lseek64(session.Handle(), object.Fd(), 0, SEEK_END);
    if (end < 0 || lo_lseek64(session.Handle(), object.Fd(), 0, SEEK_SET) != 0)
        return fail(session, "finding the size of the stored content failed", error);
    size = static_cast<std::uint64_t>(end);
    return true;
}

}  // namespace

std::uint64_t PostgresLargeObjectLimit(std::uint64_t blockSize)
{
    return 0x7FFFFFFFull * (blockSize / 4);
}

bool WritePostgresLargeObject(PostgresSession& session, std::uint64_t size, const IQZDBBackend::ChunkSource& source,
                              unsigned int& oid, std::string& error)
{
    Oid created = lo_creat(session.Handle(), INV_READ | INV_WRITE);
    if (created == InvalidOid) return fail(session, "creating a large object failed", error);
    LargeObjectDescriptor object(session, created, INV_WRITE);
    if (!object.IsOpen()) return fail(session, "opening the new large object failed", error);
    if (!copyFromSource(session, object.Fd(), size, source, error)) return false;
    oid = created;
    return true;
}

bool PostgresLargeObjectSize(PostgresSession& session, unsigned int oid, std::uint64_t& size, std::string& error)
{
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
    onSize(size);
    if (ReadLargeObjectAhead(session.Handle(), object.Fd(), size, kChunkSize, sink, error)) return true;
    error = "reading the stored content failed: " + error;
    return false;
}
