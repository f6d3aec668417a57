// The user's stored rows as the tool shows them, read through the settings store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fw/CString.h"

class CQZDBConnect;

namespace qzsettings {

class Session;

// One stored row, in UTF-8.
struct StoredFile {
    std::string id;
    std::string filePathName;
    long long size = -1;  // -1 when it could not be read
    bool stored = true;   // false while the row holds no content: its upload never finished
    std::vector<std::string> computers;
    std::string remark;
    std::optional<std::string> hash;  // SHA-256 in hex; none for content an older program stored
};

// The log name the command works for: --log-name, else the logged-on user. Empty when
// there is neither.
CString EffectiveLogName(const Session& session);

// The number of stored rows of `logName` (GBK); -1 when the database cannot tell, with the
// reason in CQZDBConnect::LastError().
long CountStoredRows(const CString& logName);
// The same for the rows of one file path name (either separator) of `logName`.
long CountStoredRows(const CString& logName, const CString& filePathName);

// The stored rows of `logName`, oldest first; a row removed while they are read is left out.
// False when the database could not answer.
bool ReadStoredFiles(CQZDBConnect& connection, const CString& logName, std::vector<StoredFile>& rows);

// The stored file path names of `logName` (UTF-8), in one query whatever their number. False
// when the database could not answer.
bool ReadStoredNames(CQZDBConnect& connection, const CString& logName, std::vector<std::string>& names);

// The content hash stored with `filePathName` (UTF-8, backslashes) of `logName`; empty when
// none is stored or the database cannot tell.
std::string StoredHashOf(const CString& logName, const std::string& filePathName);

// Where a stored file goes on this computer: the application folder followed by its file
// path name, each backslash a folder separator.
std::string LocalCopyOf(const Session& session, const std::string& filePathName);

}  // namespace qzsettings
