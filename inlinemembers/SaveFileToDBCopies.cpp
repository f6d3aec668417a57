// The copy operations of CQZSaveFileToDB. Callers of the module use them too, so this file
// is built into the module as well as into the transfer library.
#include "QZSaveFile.h"

CQZSaveFileToDB::CQZSaveFileToDB(const CQZSaveFileToDB& other) : CQZSaveFileToDB()
{
    *this = other;
}

CQZSaveFileToDB& CQZSaveFileToDB::operator=(const CQZSaveFileToDB& other)
{
    QzAssignRef(m_pTransfer, other.m_pTransfer);
    m_nChunkSize = other.m_nChunkSize;
    m_nLastError = other.m_nLastError;
    return *this;
}
