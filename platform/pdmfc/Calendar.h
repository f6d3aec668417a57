// CCalendar: the window object of the ActiveX control that shows a month calendar. The
// control itself is the host's, registered under the class identifier below (fw/OleControls.h);
// this object only creates it and is its window.
#pragma once

#include "fw/CCreateContext.h"
#include "fw/CFile.h"
#include "fw/CWnd.h"
#include "fw/Export.h"
#include "fw/Guid.h"
#include "fw/OleAuto.h"

class QZ_MODULE_API CCalendar : public CWnd {
public:
    // Declared first, so that the class's virtual table is the module's, beside its members.
    ~CCalendar() override;
    CCalendar();

    DECLARE_DYNAMIC(CCalendar)

public:
    // The control's class identifier: the same object on every call.
    static const CLSID& GetClsid();

    // The control as this object's window: the class name and the creation context are not
    // used. 0 when the control is not registered on this machine or cannot be made.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    // The same, starting from saved state (null for none; bStorage: a structured storage)
    // with a licence key (null for none).
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                CFile* pPersist = nullptr, BOOL bStorage = FALSE, BSTR bstrLicKey = nullptr);

private:
    static const CLSID clsid;
};
