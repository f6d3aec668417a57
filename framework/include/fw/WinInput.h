// The message queue, input and the system's settings for input, with the Win32 names,
// values and layouts.
//
// Each thread has its own queue. PostMessageA puts a message in the queue of the calling
// thread (the framework's windows all belong to it). GetMessageA and PeekMessageA take posted
// messages first, then, when none is left, WM_QUIT once PostQuitMessage was called, then a
// WM_PAINT for a shown window whose update region is not empty (a parent before its
// children). On a display (DISPLAY set), top-level windows are X windows and the display's
// events become the messages below; without one, only what the program posts arrives.
#pragma once

#include "fw/Windows.h"

// A message as the queue holds it (MSG), and pointers to one (PMSG, LPMSG).
///@{
typedef struct tagMSG {
    HWND hwnd;     // the window it is for, null for the thread itself
    UINT message;  // the message's number (WM_...)
    // The message's parameters; what they hold depends on the message.
    ///@{
    WPARAM wParam;
    LPARAM lParam;
    ///@}
    DWORD time;  // milliseconds, on the clock of the event's source
    POINT pt;    // the pointer, in screen coordinates
} MSG, *PMSG, *LPMSG;
///@}

// Messages of the queue beyond the window messages of fw/Windows.h: the end of the
// message loop, a key let go, the right button let go or double-clicked, a wheel notch.
///@{
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
///@}

// wParam of the mouse messages: the buttons and keys held.
///@{
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
///@}
// A wheel notch is WHEEL_DELTA; the macros read a WM_MOUSEWHEEL's signed distance (high
// word) and its MK_ bits (low word).
///@{
constexpr int WHEEL_DELTA = 120;
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))
///@}

// Class style: the class's windows get WM_LBUTTONDBLCLK and WM_RBUTTONDBLCLK.
constexpr UINT CS_DBLCLKS = 0x0008;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
///@{
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
///@}

// The scroll requests of WM_VSCROLL and WM_HSCROLL (low word of wParam).
///@{
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_ENDSCROLL = 8;
///@}

// The same requests as WM_HSCROLL names them.
///@{
constexpr WORD SB_LINELEFT = SB_LINEUP;
constexpr WORD SB_LINERIGHT = SB_LINEDOWN;
constexpr WORD SB_PAGELEFT = SB_PAGEUP;
constexpr WORD SB_PAGERIGHT = SB_PAGEDOWN;
constexpr WORD SB_LEFT = SB_TOP;
constexpr WORD SB_RIGHT = SB_BOTTOM;
///@}

// PeekMessageA: whether the message is taken out of the queue.
///@{
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
///@}

// ShowWindow commands.
///@{
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
///@}

// System metrics and parameters.
///@{
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
///@}

// Puts a message at the end of the calling thread's queue; 0 for a stale or foreign window
// (a null window posts a message for the thread itself).
QZFW_API BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Asks for WM_QUIT with `exitCode` as its wParam once the queue holds nothing else.
QZFW_API void PostQuitMessage(int exitCode);
// Waits for the next message (posted, quit or paint, as described above) for `window` (null:
// any) within [first, last] (both 0: any). Answers 0 for WM_QUIT, nonzero otherwise, and -1
// when no message could ever come: no display, nothing posted and nothing to paint.
QZFW_API BOOL GetMessageA(LPMSG message, HWND window, UINT first, UINT last);
// GetMessageA without waiting: 0 when there is no message now. With PM_NOREMOVE a posted
// message stays in the queue.
QZFW_API BOOL PeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT remove);
// Posts WM_CHAR for a WM_KEYDOWN of a key that types a character (in GBK); nonzero when it
// did. The character is the one the display's keyboard typed, or for a posted key without
// one the key's letter (small unless Shift is held), digit, space, Enter (13), Escape (27),
// Backspace (8) or Tab (9).
QZFW_API BOOL TranslateMessage(const MSG* message);
// Runs the message's window procedure with it and answers what it returns; 0 for a message
// without a window.
QZFW_API LRESULT DispatchMessageA(const MSG* message);

// Keyboard focus: the window that gets the keys. SetFocus sends WM_KILLFOCUS to the window
// losing it and WM_SETFOCUS to the one getting it, and answers the previous focus.
///@{
QZFW_API HWND SetFocus(HWND window);
QZFW_API HWND GetFocus();
///@}

// Mouse capture: while a window has it, the mouse's messages go to that window wherever the
// pointer is, in its client coordinates (negative or beyond its size outside it).
// SetCapture answers the window that had it before, which hears WM_CAPTURECHANGED (lParam:
// the new one); a stale window takes nothing and answers null. ReleaseCapture gives it up
// (WM_CAPTURECHANGED with lParam 0) and answers TRUE. GetCapture answers the window holding
// it, null for none; a destroyed window holds it no longer.
///@{
QZFW_API HWND SetCapture(HWND window);
QZFW_API BOOL ReleaseCapture();
QZFW_API HWND GetCapture();
///@}
// The key's state as the calling thread's input last reported it: the high bit set while it
// is held.
QZFW_API SHORT GetKeyState(int virtualKey);

// Shows (SW_SHOW, SW_SHOWNORMAL) or hides (SW_HIDE) a window; answers whether it was shown.
QZFW_API BOOL ShowWindow(HWND window, int command);

// SM_CXDOUBLECLK and SM_CYDOUBLECLK (4: two clicks count as one double click when the second
// is at most 2 pixels away), SM_CXVSCROLL and SM_CYHSCROLL (17); 0 for the others.
QZFW_API int GetSystemMetrics(int index);
// 500 milliseconds: the longest time between the clicks of a double click.
QZFW_API UINT GetDoubleClickTime();
// SPI_GETWHEELSCROLLLINES writes 3 (lines a wheel notch scrolls) as a UINT to `value`;
// 0 for the other actions.
QZFW_API BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* value, UINT winIni);

// The 32-bit window longs, for GWL_STYLE, GWL_EXSTYLE and the other indexes that fit.
///@{
QZFW_API LONG GetWindowLongA(HWND window, int index);
QZFW_API LONG SetWindowLongA(HWND window, int index, LONG value);
///@}

// True when the calling thread's windows are shown on a display: DISPLAY names one and it
// could be opened.
QZFW_API BOOL QzOnDisplay();

// The calls under the names that do not say the character width.
///@{
#define PostMessage PostMessageA
#define GetMessage GetMessageA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA
#define SystemParametersInfo SystemParametersInfoA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
///@}
