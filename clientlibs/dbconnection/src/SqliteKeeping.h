// Keeping the old value of a column of a SQLite file before a write or a removal replaces it,
// as the table's owner asks with a keep rule (qzdb/Backend.h). The value is copied chunk by
// chunk, so that memory does not grow with it; the table's own triggers keep what is written
// by any other statement.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "qzdb/Backend.h"

namespace qzdb {

using KeepRule = IQZDBBackend::KeepRule;

// Checks that the names of `rule` are plain identifiers, so that statements can be built
// around them. False with the reason in `error`.
bool IsUsableRule(const KeepRule& rule, std::string& error);

// True when `rule` covers `column` of `table` (names in any case).
bool RuleCovers(const KeepRule& rule, const std::string& table, const std::string& column);

// Inside the caller's write transaction: copies the value of the rule's column in the row
// `rowid` into the row that the rule's addCopy adds, unless the value is null, and then runs
// the rule's afterCopy. False with SQLite's message in `error`.
bool KeepValue(sqlite3* db, const KeepRule& rule, sqlite3_int64 rowid, std::string& error);

// The condition of `statement` when it removes rows of `table` ("DELETE FROM <table> WHERE
// ...", in any case; no WHERE reads as "1"), without a closing semicolon; nothing for any
// other statement.
std::optional<std::string> RemovalCondition(const std::string& statement, const std::string& table);

// Inside the caller's write transaction, before the row `rowid` is removed: keeps its value
// as KeepValue does, then empties the value and puts the rule's mark in place, so that the
// removal has nothing left to copy. False with SQLite's message in `error`.
bool KeepRemovedValue(sqlite3* db, const KeepRule& rule, sqlite3_int64 rowid, std::string& error);

}  // namespace qzdb
