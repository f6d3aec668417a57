// Windows and messages: window classes, window creation and destruction, synchronous
// messages, window longs and the update region, with the Win32 names, values and layouts.
//
// Ownership and threads. A window belongs to the thread that created it and lives until
// DestroyWindow (or the end of that thread, which frees its windows without sending them
// anything). Every call that takes a window handle looks the handle up among the calling
// thread's windows only: from another thread the window does not exist, so IsWindow answers
// 0, SendMessageA answers 0 without running the window procedure, and the other calls fail
// as they do for a destroyed window. Window classes are shared by the whole process.
//
// Handles. A destroyed window's handle is stale: IsWindow answers 0 and messages to it
// answer 0. Handles count upwards and are never handed out twice in one process.
//
// Geometry. Windows have no frame: the client area is the whole window, and a window's
// position is relative to its parent's client area (to the screen for a top-level window).
// Without a display nothing is shown on a screen and painting goes to memory (see WinGdi.h);
// on one, top-level windows are shown (see WinInput.h).
//
// Text is GBK throughout.
#pragma once

#include <cstdint>
#include <cstring>

#include "fw/Export.h"
#include "fw/Win32Types.h"
#include "fw/WinGdi.h"

// Calling-convention markers of the platform's declarations; empty here.
///@{
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif
///@}

// Integers of fixed width: signed and unsigned 16 bits, a class atom, unsigned 32 bits.
///@{
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef std::uint16_t ATOM;
typedef std::uint32_t ULONG;
///@}
// Integers as wide as a pointer, signed and unsigned.
///@{
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t DWORD_PTR;
///@}
// Untyped pointers, and a pointer to a DWORD.
///@{
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
///@}
// Handles of a module, a menu, an icon and a cursor; null is none.
///@{
typedef HINSTANCE HMODULE;
typedef struct HMENU__* HMENU;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
///@}

// A window procedure: handles one message for one window and answers its result.
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// The small macros of the platform's headers.
///@{
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
#define MAKELONG(a, b) \
    ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
#define ZeroMemory(destination, length) std::memset((destination), 0, (length))
#define CopyMemory(destination, source, length) std::memcpy((destination), (source), (length))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
///@}

// A window class as RegisterClassA takes it and GetClassInfoA answers it, and pointers to one.
///@{
typedef struct tagWNDCLASSA {
    // The class style (CS_), its window procedure, and extra bytes per class (accepted, none
    // kept).
    ///@{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    ///@}
    int cbWndExtra;  // bytes kept per window, read and written at offsets 0, 8, ... with the window longs
    // The module, icon, cursor, background brush (used by WM_ERASEBKGND; null: none), menu
    // name and class name (GBK; the class name is copied at registration, the menu name is
    // not kept).
    ///@{
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    ///@}
} WNDCLASSA, *PWNDCLASSA, *LPWNDCLASSA;
///@}

// What WM_NCCREATE and WM_CREATE point to: the arguments of CreateWindowExA, and a pointer
// to one. Valid only during the message.
///@{
typedef struct tagCREATESTRUCTA {
    // The creation parameter, module, menu or control id, parent, size (cy, cx), position
    // (y, x), style, window name, class name and extended style.
    ///@{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
    ///@}
} CREATESTRUCTA, *LPCREATESTRUCTA;
///@}

// The header of every WM_NOTIFY: which control sent it, its id, and the notification code.
///@{
typedef struct tagNMHDR {
    // The sender's window, its control id and the notification code.
    ///@{
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
    ///@}
} NMHDR, *LPNMHDR;
///@}

// Messages.
// Window messages, by their Win32 numbers, with the platform's parameters and answers; the
// calls here say which of them they send. WM_USER is the first number free for a class's own.
///@{
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_STYLECHANGING = 0x007C;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT WM_PRINTCLIENT = 0x0318;
constexpr UINT WM_USER = 0x0400;
///@}

// WM_SIZE's wParam for a window sized as asked (not minimised or maximised).
constexpr WPARAM SIZE_RESTORED = 0;

// Edit control.
///@{
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
#define WC_EDITA "Edit"
///@}

// Window styles.
///@{
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
///@}

// In CreateWindowExA's position and size: let the system choose (see there).
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// WM_STYLECHANGED: wParam says which styles (GWL_STYLE or GWL_EXSTYLE), lParam points here.
///@{
typedef struct tagSTYLESTRUCT {
    // The styles before and after the change.
    ///@{
    DWORD styleOld;
    DWORD styleNew;
    ///@}
} STYLESTRUCT, *LPSTYLESTRUCT;
///@}

// Offsets of the window longs.
///@{
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
///@}

// Module handle of this process (the same value for any module name or null).
QZFW_API HMODULE GetModuleHandleA(LPCSTR moduleName);

// Registers a class under its name (compared without regard to ASCII case). Returns the
// class atom, or 0 when the name is empty, the procedure is null, the extra byte count is
// negative, or a class of that name exists already.
QZFW_API ATOM RegisterClassA(const WNDCLASSA* wndClass);
// Removes a class; fails (0) while windows of it exist or when there is no such class.
QZFW_API BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
// Copies a registered class's description into `wndClass`; 0 when there is no such class.
QZFW_API BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wndClass);

// Creates a window of a registered class. For a child window (WS_CHILD) `menu` carries the
// control id and `parent` must be a window of this thread. The procedure receives, inside
// this call, WM_NCCREATE (0 refuses the window), WM_CREATE (-1 refuses it), then WM_SIZE
// and WM_MOVE; a child's parent then gets WM_PARENTNOTIFY unless the child has
// WS_EX_NOPARENTNOTIFY. A refused window is destroyed again (WM_DESTROY after a refused
// WM_CREATE, then WM_NCDESTROY) and the answer is null, as it is for an unknown class or
// a bad parent. CW_USEDEFAULT stands for 0 in the position and for 100 in the size.
QZFW_API HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                              int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// CreateWindowExA with no extended style.
#define CreateWindowA(className, windowName, style, x, y, width, height, parent, menu, instance, param) \
    CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu, instance, param)

// Destroys a window and its children: WM_DESTROY goes to the window and then to each
// child, top down; WM_NCDESTROY goes to the children first and to the window last, after
// which the handles are stale. A child's parent gets WM_PARENTNOTIFY with WM_DESTROY first
// unless the child has WS_EX_NOPARENTNOTIFY. Returns 0 for a stale or foreign handle. A
// call for a window already being destroyed does nothing and answers nonzero.
QZFW_API BOOL DestroyWindow(HWND window);

// Nonzero while `window` is a live window of the calling thread.
QZFW_API BOOL IsWindow(HWND window);
// The parent of a child window; null for a top-level window or a stale handle.
QZFW_API HWND GetParent(HWND window);
// The control id of a child window; 0 for a top-level window or a stale handle.
QZFW_API int GetDlgCtrlID(HWND window);
// The child of `parent` with that control id, the earliest created first; null if none.
QZFW_API HWND GetDlgItem(HWND parent, int id);
// The client area, always at (0, 0). 0 for a stale handle, `rect` untouched.
QZFW_API BOOL GetClientRect(HWND window, LPRECT rect);
// The window's rectangle in its parent's client coordinates (screen ones for a top-level window).
QZFW_API BOOL GetWindowRect(HWND window, LPRECT rect);
// Moves and sizes a window; WM_MOVE and WM_SIZE follow when position or size changed, and
// with `repaint` the whole client area is invalidated (background to erase).
QZFW_API BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

// Runs the window's procedure with the message, inside this call, and answers what it
// returns; 0 for a stale or foreign handle.
QZFW_API LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs `procedure` as a window procedure (for a procedure that subclassed a window and
// passes messages on to the one it replaced).
QZFW_API LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What a window does with a message it leaves to the system: WM_NCCREATE keeps the window
// name as the window text and answers 1; WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH work
// on that text; WM_PAINT validates the update region; WM_ERASEBKGND fills the update area
// with the class background brush, when there is one, and answers 1; WM_CLOSE destroys the
// window; WM_PRINT sends WM_PRINTCLIENT. Everything else answers 0.
QZFW_API LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window text (GBK): copied into `text`, cut to fit `maxCount` bytes with its zero
// (answers the bytes copied); its length in bytes; replaced by a copy of `text`. 0 for a
// stale handle.
///@{
QZFW_API int GetWindowTextA(HWND window, LPSTR text, int maxCount);
QZFW_API int GetWindowTextLengthA(HWND window);
QZFW_API BOOL SetWindowTextA(HWND window, LPCSTR text);
///@}

// Window longs: GWLP_WNDPROC, GWLP_HINSTANCE, GWLP_HWNDPARENT (read only), GWLP_ID,
// GWL_STYLE, GWL_EXSTYLE, GWLP_USERDATA, or a byte offset into the class's extra bytes.
// Changing GWL_STYLE or GWL_EXSTYLE sends WM_STYLECHANGED afterwards.
// Set answers the previous value; both answer 0 for a stale handle, an unknown index or an
// offset past the extra bytes, and a null procedure is refused.
///@{
QZFW_API LONG_PTR GetWindowLongPtrA(HWND window, int index);
QZFW_API LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
///@}

// The update region: what has been invalidated and not yet validated or painted, in client
// coordinates. A null rectangle stands for the whole client area. `erase` asks for the
// background to be erased at the next paint; once asked, it stays asked until painted.
// Add the rectangle to the update region, or take it out; 0 for a stale handle.
///@{
QZFW_API BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
QZFW_API BOOL ValidateRect(HWND window, const RECT* rect);
///@}
// The smallest rectangle holding the update region (empty when there is none); answers
// nonzero when the region is not empty. With `erase` and a region whose background is to be
// erased, WM_ERASEBKGND is sent first and the erase request is cleared.
QZFW_API BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// True when the window's background is still to be erased at the next paint.
QZFW_API BOOL QzUpdateNeedsErase(HWND window);
// Sends WM_PAINT at once when the update region is not empty; 0 for a stale handle.
QZFW_API BOOL UpdateWindow(HWND window);

// The name of the window's class as it was registered, cut to fit `maxCount` bytes with
// its terminating zero. Answers the bytes copied, 0 for a stale handle or no room.
QZFW_API int GetClassNameA(HWND window, LPSTR className, int maxCount);

// Hooks of the calling thread. Only WH_CBT is kept: its procedure gets HCBT_CREATEWND with
// the new window's handle (wParam) and a CBT_CREATEWNDA (lParam) once the window exists
// and before WM_NCCREATE is sent; a nonzero answer refuses the window. The newest hook runs
// first and passes the call on with CallNextHookEx. A hook lasts until UnhookWindowsHookEx
// or the end of its thread; SetWindowsHookExA answers null for another kind, a null
// procedure or another thread.
///@{
typedef struct HHOOK__* HHOOK;
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
constexpr int WH_CBT = 5;
constexpr int HCBT_CREATEWND = 3;
// What HCBT_CREATEWND's lParam points to, valid during the hook call.
typedef struct tagCBT_CREATEWNDA {
    CREATESTRUCTA* lpcs;   // the new window's creation arguments
    HWND hwndInsertAfter;  // where the window goes among its siblings
} CBT_CREATEWNDA, *LPCBT_CREATEWNDA;
QZFW_API DWORD GetCurrentThreadId();
QZFW_API HHOOK SetWindowsHookExA(int kind, HOOKPROC procedure, HINSTANCE module, DWORD threadId);
QZFW_API BOOL UnhookWindowsHookEx(HHOOK hook);
QZFW_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
///@}

// Painting. BeginPaint gives a memory device context of the client area's size, sends
// WM_ERASEBKGND first when the background is to be erased, fills `paint` with the update
// rectangle and validates the update region; EndPaint releases the context. Nothing is
// shown anywhere: to see a window, render it (fw/WindowPicture.h).
///@{
typedef struct tagPAINTSTRUCT {
    // The paint context, whether the background was to be erased, the update rectangle, and
    // fields the platform keeps for itself.
    ///@{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
    ///@}
} PAINTSTRUCT, *LPPAINTSTRUCT;
QZFW_API HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
QZFW_API BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
///@}

// Flags of WM_PRINT and WM_PRINTCLIENT.
///@{
constexpr LPARAM PRF_CHECKVISIBLE = 0x0001;
constexpr LPARAM PRF_NONCLIENT = 0x0002;
constexpr LPARAM PRF_CLIENT = 0x0004;
constexpr LPARAM PRF_ERASEBKGND = 0x0008;
constexpr LPARAM PRF_CHILDREN = 0x0010;
constexpr LPARAM PRF_OWNED = 0x0020;
///@}

// Generic names, for programs written without UNICODE.
///@{
typedef WNDCLASSA WNDCLASS;
typedef CREATESTRUCTA CREATESTRUCT;
typedef LPCREATESTRUCTA LPCREATESTRUCT;
#define RegisterClass RegisterClassA
#define UnregisterClass UnregisterClassA
#define GetClassInfo GetClassInfoA
#define CreateWindowEx CreateWindowExA
#define CreateWindow CreateWindowA
#define SendMessage SendMessageA
#define CallWindowProc CallWindowProcA
#define DefWindowProc DefWindowProcA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#define SetWindowText SetWindowTextA
#define GetModuleHandle GetModuleHandleA
#define GetClassName GetClassNameA
#define SetWindowsHookEx SetWindowsHookExA
typedef CBT_CREATEWNDA CBT_CREATEWND;
typedef LPCBT_CREATEWNDA LPCBT_CREATEWND;
///@}

// The message queue and input.
#include "fw/WinInput.h"
