// Checks the local copies that a full download wrote below an application folder.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace concurrency {

// The problems with the user settings folder of `user` below `app` (a POSIX folder): every
// file of `paths` (file path names, UTF-8) must be there, nothing else may be, and each one
// must be exactly a version of its path that the plan uploads. Empty when all is well.
std::vector<std::string> CheckLocalCopies(const std::string& app, const std::string& user,
                                          const std::set<std::string>& paths);

}  // namespace concurrency
