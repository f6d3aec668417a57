#include "Spool.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "qzos/FileSystem.h"
#include "qzos/WriteAll.h"

namespace {

constexpr std::size_t kChunkSize = 1 << 20;

// Takes errno at once, then builds the reason from it. Always false.
bool failWithErrno(const std::string& what, std::string& error, int& code)
{
    code = errno;
    error = what + ": " + std::strerror(code);
    return false;
}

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
    return qzos::UniqueFd(qzos::Fs().Open(folder && *folder ? folder : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
}

}  // namespace

bool SpoolIfUnsized(qzos::UniqueFd& fd, std::uint64_t& size, std::string& error, int& code)
{
    if (size != 0) return true;
    std::vector<char> buffer(kChunkSize);
    ssize_t got = readSome(fd.get(), buffer.data(), buffer.size());
    if (got < 0) return failWithErrno("cannot read the file", error, code);
    if (got == 0) return true;
    qzos::UniqueFd spool = unnamedTemporary();
    if (!spool.valid()) return failWithErrno("cannot create a temporary file for a file of unknown size", error, code);
    std::uint64_t copied = 0;
    for (; got > 0; got = readSome(fd.get(), buffer.data(), buffer.size())) {
        if (!qzos::WriteAll(spool.get(), buffer.data(), static_cast<std::size_t>(got)))
            return failWithErrno("cannot write the temporary file", error, code);
        copied += static_cast<std::uint64_t>(got);
    }
    if (got < 0) return failWithErrno("cannot read the file", error, code);
    if (qzos::Fs().Seek(spool.get(), 0, SEEK_SET) != 0)
        return failWithErrno("cannot read the temporary file", error, code);
    fd = std::move(spool);
    size = copied;
    return true;
}
