// CFile: the framework's file object over an open file descriptor. Here it carries what a
// control reads its saved state from and writes it to: the descriptor, which it does not
// own and never closes, and the file's name.
#pragma once

#include "fw/CObject.h"
#include "fw/CString.h"
#include "fw/Export.h"
#include "fw/Win32Types.h"

class QZFW_API CFile : public CObject {
public:
    // No file: m_hFile is hFileNull.
    CFile();
    // The open descriptor `hFile`; it stays the caller's.
    explicit CFile(int hFile);
    ~CFile() override;

    // The descriptor of no file.
    static constexpr int hFileNull = -1;

    // Reads up to `nCount` bytes at the current position; answers how many were read, 0 at
    // the end, without a file or on a read error.
    UINT Read(void* lpBuf, UINT nCount);
    // Writes all `nCount` bytes at the current position; FALSE without a file or when they
    // could not all be written.
    BOOL Write(const void* lpBuf, UINT nCount);

    int m_hFile;            // the open descriptor, or hFileNull; the caller's, never closed here
    CString m_strFileName;  // the file's name as the caller gave it (GBK), for messages
};
