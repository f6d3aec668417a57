/*
 * Builds SQL text over the UserSettings table and reads a user's stored rows through CQZDBConnect.
 * The helpers in the anonymous namespace compose "SELECT … FROM UserSettings WHERE …" clauses with
 * quoted values, and the public functions use them to count rows, list IDs or names, and fetch a
 * content hash. QZReadStoredRows first lists one user's IDs in order, then fills each row with
 * separate queries by ID. A row deleted between the two steps is skipped, not treated as an error.
 */
#include "qzstore/StoredRows.h"

#include "Quoting.h"
#include "qzcore/Names.h"

namespace {

using qzcore::kDatabaseName;

// The whole statement for one row: for example rowQuery("Remark", id) selects the Remark column of
// the row whose ID equals Quoted(id).
CString rowQuery(const char* select, const CString& id)
{
    return CString("SELECT ") + select + " FROM UserSettings WHERE ID=" + Quoted(id);
}

// The rows of one user, and of one file path name of that user.
CString ofUser(const CString& logName)
{
    return " FROM UserSettings WHERE UserLogName=" + Quoted(logName);
}

CString ofFile(const CString& logName, const CString& filePathName)
{
    return ofUser(logName) + " AND FilePathName=" + Quoted(filePathName);
}

// Reads row `id` into `row`: 1 when read, 0 when the row is gone (removed since its ID was
// read), -1 when the database could not answer.
int readRow(CQZDBConnect& db, const CString& id, QZStoredRow& row)
{
    CStringArray names;
    const int found = db.GetRecordInfo(rowQuery("FilePathName", id), names, kDatabaseName);
    // Zero and negative results pass straight through, so names[0] is read only when the row was
    // found.
    if (found <= 0) return found;
    row.id = id;
    row.filePathName = names[0];
    row.size = db.GetColumnSize(rowQuery("*", id), QZStoredContentColumn(), kDatabaseName);
    // Tells whether DocContent is set at all, apart from the size read on the line above.
    row.stored = db.GetRecordCount(rowQuery("COUNT(*)", id) + " AND DocContent IS NOT NULL", kDatabaseName) > 0;
    row.computers = db.GetSelectItemData(rowQuery("UpdateComputer", id), kDatabaseName);
    row.remark = db.GetSelectItemData(rowQuery("Remark", id), kDatabaseName);
    row.hash = db.GetSelectItemData(rowQuery("ContentHash", id), kDatabaseName);
    return 1;
}

}  // namespace

long QZCountStoredRows(CQZDBConnect& db, const CString& logName)
{
    return db.GetRecordCount("SELECT COUNT(*)" + ofUser(logName), kDatabaseName);
}

long QZCountStoredRows(CQZDBConnect& db, const CString& logName, const CString& filePathName)
{
    return db.GetRecordCount("SELECT COUNT(*)" + ofFile(logName, filePathName), kDatabaseName);
}

bool QZReadStoredRows(CQZDBConnect& db, const CString& logName, std::vector<QZStoredRow>& rows)
{
    CStringArray ids;
    // Only a negative result is a failure: a user with no rows yields true and leaves `rows`
    // untouched. Rows are appended, never cleared.
    if (db.GetRecordInfo("SELECT ID" + ofUser(logName) + " ORDER BY ID", ids, kDatabaseName) < 0) return false;
    for (int i = 0; i < ids.GetSize(); ++i) {
        QZStoredRow row;
        const int read = readRow(db, ids[i], row);
        // A failure partway through returns false, and the rows read before it stay in `rows`.
        if (read < 0) return false;
        if (read > 0) rows.push_back(row);
    }
    return true;
}

bool QZReadStoredNames(CQZDBConnect& db, const CString& logName, CStringArray& names)
{
    return db.GetRecordInfo("SELECT FilePathName" + ofUser(logName), names, kDatabaseName) >= 0;
}

bool QZReadFileIds(CQZDBConnect& db, const CString& logName, const CString& filePathName, CStringArray& ids)
{
    return db.GetRecordInfo("SELECT ID" + ofFile(logName, filePathName), ids, kDatabaseName) >= 0;
}

CString QZStoredHashOf(CQZDBConnect& db, const CString& logName, const CString& filePathName)
{
    return db.GetSelectItemData("SELECT ContentHash" + ofFile(logName, filePathName), kDatabaseName);
}

// The whole row of one ID; callers pair it with QZStoredContentColumn() to name the content
// column.
CString QZStoredRowQuery(const CString& id)
{
    return rowQuery("*", id);
}

const char* QZStoredContentColumn()
{
    return "DocContent";
}
