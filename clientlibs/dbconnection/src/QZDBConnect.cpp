#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "QZDBConnection.h"
#include "fw/Gbk.h"
#include "qzcore/Names.h"
#include "qzdb/Backend.h"
#include "qzdb/Trace.h"

namespace {

thread_local std::string t_lastError;
// True while t_lastError holds the reason of a refused write: a query that succeeds after it
// (a count that checks what the write left, say) keeps that reason, which is the one the
// caller reports. The next write that succeeds clears it.
thread_local bool t_writeFailed = false;

bool failWith(std::string reason)
{
    t_lastError = std::move(reason);
    t_writeFailed = false;
    return false;
}

// The reason of a write that failed; kept by the queries that follow.
bool writeFailedWith(std::string reason)
{
    t_lastError = std::move(reason);
    t_writeFailed = true;
    return false;
}

// A query succeeded: its success clears the reason of an earlier query, not of a write.
void querySucceeded()
{
    if (!t_writeFailed) t_lastError.clear();
}

// Checks that a call can reach the database and converts its statement to UTF-8. False,
// with the reason kept for LastError, when it cannot: the statement then never reaches
// the database.
bool prepareCall(IQZDBBackend* backend, const CString& statement, const CString& dbName, std::string& utf8)
{
    if (dbName != qzcore::kDatabaseName) return failWith("unknown database name (only \"PDM\" is known)");
    if (backend == nullptr) return failWith("no database is open");
    if (!GbkToUtf8(std::string_view(statement.c_str(), statement.GetLength()), utf8))
        return failWith("the statement is not valid GBK text");
    return true;
}

// Runs a query and keeps the reason of a failure.
bool query(IQZDBBackend* backend, const CString& statement, const CString& dbName,
           std::vector<std::optional<std::string>>& values)
{
    std::string sql;
    if (!prepareCall(backend, statement, dbName, sql)) return false;
    std::string error;
    if (!backend->QueryColumn(sql, values, error)) return failWith(error);
    querySucceeded();
    return true;
}

// A value from the database as GBK text; a null value is the empty text.
bool toGbk(const std::optional<std::string>& value, CString& out)
{
    if (!value) {
        out.Empty();
        return true;
    }
    return Utf8ToGbk(*value, out) || failWith("a value cannot be written as GBK text");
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
    return t_lastError;
}

int CQZDBConnect::ExecuteSQLStatement(CString statement, CString dbName)
{
    QZTrace("ExecuteSQLStatement", statement);
    std::string sql;
    if (!prepareCall(m_pBackend, statement, dbName, sql)) return 0;
    std::string error;
    if (!m_pBackend->Execute(sql, error)) {
        writeFailedWith(error);
        return 0;
    }
    t_lastError.clear();
    t_writeFailed = false;
    return 1;
}

int CQZDBConnect::GetRecordInfo(CString statement, CStringArray& values, CString dbName)
{
    QZTrace("GetRecordInfo", statement);
    values.RemoveAll();
    std::vector<std::optional<std::string>> rows;
    if (!query(m_pBackend, statement, dbName, rows)) return -1;
    for (const auto& row : rows) {
        CString value;
        if (!toGbk(row, value)) {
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
    if (!query(m_pBackend, statement, dbName, rows) || rows.empty() || !toGbk(rows[0], value)) return CString();
    return value;
}

long CQZDBConnect::GetRecordCount(CString statement, CString dbName)
{
    QZTrace("GetRecordCount", statement);
    std::vector<std::optional<std::string>> rows;
    if (!query(m_pBackend, statement, dbName, rows)) return -1;
    long count = 0;
    if (rows.empty() || !parseCount(rows[0], count)) {
        failWith("the query gave no integer count");
        return -1;
    }
    return count;
}

long long CQZDBConnect::GetColumnSize(CString rowQuery, CString column, CString dbName)
{
    QZTrace("GetColumnSize", rowQuery);
    std::string sql;
    std::string columnUtf8;
    if (!prepareCall(m_pBackend, rowQuery, dbName, sql)) return -1;
    if (!GbkToUtf8(std::string_view(column.c_str(), column.GetLength()), columnUtf8)) {
        failWith("the column name is not valid GBK text");
        return -1;
    }
    std::uint64_t size = 0;
    std::string error;
    if (!m_pBackend->BlobSize(sql, columnUtf8, size, error)) {
        failWith(error);
        return -1;
    }
    querySucceeded();
    return static_cast<long long>(size);
}
