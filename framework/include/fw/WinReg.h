// The registry: a tree of keys under a few predefined roots, each key holding named values
// of a type (REG_SZ, REG_DWORD or any other; the bytes are kept as given), with the Win32
// calls, names, values and error codes. Key and value names are GBK and compared without
// regard to the case of ASCII letters (never of a double-byte character's trail byte); the
// empty value name is the key's default value. A key path is names joined by '\'.
//
// Where it is kept. Each root is one file, `<folder>/<root name>.reg` (for example
// HKEY_LOCAL_MACHINE.reg), beside a lock file `<root name>.lock`. The folder is the one given
// to QzSetRegistryFolder, else the environment variable QZ_REGISTRY_DIR, else
// $XDG_STATE_HOME/qzusersettings/registry, else ~/.local/state/qzusersettings/registry.
// Every call reads the file anew, so what one process wrote the next one reads.
//
// Writers. A call that changes anything takes the root's lock file exclusively (readers
// take it shared), reads the file again, changes it, writes the whole of it to a temporary
// file in the same folder, flushes that to the disk and renames it over the old file. So
// writers in several processes and threads never lose each other's changes, and a writer
// that dies midway leaves the previous file whole; its temporary is removed by the next
// writer of that root.
//
// The file is text, one record a line, each line ending in '\n':
//     QZREG 1                       first line: the format and its version
//     `K :<key path>`               a key (":" alone is the root itself)
//     `V :<value name> <type> :<data>` a value of the key above it
//     END                           last line: a file without it is not whole
// The type is decimal. Names are written after a ':' with every byte outside '!'..'~',
// and '%' itself, as '%' and two upper-case hex digits, so any byte of a GBK name survives;
// data is written after its ':' as two upper-case hex digits a byte. Every key appears,
// ancestors before their descendants; a file that breaks these rules is corrupt
// (ERROR_BADDB), and no call changes a corrupt file.
//
// Handles. An opened key is a handle of this process, valid on any thread until
// RegCloseKey; it names the key by its path, so after another process deletes the key the
// calls on it answer ERROR_KEY_DELETED. The predefined roots need no opening or closing.
#pragma once

#include "fw/Export.h"
#include "fw/Windows.h"

// A handle of an open key or a predefined root, and a place to put one.
///@{
typedef struct HKEY__* HKEY;
typedef HKEY* PHKEY;
///@}
// Access rights (KEY_ bits), a call's result (ERROR_ codes), a data buffer, and security
// attributes, which are accepted and not used.
///@{
typedef DWORD REGSAM;
typedef LONG LSTATUS;
typedef BYTE* LPBYTE;
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
///@}

// The predefined roots, each kept in a file of its own.
///@{
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))
#define HKEY_CURRENT_CONFIG (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000005u)))
///@}

// Value types: none, a zero-terminated string, one with %variables% for the reader to
// expand, any bytes, a 32-bit number (little-endian), a list of strings ending in an empty one.
// Only the reader gives the type a meaning; the bytes are kept as given.
///@{
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
///@}

// Access rights: accepted and not checked (the files' own permissions decide).
///@{
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
///@}

// The only option of RegCreateKeyExA: every key is kept in its root's file.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0x00000000;
// What RegCreateKeyExA did: made the key, or opened the one that was there.
///@{
constexpr DWORD REG_CREATED_NEW_KEY = 0x00000001;
constexpr DWORD REG_OPENED_EXISTING_KEY = 0x00000002;
///@}

// Results of the registry calls.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;      // no such key or value
constexpr LONG ERROR_ACCESS_DENIED = 5;       // a key that still has subkeys cannot be deleted
constexpr LONG ERROR_INVALID_HANDLE = 6;      // not an open key
constexpr LONG ERROR_INVALID_PARAMETER = 87;  // a null pointer where one is needed, no key name to delete
constexpr LONG ERROR_BAD_PATHNAME = 161;      // an empty name inside a key path
constexpr LONG ERROR_MORE_DATA = 234;         // the buffer is too small; *lpcbData says how big
constexpr LONG ERROR_BADDB = 1009;            // the root's file is corrupt
constexpr LONG ERROR_CANTREAD = 1012;         // the root's file cannot be read
constexpr LONG ERROR_CANTWRITE = 1013;        // the root's file or its lock cannot be written
constexpr LONG ERROR_KEY_DELETED = 1018;      // the open key has been deleted

// Opens the key `lpSubKey` below `hKey`, creating it and every missing key on the way
// (null or "" opens `hKey` itself again). *phkResult gets the new handle, the caller's until
// RegCloseKey; *lpdwDisposition (when given) says whether the key was created. lpClass,
// dwOptions, samDesired and lpSecurityAttributes are accepted and not used.
QZFW_API LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                                 REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                 LPDWORD lpdwDisposition);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
QZFW_API LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
// Sets a value (null or "" names the default value) to `cbData` bytes of `lpData`, of type
// `dwType`. A string is stored as given: pass its terminating zero in cbData to keep it.
QZFW_API LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                                DWORD cbData);
// Reads a value. *lpType (when given) gets its type. *lpcbData holds the buffer's size on
// the way in and the value's size on the way out; with a null lpData only the size is
// answered. A buffer too small gets nothing and the answer ERROR_MORE_DATA.
QZFW_API LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                  LPDWORD lpcbData);
// Deletes a value (null or "" names the default value); ERROR_FILE_NOT_FOUND when it is not there.
QZFW_API LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
// Deletes the key `lpSubKey` below `hKey` with its values; ERROR_ACCESS_DENIED while it has
// subkeys. Handles open on it answer ERROR_KEY_DELETED from then on.
QZFW_API LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
// Closes an opened key; the predefined roots close without effect.
QZFW_API LSTATUS RegCloseKey(HKEY hKey);

// The folder that holds the roots' files, as a UTF-8 path; null goes back to the
// environment variable or the default. The folder is made when a call first writes.
QZFW_API void QzSetRegistryFolder(const char* folder);

// The calls under the names that do not say the character width.
///@{
#define RegCreateKeyEx RegCreateKeyExA
#define RegOpenKeyEx RegOpenKeyExA
#define RegSetValueEx RegSetValueExA
#define RegQueryValueEx RegQueryValueExA
#define RegDeleteValue RegDeleteValueA
#define RegDeleteKey RegDeleteKeyA
///@}
