// ActiveX controls by class identifier. The host registers, for each control class it
// provides, a factory that makes the control's window; CWnd::CreateControl looks the class
// up here. A class that no factory is registered for is not registered on this machine.
//
// The registry is the process's; registering and unregistering may happen on any thread,
// and a factory runs on the thread that calls CreateControl.
#pragma once

#include "fw/CFile.h"
#include "fw/Export.h"
#include "fw/Guid.h"
#include "fw/OleAuto.h"
#include "fw/Windows.h"

// The HRESULT the platform reports for a class that is not registered.
constexpr LONG REGDB_E_CLASSNOTREG = static_cast<LONG>(0x80040154);

// What CreateControl was asked for, handed to the factory.
struct QZ_CONTROL_CREATE {
    LPCSTR lpszWindowName;  // the window's text (GBK), possibly null; the caller's
    DWORD dwStyle;          // the window's WS_ style bits
    RECT rect;              // in the parent's client area
    HWND hWndParent;        // may be null
    UINT nID;               // the control id
    CFile* pPersist;        // saved state to start from, or null; the caller's
    BOOL bStorage;          // the saved state is a structured storage rather than a stream
    BSTR bstrLicKey;        // the licence key, or null; the caller's
};

// Makes the control's window on the calling thread, as a child of create.hWndParent with
// id create.nID when there is a parent, and answers it; null refuses (a bad licence key, a
// state it cannot read). `context` is what was registered with the factory.
typedef HWND (*QZCONTROLFACTORY)(const QZ_CONTROL_CREATE& create, void* context);

// Registers the factory of a control class; FALSE when the class has one already or the
// factory is null.
QZFW_API BOOL QzRegisterControlFactory(REFCLSID clsid, QZCONTROLFACTORY factory, void* context);
// Unregisters it; FALSE when the class had none.
QZFW_API BOOL QzUnregisterControlFactory(REFCLSID clsid);
// Runs the class's factory; null with REGDB_E_CLASSNOTREG in *pResult when the class is not
// registered, null with a nonzero *pResult when the factory refused (pResult may be null).
QZFW_API HWND QzCreateControlWindow(REFCLSID clsid, const QZ_CONTROL_CREATE& create, LONG* pResult);
