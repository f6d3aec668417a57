/*
 * Copies a file that reports size 0 but still gives bytes into an unnamed temporary file, so an
 * upload learns the real size before it starts. SpoolIfUnsized reads one chunk to test for content
 * and opens the temporary file only then. It streams the rest through a fixed 1 MiB buffer,
 * rewinds the copy, and swaps it into the caller's descriptor and size.
 */
#include "Spool.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "qzos/FileSystem.h"
#include "qzos/WriteAll.h"

namespace qzsave {

namespace {

constexpr std::size_t kChunkSize = 1 << 20;

// Reads up to `capacity` bytes, retrying when interrupted. -1 on error.
ssize_t readSome(int fd, char* buffer, std::size_t capacity)
{
    ssize_t got;
    do {
        got = qzos::Fs().Read(fd, buffer, capacity);
    } while (got < 0 && errno == EINTR);
    return got;
}

// An unnamed file in the temporary folder: it disappears with its last descriptor.
qzos::UniqueFd unnamedTemporary()
{
    const char* folder = std::getenv("TMPDIR");
    // O_TMPFILE gives a file with no name in the folder. TMPDIR is used when it is set and
    // non-empty, else /tmp.
    return qzos::UniqueFd(qzos::Fs().Open(folder && *folder ? folder : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
}

}  // namespace

qzos::Status SpoolIfUnsized(qzos::UniqueFd& fd, std::uint64_t& size)
{
    if (size != 0) return qzos::Status();
    std::vector<char> buffer(kChunkSize);
    ssize_t got = readSome(fd.get(), buffer.data(), buffer.size());
    if (got < 0) return qzos::Status::FromErrno("cannot read the file", errno);
    // An empty first read means the file really is empty: size stays 0 and no temporary file is
    // made.
    if (got == 0) return qzos::Status();
    qzos::UniqueFd spool = unnamedTemporary();
    if (!spool.valid())
        return qzos::Status::FromErrno("cannot create a temporary file for a file of unknown size", errno);
    std::uint64_t copied = 0;
    for (; got > 0; got = readSome(fd.get(), buffer.data(), buffer.size())) {
        if (!qzos::WriteAll(spool.get(), buffer.data(), static_cast<std::size_t>(got)))
            return qzos::Status::FromErrno("cannot write the temporary file", errno);
        copied += static_cast<std::uint64_t>(got);
    }
    if (got < 0) return qzos::Status::FromErrno("cannot read the file", errno);
    // Rewound so that the upload reads the copy from its first byte.
    if (qzos::Fs().Seek(spool.get(), 0, SEEK_SET) != 0)
        return qzos::Status::FromErrno("cannot read the temporary file", errno);
    fd = std::move(spool);
    size = copied;
    return qzos::Status();
}

}  // namespace qzsave
