/*
 * Routes each file system call through fails. For the chosen number, fails sets errno and keeps
 * the call's name, and the wrapper then returns -1 or null without touching the disk. Close and
 * CloseFolder are the exceptions: they release the real resource first and only then report the
 * failure. The counter is atomic, so calls from several threads share one numbering.
 */
#include "support/FaultyFileSystem.h"

#include <cerrno>

// m_real is declared before m_swap, so it is initialised first and captures the file system that
// was in use before the swap makes this object current.
FaultyFileSystem::FaultyFileSystem(int failAt, int error)
    : m_real(qzos::Fs()), m_swap(*this), m_failAt(failAt), m_error(error)
{
}

bool FaultyFileSystem::fails(const char* call, const char* path)
{
    // Because the counter is atomic, only one of several concurrent calls can get the chosen
    // number, so only that thread writes m_failed and errno.
    if (++m_calls != m_failAt) return false;
    // Calls without a path use the default empty string and are kept as the bare name, such as
    // "fsync"; calls with a path are kept as "open a.ini".
    m_failed = std::string(call) + (*path != '\0' ? std::string(" ") + path : std::string());
    // errno is set so that a caller reading errno after the -1 sees the chosen error, as it would
    // after a real failing call.
    errno = m_error;
    return true;
}

int FaultyFileSystem::Open(const char* path, int flags, mode_t mode)
{
    return fails("open", path) ? -1 : m_real.Open(path, flags, mode);
}

int FaultyFileSystem::OpenAt(int folder, const char* name, int flags, mode_t mode)
{
    return fails("openat", name) ? -1 : m_real.OpenAt(folder, name, flags, mode);
}

int FaultyFileSystem::Close(int fd)
{
    // The descriptor is closed for real before the check, so a failed close leaks nothing, and the
    // real result is passed back when this call is not the chosen one.
    int answer = m_real.Close(fd);
    return fails("close") ? -1 : answer;
}

int FaultyFileSystem::Dup(int fd)
{
    return fails("dup") ? -1 : m_real.Dup(fd);
}

ssize_t FaultyFileSystem::Read(int fd, void* buffer, std::size_t size)
{
    return fails("read") ? -1 : m_real.Read(fd, buffer, size);
}

ssize_t FaultyFileSystem::ReadAt(int fd, void* buffer, std::size_t size, off_t offset)
{
    return fails("pread") ? -1 : m_real.ReadAt(fd, buffer, size, offset);
}

ssize_t FaultyFileSystem::Write(int fd, const void* data, std::size_t size)
{
    // A chosen write fails before any byte goes out; no partial write is simulated.
    return fails("write") ? -1 : m_real.Write(fd, data, size);
}

off_t FaultyFileSystem::Seek(int fd, off_t offset, int whence)
{
    return fails("lseek") ? -1 : m_real.Seek(fd, offset, whence);
}

int FaultyFileSystem::Sync(int fd)
{
    // A chosen fsync returns without syncing, so earlier writes are left unsynced.
    return fails("fsync") ? -1 : m_real.Sync(fd);
}

int FaultyFileSystem::Lock(int fd, int operation)
{
    return fails("flock") ? -1 : m_real.Lock(fd, operation);
}

int FaultyFileSystem::Control(int fd, int command, int argument)
{
    return fails("fcntl") ? -1 : m_real.Control(fd, command, argument);
}

int FaultyFileSystem::Stat(const char* path, struct stat* info)
{
    return fails("stat", path) ? -1 : m_real.Stat(path, info);
}

int FaultyFileSystem::LinkStat(const char* path, struct stat* info)
{
    return fails("lstat", path) ? -1 : m_real.LinkStat(path, info);
}

int FaultyFileSystem::StatFd(int fd, struct stat* info)
{
    return fails("fstat") ? -1 : m_real.StatFd(fd, info);
}

int FaultyFileSystem::StatAt(int folder, const char* name, struct stat* info, int flags)
{
    return fails("fstatat", name) ? -1 : m_real.StatAt(folder, name, info, flags);
}

int FaultyFileSystem::ChangeModeFd(int fd, mode_t mode)
{
    return fails("fchmod") ? -1 : m_real.ChangeModeFd(fd, mode);
}

int FaultyFileSystem::ChangeModeAt(int folder, const char* name, mode_t mode, int flags)
{
    return fails("fchmodat", name) ? -1 : m_real.ChangeModeAt(folder, name, mode, flags);
}

int FaultyFileSystem::MakeFolder(const char* path, mode_t mode)
{
    return fails("mkdir", path) ? -1 : m_real.MakeFolder(path, mode);
}

int FaultyFileSystem::RemoveFolder(const char* path)
{
    return fails("rmdir", path) ? -1 : m_real.RemoveFolder(path);
}

int FaultyFileSystem::Rename(const char* from, const char* to)
{
    // Rename-style calls keep only the source path in the failed call's name.
    return fails("rename", from) ? -1 : m_real.Rename(from, to);
}

int FaultyFileSystem::RenameWith(const char* from, const char* to, unsigned flags)
{
    return fails("renameat2", from) ? -1 : m_real.RenameWith(from, to, flags);
}

int FaultyFileSystem::Link(const char* from, const char* to)
{
    return fails("link", from) ? -1 : m_real.Link(from, to);
}

int FaultyFileSystem::Unlink(const char* path)
{
    return fails("unlink", path) ? -1 : m_real.Unlink(path);
}

int FaultyFileSystem::UnlinkAt(int folder, const char* name, int flags)
{
    return fails("unlinkat", name) ? -1 : m_real.UnlinkAt(folder, name, flags);
}

DIR* FaultyFileSystem::OpenFolder(const char* path)
{
    // Folder calls report failure with null, the form the real calls use, rather than -1.
    return fails("opendir", path) ? nullptr : m_real.OpenFolder(path);
}

DIR* FaultyFileSystem::OpenFolderFd(int fd)
{
    return fails("fdopendir") ? nullptr : m_real.OpenFolderFd(fd);
}

dirent* FaultyFileSystem::ReadFolder(DIR* folder)
{
    // For readdir, null also means the end of the folder, so only errno tells the injected failure
    // apart from the end.
    return fails("readdir") ? nullptr : m_real.ReadFolder(folder);
}

int FaultyFileSystem::CloseFolder(DIR* folder)
{
    // As with Close, the folder is released before the failure is reported.
    int answer = m_real.CloseFolder(folder);
    return fails("closedir") ? -1 : answer;
}
