// Mouse capture: the one window of the calling thread to which the mouse's messages go
// while a drag or a pulled scroll-bar thumb needs them, even with the pointer outside it.
#include "Input.h"
#include "Window.h"

namespace fw {

namespace {

thread_local HWND captured = nullptr;

// Where a window's client area begins on the screen: its place and its ancestors' added up
// (a top-level window's rectangle is in screen coordinates).
POINT clientOrigin(const Window& window)
{
    POINT origin{window.rect.left, window.rect.top};
    for (const Window* up = findWindow(window.parent); up != nullptr; up = findWindow(up->parent)) {
        origin.x += up->rect.left;
        origin.y += up->rect.top;
    }
    return origin;
}

}  // namespace

HWND captureAt(POINT& screenPoint)
{
    const Window* window = findWindow(captured);
    if (window == nullptr) return nullptr;
    POINT origin = clientOrigin(*window);
    screenPoint.x -= origin.x;
    screenPoint.y -= origin.y;
    return captured;
}

}  // namespace fw

HWND GetCapture()
{
    return fw::findWindow(fw::captured) != nullptr ? fw::captured : nullptr;
}

HWND SetCapture(HWND window)
{
    HWND previous = GetCapture();
    if (fw::findWindow(window) == nullptr) return nullptr;
    fw::captured = window;
    if (previous != nullptr && previous != window)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

BOOL ReleaseCapture()
{
    HWND previous = GetCapture();
    fw::captured = nullptr;
    if (previous != nullptr) SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}
