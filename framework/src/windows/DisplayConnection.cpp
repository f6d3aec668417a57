// Top-level windows as X windows: the connection, making, showing, naming and moving them,
// and copying painted pictures onto them through cairo's X surface.
#include "DisplayConnection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Display.h"
#include "fw/Gbk.h"
#include "gdi/DeviceContext.h"

namespace fw {

namespace {

// Holds the calling thread's connection. `tried` limits the open attempt to one per thread, so a
// missing or unopenable display is not retried on every call. The destructor closes the display
// this thread opened when the thread ends.
struct ConnectionHolder {
    std::unique_ptr<DisplayConnection> connection;
    bool tried = false;

    ~ConnectionHolder()
    {
        if (connection != nullptr) XCloseDisplay(connection->display);
    }
};

thread_local ConnectionHolder t_display;

// A request the server refused (focus for a window not yet viewable, a window the window
// manager took away) leaves the program running; the default would end it.
int ignoreRequestError(::Display*, XErrorEvent*)
{
    return 0;
}

std::unique_ptr<DisplayConnection> openConnection()
{
    const char* name = std::getenv("DISPLAY");
    // An unset or empty DISPLAY counts as no display, without calling XOpenDisplay.
    if (name == nullptr || *name == 0) return nullptr;
    ::Display* display = XOpenDisplay(name);
    if (display == nullptr) return nullptr;
    // Xlib keeps one error handler for the whole process, so this also covers connections that
    // other threads open.
    XSetErrorHandler(ignoreRequestError);
    auto connection = std::make_unique<DisplayConnection>();
    connection->display = display;
    // False asks the server to create each atom if it does not exist yet. The atoms are interned
    // once here and reused by every window's protocols and title.
    connection->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    connection->protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    connection->netName = XInternAtom(display, "_NET_WM_NAME", False);
    connection->utf8 = XInternAtom(display, "UTF8_STRING", False);
    return connection;
}

// The events each top-level X window selects. StructureNotifyMask brings the ConfigureNotify,
// MapNotify and DestroyNotify events that the event translation handles.
constexpr long kEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                         ButtonReleaseMask | PointerMotionMask | FocusChangeMask;

// The window's client origin in its top-level window, and that top-level window.
const Window* placeInTopLevel(HWND handle, POINT& origin)
{
    origin = {0, 0};
    const Window* window = findWindow(handle);
    // Adds up the offsets of the window and of each ancestor below the top-level one; the
    // top-level's own rectangle is not added. Example: a child at (10,20) inside a child at (5,5)
    // of a top-level window gives an origin of (15,25). An unknown handle gives null with origin
    // (0,0).
    while (window != nullptr && window->parent != nullptr) {
        origin.x += window->rect.left;
        origin.y += window->rect.top;
        window = findWindow(window->parent);
    }
    return window;
}

// Clips `cairo` to `area` less the shown children of the window, all in the top-level's
// coordinates (even-odd: a child's rectangle inside the area cuts a hole in it).
void clipAroundChildren(cairo_t* cairo, const Window& window, const RECT& area, POINT origin)
{
    cairo_rectangle(cairo, area.left + origin.x, area.top + origin.y, area.right - area.left, area.bottom - area.top);
    for (HWND child : window.children) {
        const Window* shown = findWindow(child);
        RECT part{};
        // Skips children that are unknown, hidden or outside the area. IntersectRect trims each
        // child's rectangle to the area, so every hole stays inside the outer rectangle under the
        // even-odd rule.
        if (shown == nullptr || !shown->shown() || !IntersectRect(&part, &shown->rect, &area)) continue;
        cairo_rectangle(cairo, part.left + origin.x, part.top + origin.y, part.right - part.left,
                        part.bottom - part.top);
    }
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cairo);
}

}  // namespace

DisplayConnection* displayConnection()
{
    if (!t_display.tried) {
        // Set before opening, so a failed open leaves the connection null for the rest of the
        // thread.
        t_display.tried = true;
        t_display.connection = openConnection();
    }
    return t_display.connection.get();
}

bool onDisplay()
{
    return displayConnection() != nullptr;
}

namespace {

void displayCreate(DisplayConnection* connection, Window& window)
{
    ::Display* display = connection->display;
    // X rejects zero-sized windows, so width and height are raised to at least 1. The new window
    // is made a child of the root at the window's own place.
    int screen = DefaultScreen(display);
    ::Window native = XCreateSimpleWindow(display, RootWindow(display, screen), window.rect.left, window.rect.top,
                                          static_cast<unsigned>(std::max(1, window.width())),
                                          static_cast<unsigned>(std::max(1, window.height())), 0,
                                          BlackPixel(display, screen), WhitePixel(display, screen));
    XSelectInput(display, native, kEvents);
    // Registering WM_DELETE_WINDOW makes the close button arrive as a ClientMessage, which the
    // event translation turns into WM_CLOSE.
    XSetWMProtocols(display, native, &connection->deleteWindow, 1);
    // Placed where the program asked, not where a window manager would put it.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    XSetWMNormalHints(display, native, &hints);
    window.native = native;
    // The event translation uses this map to find the window an X event belongs to.
    connection->windows[native] = window.handle;
    displayTitle(window);
}

}  // namespace

void displayDestroy(Window& window)
{
    DisplayConnection* connection = displayConnection();
    // A window that was never shown has no X window, so there is nothing to destroy.
    if (connection == nullptr || window.native == 0) return;
    // The mapping is erased before the destroy, so the DestroyNotify that follows finds no window
    // and is ignored.
    connection->windows.erase(window.native);
    XDestroyWindow(connection->display, window.native);
    // Flushes the request now instead of leaving it queued until the next event read.
    XFlush(connection->display);
    window.native = 0;
}

void displayForget(Window& window)
{
    DisplayConnection* connection = displayConnection();
    // The X window is already gone on the server, so only the mapping and the handle are dropped.
    if (connection != nullptr) connection->windows.erase(window.native);
    window.native = 0;
}

void displayShow(Window& window)
{
    // Child windows never get X windows of their own. A hidden window that has no X window yet is
    // skipped before the connection is even opened.
    if (window.parent != nullptr || (window.native == 0 && !window.shown())) return;
    DisplayConnection* connection = displayConnection();
    if (connection == nullptr) return;
    // The X window is made on the first show.
    if (window.native == 0) displayCreate(connection, window);
    if (window.shown())
        XMapRaised(connection->display, window.native);
    else
        XUnmapWindow(connection->display, window.native);
    XFlush(connection->display);
}

void displayTitle(const Window& window)
{
    DisplayConnection* connection = displayConnection();
    if (connection == nullptr || window.native == 0) return;
    std::string title;
    // A title that cannot be converted shows as "?".
    if (!GbkToUtf8(window.text, title)) title = "?";
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    int length = static_cast<int>(title.size());
    // Both the EWMH name and WM_NAME are set with the UTF8_STRING type.
    XChangeProperty(connection->display, window.native, connection->netName, connection->utf8, 8, PropModeReplace,
                    bytes, length);
    XChangeProperty(connection->display, window.native, XA_WM_NAME, connection->utf8, 8, PropModeReplace, bytes,
                    length);
    XFlush(connection->display);
}

void displayMove(const Window& window)
{
    DisplayConnection* connection = displayConnection();
    if (connection == nullptr || window.native == 0) return;
    // Applies the same 1-pixel minimum as at creation.
    XMoveResizeWindow(connection->display, window.native, window.rect.left, window.rect.top,
                      static_cast<unsigned>(std::max(1, window.width())),
                      static_cast<unsigned>(std::max(1, window.height())));
    XFlush(connection->display);
}

void displayPresent(HWND handle, HDC dc, const RECT& area)
{
    DisplayConnection* connection = displayConnection();
    POINT origin{};
    const Window* top = placeInTopLevel(handle, origin);
    const Window* window = findWindow(handle);
    DeviceContext* context = findDeviceContext(dc);
    Bitmap* bitmap = context != nullptr ? findBitmap(context->bitmap) : nullptr;
    // Every prerequisite is checked before any cairo surface exists. A non-null `top` also means
    // the handle was found, so `window` is not null below. A top-level that was never shown has
    // native 0, so nothing is copied.
    if (connection == nullptr || top == nullptr || top->native == 0 || bitmap == nullptr || IsRectEmpty(&area)) return;
    ::Display* display = connection->display;
    cairo_surface_t* screen =
        cairo_xlib_surface_create(display, top->native, DefaultVisual(display, DefaultScreen(display)),
                                  std::max(1, top->width()), std::max(1, top->height()));
    cairo_surface_t* picture =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap->pixels.data()), CAIRO_FORMAT_RGB24,
                                            bitmap->width, bitmap->height, bitmap->width * 4);
    cairo_t* cairo = cairo_create(screen);
    clipAroundChildren(cairo, *window, area, origin);
    // Offsets the picture so that its (0,0) lands at the window's client origin. Example: with
    // origin (15,25), the area (0,0,10,10) paints top-level pixels (15,25) through (25,35).
    cairo_set_source_surface(cairo, picture, origin.x, origin.y);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_destroy(picture);
    // Flushes cairo's drawing before the surface is destroyed and the requests are sent.
    cairo_surface_flush(screen);
    cairo_surface_destroy(screen);
    XFlush(display);
}

}  // namespace fw

// Exposes onDisplay as a BOOL.
BOOL QzOnDisplay()
{
    return fw::onDisplay();
}
