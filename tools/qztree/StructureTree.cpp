/*
 * Puts a product structure into a CTreeCtrlEx and finds its items by code. FillTree walks the
 * structure with VisitInOrder, inserting each item under the last item inserted one level up, and
 * answers the tree items indexed like structure.items. SelectByCode needs that vector from the
 * same fill to turn a structure index into a tree item.
 */
#include "StructureTree.h"

#include <cstring>
#include <stdexcept>

namespace qztree {

namespace {

// The face of the framework's default font, a little larger, for the top items.
LOGFONT topItemFont()
{
    LOGFONT font{};
    font.lfHeight = 14;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = GB2312_CHARSET;
    std::strcpy(font.lfFaceName, "WenQuanYi Zen Hei");
    return font;
}

}  // namespace

// Expanding after the insertions keeps each insertion from walking up through expanded
// ancestors.
std::vector<HTREEITEM> FillTree(CTreeCtrlEx& tree, const ProductStructure& structure, int depth)
{
    std::vector<HTREEITEM> items(structure.items.size(), nullptr);
    std::vector<HTREEITEM> parents;  // the last item inserted on each level
    std::vector<HTREEITEM> toExpand;
    VisitInOrder(structure, 0, [&](int index, int level) {
        const StructureItem& item = structure.items[static_cast<std::size_t>(index)];
        // Relies on VisitInOrder giving each item after its parent and one level deeper, so
        // parents[level - 1] already holds the parent's tree item.
        HTREEITEM parent = level == 0 ? TVI_ROOT : parents[static_cast<std::size_t>(level - 1)];
        CTreeCursor cursor = tree.InsertItem(item.gbkCode + "  " + item.gbkName, parent, TVI_LAST);
        // Trims deeper levels so parents keeps one entry per level: visiting levels 0, 1, 2, 1
        // gives [a], [a, b], [a, b, c], then [a, d].
        parents.resize(static_cast<std::size_t>(level));
        parents.push_back(cursor);
        items[static_cast<std::size_t>(index)] = cursor;
        if (item.line.colour) tree.SetItemColor(cursor, *item.line.colour);
        if (item.line.bold) tree.SetItemBold(cursor, TRUE);
        if (level == 0) {
            LOGFONT font = topItemFont();
            tree.SetItemFont(cursor, font);
        }
        // With depth 2, a level-0 item with children is expanded (1 < 2) and a level-1 one is not
        // (2 < 2 fails), so levels 0 and 1 are shown.
        if (!item.children.empty() && (depth == 0 || level + 1 < depth)) toExpand.push_back(cursor);
    });
    for (HTREEITEM item : toExpand) tree.Expand(item, TVE_EXPAND);
    return items;
}

void SelectByCode(CTreeCtrlEx& tree, const ProductStructure& structure, const std::vector<HTREEITEM>& items,
                  const std::string& code, const std::string& name)
{
    for (std::size_t index = 0; index < structure.items.size(); ++index) {
        // Codes are compared as UTF-8 bytes; when codes repeat, the lowest index is selected.
        if (structure.items[index].line.code != code) continue;
        tree.SelectItem(items[index]);
        return;
    }
    throw std::runtime_error("'" + name + "' has no item with the code '" + code + "'");
}

}  // namespace qztree
