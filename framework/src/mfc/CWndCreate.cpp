// Creating and destroying a window object's window. The object becomes the window's
// permanent object inside CreateWindowExA, through the thread's creation hook, so that it
// sees the window's first message.
#include "WindowMaps.h"
#include "fw/CWnd.h"

namespace {

// The framework's plain window class: nothing but the default procedure.
constexpr const char* kPlainClass = "AfxWnd";

LPCSTR plainWindowClass()
{
    WNDCLASSA existing{};
    if (!GetClassInfoA(nullptr, kPlainClass, &existing)) {
        WNDCLASSA plain{};
        plain.lpfnWndProc = &DefWindowProcA;
        plain.lpszClassName = kPlainClass;
        RegisterClassA(&plain);
    }
    return kPlainClass;
}

}  // namespace

// One CreateWindowExA on behalf of an object: while it lasts, the thread's next new window
// is attached to the object and routed through AfxWndProc.
struct WndCreation {
    explicit WndCreation(CWnd* object) : previous(t_object)
    {
        t_object = object;
        hook = SetWindowsHookExA(WH_CBT, &onCreate, nullptr, GetCurrentThreadId());
    }
    ~WndCreation()
    {
        UnhookWindowsHookEx(hook);
        t_object = previous;
    }
    WndCreation(const WndCreation&) = delete;
    WndCreation& operator=(const WndCreation&) = delete;

    static LRESULT CALLBACK onCreate(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && t_object != nullptr) {
            CWnd* object = t_object;
            t_object = nullptr;  // windows that this one creates are not the object's
            object->SubclassWindow(reinterpret_cast<HWND>(wParam));
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static thread_local CWnd* t_object;
    CWnd* previous;
    HHOOK hook;
};

thread_local CWnd* WndCreation::t_object = nullptr;

CWnd::~CWnd()
{
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (cs.lpszClass == nullptr) cs.lpszClass = plainWindowClass();
    return TRUE;
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd != nullptr) return FALSE;
    CREATESTRUCTA cs{lpParam, GetModuleHandleA(nullptr),  nIDorHMenu,     hWndParent,    nHeight,  nWidth, y,
                     x,       static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs)) return FALSE;
    WndCreation creation(this);
    HWND window = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                    cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    return window != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr) return FALSE;
    BOOL destroyed = ::DestroyWindow(m_hWnd);
    // A window this object only attached sends it no WM_NCDESTROY: let go here.
    if (destroyed && m_hWnd != nullptr && !::IsWindow(m_hWnd)) Detach();
    return destroyed;
}
