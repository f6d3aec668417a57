#include "StoredRows.h"

#include <algorithm>
#include <string_view>

#include "QZDBConnection.h"
#include "QZUserManage.h"
#include "Session.h"
#include "Text.h"
#include "qzcore/DownloadList.h"
#include "qzcore/Names.h"
#include "qzcore/SqlText.h"

namespace {

using qzcore::kDatabaseName;

CString RowQuery(const char* select, const CString& id)
{
    return CString("SELECT ") + select + " FROM UserSettings WHERE ID=" + Quoted(id);
}

// The machine names of a row's list of computers.
std::vector<std::string> Computers(const CString& list)
{
    std::vector<std::string> names;
    for (const CString& name : qzcore::EntryNames(list))
        if (!name.IsEmpty()) names.push_back(ToUtf8(name));
    return names;
}

// Reads row `id` into `row`: 1 when read, 0 when the row is gone (removed since its ID was
// read), -1 when the database could not answer.
int ReadRow(CQZDBConnect& connection, const CString& id, StoredFile& row)
{
    CStringArray names;
    const int found = connection.GetRecordInfo(RowQuery("FilePathName", id), names, kDatabaseName);
    if (found <= 0) return found;
    row.id = ToUtf8(id);
    row.filePathName = ToUtf8(names[0]);
    row.size = connection.GetColumnSize(RowQuery("*", id), qzcore::kContentColumn, kDatabaseName);
    row.stored = connection.GetRecordCount(RowQuery("COUNT(*)", id) + " AND DocContent IS NOT NULL", kDatabaseName) > 0;
    row.computers = Computers(connection.GetSelectItemData(RowQuery("UpdateComputer", id), kDatabaseName));
    row.remark = ToUtf8(connection.GetSelectItemData(RowQuery("Remark", id), kDatabaseName));
    std::string hash = ToUtf8(connection.GetSelectItemData(RowQuery(qzcore::kDigestColumn, id), kDatabaseName));
    if (!hash.empty()) row.hash = hash;
    return 1;
}

}  // namespace

CString EffectiveLogName(const Session& session)
{
    if (!session.LogName().IsEmpty()) return session.LogName();
    const CUser* user = QZGetCurUser();
    return user ? user->GetLogName() : CString();
}

CString Quoted(const CString& value)
{
    return qzcore::QuotedLiteral(std::string_view(value.c_str(), static_cast<std::size_t>(value.GetLength()))).c_str();
}

long CountStoredRows(const CString& logName)
{
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    if (connection == nullptr) return -1;
    return connection->GetRecordCount("SELECT COUNT(*) FROM UserSettings WHERE UserLogName=" + Quoted(logName),
                                      kDatabaseName);
}

long CountStoredRows(const CString& logName, const CString& filePathName)
{
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    if (connection == nullptr) return -1;
    CString name = filePathName;
    name.Replace('/', '\\');
    return connection->GetRecordCount(
        "SELECT COUNT(*) FROM UserSettings WHERE UserLogName=" + Quoted(logName) + " AND FilePathName=" + Quoted(name),
        kDatabaseName);
}

bool ReadStoredFiles(CQZDBConnect& connection, const CString& logName, std::vector<StoredFile>& rows)
{
    CStringArray ids;
    const CString query = "SELECT ID FROM UserSettings WHERE UserLogName=" + Quoted(logName) + " ORDER BY ID";
    if (connection.GetRecordInfo(query, ids, kDatabaseName) < 0) return false;
    for (int i = 0; i < ids.GetSize(); ++i) {
        StoredFile row;
        const int read = ReadRow(connection, ids[i], row);
        if (read < 0) return false;
        if (read > 0) rows.push_back(row);
    }
    return true;
}

bool ReadStoredNames(CQZDBConnect& connection, const CString& logName, std::vector<std::string>& names)
{
    CStringArray values;
    const CString query = "SELECT FilePathName FROM UserSettings WHERE UserLogName=" + Quoted(logName);
    if (connection.GetRecordInfo(query, values, kDatabaseName) < 0) return false;
    for (int i = 0; i < values.GetSize(); ++i) names.push_back(ToUtf8(values[i]));
    return true;
}

std::string StoredHashOf(const CString& logName, const std::string& filePathName)
{
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    if (connection == nullptr) return "";
    const CString name = ToGbk("the file path name", filePathName);
    return ToUtf8(connection->GetSelectItemData(CString("SELECT ") + qzcore::kDigestColumn +
                                                    " FROM UserSettings WHERE UserLogName=" + Quoted(logName) +
                                                    " AND FilePathName=" + Quoted(name),
                                                kDatabaseName));
}

std::string LocalCopyOf(const Session& session, const std::string& filePathName)
{
    std::string path = filePathName;
    std::replace(path.begin(), path.end(), '\\', '/');
    return session.AppPath() + "/" + path;
}
