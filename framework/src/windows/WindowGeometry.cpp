// Family and geometry of windows: parent, control id, rectangles, moving.
#include "Window.h"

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
    return window != nullptr && window->parent != nullptr ? window->id : 0;
}

HWND GetDlgItem(HWND parent, int id)
{
    Window* window = fw::findWindow(parent);
    if (window == nullptr) return nullptr;
    for (HWND child : window->children) {
        if (fw::findWindow(child)->id == id) return child;
    }
    return nullptr;
}

BOOL GetClientRect(HWND handle, LPRECT rect)
{
    Window* window = fw::findWindow(handle);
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
    RECT before = window->rect;
    window->rect = {x, y, x + width, y + height};
    if (repaint) InvalidateRect(handle, nullptr, TRUE);
    if (before.left != x || before.top != y) SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(x, y));
    bool resized = before.right - before.left != width || before.bottom - before.top != height;
    if (resized) SendMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    return TRUE;
}
