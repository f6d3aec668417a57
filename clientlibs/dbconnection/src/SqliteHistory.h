// Versions of stored content in a SQLite file: before an overwrite through the transfer
// library replaces a stored file's content, the old content is copied into the history table
// chunk by chunk, so that memory does not grow with the file. (An overwrite or a removal by
// any other statement is kept by the table's triggers, which copy the value whole; a removal
// of rows with large content is prepared here first, so that the triggers have nothing large
// left to copy.)
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

// The text that an overwrite puts in ContentHash while it runs: it tells the triggers that
// the old content is kept already, and has the length of a hash, so that the hash can take
// its place without the row being written again. No hash ever reads so.
inline constexpr char kContentKeptMark[] = "#kept-while-the-content-is-written##############################";
static_assert(sizeof(kContentKeptMark) == 65, "the mark has the length of a SHA-256 in hex");

// True when a write of `column` of `table` replaces stored settings content that has a
// history (UserSettings.DocContent, in any case).
bool HasHistory(const std::string& table, const std::string& column);

// Inside the caller's write transaction: copies the content of the UserSettings row `rowid`
// into a new version of its file, unless the content is null, and lets go of the versions
// beyond the number the options keep. False with SQLite's message in `error`.
bool KeepReplacedContent(sqlite3* db, sqlite3_int64 rowid, std::string& error);

// Content from this size up is kept chunk by chunk before a removal: the trigger's copy holds
// a value in memory several times over.
inline constexpr long long kLargeRemovedContent = 1 << 20;

// The condition of `statement` when it removes UserSettings rows ("DELETE FROM UserSettings
// WHERE ...", in any case; no WHERE reads as "1"), without a closing semicolon; nothing for any
// other statement.
std::optional<std::string> RemovalCondition(const std::string& statement);

// Inside the caller's write transaction, before the UserSettings row `rowid` is removed: keeps
// its content as KeepReplacedContent does and empties the row's content, so that the removal
// has none left to copy. False with SQLite's message in `error`.
bool KeepRemovedContent(sqlite3* db, sqlite3_int64 rowid, std::string& error);
