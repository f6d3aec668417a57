#include "settings/Prologue.h"

#include "QZUserManage.h"

namespace qzmodule {

CQZDBConnect* RunPrologue(CString& logName)
{
    CString settled = logName;
    if (settled.IsEmpty()) {
        CUser* user = QZGetCurUser();
        if (user == nullptr) return nullptr;
        settled = user->GetLogName();
    }
    CQZDBConnect* db = CQZDBConnect::GetCurDBConnect();
    if (db != nullptr) logName = settled;
    return db;
}

}  // namespace qzmodule
