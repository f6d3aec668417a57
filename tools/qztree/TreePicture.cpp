#include "TreePicture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "StructureTree.h"
#include "fw/WindowPicture.h"

namespace qztree {

namespace {

// The picture is painted a band of rows at a time: no scroll bar.
constexpr DWORD kStyle = WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_NOSCROLL;
constexpr int kMargin = 8;
// The windows' width while the rows are measured; a label measures the same whatever it is.
constexpr int kMeasuringWidth = 4000;

}  // namespace

TreePicture::TreePicture(const ProductStructure& structure, int depth)
{
    if (!m_parent.CreateEx(0, nullptr, "", 0, 0, 0, kMeasuringWidth, 100, nullptr, nullptr) ||
        !m_tree.Create(kStyle, CRect(0, 0, kMeasuringWidth, 100), &m_parent, 1))
        throw std::runtime_error("the tree control could not be made");
    m_items = FillTree(m_tree, structure, depth);
    measure();
}

void TreePicture::select(const ProductStructure& structure, const std::string& code, const std::string& name)
{
    SelectByCode(m_tree, structure, m_items, code, name);
    measure();
}

// Counts the shown rows and finds the widest label.
void TreePicture::measure()
{
    m_rows = 0;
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

}  // namespace qztree
