/*
 * Decides whether a typed name may be uploaded by running its checks in turn (file-system name
 * rules, local path length, the protected files, then clashes with the user's stored names) and
 * returning the first reason found, or the empty text.
 */
#include "UploadCheck.h"

#include <climits>
#include <vector>

#include "QZDBConnection.h"
#include "QZPDMFC.h"
#include "QZSaveFile.h"
#include "Session.h"
#include "StoredRows.h"
#include "Text.h"
#include "qzcore/FilePathName.h"

namespace qzsettings {

namespace {

// The user's stored file path names (UTF-8) that `name` cannot live beside.
std::string ConflictWithStored(const Session& session, const std::string& name)
{
    std::vector<std::string> stored;
    const CString logName = EffectiveLogName(session);
    // Without a log name, or when the names cannot be read, no clash is reported.
    if (logName.IsEmpty() || !ReadStoredNames(*CQZDBConnect::GetCurDBConnect(), logName, stored)) return "";
    for (const std::string& other : stored) {
        // E.g. a stored cfg\a.ini and a new cfg\a.ini\b.ini clash: cfg\a.ini would have to be both
        // a file and a folder.
        if (qzcore::IsFolderOfEachOther(other, name))
            return "'" + other + "' is stored already, and one of the two names would have to be a folder";
    }
    return "";
}

}  // namespace

std::string WhyNotUploadable(const Session& session, const CString& filePathName)
{
    const std::string name = qzcore::WithBackslashes(ToUtf8(filePathName));
    std::string reason = qzcore::WhyNotStorable(name);
    if (!reason.empty()) return reason;
    CString stored = filePathName;
    stored.Replace('/', '\\');
    const std::string localCopy = LocalCopyOf(session, name);
    // Only the first 60 characters are quoted, since the whole path is too long to be useful in
    // the message.
    if (localCopy.size() >= PATH_MAX)
        return "its place on this computer, " + localCopy.substr(0, 60) + "..., is longer than the system allows";
    // The library's check gets the GBK name with backslashes, joined directly to the library's
    // application path.
    if (QZIsProtectedFile(QZGetAppPath() + stored))
        return "its place on this computer, " + localCopy + ", is the database in use or this program";
    return ConflictWithStored(session, name);
}

}  // namespace qzsettings
