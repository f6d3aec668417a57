// The Win32 registry calls over the roots' files, and the process's table of open keys.
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "HandleTable.h"
#include "RegistryFiles.h"
#include "fw/WinReg.h"

namespace fw {

namespace {

// What an open key names: a root and a path below it.
struct OpenKey {
    // Always a predefined root, never an open-key handle.
    HKEY root = nullptr;
    // Empty for the root itself; otherwise the caller's spelling, parts joined with '\\'.
    std::string path;
};

struct OpenKeys {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, OpenKey> keys;
};

OpenKeys& openKeys()
{
    static OpenKeys table;
    return table;
}

// The root and path of a predefined root or an open key; false for anything else.
bool resolve(HKEY key, OpenKey& out)
{
    std::string name;
    // Predefined roots are recognised by value and never enter the table, so they need no closing.
    if (rootName(key, name)) {
        out = OpenKey{key, ""};
        return true;
    }
    OpenKeys& table = openKeys();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.keys.find(reinterpret_cast<std::uintptr_t>(key));
    if (found == table.keys.end()) return false;
    out = found->second;
    return true;
}

HKEY addOpenKey(const OpenKey& key)
{
    // The handle value is taken before the table lock is held.
    const std::uintptr_t handle = nextHandleValue();
    OpenKeys& table = openKeys();
    std::lock_guard<std::mutex> guard(table.lock);
    table.keys.emplace(handle, key);
    return reinterpret_cast<HKEY>(handle);
}

std::string textOf(LPCSTR text)
{
    // A null name reads as the empty one: the key itself, or the default value.
    return text != nullptr ? text : "";
}

// The path below `base` that `lpSubKey` names; false for an empty part or one too long.
bool subPath(const OpenKey& base, LPCSTR lpSubKey, std::string& path)
{
    // An empty sub-key is valid and names the base key itself.
    if (!validPath(textOf(lpSubKey))) return false;
    path = joinPath(base.path, textOf(lpSubKey));
    return true;
}

}  // namespace

}  // namespace fw

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY phkResult,
                        LPDWORD lpdwDisposition)
{
    if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
    fw::OpenKey base;
    // Unknown handles, including closed ones, answer ERROR_INVALID_HANDLE.
    if (!fw::resolve(hKey, base)) return ERROR_INVALID_HANDLE;
    std::string path;
    if (!fw::subPath(base, lpSubKey, path)) return ERROR_BAD_PATHNAME;
    bool created = false;
    const LONG result = fw::changeHive(base.root, [&](fw::RegistryHive& hive, bool& changed) {
        // The base key may have been deleted since it was opened, by any writer of the root's
        // file.
        if (hive.find(base.path) == nullptr) return ERROR_KEY_DELETED;
        // hive.create answers false for an existing key, so opening one leaves the file
        // unrewritten.
        created = changed = hive.create(path);
        return ERROR_SUCCESS;
    });
    if (result != ERROR_SUCCESS) return result;
    *phkResult = fw::addOpenKey({base.root, path});
    if (lpdwDisposition != nullptr) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
    fw::OpenKey base;
    if (!fw::resolve(hKey, base)) return ERROR_INVALID_HANDLE;
    std::string path;
    if (!fw::subPath(base, lpSubKey, path)) return ERROR_BAD_PATHNAME;
    fw::RegistryHive hive;
    // The file is read fresh on each call; nothing is cached between calls.
    if (const LONG read = fw::readHive(base.root, hive); read != ERROR_SUCCESS) return read;
    if (hive.find(base.path) == nullptr) return ERROR_KEY_DELETED;
    // A vanished base answers ERROR_KEY_DELETED before a missing sub-key can answer
    // ERROR_FILE_NOT_FOUND.
    if (hive.find(path) == nullptr) return ERROR_FILE_NOT_FOUND;
    *phkResult = fw::addOpenKey({base.root, path});
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    // A null buffer with a zero count stores empty data.
    if (lpData == nullptr && cbData > 0) return ERROR_INVALID_PARAMETER;
    fw::OpenKey key;
    if (!fw::resolve(hKey, key)) return ERROR_INVALID_HANDLE;
    const std::string name = fw::textOf(lpValueName);
    const std::string data(reinterpret_cast<const char*>(lpData), lpData != nullptr ? cbData : 0);
    return fw::changeHive(key.root, [&](fw::RegistryHive& hive, bool& changed) {
        fw::RegistryKey* found = hive.find(key.path);
        if (found == nullptr) return ERROR_KEY_DELETED;
        // Values are keyed by folded name, so "Size" and "SIZE" are the same value.
        fw::RegistryValue& value = found->values[fw::foldName(name)];
        // A new value takes the caller's spelling; an existing one keeps its first spelling while
        // its type and data change.
        if (value.name.empty()) value.name = name;
        value.type = dwType;
        value.data = data;
        // Always set, so every successful call rewrites the file even when nothing differs.
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
    fw::OpenKey key;
    if (!fw::resolve(hKey, key)) return ERROR_INVALID_HANDLE;
    fw::RegistryHive hive;
    if (const LONG read = fw::readHive(key.root, hive); read != ERROR_SUCCESS) return read;
    fw::RegistryKey* found = hive.find(key.path);
    if (found == nullptr) return ERROR_KEY_DELETED;
    auto value = found->values.find(fw::foldName(fw::textOf(lpValueName)));
    if (value == found->values.end()) return ERROR_FILE_NOT_FOUND;
    const std::string& data = value->second.data;
    if (lpType != nullptr) *lpType = value->second.type;
    // With no size pointer only the type is reported.
    if (lpcbData == nullptr) return ERROR_SUCCESS;
    // With room 4 and 10 bytes stored, *lpcbData becomes 10 and the call answers ERROR_MORE_DATA
    // without copying; with lpData null it answers success with only the size.
    const DWORD room = *lpcbData;
    *lpcbData = static_cast<DWORD>(data.size());
    if (lpData == nullptr) return ERROR_SUCCESS;
    if (room < data.size()) return ERROR_MORE_DATA;
    // Copies the stored bytes as they are, with nothing added after them.
    std::memcpy(lpData, data.data(), data.size());
    return ERROR_SUCCESS;
}

LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    fw::OpenKey key;
    if (!fw::resolve(hKey, key)) return ERROR_INVALID_HANDLE;
    return fw::changeHive(key.root, [&](fw::RegistryHive& hive, bool& changed) {
        fw::RegistryKey* found = hive.find(key.path);
        if (found == nullptr) return ERROR_KEY_DELETED;
        // changed is set only when a value was removed, so a miss leaves the file untouched.
        changed = found->values.erase(fw::foldName(fw::textOf(lpValueName))) > 0;
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    fw::OpenKey base;
    if (!fw::resolve(hKey, base)) return ERROR_INVALID_HANDLE;
    // An empty sub-key would name the base key itself, which this call refuses.
    if (fw::textOf(lpSubKey).empty()) return ERROR_INVALID_PARAMETER;
    std::string path;
    if (!fw::subPath(base, lpSubKey, path)) return ERROR_BAD_PATHNAME;
    return fw::changeHive(base.root, [&](fw::RegistryHive& hive, bool& changed) {
        if (hive.find(base.path) == nullptr) return ERROR_KEY_DELETED;
        if (hive.find(path) == nullptr) return ERROR_FILE_NOT_FOUND;
        // Only keys without sub-keys may be deleted.
        if (hive.hasSubkeys(path)) return ERROR_ACCESS_DENIED;
        // Erasing the key erases its values; handles still open on it then answer
        // ERROR_KEY_DELETED.
        hive.keys.erase(fw::foldName(path));
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegCloseKey(HKEY hKey)
{
    std::string name;
    // Closing a predefined root always succeeds and changes nothing.
    if (fw::rootName(hKey, name)) return ERROR_SUCCESS;
    fw::OpenKeys& table = fw::openKeys();
    std::lock_guard<std::mutex> guard(table.lock);
    // A handle closed twice answers ERROR_INVALID_HANDLE the second time.
    return table.keys.erase(reinterpret_cast<std::uintptr_t>(hKey)) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
