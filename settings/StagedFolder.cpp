#include "settings/StagedFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "fw/FileApi.h"
#include "qzos/FileCopy.h"
#include "qzos/FileSystem.h"
#include "settings/FolderEntries.h"
#include "settings/TreeFlush.h"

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

bool isReadOnlyFile(const struct stat& info)
{
    return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

// Adds the read-only files below `folder` (its path relative to the folder being walked is
// `relative`, "" at the top) to `found`, as relative paths. Links are not followed. False when
// a folder or an entry cannot be read: what is in it cannot be kept.
bool readOnlyFiles(const std::string& folder, const std::string& relative, std::vector<std::string>& found)
{
    return ForEachEntry(folder, [&](const char* name) {
        struct stat info;
        const std::string path = folder + "/" + name;
        const std::string below = relative.empty() ? std::string(name) : relative + "/" + name;
        if (qzos::Fs().LinkStat(path.c_str(), &info) != 0) return false;
        if (S_ISDIR(info.st_mode) && !readOnlyFiles(path, below, found)) return false;
        if (isReadOnlyFile(info)) found.push_back(below);
        return true;
    });
}

// Gives the file `from` the second name `to`; where the file system cannot (another file
// system below, or too many names already), copies it. False when neither is possible.
bool linkOrCopy(const std::string& from, const std::string& to)
{
    if (qzos::Fs().Link(from.c_str(), to.c_str()) == 0) return true;
    return (errno == EXDEV || errno == EPERM || errno == EMLINK) && qzos::CopyFile(from, to);
}

// What kind of entry `path` itself (not what a link leads to) is: its S_IFMT bits, 0 when
// nothing is there, -1 when that cannot be told.
int kindOf(const std::string& path)
{
    struct stat info;
    if (qzos::Fs().LinkStat(path.c_str(), &info) == 0) return static_cast<int>(info.st_mode & S_IFMT);
    return errno == ENOENT ? 0 : -1;
}

bool isFolder(const std::string& path)
{
    return kindOf(path) == S_IFDIR;
}

// Flushes the folder `folder` itself, so that a rename inside it is on the disk. Best effort:
// the rename is done either way, and some file systems cannot flush a folder.
void flushFolder(const fs::path& folder)
{
    int fd = qzos::Fs().Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    qzos::Fs().Sync(fd);
    qzos::Fs().Close(fd);
}

}  // namespace

StagedFolder::StagedFolder(const CString& parent, const CString& name)
    : m_parent(parent), m_name(name), m_folder(parent + name), m_stage(besideName(parent, name, "new"))
{
}

StagedFolder::~StagedFolder()
{
    if (m_created) removeTree(m_posixStage);
    removeTree(m_posixReplaced);
}

bool StagedFolder::Create()
{
    if (!WinPathToPosix(m_folder, m_posixFolder) || !WinPathToPosix(m_stage, m_posixStage)) return false;
    const fs::path folder(m_posixFolder);
    RemoveAbandonedStages(folder.parent_path(), folder.filename());
    if (!qzos::MakeFolders(folder.parent_path()) || qzos::Fs().MakeFolder(m_posixStage.c_str(), 0777) != 0)
        return false;
    m_created = true;
    return m_stageLock.Take(m_posixStage, true);
}

bool StagedFolder::CarryReadOnlyFiles()
{
    const int kind = kindOf(m_posixFolder);
    if (kind != S_IFDIR) return kind != -1;
    std::vector<std::string> kept;
    if (!m_replacedLock.Take(m_posixFolder, true) || !readOnlyFiles(m_posixFolder, "", kept)) return false;
    for (const std::string& relative : kept) {
        const std::string place = m_posixStage + "/" + relative;
        const int taken = kindOf(place);
        if (taken == -1) return false;
        if (taken != 0) continue;
        if (!qzos::MakeFolders(fs::path(place).parent_path()) || !linkOrCopy(m_posixFolder + "/" + relative, place))
            return false;
    }
    m_replacedLocked = true;
    return true;
}

bool StagedFolder::Commit()
{
    // Each file and folder is flushed by itself: flushing the whole file system would also
    // wait for everything other programs wrote to it.
    if (!m_created || !FlushTree(m_posixStage) || !putInPlace()) return false;
    flushFolder(fs::path(m_posixFolder).parent_path());
    return true;
}

bool StagedFolder::putInPlace()
{
    CString replaced;
    std::string posixReplaced;
    if (isFolder(m_posixFolder) && (m_replacedLocked || m_replacedLock.Take(m_posixFolder, true)) &&
        qzos::Fs().RenameWith(m_posixStage.c_str(), m_posixFolder.c_str(), RENAME_EXCHANGE) == 0) {
        // The old folder now has the new one's name.
        m_created = false;
        m_replaced = m_stage;
        m_posixReplaced = m_posixStage;
        return true;
    }
    if (kindOf(m_posixFolder) != 0) {
        replaced = besideName(m_parent, m_name, "old");
        if (!WinPathToPosix(replaced, posixReplaced) ||
            qzos::Fs().Rename(m_posixFolder.c_str(), posixReplaced.c_str()) != 0)
            return false;
    }
    if (qzos::Fs().Rename(m_posixStage.c_str(), m_posixFolder.c_str()) != 0) {
        if (!posixReplaced.empty()) qzos::Fs().Rename(posixReplaced.c_str(), m_posixFolder.c_str());
        return false;
    }
    m_created = false;
    m_replaced = replaced;
    m_posixReplaced = posixReplaced;
    return true;
}

}  // namespace qzmodule
