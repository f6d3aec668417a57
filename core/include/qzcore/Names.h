// The names that the module, the client libraries and the tools agree on: the database that
// every call addresses, and the tables and columns that hold stored settings.
#pragma once

namespace qzcore {

// The database name that every statement and transfer call takes as its last argument. It
// names the current connection; a call with any other name reaches no database and fails.
inline constexpr char kDatabaseName[] = "PDM";

// The column of UserSettings that holds a stored file's bytes.
inline constexpr char kContentColumn[] = "DocContent";
// The column beside every content column that holds the content's SHA-256 in hex (null for
// content an older program stored).
inline constexpr char kDigestColumn[] = "ContentHash";
// The columns that say when and from which computer the content was stored.
inline constexpr char kStoredAtColumn[] = "StoredAt";
inline constexpr char kStoredByColumn[] = "StoredBy";

// The table of kept versions, and its column of content.
inline constexpr char kHistoryTable[] = "UserSettingsHistory";
inline constexpr char kHistoryContentColumn[] = "Content";

}  // namespace qzcore
