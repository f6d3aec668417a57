// The members of CTabViewCtrl that the module carries: its class identifier and creation.
#include "pdmfc/TabViewCtrl.h"

// The class identifier that both Create overloads pass to CreateControl.
const CLSID CTabViewCtrl::clsid = {0xDE3301B9, 0x0DFD, 0x4118, {0x8C, 0xFA, 0x9E, 0x9E, 0xF9, 0x38, 0x28, 0xF1}};

CTabViewCtrl::CTabViewCtrl() = default;

CTabViewCtrl::~CTabViewCtrl() = default;

const CLSID& CTabViewCtrl::GetClsid()
{
    return clsid;
}

// The class name and create context are ignored, and the control is created with no persisted
// state, no storage and no license key.
BOOL CTabViewCtrl::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          CCreateContext*)
{
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID, nullptr, FALSE, nullptr);
}

// Passes the persistence file, storage flag and license key through to CreateControl unchanged.
BOOL CTabViewCtrl::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          CFile* pPersist, BOOL bStorage, BSTR bstrLicKey)
{
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}
