#include "StoredRows.h"

#include "QZDBConnection.h"

long CountStoredRows(const CString& logName)
{
    CString value = logName;
    value.Replace("'", "''");
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    if (connection == nullptr) return -1;
    return connection->GetRecordCount("SELECT COUNT(*) FROM UserSettings WHERE UserLogName='" + value + "'", "PDM");
}
