// Items whose text, images or children the parent keeps: LPSTR_TEXTCALLBACKA,
// I_IMAGECALLBACK and I_CHILDRENCALLBACK, asked for with TVN_GETDISPINFOA when needed.
#include <vector>

#include "TreeView.h"

namespace fw {

namespace {

constexpr int kTextCapacity = 260;

// Asks the parent for the fields of `mask`; the parent writes them into `info.item`. With
// TVIF_DI_SETITEM in the answer's mask the control keeps them and asks no more.
NMTVDISPINFOA askParent(const TreeView& tree, const TreeItem& item, UINT mask, char* text)
{
    NMTVDISPINFOA info{};
    info.item.mask = mask;
    info.item.hItem = item.handle;
    info.item.state = item.state;
    info.item.stateMask = 0xFFFF;
    info.item.lParam = item.lParam;
    info.item.pszText = text;
    info.item.cchTextMax = text != nullptr ? kTextCapacity : 0;
    HWND window = tree.window;
    info.hdr.hwndFrom = window;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    info.hdr.code = TVN_GETDISPINFOA;
    SendMessageA(GetParent(window), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    if ((info.item.mask & TVIF_DI_SETITEM) != 0) {
        // The item is the control's own; only this answer changes it.
        TreeItem& kept = const_cast<TreeItem&>(item);
        TVITEMA fields = info.item;
        fields.mask &= mask;
        applyFields(kept, fields);
    }
    return info;
}

}  // namespace

std::string itemText(const TreeView& tree, const TreeItem& item)
{
    if (!item.textCallback) return item.text;
    std::vector<char> text(kTextCapacity, 0);
    NMTVDISPINFOA info = askParent(tree, item, TVIF_TEXT, text.data());
    // The parent may point at its own text instead of filling the buffer.
    if (info.item.pszText == nullptr || info.item.pszText == LPSTR_TEXTCALLBACKA) return "";
    return std::string(info.item.pszText);
}

int itemImage(const TreeView& tree, const TreeItem& item, bool selected)
{
    int image = selected ? item.selectedImage : item.image;
    if (image != I_IMAGECALLBACK) return image;
    UINT mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
    NMTVDISPINFOA info = askParent(tree, item, mask, nullptr);
    return selected ? info.item.iSelectedImage : info.item.iImage;
}

bool itemHasChildren(const TreeView& tree, const TreeItem& item)
{
    if (item.children != I_CHILDRENCALLBACK) return item.mayExpand();
    if (item.firstChild != nullptr) return true;
    return askParent(tree, item, TVIF_CHILDREN, nullptr).item.cChildren != 0;
}

}  // namespace fw
