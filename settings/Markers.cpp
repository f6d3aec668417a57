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

// What a write of this computer's mark on a row must still find when it applies.
struct MarkCondition {
    enum Kind {
        // Nothing: the row can never be written here, and there is nothing it could hold.
        kNone,
        // The stored content is still the local copy's, whose hash is `heldHash`.
        kContentHeld,
        // The row still holds no content: its upload never finished, so there was nothing to
        // download; content stored later clears every mark anyway.
        kStillEmpty,
    } kind = kNone;
    CString heldHash;
};

// The statement that writes `wanted` over `list` in row `id`, applying only under `condition`.
bool formatWrite(const CString& wanted, const CString& id, const CString& list, const MarkCondition& condition,
                 CString& update)
{
    switch (condition.kind) {
        case MarkCondition::kContentHeld:
            return FormatStatement(kMarkIfContentHeld, {wanted, id, list, condition.heldHash, condition.heldHash},
                                   update);
        case MarkCondition::kStillEmpty:
            return FormatStatement(kMarkIfStillEmpty, {wanted, id, list}, update);
        case MarkCondition::kNone:
            break;
    }
    return FormatStatement(kUpdateComputerIfUnchanged, {wanted, id, list}, update);
}

// Whether row `id` holds content. False, with `failed` set, when the row cannot be read.
bool hasContent(CQZDBConnect& db, const CString& id, bool& failed)
{
    CString query;
    const long count = FormatStatement(kCountContent, {id}, query) ? db.GetRecordCount(query, kDatabaseName) : -1;
    failed = count < 0;
    return count > 0;
}

// Whether row `id` still stands as `condition` requires (content stored without a hash counts
// as the copy's, as in the mark's own condition). A write of the mark that did not apply
// although the list reads as it was may have met another computer that changed the list and
// changed it back in between: only the stored content tells. False when the row cannot be
// read.
bool conditionHolds(CQZDBConnect& db, const CString& id, const MarkCondition& condition)
{
    if (condition.kind == MarkCondition::kStillEmpty) {
        bool failed = false;
        return !hasContent(db, id, failed) && !failed;
    }
    if (condition.kind == MarkCondition::kNone) return true;
    CString query;
    CString stored;
    return FormatStatement(kSelectContentHash, {id}, query) && ReadStoredValue(db, query, stored) &&
           (stored.IsEmpty() || stored == condition.heldHash);
}

// Finds under which condition this computer may mark row `id` as held. False when it may not
// at all: the row has content that this computer does not hold (it was stored after the
// download read the rows, or its local copy went missing since), or the row cannot be read.
bool findMarkCondition(CQZDBConnect& db, const CString& id, MarkCondition& condition)
{
    CopyKind kind = CopyKind::NotHeld;
    if (!FindHeldCopy(db, id, kind, condition.heldHash)) return false;
    if (kind == CopyKind::Held) condition.kind = MarkCondition::kContentHeld;
    if (kind != CopyKind::NotHeld) return true;
    bool failed = false;
    if (hasContent(db, id, failed) || failed) return false;
    condition.kind = MarkCondition::kStillEmpty;
    return true;
}

// Brings the list of row `id` to the wanted state: holding the entry of `machine` (flag
// nonzero) or not holding it (flag 0).
//
// Other computers may be marking the same row at the same moment. Each write therefore
// applies only while the list is still the one it was computed from, and the list is read
// again after every write: when the write did not apply because another computer's entry came
// in between, the change is made again on the newer list. So no computer's entry is lost.
//
// A mark is written only on a row whose content this computer holds, and only while the
// stored content is still the one held (see findMarkCondition): a row stored or replaced
// after this computer downloaded the rows is never marked as held here.
//
// The writes go into `batch`, the one transaction of all the rows' writes.
// False when a read or a write fails, the content is not held here, or the list kept changing.
bool markRow(CQZDBConnect& db, WriteBatch& batch, int flag, const CString& machine, const CString& id)
{
    CString readQuery;
    if (!FormatStatement(kSelectUpdateComputer, {id}, readQuery)) return false;
    MarkCondition condition;
    if (flag != 0 && !findMarkCondition(db, id, condition)) return false;
    CString writtenOver;
    for (int writes = 0;; ++writes) {
        CString list;
        if (!ReadStoredValue(db, readQuery, list)) return false;
        if (HasEntry(list, machine) == (flag != 0)) return true;
        if (writes == kMaxWrites || (writes > 0 && list == writtenOver && !conditionHolds(db, id, condition)))
            return false;
        CString wanted = flag != 0 ? WithEntry(list, machine) : WithoutEntry(list, machine);
        CString update;
        if (!formatWrite(wanted, id, list, condition, update)) return false;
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
