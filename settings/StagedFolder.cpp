#include "settings/StagedFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "fw/FileApi.h"

namespace fs = std::filesystem;

namespace qzmodule {

namespace {

// A name part that no other run picks: 16 random hex digits.
std::string randomPart()
{
    std::random_device seed;
    std::mt19937_64 generator((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

// A folder of `parent` named ".qz-<what>-<name>-<random>".
CString besideName(const CString& parent, const CString& name, const char* what)
{
    return parent + StageName(name.c_str(), what, randomPart()).c_str();
}

// Removes `path` with everything in it, whatever the names inside; errors are ignored, as
// what stays is only a leftover of this program's own.
void removeTree(const std::string& path)
{
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
}

bool isReadOnlyFile(const fs::path& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

// The read-only files below `folder`.
std::vector<fs::path> readOnlyFiles(const std::string& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (isReadOnlyFile(it->path())) found.push_back(it->path());
    return found;
}

// Flushes the folder `folder` itself, so that a rename inside it is on the disk. Best effort:
// the rename is done either way, and some file systems cannot flush a folder.
void flushFolder(const fs::path& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// True when the open folder `folder` holds no entry; false also when it cannot be read.
bool isEmptyFolder(int folder)
{
    int listing = dup(folder);
    DIR* dir = listing < 0 ? nullptr : fdopendir(listing);
    if (dir == nullptr) {
        if (listing >= 0) close(listing);
        return false;
    }
    int entries = 0;
    while (entries <= 2 && readdir(dir) != nullptr) ++entries;
    closedir(dir);
    return entries <= 2;
}

// Flushes the open new folder `folder` with everything in it. One flush of the whole file
// system writes its files and folders in one go, where flushing them one by one would wait
// for the disk once for each; the descriptor was opened before the first file was written,
// so that a failure to write any of them since is reported here. An empty folder is flushed
// alone, so that emptying the user settings folder does not wait for what other programs
// have written.
bool flushStage(int folder)
{
    return (isEmptyFolder(folder) ? fsync(folder) : syncfs(folder)) == 0;
}

}  // namespace

StagedFolder::StagedFolder(const CString& parent, const CString& name)
    : m_parent(parent), m_name(name), m_folder(parent + name), m_stage(besideName(parent, name, "new"))
{
}

StagedFolder::~StagedFolder()
{
    if (m_stageFd >= 0) close(m_stageFd);
    if (m_created) removeTree(m_posixStage);
    removeTree(m_posixReplaced);
}

bool StagedFolder::Create()
{
    if (!WinPathToPosix(m_folder, m_posixFolder) || !WinPathToPosix(m_stage, m_posixStage)) return false;
    const fs::path folder(m_posixFolder);
    RemoveAbandonedStages(folder.parent_path(), folder.filename());
    std::error_code error;
    fs::create_directories(folder.parent_path(), error);
    if (error || !fs::create_directory(m_posixStage, error) || error) return false;
    m_created = true;
    m_stageFd = open(m_posixStage.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return m_stageFd >= 0 && m_stageLock.Take(m_posixStage, true);
}

void StagedFolder::KeepReadOnlyFiles()
{
    if (m_posixReplaced.empty()) return;
    for (const fs::path& file : readOnlyFiles(m_posixReplaced)) {
        std::error_code error;
        const fs::path place = fs::path(m_posixFolder) / fs::relative(file, m_posixReplaced, error);
        if (error || fs::symlink_status(place, error).type() != fs::file_type::not_found) continue;
        fs::create_directories(place.parent_path(), error);
        fs::rename(file, place, error);
    }
}

bool StagedFolder::Commit()
{
    if (m_stageFd < 0 || !flushStage(m_stageFd) || !putInPlace()) return false;
    flushFolder(fs::path(m_posixFolder).parent_path());
    return true;
}

bool StagedFolder::putInPlace()
{
    std::error_code error;
    CString replaced;
    std::string posixReplaced;
    if (fs::symlink_status(m_posixFolder, error).type() == fs::file_type::directory &&
        m_replacedLock.Take(m_posixFolder, true) &&
        renameat2(AT_FDCWD, m_posixStage.c_str(), AT_FDCWD, m_posixFolder.c_str(), RENAME_EXCHANGE) == 0) {
        // The old folder now has the new one's name.
        m_created = false;
        m_replaced = m_stage;
        m_posixReplaced = m_posixStage;
        return true;
    }
    if (fs::symlink_status(m_posixFolder, error).type() != fs::file_type::not_found) {
        replaced = besideName(m_parent, m_name, "old");
        if (!WinPathToPosix(replaced, posixReplaced)) return false;
        fs::rename(m_posixFolder, posixReplaced, error);
        if (error) return false;
    }
    fs::rename(m_posixStage, m_posixFolder, error);
    if (error) {
        std::error_code ignored;
        if (!posixReplaced.empty()) fs::rename(posixReplaced, m_posixFolder, ignored);
        return false;
    }
    m_created = false;
    m_replaced = replaced;
    m_posixReplaced = posixReplaced;
    return true;
}

}  // namespace qzmodule
