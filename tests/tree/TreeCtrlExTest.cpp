// The extended tree control: per-item colours and fonts, bold through the item state,
// DeleteAllItems with and without a window, and the colours on a painted picture.
#include <cstring>

#include "TreeFixture.h"
#include "fw/WindowPicture.h"

namespace {

LOGFONT fontNamed(const char* face, LONG height = 20)
{
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    // At most LF_FACESIZE - 1 bytes are copied into the zeroed structure, so the face name stays
    // terminated. The zeroed tail also lets sameFont compare whole structures byte for byte.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

bool sameFont(const LOGFONT& a, const LOGFONT& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(CItemColorFontTest, KeepsThePlatformLayout)
{
    // Pins the layout: LOGFONTA takes 60 bytes, and lfItem sits 4 bytes into CItemColorFont.
    EXPECT_EQ(sizeof(LOGFONTA), 60u);
    EXPECT_EQ(offsetof(CItemColorFont, lfItem), 4u);
}

TEST_F(TreeFixture, ColourAndFontAreKeptApartAndTogether)
{
    LOGFONT font = fontNamed("DejaVu Sans");
    // Font and colour are set in both orders to show that each setter leaves the other half of the
    // record alone.
    tree.SetItemFont(A, font);
    tree.SetItemColor(A, RGB(200, 0, 0));
    tree.SetItemColor(B, RGB(0, 0, 200));
    tree.SetItemFont(B, font);
    LOGFONT out{};
    for (HTREEITEM item : {A, B}) {
        EXPECT_TRUE(tree.GetItemFont(item, out));
        EXPECT_TRUE(sameFont(out, font));
    }
    EXPECT_EQ(tree.GetItemColor(A), RGB(200, 0, 0));
    EXPECT_EQ(tree.GetItemColor(B), RGB(0, 0, 200));
}

TEST_F(TreeFixture, MissingHalvesAnswerTheirEmptyForms)
{
    LOGFONT font = fontNamed("DejaVu Sans");
    tree.SetItemFont(A1, font);
    tree.SetItemColor(A2, RGB(1, 2, 3));
    // 0xFFFFFFFF is the answer for any item with no colour recorded.
    EXPECT_EQ(tree.GetItemColor(C), 0xFFFFFFFFu);   // nothing set
    EXPECT_EQ(tree.GetItemColor(A1), 0xFFFFFFFFu);  // only a font
    // The marker font, with height 99, shows that a failing GetItemFont leaves its output
    // untouched.
    LOGFONT untouched = fontNamed("marker", 99);
    EXPECT_FALSE(tree.GetItemFont(A2, untouched));  // only a colour
    EXPECT_FALSE(tree.GetItemFont(C, untouched));
    EXPECT_TRUE(sameFont(untouched, fontNamed("marker", 99)));
    // An empty face name takes the font away and keeps the colour.
    tree.SetItemColor(A1, RGB(9, 9, 9));
    LOGFONT empty = fontNamed("");
    tree.SetItemFont(A1, empty);
    EXPECT_FALSE(tree.GetItemFont(A1, untouched));
    EXPECT_EQ(tree.GetItemColor(A1), RGB(9, 9, 9));
    // Setting 0xFFFFFFFF reads back exactly like having no colour.
    tree.SetItemColor(A2, 0xFFFFFFFF);
    EXPECT_EQ(tree.GetItemColor(A2), tree.GetItemColor(C));
}

TEST_F(TreeFixture, BoldIsTheControlsItemState)
{
    // Any nonzero value sets bold. The getter answers the TVIS_BOLD bit (0x10), not TRUE, and bold
    // lives in the control's item state, not in a colour-and-font record.
    tree.SetItemBold(B, 5);
    EXPECT_EQ(tree.GetItemBold(B), 0x10);
    EXPECT_EQ(tree.GetItemState(B, TVIS_BOLD), TVIS_BOLD);
    EXPECT_EQ(tree.GetItemColor(B), 0xFFFFFFFFu);  // no record made
    LOGFONT font = fontNamed("DejaVu Sans");
    tree.SetItemFont(B, font);
    EXPECT_EQ(tree.GetItemBold(B), 0x10);
    // Clearing bold leaves the font record in place.
    tree.SetItemBold(B, FALSE);
    EXPECT_EQ(tree.GetItemBold(B), 0);
    EXPECT_TRUE(tree.GetItemFont(B, font));
}

TEST_F(TreeFixture, DeleteAllItemsDropsTheRecordsOnlyWhenTheControlEmpties)
{
    tree.SetItemColor(A, RGB(1, 1, 1));
    CTreeCursor(A1, &tree).Delete();
    tree.SetItemColor(A2, RGB(2, 2, 2));
    EXPECT_EQ(tree.GetItemColor(A), RGB(1, 1, 1));  // deleting one item keeps records
    // Emptying the control clears every record, including those of handles the test still holds.
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetItemColor(A), 0xFFFFFFFFu);
    EXPECT_EQ(tree.GetItemColor(A2), 0xFFFFFFFFu);
    // The map takes records again afterwards.
    CTreeCursor fresh = tree.InsertItem("fresh");
    tree.SetItemColor(fresh, RGB(3, 3, 3));
    EXPECT_EQ(tree.GetItemColor(fresh), RGB(3, 3, 3));
}

TEST(TreeCtrlExWithoutWindow, DeleteAllItemsAnswersZeroAndKeepsTheRecords)
{
    CTreeCtrlEx tree;
    // Any handle value serves here, because the test only checks that the colour set for it comes
    // back when DeleteAllItems answers 0.
    auto item = reinterpret_cast<HTREEITEM>(0x1230);
    tree.SetItemColor(item, RGB(4, 5, 6));
    EXPECT_EQ(tree.DeleteAllItems(), 0);
    EXPECT_EQ(tree.GetItemColor(item), RGB(4, 5, 6));
    EXPECT_EQ(static_cast<HTREEITEM>(tree.InsertItem("x")), nullptr);
}

TEST_F(TreeFixture, NavigationAndInsertionAnswerCursorsOnThisControl)
{
    CTreeCursor leafChild = tree.GetChildItem(A1);
    EXPECT_EQ(static_cast<HTREEITEM>(leafChild), nullptr);
    // A null cursor still carries its control.
    EXPECT_EQ(leafChild.GetOwnerTree(), &tree);
    // Image 1 and selected image 2, under B at TVI_FIRST, so the new item becomes B's first child.
    CTreeCursor inserted = tree.InsertItem("pictured", 1, 2, B, TVI_FIRST);
    EXPECT_EQ(static_cast<HTREEITEM>(tree.GetChildItem(B)), static_cast<HTREEITEM>(inserted));
    TVINSERTSTRUCTA insert{};
    insert.hParent = C;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>("under C");
    CTreeCursor underC = tree.InsertItem(&insert);
    EXPECT_EQ(static_cast<HTREEITEM>(underC.GetParent()), C);
    CRect row;
    // TRUE asks for the label rectangle only. Hit-testing its centre must find A and answer a
    // cursor on this control.
    ASSERT_TRUE(CTreeCursor(A, &tree).GetRect(row, TRUE));
    UINT flags = 0;
    CTreeCursor hit = tree.HitTest(row.CenterPoint(), &flags);
    EXPECT_EQ(static_cast<HTREEITEM>(hit), A);
    EXPECT_EQ(hit.GetOwnerTree(), &tree);
}

TEST_F(TreeFixture, SettingANullImageListRemovesTheList)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
    // SetImageList answers the previous list: none at first, then the one set before.
    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.SetImageList(nullptr, TVSIL_NORMAL), &images);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), nullptr);
}

// How many pixels of the row's label area have exactly that colour.
int pixelsOf(HDC dc, const RECT& label, COLORREF colour)
{
    int count = 0;
    for (LONG y = label.top; y < label.bottom; ++y)
        for (LONG x = label.left; x < label.right; ++x) count += GetPixel(dc, x, y) == colour ? 1 : 0;
    return count;
}

// The ink (pixels that are not white) in the row of `item`, and the pixels of `colour` there.
struct RowPixels {
    int ink;
    int coloured;
};

RowPixels paintedRow(CTreeCtrlEx& tree, HTREEITEM item, COLORREF colour)
{
    // The rendered bitmap is selected into a memory DC so GetPixel can read it. The DC is deleted
    // first, so the bitmap is no longer selected when it is freed.
    HBITMAP picture = QzRenderWindow(tree.m_hWnd);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, picture);
    CRect row;
    // FALSE gives the whole row, so ink is its area minus its white pixels. For example, a 240 by
    // 16 row with 3500 white pixels has 340 ink.
    tree.GetItemRect(item, row, FALSE);
    RowPixels pixels{row.Width() * row.Height() - pixelsOf(dc, row, RGB(255, 255, 255)), pixelsOf(dc, row, colour)};
    DeleteDC(dc);
    DeleteObject(picture);
    return pixels;
}

TEST_F(TreeFixture, PaintedItemsShowTheirOwnColourAndFont)
{
    constexpr COLORREF red = RGB(220, 0, 0);
    // C's ink before its font changes is the baseline for the comparison below.
    RowPixels plainC = paintedRow(tree, C, red);
    tree.SetItemColor(B, red);
    EXPECT_GT(paintedRow(tree, B, red).coloured, 5);
    // A has no colour of its own, so none of its pixels may be exactly red.
    EXPECT_EQ(paintedRow(tree, A, red).coloured, 0);
    LOGFONT big = fontNamed("DejaVu Sans", 16);
    tree.SetItemFont(C, big);
    EXPECT_GT(paintedRow(tree, C, red).ink, plainC.ink);
    // The selected item keeps the highlight colours.
    tree.SelectItem(B);
    // B is drawn in the highlight colours, so even its own red does not show.
    EXPECT_EQ(paintedRow(tree, B, red).coloured, 0);
}

}  // namespace
