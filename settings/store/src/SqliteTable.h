// The table UserSettings in a SQLite file: created when missing, and rebuilt in place when
// another program made it (an older version of this one, or any program that keeps the
// documented columns) and it lacks a column of this program or holds the content in any
// column but its last.
#pragma once

#include <string>

#include "qzdb/Backend.h"

// True when the table has every column of this program and the content comes last, so that
// it needs no rebuild. False when it does, or is missing, or cannot be read.
bool HasCurrentTable(IQZDBBackend& backend);

// Inside the caller's write transaction: creates the table when it is missing, or rebuilds a
// table that has the documented columns but is not current. The rebuild keeps every row with
// every value and ID (null marks stay null), the count of IDs given out, the columns that
// other programs added (their type, NOT NULL and default), and the indexes and triggers on
// the table. A table without the documented columns is left as it is: statements that need
// what it lacks fail with the database's reason. False with SQLite's message in `error`.
bool CreateOrRebuildTable(IQZDBBackend& backend, std::string& error);
