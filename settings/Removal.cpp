// Removal of stored rows. Only the table changes: local files stay. Each removal starts
// without a last failure (qzos/LastFailure.h), so that what it holds afterwards is why the
// removal failed.
#include "QZDBConnection.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "qzcore/Names.h"
#include "qzcore/SqlText.h"
#include "qzos/LastFailure.h"
#include "settings/LocalPaths.h"
#include "settings/Prologue.h"
#include "settings/StatementTemplates.h"

using namespace qzcore;
using namespace qzmodule;

namespace {

// Runs `statement` on the current connection. 1 when it ran, 0 when there is no connection
// or it failed.
int runOnCurrentConnection(const CString& statement)
{
    CQZDBConnect* db = SettingsConnection();
    if (db == nullptr) return 0;
    return db->ExecuteSQLStatement(statement, kDatabaseName) != 0 ? 1 : 0;
}

}  // namespace

int CQZUserSettingsManage::RemoveSettings(CString filePathName, CString logName)
{
    qzos::ClearLastFailure();
    // An empty log name never stands for the logged-on user here: deleting must name its rows.
    if (logName.IsEmpty() || filePathName.IsEmpty()) return 0;
    CString statement;
    if (!FormatStatement(kDeleteFileRows, {logName, StoredName(filePathName)}, statement)) return 0;
    return runOnCurrentConnection(statement);
}

int CQZUserSettingsManage::RemoveAllSettings(CString logName)
{
    qzos::ClearLastFailure();
    if (logName.IsEmpty()) return 0;
    CString statement;
    if (!FormatStatement(kDeleteUserRows, {logName}, statement)) return 0;
    return runOnCurrentConnection(statement);
}
