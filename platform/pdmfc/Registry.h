// CRegistry: reads and writes the values of one registry key under a root (fw/WinReg.h).
// Open or create a key first; the object keeps it open until Close, another Open or its
// destruction. Every member answers nonzero on success and 0 on failure.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"
#include "fw/WinReg.h"

class QZ_MODULE_API CRegistry {
public:
    // Keys under HKEY_LOCAL_MACHINE.
    CRegistry();
    // Keys under `hKeyRoot`, a predefined root or a key the caller keeps open.
    explicit CRegistry(HKEY hKeyRoot);
    virtual ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // The root that keys are opened below, as given at construction; not owned.
    HKEY GetRootKey() const { return m_hRootKey; }
    // Opens an existing key below the root; 0 when it does not exist.
    BOOL Open(LPCTSTR lpszSubKey);
    // Opens the key below the root, creating it and the keys on the way when missing.
    BOOL CreateKey(LPCTSTR lpszSubKey);
    // Closes the open key, if any; the object may then open another. Never fails.
    void Close();

    // A string value (REG_SZ), stored with its terminating zero.
    BOOL Write(LPCTSTR lpszName, LPCTSTR lpszValue);
    // A 32-bit value (REG_DWORD).
    BOOL Write(LPCTSTR lpszName, DWORD dwValue);
    // A string value (REG_SZ or REG_EXPAND_SZ); 0, `value` untouched, for a missing value or
    // one of another type.
    BOOL Read(LPCTSTR lpszName, CString& value);
    // A 32-bit value (REG_DWORD); 0, `value` untouched, for a missing value or another type.
    BOOL Read(LPCTSTR lpszName, DWORD& value);
    // Deletes the named value of the open key; 0 when no key is open or it has no such value.
    BOOL DeleteValue(LPCTSTR lpszName);
    // Deletes a key below the root that has no subkeys.
    BOOL DeleteKey(LPCTSTR lpszSubKey);

private:
    HKEY m_hRootKey;
    HKEY m_hKey;  // the open key, null when none
};
