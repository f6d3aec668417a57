// QZPDMFC: the client framework's file-name class and application path.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"

// Marks what this library exports.
#define QZPDMFC_API QZ_VISIBLE

// A file path (GBK) and its parts, split once when the object is made.
class QZPDMFC_API CFileName {
public:
    // Keeps `path` and splits it at its last separator (\ or /) and at the last dot after it.
    CFileName(CString path = "");
    // Copies the path and its parts; the path shares the source's buffer.
    ///@{
    CFileName(const CFileName& other);
    CFileName& operator=(const CFileName& other);
    ///@}
    virtual ~CFileName();

    // True when a file or a folder of this path exists; a link counts as what it leads to,
    // so one that leads nowhere does not exist.
    bool Exist();
    // The path as given.
    CString GetPath() const { return m_strPath; }
    // The parts of the path: the drive (always empty on POSIX), the folder up to and with
    // its last separator, the file name without its extension, and the extension from its
    // dot. Each is cut at a character boundary to fit its 255 bytes (2 for the drive).
    // The texts belong to this object and live as long as it does.
    ///@{
    const char* GetDrive() const { return m_szDrive; }
    const char* GetDir() const { return m_szDir; }
    const char* GetFileName() const { return m_szFileName; }
    const char* GetExt() const { return m_szExt; }
    ///@}

private:
    CString m_strPath;
    char m_szDrive[3];
    char m_szDir[256];
    char m_szFileName[256];
    char m_szExt[256];
};

// The application-path accessor: QZ_APP_PATH (UTF-8) when set, else the folder of the
// running program; in both cases GBK and ending with a backslash. Asked anew at every call.
QZPDMFC_API CString QZGetAppPath();

// Host side: uses `path` (GBK) as the application path from now on, overriding QZ_APP_PATH;
// an empty path returns to the normal sources. A missing final backslash is added.
QZPDMFC_API void QZSetAppPath(const CString& path);
