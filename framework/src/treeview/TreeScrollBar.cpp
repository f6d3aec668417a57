// The scroll bars: the vertical one at the right edge while there are more rows than fit
// (unless TVS_NOSCROLL), the horizontal one at the bottom while a row in the window is wider
// than the room (unless TVS_NOHSCROLL). Each is painted as a track with a thumb and worked
// with the mouse: a press before or after the thumb pages, pulling the thumb scrolls along.
// They send the control WM_VSCROLL and WM_HSCROLL as the platform's scroll bars do.
#include <algorithm>

#include "TreeView.h"
#include "gdi/DeviceContext.h"

namespace fw {

namespace {

constexpr COLORREF kTrack = RGB(240, 240, 240);
constexpr COLORREF kThumb = RGB(192, 192, 192);
constexpr int kShortestThumb = 8;

// One bar, measured along its length: the thumb from `thumbStart` to `thumbEnd` of
// `length`, standing for `page` of `range` units (rows, or pixels across) from `position`.
struct BarGeometry {
    RECT bar;
    bool across;
    int length;
    int thumbStart;
    int thumbEnd;
    int range;
};

BarGeometry measure(const RECT& bar, bool across, int position, int page, int range)
{
    int length = std::max(1, static_cast<int>(across ? bar.right - bar.left : bar.bottom - bar.top));
    int start = range > 0 ? static_cast<int>(static_cast<long long>(position) * length / range) : 0;
    int size = range > 0 ? static_cast<int>(static_cast<long long>(page) * length / range) : length;
    return BarGeometry{bar, across, length, start, std::min(length, start + std::max(kShortestThumb, size)), range};
}

RECT clientOf(TreeView& tree)
{
    RECT client{};
    GetClientRect(tree.window, &client);
    return client;
}

BarGeometry verticalBar(TreeView& tree)
{
    RECT client = clientOf(tree);
    RECT bar{client.right - GetSystemMetrics(SM_CXVSCROLL), 0, client.right, client.bottom - horizontalBarHeight(tree)};
    int top = tree.firstVisible != nullptr ? tree.firstVisible->row : 0;
    return measure(bar, false, top, std::max(1, fullyVisibleCount(tree)), static_cast<int>(visibleRows(tree).size()));
}

BarGeometry horizontalBar(TreeView& tree)
{
    RECT client = clientOf(tree);
    int right = hasScrollBar(tree) ? client.right - GetSystemMetrics(SM_CXVSCROLL) : client.right;
    RECT bar{0, client.bottom - GetSystemMetrics(SM_CYHSCROLL), right, client.bottom};
    return measure(bar, true, tree.scrollX, roomAcross(tree), widestInView(tree));
}

void paintBar(cairo_t* cairo, const BarGeometry& geometry)
{
    const RECT& bar = geometry.bar;
    setColour(cairo, kTrack);
    cairo_rectangle(cairo, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top);
    cairo_fill(cairo);
    setColour(cairo, kThumb);
    int thumb = geometry.thumbEnd - geometry.thumbStart;
    if (geometry.across)
        cairo_rectangle(cairo, bar.left + geometry.thumbStart, bar.top + 2, thumb, bar.bottom - bar.top - 4);
    else
        cairo_rectangle(cairo, bar.left + 2, bar.top + geometry.thumbStart, bar.right - bar.left - 4, thumb);
    cairo_fill(cairo);
}

// How far along the bar a point lies.
int along(const BarGeometry& geometry, POINT at)
{
    return geometry.across ? at.x - geometry.bar.left : at.y - geometry.bar.top;
}

void scroll(TreeView& tree, bool across, WORD request, int position)
{
    SendMessageA(tree.window, across ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(request, position), 0);
}

bool pressBar(TreeView& tree, const BarGeometry& geometry, POINT at)
{
    if (!PtInRect(&geometry.bar, at)) return false;
    int offset = along(geometry, at);
    // SB_PAGEUP and SB_PAGEDOWN are SB_PAGELEFT and SB_PAGERIGHT across.
    if (offset < geometry.thumbStart) {
        scroll(tree, geometry.across, SB_PAGEUP, 0);
    } else if (offset >= geometry.thumbEnd) {
        scroll(tree, geometry.across, SB_PAGEDOWN, 0);
    } else {
        tree.thumbGrab = offset - geometry.thumbStart;
        tree.grabbedAcross = geometry.across;
        SetCapture(tree.window);
    }
    return true;
}

}  // namespace

bool hasScrollBar(TreeView& tree)
{
    if ((tree.style() & TVS_NOSCROLL) != 0) return false;
    return static_cast<int>(visibleRows(tree).size()) > fullyVisibleCount(tree);
}

void paintScrollBar(TreeView& tree, HDC dc)
{
    DeviceContext* context = findDeviceContext(dc);
    Cairo cairo = context != nullptr ? cairoFor(*context) : nullptr;
    if (cairo == nullptr) return;
    if (hasScrollBar(tree)) paintBar(cairo.get(), verticalBar(tree));
    if (hasHorizontalBar(tree)) paintBar(cairo.get(), horizontalBar(tree));
}

void repaintScrollBar(TreeView& tree)
{
    RECT client = clientOf(tree);
    RECT strip{client.right - GetSystemMetrics(SM_CXVSCROLL), 0, client.right, client.bottom};
    InvalidateRect(tree.window, &strip, TRUE);
}

bool pressScrollBar(TreeView& tree, POINT at)
{
    if (hasScrollBar(tree) && pressBar(tree, verticalBar(tree), at)) return true;
    return hasHorizontalBar(tree) && pressBar(tree, horizontalBar(tree), at);
}

bool pullThumb(TreeView& tree, WPARAM keys, POINT at)
{
    if (tree.thumbGrab < 0) return false;
    if ((keys & MK_LBUTTON) == 0) {
        releaseThumb(tree);
        return false;
    }
    BarGeometry geometry = tree.grabbedAcross ? horizontalBar(tree) : verticalBar(tree);
    int start = std::max(0, along(geometry, at) - tree.thumbGrab);
    scroll(tree, geometry.across, SB_THUMBTRACK,
           static_cast<int>(static_cast<long long>(start) * geometry.range / geometry.length));
    return true;
}

void releaseThumb(TreeView& tree)
{
    if (tree.thumbGrab < 0) return;
    tree.thumbGrab = -1;
    scroll(tree, tree.grabbedAcross, SB_ENDSCROLL, 0);
    if (GetCapture() == tree.window) ReleaseCapture();
}

}  // namespace fw
