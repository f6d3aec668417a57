/*
 * Calls Fs().Write repeatedly, advancing past each partial write until nothing is left; an
 * interrupted write is simply repeated.
 */
#include "qzos/WriteAll.h"

#include <cerrno>

#include "qzos/FileSystem.h"

namespace qzos {

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = Fs().Write(fd, next, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A zero-byte write would otherwise make the loop spin forever.
            if (written == 0) errno = EIO;
            return false;
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace qzos
