// The temporary files that downloads write beside their targets: their names, and the
// removal of those that a process killed in the middle of a download left behind.
//
// A download holds an exclusive flock() on its temporary file for as long as it writes it.
// The kernel drops that lock when the process ends, however it ends, so a temporary file
// whose lock can be taken belongs to no live download and is safe to remove.
#pragma once

#include <random>
#include <string>

namespace qzsave {

// A new name for a temporary file in `folder` (empty, or ending with '/'):
// "<folder>.qz-<16 hex digits>.tmp".
std::string NewTemporaryName(const std::string& folder, std::mt19937_64& generator);

// Locks the temporary file just created at `path` and open as `fd`, and checks that the
// name still leads to it (a cleaner that took the lock first may have removed it). False
// when it does not: the caller then tries another name.
bool ClaimTemporary(int fd, const std::string& path);

// After ClaimTemporary failed: removes the file just created at `path` and open as `fd` when
// the name still leads to it (the claim failed on a call of its own, not to a cleaner), so
// that no temporary file is left behind. Best effort.
void DropUnclaimed(int fd, const std::string& path);

// Removes from `folder` (empty, or ending with '/') every regular file named like a
// temporary file whose lock no live process holds. Each folder is looked through once per
// process. Best effort: what cannot be removed stays.
void RemoveAbandonedTemporaries(const std::string& folder);

}  // namespace qzsave
