// Win32 file calls over POSIX.
//
// Paths are GBK; they are converted to UTF-8 for the OS, and a path that is not valid GBK
// makes the call fail. Both '\' and '/' separate path parts, empty parts (as in "a//b")
// are ignored, and a trailing separator names the entry itself (never a link's target).
// "." and ".." parts are resolved by the path's text, as on Windows, before the OS sees it:
// "link\." and "folder\..\link" name the link itself, not what it points to.
// Read-only is the owner's write bit; a file with no other attribute reports
// FILE_ATTRIBUTE_NORMAL. Symbolic links are reported as what they are, never as their target: a link
// carries FILE_ATTRIBUTE_REPARSE_POINT, and a link to a folder also FILE_ATTRIBUTE_DIRECTORY.
// Deleting a link removes the link alone.
#pragma once

#include <string>

#include "fw/Export.h"
#include "fw/Win32Types.h"

// The attribute bits that GetFileAttributesA and a search report, as described above.
///@{
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400;
///@}
// What GetFileAttributesA answers for a path it cannot read.
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// What FindFirstFileA answers when it starts no search.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

// One entry that a search found.
struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;  // the entry's FILE_ATTRIBUTE_ bits
    // The entry's size in bytes: the high and the low 32 bits.
    ///@{
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    ///@}
    CHAR cFileName[MAX_PATH];  // GBK name of the entry (no folder part)
};
// The same, under the name that does not say the character width.
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;

// Starts a search. The last part of `pattern` may hold the wildcards '*' (any run of
// characters) and '?' (one character, a Chinese one too); ASCII letters match either case,
// and a trailing ".*" also matches names without an extension, so "*.*" matches every name
// as on Windows. Without wildcards the pattern names one entry. A folder listing yields "."
// and ".." first; an entry whose name cannot be written in GBK is left out. Returns
// INVALID_HANDLE_VALUE when nothing matches or the folder cannot be read; otherwise the
// search is the caller's until FindClose.
QZFW_API HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* found);
// Next match of the search; FALSE when there is none or `search` is not an open search.
QZFW_API BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found);
// Ends a search and frees it; FALSE when `search` is not an open search (e.g. closed twice).
QZFW_API BOOL FindClose(HANDLE search);

// Attributes of the path itself (links not followed), or INVALID_FILE_ATTRIBUTES.
QZFW_API DWORD GetFileAttributesA(LPCSTR path);
// Only FILE_ATTRIBUTE_READONLY has an effect: set, it clears the owner's write bit;
// clear, it sets it. Fails on a link, whose target it would change.
QZFW_API BOOL SetFileAttributesA(LPCSTR path, DWORD attributes);

// Deletes a file or a link. Refuses a folder, and a read-only file (as Windows does).
QZFW_API BOOL DeleteFileA(LPCSTR path);
// Removes an empty folder. Refuses a read-only folder. A link to a folder is removed itself,
// as on Windows; its target is not touched.
QZFW_API BOOL RemoveDirectoryA(LPCSTR path);
// Creates every missing folder of `path` up to its last separator; the text after the last
// separator is not a folder. TRUE when all of them exist afterwards.
QZFW_API BOOL MakeSureDirectoryPathExists(LPCSTR path);

// Converts a GBK Windows-style path to a UTF-8 POSIX path ('\' becomes '/', "." and ".."
// resolved by text, no trailing '/'). False on invalid GBK.
QZFW_API bool WinPathToPosix(LPCSTR path, std::string& out);
