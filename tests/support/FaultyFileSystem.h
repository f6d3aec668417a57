// FaultyFileSystem: a file system that fails one chosen call, for tests of what every
// operation leaves behind when the disk fails at any step (full, broken, or refusing).
//
// While it lives it is the file system in use. It passes every call to the real one and
// numbers them from 1; the call whose number is the chosen one fails with the chosen errno
// without reaching the disk, except that a close, which releases its descriptor whatever
// it answers, closes first and then reports the failure (as a close that lost written
// data does). Every other call is passed on unchanged.
#pragma once

#include <atomic>
#include <string>

#include "qzos/FileSystem.h"

class FaultyFileSystem final : public qzos::FileSystem {
public:
    // Fails call number `failAt` (0: none) with `error`; in use until it goes.
    FaultyFileSystem(int failAt, int error);

    // How many calls were made so far, the failed one included.
    int Calls() const { return m_calls; }
    // The failed call's name and the path it named, if any; empty while none failed.
    const std::string& FailedCall() const { return m_failed; }

    int Open(const char* path, int flags, mode_t mode) override;
    int OpenAt(int folder, const char* name, int flags, mode_t mode) override;
    int Close(int fd) override;
    int Dup(int fd) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override;
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    off_t Seek(int fd, off_t offset, int whence) override;
    int Sync(int fd) override;
    int Lock(int fd, int operation) override;
    int Control(int fd, int command, int argument) override;
    int Stat(const char* path, struct stat* info) override;
    int LinkStat(const char* path, struct stat* info) override;
    int StatFd(int fd, struct stat* info) override;
    int StatAt(int folder, const char* name, struct stat* info, int flags) override;
    int ChangeModeFd(int fd, mode_t mode) override;
    int ChangeModeAt(int folder, const char* name, mode_t mode, int flags) override;
    int MakeFolder(const char* path, mode_t mode) override;
    int RemoveFolder(const char* path) override;
    int Rename(const char* from, const char* to) override;
    int RenameWith(const char* from, const char* to, unsigned flags) override;
    int Link(const char* from, const char* to) override;
    int Unlink(const char* path) override;
    int UnlinkAt(int folder, const char* name, int flags) override;
    DIR* OpenFolder(const char* path) override;
    DIR* OpenFolderFd(int fd) override;
    dirent* ReadFolder(DIR* folder) override;
    int CloseFolder(DIR* folder) override;

private:
    // Numbers a call; true when it is the one to fail (its name and path kept, errno set).
    bool fails(const char* call, const char* path = "");

    qzos::FileSystem& m_real;
    qzos::FileSystemSwap m_swap;
    int m_failAt;
    int m_error;
    std::atomic<int> m_calls{0};  // calls may come from several threads at once
    std::string m_failed;
};
