// Image lists over real pixel strips.
#include <algorithm>
#include <mutex>

#include "GdiObjects.h"
#include "HandleTable.h"
#include "fw/CommCtrl.h"

namespace fw {

namespace {

// Size of one image and how many the strip holds; image i takes columns i*width up to (i+1)*width
// of `strip`.
struct ImageList {
    int width = 0;
    int height = 0;
    int count = 0;
    HBITMAP strip = nullptr;  // `count` images side by side

    // Removing a list from the table frees its strip bitmap along with it.
    ~ImageList() { DeleteObject(strip); }
};

struct ImageListTable {
    std::mutex lock;
    HandleTable<ImageList> lists;
};

ImageListTable& table()
{
    static ImageListTable instance;
    return instance;
}

// The lock covers only the lookup; the returned pointer is used after the lock is released.
ImageList* findList(HIMAGELIST handle)
{
    ImageListTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.lists.find(reinterpret_cast<std::uintptr_t>(handle));
}

// Widens the strip to hold `count` images, keeping the ones it has.
void growStrip(ImageList& list, int count)
{
    // The new strip starts all zero, and each row of the old strip is copied to the left of the
    // same row, so images keep their indices. Example: width 16 and count 3 give a 48-pixel strip
    // with the old 16 or 32 columns at its left.
    HBITMAP wider = newBitmap(list.width * count, list.height);
    Bitmap* to = findBitmap(wider);
    if (Bitmap* from = findBitmap(list.strip)) {
        for (int y = 0; y < list.height; ++y) {
            std::copy_n(&from->at(0, y), from->width, &to->at(0, y));
        }
    }
    DeleteObject(list.strip);
    list.strip = wider;
}

}  // namespace

}  // namespace fw

HIMAGELIST ImageList_Create(int width, int height, UINT, int, int)
{
    if (width <= 0 || height <= 0) return nullptr;
    auto list = std::make_unique<fw::ImageList>();
    list->width = width;
    list->height = height;
    // The list starts with no images but a strip one image wide.
    list->strip = fw::newBitmap(width, height);
    fw::ImageListTable& t = fw::table();
    std::lock_guard<std::mutex> guard(t.lock);
    return reinterpret_cast<HIMAGELIST>(t.lists.add(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST handle)
{
    fw::ImageListTable& t = fw::table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.lists.remove(reinterpret_cast<std::uintptr_t>(handle)) != nullptr;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP)
{
    fw::ImageList* list = fw::findList(handle);
    fw::Bitmap* source = fw::findBitmap(image);
    // The source must hold at least one whole image, and its width is cut to whole images.
    // Example: with 16-pixel images, a source 50 wide adds 3 images at indices count to count+2,
    // and its last 2 columns are dropped.
    if (list == nullptr || source == nullptr || source->width < list->width) return -1;
    int first = list->count;
    int added = source->width / list->width;
    fw::growStrip(*list, first + added);
    fw::Bitmap* strip = fw::findBitmap(list->strip);
    // A shorter source leaves the bottom rows of its new images zero; a taller one is cut to the
    // list's height.
    int rows = std::min(source->height, list->height);
    for (int y = 0; y < rows; ++y) {
        std::copy_n(&source->at(0, y), added * list->width, &strip->at(first * list->width, y));
    }
    list->count += added;
    return first;
}

int ImageList_GetImageCount(HIMAGELIST handle)
{
    fw::ImageList* list = fw::findList(handle);
    return list != nullptr ? list->count : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height)
{
    fw::ImageList* list = fw::findList(handle);
    if (list == nullptr || width == nullptr || height == nullptr) return FALSE;
    *width = list->width;
    *height = list->height;
    return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST handle, int index, IMAGEINFO* info)
{
    fw::ImageList* list = fw::findList(handle);
    // Indices outside 0 to count-1 fail; otherwise the image's rectangle is its slice of the
    // shared strip, so index 2 of 16-pixel images is columns 32 to 48.
    if (list == nullptr || info == nullptr || index < 0 || index >= list->count) return FALSE;
    *info = IMAGEINFO{list->strip, nullptr, 0, 0, {index * list->width, 0, (index + 1) * list->width, list->height}};
    return TRUE;
}
