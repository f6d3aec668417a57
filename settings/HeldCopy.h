// What this computer holds of a stored row: the content of the row's local copy.
#pragma once

#include "QZDBConnection.h"
#include "fw/CString.h"

namespace qzmodule {

// The SHA-256 (hex) of the local copy of row `id`, when that copy is a regular file that
// can be read. False when the row's file path name cannot be read or written here, or the
// copy is missing or unreadable: the computer then holds nothing to compare.
bool HashOfHeldCopy(CQZDBConnect& db, const CString& id, CString& hash);

}  // namespace qzmodule
