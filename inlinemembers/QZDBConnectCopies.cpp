// The copy operations of CQZDBConnect. Callers of the module use them too, so this file is
// built into the module as well as into the connection library.
#include "QZDBConnection.h"
#include "qzdb/Backend.h"

CQZDBConnect::CQZDBConnect(const CQZDBConnect& other) : CQZDBConnect()
{
    *this = other;
}

CQZDBConnect& CQZDBConnect::operator=(const CQZDBConnect& other)
{
    QzAssignRef(m_pBackend, other.m_pBackend);
    for (int i = 0; i < 7; ++i) QzAssignRef(m_pReserved[i], other.m_pReserved[i]);
    for (int i = 0; i < 8; ++i) m_nValues[i] = other.m_nValues[i];
    return *this;
}
