// RecordUpdates: bringing this computer's record of what it holds (LocalRecord) up to date
// after the commands that move content between this computer and the database.
#pragma once

#include <string>
#include <vector>

namespace qzsettings {

class Session;
struct StoredFile;

// After a full download: records each stored file of the user (`rows`, read already) whose
// local copy holds the stored content, and forgets the names that are no longer stored.
// False, with the reason in `error`, when the record could not be read or written.
bool RecordHeldFiles(const Session& session, const std::vector<StoredFile>& rows, std::string& error);

// After an upload of the local copy itself or a single download to it: records
// `filePathName` (UTF-8) when its local copy holds the stored content. False, with the
// reason in `error`, when the record could not be written.
bool RecordIfHeld(const Session& session, const std::string& filePathName, std::string& error);

}  // namespace qzsettings
