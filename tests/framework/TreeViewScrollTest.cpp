// Scrolling the tree view across: WM_HSCROLL's requests move the rows, and what the control
// answers (TVM_GETITEMRECT, TVM_HITTEST, TVM_GETVISIBLECOUNT) and paints moves with them.

#include "TreeViewFixture.h"
#include "fw/WindowPicture.h"

namespace {

constexpr const char* kWideLabel =
    "a label far wider than the control, so that the rows scroll across to show all of it";

class TreeViewScrollTest : public TreeViewTest {
protected:
    void scroll(WORD request, int position = 0) { send(WM_HSCROLL, MAKEWPARAM(request, position), LPARAM{0}); }

    TVHITTESTINFO hit(int x, int y)
    {
        TVHITTESTINFO info{};
        info.pt = POINT{x, y};
        send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
        return info;
    }
};

TEST_F(TreeViewScrollTest, RequestsMoveTheRowsAcrossWithinTheWidestRow)
{
    insert(TVI_ROOT, "short");
    HTREEITEM wide = insert(TVI_ROOT, kWideLabel);
    RECT unscrolled = textRect(wide);
    ASSERT_GT(unscrolled.right, 200);
    // The horizontal bar takes the bottom of the ten rows' height: nine rows fit in full.
    EXPECT_EQ(send(TVM_GETVISIBLECOUNT, 0, LPARAM{0}), 9);
    const int furthest = unscrolled.right - 200;  // the wide row's end at the right edge
    struct Case {
        WORD request;
        int position;
        int scrolled;  // how far the rows lie to the left afterwards
    };
    const Case cases[] = {
        {SB_LINERIGHT, 0, 18},
        {SB_LINERIGHT, 0, 36},
        {SB_LINELEFT, 0, 18},
        {SB_PAGERIGHT, 0, 218},
        {SB_PAGELEFT, 0, 18},
        {SB_LINELEFT, 0, 0},
        {SB_LINELEFT, 0, 0},  // nothing further left
        {SB_THUMBTRACK, 50, 50},
        {SB_THUMBPOSITION, 30000, furthest},
        {SB_LINERIGHT, 0, furthest},  // nothing further right
        {SB_LEFT, 0, 0},
        {SB_RIGHT, 0, furthest},
    };
    for (const Case& c : cases) {
        scroll(c.request, c.position);
        RECT rect = textRect(wide);
        EXPECT_EQ(unscrolled.left - rect.left, c.scrolled) << "request " << c.request << " " << c.position;
        EXPECT_EQ(rect.right - rect.left, unscrolled.right - unscrolled.left);
    }
}

TEST_F(TreeViewScrollTest, HitTestingAndPaintingFollowTheScrolledRows)
{
    HTREEITEM small = insert(TVI_ROOT, "short");
    HTREEITEM wide = insert(TVI_ROOT, kWideLabel);
    RECT smallBefore = textRect(small);
    RECT wideBefore = textRect(wide);
    int middle = (wideBefore.top + wideBefore.bottom) / 2;
    // Left of the label is indentation before scrolling, the label after it.
    int x = wideBefore.left - 5;
    EXPECT_EQ(hit(x, middle).flags, TVHT_ONITEMINDENT);
    scroll(SB_LINERIGHT);
    TVHITTESTINFO after = hit(x, middle);
    EXPECT_EQ(after.hItem, wide);
    EXPECT_EQ(after.flags, TVHT_ONITEMLABEL);

    scroll(SB_RIGHT);
    HBITMAP picture = QzRenderWindow(tree);
    ASSERT_NE(picture, nullptr);
    // "short" scrolled out of sight at the left: where it was is blank now.
    EXPECT_EQ(inkIn(picture, smallBefore).dark, 0);
    EXPECT_GT(inkIn(picture, textRect(wide)).dark, 1000);
    // The bar lies along the bottom, under the last full row.
    RECT bar{0, 180 - 17, 200, 180};
    EXPECT_GT(inkIn(picture, bar).dark, 0);
    DeleteObject(picture);
}

TEST_F(TreeViewScrollTest, WithNoHScrollTheRowsStayAndNoBarIsShown)
{
    remakeTree(10, kStyle | TVS_NOHSCROLL);
    HTREEITEM wide = insert(TVI_ROOT, kWideLabel);
    RECT before = textRect(wide);
    for (WORD request : {SB_LINERIGHT, SB_PAGERIGHT, SB_RIGHT}) scroll(request);
    scroll(SB_THUMBPOSITION, 40);
    EXPECT_EQ(textRect(wide).left, before.left);
    EXPECT_EQ(send(TVM_GETVISIBLECOUNT, 0, LPARAM{0}), 10);
    HBITMAP picture = QzRenderWindow(tree);
    EXPECT_EQ(inkIn(picture, RECT{0, 180 - 17, 200, 180}).dark, 0);
    DeleteObject(picture);
}

}  // namespace
