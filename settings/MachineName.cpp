#include "settings/MachineName.h"

#include "QZUserManage.h"
#include "qzcore/SqlText.h"

namespace qzmodule {

using namespace qzcore;

bool GetMachineName(CString& name)
{
    CMachineInfo info;
    if (info.GetInfo() == 0) return false;
    CString found = info.GetName();
    // GBK trail bytes never fall on ";", so a byte-wise search is exact.
    if (found.IsEmpty() || found.Find(';') >= 0 || !IsSendableValue(found)) return false;
    name = found;
    return true;
}

}  // namespace qzmodule
