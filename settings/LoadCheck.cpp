// The load check: does this computer hold the user's stored settings?
#include "QZPDMFC.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "qzcore/Names.h"
#include "qzcore/SqlText.h"
#include "settings/LocalPaths.h"
#include "settings/MachineName.h"
#include "settings/Prologue.h"
#include "settings/StatementTemplates.h"

using namespace qzcore;
using namespace qzmodule;

namespace {

// The name the check looks for when the computer has no usable name of its own. No computer
// writes it, so every row then counts as missing, unless some computer is really named so.
constexpr const char kNoMachineName[] = "NoName";

}  // namespace

int CQZUserSettingsManage::SettingsIsLoaded(CString logName)
{
    CQZDBConnect* db = RunPrologue(logName);
    if (db == nullptr) return 0;
    CString machine = kNoMachineName;
    GetMachineName(machine);
    CString statement;
    if (!FormatStatement(kCountMissingRows, {logName, machine}, statement)) return 0;
    // Rows missing here answer no, and so does a count the database could not give (the
    // connection reports that as a negative count): a check that could not run must not
    // tell the caller to skip the download.
    if (db->GetRecordCount(statement, kDatabaseName) != 0) return 0;
    CFileName folder(UserSettingsFolder(logName));
    return folder.Exist() ? 1 : 0;
}
