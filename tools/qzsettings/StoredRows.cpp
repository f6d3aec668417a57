/*
 * Converts the settings store's GBK rows into the tool's UTF-8 StoredFile records and gives the
 * commands row counts, names, hashes and local paths for a log name. The counting and hash helpers
 * use the current database connection and answer -1 or empty when there is none. The read helpers
 * take their connection from the caller.
 */
#include "StoredRows.h"

#include <algorithm>

#include "QZDBConnection.h"
#include "QZUserManage.h"
#include "Session.h"
#include "Text.h"
#include "qzcore/DownloadList.h"
#include "qzstore/StoredRows.h"

namespace qzsettings {

namespace {

// The machine names of a row's list of computers.
std::vector<std::string> Computers(const CString& list)
{
    std::vector<std::string> names;
    for (const CString& name : qzcore::EntryNames(list))
        if (!name.IsEmpty()) names.push_back(ToUtf8(name));
    return names;
}

StoredFile FromStored(const QZStoredRow& row)
{
    StoredFile file;
    file.id = ToUtf8(row.id);
    file.filePathName = ToUtf8(row.filePathName);
    file.size = row.size;
    file.stored = row.stored;
    file.computers = Computers(row.computers);
    file.remark = ToUtf8(row.remark);
    // An empty stored hash leaves hash unset, meaning no hash is known, rather than holding a hash
    // of empty text.
    if (!row.hash.IsEmpty()) file.hash = ToUtf8(row.hash);
    return file;
}

}  // namespace

CString EffectiveLogName(const Session& session)
{
    // --log-name takes precedence; otherwise the logged-on user's log name, or the empty text when
    // nobody is logged on.
    if (!session.LogName().IsEmpty()) return session.LogName();
    const CUser* user = QZGetCurUser();
    return user ? user->GetLogName() : CString();
}

long CountStoredRows(const CString& logName)
{
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    return connection == nullptr ? -1 : QZCountStoredRows(*connection, logName);
}

long CountStoredRows(const CString& logName, const CString& filePathName)
{
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    if (connection == nullptr) return -1;
    CString name = filePathName;
    // Stored names use backslashes, so "cfg/a.ini" is counted as cfg\a.ini.
    name.Replace('/', '\\');
    return QZCountStoredRows(*connection, logName, name);
}

bool ReadStoredFiles(CQZDBConnect& connection, const CString& logName, std::vector<StoredFile>& rows)
{
    std::vector<QZStoredRow> stored;
    if (!QZReadStoredRows(connection, logName, stored)) return false;
    // Rows are appended, so whatever the caller's vector already held stays in front of them.
    for (const QZStoredRow& row : stored) rows.push_back(FromStored(row));
    return true;
}

bool ReadStoredNames(CQZDBConnect& connection, const CString& logName, std::vector<std::string>& names)
{
    CStringArray values;
    if (!QZReadStoredNames(connection, logName, values)) return false;
    for (int i = 0; i < values.GetSize(); ++i) names.push_back(ToUtf8(values[i]));
    return true;
}

std::string StoredHashOf(const CString& logName, const std::string& filePathName)
{
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    if (connection == nullptr) return "";
    return ToUtf8(QZStoredHashOf(*connection, logName, ToGbk("the file path name", filePathName)));
}

std::string LocalCopyOf(const Session& session, const std::string& filePathName)
{
    std::string path = filePathName;
    // cfg\x.ini under /opt/qz becomes /opt/qz/cfg/x.ini; AppPath never ends in a slash, so exactly
    // one is added.
    std::replace(path.begin(), path.end(), '\\', '/');
    return session.AppPath() + "/" + path;
}

}  // namespace qzsettings
