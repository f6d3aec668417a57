/*
 * Keeps the local record of which stored content this computer holds. RecordHeldFiles rebuilds the
 * whole record from one reading of the stored rows, and RecordIfHeld sets a single entry. Each one
 * loads the record, changes it and saves it.
 */
#include "RecordUpdates.h"

#include <set>
#include <vector>

#include "FileStates.h"
#include "LocalRecord.h"
#include "Session.h"
#include "StoredRows.h"
#include "Text.h"
#include "qzos/Sha256.h"

namespace qzsettings {

bool RecordHeldFiles(const Session& session, const std::vector<StoredFile>& rows, std::string& error)
{
    LocalRecord record(session.AppPath(), ToUtf8(EffectiveLogName(session)));
    std::vector<FileState> states;
    CollectStates(session, record, rows, states);
    std::set<std::string> stored;
    for (const FileState& file : states) {
        // Files that are only here, or were removed there, have no stored row, so they stay out of
        // the set and are forgotten below.
        if (file.state == State::OnlyHere || file.state == State::RemovedThere) continue;
        stored.insert(file.filePathName);
        // Content stored without a hash was written here just now: its copy is what is stored.
        if (file.state == State::Same || (file.state == State::NotChecked && file.localHash))
            record.Set(file.filePathName, *file.localHash);
    }
    // Drops every entry whose file is no longer stored.
    for (const std::string& name : record.Names())
        if (!stored.count(name)) record.Forget(name);
    return record.Save(error);
}

bool RecordIfHeld(const Session& session, const std::string& filePathName, std::string& error)
{
    const CString logName = EffectiveLogName(session);
    const std::string stored = StoredHashOf(logName, filePathName);
    std::string local;
    // A missing stored hash, an unreadable copy or differing content records nothing and counts as
    // success. Any earlier entry for the file is left as it is.
    if (stored.empty() || !qzos::Sha256OfFile(LocalCopyOf(session, filePathName), local).Ok() || local != stored)
        return true;
    LocalRecord record(session.AppPath(), ToUtf8(logName));
    record.Set(filePathName, local);
    return record.Save(error);
}

}  // namespace qzsettings
