// Where stored settings live on the local disk.
//
// The application path (from the application-path accessor, ending with a backslash) is
// asked anew at every use. A row's local copy is the application path followed by its file
// path name; the user settings folder is the application path, "Settings\" and the log name.
#pragma once

#include <string>

#include "fw/CString.h"

namespace qzmodule {

// <application path>Settings\<log name>, with no separator at the end.
CString UserSettingsFolder(const CString& logName);

// <application path><file path name>.
CString LocalCopy(const CString& filePathName);

// True when the local copy of `filePathName` stays inside the application folder: no ".."
// part climbs above it. "\" and "/" both separate parts here, as they do for the file calls.
// False for text that is not valid GBK, whose parts cannot be told.
bool StaysInAppFolder(const CString& filePathName);

// True when `logName` names exactly one folder below the settings root: not empty, not "."
// or "..", and holding neither "\" nor "/". False for text that is not valid GBK.
bool IsSingleFolderName(const CString& logName);

// The settings root: <application path>Settings\.
CString SettingsRoot();

// `filePathName` as it is stored: every "/" turned into "\" ("/" never occurs inside a GBK
// character, so the change is exact).
CString StoredName(const CString& filePathName);

// True when `filePathName` can be stored and written on every computer: valid GBK, no part
// that is empty, "." or ".." or longer than a file name may be, not a folder of the settings
// root itself, and a local copy within the platform's path length.
bool IsStorableName(const CString& filePathName);

// When `filePathName` lies inside the user settings folder of `logName`
// ("Settings\<log name>\..."), true with the part after that folder in `rest`.
bool InUserFolder(const CString& filePathName, const CString& logName, CString& rest);

// The first link inside the application folder on the way to `localPath` (a path below the
// application path), as a POSIX path, or the empty text when there is none: its folders are
// looked at, and the entry itself too when `withLast` is true. Downloads never write through
// such a link, which could lead anywhere on the disk.
std::string LinkOnTheWay(const CString& localPath, bool withLast);

}  // namespace qzmodule
