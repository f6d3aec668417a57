/*
 * Releases each kind of SQLite handle through its matching library call when a unique_ptr owner
 * lets go.
 */
#include "SqliteHandles.h"

#include <sqlite3.h>

namespace qzdb {

void SqliteCloser::operator()(sqlite3* db) const
{
    // The v2 close waits until any unfinalized statements and blobs are gone.
    sqlite3_close_v2(db);
}

void SqliteCloser::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

void SqliteCloser::operator()(sqlite3_blob* blob) const
{
    sqlite3_blob_close(blob);
}

}  // namespace qzdb
