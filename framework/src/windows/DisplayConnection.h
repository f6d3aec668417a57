// The calling thread's connection to the X display, shared by the window calls and the
// event translation.
#pragma once

#include <X11/Xlib.h>

#include <unordered_map>

#include "fw/Windows.h"

namespace fw {

// A click remembered to tell a double click from two clicks.
struct LastClick {
    HWND window = nullptr;
    unsigned int button = 0;
    Time time = 0;
    POINT at{0, 0};
};

struct DisplayConnection {
    ::Display* display = nullptr;
    Atom deleteWindow = None;                    // WM_DELETE_WINDOW, the window manager's close request
    Atom protocols = None;                       // WM_PROTOCOLS
    Atom netName = None;                         // _NET_WM_NAME
    Atom utf8 = None;                            // UTF8_STRING
    std::unordered_map<::Window, HWND> windows;  // top-level X window -> its window
    LastClick lastClick;
};

// The calling thread's connection; null when there is no display.
DisplayConnection* displayConnection();

}  // namespace fw
