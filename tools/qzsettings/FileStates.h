// FileStates: how each of a user's stored files, and each entry of the user settings folder,
// stands on this computer, against what is stored and what this computer last downloaded or
// uploaded (LocalRecord). status shows the states, sync keeps a copy of each local change it
// is about to replace, and push uploads the files changed here.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qzsettings {

class LocalRecord;
class Session;
struct StoredFile;

enum class State {
    Same,           // the local copy holds the stored content
    ChangedHere,    // changed here since this computer last held it; the stored one did not
    ChangedThere,   // stored anew by another computer; the local copy is as this one last held it
    ChangedOnBoth,  // both changed, or which one did cannot be told (no record of it here)
    MissingHere,    // stored, with no local copy
    OnlyHere,       // in the user settings folder and not stored
    RemovedThere,   // not stored any more, and the local copy is as this computer last held it
    NotChecked,     // stored without a hash by an older program
    Unfinished,     // stored row whose upload never finished
    CannotRead,     // the local copy, or a folder on its way, cannot be read
};

// The word status shows for `state`.
const char* StateName(State state);

struct FileState {
    std::string filePathName;  // UTF-8, backslashes
    State state;
    std::string reason;                    // for CannotRead
    std::optional<std::string> localHash;  // the local copy's hash, when it was read
    std::optional<std::string> heldHash;   // the hash this computer last held, when recorded
    std::string localPath;                 // the local copy's place, when it exists
    bool inUserFolder = false;             // whether it lies in the user settings folder
};

// The states of the user's stored files, then of the entries of the user settings folder
// that are not stored, each named by its own path (links are not followed), in name order.
// False when the stored files could not be read.
bool CollectStates(const Session& session, const LocalRecord& record, std::vector<FileState>& states);
// The same from the stored files `rows` of the user, read already.
void CollectStates(const Session& session, const LocalRecord& record, const std::vector<StoredFile>& rows,
                   std::vector<FileState>& states);

// Whether nothing on this computer could hold a local change of the user's files: the user
// settings folder is missing or empty, and no stored file of `names` (UTF-8, backslashes) has
// a local copy. A full download then replaces nothing and needs to keep no copy.
bool NothingHeldHere(const Session& session, const std::vector<std::string>& names);

// Whether the next full download would replace or delete a local change of `file`: a file
// whose content is not the stored one and not the one this computer last held.
bool IsLocalChange(const FileState& file);

}  // namespace qzsettings
