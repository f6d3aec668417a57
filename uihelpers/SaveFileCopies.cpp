// Copy operations of the transfer library's FTP classes.
#include "QZSaveFile.h"

// Member-wise copies of the base class.
CQZSaveFileToFTP::CQZSaveFileToFTP(const CQZSaveFileToFTP& other) = default;
CQZSaveFileToFTP& CQZSaveFileToFTP::operator=(const CQZSaveFileToFTP& other) = default;

// The copy shares the other object's session pointer, so it takes a reference of its own when that
// pointer is not null.
CQZTWSaveFileToFTP::CQZTWSaveFileToFTP(const CQZTWSaveFileToFTP& other)
    : CQZSaveFileToFTP(other), m_nTimeout(other.m_nTimeout), m_pSession(other.m_pSession), m_nRetries(other.m_nRetries)
{
    if (m_pSession) m_pSession->AddRef();
}

CQZTWSaveFileToFTP& CQZTWSaveFileToFTP::operator=(const CQZTWSaveFileToFTP& other)
{
    // The base part is assigned before this class's timeout, session and retry count.
    CQZSaveFileToFTP::operator=(other);
    m_nTimeout = other.m_nTimeout;
    QzAssignRef(m_pSession, other.m_pSession);
    m_nRetries = other.m_nRetries;
    return *this;
}
