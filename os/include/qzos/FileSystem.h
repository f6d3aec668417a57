// The file-system calls that the settings work makes, behind one narrow interface, so that a
// test can put in a version that fails any one of them, the way it can fail any database call.
//
// Each call does what its POSIX namesake does and answers the same way: -1 (or nullptr) with
// errno set when it fails. Descriptors and folder streams belong to the caller, who closes
// them through the same file system.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

#include "qzos/Export.h"

namespace qzos {

class QZOS_API FileSystem {
public:
    virtual ~FileSystem();

    virtual int Open(const char* path, int flags, mode_t mode = 0) = 0;
    virtual int OpenAt(int folder, const char* name, int flags, mode_t mode = 0) = 0;
    // Releases `fd` whatever the answer, as close(2) does on Linux.
    virtual int Close(int fd) = 0;
    virtual int Dup(int fd) = 0;
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) = 0;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
    virtual off_t Seek(int fd, off_t offset, int whence) = 0;
    virtual int Sync(int fd) = 0;
    virtual int Lock(int fd, int operation) = 0;
    // fcntl(2) with an int argument (or none).
    virtual int Control(int fd, int command, int argument = 0) = 0;

    virtual int Stat(const char* path, struct stat* info) = 0;
    virtual int LinkStat(const char* path, struct stat* info) = 0;
    virtual int StatFd(int fd, struct stat* info) = 0;
    virtual int StatAt(int folder, const char* name, struct stat* info, int flags) = 0;
    virtual int ChangeModeFd(int fd, mode_t mode) = 0;
    virtual int ChangeModeAt(int folder, const char* name, mode_t mode, int flags) = 0;

    virtual int MakeFolder(const char* path, mode_t mode) = 0;
    virtual int RemoveFolder(const char* path) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    // renameat2(2) with AT_FDCWD on both sides: RENAME_EXCHANGE, RENAME_NOREPLACE.
    virtual int RenameWith(const char* from, const char* to, unsigned flags) = 0;
    // A second name `to` for the file `from` (link(2)).
    virtual int Link(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
    virtual int UnlinkAt(int folder, const char* name, int flags) = 0;

    virtual DIR* OpenFolder(const char* path) = 0;
    // Takes `fd` over: closing the stream closes it.
    virtual DIR* OpenFolderFd(int fd) = 0;
    // nullptr at the end of the listing (errno unchanged) or on a failure (errno set).
    virtual dirent* ReadFolder(DIR* folder) = 0;
    virtual int CloseFolder(DIR* folder) = 0;
};

// The file system in use: the real one, unless a test put another in its place.
QZOS_API FileSystem& Fs();

// The real file system, the operating system's own calls.
QZOS_API FileSystem& RealFileSystem();

// Puts `replacement` in use while it lives (for tests) and then the one before it again. The
// swap itself is not ordered against file work on other threads: make it while none runs.
class QZOS_API FileSystemSwap {
public:
    explicit FileSystemSwap(FileSystem& replacement);
    ~FileSystemSwap();
    FileSystemSwap(const FileSystemSwap&) = delete;
    FileSystemSwap& operator=(const FileSystemSwap&) = delete;

private:
    FileSystem* m_previous;
};

}  // namespace qzos
