// The tree-view window class: its procedure, which turns messages into the handlers' calls,
// and the notifications it sends its parent.
#include "TreeViewProcedure.h"

#include <cstring>

#include "TreeView.h"

namespace fw {

namespace {

// Most tree messages carry the item handle in lParam.
HTREEITEM itemParam(LPARAM lParam)
{
    return reinterpret_cast<HTREEITEM>(lParam);
}

void create(HWND window)
{
    // The state lives at offset 0 of the window's extra bytes, where treeViewOf reads it.
    auto* tree = new TreeView;
    tree->window = window;
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(tree));
}

void destroy(HWND window)
{
    delete treeViewOf(window);
    // The slot is cleared after the delete, so any later message finds null and goes to
    // DefWindowProcA.
    SetWindowLongPtrA(window, 0, 0);
}

HIMAGELIST swapImageList(TreeView& tree, WPARAM kind, HIMAGELIST list)
{
    // Any kind other than TVSIL_STATE sets the normal list. The previous list is answered.
    HIMAGELIST& slot = kind == TVSIL_STATE ? tree.stateImages : tree.normalImages;
    HIMAGELIST previous = slot;
    slot = list;
    repaint(tree);
    return previous;
}

// Shared by the four colour setters: the slot takes the new colour, the window repaints, and the
// old colour is the answer.
LRESULT swapColour(TreeView& tree, COLORREF& slot, COLORREF colour)
{
    COLORREF previous = slot;
    slot = colour;
    repaint(tree);
    return static_cast<LRESULT>(previous);
}

// The tree-view messages proper; `handled` is cleared for any other message.
LRESULT treeMessage(TreeView& tree, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    switch (message) {
        case TVM_INSERTITEMA:
            return insertItem(tree, reinterpret_cast<const TVINSERTSTRUCTA*>(lParam));
        case TVM_DELETEITEM:
            return deleteItem(tree, itemParam(lParam));
        case TVM_GETCOUNT:
            return tree.model.count();
        case TVM_GETVISIBLECOUNT:
            return fullyVisibleCount(tree);
        case TVM_GETNEXTITEM:
            return nextItem(tree, static_cast<UINT>(wParam), itemParam(lParam));
        case TVM_EXPAND:
            return expandItem(tree, static_cast<UINT>(wParam), itemParam(lParam));
        case TVM_SELECTITEM:
            return selectItem(tree, static_cast<UINT>(wParam), itemParam(lParam));
        case TVM_ENSUREVISIBLE:
            return ensureVisible(tree, itemParam(lParam));
        case TVM_GETITEMA:
            return getItem(tree, reinterpret_cast<TVITEMA*>(lParam));
        case TVM_SETITEMA:
            return setItem(tree, reinterpret_cast<const TVITEMA*>(lParam));
        case TVM_GETITEMSTATE:
            // Unlike the other messages, this one takes the handle in wParam and the state mask in
            // lParam.
            return itemState(tree, reinterpret_cast<HTREEITEM>(wParam), static_cast<UINT>(lParam));
        case TVM_SORTCHILDREN:
            // A nonzero wParam sorts the whole subtree.
            return sortChildren(tree, itemParam(lParam), wParam != 0);
        case TVM_SORTCHILDRENCB:
            return sortChildrenWith(tree, reinterpret_cast<const TVSORTCB*>(lParam));
        case TVM_GETITEMRECT:
            return itemRect(tree, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
        case TVM_HITTEST:
            return hitTest(tree, reinterpret_cast<TVHITTESTINFO*>(lParam));
        case TVM_CREATEDRAGIMAGE:
            return createDragImage(tree, itemParam(lParam));
        case TVM_EDITLABELA:
            return editLabel(tree, itemParam(lParam));
        case TVM_GETEDITCONTROL:
            return reinterpret_cast<LRESULT>(tree.edit);
        case TVM_ENDEDITLABELNOW:
            // A nonzero wParam cancels the edit.
            return endLabelEdit(tree, wParam != 0);
        case TVM_GETITEMHEIGHT:
            return tree.itemHeight;
        case TVM_SETITEMHEIGHT:
            // The low word is read as a signed short, so -1 arrives as a negative height.
            return setItemHeight(tree, static_cast<short>(LOWORD(wParam)));
        case TVM_GETINDENT:
            return tree.indent;
        case TVM_SETINDENT:
            return setIndent(tree, static_cast<int>(wParam));
        case TVM_GETIMAGELIST:
            return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? tree.stateImages : tree.normalImages);
        case TVM_SETIMAGELIST:
            return reinterpret_cast<LRESULT>(swapImageList(tree, wParam, reinterpret_cast<HIMAGELIST>(lParam)));
        case TVM_GETBKCOLOR:
            return static_cast<LRESULT>(tree.backColour);
        case TVM_SETBKCOLOR:
            return swapColour(tree, tree.backColour, static_cast<COLORREF>(lParam));
        case TVM_GETTEXTCOLOR:
            return static_cast<LRESULT>(tree.textColour);
        case TVM_SETTEXTCOLOR:
            return swapColour(tree, tree.textColour, static_cast<COLORREF>(lParam));
        case TVM_SETINSERTMARK:
            return setInsertMark(tree, static_cast<BOOL>(wParam), itemParam(lParam));
        case TVM_GETINSERTMARKCOLOR:
            return static_cast<LRESULT>(tree.insertMarkColour);
        case TVM_SETINSERTMARKCOLOR:
            return swapColour(tree, tree.insertMarkColour, static_cast<COLORREF>(lParam));
        case TVM_GETLINECOLOR:
            return static_cast<LRESULT>(tree.lineColour);
        case TVM_SETLINECOLOR:
            return swapColour(tree, tree.lineColour, static_cast<COLORREF>(lParam));
    }
    // Clearing the flag lets the procedure try the next group of messages.
    handled = false;
    return 0;
}

POINT pointOf(LPARAM lParam)
{
    // The coordinates are signed, so a point left of or above the client area arrives negative.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Focus shows in the caret's row; the parent hears of it.
LRESULT focusChanged(TreeView& tree, UINT code)
{
    // The caret's row repaints so that its look follows the focus.
    if (tree.caret != nullptr) repaintItem(tree, *tree.caret);
    NMHDR header{};
    notifyParent(tree, code, header);
    return 0;
}

// The keyboard, the mouse and scrolling; `handled` is cleared for other messages.
LRESULT inputMessage(TreeView& tree, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    switch (message) {
        case WM_KEYDOWN:
            return keyDown(tree, static_cast<UINT>(wParam), lParam);
        case WM_CHAR:
            return typedCharacter(tree, static_cast<unsigned char>(wParam), lParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            return mouseButton(tree, message, wParam, pointOf(lParam));
        case WM_MOUSEMOVE:
            return mouseMove(tree, wParam, pointOf(lParam));
        case WM_MOUSEWHEEL:
            return mouseWheel(tree, GET_WHEEL_DELTA_WPARAM(wParam));
        case WM_VSCROLL:
            // The position is the signed high word, as pullThumb packs it with MAKEWPARAM.
            return verticalScroll(tree, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        case WM_HSCROLL:
            return horizontalScroll(tree, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        case WM_CAPTURECHANGED:
            return captureLost(tree);
        case WM_SETFOCUS:
            return focusChanged(tree, NM_SETFOCUS);
        case WM_KILLFOCUS:
            // Losing focus ends the incremental search and forgets the taken key.
            tree.search.clear();
            tree.keyTaken = false;
            return focusChanged(tree, NM_KILLFOCUS);
    }
    handled = false;
    return 0;
}

// Window messages the control answers itself; `handled` is cleared for the others.
LRESULT windowMessage(TreeView& tree, UINT message, WPARAM wParam, LPARAM, bool& handled)
{
    switch (message) {
        case WM_CREATE:
        case WM_STYLECHANGED:
            // Check boxes are looked at again whenever the style may have changed.
            useCheckBoxes(tree);
            return 0;
        case WM_DESTROY:
            // The label edit is cancelled first, while its item still exists. Then every item is
            // deleted, and then the check-box images are dropped.
            endLabelEdit(tree, true);
            deleteItem(tree, TVI_ROOT);
            dropCheckBoxes(tree);
            return 0;
        case WM_SIZE:
            // The number of rows that fit changes with the size. The next layout runs settleTop,
            // which pulls the top row up when the window has grown.
            markRowsStale(tree);
            return 0;
        case WM_SETFONT:
            // Only the handle is kept, and the window repaints whatever lParam asks.
            tree.font = reinterpret_cast<HFONT>(wParam);
            repaint(tree);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(tree.font);
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // Painting is limited to the area that BeginPaint reports as invalid.
            paintTree(tree, BeginPaint(tree.window, &paint), paint.rcPaint);
            EndPaint(tree.window, &paint);
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT client{};
            GetClientRect(tree.window, &client);
            // The whole client area is painted into the device context the caller gave.
            paintTree(tree, reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the painting fills the background itself
    }
    handled = false;
    return 0;
}

}  // namespace

TreeView* treeViewOf(HWND window)
{
    return reinterpret_cast<TreeView*>(GetWindowLongPtrA(window, 0));
}

// The control's id goes both into idFrom and into wParam. The parent's answer is returned; for
// TVN_SELCHANGINGA, nonzero vetoes the change.
LRESULT notifyParent(TreeView& tree, UINT code, NMHDR& header)
{
    int id = GetDlgCtrlID(tree.window);
    header.hwndFrom = tree.window;
    header.idFrom = static_cast<UINT_PTR>(id);
    header.code = code;
    return SendMessageA(GetParent(tree.window), WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
}

TVITEMA notifiedItem(const TreeItem* item)
{
    // With a null item the mask stays set but the handle, state and lParam are zero. stateMask
    // 0xFFFF reports every state bit of the low word.
    TVITEMA described{};
    described.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    if (item == nullptr) return described;
    described.hItem = item->handle;
    described.state = item->state;
    described.stateMask = 0xFFFF;
    described.lParam = item->lParam;
    return described;
}

LRESULT CALLBACK treeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state must exist before the lookup below, and WM_NCCREATE is the first message that can
    // make it.
    if (message == WM_NCCREATE) create(window);
    TreeView* tree = treeViewOf(window);
    if (message == WM_NCDESTROY) {
        // The state is freed before DefWindowProcA finishes the destruction.
        destroy(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (tree == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    bool handled = true;
    // The groups are tried in order: tree messages, window messages, then input. handled is reset
    // before each, and the first group that keeps it set gives the answer.
    LRESULT answer = treeMessage(*tree, message, wParam, lParam, handled);
    if (handled) return answer;
    handled = true;
    answer = windowMessage(*tree, message, wParam, lParam, handled);
    if (handled) return answer;
    handled = true;
    answer = inputMessage(*tree, message, wParam, lParam, handled);
    if (handled) return answer;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace fw
