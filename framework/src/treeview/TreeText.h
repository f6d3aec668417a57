// How wide an item's text is drawn, in pixels.
#pragma once

#include "TreeView.h"

namespace fw {

int textWidth(const TreeView& tree, const TreeItem& item);

}  // namespace fw
