// A product structure shown in a CTreeCtrlEx and painted into pictures of its rows.
#pragma once

#include <vector>

#include "ProductStructure.h"
#include "QZUserSettings/TreeCtrlEx.h"
#include "fw/CWnd.h"

namespace qztree {

// The control, under a parent window of the framework (which reflects the control's custom
// drawing back to it), holding the structure: items in the structure's order, expanded
// `depth` levels deep (0: every level), each with its colour and bold, top items in a
// larger font. The picture is as wide as the widest label and as tall as every shown row;
// it is painted a band of rows at a time, so that only the band is ever held in memory.
class TreePicture {
public:
    // Throws std::runtime_error when the windows cannot be made.
    TreePicture(const ProductStructure& structure, int depth);
    TreePicture(const TreePicture&) = delete;
    TreePicture& operator=(const TreePicture&) = delete;

    CTreeCtrlEx& tree() { return m_tree; }
    // Each structure item's tree item, by index.
    const std::vector<HTREEITEM>& items() const { return m_items; }
    // Selects the item with that code (UTF-8), expanding its ancestors, and measures the
    // picture again. Throws std::runtime_error when no item has the code.
    void select(const ProductStructure& structure, const std::string& code, const std::string& name);
    // The rows shown.
    int shownRows() const { return m_rows; }
    // The whole picture's size in pixels; the height is at least one row, for an empty tree.
    int width() const { return m_width; }
    long long height() const;
    int rowHeight() const { return m_rowHeight; }
    // A new bitmap, `width()` wide, of `count` rows painted from the shown row `first` down
    // (null `first`: blank rows). The caller owns it (DeleteObject); null when the control
    // could not paint. `count` rows must be shown from `first` on.
    HBITMAP paintRows(HTREEITEM first, int count);

private:
    void measure();

    CWnd m_parent;
    CTreeCtrlEx m_tree;
    std::vector<HTREEITEM> m_items;
    int m_rows = 0;
    int m_width = 1;
    int m_rowHeight = 1;
    int m_bandRows = 0;  // the rows the windows are sized for
};

}  // namespace qztree
