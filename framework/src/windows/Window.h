// One window of the calling thread, as the window calls keep it, and the thread's table of
// windows that turns handles into windows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UpdateRegion.h"
#include "WindowClass.h"

namespace fw {

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;       // null for a top-level window
    std::vector<HWND> children;  // in order of creation
    int id = 0;                  // control id of a child window
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{0, 0, 0, 0};  // in the parent's client coordinates
    std::string text;
    LONG_PTR userData = 0;
    std::vector<unsigned char> extra;  // the class's extra bytes
    UpdateRegion update;
    bool destroying = false;
    unsigned long native = 0;  // the X window of a top-level window on a display, else 0

    int width() const { return rect.right - rect.left; }
    int height() const { return rect.bottom - rect.top; }
    bool shown() const { return (style & WS_VISIBLE) != 0; }
};

// The calling thread's window of that handle, or null. The pointer is good until the window
// is destroyed, which any message sent in between may do: look it up again after sending.
Window* findWindow(HWND handle);

// Adds a window to the calling thread's table and answers its new handle.
HWND addWindow(std::unique_ptr<Window> window);

// Calls `visit` with each of the calling thread's windows, in no particular order; `visit`
// must not make or destroy windows.
void forEachWindow(const std::function<void(Window&)>& visit);

// Takes a window out of the table; its handle is stale from then on.
std::unique_ptr<Window> removeWindow(HWND handle);

}  // namespace fw
