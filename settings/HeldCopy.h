// What this computer holds of a stored row: the content of the row's local copy.
#pragma once

#include "QZDBConnection.h"
#include "fw/CString.h"

namespace qzmodule {

// Whether this computer holds a copy of row `id`: `held` is true, with the SHA-256 (hex) of
// the copy in `hash`, when the row's local copy is a regular file that can be read; false
// when the row's file path name cannot be written here or the copy is missing or
// unreadable. False when the row's file path name could not be read.
bool FindHeldCopy(CQZDBConnect& db, const CString& id, bool& held, CString& hash);

}  // namespace qzmodule
