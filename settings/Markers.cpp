// Download marks: this computer's entry in the download lists of a user's rows.
#include <algorithm>
#include <cstring>
#include <vector>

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

// Whether the content stored in row `id` is still the copy whose hash is `heldHash` (content
// stored without a hash counts as the copy's, as in the mark's own condition). A write of the
// mark that did not apply although the list reads as it was may have met another computer
// that changed the list and changed it back in between: only the stored content tells. False
// when the row cannot be read.
bool contentIsHeld(CQZDBConnect& db, const CString& id, const CString& heldHash)
{
    CString query;
    CString stored;
    return FormatStatement(kSelectContentHash, {id}, query) && ReadStoredValue(db, query, stored) &&
           (stored.IsEmpty() || stored == heldHash);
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
// is the copy's: when a write did not apply although the list reads as it was, and the stored
// content was replaced after this computer downloaded it, the row is not marked.
//
// The writes go into `batch`, the one transaction of all the rows' writes.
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
        if (writes == kMaxWrites || (held && writes > 0 && list == writtenOver && !contentIsHeld(db, id, heldHash)))
            return false;
        CString wanted = flag != 0 ? WithEntry(list, machine) : WithoutEntry(list, machine);
        CString update;
        if (!formatWrite(wanted, id, list, held ? &heldHash : nullptr, update)) return false;
        if (!batch.Execute(update)) return false;
        writtenOver = list;
    }
}

// The IDs in ascending order of their numbers (numbers without leading zeros, as the table
// gives them, order by length first). Every computer then writes a user's rows in the same
// order, so that two markings at once, each holding the rows it wrote until it commits, never
// wait for each other in a circle, which a database ends by failing one of them.
std::vector<CString> inWriteOrder(const CStringArray& ids)
{
    std::vector<CString> ordered;
    ordered.reserve(static_cast<std::size_t>(ids.GetSize()));
    for (int i = 0; i < ids.GetSize(); ++i) ordered.push_back(ids[i]);
    std::sort(ordered.begin(), ordered.end(), [](const CString& a, const CString& b) {
        if (a.GetLength() != b.GetLength()) return a.GetLength() < b.GetLength();
        return std::strcmp(a.c_str(), b.c_str()) < 0;
    });
    return ordered;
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
    for (const CString& id : inWriteOrder(ids)) {
        marked = markRow(*db, batch, flag, machine, id);
        if (!marked) break;
    }
    // Committed also when a row failed: the rows marked before it keep their marks.
    bool committed = batch.Finish();
    marked = marked && committed;
    if (!marked) ShowMarkFailed(flag);
    return marked ? 1 : 0;
}
