/*
 * Reads a row's stored file path name and sorts the row into one of three kinds. A name that
 * cannot be stored, passes a link, or cannot become a POSIX path means the row can never be here.
 * Otherwise, a regular local copy that can be read counts as held, and its SHA-256 hex is
 * recorded.
 */
#include "settings/HeldCopy.h"

#include <sys/stat.h>

#include <string>

#include "fw/FileApi.h"
#include "qzcore/Names.h"
#include "qzcore/SqlText.h"
#include "qzos/FileSystem.h"
#include "qzos/Sha256.h"
#include "settings/LocalPaths.h"
#include "settings/StatementTemplates.h"
#include "settings/StoredValue.h"

namespace qzmodule {

using namespace qzcore;

bool FindHeldCopy(CQZDBConnect& db, const CString& id, CopyKind& kind, CString& hash)
{
    // This is set before the first read, so a false return also leaves NotHeld. `hash` is assigned
    // only on the held path.
    kind = CopyKind::NotHeld;
    CString pathQuery;
    CString filePathName;
    if (!FormatStatement(kSelectFilePathName, {id}, pathQuery) || !ReadStoredValue(db, pathQuery, filePathName))
        return false;
    std::string path;
    // A copy reached through a link inside the application folder is not this computer's copy.
    if (!IsStorableName(filePathName) || !LinkOnTheWay(LocalCopy(filePathName), true).empty() ||
        !WinPathToPosix(LocalCopy(filePathName), path)) {
        kind = CopyKind::CannotBeHere;
        return true;
    }
    struct stat info;
    std::string hex;
    if (qzos::Fs().Stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !qzos::Sha256OfFile(path, hex).Ok())
        return true;
    kind = CopyKind::Held;
    hash = hex.c_str();
    return true;
}

}  // namespace qzmodule
