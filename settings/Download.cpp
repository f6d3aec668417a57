// Downloads: stored rows written to the local disk.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "QZSaveFile.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "fw/CStringArray.h"
#include "fw/FileApi.h"
#include "qzcore/Names.h"
#include "qzcore/SqlText.h"
#include "qzos/FileCopy.h"
#include "qzos/FileSystem.h"
#include "settings/LocalPaths.h"
#include "settings/Prologue.h"
#include "settings/StagedFolder.h"
#include "settings/StatementTemplates.h"
#include "settings/StoredValue.h"

using namespace qzcore;
using namespace qzmodule;

namespace {

// Writes the content of row `id` to `localFile`. True when every byte was written.
bool writeRow(CQZSaveFileToDB& transfer, const CString& id, const CString& localFile)
{
    CString rowQuery;
    if (!FormatStatement(kSelectRow, {id}, rowQuery)) return false;
    return transfer.PopFileFromDB(rowQuery, localFile, kContentColumn, kDatabaseName).IsEmpty();
}

// Writes row `id` of a full download to `localFile`. A row whose upload never finished holds
// no content: there is nothing to write, and it is skipped rather than stopping the others
// (the next upload of its name fills it). True when the row was written or skipped.
bool writeRowIfStored(CQZSaveFileToDB& transfer, const CString& id, const CString& localFile)
{
    return writeRow(transfer, id, localFile) || transfer.GetLastError() == ENODATA;
}

// Copies the regular file `from` (GBK) to `to` in the staged folder: the local copy of a row
// whose upload never finished is this computer's only copy of that file, and goes on living
// in the new folder until an upload fills the row. True when copied, or when there is no
// such file (a link or anything else is not carried over).
bool keepLocalCopy(const CString& from, const CString& to)
{
    std::string source;
    std::string target;
    struct stat info;
    if (!WinPathToPosix(from, source) || qzos::Fs().LinkStat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return true;
    return WinPathToPosix(to, target) && qzos::CopyFile(source, target);
}

// Writes row `id` to `target` in the staged folder, creating the folders it needs there; for
// a row whose upload never finished, `oldCopy` (its place in the folder being replaced) is
// kept instead. The file is not waited for here: its writing to the disk starts now, and the
// folder's files are flushed together before it is put in place (StagedFolder::Commit).
bool writeStagedRow(CQZSaveFileToDB& transfer, const CString& id, const CString& target, const CString& oldCopy)
{
    MakeSureDirectoryPathExists(target);
    CQZDeferredFlush deferred;
    if (writeRow(transfer, id, target)) return true;
    return transfer.GetLastError() == ENODATA && keepLocalCopy(oldCopy, target);
}

// Writes row `id` of user `logName`: a file inside the user settings folder into `stage`
// (the new folder that takes that folder's place), any other to its local copy, creating the
// folders it needs. A row whose file path name cannot be written on this computer (it leads
// out of the application folder, through a link inside it, or has a part no file system
// takes) is skipped, and so is a row whose upload never finished (a local copy of it is kept):
// neither is a failure, so that one such row cannot stop every later download. False when a
// row that should be written was not, or its file path name could not be read.
bool writeRowOfUser(CQZDBConnect& db, CQZSaveFileToDB& transfer, const CString& id, const CString& logName,
                    const StagedFolder& stage)
{
    CString pathQuery;
    if (!FormatStatement(kSelectFilePathName, {id}, pathQuery)) return false;
    CString filePathName;
    if (!ReadStoredValue(db, pathQuery, filePathName)) return false;
    if (!IsStorableName(filePathName)) return true;
    CString rest;
    if (InUserFolder(filePathName, logName, rest))
        return writeStagedRow(transfer, id, stage.Path() + "\\" + rest, UserSettingsFolder(logName) + "\\" + rest);
    // A link inside the application folder could lead anywhere: the row is skipped, as a
    // name that cannot be written here is.
    CString target = LocalCopy(filePathName);
    if (!LinkOnTheWay(target, false).empty()) return true;
    MakeSureDirectoryPathExists(target);
    return writeRowIfStored(transfer, id, target);
}

// Writes every stored row of the user's `filePathName` to `localFile`, or, when it is null,
// to the local copy of `filePathName` (built for each row, from the application path of
// that moment), whose missing folders are created. 1 when at least one row matched and each was written; 0 otherwise.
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
        // The local copy is never written through a link inside the application folder.
        const bool throughLink = !localFile && !LinkOnTheWay(target, false).empty();
        // The local copy's folders are made on the way, as a full download makes them.
        if (!localFile && !throughLink) MakeSureDirectoryPathExists(target);
        allWritten = !throughLink && writeRow(transfer, ids[i], target) && allWritten;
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

    // The new user settings folder is built beside the old one and takes its place only when
    // every row is written: a download that fails leaves the old folder exactly as it was,
    // and one that succeeds leaves the stored files and, of the old folder, only its
    // read-only files.
    // The new folder is built in the settings root: when that is a link, it could be anywhere.
    if (!LinkOnTheWay(UserSettingsFolder(logName), false).empty()) return 0;
    StagedFolder stage(SettingsRoot(), logName);
    if (!stage.Create()) return 0;
    CQZSaveFileToDB transfer;
    bool allWritten = true;
    for (int i = 0; i < ids.GetSize(); ++i)
        allWritten = writeRowOfUser(*db, transfer, ids[i], logName, stage) && allWritten;
    if (!allWritten || !stage.CarryReadOnlyFiles() || !stage.Commit()) return 0;
    // The replaced folder is deleted with DelDirTree, read-only entries left alone: those
    // were carried into the new folder above, and stay in the user settings folder, as they
    // always have. Whatever else DelDirTree cannot delete (a name too long for it, or one GBK
    // cannot hold) goes with the staged folder.
    if (!stage.Replaced().IsEmpty()) {
        const CString& replaced = stage.Replaced();
        std::vector<char> path(std::max(replaced.GetLength() + 1, MAX_PATH), '\0');
        std::copy_n(replaced.c_str(), replaced.GetLength(), path.begin());
        DelDirTree(path.data(), 0);
    }
    // A user without stored rows keeps no settings folder here.
    if (ids.IsEmpty()) RemoveDirectoryA(UserSettingsFolder(logName));
    return 1;
}

int CQZUserSettingsManage::LoadSettings(CString filePathName, CString logName)
{
    CQZDBConnect* db = RunPrologue(logName);
    filePathName = StoredName(filePathName);
    if (db == nullptr || !StaysInAppFolder(filePathName)) return 0;
    return downloadFile(*db, filePathName, logName, nullptr);
}

int CQZUserSettingsManage::LoadSettings(CString filePathName, CString logName, CString localFile)
{
    CQZDBConnect* db = RunPrologue(logName);
    if (db == nullptr) return 0;
    return downloadFile(*db, StoredName(filePathName), logName, &localFile);
}
