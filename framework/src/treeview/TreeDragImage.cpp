// TVM_CREATEDRAGIMAGE: a new image list with one picture of an item, its image and its text,
// for a control that has a normal image list.
#include <algorithm>

#include "TreeLayout.h"
#include "TreeText.h"
#include "gdi/GdiObjects.h"

namespace fw {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// Copies image `index` of `list` into `to` at (left, top), as far as it fits.
void copyImage(HIMAGELIST list, int index, Bitmap& to, int left, int top)
{
    IMAGEINFO info{};
    if (!ImageList_GetImageInfo(list, index, &info)) return;
    Bitmap* strip = findBitmap(info.hbmImage);
    int width = std::min<int>(info.rcImage.right - info.rcImage.left, to.width - left);
    int height = std::min<int>(info.rcImage.bottom - info.rcImage.top, to.height - top);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) to.at(left + x, top + y) = strip->at(info.rcImage.left + x, y);
    }
}

// Writes the item's text in its font right of the image.
void drawDragText(const TreeView& tree, const TreeItem& item, HBITMAP picture, int left)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, picture);
    LOGFONTA description = itemFont(tree, item);
    HFONT font = CreateFontIndirectA(&description);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SIZE size{};
    GetTextExtentPoint32A(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
    TextOutA(dc, left + 2, (tree.itemHeight - size.cy) / 2, item.text.c_str(), static_cast<int>(item.text.size()));
    DeleteDC(dc);
    DeleteObject(font);
}

}  // namespace

LRESULT createDragImage(TreeView& tree, HTREEITEM handle)
{
    TreeItem* item = tree.model.item(handle);
    // Without a normal image list the platform's control makes no drag image: the caller
    // draws its own.
    if (item == nullptr || tree.normalImages == nullptr) return 0;
    int images = imageWidth(tree.normalImages);
    int width = images + textWidth(tree, *item) + 4;
    int height = tree.itemHeight;
    HBITMAP picture = newBitmap(width, height);
    Bitmap& pixels = *findBitmap(picture);
    std::fill(pixels.pixels.begin(), pixels.pixels.end(), kWhite);
    if (images > 0) copyImage(tree.normalImages, item->image, pixels, 0, 0);
    drawDragText(tree, *item, picture, images);
    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32, 1, 0);
    ImageList_Add(list, picture, nullptr);
    DeleteObject(picture);
    return reinterpret_cast<LRESULT>(list);
}

}  // namespace fw
