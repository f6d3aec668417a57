// Upload: a local file stored under a file path name of a user.
#include "QZPDMFC.h"
#include "QZSaveFile.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "fw/CStringArray.h"
#include "qzcore/Names.h"
#include "qzcore/SqlText.h"
#include "settings/LocalPaths.h"
#include "settings/Messages.h"
#include "settings/Prologue.h"
#include "settings/StatementTemplates.h"

using namespace qzcore;
using namespace qzmodule;

namespace {

// The statements of one upload, formatted before the first one is sent, so that a value
// that cannot be sent stops the upload before anything happens.
struct UploadStatements {
    CString count;
    CString countStored;
    CString insert;
    CString ids;
    CString dropEmpty;
};

bool formatUpload(const CString& logName, const CString& filePathName, const CString& remark, UploadStatements& out)
{
    return FormatStatement(kCountFileRows, {logName, filePathName}, out.count) &&
           FormatStatement(kCountStoredFileRows, {logName, filePathName}, out.countStored) &&
           FormatStatement(kInsertRow, {logName, filePathName, remark}, out.insert) &&
           FormatStatement(kSelectFileIds, {logName, filePathName}, out.ids) &&
           FormatStatement(kDeleteEmptyFileRows, {logName, filePathName}, out.dropEmpty);
}

// Stores `localFile` in every row of `ids`, stopping at the first failure. True when all
// were stored.
bool pushToRows(const CStringArray& ids, const CString& localFile)
{
    CQZSaveFileToDB transfer;
    for (int i = 0; i < ids.GetSize(); ++i) {
        CString rowQuery;
        if (!FormatStatement(kSelectRow, {ids[i]}, rowQuery)) return false;
        if (transfer.PushFileToDB(rowQuery, localFile, kContentColumn, kDatabaseName) == 0) return false;
    }
    return true;
}

// Removes the rows of `ids` that hold no content: a row this upload inserted and could not
// fill would otherwise reach every computer as an empty file.
void dropEmptyRows(CQZDBConnect& db, const CStringArray& ids)
{
    for (int i = 0; i < ids.GetSize(); ++i) {
        CString drop;
        if (FormatStatement(kDeleteEmptyRow, {ids[i]}, drop)) db.ExecuteSQLStatement(drop, kDatabaseName);
    }
}

// True when the file path name may be stored: its shape can be written on every computer,
// and its local copy is neither the database in use nor the running program.
bool mayStore(const CString& filePathName)
{
    return IsStorableName(filePathName) && !QZIsProtectedFile(LocalCopy(filePathName));
}

// Makes sure the user has a row for the file. `inserted` tells whether this call made it.
// An existing row, or one that another upload inserted a moment before this one, is
// overwritten only when the user says yes, unless no such row holds content (its upload was
// stopped before the content was stored, or is still running): there is nothing to lose, so
// this upload fills it without a question. False when the upload stops here.
bool settleRow(CQZDBConnect& db, const UploadStatements& statements, const CString& filePathName, bool& inserted)
{
    inserted = false;
    const long count = db.GetRecordCount(statements.count, kDatabaseName);
    if (count <= 0) {
        inserted = db.ExecuteSQLStatement(statements.insert, kDatabaseName) != 0;
        if (inserted) return true;
        // The database refuses a second row for one file: another upload came first. A
        // database that could not count either is not asked again.
        if (count < 0 || db.GetRecordCount(statements.count, kDatabaseName) <= 0) {
            ShowUploadFailed(filePathName);
            return false;
        }
    }
    if (db.GetRecordCount(statements.countStored, kDatabaseName) == 0) return true;
    // The existing row keeps its remark; its content changes, and with it every mark goes.
    return AskOverwrite(filePathName);
}

}  // namespace

int CQZUserSettingsManage::SetSettings(CString localFile, CString filePathName, CString remark, CString logName)
{
    CFileName file(localFile);
    // "/" and "\" both separate parts; the stored name always uses "\", so that every spelling
    // finds the same row.
    filePathName = StoredName(filePathName);
    // A stored file is later written to its local copy on every computer; a name that cannot
    // be written there, or would be written over the database or the program, is never stored.
    if (!file.Exist() || !mayStore(filePathName)) return 0;
    CQZDBConnect* db = RunPrologue(logName);
    UploadStatements statements;
    if (db == nullptr || !formatUpload(logName, filePathName, remark, statements)) return 0;
    bool inserted = false;
    if (!settleRow(*db, statements, filePathName, inserted)) return 0;

    CStringArray ids;
    db->GetRecordInfo(statements.ids, ids, kDatabaseName);
    if (ids.IsEmpty()) {
        // The row this call inserted cannot be filled: without its ID it goes by its name.
        if (inserted) db->ExecuteSQLStatement(statements.dropEmpty, kDatabaseName);
        return 0;
    }
    if (!pushToRows(ids, localFile)) {
        if (inserted) dropEmptyRows(*db, ids);
        ShowUploadFailed(filePathName);
        return 0;
    }
    return 1;
}
