// Family and geometry of windows: parent, control id, rectangles, moving.
#include "Display.h"
#include "Input.h"
#include "Window.h"

namespace fw {

// The new rectangle is stored before any message, so handlers see it. WM_MOVE is sent only when
// the top-left corner changed, and WM_SIZE only when the width or height changed.
void placeWindow(HWND handle, const RECT& rect)
{
    Window* window = findWindow(handle);
    if (window == nullptr) return;
    RECT before = window->rect;
    window->rect = rect;
    if (before.left != rect.left || before.top != rect.top)
        SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    bool resized =
        before.right - before.left != rect.right - rect.left || before.bottom - before.top != rect.bottom - rect.top;
    // The WM_MOVE handler may destroy the window, so it is looked up again before WM_SIZE.
    if (resized && findWindow(handle) != nullptr)
        SendMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
}

HWND topLevelOf(HWND handle)
{
    // Follows parent links to the window with no parent; null for an unknown handle.
    Window* window = findWindow(handle);
    while (window != nullptr && window->parent != nullptr) window = findWindow(window->parent);
    return window != nullptr ? window->handle : nullptr;
}

// The point starts in the top-level window's client coordinates and is shifted into each child it
// descends into. For example, (50, 40) inside a child at left 10, top 10 becomes (40, 30). On
// return it is relative to the answered window.
HWND windowAt(HWND topLevel, POINT& point)
{
    Window* window = findWindow(topLevel);
    for (bool deeper = window != nullptr; deeper;) {
        deeper = false;
        // The latest created child lies on top.
        for (auto child = window->children.rbegin(); child != window->children.rend(); ++child) {
            Window* inside = findWindow(*child);
            // Hidden children and everything under them are skipped; PtInRect excludes the right
            // and bottom edges.
            if (inside == nullptr || !inside->shown() || !PtInRect(&inside->rect, point)) continue;
            point.x -= inside->rect.left;
            point.y -= inside->rect.top;
            window = inside;
            deeper = true;
            break;
        }
    }
    return window != nullptr ? window->handle : nullptr;
}

}  // namespace fw

using fw::Window;

HMODULE GetModuleHandleA(LPCSTR)
{
    // Any non-null value serves: the framework loads no modules of its own.
    static char self;
    return &self;
}

BOOL IsWindow(HWND handle)
{
    return fw::findWindow(handle) != nullptr;
}

HWND GetParent(HWND handle)
{
    Window* window = fw::findWindow(handle);
    return window != nullptr ? window->parent : nullptr;
}

int GetDlgCtrlID(HWND handle)
{
    Window* window = fw::findWindow(handle);
    // A top-level window answers 0 whatever id it stores.
    return window != nullptr && window->parent != nullptr ? window->id : 0;
}

HWND GetDlgItem(HWND parent, int id)
{
    Window* window = fw::findWindow(parent);
    if (window == nullptr) return nullptr;
    // The first child in creation order with that id wins.
    for (HWND child : window->children) {
        if (fw::findWindow(child)->id == id) return child;
    }
    return nullptr;
}

BOOL GetClientRect(HWND handle, LPRECT rect)
{
    Window* window = fw::findWindow(handle);
    // The client area is the whole window rectangle moved to the origin; no frame is subtracted.
    if (window == nullptr || rect == nullptr) return FALSE;
    *rect = {0, 0, window->width(), window->height()};
    return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect)
{
    Window* window = fw::findWindow(handle);
    if (window == nullptr || rect == nullptr) return FALSE;
    *rect = window->rect;
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    Window* window = fw::findWindow(handle);
    if (window == nullptr) return FALSE;
    fw::placeWindow(handle, RECT{x, y, x + width, y + height});
    // Repainting invalidates the whole window, with background erase.
    if (repaint) InvalidateRect(handle, nullptr, TRUE);
    // The display hears of the move only if the window survived the WM_MOVE and WM_SIZE handlers.
    if (Window* moved = fw::findWindow(handle)) fw::displayMove(*moved);
    return TRUE;
}

BOOL ShowWindow(HWND handle, int command)
{
    Window* window = fw::findWindow(handle);
    if (window == nullptr) return FALSE;
    bool before = window->shown();
    // Every command other than SW_HIDE shows the window.
    bool show = command != SW_HIDE;
    window->style = show ? window->style | WS_VISIBLE : window->style & ~WS_VISIBLE;
    // WM_SHOWWINDOW and the display update happen only when visibility actually changes.
    if (show != before) {
        SendMessageA(handle, WM_SHOWWINDOW, show, 0);
        if (Window* shown = fw::findWindow(handle)) fw::displayShow(*shown);
    }
    // Answers the earlier visibility, not success.
    return before;
}
