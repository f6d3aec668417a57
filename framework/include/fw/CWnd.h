// CWnd: a framework object attached to a window of the platform (fw/Windows.h).
//
// A CWnd made with Create or CreateEx owns its window: the object is the window's permanent
// object, every message of the window goes through the object's WindowProc and message map
// first and then to the procedure of the window's class, and destroying the object destroys
// the window. When the window is destroyed first (DestroyWindow, its parent's destruction)
// the object lets go of it at WM_NCDESTROY and calls PostNcDestroy.
//
// FromHandle answers the permanent object of a window, or for a window the framework did not
// make a temporary object, kept by the calling thread until DeleteTempMap or the thread's
// end; temporary objects never destroy their windows and see none of their messages.
//
// Objects and windows belong to the thread that made them, as windows do.
#pragma once

#include "fw/CCmdTarget.h"
#include "fw/CPoint.h"
#include "fw/CString.h"
#include "fw/Export.h"
#include "fw/Guid.h"
#include "fw/OleAuto.h"
#include "fw/Windows.h"

struct CCreateContext;
class CFile;

class QZFW_API CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
    DECLARE_MESSAGE_MAP()

public:
    CWnd() = default;
    // Destroys the window when this is its permanent object.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;  // the attached window, null for none; owned as described above

    // The attached window, so that the object goes where a window handle does.
    operator HWND() const noexcept { return m_hWnd; }
    // The window attached to this object; null when there is none.
    HWND GetSafeHwnd() const noexcept { return m_hWnd; }

    // The permanent object of `window`, else a temporary one (of the class that fits the
    // window's class: CEdit for "Edit", CTreeCtrl for the tree view). Null for null.
    static CWnd* FromHandle(HWND window);
    // The permanent object of `window`, or null.
    static CWnd* FromHandlePermanent(HWND window);
    // Frees the calling thread's temporary objects; pointers to them become invalid.
    static void DeleteTempMap();

    // Makes this the permanent object of `window` without seeing its messages; FALSE when
    // this object has a window already or the window has a permanent object.
    BOOL Attach(HWND window);
    // Lets go of the window, which lives on; answers it.
    HWND Detach();
    // As Attach, and routes the window's messages through this object from now on.
    BOOL SubclassWindow(HWND window);

    // A child window of the class (a registered name, or null for the framework's plain
    // window class) with WS_CHILD added, at `rect` in the parent's client area, with control
    // id nID. FALSE when this object has a window already or the window cannot be made.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    // A window with all of CreateWindowExA's arguments; this object sees its messages from
    // its first, WM_NCCREATE. FALSE as Create.
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    // The same with the position and size as a rectangle in the parent's client area, the
    // parent as an object (null: a top-level window) and the control id.
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    // An ActiveX control of that class as this object's window (fw/OleControls.h), with the
    // window name, style, rectangle, parent and control id, the saved state to start from
    // (null for none; bStorage: a structured storage rather than a stream) and the licence
    // key (null for none). FALSE when this object has a window already, the class is not
    // registered on this machine, or its factory refuses; this object then has no window.
    BOOL CreateControl(REFCLSID clsid, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE, BSTR bstrLicKey = nullptr);
    // Destroys the window; FALSE when there is none.
    virtual BOOL DestroyWindow();

    // The platform calls of the same names on the attached window: send it a message (and
    // answer its result), its parent's object (temporary when the parent has no permanent one;
    // null for none), its control id, its text (GBK) replaced or read, its client area, a new
    // place in its parent's client area (repainted with `repaint`), and its whole client area
    // invalidated (the background to erase with `erase`). Without a window they answer 0 or do
    // nothing.
    ///@{
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CWnd* GetParent() const;
    int GetDlgCtrlID() const;
    void SetWindowText(LPCTSTR text);
    void GetWindowText(CString& text) const;
    void GetClientRect(LPRECT rect) const;
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    void Invalidate(BOOL erase = TRUE);
    ///@}

protected:
    // Lets a class change the creation arguments; FALSE refuses the window. The default
    // gives a null class name the framework's plain window class.
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // Called once the window is gone and this object let go of it.
    virtual void PostNcDestroy();
    // Every message of the window: OnWndMsg, else DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The procedure of the window's class (or DefWindowProcA) for the message.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Finds the message's handler in the map and calls it; FALSE when there is none.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // WM_COMMAND: offers it first to the control that sent it, when that control has a
    // permanent object, then to the ON_COMMAND entries; TRUE when either took it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: offers it first to the control that sent it, when that control has a
    // permanent object, then to the ON_NOTIFY entries; TRUE when either took it.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification or command this control sent its parent, offered back to it; TRUE
    // when it handled it (the parent then does nothing more).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The work of OnChildNotify: looks for the ON_NOTIFY_REFLECT or reflected command entry of
    // this object; TRUE when one took the message.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // DefWindowProc for the message being handled now.
    LRESULT Default();

    // Handlers behind the ON_WM_ entries; each does what Default does.
    ///@{
    int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    void OnNcPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    ///@}

private:
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct WndCreation;
    static BOOL SendChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    LRESULT CallWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL DispatchMessageEntry(const AFX_MSGMAP_ENTRY& entry, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before this object
};

// The procedure of every window that has a permanent object.
QZFW_API LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Window message entries for the handlers of the same names.
// For WM_CREATE: calls OnCreate, whose -1 refuses the window.
#define ON_WM_CREATE() \
    {WM_CREATE, 0, 0, 0, AfxSig_is, AFX_STORE_HANDLER(int(CWnd::*)(LPCREATESTRUCTA), &ThisClass::OnCreate)},
// For the messages of their names: call OnDestroy, OnPaint, OnNcPaint, OnSize (type and
// new client size), OnLButtonDown, OnLButtonUp and OnMouseMove (MK_ flags and the pointer in
// client coordinates).
///@{
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, AfxSig_vv, AFX_STORE_HANDLER(void(CWnd::*)(), &ThisClass::OnDestroy)},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AfxSig_vv, AFX_STORE_HANDLER(void(CWnd::*)(), &ThisClass::OnPaint)},
#define ON_WM_NCPAINT() {WM_NCPAINT, 0, 0, 0, AfxSig_vv, AFX_STORE_HANDLER(void(CWnd::*)(), &ThisClass::OnNcPaint)},
#define ON_WM_SIZE() \
    {WM_SIZE, 0, 0, 0, AfxSig_vwii, AFX_STORE_HANDLER(void(CWnd::*)(UINT, int, int), &ThisClass::OnSize)},
#define ON_WM_LBUTTONDOWN() \
    {WM_LBUTTONDOWN, 0, 0, 0, AfxSig_vwp, AFX_STORE_HANDLER(void(CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonDown)},
#define ON_WM_LBUTTONUP() \
    {WM_LBUTTONUP, 0, 0, 0, AfxSig_vwp, AFX_STORE_HANDLER(void(CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonUp)},
#define ON_WM_MOUSEMOVE() \
    {WM_MOUSEMOVE, 0, 0, 0, AfxSig_vwp, AFX_STORE_HANDLER(void(CWnd::*)(UINT, CPoint), &ThisClass::OnMouseMove)},
///@}
