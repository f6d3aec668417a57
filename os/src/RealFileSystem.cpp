// The operating system's own file calls behind the file-system interface.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "qzos/FileSystem.h"

namespace qzos {

namespace {

// Each member forwards its arguments unchanged to the POSIX call of matching purpose and returns
// its result, so failures come back as -1 or null with errno set by the system.
class PosixFileSystem final : public FileSystem {
public:
    int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    int OpenAt(int folder, const char* name, int flags, mode_t mode) override
    {
        return ::openat(folder, name, flags, mode);
    }
    int Close(int fd) override { return ::close(fd); }
    // F_DUPFD_CLOEXEC with minimum 0 gives the lowest free descriptor, like dup, but with
    // close-on-exec already set.
    int Dup(int fd) override { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
    ssize_t Read(int fd, void* buffer, std::size_t size) override { return ::read(fd, buffer, size); }
    ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override
    {
        return ::pread(fd, buffer, size, offset);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
    off_t Seek(int fd, off_t offset, int whence) override { return ::lseek(fd, offset, whence); }
    int Sync(int fd) override { return ::fsync(fd); }
    int Lock(int fd, int operation) override { return ::flock(fd, operation); }
    int Control(int fd, int command, int argument) override { return ::fcntl(fd, command, argument); }

    int Stat(const char* path, struct stat* info) override { return ::stat(path, info); }
    int LinkStat(const char* path, struct stat* info) override { return ::lstat(path, info); }
    int StatFd(int fd, struct stat* info) override { return ::fstat(fd, info); }
    int StatAt(int folder, const char* name, struct stat* info, int flags) override
    {
        return ::fstatat(folder, name, info, flags);
    }
    int ChangeModeFd(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int ChangeModeAt(int folder, const char* name, mode_t mode, int flags) override
    {
        return ::fchmodat(folder, name, mode, flags);
    }

    int MakeFolder(const char* path, mode_t mode) override { return ::mkdir(path, mode); }
    int RemoveFolder(const char* path) override { return ::rmdir(path); }
    int Rename(const char* from, const char* to) override { return ::rename(from, to); }
    int RenameWith(const char* from, const char* to, unsigned flags) override
    {
        // AT_FDCWD on both sides resolves relative paths against the current directory, as rename
        // does; `flags` carries renameat2's options.
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
    }
    int Link(const char* from, const char* to) override { return ::link(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
    int UnlinkAt(int folder, const char* name, int flags) override { return ::unlinkat(folder, name, flags); }

    DIR* OpenFolder(const char* path) override { return ::opendir(path); }
    DIR* OpenFolderFd(int fd) override { return ::fdopendir(fd); }
    dirent* ReadFolder(DIR* folder) override { return ::readdir(folder); }
    int CloseFolder(DIR* folder) override { return ::closedir(folder); }
};

std::atomic<FileSystem*>& inUse()
{
    // A function-local static is initialised once, thread-safely, on first use, and starts at the
    // real file system, so Fs() works before any swap.
    static std::atomic<FileSystem*> current{&RealFileSystem()};
    return current;
}

}  // namespace

FileSystem::~FileSystem() = default;

FileSystem& RealFileSystem()
{
    // Also a function-local static, so it exists before inUse's initialiser takes its address.
    static PosixFileSystem real;
    return real;
}

FileSystem& Fs()
{
    // Acquire pairs with the release and exchange in FileSystemSwap, so whatever a thread set up
    // in a replacement before installing it is visible to threads that load it.
    return *inUse().load(std::memory_order_acquire);
}

// The exchange hands back the pointer it replaced in one step. Swaps therefore behave as a stack:
// ending them out of reverse order reinstalls a file system that an inner swap had replaced.
FileSystemSwap::FileSystemSwap(FileSystem& replacement)
    : m_previous(inUse().exchange(&replacement, std::memory_order_acq_rel))
{
}

FileSystemSwap::~FileSystemSwap()
{
    // Restores what this swap replaced, not the real file system, so nested swaps unwind one level
    // at a time.
    inUse().store(m_previous, std::memory_order_release);
}

}  // namespace qzos
