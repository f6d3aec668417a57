// Download marks: this computer's entry in the download lists of a user's rows.
#include "fw/CStringArray.h"
#include "settings/DownloadList.h"
#include "settings/MachineName.h"
#include "settings/Messages.h"
#include "settings/Prologue.h"
#include "settings/QZUserSettingsManage.h"
#include "settings/SqlText.h"
#include "settings/StatementTemplates.h"

using namespace qzsettings;

namespace {

// How often one row's list is written again when other computers keep changing it between
// the read and the write.
constexpr int kMaxWrites = 100;

// Brings the list of row `id` to the wanted state: holding the entry of `machine` (flag
// nonzero) or not holding it (flag 0).
//
// Other computers may be marking the same row at the same moment. Each write therefore
// applies only while the list is still the one it was computed from, and the list is read
// again after every write: when the write did not apply because another computer's entry came
// in between, the change is made again on the newer list. So no computer's entry is lost.
// False when a write fails, or the list kept changing under every write.
bool markRow(CQZDBConnect& db, int flag, const CString& machine, const CString& id)
{
    CString readQuery;
    if (!FormatStatement(kSelectUpdateComputer, {id}, readQuery)) return false;
    for (int writes = 0;; ++writes) {
        CString list = db.GetSelectItemData(readQuery, kDatabaseName);
        if (HasEntry(list, machine) == (flag != 0)) return true;
        if (writes == kMaxWrites) return false;
        CString wanted = flag != 0 ? WithEntry(list, machine) : WithoutEntry(list, machine);
        CString update;
        if (!FormatStatement(kUpdateComputerIfUnchanged, {wanted, id, list}, update)) return false;
        if (db.ExecuteSQLStatement(update, kDatabaseName) == 0) return false;
    }
}

}  // namespace

int CQZUserSettingsManage::SetLoadedFlag(int flag, CString logName)
{
    CQZDBConnect* db = RunPrologue(logName);
    if (db == nullptr) return 0;
    CString machine;
    CString idQuery;
    if (!GetMachineName(machine) || !FormatStatement(kSelectUserIds, {logName}, idQuery)) return 0;
    // A failed query is no proof that the user has no rows to mark.
    CStringArray ids;
    bool marked = db->GetRecordInfo(idQuery, ids, kDatabaseName) >= 0;
    for (int i = 0; marked && i < ids.GetSize(); ++i) marked = markRow(*db, flag, machine, ids[i]);
    if (!marked) ShowMarkFailed(flag);
    return marked ? 1 : 0;
}
