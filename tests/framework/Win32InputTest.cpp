// A program written against the platform's API that a person uses: a main window with a
// tree-view child, a message loop (PeekMessage, TranslateMessage, DispatchMessage), and
// keys and mouse clicks posted to the control as the display would post them. What the
// control did is read back from it (TVM_GETNEXTITEM, TVM_GETITEM, TVM_GETITEMSTATE), from
// the notifications its parent got, and from its picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fw/CommCtrl.h"
#include "fw/WindowPicture.h"
#include "fw/Windows.h"

namespace {

// Control identifier of the tree child.
#define IDC_PARTS 1001

// One recorded notification: its code, its action (or the virtual key, for TVN_KEYDOWN) and the
// text of the item it names.
struct Notice {
    UINT code;
    UINT action;
    std::string item;
};

// Globals shared by the window procedure and the tests. g_tree is set in WM_CREATE, OnNotify
// appends to g_notices, the two flags steer the parent's answers, and g_dispInfoAsks counts
// TVN_GETDISPINFO requests.
HWND g_tree = NULL;
std::vector<Notice> g_notices;
bool g_refuseSelChanging = false;
bool g_keepDispInfo = false;
int g_dispInfoAsks = 0;

// Reads an item's text into a 64-byte buffer, so longer text is cut at 63 characters. A null item
// or a failed read gives "".
std::string ItemText(HWND tree, HTREEITEM item)
{
    char buffer[64] = "";
    TVITEM tvi = {};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = buffer;
    tvi.cchTextMax = sizeof(buffer);
    return item && TreeView_GetItem(tree, &tvi) ? buffer : "";
}

// Appends an item with the given text as the last child of parent, and returns its handle.
HTREEITEM AddItem(HTREEITEM parent, LPCSTR text)
{
    TVINSERTSTRUCT tvis = {};
    tvis.hParent = parent;
    tvis.hInsertAfter = TVI_LAST;
    tvis.item.mask = TVIF_TEXT;
    tvis.item.pszText = (LPSTR)text;
    return TreeView_InsertItem(g_tree, &tvis);
}

// The parent's answers to TVN_GETDISPINFO: the text is "Part" and the item's lParam, and
// the item has children.
void AnswerDispInfo(LPNMTVDISPINFO info)
{
    // Counts every request so tests can tell whether the control cached an earlier answer.
    ++g_dispInfoAsks;
    if (info->item.mask & TVIF_TEXT)
        snprintf(info->item.pszText, info->item.cchTextMax, "Part %d", (int)info->item.lParam);
    if (info->item.mask & TVIF_CHILDREN) info->item.cChildren = 1;
    // TVIF_DI_SETITEM tells the control to keep the answer, so it does not ask again.
    if (g_keepDispInfo) info->item.mask |= TVIF_DI_SETITEM;
}

// The parent's WM_NOTIFY handler. Disp-info requests and custom draw are answered but not
// recorded; every other code is appended to g_notices. It returns TRUE to accept an edited label,
// TRUE to veto a selection change while g_refuseSelChanging is set, and 0 otherwise.
LRESULT OnNotify(LPNMHDR hdr)
{
    if (hdr->code == TVN_GETDISPINFO) {
        AnswerDispInfo((LPNMTVDISPINFO)hdr);
        return 0;
    }
    if (hdr->code == NM_CUSTOMDRAW) return CDRF_DODEFAULT;
    Notice notice = {hdr->code, 0, ""};
    // Only these four codes carry an NMTREEVIEW whose action and itemNew are read.
    if (hdr->code == TVN_SELCHANGING || hdr->code == TVN_SELCHANGED || hdr->code == TVN_BEGINDRAG ||
        hdr->code == TVN_ITEMEXPANDED) {
        LPNMTREEVIEW pnmtv = (LPNMTREEVIEW)hdr;
        notice.action = pnmtv->action;
        notice.item = ItemText(hdr->hwndFrom, pnmtv->itemNew.hItem);
    } else if (hdr->code == TVN_KEYDOWN) {
        notice.action = ((LPNMTVKEYDOWN)hdr)->wVKey;
    }
    g_notices.push_back(notice);
    // The parent takes every edited label.
    if (hdr->code == TVN_ENDLABELEDIT) return TRUE;
    return hdr->code == TVN_SELCHANGING && g_refuseSelChanging;
}

// Creates the 300 by 180 tree child when the main window is created, hands notifications to
// OnNotify, and posts the quit message that TearDown waits for.
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_CREATE:
            g_tree =
                CreateWindowEx(0, WC_TREEVIEW, "",
                               WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS,
                               0, 0, 300, 180, hwnd, (HMENU)IDC_PARTS, GetModuleHandle(NULL), NULL);
            // Returning -1 makes CreateWindow fail, which SetUp's assertion then reports.
            return g_tree ? 0 : -1;
        case WM_NOTIFY:
            return OnNotify((LPNMHDR)lParam);
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Runs the message loop until the queue is empty (and nothing is left to paint).
void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        // TranslateMessage turns posted key-downs into WM_CHAR as well, so a space press also
        // reaches the type-ahead search.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void PressKey(UINT vk)
{
    // lParam 1 is a repeat count of one. 0xC0000001 also sets the previous-state and transition
    // bits that mark a key release.
    PostMessage(g_tree, WM_KEYDOWN, vk, 1);
    PostMessage(g_tree, WM_KEYUP, vk, 0xC0000001);
    Pump();
}

void Click(UINT down, UINT up, POINT at)
{
    // The press carries the matching button flag and the release carries none. MAKELPARAM packs
    // the client coordinates.
    PostMessage(g_tree, down, down == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessage(g_tree, up, 0, MAKELPARAM(at.x, at.y));
    Pump();
}

// The middle of an item's label, and of its expand button.
POINT LabelOf(HTREEITEM item)
{
    RECT rc;
    // TRUE asks for the label's rectangle only, without indentation or icons.
    TreeView_GetItemRect(g_tree, item, &rc, TRUE);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

POINT ButtonOf(HTREEITEM item)
{
    RECT rc;
    TreeView_GetItemRect(g_tree, item, &rc, TRUE);
    // The button sits in the indentation left of the label, half an indent before it. For example,
    // an indent of 20 puts it 10 pixels left of the label.
    return {rc.left - (int)TreeView_GetIndent(g_tree) / 2, (rc.top + rc.bottom) / 2};
}

std::string Selected()
{
    return ItemText(g_tree, TreeView_GetSelection(g_tree));
}

bool Expanded(HTREEITEM item)
{
    return TreeView_GetItemState(g_tree, item, TVIS_EXPANDED) != 0;
}

std::vector<UINT> Codes()
{
    std::vector<UINT> codes;
    for (const Notice& notice : g_notices) codes.push_back(notice.code);
    return codes;
}

// SetUp must initialise the common controls before creating the main window, since WM_CREATE makes
// the tree. It then builds six items, with Gear expanded and selected, pumps, and clears what that
// produced. TearDown destroys the window and expects the WM_QUIT that WM_DESTROY posted.
class Win32InputTest : public ::testing::Test {
protected:
    // Gear (expanded): Gear shaft, Gear wheel; Housing (collapsed): Housing cover; Bolt
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icex = {sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&icex));
        WNDCLASS wc = {};
        wc.lpfnWndProc = MainWndProc;
        wc.hInstance = GetModuleHandle(NULL);
        wc.lpszClassName = "InputWindow";
        // The class is registered for each test and unregistered in TearDown, so the next SetUp
        // can register it again.
        RegisterClass(&wc);
        main = CreateWindow("InputWindow", "Parts", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 180, NULL, NULL,
                            wc.hInstance, NULL);
        ASSERT_TRUE(main != NULL && g_tree != NULL);
        gear = AddItem(TVI_ROOT, "Gear");
        shaft = AddItem(gear, "Gear shaft");
        wheel = AddItem(gear, "Gear wheel");
        housing = AddItem(TVI_ROOT, "Housing");
        cover = AddItem(housing, "Housing cover");
        bolt = AddItem(TVI_ROOT, "Bolt");
        (void)TreeView_Expand(g_tree, gear, TVE_EXPAND);
        (void)TreeView_SelectItem(g_tree, gear);
        Pump();
        // Notices from SetUp's own expand and select are dropped, and the veto is reset for each
        // test.
        g_notices.clear();
        g_refuseSelChanging = false;
    }

    void TearDown() override
    {
        DestroyWindow(main);
        MSG msg;
        EXPECT_EQ(GetMessage(&msg, NULL, 0, 0), 0);  // the WM_QUIT of WM_DESTROY
        UnregisterClass("InputWindow", GetModuleHandle(NULL));
    }

    HWND main = NULL;
    HTREEITEM gear, shaft, wheel, housing, cover, bolt;
};

TEST_F(Win32InputTest, KeysMoveTheCaretExpandAndCollapseAsTheControlDoes)
{
    struct Case {
        UINT key;
        const char* selected;
        bool housingExpanded;
    };
    // Starting on Gear with Housing collapsed: RIGHT on a collapsed item expands it, and a second
    // RIGHT moves to its first child. LEFT on a child goes to the parent, and LEFT on an expanded
    // item collapses it. BACK goes to the parent, and with all rows in view NEXT and PRIOR reach
    // the last and first rows.
    const Case cases[] = {
        {VK_DOWN, "Gear shaft", false},   {VK_END, "Bolt", false},           {VK_UP, "Housing", false},
        {VK_RIGHT, "Housing", true},      {VK_RIGHT, "Housing cover", true}, {VK_LEFT, "Housing", true},
        {VK_LEFT, "Housing", false},      {VK_SUBTRACT, "Housing", false},   {VK_ADD, "Housing", true},
        {VK_DOWN, "Housing cover", true}, {VK_BACK, "Housing", true},        {VK_HOME, "Gear", true},
        {VK_NEXT, "Bolt", true},          {VK_PRIOR, "Gear", true},
    };
    for (const Case& c : cases) {
        PressKey(c.key);
        EXPECT_EQ(Selected(), c.selected) << "after key " << c.key;
        EXPECT_EQ(Expanded(housing), c.housingExpanded) << "after key " << c.key;
    }
}

TEST_F(Win32InputTest, KeySelectionReportsTheKeyboardAndTheParentHearsOfEachKey)
{
    PressKey(VK_DOWN);
    // The key is reported first, with its virtual key in wVKey, before the selection change marked
    // TVC_BYKEYBOARD.
    ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_KEYDOWN, TVN_SELCHANGING, TVN_SELCHANGED}));
    EXPECT_EQ(g_notices[0].action, VK_DOWN);
    EXPECT_EQ(g_notices[2].action, TVC_BYKEYBOARD);
    EXPECT_EQ(g_notices[2].item, "Gear shaft");

    g_notices.clear();
    PressKey(VK_RETURN);
    // Enter is reported as NM_RETURN and moves nothing.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_KEYDOWN, NM_RETURN}));
}

TEST_F(Win32InputTest, AParentThatRefusesSelChangingKeepsTheSelection)
{
    // The veto holds for both a key and a click.
    g_refuseSelChanging = true;
    PressKey(VK_DOWN);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, LabelOf(bolt));
    EXPECT_EQ(Selected(), "Gear");
    EXPECT_EQ(TreeView_GetItemState(g_tree, bolt, TVIS_SELECTED), 0u);
}

TEST_F(Win32InputTest, TypingSearchesByTheFirstLetters)
{
    struct Case {
        const char* typed;
        const char* selected;
    };
    // "h" finds Housing; "g" from there wraps round to Gear; "gear w" narrows from Gear on to
    // Gear wheel.
    const Case cases[] = {{"h", "Housing"}, {"g", "Gear"}, {"gear w", "Gear wheel"}, {"b", "Bolt"}};
    for (const Case& c : cases) {
        // Losing the keyboard ends the search that came before.
        SendMessage(g_tree, WM_KILLFOCUS, 0, 0);
        // Characters are posted straight as WM_CHAR, cast through unsigned char so bytes above 127
        // do not sign-extend.
        for (const char* p = c.typed; *p; ++p) PostMessage(g_tree, WM_CHAR, (unsigned char)*p, 1);
        Pump();
        EXPECT_EQ(Selected(), c.selected) << "typed " << c.typed;
    }
}

TEST_F(Win32InputTest, ClicksSelectToggleAndTellTheParent)
{
    // The first click gives the control focus, hence the NM_SETFOCUS first.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, LabelOf(bolt));
    EXPECT_EQ(Selected(), "Bolt");
    // The parent hears of the click before the selection moves.
    ASSERT_EQ(Codes(), (std::vector<UINT>{NM_SETFOCUS, NM_CLICK, TVN_SELCHANGING, TVN_SELCHANGED}));
    EXPECT_EQ(g_notices[3].action, TVC_BYMOUSE);
    EXPECT_EQ(GetFocus(), g_tree);

    // Clicking the expand button opens Housing without moving the selection.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, ButtonOf(housing));
    EXPECT_TRUE(Expanded(housing));
    EXPECT_EQ(Selected(), "Bolt");

    g_notices.clear();
    // Focus is already held, so no NM_SETFOCUS comes. The double-click on the expanded Gear
    // collapses it, giving the expansion pair after NM_DBLCLK.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, LabelOf(gear));
    Click(WM_LBUTTONDBLCLK, WM_LBUTTONUP, LabelOf(gear));
    EXPECT_FALSE(Expanded(gear));
    EXPECT_EQ(Codes(), (std::vector<UINT>{NM_CLICK, TVN_SELCHANGING, TVN_SELCHANGED, NM_DBLCLK, TVN_ITEMEXPANDING,
                                          TVN_ITEMEXPANDED}));

    g_notices.clear();
    // A right click only tells the parent. The selection stays on Gear from the clicks before.
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, LabelOf(bolt));
    EXPECT_EQ(Codes(), (std::vector<UINT>{NM_RCLICK}));
    EXPECT_EQ(Selected(), "Gear");
}

TEST_F(Win32InputTest, PullingAPressedItemAwayBeginsADragInsteadOfAClick)
{
    POINT at = LabelOf(bolt);
    PostMessage(g_tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    // The one-pixel move does not begin a drag; the move of 10 by 5 does, so the release yields no
    // click and selects nothing.
    PostMessage(g_tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 1, at.y));
    PostMessage(g_tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 10, at.y + 5));
    PostMessage(g_tree, WM_LBUTTONUP, 0, MAKELPARAM(at.x + 10, at.y + 5));
    Pump();
    ASSERT_EQ(Codes(), (std::vector<UINT>{NM_SETFOCUS, TVN_BEGINDRAG}));
    EXPECT_EQ(g_notices[1].item, "Bolt");
    EXPECT_EQ(Selected(), "Gear");
}

TEST_F(Win32InputTest, TheWheelAndScrollRequestsMoveTheTopRow)
{
    // Twenty washers under Bolt, expanded, make 25 rows.
    for (int i = 0; i < 20; ++i) AddItem(bolt, "Washer");
    (void)TreeView_Expand(g_tree, bolt, TVE_EXPAND);
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
    // One notch down scrolls three lines: the top row goes from Gear to Housing, which is three
    // rows on. The two half notches below add up to one notch back up.
    PostMessage(g_tree, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-WHEEL_DELTA), 0);
    Pump();
    EXPECT_EQ(TreeView_GetFirstVisible(g_tree), TreeView_GetNextVisible(g_tree, wheel));  // 3 rows down
    PostMessage(g_tree, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    PostMessage(g_tree, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    Pump();
    EXPECT_EQ(TreeView_GetFirstVisible(g_tree), gear);
    SendMessage(g_tree, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(TreeView_GetFirstVisible(g_tree), shaft);
    // Thumb position 2 puts the third row, Gear wheel, at the top.
    SendMessage(g_tree, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), 0);
    EXPECT_EQ(TreeView_GetFirstVisible(g_tree), wheel);
    SendMessage(g_tree, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(TreeView_GetFirstVisible(g_tree), gear);
}

// The colour of the control's picture at a point.
COLORREF PixelAt(int x, int y)
{
    // Renders the control, reads one pixel through a memory DC, and frees both objects.
    HBITMAP picture = QzRenderWindow(g_tree);
    HDC dc = CreateCompatibleDC(NULL);
    SelectObject(dc, picture);
    COLORREF colour = GetPixel(dc, x, y);
    DeleteDC(dc);
    DeleteObject(picture);
    return colour;
}

int RowTop(HTREEITEM item)
{
    RECT rc;
    // FALSE asks for the whole row. A failure gives the 0x7FFF sentinel.
    return TreeView_GetItemRect(g_tree, item, &rc, FALSE) ? rc.top : 0x7FFF;
}

TEST_F(Win32InputTest, TheScrollBarShowsWhenRowsOverflowAndPagesAndPulls)
{
    const COLORREF track = RGB(240, 240, 240), thumb = RGB(192, 192, 192), window = RGB(255, 255, 255);
    // x 291 lies in the strip at the right of the 300-wide control where a vertical bar is drawn.
    EXPECT_EQ(PixelAt(291, 30), window);  // five rows fit: no scroll bar
    for (int i = 0; i < 20; ++i) AddItem(bolt, "Washer");
    (void)TreeView_Expand(g_tree, bolt, TVE_EXPAND);
    // 25 rows, 10 in view: the thumb covers the top 10/25 of the bar.
    EXPECT_EQ(PixelAt(291, 30), thumb);
    // The thumb covers 10/25 of 180, that is 72 pixels, so y 150 is track.
    EXPECT_EQ(PixelAt(291, 150), track);

    int row = TreeView_GetItemHeight(g_tree);
    // Clicking the track pages down, leaving Gear nine rows above the top. Bar clicks do not
    // change the selection.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, {291, 150});  // below the thumb: a page down
    EXPECT_EQ(RowTop(gear), -9 * row);
    EXPECT_EQ(Selected(), "Gear");

    // The thumb now starts at 9/25 of 180 pixels; pulled 36 pixels down it shows row 13 on.
    PostMessage(g_tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(291, 70));
    PostMessage(g_tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(291, 106));
    PostMessage(g_tree, WM_LBUTTONUP, 0, MAKELPARAM(291, 106));
    Pump();
    EXPECT_EQ(RowTop(gear), -13 * row);
    EXPECT_EQ(Selected(), "Gear");
}

TEST_F(Win32InputTest, CheckBoxesSetAfterCreationTickWithSpaceAndClicks)
{
    // TVS_CHECKBOXES is added after creation. The control then makes a three-image state list, and
    // both new and existing items start at image 1.
    SetWindowLong(g_tree, GWL_STYLE, GetWindowLong(g_tree, GWL_STYLE) | TVS_CHECKBOXES);
    HIMAGELIST boxes = TreeView_GetImageList(g_tree, TVSIL_STATE);
    ASSERT_TRUE(boxes != NULL);
    EXPECT_EQ(ImageList_GetImageCount(boxes), 3);
    HTREEITEM washer = AddItem(TVI_ROOT, "Washer");
    EXPECT_EQ(TreeView_GetItemState(g_tree, washer, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1u));
    EXPECT_EQ(TreeView_GetItemState(g_tree, gear, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1u));

    // Space moves the caret item's box from image 1 to 2.
    PressKey(VK_SPACE);
    EXPECT_EQ(TreeView_GetItemState(g_tree, gear, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2u));
    EXPECT_EQ(Selected(), "Gear");  // the space ticked and searched for nothing

    RECT rc;
    TreeView_GetItemRect(g_tree, washer, &rc, TRUE);
    // Eight pixels left of the label falls on the state icon, which the hit test confirms before
    // the click.
    POINT box = {rc.left - 8, (rc.top + rc.bottom) / 2};
    TVHITTESTINFO ht = {box, 0, NULL};
    ASSERT_EQ(TreeView_HitTest(g_tree, &ht), washer);
    ASSERT_TRUE(ht.flags & TVHT_ONITEMSTATEICON);
    // Each click on the box toggles between images 2 and 1.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, box);
    EXPECT_EQ(TreeView_GetItemState(g_tree, washer, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2u));
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, box);
    EXPECT_EQ(TreeView_GetItemState(g_tree, washer, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1u));

    // The picture: a ticked box has the tick's black inside it, an empty one none.
    HBITMAP picture = QzRenderWindow(g_tree);
    HDC dc = CreateCompatibleDC(NULL);
    SelectObject(dc, picture);
    RECT gearRect;
    TreeView_GetItemRect(g_tree, gear, &gearRect, TRUE);
    // Counts pure black pixels in the box area, 14 to 4 pixels left of the label and 5 pixels in
    // from the row's top and bottom. Ticked Gear must have more than five; Washer, unticked again,
    // none.
    auto blackInBox = [&](const RECT& label) {
        int dark = 0;
        for (int x = label.left - 14; x < label.left - 4; ++x)
            for (int y = label.top + 5; y < label.bottom - 5; ++y) dark += GetPixel(dc, x, y) == RGB(0, 0, 0);
        return dark;
    };
    EXPECT_GT(blackInBox(gearRect), 5);
    EXPECT_EQ(blackInBox(rc), 0);
    DeleteDC(dc);
    DeleteObject(picture);
}

TEST_F(Win32InputTest, CallbackItemsAskTheParentAndKeepWhatItSetsForGood)
{
    TVINSERTSTRUCT tvis = {};
    tvis.hParent = TVI_ROOT;
    tvis.hInsertAfter = TVI_LAST;
    tvis.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
    // The callback values make the control ask the parent, through TVN_GETDISPINFO, for the text
    // and for whether there are children.
    tvis.item.pszText = LPSTR_TEXTCALLBACK;
    tvis.item.cChildren = I_CHILDRENCALLBACK;
    tvis.item.lParam = 7;
    HTREEITEM part = TreeView_InsertItem(g_tree, &tvis);
    g_dispInfoAsks = 0;
    EXPECT_EQ(ItemText(g_tree, part), "Part 7");
    EXPECT_EQ(ItemText(g_tree, part), "Part 7");
    // Without TVIF_DI_SETITEM nothing is kept, so each read asks again.
    EXPECT_EQ(g_dispInfoAsks, 2);
    TVHITTESTINFO ht = {ButtonOf(part), 0, NULL};
    (void)TreeView_HitTest(g_tree, &ht);
    // The button appears because the parent answered cChildren = 1.
    EXPECT_TRUE(ht.flags & TVHT_ONITEMBUTTON);  // the parent said it has children

    g_keepDispInfo = true;
    g_dispInfoAsks = 0;
    EXPECT_EQ(ItemText(g_tree, part), "Part 7");
    EXPECT_EQ(ItemText(g_tree, part), "Part 7");
    // With TVIF_DI_SETITEM the first answer is kept, so the second read asks nothing.
    EXPECT_EQ(g_dispInfoAsks, 1);
    // The flag is global and would carry into later tests.
    g_keepDispInfo = false;
}

TEST_F(Win32InputTest, F2EditsTheLabelEnterKeepsItAndEscapeDropsIt)
{
    struct Case {
        UINT endKey;
        const char* text;
    };
    const Case cases[] = {{VK_RETURN, "Gearbox"}, {VK_ESCAPE, "Gear"}};
    for (const Case& c : cases) {
        // Gear's label is reset each time so both cases start from "Gear".
        TVITEM tvi = {};
        tvi.mask = TVIF_TEXT;
        tvi.hItem = gear;
        tvi.pszText = (LPSTR) "Gear";
        (void)TreeView_SetItem(g_tree, &tvi);
        SetFocus(g_tree);
        PressKey(VK_F2);
        HWND edit = TreeView_GetEditControl(g_tree);
        ASSERT_TRUE(edit != NULL);
        EXPECT_EQ(GetFocus(), edit);
        // The caret goes after "Gear", four characters in. "boxx" then a backspace gives
        // "Gearbox", which Enter keeps because OnNotify accepts it, while Escape drops it.
        SendMessage(edit, EM_SETSEL, 4, 4);
        for (char typed : std::string("boxx\b")) PostMessage(edit, WM_CHAR, (unsigned char)typed, 1);
        Pump();
        PostMessage(edit, WM_KEYDOWN, c.endKey, 1);
        Pump();
        // Ending the edit destroys the edit control and hands focus back to the tree.
        EXPECT_EQ(TreeView_GetEditControl(g_tree), (HWND)NULL);
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(GetFocus(), g_tree);
        EXPECT_EQ(ItemText(g_tree, gear), c.text);
    }
}

TEST_F(Win32InputTest, APressHoldsTheMouseUntilTheButtonIsUpOrAnotherWindowTakesIt)
{
    POINT at = LabelOf(bolt);
    // SendMessage delivers at once, so capture can be checked straight after. The press captures
    // the mouse, and the release frees it and selects Bolt.
    SendMessage(g_tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(GetCapture(), g_tree);
    SendMessage(g_tree, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(GetCapture(), (HWND)NULL);
    EXPECT_EQ(Selected(), "Bolt");

    // Pulled far outside the window, the pressed item begins a drag and lets the mouse go.
    at = LabelOf(gear);
    g_notices.clear();
    SendMessage(g_tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessage(g_tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-40, 400));
    EXPECT_EQ(GetCapture(), (HWND)NULL);
    EXPECT_EQ(Codes().back(), TVN_BEGINDRAG);

    // Another window taking the mouse ends the press: its release is no click.
    SendMessage(g_tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    // SetCapture returns the previous holder. Losing capture ends the tree's press, so its release
    // selects nothing.
    EXPECT_EQ(SetCapture(main), g_tree);
    SendMessage(g_tree, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(Selected(), "Bolt");
    EXPECT_EQ(GetCapture(), main);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), (HWND)NULL);

    // A destroyed window holds the mouse no longer; a stale one cannot take it.
    HWND gone = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD, 0, 0, 10, 10, main, NULL, GetModuleHandle(NULL), NULL);
    // The capture held by the destroyed window ends with it, and its stale handle cannot take the
    // mouse again.
    SetCapture(gone);
    DestroyWindow(gone);
    EXPECT_EQ(GetCapture(), (HWND)NULL);
    EXPECT_EQ(SetCapture(gone), (HWND)NULL);
    EXPECT_EQ(GetCapture(), (HWND)NULL);
}

TEST_F(Win32InputTest, ASelectionChangeRepaintsOnlyTheTwoRows)
{
    Pump();
    RECT update;
    // After pumping, nothing is left to paint.
    ASSERT_FALSE(GetUpdateRect(g_tree, &update, FALSE));
    PressKey(VK_DOWN);
    (void)TreeView_SelectItem(g_tree, wheel);
    ASSERT_TRUE(GetUpdateRect(g_tree, &update, FALSE));
    int rowHeight = TreeView_GetItemHeight(g_tree);
    EXPECT_EQ(update.top, rowHeight);
    EXPECT_EQ(update.bottom, 3 * rowHeight);
}

// Posted messages come out in order with the quit last. PeekMessage with PM_NOREMOVE leaves the
// message queued, and a filter range can take a later message first. GetMessage returns 0 for
// WM_QUIT, with the exit code in wParam, and posting to an invalid window fails.
TEST(Win32MessageQueueTest, PostedMessagesComeFirstThenQuitAndNothingWaitsForever)
{
    MSG msg;
    ASSERT_TRUE(PostMessage(NULL, WM_USER + 1, 1, 2));
    PostQuitMessage(3);
    ASSERT_TRUE(PostMessage(NULL, WM_USER + 2, 0, 0));
    EXPECT_TRUE(PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    EXPECT_EQ(GetMessage(&msg, NULL, WM_USER + 2, WM_USER + 2), 1);  // a filter skips the first
    EXPECT_EQ(msg.message, WM_USER + 2u);
    EXPECT_EQ(GetMessage(&msg, NULL, 0, 0), 1);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(GetMessage(&msg, NULL, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PostMessage((HWND)(INT_PTR)12345, WM_USER, 0, 0));
    // Without a display, an empty queue could only wait for ever.
    if (getenv("DISPLAY") == NULL) {
        EXPECT_EQ(GetMessage(&msg, NULL, 0, 0), -1);
    }
}

}  // namespace
