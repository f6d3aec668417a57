// Deleting a file, or a folder with everything beneath it, from the local disk.
#include <cstring>

#include "QZUserSettings/QZUserSettingsManage.h"
#include "fw/FileApi.h"

namespace {

// Writes `folder`, `separator` and `name` one after another into `out`. False, when the
// result with its terminating zero would not fit in MAX_PATH bytes.
bool joinPath(char (&out)[MAX_PATH], const char* folder, const char* separator, const char* name)
{
    std::size_t folderLength = std::strlen(folder);
    std::size_t separatorLength = std::strlen(separator);
    std::size_t nameLength = std::strlen(name);
    if (folderLength + separatorLength + nameLength >= MAX_PATH) return false;
    std::memcpy(out, folder, folderLength);
    std::memcpy(out + folderLength, separator, separatorLength);
    std::memcpy(out + folderLength + separatorLength, name, nameLength + 1);
    return true;
}

bool isFolderOrParentEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Calls `deleteChild` on every entry of the open `listing` of `folder`, starting with the
// entry already in `found`, and stops at the first that fails or whose path would not fit
// in MAX_PATH. True when every entry was deleted.
template <typename DeleteChild>
bool deleteEntries(HANDLE listing, WIN32_FIND_DATA& found, const char* folder, DeleteChild deleteChild)
{
    do {
        if (isFolderOrParentEntry(found.cFileName)) continue;
        char child[MAX_PATH];
        if (!joinPath(child, folder, "/", found.cFileName) || deleteChild(child) == 0) return false;
    } while (FindNextFileA(listing, &found));
    return true;
}

}  // namespace

int CQZUserSettingsManage::DelDirTree(char* path, int readOnly)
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

    char pattern[MAX_PATH];
    if (!joinPath(pattern, path, "//*.*", "")) return 0;
    HANDLE listing = FindFirstFileA(pattern, &found);
    if (listing != INVALID_HANDLE_VALUE) {
        bool emptied = deleteEntries(listing, found, path, [&](char* child) { return DelDirTree(child, readOnly); });
        FindClose(listing);
        if (!emptied) return 0;
    }
    return RemoveDirectoryA(path) ? 1 : 0;
}
