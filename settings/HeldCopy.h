// What this computer holds of a stored row: the content of the row's local copy.
#pragma once

#include "QZDBConnection.h"
#include "fw/CString.h"

namespace qzmodule {

// How a stored row stands on this computer.
enum class CopyKind {
    // The row's local copy is a regular file that could be read; its hash is known.
    Held,
    // The row could be written here, but its local copy is missing, is not a regular file or
    // cannot be read.
    NotHeld,
    // The row can never be written here: its file path name leads out of the application
    // folder, has a part no file system takes, or passes a link inside the application folder.
    CannotBeHere,
};

// Finds how row `id` stands here: `kind`, and for a held copy the SHA-256 (hex) of the copy in
// `hash`. False when the row's file path name could not be read.
bool FindHeldCopy(CQZDBConnect& db, const CString& id, CopyKind& kind, CString& hash);

}  // namespace qzmodule
