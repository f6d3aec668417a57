// What the tool checks before an upload, so that a name that no computer could ever write is
// refused with its reason instead of breaking every later sync.
#pragma once

#include <string>

#include "fw/CString.h"

namespace qzsettings {

class Session;

// Why `filePathName` (GBK, as typed) cannot be stored for the user, or the empty text when
// it can: a name no file system takes, a local copy too long for this platform or written
// over the database in use or the program, or a name that one of the user's stored names
// would have to be a folder of (or the other way round).
std::string WhyNotUploadable(const Session& session, const CString& filePathName);

}  // namespace qzsettings
