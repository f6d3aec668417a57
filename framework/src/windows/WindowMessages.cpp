// Sending messages, and what a window leaves to the system.
#include <algorithm>
#include <cstring>

#include "Display.h"
#include "Window.h"

namespace fw {

namespace {

// Copies at most capacity - 1 bytes of the text and always ends them with a zero byte, returning
// the count without that zero. For example, "Hello" with capacity 4 writes "Hel" and a zero and
// returns 3. A zero capacity or a null buffer writes nothing and returns 0.
LRESULT copyText(const std::string& text, WPARAM capacity, LPARAM buffer)
{
    if (capacity == 0 || buffer == 0) return 0;
    std::size_t count = std::min<std::size_t>(text.size(), capacity - 1);
    char* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, text.data(), count);
    out[count] = 0;
    return static_cast<LRESULT>(count);
}

// Fills the client area with the class's background brush, when it has one.
LRESULT eraseBackground(Window& window, HDC dc)
{
    HBRUSH brush = window.windowClass->description.hbrBackground;
    if (brush == nullptr) return 0;
    // The rectangle is in client coordinates, so its origin is 0,0 whatever the window's position.
    RECT client{0, 0, window.width(), window.height()};
    FillRect(dc, &client, brush);
    // 1 tells the sender that the background was filled; 0 above means no brush, so nothing was
    // drawn.
    return 1;
}

}  // namespace

}  // namespace fw

using fw::Window;

// Calls the window's procedure directly, on the caller's thread, and returns its result.
// findWindow searches only this thread's windows, so a handle that is unknown or belongs to
// another thread gives 0 and no procedure runs.
LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = fw::findWindow(handle);
    if (window == nullptr) return 0;
    return window->procedure(handle, message, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (procedure == nullptr) return 0;
    return procedure(handle, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = fw::findWindow(handle);
    if (window == nullptr) return 0;
    switch (message) {
        case WM_NCCREATE: {
            auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            // The creation name becomes the window's first text. Without a name the text is left
            // as it was, and TRUE is returned either way.
            if (create != nullptr && create->lpszName != nullptr) window->text = create->lpszName;
            return TRUE;
        }
        case WM_SETTEXT:
            // A null lParam clears the text. The title is then shown again from the new text.
            window->text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
            fw::displayTitle(*window);
            return TRUE;
        case WM_GETTEXT:
            return fw::copyText(window->text, wParam, lParam);
        case WM_GETTEXTLENGTH:
            // The length is in bytes and excludes the terminating zero.
            return static_cast<LRESULT>(window->text.size());
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // Paired with EndPaint and draws nothing.
            BeginPaint(handle, &paint);
            EndPaint(handle, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return fw::eraseBackground(*window, reinterpret_cast<HDC>(wParam));
        case WM_CLOSE:
            DestroyWindow(handle);
            return 0;
        case WM_PRINT:
            // Forwards the same wParam and lParam as WM_PRINTCLIENT to the window's own procedure.
            return SendMessageA(handle, WM_PRINTCLIENT, wParam, lParam);
        default:
            return 0;
    }
}

int GetWindowTextA(HWND handle, LPSTR text, int maxCount)
{
    // Returns 0 for a nonpositive maxCount before anything is sent. Otherwise maxCount becomes
    // copyText's capacity, so at most maxCount - 1 bytes are copied, plus a zero.
    if (maxCount <= 0) return 0;
    return static_cast<int>(
        SendMessageA(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND handle)
{
    return static_cast<int>(SendMessageA(handle, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND handle, LPCSTR text)
{
    // DefWindowProcA answers WM_SETTEXT with TRUE, and an unknown handle gives 0.
    return static_cast<BOOL>(SendMessageA(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}
