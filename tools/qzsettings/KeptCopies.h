// KeptCopies: copies of the local changes that a full download is about to replace or
// delete, so that a sync never loses an edit without a trace. Each sync that keeps something
// makes a folder ".qzsettings/kept/USER/TIME" in the application folder, outside the user
// settings folder, and puts each kept file there at its path below the application folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "FileStates.h"

namespace qzsettings {

class Session;

// A kept copy: the file path name it was kept for, and where the copy is.
struct KeptCopy {
    std::string filePathName;
    std::string path;
};

// Copies every local change among `states` (IsLocalChange) of user `user` into a new kept
// folder, and returns what it kept in `kept`. False, with the reason in `error`, when a copy
// could not be made: the download must not go on then.
bool KeepLocalChanges(const Session& session, const std::string& user, const std::vector<FileState>& states,
                      std::vector<KeptCopy>& kept, std::string& error);

// Every kept copy of user `user`, oldest first.
std::vector<KeptCopy> KeptCopiesOf(const Session& session, const std::string& user);

}  // namespace qzsettings
