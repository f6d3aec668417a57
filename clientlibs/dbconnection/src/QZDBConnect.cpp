#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QZDBConnection.h"
#include "fw/Gbk.h"
#include "qzcore/Names.h"
#include "qzdb/Backend.h"
#include "qzdb/Trace.h"
#include "qzos/LastFailure.h"
#include "qzos/Status.h"

namespace {

// A call refused before it reached the database, saying why.
qzos::Status refused(std::string why)
{
    return qzos::Status(std::move(why), "");
}

// A call that the database failed, with the database's message.
qzos::Status databaseFailure(std::string message)
{
    return qzos::Status("", std::move(message));
}

// Keeps `status` as the thread's last failure when it is one; true when it is ok.
bool record(const qzos::Status& status)
{
    qzos::RecordFailure(status);
    return status.Ok();
}

// Checks that a call can reach the database and converts its statement to UTF-8. A failure
// when it cannot: the statement then never reaches the database.
qzos::Status prepareCall(IQZDBBackend* backend, const CString& statement, const CString& dbName, std::string& utf8)
{
    if (dbName != qzcore::kDatabaseName) return refused("unknown database name (only \"PDM\" is known)");
    if (backend == nullptr) return refused("no database is open");
    if (!GbkToUtf8(std::string_view(statement.c_str(), statement.GetLength()), utf8))
        return refused("the statement is not valid GBK text");
    return qzos::Status();
}

// Runs an INSERT, UPDATE or DELETE.
qzos::Status execute(IQZDBBackend* backend, const CString& statement, const CString& dbName)
{
    std::string sql;
    qzos::Status status = prepareCall(backend, statement, dbName, sql);
    std::string error;
    if (status.Ok() && !backend->Execute(sql, error)) return databaseFailure(error);
    return status;
}

// Runs a query of one column.
qzos::Status query(IQZDBBackend* backend, const CString& statement, const CString& dbName,
                   std::vector<std::optional<std::string>>& values)
{
    std::string sql;
    qzos::Status status = prepareCall(backend, statement, dbName, sql);
    std::string error;
    if (status.Ok() && !backend->QueryColumn(sql, values, error)) return databaseFailure(error);
    return status;
}

// The size of a value, without reading it.
qzos::Status columnSize(IQZDBBackend* backend, const CString& rowQuery, const CString& column, const CString& dbName,
                        std::uint64_t& size)
{
    std::string sql;
    qzos::Status status = prepareCall(backend, rowQuery, dbName, sql);
    if (!status.Ok()) return status;
    std::string columnUtf8;
    if (!GbkToUtf8(std::string_view(column.c_str(), column.GetLength()), columnUtf8))
        return refused("the column name is not valid GBK text");
    std::string error;
    if (!backend->BlobSize(sql, columnUtf8, size, error)) return databaseFailure(error);
    return status;
}

// A value from the database as GBK text; a null value is the empty text.
qzos::Status toGbk(const std::optional<std::string>& value, CString& out)
{
    if (!value) {
        out.Empty();
        return qzos::Status();
    }
    if (Utf8ToGbk(*value, out)) return qzos::Status();
    return refused("a value cannot be written as GBK text");
}

// The count a counting query gave: the whole text must be one integer.
bool parseCount(const std::optional<std::string>& text, long& count)
{
    if (!text) return false;
    const char* end = text->data() + text->size();
    auto result = std::from_chars(text->data(), end, count);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

CQZDBConnect::CQZDBConnect() : m_pBackend(nullptr), m_pReserved{}, m_nValues{} {}

CQZDBConnect::CQZDBConnect(IQZDBBackend* backend) : CQZDBConnect()
{
    QzAssignRef(m_pBackend, backend);
}

CQZDBConnect::~CQZDBConnect()
{
    QzAssignRef<IQZDBBackend>(m_pBackend, nullptr);
    for (IQZUnknown*& reserved : m_pReserved) QzAssignRef<IQZUnknown>(reserved, nullptr);
}

std::string CQZDBConnect::LastError()
{
    return qzos::LastFailure().Text();
}

int CQZDBConnect::ExecuteSQLStatement(CString statement, CString dbName)
{
    QZTrace("ExecuteSQLStatement", statement);
    return record(execute(m_pBackend, statement, dbName)) ? 1 : 0;
}

int CQZDBConnect::GetRecordInfo(CString statement, CStringArray& values, CString dbName)
{
    QZTrace("GetRecordInfo", statement);
    values.RemoveAll();
    std::vector<std::optional<std::string>> rows;
    if (!record(query(m_pBackend, statement, dbName, rows))) return -1;
    for (const auto& row : rows) {
        CString value;
        if (!record(toGbk(row, value))) {
            values.RemoveAll();
            return -1;
        }
        values.Add(value);
    }
    return values.GetSize();
}

CString CQZDBConnect::GetSelectItemData(CString statement, CString dbName)
{
    QZTrace("GetSelectItemData", statement);
    std::vector<std::optional<std::string>> rows;
    CString value;
    if (!record(query(m_pBackend, statement, dbName, rows)) || rows.empty() || !record(toGbk(rows[0], value)))
        return CString();
    return value;
}

long CQZDBConnect::GetRecordCount(CString statement, CString dbName)
{
    QZTrace("GetRecordCount", statement);
    std::vector<std::optional<std::string>> rows;
    if (!record(query(m_pBackend, statement, dbName, rows))) return -1;
    long count = 0;
    if (rows.empty() || !parseCount(rows[0], count)) {
        record(refused("the query gave no integer count"));
        return -1;
    }
    return count;
}

long long CQZDBConnect::GetColumnSize(CString rowQuery, CString column, CString dbName)
{
    QZTrace("GetColumnSize", rowQuery);
    std::uint64_t size = 0;
    if (!record(columnSize(m_pBackend, rowQuery, column, dbName, size))) return -1;
    return static_cast<long long>(size);
}
