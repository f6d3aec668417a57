// What the display's event translation hands the message queue and the keyboard.
#pragma once

#include "fw/Windows.h"

namespace fw {

// Puts an input message, with its own time and pointer position, at the end of the queue.
void postInput(const MSG& message);

// Records a key as held or released, for GetKeyState.
void setKeyHeld(UINT virtualKey, bool held);
// Remembers the character the display's keyboard typed with the key whose WM_KEYDOWN carries
// `keyData` as its lParam, for TranslateMessage; 0 forgets it.
void rememberTypedCharacter(LPARAM keyData, unsigned char character);

// The shown window at a point of a top-level window's client area: the deepest shown child
// holding it, or the window itself. `point` comes back in that window's client coordinates.
HWND windowAt(HWND topLevel, POINT& point);
// The window that has the mouse captured, or null; a captured point of the screen comes back
// in its client coordinates.
HWND captureAt(POINT& screenPoint);
// The top-level window over a window, or the window itself.
HWND topLevelOf(HWND window);
// Sets a window's rectangle (in its parent's client coordinates) as the display reports it,
// sending WM_MOVE and WM_SIZE for what changed; the X window itself is left as it is.
void placeWindow(HWND window, const RECT& rect);
// Invalidates an area of a window and of each shown descendant it overlaps.
void invalidateWithChildren(HWND window, const RECT& area);

}  // namespace fw
