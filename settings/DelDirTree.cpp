// Deleting a file, or a folder with everything beneath it, from the local disk.
//
// The starting path is looked up and deleted through the Win32 calls. Below it, each folder is
// worked on through its open descriptor (readdir, fstatat, unlinkat), so that no entry's path
// is converted and walked again by the OS for every call on it: each entry is treated exactly as
// those calls treat the path "folder/name", and the entries their listing leaves out are left
// out here too. An entry whose name holds a backslash, which those calls read as a separator,
// goes back through them.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "QZUserSettings/QZUserSettingsManage.h"
#include "fw/FileApi.h"
#include "fw/Gbk.h"
#include "qzos/FileSystem.h"

namespace {

// The suffix that makes a folder's path into the pattern that lists it; the pattern must fit
// in MAX_PATH characters too.
constexpr char kListingSuffix[] = "//*.*";

int deleteByPath(char* path, int readOnly);

// Writes `folder`, "/" and `name` (GBK) one after another into `out`. False, when the result
// with its terminating zero would not fit in MAX_PATH bytes.
bool joinPath(char (&out)[MAX_PATH], const char* folder, const CString& name)
{
    std::size_t folderLength = std::strlen(folder);
    std::size_t nameLength = static_cast<std::size_t>(name.GetLength());
    if (folderLength + 1 + nameLength >= MAX_PATH) return false;
    std::memcpy(out, folder, folderLength);
    out[folderLength] = '/';
    std::memcpy(out + folderLength + 1, name.c_str(), nameLength + 1);
    return true;
}

bool listingFits(const char* path)
{
    return std::strlen(path) + sizeof kListingSuffix - 1 < MAX_PATH;
}

bool isFolderOrParentEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The owner's write bit clear: read-only, which keeps a file or folder from being deleted.
bool isReadOnly(const struct stat& info)
{
    return (info.st_mode & S_IWUSR) == 0;
}

bool deleteBelow(int folder, const char* path, int readOnly);

// Deletes the folder `name` of the open folder `parent` (`info` its status, `path` its path)
// with everything in it. Nonzero when it is gone.
int deleteFolder(int parent, const char* name, const struct stat& info, const char* path, int readOnly)
{
    if (!listingFits(path)) return 0;
    int folder = qzos::Fs().OpenAt(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        bool emptied = deleteBelow(folder, path, readOnly);
        qzos::Fs().Close(folder);
        if (!emptied) return 0;
    }
    return !isReadOnly(info) && qzos::Fs().UnlinkAt(parent, name, AT_REMOVEDIR) == 0 ? 1 : 0;
}

// Deletes the entry `name` (UTF-8) of the open folder `parent`, whose path is `path`; a link is
// removed as a link. Nonzero when it is gone, or was gone already.
int deleteEntry(int parent, const char* name, struct stat& info, const char* path, int readOnly)
{
    if (S_ISLNK(info.st_mode)) return qzos::Fs().UnlinkAt(parent, name, 0) == 0 ? 1 : 0;
    if (readOnly != 0 && isReadOnly(info)) {
        mode_t writable = (info.st_mode & 07777) | S_IWUSR;
        if (qzos::Fs().ChangeModeAt(parent, name, writable, AT_SYMLINK_NOFOLLOW) == 0) info.st_mode |= S_IWUSR;
    }
    if (S_ISDIR(info.st_mode)) return deleteFolder(parent, name, info, path, readOnly);
    return !isReadOnly(info) && qzos::Fs().UnlinkAt(parent, name, 0) == 0 ? 1 : 0;
}

// Deletes every entry of the open folder `folder` (path `path`), in the order the file system
// lists them, and stops at the first that cannot be deleted or whose path does not fit in
// MAX_PATH. True when every entry was deleted.
bool deleteBelow(int folder, const char* path, int readOnly)
{
    int listing = qzos::Fs().Dup(folder);
    DIR* dir = listing < 0 ? nullptr : qzos::Fs().OpenFolderFd(listing);
    if (dir == nullptr) {
        if (listing >= 0) qzos::Fs().Close(listing);
        return true;
    }
    bool emptied = true;
    while (const dirent* entry = qzos::Fs().ReadFolder(dir)) {
        struct stat info;
        CString gbkName;
        if (isFolderOrParentEntry(entry->d_name) ||
            qzos::Fs().StatAt(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !Utf8ToGbk(entry->d_name, gbkName))
            continue;
        char child[MAX_PATH];
        emptied = joinPath(child, path, gbkName) && (std::strchr(entry->d_name, '\\') != nullptr
                                                         ? deleteByPath(child, readOnly)
                                                         : deleteEntry(folder, entry->d_name, info, child, readOnly));
        if (!emptied) break;
    }
    qzos::Fs().CloseFolder(dir);
    return emptied;
}

// DelDirTree itself, on the path through the Win32 calls.
int deleteByPath(char* path, int readOnly)
{
    WIN32_FIND_DATA found;
    HANDLE lookup = FindFirstFileA(path, &found);
    if (lookup == INVALID_HANDLE_VALUE) return 1;
    FindClose(lookup);

    // The kind is read from the path itself, not from the lookup: a name holding "*" or "?"
    // looks up as a pattern and may have matched some other entry.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 1;
    if (readOnly != 0 && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    // A link is removed as a link: whatever it points to is never entered.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return DeleteFileA(path) ? 1 : 0;

    if (!listingFits(path)) return 0;
    std::string posix;
    int folder = WinPathToPosix(path, posix)
                     ? qzos::Fs().Open(posix.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                     : -1;
    if (folder >= 0) {
        bool emptied = deleteBelow(folder, path, readOnly);
        qzos::Fs().Close(folder);
        if (!emptied) return 0;
    }
    return RemoveDirectoryA(path) ? 1 : 0;
}

}  // namespace

int CQZUserSettingsManage::DelDirTree(char* path, int readOnly)
{
    return deleteByPath(path, readOnly);
}
