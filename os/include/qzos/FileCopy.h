// Copying one regular file's bytes to a new place, through the file system in use.
#pragma once

#include <string>

#include "qzos/Export.h"

namespace qzos {

// Copies the regular file `from` to `to` (POSIX paths), replacing what `to` held, in chunks so
// that memory does not grow with the file; `to` gets `from`'s permission bits. The copy is not
// flushed: the caller flushes it, or the folder it is in, when it must be on the disk. False
// with errno set when a call failed (`to` may then hold part of the bytes).
QZOS_API bool CopyFile(const std::string& from, const std::string& to);

// Creates `folder` and every missing folder above it (POSIX path); folders there already, or
// links to folders, are fine. False with errno set when one cannot be made.
QZOS_API bool MakeFolders(const std::string& folder);

}  // namespace qzos
