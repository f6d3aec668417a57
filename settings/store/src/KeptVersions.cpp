// The kept versions of stored files, from the table UserSettingsHistory.
#include <cstdlib>

#include "Quoting.h"
#include "qzcore/Names.h"
#include "qzstore/StoredRows.h"

namespace {

using qzcore::kDatabaseName;

// Every read of one kept version selects by its ID, so each field below costs one query.
CString versionQuery(const char* select, const CString& id)
{
    return CString("SELECT ") + select + " FROM UserSettingsHistory WHERE ID=" + Quoted(id);
}

QZKeptVersion readVersion(CQZDBConnect& db, const CString& id)
{
    QZKeptVersion v;
    v.id = id;
    // The version is parsed with atoll, so a value that is no number reads as 0.
    v.version = std::atoll(db.GetSelectItemData(versionQuery("Version", id), kDatabaseName).c_str());
    v.hash = db.GetSelectItemData(versionQuery("ContentHash", id), kDatabaseName);
    v.size = db.GetColumnSize(versionQuery("*", id), QZKeptContentColumn(), kDatabaseName);
    // Content stored by an older program has no StoredAt, so the time it was replaced is shown
    // instead.
    v.when = db.GetSelectItemData(versionQuery("COALESCE(StoredAt, ReplacedAt)", id), kDatabaseName);
    v.computer = db.GetSelectItemData(versionQuery("StoredBy", id), kDatabaseName);
    v.remark = db.GetSelectItemData(versionQuery("Remark", id), kDatabaseName);
    return v;
}

}  // namespace

bool QZReadKeptVersions(CQZDBConnect& db, const CString& logName, const CString& filePathName,
                        std::vector<QZKeptVersion>& versions)
{
    CStringArray ids;
    const CString query = "SELECT ID FROM UserSettingsHistory WHERE UserLogName=" + Quoted(logName) +
                          " AND FilePathName=" + Quoted(filePathName) + " ORDER BY Version";
    // Ordering by Version gives oldest first; the results are appended to `versions`, which is not
    // cleared.
    if (db.GetRecordInfo(query, ids, kDatabaseName) < 0) return false;
    for (int i = 0; i < ids.GetSize(); ++i) versions.push_back(readVersion(db, ids[i]));
    return true;
}

long QZCountKeptVersion(CQZDBConnect& db, const CString& id)
{
    // Counting by ID yields 1 while the version is kept and 0 once the trimming trigger has
    // removed it.
    return db.GetRecordCount(versionQuery("COUNT(*)", id), kDatabaseName);
}

CString QZKeptVersionQuery(const CString& id)
{
    return versionQuery("*", id);
}

const char* QZKeptContentColumn()
{
    // Must name the content column of UserSettingsHistory, since QZKeptVersionQuery selects every
    // column.
    return "Content";
}
