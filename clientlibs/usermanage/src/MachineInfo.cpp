// The computer's identity: the host's word first, else QZ_MACHINE, else the host name.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

#include "QZUserManage.h"
#include "fw/Gbk.h"

namespace {

struct Override {
    std::mutex mutex;
    bool active = false;
    bool fail = false;
    CString name;
};

Override& machineOverride()
{
    static Override state;
    return state;
}

// The name from the environment or the system, as GBK; false when there is none or it is
// not valid UTF-8 text that GBK can hold.
bool systemName(CString& name)
{
    const char* fromEnvironment = std::getenv("QZ_MACHINE");
    if (fromEnvironment && *fromEnvironment) return Utf8ToGbk(fromEnvironment, name);
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof(host) - 1) != 0 || host[0] == '\0') return false;
    return Utf8ToGbk(host, name);
}

// The host's name when it set one, else the system's.
bool currentName(CString& name)
{
    Override& state = machineOverride();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.active) {
            name = state.name;
            return !state.fail;
        }
    }
    return systemName(name);
}

}  // namespace

CMachineInfo::CMachineInfo() = default;

CMachineInfo::CMachineInfo(const CMachineInfo& other) = default;

CMachineInfo& CMachineInfo::operator=(const CMachineInfo& other) = default;

CMachineInfo::~CMachineInfo() = default;

int CMachineInfo::GetInfo()
{
    CString name;
    if (!currentName(name) || name.IsEmpty()) return 0;
    m_strName = name;
    return 1;
}

CString CMachineInfo::GetName()
{
    return m_strName;
}

void QZSetMachineInfo(const CString& name, bool fail)
{
    Override& state = machineOverride();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.active = true;
    state.fail = fail;
    state.name = name;
}

void QZResetMachineInfo()
{
    Override& state = machineOverride();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.active = false;
    state.fail = false;
    state.name.Empty();
}
