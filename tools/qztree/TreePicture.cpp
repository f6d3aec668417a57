#include "TreePicture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "fw/WindowPicture.h"

namespace {

constexpr DWORD kStyle = WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT;
constexpr int kMargin = 8;
// The windows' width while the rows are measured; a label measures the same whatever it is.
constexpr int kMeasuringWidth = 4000;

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

TreePicture::TreePicture(const ProductStructure& structure, int depth)
{
    if (!m_parent.CreateEx(0, nullptr, "", 0, 0, 0, kMeasuringWidth, 100, nullptr, nullptr) ||
        !m_tree.Create(kStyle, CRect(0, 0, kMeasuringWidth, 100), &m_parent, 1))
        throw std::runtime_error("the tree control could not be made");
    insertAll(structure, depth);
    measure();
}

// Inserts every item under its parent in the structure's order, then expands the items of
// the levels above `depth`: expanding after the insertions keeps each insertion from
// walking up through expanded ancestors.
void TreePicture::insertAll(const ProductStructure& structure, int depth)
{
    std::vector<HTREEITEM> parents;  // the last item inserted on each level
    std::vector<HTREEITEM> toExpand;
    VisitInOrder(structure, 0, [&](int index, int level) {
        const StructureItem& item = structure.items[static_cast<std::size_t>(index)];
        HTREEITEM parent = level == 0 ? TVI_ROOT : parents[static_cast<std::size_t>(level - 1)];
        CTreeCursor cursor = m_tree.InsertItem(item.gbkCode + "  " + item.gbkName, parent, TVI_LAST);
        parents.resize(static_cast<std::size_t>(level));
        parents.push_back(cursor);
        if (item.line.colour) m_tree.SetItemColor(cursor, *item.line.colour);
        if (item.line.bold) m_tree.SetItemBold(cursor, TRUE);
        if (level == 0) {
            LOGFONT font = topItemFont();
            m_tree.SetItemFont(cursor, font);
        }
        if (!item.children.empty() && (depth == 0 || level + 1 < depth)) toExpand.push_back(cursor);
    });
    for (HTREEITEM item : toExpand) m_tree.Expand(item, TVE_EXPAND);
}

// Counts the shown rows and finds the widest label.
void TreePicture::measure()
{
    int widest = 0;
    for (CTreeCursor row = m_tree.GetRootItem(); row; row = row.GetNextVisible()) {
        ++m_rows;
        CRect label;
        if (row.GetRect(label, TRUE)) widest = std::max(widest, static_cast<int>(label.right));
    }
    m_width = std::max(widest, 1) + kMargin;
    m_rowHeight = static_cast<int>(m_tree.SendMessage(TVM_GETITEMHEIGHT));
}

long long TreePicture::height() const
{
    return static_cast<long long>(std::max(m_rows, 1)) * m_rowHeight;
}

HBITMAP TreePicture::paintRows(HTREEITEM first, int count)
{
    // Resizing lays the rows out again, so the windows change size only when the band does.
    if (count != m_bandRows) {
        CRect band(0, 0, m_width, count * m_rowHeight);
        m_parent.MoveWindow(band, FALSE);
        m_tree.MoveWindow(band, FALSE);
        m_bandRows = count;
    }
    if (first != nullptr) m_tree.SelectSetFirstVisible(first);
    return QzRenderWindow(m_tree.GetSafeHwnd());
}
