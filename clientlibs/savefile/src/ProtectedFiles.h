// Files that a download must never replace: the database in use with its companion files,
// and the running program. A stored file whose name happens to match one of them would
// otherwise destroy the database or the program at the next download.
#pragma once

#include <string>

class IQZDBBackend;

namespace qzsave {

// True when `target` (a POSIX path) is, or would be once written, one of the local files of
// `backend` (null: none) or the running program; `why` then says which. Paths are compared
// after their folders are resolved, and existing files also by identity, so another
// spelling or a link to the same file is caught too.
bool IsProtectedTarget(const std::string& target, const IQZDBBackend* backend, std::string& why);

}  // namespace qzsave
