// Upload: a local file stored under a file path name of a user.
#include "QZPDMFC.h"
#include "QZSaveFile.h"
#include "fw/CStringArray.h"
#include "settings/LocalPaths.h"
#include "settings/Messages.h"
#include "settings/Prologue.h"
#include "settings/QZUserSettingsManage.h"
#include "settings/SqlText.h"
#include "settings/StatementTemplates.h"

using namespace qzsettings;

namespace {

// The statements of one upload, formatted before the first one is sent, so that a value
// that cannot be sent stops the upload before anything happens.
struct UploadStatements {
    CString count;
    CString insert;
    CString ids;
};

bool formatUpload(const CString& logName, const CString& filePathName, const CString& remark, UploadStatements& out)
{
    return FormatStatement(kCountFileRows, {logName, filePathName}, out.count) &&
           FormatStatement(kInsertRow, {logName, filePathName, remark}, out.insert) &&
           FormatStatement(kSelectFileIds, {logName, filePathName}, out.ids);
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

}  // namespace

int CQZUserSettingsManage::SetSettings(CString localFile, CString filePathName, CString remark, CString logName)
{
    CFileName file(localFile);
    // A stored file is later written to its local copy; one that would land outside the
    // application folder is never stored.
    if (!file.Exist() || !StaysInAppFolder(filePathName)) return 0;
    CQZDBConnect* db = RunPrologue(logName);
    UploadStatements statements;
    if (db == nullptr || !formatUpload(logName, filePathName, remark, statements)) return 0;

    if (db->GetRecordCount(statements.count, kDatabaseName) > 0) {
        // The existing row keeps its remark and its download marks; only its content changes.
        if (!AskOverwrite(filePathName)) return 0;
    } else if (db->ExecuteSQLStatement(statements.insert, kDatabaseName) == 0) {
        ShowUploadFailed(filePathName);
        return 0;
    }

    CStringArray ids;
    db->GetRecordInfo(statements.ids, ids, kDatabaseName);
    if (ids.IsEmpty()) return 0;
    if (!pushToRows(ids, localFile)) {
        ShowUploadFailed(filePathName);
        return 0;
    }
    return 1;
}
