// An item's fields through TVM_GETITEMA and TVM_SETITEMA, and the control's geometry.
#include <cstring>

#include "TreeViewFixture.h"

namespace {

// Every field of an item, read back in one call.
struct ItemFields {
    std::string text;
    int image, selectedImage, children;
    UINT state;
    LPARAM data;

    // The defaulted comparison checks all six fields, so a change to any one of them fails the
    // test.
    bool operator==(const ItemFields&) const = default;
};

class TreeViewItemTest : public TreeViewTest {
protected:
    ItemFields read(HTREEITEM item)
    {
        // Zeroed, so an item with no text reads as an empty string.
        char buffer[64] = {};
        TVITEMA fields{};
        fields.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_STATE | TVIF_PARAM;
        fields.hItem = item;
        // Every state bit is asked for, so the read shows each flag that is set.
        fields.stateMask = 0xFFFF;
        fields.pszText = buffer;
        fields.cchTextMax = sizeof buffer;
        EXPECT_TRUE(send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&fields)));
        return {buffer, fields.iImage, fields.iSelectedImage, fields.cChildren, fields.state, fields.lParam};
    }
};

TEST_F(TreeViewItemTest, SettingOneFieldLeavesTheOthersAlone)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    // The fields follow TVITEMA's order: mask, handle, state TVIS_CUT with mask TVIS_CUT, text, no
    // length, image 1, selected image 2, one child, and data 42.
    insert.item = {TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN,
                   nullptr,
                   TVIS_CUT,
                   TVIS_CUT,
                   const_cast<LPSTR>("item"),
                   0,
                   1,
                   2,
                   1,
                   42};
    HTREEITEM item = reinterpret_cast<HTREEITEM>(send(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    const ItemFields before{"item", 1, 2, 1, TVIS_CUT, 42};
    ASSERT_EQ(read(item), before);

    struct Case {
        const char* what;
        TVITEMA change;
        ItemFields after;
    };
    char renamed[] = "\xd6\xd0\xce\xc4";  // GBK
    // Each change puts 9 in the fields its mask leaves out, and the read must show those fields
    // untouched. In the bold case the state mask covers bold and selected, so bold is set,
    // selected stays clear and cut, outside the mask, stays set.
    const Case cases[] = {
        {"text", {TVIF_TEXT, item, 0, 0, renamed, 0, 9, 9, 9, 9}, {renamed, 1, 2, 1, TVIS_CUT, 42}},
        {"image", {TVIF_IMAGE, item, 0, 0, nullptr, 0, 3, 9, 9, 9}, {"item", 3, 2, 1, TVIS_CUT, 42}},
        {"both images",
         {TVIF_IMAGE | TVIF_SELECTEDIMAGE, item, 0, 0, nullptr, 0, 3, 4, 9, 9},
         {"item", 3, 4, 1, TVIS_CUT, 42}},
        {"bold within its mask",
         {TVIF_STATE, item, TVIS_BOLD | TVIS_SELECTED, TVIS_BOLD, nullptr, 0, 9, 9, 9, 9},
         {"item", 1, 2, 1, TVIS_CUT | TVIS_BOLD, 42}},
        {"state cleared within its mask",
         {TVIF_STATE, item, 0, TVIS_CUT, nullptr, 0, 9, 9, 9, 9},
         {"item", 1, 2, 1, 0, 42}},
        {"data", {TVIF_PARAM, item, 0, 0, nullptr, 0, 9, 9, 9, 7}, {"item", 1, 2, 1, TVIS_CUT, 7}},
        {"children", {TVIF_CHILDREN, item, 0, 0, nullptr, 0, 9, 9, 0, 9}, {"item", 1, 2, 0, TVIS_CUT, 42}},
    };
    // Each case starts again from the inserted fields, so one case's change, such as the bold bit,
    // cannot leak into the next.
    for (const Case& c : cases) {
        TVITEMA restore = insert.item;
        restore.hItem = item;
        // The full state mask sets the whole state back to TVIS_CUT alone.
        restore.stateMask = 0xFFFF;
        send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&restore));
        // A copy, because the const case cannot be handed to the control as a writable pointer.
        TVITEMA change = c.change;
        EXPECT_TRUE(send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change))) << c.what;
        EXPECT_EQ(read(item), c.after) << c.what;
    }
}

TEST_F(TreeViewItemTest, ReadingGivesOnlyTheMaskedStateAndCutsTheText)
{
    HTREEITEM item = insert(TVI_ROOT, "a longer text");
    // Sets both bold and cut.
    TVITEMA bold{TVIF_STATE, item, TVIS_BOLD | TVIS_CUT, TVIS_BOLD | TVIS_CUT, nullptr, 0, 0, 0, 0, 0};
    send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&bold));
    EXPECT_EQ(state(item, TVIS_BOLD), TVIS_BOLD);
    char buffer[5];
    // A five-byte buffer gets four characters and the terminator. The state mask names only bold,
    // so the cut bit is left out of the answer.
    TVITEMA fields{TVIF_TEXT | TVIF_STATE, item, 0, TVIS_BOLD, buffer, sizeof buffer, 0, 0, 0, 0};
    ASSERT_TRUE(send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&fields)));
    EXPECT_STREQ(buffer, "a lo");
    EXPECT_EQ(fields.state, TVIS_BOLD);
    // A handle the control never gave out is refused both by reading and by setting.
    TVITEMA stale{TVIF_TEXT, reinterpret_cast<HTREEITEM>(0x12345), 0, 0, buffer, sizeof buffer, 0, 0, 0, 0};
    EXPECT_FALSE(send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&stale)));
    EXPECT_FALSE(send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&stale)));
}

TEST_F(TreeViewItemTest, ChildrenAnswerFollowsRealChildrenUntilSet)
{
    HTREEITEM parentItem = insert(TVI_ROOT, "parent");
    // insert() sets no TVIF_CHILDREN, so the answer tracks the real children: none, then one.
    EXPECT_EQ(read(parentItem).children, 0);
    insert(parentItem, "child");
    EXPECT_EQ(read(parentItem).children, 1);
}

TEST_F(TreeViewTest, RowsAndTextRectanglesFollowDepthAndScrolling)
{
    FixtureTree t = fixtureTree();
    // Uses the same handle-in-the-RECT convention as textRect, but returns a refusal rather than
    // failing the test.
    auto rectOf = [&](HTREEITEM item, BOOL textOnly, RECT& rect) {
        std::memcpy(&rect, &item, sizeof item);
        return send(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rect));
    };
    RECT rect;
    ASSERT_TRUE(rectOf(t.A2a, FALSE, rect));
    // A2a is the fourth visible row (A, A1, A2, A2a), index 3, so it runs from 54 to 72 across the
    // full 200-pixel width.
    EXPECT_EQ(rect.top, 3 * 18);
    EXPECT_EQ(rect.bottom, 4 * 18);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 200);
    ASSERT_TRUE(rectOf(t.A2a, TRUE, rect));
    EXPECT_EQ(rect.left, 3 * 19);  // depth 2, one indent more for the lines at the root
    EXPECT_GT(rect.right, rect.left);
    EXPECT_FALSE(rectOf(t.B1, FALSE, rect));  // under a collapsed parent: no rectangle

    // Three rows, 54 pixels tall.
    remakeTree(3);
    t = fixtureTree();
    // A2, row 2, becomes the top. A at row 0 then lies two rows above, and C at row 6 lies four
    // rows down, past the 54-pixel window.
    send(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, t.A2);
    ASSERT_TRUE(rectOf(t.A, FALSE, rect));  // scrolled away: above the window
    EXPECT_EQ(rect.top, -2 * 18);
    ASSERT_TRUE(rectOf(t.C, FALSE, rect));  // below the window
    EXPECT_EQ(rect.top, 4 * 18);
}

TEST_F(TreeViewTest, HitTestingNamesThePartOfTheRow)
{
    FixtureTree t = fixtureTree();
    RECT label;
    // A2's label rectangle; A2 is row 2 (36 to 54) at depth 1.
    std::memcpy(&label, &t.A2, sizeof t.A2);
    ASSERT_TRUE(send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    POINT centre{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    struct Case {
        const char* what;
        POINT point;
        UINT flags;
        HTREEITEM item;
    };
    // With lines at the root, each depth has a 19-pixel cell. A2 at depth 1 has its button in the
    // cell from 19 to 38 and only indent from 0 to 19. A1 in row 1 is a leaf, so the same cell is
    // indent. Seven visible rows end at 126, leaving 126 to 180 as nowhere. The window is 200 by
    // 180, so (250,400) is both right and below.
    const Case cases[] = {
        {"centre of the text", centre, TVHT_ONITEMLABEL, t.A2},
        {"button of an expandable item", {19 + 5, centre.y}, TVHT_ONITEMBUTTON, t.A2},
        {"indent left of the button", {3, centre.y}, TVHT_ONITEMINDENT, t.A2},
        {"right of the text", {label.right + 5, centre.y}, TVHT_ONITEMRIGHT, t.A2},
        {"cell of a leaf has no button", {19 + 5, 18 + 5}, TVHT_ONITEMINDENT, t.A1},
        {"below the last item", {10, 7 * 18 + 5}, TVHT_NOWHERE, nullptr},
        {"above the window", {10, -1}, TVHT_ABOVE, nullptr},
        {"right of and below the window", {250, 400}, TVHT_TORIGHT | TVHT_BELOW, nullptr},
    };
    for (const Case& c : cases) {
        TVHITTESTINFO info{c.point, 0, nullptr};
        // The item comes back both as the result and in hItem.
        HTREEITEM answer = reinterpret_cast<HTREEITEM>(send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(info.flags, c.flags) << c.what;
        EXPECT_EQ(info.hItem, c.item) << c.what;
        EXPECT_EQ(answer, c.item) << c.what;
    }
}

TEST_F(TreeViewTest, ItemHeightAndIndentChangeTheLayout)
{
    FixtureTree t = fixtureTree();
    // The row height starts at 18, and setting it answers the old value.
    EXPECT_EQ(send(TVM_GETITEMHEIGHT, 0, LPARAM{0}), 18);
    EXPECT_EQ(send(TVM_SETITEMHEIGHT, 25, LPARAM{0}), 18);
    EXPECT_EQ(send(TVM_GETITEMHEIGHT, 0, LPARAM{0}), 24);  // kept even
    // The 180-pixel window holds seven full rows of 24.
    EXPECT_EQ(send(TVM_GETVISIBLECOUNT, 0, LPARAM{0}), 180 / 24);
    send(TVM_SETINDENT, 30, LPARAM{0});
    EXPECT_EQ(send(TVM_GETINDENT, 0, LPARAM{0}), 30);
    RECT rect;
    std::memcpy(&rect, &t.A1, sizeof t.A1);
    ASSERT_TRUE(send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    // A1 sits at depth 1 plus the root's indent, so its text starts at 2 times 30, 60, and row 1
    // now starts at 24.
    EXPECT_EQ(rect.left, 60);
    EXPECT_EQ(rect.top, 24);
    // -1 brings back the default 18 and answers the old 24.
    EXPECT_EQ(send(TVM_SETITEMHEIGHT, static_cast<WPARAM>(-1), LPARAM{0}), 24);
    EXPECT_EQ(send(TVM_GETITEMHEIGHT, 0, LPARAM{0}), 18);
}

TEST_F(TreeViewTest, ChangesInvalidateTheControl)
{
    HTREEITEM item = insert(TVI_ROOT, "item");
    // The update region is emptied, so a pending one afterwards comes from the state change.
    ValidateRect(tree, nullptr);
    TVITEMA bold{TVIF_STATE, item, TVIS_BOLD, TVIS_BOLD, nullptr, 0, 0, 0, 0, 0};
    send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&bold));
    RECT update;
    EXPECT_TRUE(GetUpdateRect(tree, &update, FALSE));
    EXPECT_TRUE(QzUpdateNeedsErase(tree));
}

}  // namespace
