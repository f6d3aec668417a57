#include <sqlite3.h>

#include <cstdlib>
#include <string_view>

#include "FuzzTargets.h"
#include "fw/CString.h"
#include "qzcore/SqlText.h"

namespace {

void require(bool promise)
{
    if (!promise) std::abort();
}

// One in-memory database with a one-column table, opened on first use and kept for every
// input: opening a database per input would dominate the run.
sqlite3* database()
{
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        require(sqlite3_open(":memory:", &opened) == SQLITE_OK);
        require(sqlite3_exec(opened, "CREATE TABLE t(v)", nullptr, nullptr, nullptr) == SQLITE_OK);
        return opened;
    }();
    return db;
}

// Prepares `sql` as exactly one statement: nothing but the statement may follow it.
sqlite3_stmt* prepareOne(const CString& sql)
{
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    require(sqlite3_prepare_v2(database(), sql.c_str(), sql.GetLength() + 1, &statement, &tail) == SQLITE_OK);
    require(statement != nullptr && *tail == '\0');
    return statement;
}

// Runs the formatted INSERT, then reads the table back: one row holding `value`'s bytes.
void storeAndReadBack(const CString& insert, std::string_view value)
{
    sqlite3_stmt* statement = prepareOne(insert);
    require(sqlite3_step(statement) == SQLITE_DONE);
    sqlite3_finalize(statement);
    statement = prepareOne("SELECT CAST(v AS BLOB) FROM t");
    require(sqlite3_step(statement) == SQLITE_ROW);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
    const std::string_view stored(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    require(stored == value);
    require(sqlite3_step(statement) == SQLITE_DONE);
    sqlite3_finalize(statement);
    require(sqlite3_exec(database(), "DELETE FROM t", nullptr, nullptr, nullptr) == SQLITE_OK);
}

}  // namespace

int FuzzStatementFormat(const std::uint8_t* data, std::size_t size)
{
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    CString insert;
    if (!qzcore::FormatStatement("INSERT INTO t(v) VALUES('%s')", {CString(value.data(), static_cast<int>(size))},
                                 insert)) {
        return 0;
    }
    storeAndReadBack(insert, value);
    return 0;
}
