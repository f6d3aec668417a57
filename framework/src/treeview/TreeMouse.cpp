// The mouse as the control answers it: a press on a button toggles the item, on a check box
// toggles the box; a click on an item tells the parent (NM_CLICK) and then selects it; a
// double click tells the parent (NM_DBLCLK) and toggles a parent item; a right click tells
// the parent (NM_RCLICK); pulling a pressed item away begins a drag (TVN_BEGINDRAG); the
// wheel and the scroll requests move the rows.
#include <cstdlib>

#include "TreeView.h"

namespace fw {

namespace {

// How far a pressed mouse moves before it drags.
constexpr int kDragDistance = 4;

struct Hit {
    TreeItem* item;
    UINT flags;
};

Hit hitAt(TreeView& tree, POINT at)
{
    TVHITTESTINFO info{};
    info.pt = at;
    hitTest(tree, &info);
    return Hit{tree.model.item(info.hItem), info.flags};
}

LRESULT tell(TreeView& tree, UINT code)
{
    NMHDR header{};
    return notifyParent(tree, code, header);
}

void leftDown(TreeView& tree, POINT at)
{
    tree.pressed = nullptr;
    if (pressScrollBar(tree, at)) return;
    Hit hit = hitAt(tree, at);
    if (hit.item == nullptr) return;
    if ((hit.flags & TVHT_ONITEMBUTTON) != 0) {
        expandByUser(tree, *hit.item, TVE_TOGGLE);
    } else if ((hit.flags & TVHT_ONITEMSTATEICON) != 0 && (tree.style() & TVS_CHECKBOXES) != 0) {
        toggleCheck(tree, *hit.item);
    } else if ((hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) != 0) {
        // The mouse stays with the control until the button is released, so that a drag
        // leaving the window still begins.
        tree.pressed = hit.item;
        tree.pressedAt = at;
        SetCapture(tree.window);
    }
}

// Ends the press on an item, giving the mouse back.
void letGo(TreeView& tree)
{
    tree.pressed = nullptr;
    if (GetCapture() == tree.window) ReleaseCapture();
}

// A press released where it began: the parent hears of the click first and may keep the
// control from selecting.
void leftUp(TreeView& tree)
{
    TreeItem* pressed = tree.pressed;
    letGo(tree);
    if (pressed == nullptr) return;
    HTREEITEM handle = pressed->handle;
    if (tell(tree, NM_CLICK) != 0) return;
    // The parent may have deleted the item meanwhile.
    if (TreeItem* item = tree.model.item(handle)) changeCaret(tree, item, TVC_BYMOUSE);
}

void doubleClick(TreeView& tree, POINT at)
{
    tree.pressed = nullptr;
    Hit hit = hitAt(tree, at);
    HTREEITEM handle = hit.item != nullptr ? hit.item->handle : nullptr;
    if (tell(tree, NM_DBLCLK) != 0 || handle == nullptr) return;
    TreeItem* item = tree.model.item(handle);
    if (item != nullptr && (hit.flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON)) != 0) expandByUser(tree, *item, TVE_TOGGLE);
}

void beginDrag(TreeView& tree, TreeItem& item, POINT at)
{
    NMTREEVIEWA drag{};
    drag.action = 0;
    drag.itemNew = notifiedItem(&item);
    drag.ptDrag = at;
    notifyParent(tree, TVN_BEGINDRAGA, drag.hdr);
}

}  // namespace

LRESULT mouseButton(TreeView& tree, UINT message, WPARAM, POINT at)
{
    // A press ends the search typed before it.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN) {
        SetFocus(tree.window);
        tree.search.clear();
    }
    switch (message) {
        case WM_LBUTTONDOWN:
            leftDown(tree, at);
            break;
        case WM_LBUTTONUP:
            releaseThumb(tree);
            leftUp(tree);
            break;
        case WM_LBUTTONDBLCLK:
            doubleClick(tree, at);
            break;
        case WM_RBUTTONDOWN:
            tell(tree, NM_RCLICK);
            break;
    }
    return 0;
}

LRESULT mouseMove(TreeView& tree, WPARAM keys, POINT at)
{
    if (pullThumb(tree, keys, at)) return 0;
    TreeItem* pressed = tree.pressed;
    if (pressed == nullptr || (keys & MK_LBUTTON) == 0) return 0;
    bool far =
        std::abs(at.x - tree.pressedAt.x) > kDragDistance / 2 || std::abs(at.y - tree.pressedAt.y) > kDragDistance / 2;
    if (!far) return 0;
    letGo(tree);
    if ((tree.style() & TVS_DISABLEDRAGDROP) == 0) beginDrag(tree, *pressed, tree.pressedAt);
    return 0;
}

LRESULT mouseWheel(TreeView& tree, int delta)
{
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Turns smaller than a notch add up until they make a row.
    tree.wheelRest += delta * static_cast<int>(lines);
    int rows = tree.wheelRest / WHEEL_DELTA;
    tree.wheelRest -= rows * WHEEL_DELTA;
    scrollBy(tree, -rows);
    return 0;
}

LRESULT captureLost(TreeView& tree)
{
    // Another window took the mouse: no press or pulled thumb goes on.
    tree.pressed = nullptr;
    tree.thumbGrab = -1;
    return 0;
}

LRESULT verticalScroll(TreeView& tree, WORD request, int position)
{
    int page = std::max(1, fullyVisibleCount(tree) - 1);
    int top = tree.firstVisible != nullptr ? tree.firstVisible->row : 0;
    switch (request) {
        case SB_LINEUP:
            scrollBy(tree, -1);
            break;
        case SB_LINEDOWN:
            scrollBy(tree, 1);
            break;
        case SB_PAGEUP:
            scrollBy(tree, -page);
            break;
        case SB_PAGEDOWN:
            scrollBy(tree, page);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            scrollBy(tree, position - top);
            break;
        case SB_TOP:
            scrollBy(tree, -top);
            break;
        case SB_BOTTOM:
            scrollBy(tree, static_cast<int>(visibleRows(tree).size()));
            break;
    }
    return 0;
}

}  // namespace fw
