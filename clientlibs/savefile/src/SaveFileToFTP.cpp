// The transfer library's members of the FTP transfer classes.
#include "QZSaveFile.h"

// Defaults: timeout 30, retries 3. A null session is allowed and is skipped both here and in the
// destructor.
CQZSaveFileToFTP::CQZSaveFileToFTP(CString host, CString user, CString password, CString remoteFolder,
                                   std::int32_t port, std::int32_t passive)
    : m_strHost(host),
      m_strUser(user),
      m_strPassword(password),
      m_strRemoteFolder(remoteFolder),
      m_nPort(port),
      m_nPassive(passive),
      m_nLastError(0)
{
}

CQZSaveFileToFTP::~CQZSaveFileToFTP() = default;

CQZTWSaveFileToFTP::CQZTWSaveFileToFTP(IQZUnknown* session) : m_nTimeout(30), m_pSession(session), m_nRetries(3)
{
    // The reference taken here is the one the destructor releases, so the two are paired over the
    // object's life.
    if (m_pSession) m_pSession->AddRef();
}

CQZTWSaveFileToFTP::~CQZTWSaveFileToFTP()
{
    if (m_pSession) m_pSession->Release();
}
