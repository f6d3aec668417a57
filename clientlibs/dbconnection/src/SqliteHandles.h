// Owners of SQLite's handles. The handle types are declared here only by name, so that
// sqlite3.h stays out of every header.
#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_blob;

namespace qzdb {

// Closes a database, finalizes a statement or closes a blob handle.
struct SqliteCloser {
    void operator()(sqlite3* db) const;
    void operator()(sqlite3_stmt* statement) const;
    void operator()(sqlite3_blob* blob) const;
};

using SqliteDatabase = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteCloser>;
using SqliteBlob = std::unique_ptr<sqlite3_blob, SqliteCloser>;

}  // namespace qzdb
