// Image lists over real pixels, and the tree view's use of them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "TreeViewFixture.h"
#include "fw/WinGdi.h"

namespace {

// A bitmap of `count` 4x4 images side by side, image n filled with colour value n + 1.
HBITMAP strip(int count)
{
    // One row holds `count` images side by side, so the bitmap is 4 * count pixels wide and 4
    // high. At 32 bits a pixel its rows need no padding.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count) * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        // x / 4 is the image a column belongs to: with count 3, column 9 lies in image 2 and gets
        // the value 3.
        for (int x = 0; x < 4 * count; ++x) pixels[static_cast<std::size_t>(y) * 4 * count + x] = x / 4 + 1;
    }
    return CreateBitmap(4 * count, 4, 1, 32, pixels.data());
}

// The pixel (x, y) of image `index` of a list.
std::uint32_t pixelOf(HIMAGELIST list, int index, int x, int y)
{
    // rcImage places the image inside the list's shared bitmap, so the pixel is read at that
    // rectangle's corner plus (x, y).
    IMAGEINFO info{};
    EXPECT_TRUE(ImageList_GetImageInfo(list, index, &info));
    BITMAP bitmap{};
    EXPECT_EQ(GetObjectA(info.hbmImage, sizeof bitmap, &bitmap), static_cast<int>(sizeof bitmap));
    // Reading bmBits directly needs a bitmap whose pixels sit in memory; each row is bmWidth
    // 32-bit pixels long.
    auto* pixels = static_cast<const std::uint32_t*>(bitmap.bmBits);
    return pixels[static_cast<std::size_t>(info.rcImage.top + y) * bitmap.bmWidth + info.rcImage.left + x];
}

TEST(ImageListTest, AddingCutsABitmapIntoImagesAndCopiesThem)
{
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32, 4, 4);
    ASSERT_NE(list, nullptr);
    HBITMAP three = strip(3);
    // ImageList_Add returns the index of the first image it cut from the bitmap: 0 here, then 3
    // once three images are in.
    EXPECT_EQ(ImageList_Add(list, three, nullptr), 0);
    DeleteObject(three);  // the list keeps its own copy
    HBITMAP two = strip(2);
    EXPECT_EQ(ImageList_Add(list, two, nullptr), 3);
    DeleteObject(two);
    EXPECT_EQ(ImageList_GetImageCount(list), 5);
    // Image 1 of the first strip was filled with 2.
    EXPECT_EQ(pixelOf(list, 1, 2, 2), 2u);
    // Index 4 is image 1 of the two-image strip, so it also reads 2.
    EXPECT_EQ(pixelOf(list, 4, 0, 3), 2u);
    HBITMAP narrow = CreateBitmap(3, 4, 1, 32, nullptr);
    // A 3-pixel-wide bitmap holds no whole 4-wide image and is refused with -1.
    EXPECT_EQ(ImageList_Add(list, narrow, nullptr), -1);
    DeleteObject(narrow);
    EXPECT_TRUE(ImageList_Destroy(list));
    // Destroying the same handle a second time reports failure, and the destroyed list counts no
    // images.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    // A zero image width makes no list.
    EXPECT_EQ(ImageList_Create(0, 4, ILC_COLOR32, 1, 1), nullptr);
}

TEST_F(TreeViewTest, SettingAnImageListAnswersThePreviousOne)
{
    HIMAGELIST first = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    HIMAGELIST second = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    // The message answers the list it replaces, 0 when none was set yet.
    EXPECT_EQ(send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(first)), 0);
    EXPECT_EQ(send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(second)), reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(send(TVM_GETIMAGELIST, TVSIL_NORMAL, LPARAM{0}), reinterpret_cast<LRESULT>(second));
    // The state list is kept apart from the normal one and is still unset.
    EXPECT_EQ(send(TVM_GETIMAGELIST, TVSIL_STATE, LPARAM{0}), 0);
    // Setting null clears the list and again answers the one it replaced.
    EXPECT_EQ(send(TVM_SETIMAGELIST, TVSIL_NORMAL, LPARAM{0}), reinterpret_cast<LRESULT>(second));
    ImageList_Destroy(first);
    ImageList_Destroy(second);
}

TEST_F(TreeViewTest, ImagesMoveTheTextRight)
{
    HTREEITEM item = insert(TVI_ROOT, "text");
    RECT before;
    // TVM_GETITEMRECT takes the item handle in the first bytes of the RECT it fills, so the handle
    // is copied in before each call.
    std::memcpy(&before, &item, sizeof item);
    // wParam TRUE asks for the rectangle of the text alone, which is the part that moves once an
    // icon is added.
    send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&before));
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
    RECT after;
    std::memcpy(&after, &item, sizeof item);
    send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&after));
    // With a 16-wide normal list set, the text's rectangle begins 17 pixels further right.
    EXPECT_EQ(after.left, before.left + 17);
    // The text used to start at before.left, so a point 3 pixels in now lands in the space taken
    // by the icon.
    TVHITTESTINFO info{{before.left + 3, 9}, 0, nullptr};
    send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.flags, TVHT_ONITEMICON);
    send(TVM_SETIMAGELIST, TVSIL_NORMAL, LPARAM{0});
    ImageList_Destroy(list);
}

TEST_F(TreeViewTest, DragImageIsANewListHoldingTheItemsImage)
{
    // Room for 3 images, growing by 1.
    HIMAGELIST images = ImageList_Create(4, 4, ILC_COLOR32, 3, 1);
    HBITMAP three = strip(3);
    ImageList_Add(images, three, nullptr);
    DeleteObject(three);
    send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE;
    insert.item.pszText = const_cast<LPSTR>("drag me");
    // strip fills image n with n + 1, so the pixels of image 2 hold 3.
    insert.item.iImage = 2;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(send(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    auto drag = reinterpret_cast<HIMAGELIST>(send(TVM_CREATEDRAGIMAGE, 0, item));
    ASSERT_NE(drag, nullptr);
    // The drag image is a separate list, which the test destroys itself, not the tree's own list.
    ASSERT_NE(drag, images);
    EXPECT_EQ(ImageList_GetImageCount(drag), 1);
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(drag, &width, &height);
    // Wider than a single 4-pixel image alone.
    EXPECT_GT(width, 4);
    EXPECT_EQ(height, 18);
    EXPECT_EQ(pixelOf(drag, 0, 1, 1), 3u);  // image 2 of the list
    EXPECT_TRUE(ImageList_Destroy(drag));
    // A null item gets no drag image.
    EXPECT_EQ(send(TVM_CREATEDRAGIMAGE, 0, HTREEITEM{}), 0);
    // The list is taken out of the tree before it is destroyed.
    send(TVM_SETIMAGELIST, TVSIL_NORMAL, LPARAM{0});
    ImageList_Destroy(images);
    // Without a normal image list the platform's control makes none: the caller draws its own.
    EXPECT_EQ(send(TVM_CREATEDRAGIMAGE, 0, item), 0);
}

}  // namespace
