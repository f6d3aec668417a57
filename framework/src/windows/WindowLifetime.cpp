// Creating and destroying windows, with the messages the platform sends on the way.
#include <algorithm>

#include "Display.h"
#include "Window.h"
#include "WindowHooks.h"

namespace fw {

namespace {

int orDefault(int value, int fallback)
{
    // CW_USEDEFAULT becomes 100 for a size and 0 for a position.
    return value == CW_USEDEFAULT ? fallback : value;
}

std::unique_ptr<Window> newWindow(std::shared_ptr<WindowClass> windowClass, const CREATESTRUCTA& create)
{
    auto window = std::make_unique<Window>();
    window->procedure = windowClass->description.lpfnWndProc;
    window->extra.assign(static_cast<std::size_t>(windowClass->description.cbWndExtra), 0);
    window->windowClass = std::move(windowClass);
    window->instance = create.hInstance;
    window->parent = create.hwndParent;
    // For a child, hMenu carries its control id; a top-level window gets id 0.
    window->id = create.hwndParent != nullptr ? static_cast<int>(reinterpret_cast<INT_PTR>(create.hMenu)) : 0;
    window->style = static_cast<DWORD>(create.style);
    window->exStyle = create.dwExStyle;
    window->rect = {create.x, create.y, create.x + create.cx, create.y + create.cy};
    return window;
}

// Tells a child's parent that the child was created or is being destroyed.
void notifyParent(HWND child, UINT event)
{
    Window* window = findWindow(child);
    // A child with WS_EX_NOPARENTNOTIFY tells its parent nothing.
    if (window == nullptr || window->parent == nullptr || (window->exStyle & WS_EX_NOPARENTNOTIFY) != 0) return;
    // wParam holds the event low and the child's id high; lParam is the child's handle.
    SendMessageA(window->parent, WM_PARENTNOTIFY, MAKEWPARAM(event, window->id), reinterpret_cast<LPARAM>(child));
}

void markDestroying(HWND handle)
{
    Window* window = findWindow(handle);
    if (window == nullptr) return;
    // The whole subtree is marked first, so a handler calling DestroyWindow on any of these
    // windows gets TRUE without starting another teardown.
    window->destroying = true;
    for (HWND child : window->children) markDestroying(child);
}

// WM_DESTROY goes to a window before its children.
void sendDestroy(HWND handle)
{
    SendMessageA(handle, WM_DESTROY, 0, 0);
    Window* window = findWindow(handle);
    if (window == nullptr) return;
    // The children are copied because handlers may change the list.
    std::vector<HWND> children = window->children;
    for (HWND child : children) sendDestroy(child);
}

void unlinkFromParent(const Window& window)
{
    Window* parent = findWindow(window.parent);
    if (parent == nullptr) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
}

// WM_NCDESTROY goes to the children first; after it the window is gone.
void sendNcDestroy(HWND handle)
{
    Window* window = findWindow(handle);
    if (window == nullptr) return;
    std::vector<HWND> children = window->children;
    for (HWND child : children) sendNcDestroy(child);
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    // The window leaves the table only after WM_NCDESTROY. It is then unlinked from its parent,
    // its display window is dropped, and the class count taken at creation is released.
    std::unique_ptr<Window> gone = removeWindow(handle);
    // Null when the handle is no longer in the table.
    if (gone == nullptr) return;
    unlinkFromParent(*gone);
    displayDestroy(*gone);
    removeClassWindow(*gone->windowClass);
}

// Takes a window that a hook refused out again, before it has had any message.
void discardRefused(HWND handle)
{
    std::unique_ptr<Window> gone = removeWindow(handle);
    unlinkFromParent(*gone);
    removeClassWindow(*gone->windowClass);
}

// Runs the creation hooks and messages; false when a hook or the window refused or the
// window was destroyed meanwhile.
bool runCreation(HWND handle, CREATESTRUCTA& create)
{
    if (hooksRefuseWindow(handle, create)) {
        // A hook may already have destroyed the window itself.
        if (findWindow(handle) != nullptr) discardRefused(handle);
        return false;
    }
    // A zero from WM_NCCREATE refuses the window; it is torn down with WM_NCDESTROY only, never
    // WM_DESTROY.
    if (SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
        if (findWindow(handle) != nullptr) sendNcDestroy(handle);
        return false;
    }
    // -1 from WM_CREATE runs a full DestroyWindow, WM_DESTROY included.
    if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return false;
    }
    // After creation the window hears WM_SIZE and then WM_MOVE, with the create struct's values.
    SendMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(create.cx, create.cy));
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(create.x, create.y));
    // False if any handler destroyed the window on the way.
    return findWindow(handle) != nullptr;
}

}  // namespace

}  // namespace fw

using fw::Window;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    std::shared_ptr<fw::WindowClass> windowClass = fw::findWindowClass(className);
    if (windowClass == nullptr) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    // WS_CHILD needs a live parent. Without WS_CHILD the parent argument is ignored and the window
    // is top-level.
    if (child && fw::findWindow(parent) == nullptr) return nullptr;
    // Fields run in CREATESTRUCTA order: params, instance, menu, parent, cy, cx, y, x, style,
    // name, class, ex-style. The class name points at the registry's copy.
    CREATESTRUCTA create{param,
                         instance,
                         menu,
                         child ? parent : nullptr,
                         fw::orDefault(height, 100),
                         fw::orDefault(width, 100),
                         fw::orDefault(y, 0),
                         fw::orDefault(x, 0),
                         static_cast<LONG>(style),
                         windowName,
                         windowClass->description.lpszClassName,
                         exStyle};
    // The class count is raised before the window exists; sendNcDestroy and discardRefused lower
    // it when the window goes.
    fw::addClassWindow(*windowClass);
    HWND handle = fw::addWindow(fw::newWindow(windowClass, create));
    // Appended last, so windowAt treats the new child as on top of its siblings.
    if (child) fw::findWindow(parent)->children.push_back(handle);
    // On failure the window has already been removed from the table.
    if (!fw::runCreation(handle, create)) return nullptr;
    // The parent is told only after creation fully succeeded.
    fw::notifyParent(handle, WM_CREATE);
    Window* made = fw::findWindow(handle);
    if (made == nullptr) return nullptr;
    fw::displayShow(*made);
    return handle;
}

BOOL DestroyWindow(HWND handle)
{
    Window* window = fw::findWindow(handle);
    if (window == nullptr) return FALSE;
    // A window already being torn down answers TRUE and gets no more messages.
    if (window->destroying) return TRUE;
    // Order: the parent is notified, the subtree is marked, WM_DESTROY goes top-down, then
    // WM_NCDESTROY goes bottom-up.
    fw::notifyParent(handle, WM_DESTROY);
    fw::markDestroying(handle);
    fw::sendDestroy(handle);
    fw::sendNcDestroy(handle);
    return TRUE;
}
