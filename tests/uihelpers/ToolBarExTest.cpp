/*
 * Tests CToolBarEx and its CToolBar base. The CToolBarEx tests cover switching between the flat
 * and raised look, button and image sizes, where the image sits in a button, and per-button
 * labels. The fixture creates a 300x200 frame with a tool bar and then validates the bar, so any
 * later update region comes from the call under test. SetFlatLook repaints only when the look
 * changes and the bar has a window. It invalidates the whole client area for erasing and redraws
 * the border bitmap at once. Without a window, only the flag changes.
 */
#include <gtest/gtest.h>

#include "fw/CWnd.h"
#include "fw/WinGdi.h"
#include "pdmfc/ToolBarEx.h"

namespace {

// The colour of one pixel of a bitmap.
COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    // A memory DC takes the bitmap so GetPixel can read from it.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    COLORREF colour = GetPixel(dc, x, y);
    DeleteDC(dc);
    return colour;
}

// A frame window with a tool bar on it, its update region emptied.
class ToolBarOnFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", 0, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(bar.Create(&frame));
        // Empties the update region left by creating the window, so HasUpdate reports only later
        // invalidation.
        ValidateRect(bar.GetSafeHwnd(), nullptr);
    }
    bool HasUpdate()
    {
        RECT update{};
        // FALSE asks for the region without erasing it; a nonzero result means the region is not
        // empty.
        return GetUpdateRect(bar.GetSafeHwnd(), &update, FALSE) != 0;
    }

    CWnd frame;
    CToolBarEx bar;
};

TEST_F(ToolBarOnFrame, NewLookRepaintsTheWholeToolBarAndItsBorders)
{
    // No border bitmap exists before the first change of look.
    ASSERT_EQ(bar.GetBorderPicture(), nullptr);
    bar.SetFlatLook(TRUE);
    EXPECT_TRUE(bar.IsFlatLook());

    RECT update{}, client{};
    ASSERT_TRUE(GetUpdateRect(bar.GetSafeHwnd(), &update, FALSE));
    bar.GetClientRect(&client);
    // The whole client area is invalidated, not just the border.
    EXPECT_TRUE(EqualRect(&update, &client));
    EXPECT_TRUE(QzUpdateNeedsErase(bar.GetSafeHwnd()));
    // The borders were redrawn at once, flat: no lit edge.
    ASSERT_NE(bar.GetBorderPicture(), nullptr);
    // The flat look paints its top-left corner in the face colour.
    EXPECT_EQ(PixelOf(bar.GetBorderPicture(), 0, 0), QZ_TOOLBAR_FACE);

    // Clearing the region again means the next check sees only the switch back to the raised look.
    ValidateRect(bar.GetSafeHwnd(), nullptr);
    bar.SetFlatLook(FALSE);
    EXPECT_TRUE(HasUpdate());
    // The raised look draws a highlight at the top left and a shadow at the bottom-right pixel of
    // the client area.
    EXPECT_EQ(PixelOf(bar.GetBorderPicture(), 0, 0), QZ_TOOLBAR_HIGHLIGHT);
    EXPECT_EQ(PixelOf(bar.GetBorderPicture(), client.right - 1, client.bottom - 1), QZ_TOOLBAR_SHADOW);
}

TEST_F(ToolBarOnFrame, TheSameLookRepaintsNothing)
{
    // Asking for the look the bar already has invalidates nothing and draws no border bitmap.
    bar.SetFlatLook(FALSE);  // a new tool bar is not flat
    EXPECT_FALSE(HasUpdate());
    EXPECT_FALSE(QzUpdateNeedsErase(bar.GetSafeHwnd()));
    EXPECT_EQ(bar.GetBorderPicture(), nullptr);

    bar.SetFlatLook(TRUE);
    ValidateRect(bar.GetSafeHwnd(), nullptr);
    HBITMAP drawn = bar.GetBorderPicture();
    // Repeating TRUE leaves no update and keeps the same bitmap handle.
    bar.SetFlatLook(TRUE);
    EXPECT_FALSE(HasUpdate());
    EXPECT_EQ(bar.GetBorderPicture(), drawn);
}

TEST_F(ToolBarOnFrame, ParentFrameLastsAsLongAsItsWindow)
{
    // After the frame is destroyed, GetParentFrame gives nullptr.
    EXPECT_EQ(bar.GetParentFrame(), &frame);
    frame.DestroyWindow();  // takes the tool bar's window with it
    EXPECT_EQ(bar.GetParentFrame(), nullptr);
    bar.SetFlatLook(TRUE);  // no window any more: only the flag
    EXPECT_TRUE(bar.IsFlatLook());
}

TEST(ToolBarExTest, WithoutAWindowOnlyTheFlagChanges)
{
    CToolBarEx bar;
    bar.SetFlatLook(TRUE);
    EXPECT_TRUE(bar.IsFlatLook());
    EXPECT_EQ(bar.GetBorderPicture(), nullptr);
    EXPECT_EQ(bar.GetParentFrame(), nullptr);
}

TEST(ToolBarExTest, SizesComeButtonFirst)
{
    CToolBarEx bar;
    // SetSizes and GetSizes both take the button size first and the image size second.
    bar.SetSizes(CSize(40, 38), CSize(16, 15));
    CSize button, image;
    bar.GetSizes(button, image);
    EXPECT_EQ(button, CSize(40, 38));
    EXPECT_EQ(image, CSize(16, 15));
}

TEST(ToolBarExTest, ImageOffsetTruncatesHalvesAndMakesRoomForLabels)
{
    struct Case {
        CSize button, image;
        bool labelled;
        CSize offset;
    };
    // The offset is (button - image) / 2 with integer division: 23 and 16 give 7 / 2 = 3, and 16
    // and 19 give -3 / 2 = -1, truncated toward zero. When any button has a label, the vertical
    // offset is 3 whatever the sizes.
    const Case cases[] = {
        {{23, 22}, {16, 15}, false, {3, 3}},                                         // odd differences: halves cut down
        {{40, 40}, {16, 16}, false, {12, 12}}, {{40, 40}, {16, 16}, true, {12, 3}},  // a label sits under the image
        {{16, 16}, {19, 19}, false, {-1, -1}},  // larger image: cut toward zero, not down
        {{16, 16}, {19, 19}, true, {-1, 3}},
    };
    for (const Case& c : cases) {
        CToolBarEx bar;
        const UINT ids[] = {101, 0, 102};
        ASSERT_TRUE(bar.SetButtons(ids, 3));
        if (c.labelled) {
            // A label on one button is enough to move every image to the top.
            ASSERT_TRUE(bar.SetButtonText(2, "\xB1\xA3\xB4\xE6"));  // 保存
        }
        bar.SetSizes(c.button, c.image);
        EXPECT_EQ(bar.GetImageOffset(), c.offset)
            << c.button.cx << "x" << c.button.cy << " / " << c.image.cx << "x" << c.image.cy;
    }
}

TEST(ToolBarExTest, NewButtonsWithoutLabelsCentreTheImagesAgain)
{
    CToolBarEx bar;
    const UINT ids[] = {101, 102};
    ASSERT_TRUE(bar.SetButtons(ids, 2));
    bar.SetSizes(CSize(40, 40), CSize(16, 16));
    ASSERT_TRUE(bar.SetButtonText(0, "x"));
    EXPECT_EQ(bar.GetImageOffset(), CSize(12, 3));
    // Setting the buttons again drops the old labels, so the image is centred once more at (40 -
    // 16) / 2 = 12.
    ASSERT_TRUE(bar.SetButtons(ids, 2));  // the labels go with the old buttons
    EXPECT_EQ(bar.GetImageOffset(), CSize(12, 12));
}

TEST(ToolBarTest, LabelsAreKeptPerButton)
{
    CToolBar bar;
    const UINT ids[] = {101, 102};
    ASSERT_TRUE(bar.SetButtons(ids, 2));
    // With two buttons, index 2 is out of range and the call fails.
    EXPECT_FALSE(bar.SetButtonText(2, "x"));                // no such button
    EXPECT_TRUE(bar.SetButtonText(1, "\xB4\xF2\xBF\xAA"));  // 打开
    EXPECT_EQ(bar.GetButtonText(1), "\xB4\xF2\xBF\xAA");
    EXPECT_EQ(bar.GetButtonText(0), "");
    EXPECT_EQ(bar.GetItemID(1), 102u);
    // An out-of-range index gives ID 0.
    EXPECT_EQ(bar.GetItemID(2), 0u);
}

TEST(ToolBarTest, IsAChildWindowAlongTheTopOfItsParent)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", 0, 0, 0, 300, 200, nullptr, nullptr));
    CToolBar bar;
    // Create needs a parent; nullptr fails.
    EXPECT_FALSE(bar.Create(nullptr));
    ASSERT_TRUE(bar.Create(&frame));
    // The bar is a child of the frame with the control ID AFX_IDW_TOOLBAR.
    EXPECT_EQ(GetDlgItem(frame.GetSafeHwnd(), static_cast<int>(AFX_IDW_TOOLBAR)), bar.GetSafeHwnd());
    RECT rect{};
    GetWindowRect(bar.GetSafeHwnd(), &rect);
    // The bar spans the full width of its parent.
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_EQ(rect.bottom - rect.top, 22 + 4);
}

}  // namespace
