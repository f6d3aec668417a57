// The font an item is drawn with, and how wide its text is.
#pragma once

#include "TreeView.h"

namespace fw {

// The control's font (WM_SETFONT) or the default one, made bold for a TVIS_BOLD item.
LOGFONTA itemFont(const TreeView& tree, const TreeItem& item);
// Makes a font bold when the item is.
LOGFONTA withItemWeight(LOGFONTA font, const TreeItem& item);
int textWidth(const TreeView& tree, const TreeItem& item);

}  // namespace fw
