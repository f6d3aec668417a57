// The user logged on to the client: the host's word first, else QZ_USER.
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "QZUserManage.h"
#include "fw/Gbk.h"

namespace {

enum class Source { Environment, LoggedOn, LoggedOff };

struct Logon {
    std::mutex mutex;
    Source source = Source::Environment;
    CString logName;  // the host's user while source is LoggedOn
    // Every user handed out stays alive for the whole process, so a pointer that a caller
    // got earlier never dangles when another user logs on.
    std::map<std::string, std::unique_ptr<CUser>> users;
};

Logon& logon()
{
    static Logon state;
    return state;
}

// QZ_USER as GBK; false when it is unset, empty or not valid text.
bool userFromEnvironment(CString& logName)
{
    const char* value = std::getenv("QZ_USER");
    return value && *value && Utf8ToGbk(value, logName);
}

CUser* userNamed(Logon& state, const CString& logName)
{
    auto& user = state.users[std::string(logName.c_str(), logName.GetLength())];
    if (!user) user = std::make_unique<CUser>(logName);
    return user.get();
}

}  // namespace

CUser::CUser(const CString& logName) : m_strLogName(logName) {}

CUser::~CUser() = default;

CString CUser::GetLogName() const
{
    return m_strLogName;
}

CUser* QZGetCurUser()
{
    Logon& state = logon();
    std::lock_guard<std::mutex> lock(state.mutex);
    CString logName;
    switch (state.source) {
        case Source::LoggedOn:
            return userNamed(state, state.logName);
        case Source::LoggedOff:
            return nullptr;
        case Source::Environment:
            break;
    }
    return userFromEnvironment(logName) ? userNamed(state, logName) : nullptr;
}

void QZLogOnUser(const CString& logName)
{
    Logon& state = logon();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.source = Source::LoggedOn;
    state.logName = logName;
}

void QZLogOffUser()
{
    Logon& state = logon();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.source = Source::LoggedOff;
    state.logName.Empty();
}

void QZResetLogOn()
{
    Logon& state = logon();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.source = Source::Environment;
    state.logName.Empty();
}
