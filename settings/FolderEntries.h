// Walking the names in one folder through the file-system interface, telling the end of the
// folder apart from a failure to read it.
#pragma once

#include <functional>
#include <string>

namespace qzmodule {

// Calls `take` with the name of each entry of `folder` (a POSIX path) but "." and "..", in the
// order the folder gives them, until `take` answers false. True when every entry was taken;
// false (errno set) when the folder cannot be opened or read, or when `take` answered false,
// in which case errno is what `take` left. The folder is closed before it returns.
bool ForEachEntry(const std::string& folder, const std::function<bool(const char* name)>& take);

}  // namespace qzmodule
