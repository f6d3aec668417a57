// TVM_GETITEMRECT, TVM_HITTEST, TVM_SETITEMHEIGHT and TVM_SETINDENT.
#include <algorithm>
#include <cstring>

#include "TreeLayout.h"

namespace fw {

namespace {

// The height TVM_SETITEMHEIGHT uses when passed -1.
constexpr int kDefaultItemHeight = 18;

// Where across its row a point falls, as TVHT_ flags.
UINT partOfRow(const TreeView& tree, const TreeItem& item, int x)
{
    ItemColumns columns = itemColumns(tree, item);
    bool hasButton = (tree.style() & TVS_HASBUTTONS) != 0 && itemHasChildren(tree, item);
    // In the button cell a point is the button only for an item with children under
    // TVS_HASBUTTONS; otherwise it is indent.
    if (columns.buttonCell && x >= columns.buttonLeft && x < columns.stateLeft) {
        return hasButton ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    }
    // The tests run left to right, each column's start ending the part before it.
    if (x < columns.stateLeft) return TVHT_ONITEMINDENT;
    if (x < columns.imageLeft) return TVHT_ONITEMSTATEICON;
    if (x < columns.textLeft) return TVHT_ONITEMICON;
    if (x < columns.textRight) return TVHT_ONITEMLABEL;
    return TVHT_ONITEMRIGHT;
}

// Flags for a point outside the client area, 0 inside it.
UINT outside(const RECT& client, POINT point)
{
    UINT flags = 0;
    // The client area starts at 0 and its bottom and right are exclusive: with a client 200 wide,
    // x 200 is TVHT_TORIGHT. Flags combine, so (-5, -3) gives TVHT_ABOVE | TVHT_TOLEFT.
    if (point.y < 0) flags |= TVHT_ABOVE;
    if (point.y >= client.bottom) flags |= TVHT_BELOW;
    if (point.x < 0) flags |= TVHT_TOLEFT;
    if (point.x >= client.right) flags |= TVHT_TORIGHT;
    return flags;
}

}  // namespace

LRESULT itemRect(TreeView& tree, BOOL textOnly, RECT* rect)
{
    if (rect == nullptr) return FALSE;
    // The caller passes the item's handle in the rectangle's first bytes.
    HTREEITEM handle;
    std::memcpy(&handle, rect, sizeof handle);
    TreeItem* item = tree.model.item(handle);
    if (item == nullptr) return FALSE;
    // Refreshes the row numbers before item->row is read; a hidden item has row -1 and gets FALSE.
    visibleRows(tree);
    if (item->row < 0) return FALSE;
    int top = rowTop(tree, *item);
    RECT client{};
    GetClientRect(tree.window, &client);
    // With textOnly the rectangle covers just the label; otherwise it spans the whole client
    // width.
    if (textOnly) {
        ItemColumns columns = itemColumns(tree, *item);
        *rect = {columns.textLeft, top, columns.textRight, top + tree.itemHeight};
    } else {
        *rect = {0, top, client.right, top + tree.itemHeight};
    }
    return TRUE;
}

LRESULT hitTest(TreeView& tree, TVHITTESTINFO* info)
{
    if (info == nullptr) return 0;
    RECT client{};
    GetClientRect(tree.window, &client);
    info->hItem = nullptr;
    info->flags = outside(client, info->pt);
    // For a point outside the client area no item is looked up.
    if (info->flags != 0) return 0;
    const std::vector<TreeItem*>& rows = visibleRows(tree);
    int top = tree.firstVisible != nullptr ? tree.firstVisible->row : 0;
    // Rows count from the first visible one: first visible at row 5, y 40 and height 18 give row 5
    // + 2 = 7.
    std::size_t row = static_cast<std::size_t>(top + info->pt.y / tree.itemHeight);
    // Below the last row the point hits nothing, and hItem stays null.
    if (row >= rows.size()) {
        info->flags = TVHT_NOWHERE;
        return 0;
    }
    info->hItem = rows[row]->handle;
    info->flags = partOfRow(tree, *rows[row], info->pt.x);
    return reinterpret_cast<LRESULT>(info->hItem);
}

LRESULT setItemHeight(TreeView& tree, int height)
{
    int previous = tree.itemHeight;
    // -1 restores the default, and anything below 1 becomes 1.
    if (height == -1) height = kDefaultItemHeight;
    height = std::max(1, height);
    // Without TVS_NONEVENHEIGHT heights are kept even.
    if ((tree.style() & TVS_NONEVENHEIGHT) == 0 && height > 1) height &= ~1;
    // For example 19 becomes 18 unless TVS_NONEVENHEIGHT is set, while 1 stays 1.
    tree.itemHeight = height;
    // Row positions depend on the height, so the rows are marked stale.
    markRowsStale(tree);
    repaint(tree);
    // Returns the height from before the change.
    return previous;
}

LRESULT setIndent(TreeView& tree, int indent)
{
    // Negative indents become 0; the message returns 0 either way.
    tree.indent = std::max(0, indent);
    repaint(tree);
    return 0;
}

}  // namespace fw
