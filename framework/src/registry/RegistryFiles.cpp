// The roots' files: the folder, reading, and replacing a file whole under the root's lock.
#include "RegistryFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "fw/WinReg.h"

namespace fw {

namespace {

std::mutex g_folderLock;
std::string g_folder;  // set by QzSetRegistryFolder; empty: the environment or the default

std::string registryFolder()
{
    {
        std::lock_guard<std::mutex> guard(g_folderLock);
        if (!g_folder.empty()) return g_folder;
    }
    if (const char* dir = std::getenv("QZ_REGISTRY_DIR"); dir != nullptr && *dir != '\0') return dir;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/')
        return std::string(state) + "/qzusersettings/registry";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/state/qzusersettings/registry";
}

// Reads the whole of an open file; false on a read error.
bool readAll(int fd, std::string& text)
{
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

LONG readFile(const std::string& path, RegistryHive& hive)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        hive = RegistryHive{};
        return errno == ENOENT ? ERROR_SUCCESS : ERROR_CANTREAD;
    }
    std::string text;
    const bool read = readAll(fd, text);
    ::close(fd);
    if (!read) return ERROR_CANTREAD;
    return parseHive(text, hive) ? ERROR_SUCCESS : ERROR_BADDB;
}

// The root's lock file, held exclusively while the object lives.
class WriterLock {
public:
    explicit WriterLock(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (m_fd < 0) return;
        int locked;
        do {
            locked = ::flock(m_fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~WriterLock()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Temporaries that writers of this root left when they died; only called under the lock,
// when no writer of the root is at work.
void removeLeftTemporaries(const std::string& folder, const std::string& fileName)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > fileName.size() + 5 && name.compare(0, fileName.size() + 1, fileName + ".") == 0 &&
            name.compare(name.size() - 4, 4, ".tmp") == 0) {
            ::unlink(entry.path().c_str());
        }
    }
}

// Writes the text to a temporary beside `path`, flushes it and renames it over `path`.
bool replaceFile(const std::string& folder, const std::string& path, const std::string& text)
{
    const std::string temporary = path + '.' + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

bool rootName(HKEY root, std::string& name)
{
    const auto value = reinterpret_cast<ULONG_PTR>(root);
    if (value == 0x80000000u)
        name = "HKEY_CLASSES_ROOT";
    else if (value == 0x80000001u)
        name = "HKEY_CURRENT_USER";
    else if (value == 0x80000002u)
        name = "HKEY_LOCAL_MACHINE";
    else if (value == 0x80000003u)
        name = "HKEY_USERS";
    else if (value == 0x80000005u)
        name = "HKEY_CURRENT_CONFIG";
    else
        return false;
    return true;
}

LONG readHive(HKEY root, RegistryHive& hive)
{
    std::string name;
    if (!rootName(root, name)) return ERROR_INVALID_HANDLE;
    // A writer replaces the file by renaming a whole new one over it, so a reader sees the
    // old file or the new one, never a mixture, without taking the lock.
    return readFile(registryFolder() + '/' + name + ".reg", hive);
}

LONG changeHive(HKEY root, const std::function<LONG(RegistryHive& hive, bool& changed)>& change)
{
    std::string name;
    if (!rootName(root, name)) return ERROR_INVALID_HANDLE;
    const std::string folder = registryFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const WriterLock lock(folder + '/' + name + ".lock");
    if (!lock.held()) return ERROR_CANTWRITE;
    const std::string path = folder + '/' + name + ".reg";
    RegistryHive hive;
    if (const LONG read = readFile(path, hive); read != ERROR_SUCCESS) return read;
    bool changed = false;
    if (const LONG result = change(hive, changed); result != ERROR_SUCCESS || !changed) return result;
    removeLeftTemporaries(folder, name + ".reg");
    return replaceFile(folder, path, formatHive(hive)) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

}  // namespace fw

void QzSetRegistryFolder(const char* folder)
{
    std::lock_guard<std::mutex> guard(fw::g_folderLock);
    fw::g_folder = folder != nullptr ? folder : "";
}
