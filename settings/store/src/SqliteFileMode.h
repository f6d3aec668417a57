// Who may read a SQLite file of settings: in a file, the file's permissions are the boundary
// between users, so a file this program makes is not left readable by everyone.
#pragma once

#include "qzdb/Backend.h"

// When the database of `backend` holds nothing yet (the file was just made), sets the
// permissions of the file and its companions (write-ahead log, shared memory, journal) to
// the owner alone (0600), or to the owner and the group (0660, less what the umask takes)
// when the umask lets the group write (umask 002 or 007). A file the process cannot change is left as
// it is: the database stays usable, and its permissions are its owner's business.
void NarrowNewSqliteFile(IQZDBBackend& backend);
