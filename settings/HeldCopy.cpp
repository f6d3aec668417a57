#include "settings/HeldCopy.h"

#include <sys/stat.h>

#include <string>

#include "fw/FileApi.h"
#include "qzcore/Names.h"
#include "qzcore/SqlText.h"
#include "qzsave/Sha256.h"
#include "settings/LocalPaths.h"
#include "settings/StatementTemplates.h"

namespace qzmodule {

using namespace qzcore;

bool HashOfHeldCopy(CQZDBConnect& db, const CString& id, CString& hash)
{
    CString pathQuery;
    if (!FormatStatement(kSelectFilePathName, {id}, pathQuery)) return false;
    CString filePathName = db.GetSelectItemData(pathQuery, kDatabaseName);
    std::string path;
    struct stat info;
    if (!IsStorableName(filePathName) || !WinPathToPosix(LocalCopy(filePathName), path) ||
        stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::string hex;
    std::string error;
    if (!Sha256OfFile(path, hex, error)) return false;
    hash = hex.c_str();
    return true;
}

}  // namespace qzmodule
