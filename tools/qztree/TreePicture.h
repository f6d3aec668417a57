// A product structure shown in a CTreeCtrlEx and painted into a picture.
#pragma once

#include <memory>
#include <string>

#include "ProductStructure.h"
#include "QZUserSettings/TreeCtrlEx.h"
#include "fw/CWnd.h"

// The control, under a parent window of the framework (which reflects the control's custom
// drawing back to it), holding the structure: items in the structure's order, expanded
// `depth` levels deep (0: every level), each with its colour and bold, top items in a
// larger font. Sized to show every expanded row and the widest label.
class TreePicture {
public:
    // Throws std::runtime_error when the windows cannot be made.
    TreePicture(const ProductStructure& structure, int depth);
    TreePicture(const TreePicture&) = delete;
    TreePicture& operator=(const TreePicture&) = delete;

    CTreeCtrlEx& tree() { return m_tree; }
    // The rows shown.
    int shownRows();
    // The control's picture; the caller owns it (DeleteObject). Null on failure.
    HBITMAP render();
    // Writes the picture as a PNG file; false when it cannot be written.
    bool savePng(const std::string& path);

private:
    void insert(const ProductStructure& structure, int index, HTREEITEM parent, int level, int depth);
    void fitToRows();

    CWnd m_parent;
    CTreeCtrlEx m_tree;
};
