// The framework's file object: reading and writing through its descriptor.
#include "fw/CFile.h"

#include <unistd.h>

#include <cerrno>

CFile::CFile() : m_hFile(hFileNull) {}

CFile::CFile(int hFile) : m_hFile(hFile) {}

CFile::~CFile() = default;

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (m_hFile == hFileNull) return 0;
    ssize_t got;
    // Reads interrupted by a signal are retried; any other error returns 0, the same as end of
    // file.
    do {
        got = ::read(m_hFile, lpBuf, nCount);
    } while (got < 0 && errno == EINTR);
    return got < 0 ? 0 : static_cast<UINT>(got);
}

BOOL CFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_hFile == hFileNull) return FALSE;
    const char* next = static_cast<const char*>(lpBuf);
    while (nCount > 0) {
        ssize_t put = ::write(m_hFile, next, nCount);
        if (put < 0 && errno == EINTR) continue;
        // A partial write carries on from where it stopped, and a write of 0 bytes counts as
        // failure, so the loop cannot spin.
        if (put <= 0) return FALSE;
        next += put;
        nCount -= static_cast<UINT>(put);
    }
    return TRUE;
}
