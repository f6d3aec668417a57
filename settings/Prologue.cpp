#include "settings/Prologue.h"

#include "QZUserManage.h"
#include "qzos/LastFailure.h"
#include "qzstore/SettingsStore.h"

namespace qzmodule {

CQZDBConnect* SettingsConnection()
{
    // The settings tables must be ready in whatever database the host opened.
    QZUseSettingsStore();
    return CQZDBConnect::GetCurDBConnect();
}

CQZDBConnect* RunPrologue(CString& logName)
{
    // Why the operation fails is read afterwards from the thread's last failure: it starts
    // without one.
    qzos::ClearLastFailure();
    CString settled = logName;
    if (settled.IsEmpty()) {
        CUser* user = QZGetCurUser();
        if (user == nullptr) return nullptr;
        settled = user->GetLogName();
    }
    CQZDBConnect* db = SettingsConnection();
    if (db != nullptr) logName = settled;
    return db;
}

}  // namespace qzmodule
