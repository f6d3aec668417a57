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

StoredFile ReadRow(CQZDBConnect& connection, const CString& id)
{
    StoredFile row;
    row.id = ToUtf8(id);
    row.filePathName = ToUtf8(connection.GetSelectItemData(RowQuery("FilePathName", id), kDatabaseName));
    row.size = connection.GetColumnSize(RowQuery("*", id), qzcore::kContentColumn, kDatabaseName);
    row.computers = Computers(connection.GetSelectItemData(RowQuery("UpdateComputer", id), kDatabaseName));
    row.remark = ToUtf8(connection.GetSelectItemData(RowQuery("Remark", id), kDatabaseName));
    std::string hash = ToUtf8(connection.GetSelectItemData(RowQuery(qzcore::kDigestColumn, id), kDatabaseName));
    if (!hash.empty()) row.hash = hash;
    return row;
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

bool ReadStoredFiles(CQZDBConnect& connection, const CString& logName, std::vector<StoredFile>& rows)
{
    CStringArray ids;
    const CString query = "SELECT ID FROM UserSettings WHERE UserLogName=" + Quoted(logName) + " ORDER BY ID";
    if (connection.GetRecordInfo(query, ids, kDatabaseName) < 0) return false;
    for (int i = 0; i < ids.GetSize(); ++i) rows.push_back(ReadRow(connection, ids[i]));
    return true;
}

std::string LocalCopyOf(const Session& session, const std::string& filePathName)
{
    std::string path = filePathName;
    std::replace(path.begin(), path.end(), '\\', '/');
    return session.AppPath() + "/" + path;
}
