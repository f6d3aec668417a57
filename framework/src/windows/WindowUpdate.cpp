// The update region of a window: invalidating, validating and asking for it.
#include "Input.h"
#include "Window.h"

namespace fw {

namespace {

// The rectangle a call names, the whole client area for null.
RECT areaOf(const Window& window, const RECT* rect)
{
    return rect != nullptr ? *rect : RECT{0, 0, window.width(), window.height()};
}

}  // namespace

// Invalidates the area with erase in this window, then recurses into each shown child. The area is
// moved into the child's coordinates by subtracting the child's origin. For example, area
// {10,10,50,50} and a child at left 20, top 5 give {-10,5,30,45}, which InvalidateRect then clips
// to the child's client area. A hidden child is skipped together with everything below it.
void invalidateWithChildren(HWND handle, const RECT& area)
{
    InvalidateRect(handle, &area, TRUE);
    Window* window = findWindow(handle);
    if (window == nullptr) return;
    for (HWND child : window->children) {
        Window* inside = findWindow(child);
        if (inside == nullptr || !inside->shown()) continue;
        RECT part = area;
        OffsetRect(&part, -inside->rect.left, -inside->rect.top);
        invalidateWithChildren(child, part);
    }
}

}  // namespace fw

using fw::Window;

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    Window* window = fw::findWindow(handle);
    if (window == nullptr) return FALSE;
    RECT client{0, 0, window->width(), window->height()};
    RECT area = fw::areaOf(*window, rect);
    // An area that misses the client area leaves the update region untouched, and the call still
    // returns TRUE.
    if (IntersectRect(&area, &area, &client)) window->update.invalidate(area, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect)
{
    Window* window = fw::findWindow(handle);
    if (window == nullptr) return FALSE;
    // Unlike invalidation, the area is not clipped to the client area first.
    window->update.validate(fw::areaOf(*window, rect));
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL erase)
{
    Window* window = fw::findWindow(handle);
    if (window == nullptr) return FALSE;
    if (erase && window->update.needsErase()) {
        // The mark is cleared before sending, so a GetUpdateRect made from the erase handler does
        // not send the message again.
        window->update.clearErase();
        SendMessageA(handle, WM_ERASEBKGND, 0, 0);
        // Looked up again because the erase handler may have destroyed the window.
        window = fw::findWindow(handle);
        if (window == nullptr) return FALSE;
    }
    // The bounds are written even when the region is empty. The result alone tells whether there
    // is anything to paint.
    if (rect != nullptr) *rect = window->update.bounds();
    return !window->update.empty();
}

BOOL QzUpdateNeedsErase(HWND handle)
{
    Window* window = fw::findWindow(handle);
    return window != nullptr && window->update.needsErase();
}

BOOL UpdateWindow(HWND handle)
{
    Window* window = fw::findWindow(handle);
    if (window == nullptr) return FALSE;
    // WM_PAINT is sent synchronously and only when there is something to update. A clean window
    // still returns TRUE.
    if (!window->update.empty()) SendMessageA(handle, WM_PAINT, 0, 0);
    return TRUE;
}
