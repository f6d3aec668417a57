// The state of one tree-view control window and the handlers of its messages. The state is
// made at WM_NCCREATE, kept in the window's extra bytes, and freed at WM_NCDESTROY.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "TreeModel.h"

namespace fw {

struct TreeView {
    HWND window = nullptr;
    TreeModel model;
    TreeItem* caret = nullptr;
    TreeItem* dropTarget = nullptr;
    TreeItem* insertMark = nullptr;  // the item the insert mark is drawn at, if any
    bool insertAfter = false;        // the mark lies below that item rather than above
    COLORREF insertMarkColour = RGB(0, 0, 0);
    TreeItem* firstVisible = nullptr;  // the item at the top of the window, null when empty
    int scrollX = 0;                   // how far the rows are scrolled to the left, in pixels
    int widest = -1;                   // the widest row in the window, -1 until measured again

    // Visible rows: items whose ancestors are all expanded, in display order.
    std::vector<TreeItem*> rows;
    bool rowsStale = true;

    int itemHeight = 18;
    int indent = 19;
    HIMAGELIST normalImages = nullptr;
    HIMAGELIST stateImages = nullptr;
    COLORREF backColour = static_cast<COLORREF>(-1);
    COLORREF textColour = static_cast<COLORREF>(-1);
    COLORREF lineColour = CLR_DEFAULT;
    HFONT font = nullptr;

    HWND edit = nullptr;  // the label editor, while one is open
    TreeItem* editing = nullptr;
    WNDPROC editProcedure = nullptr;  // the editor's own procedure, under the control's

    HIMAGELIST checkBoxes = nullptr;  // the state images the control made for TVS_CHECKBOXES

    // The mouse: the item a left press landed on and where, until the button is released
    // or a drag begins; the wheel's turn not yet scrolled.
    TreeItem* pressed = nullptr;
    POINT pressedAt{0, 0};
    int wheelRest = 0;
    int thumbGrab = -1;          // while a scroll bar's thumb is pulled, where on it the press landed
    bool grabbedAcross = false;  // the pulled thumb is the horizontal bar's

    // Incremental search: the letters typed so far and when the last one came.
    std::string search;
    unsigned long long searchTime = 0;
    // The key (its WM_KEYDOWN lParam) whose character is no search: the parent took it
    // (TVN_KEYDOWN answered nonzero) or it moved the caret (numpad *, say).
    bool keyTaken = false;
    LPARAM takenKey = 0;

    DWORD style() const { return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)); }
};

// The control of a window of the tree-view class, or null.
TreeView* treeViewOf(HWND window);

// Sends a notification to the control's parent and answers the parent's answer. `header`
// starts the notification's structure; its fields are filled here.
LRESULT notifyParent(TreeView& tree, UINT code, NMHDR& header);
// TVITEMA as notifications carry an item: handle, state and lParam.
TVITEMA notifiedItem(const TreeItem* item);

// Rows and geometry (TreeRows.cpp). Changes only mark the rows stale; the next question
// that needs them lays them out again and settles the top row, so a run of changes costs
// one layout.
void markRowsStale(TreeView& tree);
// Drops the rows at once, before items they name are freed.
void forgetRows(TreeView& tree);
const std::vector<TreeItem*>& visibleRows(TreeView& tree);
// Whether the item's ancestors are all expanded, walking up to the top.
bool isVisible(const TreeItem& item);
// The shown item `step` rows below (negative: above) a shown item, from the laid-out rows,
// so that a walk over the rows costs one layout however deep they nest. Null when `item` is
// hidden or the row lies outside the rows.
TreeItem* shownBeside(TreeView& tree, const TreeItem& item, int step);
int fullyVisibleCount(TreeView& tree);
// Puts `top` (or the nearest it can) at the top of the window, keeping no empty rows below
// the last item that could be filled.
void scrollTo(TreeView& tree, TreeItem* top);
// Scrolls the least that brings a visible item fully into the window.
void scrollIntoView(TreeView& tree, TreeItem& item);
void repaint(TreeView& tree);
// Invalidates only the item's row, or from its row down to the bottom of the window.
void repaintItem(TreeView& tree, const TreeItem& item);
void repaintFrom(TreeView& tree, const TreeItem& item);
// Scrolls by whole rows, down for positive `rows`.
void scrollBy(TreeView& tree, int rows);

// Message handlers, each answering as the message's LRESULT.
LRESULT insertItem(TreeView& tree, const TVINSERTSTRUCTA* insert);
LRESULT deleteItem(TreeView& tree, HTREEITEM handle);
LRESULT nextItem(TreeView& tree, UINT relation, HTREEITEM handle);
LRESULT expandItem(TreeView& tree, UINT action, HTREEITEM handle);
LRESULT selectItem(TreeView& tree, UINT relation, HTREEITEM handle);
LRESULT ensureVisible(TreeView& tree, HTREEITEM handle);
LRESULT getItem(TreeView& tree, TVITEMA* item);
LRESULT setItem(TreeView& tree, const TVITEMA* item);
LRESULT itemState(TreeView& tree, HTREEITEM handle, UINT mask);
LRESULT sortChildren(TreeView& tree, HTREEITEM parent, bool recurse);
LRESULT sortChildrenWith(TreeView& tree, const TVSORTCB* sort);
LRESULT itemRect(TreeView& tree, BOOL textOnly, RECT* rect);
LRESULT hitTest(TreeView& tree, TVHITTESTINFO* info);
LRESULT setItemHeight(TreeView& tree, int height);
LRESULT setIndent(TreeView& tree, int indent);
LRESULT editLabel(TreeView& tree, HTREEITEM handle);
// A new image list (the caller's) holding one picture of the item: its image and its text;
// null without a normal image list.
LRESULT createDragImage(TreeView& tree, HTREEITEM handle);
// Ends the label edit in progress, if any, with TVN_ENDLABELEDITA; FALSE when there is none.
LRESULT endLabelEdit(TreeView& tree, bool cancel);

// TVM_SETINSERTMARK: the mark before (or `after`) an item, none for a null handle; FALSE
// for a stale handle. drawInsertMark draws it in the row of its item.
LRESULT setInsertMark(TreeView& tree, BOOL after, HTREEITEM handle);
void drawInsertMark(const TreeView& tree, cairo_t* cairo, const TreeItem& item, const RECT& row);

// Stores the fields of `fields` that its mask names into `item` (all but the handle).
void applyFields(TreeItem& item, const TVITEMA& fields);
// True when `item` is `top` or lies under it.
bool within(const TreeItem* item, const TreeItem& top);
// Moves the caret to `to` (null: no caret) with TVN_SELCHANGINGA and TVN_SELCHANGEDA;
// false when the parent vetoed. Nothing is sent when the caret is there already.
bool changeCaret(TreeView& tree, TreeItem* to, UINT action);

// What an item shows, asking the parent with TVN_GETDISPINFOA for the parts it keeps
// (TreeDisplayInfo.cpp).
std::string itemText(const TreeView& tree, const TreeItem& item);
int itemImage(const TreeView& tree, const TreeItem& item, bool selected);
// Whether the item has children to show a button for and to expand.
bool itemHasChildren(const TreeView& tree, const TreeItem& item);

// Check boxes (TreeCheckBoxes.cpp): made when TVS_CHECKBOXES is set, given to new items,
// toggled by the space key and by clicks on the box, freed with the control.
void useCheckBoxes(TreeView& tree);
void checkNewItem(TreeView& tree, TreeItem& item);
void toggleCheck(TreeView& tree, TreeItem& item);
void dropCheckBoxes(TreeView& tree);

// Expands, collapses or toggles (TVE_) an item for the person using the control: the parent
// is told every time, not only the first.
bool expandByUser(TreeView& tree, TreeItem& item, UINT action);

// Horizontal scrolling (TreeHorizontal.cpp). The rows shift left by `scrollX`, at most by
// what the widest row in the window is wider than the room beside the vertical bar. Only
// the rows in the window are measured, so the cost does not grow with the tree.
// The right end of the widest row in the window, unscrolled; kept until the next repaint.
int widestInView(TreeView& tree);
// The width the rows have: the client area less the vertical bar while rows overflow.
int roomAcross(TreeView& tree);
bool hasHorizontalBar(TreeView& tree);
// The height the horizontal bar takes at the bottom, 0 without it.
int horizontalBarHeight(TreeView& tree);
// WM_HSCROLL: a request (SB_LINELEFT, ..., SB_THUMBTRACK with `position`) moves the rows
// within their limits and repaints when they moved; ignored with TVS_NOHSCROLL.
LRESULT horizontalScroll(TreeView& tree, WORD request, int position);
// Scrolls back so that no empty space shows right of the widest row.
void clampHorizontal(TreeView& tree);

// The scroll bars (TreeScrollBar.cpp). A press on one answers true and takes the press; so
// does pulling a thumb until the button is released, the control holding the mouse
// meanwhile. hasScrollBar answers for the vertical bar.
bool hasScrollBar(TreeView& tree);
void paintScrollBar(TreeView& tree, HDC dc);
void repaintScrollBar(TreeView& tree);
bool pressScrollBar(TreeView& tree, POINT at);
bool pullThumb(TreeView& tree, WPARAM keys, POINT at);
void releaseThumb(TreeView& tree);

// The keyboard and the mouse (TreeKeyboard.cpp, TreeMouse.cpp).
LRESULT keyDown(TreeView& tree, UINT virtualKey, LPARAM keyData);
LRESULT typedCharacter(TreeView& tree, unsigned char character, LPARAM keyData);
LRESULT mouseButton(TreeView& tree, UINT message, WPARAM keys, POINT at);
LRESULT mouseMove(TreeView& tree, WPARAM keys, POINT at);
LRESULT mouseWheel(TreeView& tree, int delta);
LRESULT verticalScroll(TreeView& tree, WORD request, int position);
// WM_CAPTURECHANGED: the press or the pulled thumb under way ends.
LRESULT captureLost(TreeView& tree);

// Paints the rows in view that cross `area` (client coordinates) into a device context,
// with custom draw, and the scroll bars.
void paintTree(TreeView& tree, HDC dc, const RECT& area);

// Expands every collapsed ancestor of `item`, with notifications; false when one refused.
bool expandAncestors(TreeView& tree, TreeItem& item);

}  // namespace fw
