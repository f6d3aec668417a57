// Where the parts of an item's row lie across the window: indentation and button cell,
// state image, image, text, and the free space to the right; shifted left as far as the
// rows are scrolled horizontally.
#pragma once

#include "TreeView.h"

namespace fw {

struct ItemColumns {
    bool buttonCell;  // whether the row has a cell for the expand button (one indent wide)
    int buttonLeft;
    int stateLeft;  // the state image, when there is a state image list
    int imageLeft;  // the image, when there is a normal image list
    int textLeft;
    int textRight;
};

ItemColumns itemColumns(const TreeView& tree, const TreeItem& item);
// The top of a visible item's row in client coordinates (negative above the window).
int rowTop(TreeView& tree, const TreeItem& item);
// Width of the images of a list, 0 for none.
int imageWidth(HIMAGELIST list);

}  // namespace fw
