// Downloads: stored rows written to the local disk.
#include <algorithm>
#include <vector>

#include "QZSaveFile.h"
#include "fw/CStringArray.h"
#include "fw/FileApi.h"
#include "settings/LocalPaths.h"
#include "settings/Prologue.h"
#include "settings/QZUserSettingsManage.h"
#include "settings/SqlText.h"
#include "settings/StatementTemplates.h"

using namespace qzsettings;

namespace {

// Writes the content of row `id` to `localFile`. True when every byte was written.
bool writeRow(CQZSaveFileToDB& transfer, const CString& id, const CString& localFile)
{
    CString rowQuery;
    if (!FormatStatement(kSelectRow, {id}, rowQuery)) return false;
    return transfer.PopFileFromDB(rowQuery, localFile, kContentColumn, kDatabaseName).IsEmpty();
}

// Writes row `id` to its local copy, creating the folders it needs. A row whose file path
// name would lead out of the application folder is not written. True when written.
bool writeRowToLocalCopy(CQZDBConnect& db, CQZSaveFileToDB& transfer, const CString& id)
{
    CString pathQuery;
    if (!FormatStatement(kSelectFilePathName, {id}, pathQuery)) return false;
    CString filePathName = db.GetSelectItemData(pathQuery, kDatabaseName);
    if (!StaysInAppFolder(filePathName)) return false;
    CString localCopy = LocalCopy(filePathName);
    MakeSureDirectoryPathExists(localCopy);
    return writeRow(transfer, id, localCopy);
}

// Writes every stored row of the user's `filePathName` to `localFile`, or, when it is null,
// to the local copy of `filePathName` (built for each row, from the application path of
// that moment). 1 when at least one row matched and each was written; 0 otherwise.
int downloadFile(CQZDBConnect& db, const CString& filePathName, const CString& logName, const CString* localFile)
{
    CString idQuery;
    if (!FormatStatement(kSelectFileIds, {logName, filePathName}, idQuery)) return 0;
    CStringArray ids;
    db.GetRecordInfo(idQuery, ids, kDatabaseName);
    if (ids.IsEmpty()) return 0;
    CQZSaveFileToDB transfer;
    bool allWritten = true;
    for (int i = 0; i < ids.GetSize(); ++i) {
        CString target = localFile ? *localFile : LocalCopy(filePathName);
        allWritten = writeRow(transfer, ids[i], target) && allWritten;
    }
    return allWritten ? 1 : 0;
}

}  // namespace

int CQZUserSettingsManage::LoadSettings(CString logName)
{
    CQZDBConnect* db = RunPrologue(logName);
    if (db == nullptr) return 0;
    // The user settings folder is emptied below: a log name such as ".." or "a\b" would point
    // that deletion at some other folder.
    CString idQuery;
    if (!IsSingleFolderName(logName) || !FormatStatement(kSelectUserIds, {logName}, idQuery)) return 0;
    // The rows are asked for before anything is deleted, so that a database that cannot
    // answer leaves the local settings as they are.
    CStringArray ids;
    if (db->GetRecordInfo(idQuery, ids, kDatabaseName) < 0) return 0;

    CString folder = UserSettingsFolder(logName);
    std::vector<char> path(std::max(folder.GetLength() + 1, MAX_PATH), '\0');
    std::copy_n(folder.c_str(), folder.GetLength(), path.begin());
    // Read-only entries are left alone, and what cannot be deleted stays: the stored rows are
    // written over it all the same.
    DelDirTree(path.data(), 0);

    CQZSaveFileToDB transfer;
    bool allWritten = true;
    for (int i = 0; i < ids.GetSize(); ++i) allWritten = writeRowToLocalCopy(*db, transfer, ids[i]) && allWritten;
    return allWritten ? 1 : 0;
}

int CQZUserSettingsManage::LoadSettings(CString filePathName, CString logName)
{
    CQZDBConnect* db = RunPrologue(logName);
    if (db == nullptr || !StaysInAppFolder(filePathName)) return 0;
    return downloadFile(*db, filePathName, logName, nullptr);
}

int CQZUserSettingsManage::LoadSettings(CString filePathName, CString logName, CString localFile)
{
    CQZDBConnect* db = RunPrologue(logName);
    if (db == nullptr) return 0;
    return downloadFile(*db, filePathName, logName, &localFile);
}
