/*
 * Computes where each part of a row lies across the window from the item's depth, the indent, the
 * image widths and the text width. It also computes where a row lies vertically from its row
 * number relative to the first visible row.
 */
#include "TreeLayout.h"

#include "TreeText.h"

namespace fw {

namespace {

// Room kept on each side of an item's text.
constexpr int kTextPadding = 2;

}  // namespace

int imageWidth(HIMAGELIST list)
{
    int width = 0;
    int height = 0;
    return list != nullptr && ImageList_GetIconSize(list, &width, &height) ? width : 0;
}

ItemColumns itemColumns(const TreeView& tree, const TreeItem& item)
{
    DWORD style = tree.style();
    // Lines at the root add a level only when there are lines or buttons to show in it.
    bool rootLines = (style & TVS_LINESATROOT) != 0 && (style & (TVS_HASLINES | TVS_HASBUTTONS)) != 0;
    int level = item.depth + (rootLines ? 1 : 0);
    ItemColumns columns{};
    columns.buttonCell = level > 0;
    // Example: depth 1 with root lines, indent 19, scrollX 0, no state images and 16-pixel images
    // gives level 2. The button is at 19, state and image at 38, and text at 55.
    columns.buttonLeft = (level - 1) * tree.indent - tree.scrollX;
    columns.stateLeft = level * tree.indent - tree.scrollX;
    columns.imageLeft = columns.stateLeft + imageWidth(tree.stateImages);
    int images = imageWidth(tree.normalImages);
    columns.textLeft = columns.imageLeft + (images > 0 ? images + 1 : 0);
    columns.textRight = columns.textLeft + textWidth(tree, item) + 2 * kTextPadding;
    return columns;
}

int rowTop(TreeView& tree, const TreeItem& item)
{
    // The list is discarded. The call is made only so that the rows' numbers and firstVisible are
    // current before they are read.
    visibleRows(tree);
    int top = tree.firstVisible != nullptr ? tree.firstVisible->row : 0;
    return (item.row - top) * tree.itemHeight;
}

}  // namespace fw
