// The insert mark: a line before or after one item (TVM_SETINSERTMARK) in its own colour
// (TVM_SETINSERTMARKCOLOR), showing where a dragged item would go.
#include "TreeLayout.h"
#include "gdi/DeviceContext.h"

namespace fw {

namespace {

constexpr int kMarkThickness = 2;

}  // namespace

LRESULT setInsertMark(TreeView& tree, BOOL after, HTREEITEM handle)
{
    TreeItem* item = tree.model.item(handle);
    if (handle != nullptr && item == nullptr) return FALSE;
    if (tree.insertMark != nullptr) repaintItem(tree, *tree.insertMark);
    tree.insertMark = item;
    tree.insertAfter = after != FALSE;
    if (item != nullptr) repaintItem(tree, *item);
    return TRUE;
}

void drawInsertMark(const TreeView& tree, cairo_t* cairo, const TreeItem& item, const RECT& row)
{
    if (tree.insertMark != &item) return;
    ItemColumns columns = itemColumns(tree, item);
    int top = tree.insertAfter ? row.bottom - kMarkThickness : row.top;
    setColour(cairo, tree.insertMarkColour);
    cairo_rectangle(cairo, columns.stateLeft, top, row.right - columns.stateLeft, kMarkThickness);
    cairo_fill(cairo);
}

}  // namespace fw
