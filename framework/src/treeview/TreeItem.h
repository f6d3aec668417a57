// One item of a tree-view control, linked to its parent, siblings and children.
#pragma once

#include <string>

#include "fw/CommCtrl.h"

namespace fw {

struct TreeItem {
    HTREEITEM handle = nullptr;
    TreeItem* parent = nullptr;  // the hidden root for a top-level item; null for the root
    TreeItem* firstChild = nullptr;
    TreeItem* lastChild = nullptr;
    TreeItem* prev = nullptr;
    TreeItem* next = nullptr;
    int depth = -1;  // 0 for a top-level item
    int row = -1;    // position among the visible rows, -1 when hidden (kept by TreeRows)

    std::string text;
    bool textCallback = false;  // the text is LPSTR_TEXTCALLBACKA
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    LPARAM lParam = 0;
    int children = I_CHILDRENAUTO;  // what TVIF_CHILDREN set; automatic until set

    bool isRoot() const { return parent == nullptr; }
    bool expanded() const { return (state & TVIS_EXPANDED) != 0; }
    // True when the item shows a button and may expand: it has child items, or the owner
    // said it has some (cChildren 1 or I_CHILDRENCALLBACK).
    bool mayExpand() const { return firstChild != nullptr || (children != 0 && children != I_CHILDRENAUTO); }
};

}  // namespace fw
