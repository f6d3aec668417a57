// The vertical scroll bar: shown at the right edge while there are more rows than fit
// (unless TVS_NOSCROLL), painted as a track with a thumb, and worked with the mouse: a press
// above or below the thumb pages, pulling the thumb scrolls along. It sends the control
// WM_VSCROLL as the platform's scroll bar does.
#include <algorithm>

#include "TreeView.h"
#include "gdi/DeviceContext.h"

namespace fw {

namespace {

constexpr COLORREF kTrack = RGB(240, 240, 240);
constexpr COLORREF kThumb = RGB(192, 192, 192);
constexpr int kShortestThumb = 8;

struct BarGeometry {
    RECT bar;
    int thumbTop;
    int thumbBottom;
    int rows;  // all shown rows
};

BarGeometry geometry(TreeView& tree)
{
    RECT client{};
    GetClientRect(tree.window, &client);
    int width = GetSystemMetrics(SM_CXVSCROLL);
    int rows = static_cast<int>(visibleRows(tree).size());
    int height = std::max(1, static_cast<int>(client.bottom));
    int top = tree.firstVisible != nullptr ? tree.firstVisible->row : 0;
    int page = std::max(1, fullyVisibleCount(tree));
    int thumbTop = rows > 0 ? top * height / rows : 0;
    int thumbHeight = std::max(kShortestThumb, rows > 0 ? page * height / rows : height);
    return BarGeometry{RECT{client.right - width, 0, client.right, client.bottom}, thumbTop,
                       std::min(height, thumbTop + thumbHeight), rows};
}

void scroll(TreeView& tree, WORD request, int position)
{
    SendMessageA(tree.window, WM_VSCROLL, MAKEWPARAM(request, position), 0);
}

}  // namespace

bool hasScrollBar(TreeView& tree)
{
    if ((tree.style() & TVS_NOSCROLL) != 0) return false;
    return static_cast<int>(visibleRows(tree).size()) > fullyVisibleCount(tree);
}

void paintScrollBar(TreeView& tree, HDC dc)
{
    if (!hasScrollBar(tree)) return;
    BarGeometry bar = geometry(tree);
    DeviceContext* context = findDeviceContext(dc);
    Cairo cairo = context != nullptr ? cairoFor(*context) : nullptr;
    if (cairo == nullptr) return;
    setColour(cairo.get(), kTrack);
    cairo_rectangle(cairo.get(), bar.bar.left, bar.bar.top, bar.bar.right - bar.bar.left, bar.bar.bottom);
    cairo_fill(cairo.get());
    setColour(cairo.get(), kThumb);
    cairo_rectangle(cairo.get(), bar.bar.left + 2, bar.thumbTop, bar.bar.right - bar.bar.left - 4,
                    bar.thumbBottom - bar.thumbTop);
    cairo_fill(cairo.get());
}

void repaintScrollBar(TreeView& tree)
{
    RECT client{};
    GetClientRect(tree.window, &client);
    RECT strip{client.right - GetSystemMetrics(SM_CXVSCROLL), 0, client.right, client.bottom};
    InvalidateRect(tree.window, &strip, TRUE);
}

bool pressScrollBar(TreeView& tree, POINT at)
{
    if (!hasScrollBar(tree)) return false;
    BarGeometry bar = geometry(tree);
    if (!PtInRect(&bar.bar, at)) return false;
    if (at.y < bar.thumbTop)
        scroll(tree, SB_PAGEUP, 0);
    else if (at.y >= bar.thumbBottom)
        scroll(tree, SB_PAGEDOWN, 0);
    else
        tree.thumbGrab = at.y - bar.thumbTop;
    return true;
}

bool pullThumb(TreeView& tree, WPARAM keys, POINT at)
{
    if (tree.thumbGrab < 0) return false;
    if ((keys & MK_LBUTTON) == 0) {
        tree.thumbGrab = -1;
        return false;
    }
    BarGeometry bar = geometry(tree);
    int height = std::max(1, static_cast<int>(bar.bar.bottom));
    scroll(tree, SB_THUMBTRACK, std::max(0, at.y - tree.thumbGrab) * bar.rows / height);
    return true;
}

void releaseThumb(TreeView& tree)
{
    if (tree.thumbGrab >= 0) scroll(tree, SB_ENDSCROLL, 0);
    tree.thumbGrab = -1;
}

}  // namespace fw
