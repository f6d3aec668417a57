// How a window object handles its window's messages: the message map, reflection of
// notifications to the control that sent them, and the window's own procedure.
#include <vector>

#include "HandlerTypes.h"
#include "fw/CWnd.h"

namespace {

// One message's arguments, kept so Default() can forward them unchanged.
struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The messages being handled on this thread, the innermost last, for Default().
thread_local std::vector<CurrentMessage> t_current;

class MessageScope {
public:
    // Pushed on entry and popped on exit, also on exceptions, so a handler that sends another
    // message nests a second entry and Default() in each handler sees its own message.
    MessageScope(UINT message, WPARAM wParam, LPARAM lParam) { t_current.push_back({message, wParam, lParam}); }
    ~MessageScope() { t_current.pop_back(); }
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;
};

}  // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Windows with no registered object on this thread get the platform's default handling.
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (object == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
    LRESULT result = object->CallWindowProc(message, wParam, lParam);
    // Checked again after the call because a handler may have detached the object or attached
    // another one; Detach runs first so the map no longer names the object when PostNcDestroy
    // runs.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(window) == object) {
        object->Detach();
        object->PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::CallWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageScope scope(message, wParam, lParam);
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // result starts at 0, which is what handlers without a return value leave.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // m_pfnSuper is the procedure SubclassWindow replaced, so a subclassed control keeps its own
    // class's behaviour.
    if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Called outside any message on this thread, it answers 0 without calling anything.
    if (t_current.empty()) return 0;
    CurrentMessage current = t_current.back();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        // A handled command answers 1; an unhandled one falls through to the default procedure.
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // A null header or sender is rejected here, before OnNotify reads through them.
        return header != nullptr && header->hwndFrom != nullptr && OnNotify(wParam, lParam, pResult);
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
    return entry != nullptr && DispatchMessageEntry(*entry, wParam, lParam, pResult);
}

BOOL CWnd::DispatchMessageEntry(const AFX_MSGMAP_ENTRY& entry, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // An entry whose signature is not listed answers FALSE, so the message goes to the default
    // procedure as if unmapped.
    switch (entry.nSig) {
        case AfxSig_vv:
            (this->*handlerAs<void (CWnd::*)()>(entry))();
            return TRUE;
        case AfxSig_lwl:
            *pResult = (this->*handlerAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(entry))(wParam, lParam);
            return TRUE;
        case AfxSig_is:
            *pResult =
                (this->*handlerAs<int (CWnd::*)(LPCREATESTRUCTA)>(entry))(reinterpret_cast<LPCREATESTRUCTA>(lParam));
            return TRUE;
        // The low and high words are unsigned: an lParam of 0x00320064 gives 100 and 50.
        case AfxSig_vwii:
            (this->*handlerAs<void (CWnd::*)(UINT, int, int)>(entry))(static_cast<UINT>(wParam), LOWORD(lParam),
                                                                      HIWORD(lParam));
            return TRUE;
        // GET_X_LPARAM and GET_Y_LPARAM sign-extend, so a point left of or above the window keeps
        // its negative coordinate.
        case AfxSig_vwp:
            (this->*handlerAs<void (CWnd::*)(UINT, CPoint)>(entry))(static_cast<UINT>(wParam),
                                                                    CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            return TRUE;
        default:
            return FALSE;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A null lParam means the command did not come from a control, so nothing is reflected.
    auto control = reinterpret_cast<HWND>(lParam);
    LRESULT ignored = 0;
    if (control != nullptr && SendChildNotify(control, WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
    // The low word of wParam is the command identifier and the high word its notification code.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The control that sent the notification gets the first chance at it.
    if (SendChildNotify(header->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    AFX_NOTIFY notify{pResult, header};
    // Handlers are found by the code in the low word and WM_NOTIFY in the high word, and set the
    // result through notify.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(header->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::SendChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only permanent objects take reflected messages; a control seen only through a temporary
    // never does.
    CWnd* object = FromHandlePermanent(child);
    return object != nullptr && object->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{pResult, header};
        // Identifier 0 and the reflected message base keep these entries apart from the parent's
        // entries for the same code.
        return OnCmdMsg(0, MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    if (message == WM_COMMAND &&
        OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
        *pResult = 1;
        return TRUE;
    }
    return FALSE;
}

int CWnd::OnCreate(LPCREATESTRUCTA)
{
    // The argument is ignored: Default() forwards the wParam and lParam of the message being
    // handled, as do the handlers below.
    return static_cast<int>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

void CWnd::OnNcPaint()
{
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
