// Download marks: this computer's entry in the download lists of a user's rows.
#include "QZUserSettings/QZUserSettingsManage.h"
#include "fw/CStringArray.h"
#include "qzcore/DownloadList.h"
#include "qzcore/Names.h"
#include "qzcore/SqlText.h"
#include "settings/HeldCopy.h"
#include "settings/MachineName.h"
#include "settings/Messages.h"
#include "settings/Prologue.h"
#include "settings/StatementTemplates.h"
#include "settings/StoredValue.h"
#include "settings/WriteBatch.h"

using namespace qzcore;
using namespace qzmodule;

namespace {

// How often one row's list is written again when other computers keep changing it between
// the read and the write.
constexpr int kMaxWrites = 100;

// The statement that writes `wanted` over `list` in row `id`: for a mark of a computer that
// holds a copy of the row, only while the stored content is that copy's.
bool formatWrite(const CString& wanted, const CString& id, const CString& list, const CString* heldHash,
                 CString& update)
{
    if (heldHash == nullptr) return FormatStatement(kUpdateComputerIfUnchanged, {wanted, id, list}, update);
    return FormatStatement(kMarkIfContentHeld, {wanted, id, list, *heldHash, *heldHash}, update);
}

// Brings the list of row `id` to the wanted state: holding the entry of `machine` (flag
// nonzero) or not holding it (flag 0).
//
// Other computers may be marking the same row at the same moment. Each write therefore
// applies only while the list is still the one it was computed from, and the list is read
// again after every write: when the write did not apply because another computer's entry came
// in between, the change is made again on the newer list. So no computer's entry is lost.
//
// A mark of a computer that holds a copy of the row is written only while the stored content
// is the copy's: when a write did not apply although the list stayed as it was, the content
// was replaced after this computer downloaded it, and the row is not marked.
// The write goes into `batch`, the transaction of all the rows' writes: within it no other
// computer can write in between, and the first write waits for those that do.
// False when a read or a write fails, the content is not the copy's, or the list kept changing.
bool markRow(CQZDBConnect& db, WriteBatch& batch, int flag, const CString& machine, const CString& id)
{
    CString readQuery;
    if (!FormatStatement(kSelectUpdateComputer, {id}, readQuery)) return false;
    CString heldHash;
    bool held = false;
    if (flag != 0 && !FindHeldCopy(db, id, held, heldHash)) return false;
    CString writtenOver;
    for (int writes = 0;; ++writes) {
        CString list;
        if (!ReadStoredValue(db, readQuery, list)) return false;
        if (HasEntry(list, machine) == (flag != 0)) return true;
        if (writes == kMaxWrites || (held && writes > 0 && list == writtenOver)) return false;
        CString wanted = flag != 0 ? WithEntry(list, machine) : WithoutEntry(list, machine);
        CString update;
        if (!formatWrite(wanted, id, list, held ? &heldHash : nullptr, update)) return false;
        if (!batch.Execute(update)) return false;
        writtenOver = list;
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
    WriteBatch batch(*db);
    for (int i = 0; marked && i < ids.GetSize(); ++i) marked = markRow(*db, batch, flag, machine, ids[i]);
    // Committed also when a row failed: the rows marked before it keep their marks.
    bool committed = batch.Finish();
    marked = marked && committed;
    if (!marked) ShowMarkFailed(flag);
    return marked ? 1 : 0;
}
