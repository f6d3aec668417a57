/*
 * Keeps per-user content hashes in a JSON file. The constructor reads the file, and Set and Forget
 * queue changes in memory that HashOf and Names already see. Save merges those changes into a
 * fresh read of the file under an exclusive lock, then replaces the file by rename. Changes saved
 * by another run in between survive, because only this object's own changes are applied on top.
 */
#include "LocalRecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace qzsettings {

namespace fs = std::filesystem;

namespace {

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool Fail(std::string& error, const std::string& what)
{
    error = what + ": " + std::strerror(errno);
    return false;
}

// Writes `text` to a new file at `path` and flushes it to the disk.
bool WriteDurably(const std::string& path, const std::string& text, std::string& error)
{
    Descriptor fd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.get() < 0) return Fail(error, "cannot create " + path);
    // write may store fewer bytes than asked or be interrupted by a signal, so it is repeated
    // until all of `text` is written.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = write(fd.get(), text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return Fail(error, "cannot write " + path);
        done += static_cast<std::size_t>(wrote);
    }
    // The content must reach the disk before the rename in Save exposes it under the record's
    // name.
    if (fsync(fd.get()) != 0) return Fail(error, "cannot write " + path);
    return true;
}

void FlushFolder(const std::string& folder)
{
    Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Makes the rename durable; a failure is ignored, since the new record is already in place.
    if (fd.get() >= 0) fsync(fd.get());
}

}  // namespace

LocalRecord::LocalRecord(const std::string& appPath, const std::string& user)
    : m_folder(StateFolder(appPath)), m_path(m_folder + "/" + user + ".record")
{
    Read();
}

std::string LocalRecord::StateFolder(const std::string& appPath)
{
    return appPath + "/.qzsettings";
}

void LocalRecord::Read()
{
    m_hashes.clear();
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions turns damaged text into a discarded value, which fails the checks
    // below and leaves the record empty; entries whose hash is not a string are skipped.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object() || !json.contains("files") || !json["files"].is_object()) return;
    for (const auto& [name, hash] : json["files"].items())
        if (hash.is_string()) m_hashes[name] = hash.get<std::string>();
}

std::optional<std::string> LocalRecord::HashOf(const std::string& filePathName) const
{
    // A pending change wins over the file: a forgotten name yields no hash even when the file
    // still holds one.
    const auto change = m_changes.find(filePathName);
    if (change != m_changes.end()) return change->second;
    const auto found = m_hashes.find(filePathName);
    if (found == m_hashes.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> LocalRecord::Names() const
{
    std::vector<std::string> names;
    // Recorded names come first, less those forgotten, then names only set through this object,
    // each group in sorted order.
    for (const auto& [name, hash] : m_hashes)
        if (HashOf(name)) names.push_back(name);
    for (const auto& [name, hash] : m_changes)
        if (hash && !m_hashes.count(name)) names.push_back(name);
    return names;
}

void LocalRecord::Set(const std::string& filePathName, const std::string& hash)
{
    m_changes[filePathName] = hash;
}

void LocalRecord::Forget(const std::string& filePathName)
{
    m_changes[filePathName] = std::nullopt;
}

bool LocalRecord::Save(std::string& error)
{
    std::error_code made;
    fs::create_directories(m_folder, made);
    if (made) {
        error = "cannot create " + m_folder + ": " + made.message();
        return false;
    }
    // The lock is a separate file because the record itself is replaced by rename, and a lock on
    // it would stay with the old file; the lock is released when `lock` closes at return.
    Descriptor lock(open((m_path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0) return Fail(error, "cannot lock " + m_path);
    while (flock(lock.get(), LOCK_EX) != 0)
        if (errno != EINTR) return Fail(error, "cannot lock " + m_path);
    // Reading again under the lock picks up other runs' saves: with Set("a", h) and Forget("b")
    // pending, the file gains a and loses b while keeping everything else.
    Read();
    for (const auto& [name, hash] : m_changes) {
        if (hash)
            m_hashes[name] = *hash;
        else
            m_hashes.erase(name);
    }
    nlohmann::json json;
    json["files"] = nlohmann::json::object();
    for (const auto& [name, hash] : m_hashes) json["files"][name] = hash;
    const std::string temporary = m_path + ".new";
    if (!WriteDurably(temporary, json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", error))
        return false;
    if (rename(temporary.c_str(), m_path.c_str()) != 0) return Fail(error, "cannot replace " + m_path);
    FlushFolder(m_folder);
    // Changes are cleared only on success, so a failed Save can be called again with them still
    // pending.
    m_changes.clear();
    return true;
}

}  // namespace qzsettings
