// The X display, when there is one: top-level windows of the framework become X windows,
// painted pictures are copied onto them through cairo's X surface, and the display's events
// become the framework's messages. Without a display (DISPLAY unset) every call here does
// nothing and the framework paints only into memory.
//
// The connection belongs to the calling thread, like its windows, and opens at its first use.
#pragma once

#include "Window.h"

namespace fw {

// True when the calling thread is connected to a display (opening it on first use). A
// display that is named but cannot be opened counts as none.
bool onDisplay();

// Destroys a top-level window's X window.
void displayDestroy(Window& window);
// Forgets a top-level window's X window that another client destroyed.
void displayForget(Window& window);
// Maps or unmaps the X window as the window's WS_VISIBLE says, making it (at the window's
// place and size, with its text as title) when a top-level window is first shown. A window
// never shown stays off the display.
void displayShow(Window& window);
// Sets the title (GBK inside, UTF-8 on the display).
void displayTitle(const Window& window);
// Moves and sizes the X window to the window's rectangle.
void displayMove(const Window& window);
// Copies `area` (the window's client coordinates) of the picture painted into `dc` onto the
// screen, where the window lies in its top-level X window, leaving its shown children's
// parts alone. Does nothing off the display.
void displayPresent(HWND window, HDC dc, const RECT& area);

// Turns the display's pending events into messages (posted, or sent for those the platform
// sends); with `wait`, first waits until an event arrives. False without a display.
bool displayPump(bool wait);

}  // namespace fw
