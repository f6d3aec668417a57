// Which object stands for which window: permanent objects, temporary ones, attaching.
#include <memory>
#include <string>

#include "WindowMaps.h"
#include "fw/CEdit.h"
#include "fw/CTreeCtrl.h"
#include "fw/CommCtrl.h"
#include "fw/TextCompare.h"

namespace fw {

// The map is thread_local, so each thread sees only the objects attached or made on that thread; a
// handle attached on another thread is not found here.
HandleMap<HWND, CWnd>& windowMap()
{
    thread_local HandleMap<HWND, CWnd> map;
    return map;
}

namespace {

// A temporary object of the framework class that fits the window's class.
std::unique_ptr<CWnd> temporaryFor(HWND window)
{
    // Zeroed so that a failed GetClassNameA leaves an empty name and the window gets a plain CWnd.
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    std::unique_ptr<CWnd> object;
    if (lstrcmpiA(name, WC_EDITA) == 0)
        object = std::make_unique<CEdit>();
    else if (lstrcmpiA(name, WC_TREEVIEWA) == 0)
        object = std::make_unique<CTreeCtrl>();
    else
        object = std::make_unique<CWnd>();
    // The handle is set directly, not through Attach, so the object stays out of the permanent
    // map.
    object->m_hWnd = window;
    return object;
}

}  // namespace

}  // namespace fw

CWnd* CWnd::FromHandle(HWND window)
{
    if (window == nullptr) return nullptr;
    // A registered object is answered first; otherwise a temporary is made once per handle and
    // reused until DeleteTempMap.
    return fw::windowMap().FromHandle(window, [window] { return fw::temporaryFor(window); });
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    return fw::windowMap().FindPermanent(window);
}

void CWnd::DeleteTempMap()
{
    // Each temporary is detached, then destroyed, so any pointer FromHandle returned before this
    // call no longer points at a live object.
    fw::windowMap().DeleteTemporary();
}

BOOL CWnd::Attach(HWND window)
{
    // Refuses an object that already has a window, a null handle, or a window that another object
    // already stands for.
    if (m_hWnd != nullptr || window == nullptr || FromHandlePermanent(window) != nullptr) return FALSE;
    fw::windowMap().SetPermanent(window, this);
    m_hWnd = window;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND window = m_hWnd;
    // Only the registered object drops the map entry, so a temporary detaching leaves a permanent
    // entry for the same handle in place.
    if (window != nullptr && FromHandlePermanent(window) == this) fw::windowMap().RemovePermanent(window);
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    // Attach comes before the procedure is replaced so AfxWndProc finds the object on the first
    // message; when Attach fails the window is left untouched.
    if (!::IsWindow(window) || !Attach(window)) return FALSE;
    // The old procedure is kept so DefWindowProc can pass unhandled messages to it.
    m_pfnSuper =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    return TRUE;
}
