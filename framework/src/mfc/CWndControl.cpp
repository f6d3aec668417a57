// Creating an ActiveX control as the window of a window object.
#include "fw/CWnd.h"
#include "fw/OleControls.h"

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey)
{
    if (m_hWnd != nullptr) return FALSE;
    const QZ_CONTROL_CREATE create{
        pszWindowName, dwStyle,  rect,     pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
        nID,           pPersist, bStorage, bstrLicKey};
    HWND window = QzCreateControlWindow(clsid, create, nullptr);
    if (window == nullptr) return FALSE;
    if (SubclassWindow(window)) return TRUE;
    // A window that another object holds already is not ours to keep.
    ::DestroyWindow(window);
    return FALSE;
}
