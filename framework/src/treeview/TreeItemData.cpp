// TVM_GETITEMA, TVM_SETITEMA and TVM_GETITEMSTATE: an item's text, images, state and data.
#include <algorithm>
#include <cstring>

#include "TreeView.h"

namespace fw {

namespace {

void copyText(const TreeView& tree, const TreeItem& item, TVITEMA& out)
{
    // With no buffer or no room, no text is copied.
    if (out.pszText == nullptr || out.cchTextMax <= 0) return;
    std::string text = itemText(tree, item);
    // Leaves room for the terminator: cchTextMax 4 and text "Folder" give "Fol".
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(out.cchTextMax - 1));
    std::memcpy(out.pszText, text.data(), count);
    out.pszText[count] = 0;
}

int childrenAnswer(const TreeItem& item)
{
    // Automatic answers 1 when the item has a child and 0 otherwise; a value set through
    // TVIF_CHILDREN, I_CHILDRENCALLBACK included, is returned as stored.
    if (item.children == I_CHILDRENAUTO) return item.firstChild != nullptr ? 1 : 0;
    return item.children;
}

}  // namespace

void applyFields(TreeItem& item, const TVITEMA& fields)
{
    if ((fields.mask & TVIF_TEXT) != 0) {
        // TVIF_TEXT with a null pointer sets empty text and clears the callback.
        item.textCallback = fields.pszText == LPSTR_TEXTCALLBACKA;
        item.text = fields.pszText != nullptr && !item.textCallback ? fields.pszText : "";
    }
    if ((fields.mask & TVIF_IMAGE) != 0) item.image = fields.iImage;
    if ((fields.mask & TVIF_SELECTEDIMAGE) != 0) item.selectedImage = fields.iSelectedImage;
    if ((fields.mask & TVIF_PARAM) != 0) item.lParam = fields.lParam;
    if ((fields.mask & TVIF_STATE) != 0) {
        // Only bits in stateMask change: state 0x22, stateMask 0x02 and fields.state 0 give 0x20.
        item.state = (item.state & ~fields.stateMask) | (fields.state & fields.stateMask);
    }
    if ((fields.mask & TVIF_CHILDREN) != 0) item.children = fields.cChildren;
}

LRESULT getItem(TreeView& tree, TVITEMA* fields)
{
    if (fields == nullptr) return FALSE;
    TreeItem* item = tree.model.item(fields->hItem);
    if (item == nullptr) return FALSE;
    if ((fields->mask & TVIF_TEXT) != 0) copyText(tree, *item, *fields);
    if ((fields->mask & TVIF_IMAGE) != 0) fields->iImage = item->image;
    if ((fields->mask & TVIF_SELECTEDIMAGE) != 0) fields->iSelectedImage = item->selectedImage;
    if ((fields->mask & TVIF_PARAM) != 0) fields->lParam = item->lParam;
    // Only the bits the caller asks for through stateMask come back.
    if ((fields->mask & TVIF_STATE) != 0) fields->state = item->state & fields->stateMask;
    if ((fields->mask & TVIF_CHILDREN) != 0) fields->cChildren = childrenAnswer(*item);
    return TRUE;
}

LRESULT setItem(TreeView& tree, const TVITEMA* fields)
{
    if (fields == nullptr) return FALSE;
    TreeItem* item = tree.model.item(fields->hItem);
    if (item == nullptr) return FALSE;
    bool wasExpanded = item->expanded();
    applyFields(*item, *fields);
    // Only a change of TVIS_EXPANDED changes which rows exist, so only then are the rows marked
    // stale.
    if (item->expanded() != wasExpanded) {
        markRowsStale(tree);
    }
    // Any of the other fields may change how items look, so the control repaints whatever changed.
    repaint(tree);
    return TRUE;
}

LRESULT itemState(TreeView& tree, HTREEITEM handle, UINT mask)
{
    TreeItem* item = tree.model.item(handle);
    // An unknown handle yields 0, the same as no bits set.
    return item != nullptr ? static_cast<LRESULT>(item->state & mask) : 0;
}

}  // namespace fw
