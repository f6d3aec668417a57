// The members of CCalendar that the module carries: its class identifier and creation.
#include "pdmfc/Calendar.h"

// The class identifier that both Create overloads pass to CreateControl.
const CLSID CCalendar::clsid = {0x8E27C92B, 0x1264, 0x101C, {0x8A, 0x2F, 0x04, 0x02, 0x24, 0x00, 0x9C, 0x02}};

CCalendar::CCalendar() = default;

CCalendar::~CCalendar() = default;

const CLSID& CCalendar::GetClsid()
{
    return clsid;
}

// The class name and create context are ignored, and the control is created with no persisted
// state, no storage and no license key.
BOOL CCalendar::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext*)
{
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID, nullptr, FALSE, nullptr);
}

// Passes the persistence file, storage flag and license key through to CreateControl unchanged.
BOOL CCalendar::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CFile* pPersist, BOOL bStorage, BSTR bstrLicKey)
{
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}
