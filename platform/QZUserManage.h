// QZUserManage: the user logged on to the client and the computer's identity.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"

// Marks what this library exports.
#define QZUSER_API QZ_VISIBLE

// A user of the client, known by log name.
class QZUSER_API CUser {
public:
    // The user of that log name (GBK), kept as given.
    explicit CUser(const CString& logName);
    virtual ~CUser();
    // The user's log name, as stored in UserLogName.
    CString GetLogName() const;

private:
    CString m_strLogName;
};

// The current-user accessor: the user whom the host logged on (QZLogOnUser), or, when the
// host has said nothing, the one named by QZ_USER in the environment (UTF-8). Null when
// nobody is logged on. The library owns the object.
QZUSER_API CUser* QZGetCurUser();

// Host side: logs `logName` (GBK) on; QZLogOffUser logs everybody off. Either one overrides
// QZ_USER from then on.
///@{
QZUSER_API void QZLogOnUser(const CString& logName);
QZUSER_API void QZLogOffUser();
///@}
// Host side: forgets what QZLogOnUser or QZLogOffUser said; QZ_USER counts again.
QZUSER_API void QZResetLogOn();

// The computer's identity, as the settings' download marks name it.
class QZUSER_API CMachineInfo {
public:
    // No name yet: GetInfo finds it.
    CMachineInfo();
    // Copies the name found so far, sharing the source's buffer.
    ///@{
    CMachineInfo(const CMachineInfo& other);
    CMachineInfo& operator=(const CMachineInfo& other);
    ///@}
    virtual ~CMachineInfo();

    // Gathers the computer's information: its name is QZ_MACHINE (UTF-8) when set, else the
    // host name. Nonzero on success; 0 when no name can be had or it is not valid text.
    int GetInfo();
    // The name that GetInfo found (GBK); empty before a successful GetInfo.
    CString GetName();

private:
    CString m_strName;
};

// Host side, for tests and hosts that know better: the next GetInfo calls report `name`
// (GBK) instead of QZ_MACHINE or the host name; `fail` makes them return 0. QZResetMachineInfo
// returns to the normal sources.
///@{
QZUSER_API void QZSetMachineInfo(const CString& name, bool fail = false);
QZUSER_API void QZResetMachineInfo();
///@}

// The user-management service object. It keeps nothing of its own: copies have nothing to
// copy and assignment does nothing.
class QZUSER_API CUserManage {
public:
    CUserManage();
    // Has nothing to copy.
    CUserManage(const CUserManage& other);
    // Does nothing and returns this object.
    CUserManage& operator=(const CUserManage& other);
    virtual ~CUserManage();
};
