// The display's events as the platform's messages: exposure invalidates, the window
// manager's moves and sizes are sent as WM_MOVE and WM_SIZE, focus as WM_SETFOCUS and
// WM_KILLFOCUS, and the mouse and the keys are posted as the platform posts them (the mouse
// to the window that captured it, if any).
#include <X11/Xutil.h>

#include <cstdlib>

#include "Display.h"
#include "DisplayConnection.h"
#include "Input.h"
#include "KeyCodes.h"

namespace fw {

namespace {

HWND windowOf(DisplayConnection& connection, ::Window native)
{
    auto found = connection.windows.find(native);
    return found != connection.windows.end() ? found->second : nullptr;
}

// The MK_ flags of the buttons and keys held as an X state reports them.
WPARAM heldKeys(unsigned int state)
{
    WPARAM keys = 0;
    if ((state & Button1Mask) != 0) keys |= MK_LBUTTON;
    if ((state & Button2Mask) != 0) keys |= MK_MBUTTON;
    if ((state & Button3Mask) != 0) keys |= MK_RBUTTON;
    if ((state & ShiftMask) != 0) keys |= MK_SHIFT;
    if ((state & ControlMask) != 0) keys |= MK_CONTROL;
    return keys;
}

WPARAM buttonFlag(unsigned int button)
{
    return button == Button1 ? MK_LBUTTON : MK_RBUTTON;
}

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Time time, int rootX, int rootY)
{
    postInput(MSG{window, message, wParam, lParam, static_cast<DWORD>(time), POINT{rootX, rootY}});
}

// A second press of the same button on the same window of a class that wants double
// clicks, soon enough and near enough to the first.
bool isDoubleClick(DisplayConnection& connection, HWND target, const XButtonEvent& press)
{
    LastClick& last = connection.lastClick;
    const Window* window = findWindow(target);
    bool wanted = window != nullptr && (window->windowClass->description.style & CS_DBLCLKS) != 0;
    bool twice = wanted && last.window == target && last.button == press.button &&
                 press.time - last.time <= GetDoubleClickTime() &&
                 std::abs(press.x_root - last.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                 std::abs(press.y_root - last.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A double click ends the series: a third click counts as a first one.
    last = twice ? LastClick{} : LastClick{target, press.button, press.time, POINT{press.x_root, press.y_root}};
    return twice;
}

void wheel(HWND top, const XButtonEvent& press)
{
    HWND focus = GetFocus();
    HWND target = focus != nullptr && topLevelOf(focus) == top ? focus : top;
    short delta = static_cast<short>(press.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA);
    post(target, WM_MOUSEWHEEL, MAKEWPARAM(heldKeys(press.state), delta), MAKELPARAM(press.x_root, press.y_root),
         press.time, press.x_root, press.y_root);
}

// The window the mouse's message goes to, with the point in its client coordinates: the
// window that captured the mouse, or else the shown window under the pointer.
HWND mouseTarget(HWND top, int x, int y, int rootX, int rootY, POINT& at)
{
    at = POINT{rootX, rootY};
    if (HWND captor = captureAt(at)) return captor;
    at = POINT{x, y};
    return windowAt(top, at);
}

void button(DisplayConnection& connection, HWND top, const XButtonEvent& event)
{
    if (event.button == Button4 || event.button == Button5) {
        if (event.type == ButtonPress) wheel(top, event);
        return;
    }
    if (event.button != Button1 && event.button != Button3) return;
    POINT at{};
    HWND target = mouseTarget(top, event.x, event.y, event.x_root, event.y_root, at);
    bool left = event.button == Button1;
    UINT message = 0;
    WPARAM keys = heldKeys(event.state);
    if (event.type == ButtonPress) {
        keys |= buttonFlag(event.button);
        bool twice = isDoubleClick(connection, target, event);
        message = left ? (twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : (twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN);
    } else {
        keys &= ~buttonFlag(event.button);
        message = left ? WM_LBUTTONUP : WM_RBUTTONUP;
    }
    post(target, message, keys, MAKELPARAM(at.x, at.y), event.time, event.x_root, event.y_root);
}

void motion(HWND top, const XMotionEvent& event)
{
    POINT at{};
    HWND target = mouseTarget(top, event.x, event.y, event.x_root, event.y_root, at);
    post(target, WM_MOUSEMOVE, heldKeys(event.state), MAKELPARAM(at.x, at.y), event.time, event.x_root, event.y_root);
}

// The lParam of a key message: repeat count 1, the scan code, and for a release the
// previous-state and transition bits.
LPARAM keyData(const XKeyEvent& event)
{
    auto data = static_cast<DWORD>(1 | ((event.keycode - 8) & 0xFF) << 16);
    if (event.type == KeyRelease) data |= 0xC0000000u;
    return static_cast<LPARAM>(data);
}

void key(HWND top, XKeyEvent& event)
{
    char typed[8];
    KeySym symbol = NoSymbol;
    int count = XLookupString(&event, typed, sizeof typed, &symbol, nullptr);
    UINT virtualKey = virtualKeyOf(symbol);
    if (virtualKey == 0) return;
    bool press = event.type == KeyPress;
    setKeyHeld(virtualKey, press);
    HWND focus = GetFocus();
    HWND target = focus != nullptr && topLevelOf(focus) == top ? focus : top;
    LPARAM data = keyData(event);
    // Only plain ASCII is typed here; text in other scripts needs an input method.
    auto character = static_cast<unsigned char>(typed[0]);
    if (press) rememberTypedCharacter(data, count == 1 && character < 0x80 ? character : 0);
    post(target, press ? WM_KEYDOWN : WM_KEYUP, virtualKey, data, event.time, event.x_root, event.y_root);
}

void focus(HWND top, bool in)
{
    HWND focused = GetFocus();
    bool inside = focused != nullptr && topLevelOf(focused) == top;
    if (in && !inside) {
        SetFocus(top);
        return;
    }
    if (inside) SendMessageA(focused, in ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
}

void configure(HWND top, const XConfigureEvent& event)
{
    placeWindow(top, RECT{event.x, event.y, event.x + event.width, event.y + event.height});
}

void translate(DisplayConnection& connection, XEvent& event)
{
    HWND top = windowOf(connection, event.xany.window);
    if (top == nullptr) return;
    switch (event.type) {
        case Expose:
            invalidateWithChildren(top, RECT{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                             event.xexpose.y + event.xexpose.height});
            break;
        case ConfigureNotify:
            configure(top, event.xconfigure);
            break;
        case MapNotify:
            // Without a window manager nobody else gives a new window the keyboard.
            XSetInputFocus(connection.display, event.xmap.window, RevertToParent, CurrentTime);
            break;
        case ButtonPress:
        case ButtonRelease:
            button(connection, top, event.xbutton);
            break;
        case MotionNotify:
            motion(top, event.xmotion);
            break;
        case KeyPress:
        case KeyRelease:
            key(top, event.xkey);
            break;
        case FocusIn:
        case FocusOut:
            if (event.xfocus.mode == NotifyNormal) focus(top, event.type == FocusIn);
            break;
        case DestroyNotify:
            // Another client destroyed the X window (xdotool windowclose, say): the window
            // goes with it, as when it is closed, so that its program can end.
            if (Window* window = findWindow(top)) displayForget(*window);
            DestroyWindow(top);
            break;
        case ClientMessage:
            if (static_cast<Atom>(event.xclient.data.l[0]) == connection.deleteWindow)
                PostMessageA(top, WM_CLOSE, 0, 0);
            break;
    }
}

}  // namespace

bool displayPump(bool wait)
{
    DisplayConnection* connection = displayConnection();
    if (connection == nullptr) return false;
    XEvent event;
    if (wait) XPeekEvent(connection->display, &event);  // blocks until one arrives
    while (XPending(connection->display) > 0) {
        XNextEvent(connection->display, &event);
        translate(*connection, event);
    }
    return true;
}

}  // namespace fw
