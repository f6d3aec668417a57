// Reading the settings tables for the tools: the stored rows of a user and the kept versions
// of a stored file. Every statement goes through the connection, which traces it like the
// module's own, so that no tool holds statements of these tables. Text is GBK, as the
// connection gives it.
#pragma once

#include <vector>

#include "QZDBConnection.h"
#include "fw/CString.h"
#include "fw/CStringArray.h"
#include "fw/Export.h"

// One stored row.
struct QZStoredRow {
    CString id;
    CString filePathName;
    long long size = -1;  // -1 when it could not be read
    bool stored = true;   // false while the row holds no content: its upload never finished
    CString computers;    // the row's list of the computers that hold it, as stored
    CString remark;
    CString hash;  // SHA-256 in hex; empty for content an older program stored
};

// One kept version of a stored file.
struct QZKeptVersion {
    CString id;
    long long version = 0;
    CString hash;
    long long size = -1;  // -1 when it could not be read
    CString when;         // when the content was stored, else when it was replaced
    CString computer;     // the computer that stored it
    CString remark;
};

// The number of stored rows of `logName`; -1 when the database cannot tell, with the reason
// in CQZDBConnect::LastError().
QZ_VISIBLE long QZCountStoredRows(CQZDBConnect& db, const CString& logName);
// The same for the rows of one file path name (with backslashes) of `logName`.
QZ_VISIBLE long QZCountStoredRows(CQZDBConnect& db, const CString& logName, const CString& filePathName);

// The stored rows of `logName`, oldest first; a row removed while they are read is left out.
// False when the database could not answer.
QZ_VISIBLE bool QZReadStoredRows(CQZDBConnect& db, const CString& logName, std::vector<QZStoredRow>& rows);

// The stored file path names of `logName`, in one query whatever their number. False when
// the database could not answer.
QZ_VISIBLE bool QZReadStoredNames(CQZDBConnect& db, const CString& logName, CStringArray& names);

// The IDs of the rows of `filePathName` (with backslashes) of `logName`. False when the
// database could not answer.
QZ_VISIBLE bool QZReadFileIds(CQZDBConnect& db, const CString& logName, const CString& filePathName, CStringArray& ids);

// The content hash stored with `filePathName` of `logName`; empty when none is stored or
// the database cannot tell.
QZ_VISIBLE CString QZStoredHashOf(CQZDBConnect& db, const CString& logName, const CString& filePathName);

// The row query that designates stored row `id` for a file transfer, and the column of its
// content.
QZ_VISIBLE CString QZStoredRowQuery(const CString& id);
QZ_VISIBLE const char* QZStoredContentColumn();

// The kept versions of `filePathName` (with backslashes) of `logName`, oldest first. False
// when the database could not answer.
QZ_VISIBLE bool QZReadKeptVersions(CQZDBConnect& db, const CString& logName, const CString& filePathName,
                                   std::vector<QZKeptVersion>& versions);

// 1 when the kept version `id` is still there, 0 when the options let it go since; -1 when
// the database cannot tell, with the reason in CQZDBConnect::LastError().
QZ_VISIBLE long QZCountKeptVersion(CQZDBConnect& db, const CString& id);

// The row query that designates kept version `id` for a file transfer, and the column of its
// content.
QZ_VISIBLE CString QZKeptVersionQuery(const CString& id);
QZ_VISIBLE const char* QZKeptContentColumn();
