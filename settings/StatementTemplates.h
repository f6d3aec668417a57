// The statements the settings manager sends, as templates. FormatStatement (SqlText.h) fills
// each %s with a value, its apostrophes doubled; the quotes around it belong to the template.
// Every statement goes to the database named qzcore::kDatabaseName.
//
// Each text is meant to run unchanged on every backend of the connection (SQLite and
// PostgreSQL): only plain standard SQL plus replace() and COALESCE(), which both have and
// both compare byte for byte.
#pragma once

namespace qzmodule {

// Load check: counts the user's rows whose download list does not hold this computer's
// entry. Values: log name, machine name. The list is prefixed with ";" so that every whole
// entry, the first one included, reads ";name;"; replace() removes nothing exactly when that
// text is absent. replace() knows no wildcards and is case-sensitive on both backends, so
// "_" or "%" in a name match only themselves. A row with no list at all counts as missing.
inline constexpr const char kCountMissingRows[] =
    "SELECT COUNT(*) FROM UserSettings WHERE UserLogName='%s' AND (UpdateComputer IS NULL OR "
    "replace(';' || UpdateComputer, ';%s;', '') = ';' || UpdateComputer)";

// Values: log name.
inline constexpr const char kSelectUserIds[] = "SELECT ID FROM UserSettings WHERE UserLogName='%s'";
// Values: log name, file path name.
inline constexpr const char kSelectFileIds[] =
    "SELECT ID FROM UserSettings WHERE UserLogName='%s' AND FilePathName='%s'";
// Values: ID.
inline constexpr const char kSelectFilePathName[] = "SELECT FilePathName FROM UserSettings WHERE ID='%s'";
// Values: ID. Only designates the row for the file transfer; nobody reads its result.
inline constexpr const char kSelectRow[] = "SELECT * FROM UserSettings WHERE ID='%s'";
// Values: ID.
inline constexpr const char kSelectUpdateComputer[] = "SELECT UpdateComputer FROM UserSettings WHERE ID='%s'";

// Writes a row's download list only if it still holds the list it was read with, so that an
// entry another computer wrote in between is never overwritten. Values: new list, ID, the
// list as read (a row with no list reads as the empty list).
inline constexpr const char kUpdateComputerIfUnchanged[] =
    "UPDATE UserSettings Set UpdateComputer='%s' WHERE ID='%s' AND COALESCE(UpdateComputer, '')='%s'";

// The same, for a computer that holds a copy of the row: the mark is written only while
// the stored content is the copy's, so that an overwrite that came after the download (and
// cleared the list) is never marked as held here. Content stored without a hash counts as
// the copy's. Values: new list, ID, the list as read, the copy's hash twice.
inline constexpr const char kMarkIfContentHeld[] =
    "UPDATE UserSettings Set UpdateComputer='%s' WHERE ID='%s' AND COALESCE(UpdateComputer, '')='%s' "
    "AND COALESCE(ContentHash, '%s')='%s'";

// The same, for a computer that downloaded nothing of the row because its upload never
// finished: the mark is written only while the row still holds no content. Values: new list,
// ID, the list as read.
inline constexpr const char kMarkIfStillEmpty[] =
    "UPDATE UserSettings Set UpdateComputer='%s' WHERE ID='%s' AND COALESCE(UpdateComputer, '')='%s' "
    "AND DocContent IS NULL";

// Counts 1 when the row holds content, 0 when its upload never finished (or the row is gone).
// Values: ID.
inline constexpr const char kCountContent[] =
    "SELECT COUNT(*) FROM UserSettings WHERE ID='%s' AND DocContent IS NOT NULL";

// The writes of an operation that changes many rows go to the disk together: one transaction
// around them, committed once.
inline constexpr const char kBegin[] = "BEGIN";
inline constexpr const char kCommit[] = "COMMIT";
inline constexpr const char kRollback[] = "ROLLBACK";

// Values: ID.
inline constexpr const char kSelectContentHash[] = "SELECT ContentHash FROM UserSettings WHERE ID='%s'";

// Values: log name, file path name.
inline constexpr const char kCountFileRows[] =
    "SELECT COUNT(*) FROM UserSettings WHERE UserLogName='%s' AND FilePathName='%s'";
// The rows of a file that hold content. Values: log name, file path name.
inline constexpr const char kCountStoredFileRows[] =
    "SELECT COUNT(*) FROM UserSettings WHERE UserLogName='%s' AND FilePathName='%s' AND DocContent IS NOT NULL";
// Values: log name, file path name, remark.
inline constexpr const char kInsertRow[] =
    "INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('%s', '%s', '%s')";

// Removes a row that an upload inserted when its content could not be stored, unless some
// other upload has stored content in it meanwhile. Values: ID.
inline constexpr const char kDeleteEmptyRow[] = "DELETE FROM UserSettings WHERE ID='%s' AND DocContent IS NULL";

// The same for the rows of a file path name, when the upload could not learn their IDs. Values:
// log name, file path name.
inline constexpr const char kDeleteEmptyFileRows[] =
    "DELETE FROM UserSettings WHERE UserLogName='%s' AND FilePathName='%s' AND DocContent IS NULL";

// Values: log name, file path name.
inline constexpr const char kDeleteFileRows[] = "DELETE FROM UserSettings WHERE UserLogName='%s' AND FilePathName='%s'";
// Values: log name.
inline constexpr const char kDeleteUserRows[] = "DELETE FROM UserSettings WHERE UserLogName='%s'";

}  // namespace qzmodule
