// The framework library's members of CRegistry: keys and values through the Win32 calls.
#include "pdmfc/Registry.h"

#include <cstring>
#include <string>

// No key is held until Open or CreateKey succeeds; reads, writes and value deletes return FALSE
// while m_hKey is null.
CRegistry::CRegistry(HKEY hKeyRoot) : m_hRootKey(hKeyRoot), m_hKey(nullptr) {}

CRegistry::~CRegistry()
{
    Close();
}

BOOL CRegistry::Open(LPCTSTR lpszSubKey)
{
    // Any key held before is released first, so a second Open does not keep two handles.
    Close();
    // Full access, since the same handle serves reads, writes and value deletes.
    return RegOpenKeyExA(m_hRootKey, lpszSubKey, 0, KEY_ALL_ACCESS, &m_hKey) == ERROR_SUCCESS;
}

BOOL CRegistry::CreateKey(LPCTSTR lpszSubKey)
{
    Close();
    // Opens the subkey when it exists and creates it otherwise; a non-volatile key is kept across
    // restarts.
    return RegCreateKeyExA(m_hRootKey, lpszSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           &m_hKey, nullptr) == ERROR_SUCCESS;
}

void CRegistry::Close()
{
    if (m_hKey != nullptr) RegCloseKey(m_hKey);
    m_hKey = nullptr;
}

BOOL CRegistry::Write(LPCTSTR lpszName, LPCTSTR lpszValue)
{
    if (m_hKey == nullptr || lpszValue == nullptr) return FALSE;
    // The size counts the terminating zero: "abc" is stored as 4 bytes.
    return RegSetValueExA(m_hKey, lpszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                          static_cast<DWORD>(std::strlen(lpszValue) + 1)) == ERROR_SUCCESS;
}

BOOL CRegistry::Write(LPCTSTR lpszName, DWORD dwValue)
{
    if (m_hKey == nullptr) return FALSE;
    return RegSetValueExA(m_hKey, lpszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue) ==
           ERROR_SUCCESS;
}

BOOL CRegistry::Read(LPCTSTR lpszName, CString& value)
{
    if (m_hKey == nullptr) return FALSE;
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::string data;
    LONG result;
    // Another process may make the value longer between asking its size and reading it.
    do {
        // The first pass has a zero-byte buffer; ERROR_MORE_DATA sets size to the bytes needed,
        // and the next pass uses a buffer that large, e.g. 0 then 12 for eleven characters and
        // their zero.
        data.resize(size);
        size = static_cast<DWORD>(data.size());
        result = RegQueryValueExA(m_hKey, lpszName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } while (result == ERROR_MORE_DATA);
    // Only text types are accepted; a DWORD or binary value of that name gives FALSE.
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return FALSE;
    data.resize(size);
    // The text ends at its terminating zero, when it was stored with one.
    value = CString(data.c_str());
    return TRUE;
}

BOOL CRegistry::Read(LPCTSTR lpszName, DWORD& value)
{
    if (m_hKey == nullptr) return FALSE;
    DWORD type = REG_NONE;
    DWORD data = 0;
    DWORD size = sizeof data;
    // Accepts only a REG_DWORD of exactly four bytes; on any failure `value` is left unchanged.
    if (RegQueryValueExA(m_hKey, lpszName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data)
        return FALSE;
    value = data;
    return TRUE;
}

BOOL CRegistry::DeleteValue(LPCTSTR lpszName)
{
    return m_hKey != nullptr && RegDeleteValueA(m_hKey, lpszName) == ERROR_SUCCESS;
}

BOOL CRegistry::DeleteKey(LPCTSTR lpszSubKey)
{
    // Works under the root key, not the open one, so no key needs to be open; Win32 refuses a key
    // that still has subkeys.
    return RegDeleteKeyA(m_hRootKey, lpszSubKey) == ERROR_SUCCESS;
}
