#include "StoredRows.h"

#include <algorithm>

#include "QZDBConnection.h"
#include "QZUserManage.h"
#include "Session.h"
#include "Text.h"

namespace {

const char* const kDatabase = "PDM";

CString RowQuery(const char* select, const CString& id)
{
    return CString("SELECT ") + select + " FROM UserSettings WHERE ID=" + Quoted(id);
}

std::vector<std::string> SplitComputers(const std::string& list)
{
    std::vector<std::string> names;
    for (size_t start = 0; start < list.size();) {
        size_t end = std::min(list.find(';', start), list.size());
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

StoredFile ReadRow(CQZDBConnect& connection, const CString& id)
{
    StoredFile row;
    row.id = ToUtf8(id);
    row.filePathName = ToUtf8(connection.GetSelectItemData(RowQuery("FilePathName", id), kDatabase));
    row.size = connection.GetColumnSize(RowQuery("*", id), "DocContent", kDatabase);
    row.computers = SplitComputers(ToUtf8(connection.GetSelectItemData(RowQuery("UpdateComputer", id), kDatabase)));
    row.remark = ToUtf8(connection.GetSelectItemData(RowQuery("Remark", id), kDatabase));
    std::string hash = ToUtf8(connection.GetSelectItemData(RowQuery("ContentHash", id), kDatabase));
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

CString Quoted(CString value)
{
    value.Replace("'", "''");
    return "'" + value + "'";
}

long CountStoredRows(const CString& logName)
{
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    if (connection == nullptr) return -1;
    return connection->GetRecordCount("SELECT COUNT(*) FROM UserSettings WHERE UserLogName=" + Quoted(logName),
                                      kDatabase);
}

bool ReadStoredFiles(CQZDBConnect& connection, const CString& logName, std::vector<StoredFile>& rows)
{
    CStringArray ids;
    const CString query = "SELECT ID FROM UserSettings WHERE UserLogName=" + Quoted(logName) + " ORDER BY ID";
    if (connection.GetRecordInfo(query, ids, kDatabase) < 0) return false;
    for (int i = 0; i < ids.GetSize(); ++i) rows.push_back(ReadRow(connection, ids[i]));
    return true;
}

std::string LocalCopyOf(const Session& session, const std::string& filePathName)
{
    std::string path = filePathName;
    std::replace(path.begin(), path.end(), '\\', '/');
    return session.AppPath() + "/" + path;
}
