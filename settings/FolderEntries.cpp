#include "settings/FolderEntries.h"

#include <dirent.h>

#include <cerrno>

#include "qzos/FileSystem.h"

namespace qzmodule {

namespace {

bool isDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

bool ForEachEntry(const std::string& folder, const std::function<bool(const char* name)>& take)
{
    DIR* dir = qzos::Fs().OpenFolder(folder.c_str());
    if (dir == nullptr) return false;
    bool taken = true;
    for (;;) {
        // readdir answers null both at the end and on a failure; only a failure sets errno.
        errno = 0;
        const dirent* entry = qzos::Fs().ReadFolder(dir);
        if (entry == nullptr) {
            taken = errno == 0;
            break;
        }
        if (isDotEntry(entry->d_name)) continue;
        taken = take(entry->d_name);
        if (!taken) break;
    }
    const int error = errno;
    qzos::Fs().CloseFolder(dir);
    errno = error;
    return taken;
}

}  // namespace qzmodule
