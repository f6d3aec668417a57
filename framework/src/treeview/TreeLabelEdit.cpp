// TVM_EDITLABELA, TVM_GETEDITCONTROL and TVM_ENDEDITLABELNOW: editing an item's text in an
// edit control over the item.
#include <vector>

#include "TreeLayout.h"
#include "TreeView.h"

namespace fw {

namespace {

// Child-window identifier given to every label editor this control creates.
constexpr int kEditId = 1;

// Fills the item part of the notification from the item. `text` stays owned by the caller and must
// outlive the notification; `capacity` counts the terminating zero.
NMTVDISPINFOA labelInfo(const TreeItem& item, LPSTR text, int capacity)
{
    NMTVDISPINFOA info{};
    info.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_TEXT;
    info.item.hItem = item.handle;
    info.item.state = item.state;
    info.item.lParam = item.lParam;
    info.item.pszText = text;
    info.item.cchTextMax = capacity;
    return info;
}

HWND createEditor(TreeView& tree, TreeItem& item)
{
    // Scrolled first, so rowTop gives a row inside the window. The editor then covers the item's
    // text column and is one row high.
    scrollIntoView(tree, item);
    ItemColumns columns = itemColumns(tree, item);
    int top = rowTop(tree, item);
    return CreateWindowExA(0, WC_EDITA, item.text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                           columns.textLeft, top, columns.textRight - columns.textLeft, tree.itemHeight, tree.window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), GetModuleHandleA(nullptr), nullptr);
}

// The editor's procedure under the control's: Enter keeps the new text, Escape drops it, and
// the editor losing the keyboard to another window keeps it too.
LRESULT CALLBACK editorProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    TreeView* tree = treeViewOf(GetParent(edit));
    // Messages for an editor that is no longer the current one go to DefWindowProcA, not to the
    // saved procedure. This includes those arriving after endLabelEdit has cleared tree->edit.
    if (tree == nullptr || tree->edit != edit) return DefWindowProcA(edit, message, wParam, lParam);
    WNDPROC own = tree->editProcedure;
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        endLabelEdit(*tree, wParam == VK_ESCAPE);
        return 0;
    }
    // The characters that Enter and Escape produce never reach the edit control's own procedure;
    // their key presses already ended the edit.
    if (message == WM_CHAR && (wParam == '\r' || wParam == 0x1B)) return 0;
    // Focus passing to the tree window itself does not end the edit.
    if (message == WM_KILLFOCUS && reinterpret_cast<HWND>(wParam) != tree->window) {
        LRESULT answer = CallWindowProcA(own, edit, message, wParam, lParam);
        endLabelEdit(*tree, false);
        return answer;
    }
    return CallWindowProcA(own, edit, message, wParam, lParam);
}

}  // namespace

LRESULT editLabel(TreeView& tree, HTREEITEM handle)
{
    TreeItem* item = tree.model.item(handle);
    if (item == nullptr || !isVisible(*item)) return 0;
    // An edit already running ends as cancelled before the new one begins.
    endLabelEdit(tree, true);
    HWND edit = createEditor(tree, *item);
    if (edit == nullptr) return 0;
    tree.edit = edit;
    tree.editing = item;
    // The buffer is the text plus a terminating zero, so "abc" gives a capacity of 4.
    std::vector<char> text(item->text.begin(), item->text.end());
    text.push_back(0);
    NMTVDISPINFOA info = labelInfo(*item, text.data(), static_cast<int>(text.size()));
    // A nonzero answer refuses the edit. The editor is destroyed before it is ever subclassed, and
    // both fields are cleared again.
    if (notifyParent(tree, TVN_BEGINLABELEDITA, info.hdr) != 0) {
        tree.edit = nullptr;
        tree.editing = nullptr;
        DestroyWindow(edit);
        return 0;
    }
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // The edit control's own procedure is saved so that editorProcedure can forward every message
    // it does not handle.
    tree.editProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editorProcedure)));
    // The editor takes the focus only when the control itself had it.
    if (GetFocus() == tree.window) SetFocus(edit);
    return reinterpret_cast<LRESULT>(edit);
}

LRESULT endLabelEdit(TreeView& tree, bool cancel)
{
    if (tree.edit == nullptr) return FALSE;
    HWND edit = tree.edit;
    TreeItem* item = tree.editing;
    // Cleared before the parent hears and before the window is destroyed. A reentrant
    // endLabelEdit, say from the editor's WM_KILLFOCUS during DestroyWindow, then returns FALSE at
    // once.
    tree.edit = nullptr;
    tree.editing = nullptr;
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, 0);
    GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
    // A cancelled edit reports a null text to the parent.
    NMTVDISPINFOA info = labelInfo(*item, cancel ? nullptr : text.data(), static_cast<int>(text.size()));
    // The parent's nonzero answer keeps the new text; a cancelled edit changes nothing.
    if (notifyParent(tree, TVN_ENDLABELEDITA, info.hdr) != 0 && !cancel) {
        item->text = text.data();
        item->textCallback = false;
        repaint(tree);
    }
    // The focus returns to the control only if the editor held it.
    if (GetFocus() == edit) SetFocus(tree.window);
    DestroyWindow(edit);
    return TRUE;
}

}  // namespace fw
