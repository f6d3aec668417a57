// The window procedure of the tree-view class.
#pragma once

#include "fw/CommCtrl.h"

namespace fw {

LRESULT CALLBACK treeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
