#include "TreePicture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "fw/WindowPicture.h"

namespace {

constexpr DWORD kStyle = WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT;
constexpr int kMargin = 8;
// Large enough for any label while the rows are measured; the window shrinks to fit after.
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
    for (int top : structure.tops) insert(structure, top, TVI_ROOT, 0, depth);
    fitToRows();
}

void TreePicture::insert(const ProductStructure& structure, int index, HTREEITEM parent, int level, int depth)
{
    const StructureItem& item = structure.items[static_cast<std::size_t>(index)];
    CString label = item.gbkCode + "  " + item.gbkName;
    CTreeCursor cursor = m_tree.InsertItem(label, parent, TVI_LAST);
    if (item.line.colour) m_tree.SetItemColor(cursor, *item.line.colour);
    if (item.line.bold) m_tree.SetItemBold(cursor, TRUE);
    if (level == 0) {
        LOGFONT font = topItemFont();
        m_tree.SetItemFont(cursor, font);
    }
    for (int child : item.children) insert(structure, child, cursor, level + 1, depth);
    if (depth == 0 || level + 1 < depth) cursor.Expand(TVE_EXPAND);
}

int TreePicture::shownRows()
{
    int rows = 0;
    for (CTreeCursor row = m_tree.GetRootItem(); row; row = row.GetNextVisible()) ++rows;
    return rows;
}

void TreePicture::fitToRows()
{
    int width = 0;
    for (CTreeCursor row = m_tree.GetRootItem(); row; row = row.GetNextVisible()) {
        CRect label;
        if (row.GetRect(label, TRUE)) width = std::max(width, static_cast<int>(label.right));
    }
    int itemHeight = static_cast<int>(m_tree.SendMessage(TVM_GETITEMHEIGHT));
    CRect size(0, 0, std::max(width, 1) + kMargin, std::max(shownRows(), 1) * itemHeight);
    m_parent.MoveWindow(size, FALSE);
    m_tree.MoveWindow(size, FALSE);
}

HBITMAP TreePicture::render()
{
    return QzRenderWindow(m_tree.GetSafeHwnd());
}

bool TreePicture::savePng(const std::string& path)
{
    HBITMAP picture = render();
    if (picture == nullptr) return false;
    bool saved = QzSaveBitmapPng(picture, path.c_str()) != 0;
    DeleteObject(picture);
    return saved;
}
