/*
 * Works out the font an item is drawn with, the control's font made bold for TVIS_BOLD items, and
 * measures the item's shown text in that font.
 */
#include "TreeText.h"

#include "gdi/DeviceContext.h"
#include "gdi/TextDrawing.h"

namespace fw {

LOGFONTA withItemWeight(LOGFONTA font, const TreeItem& item)
{
    if ((item.state & TVIS_BOLD) != 0) font.lfWeight = FW_BOLD;
    return font;
}

LOGFONTA itemFont(const TreeView& tree, const TreeItem& item)
{
    DeviceContext standard;
    standard.font = tree.font;
    return withItemWeight(fontOf(standard), item);
}

int textWidth(const TreeView& tree, const TreeItem& item)
{
    return measureText(itemText(tree, item), itemFont(tree, item)).cx;
}

}  // namespace fw
