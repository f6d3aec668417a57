// What the tool checks before a download writes into the application folder, so that a
// download the settings manager refuses says why, and a full download says which stored files
// it left out.
#pragma once

#include <string>
#include <vector>

#include "fw/CString.h"

namespace qzsettings {

class Session;
struct StoredFile;

// Why a download cannot write `localPath` (UTF-8, a path below the application folder), or
// the empty text when it can: a link inside the application folder lies on its way.
std::string WhyNotWritable(const Session& session, const std::string& localPath);

// The user's stored files that a full download leaves out on this computer, one line each
// with its reason: names no file system here takes, and local copies on the way to which a
// link lies. Empty when there are none. `rows` are the user's stored files, read already.
std::vector<std::string> LeftOutOfFullDownload(const Session& session, const CString& logName,
                                               const std::vector<StoredFile>& rows);

}  // namespace qzsettings
