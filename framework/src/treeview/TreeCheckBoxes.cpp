// TVS_CHECKBOXES: a state image list of check boxes that the control makes and owns, each
// item starting unchecked, and toggling an item's box.
#include <cairo.h>

#include <algorithm>

#include "TreeView.h"
#include "gdi/GdiObjects.h"

namespace fw {

namespace {

// Width and height of each state image; the strip holds three such cells side by side.
constexpr int kBoxCell = 16;

// Draws image `cell` of the strip: a grey 12-pixel square, plus a black tick when `checked`. The
// .5 offsets put 1-pixel lines on pixel centres, so cairo draws them sharp.
void drawBox(cairo_t* cairo, int cell, bool checked)
{
    double left = cell * kBoxCell + 1.5;
    cairo_set_source_rgb(cairo, 0.4, 0.4, 0.4);
    cairo_set_line_width(cairo, 1);
    cairo_rectangle(cairo, left, 1.5, 12, 12);
    cairo_stroke(cairo);
    if (!checked) return;
    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_set_line_width(cairo, 2);
    cairo_move_to(cairo, left + 2.5, 7.5);
    cairo_line_to(cairo, left + 5, 10.5);
    cairo_line_to(cairo, left + 10, 3.5);
    cairo_stroke(cairo);
}

// The three state images: none (index 0), unchecked (1) and checked (2).
HIMAGELIST checkBoxImages()
{
    // A strip 48 wide and 16 high, whose first cell stays plain white so that state image 0 shows
    // nothing.
    HBITMAP strip = newBitmap(3 * kBoxCell, kBoxCell);
    Bitmap* pixels = findBitmap(strip);
    std::fill(pixels->pixels.begin(), pixels->pixels.end(), 0xFFFFFFu);
    // Cairo draws straight into the bitmap's pixels as RGB24, four bytes a pixel, so the row
    // stride is width * 4.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels->pixels.data()), CAIRO_FORMAT_RGB24,
                                            pixels->width, pixels->height, pixels->width * 4);
    cairo_t* cairo = cairo_create(surface);
    drawBox(cairo, 1, false);
    drawBox(cairo, 2, true);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    // The 48-wide strip is added as three 16-wide images, indices 0 to 2, matching the cells
    // drawBox filled.
    HIMAGELIST list = ImageList_Create(kBoxCell, kBoxCell, ILC_COLOR, 3, 0);
    ImageList_Add(list, strip, nullptr);
    DeleteObject(strip);
    return list;
}

void startUnchecked(TreeItem& item)
{
    // Only an item with no state image gets the unchecked one, so a state image given at insertion
    // is kept.
    if ((item.state & TVIS_STATEIMAGEMASK) == 0) item.state |= INDEXTOSTATEIMAGEMASK(1);
}

// Items made before the style was set start unchecked as well.
void startAllUnchecked(TreeItem& parent)
{
    for (TreeItem* child = parent.firstChild; child != nullptr; child = child->next) {
        startUnchecked(*child);
        startAllUnchecked(*child);
    }
}

}  // namespace

void useCheckBoxes(TreeView& tree)
{
    // Nothing happens without the style, and a second call keeps the list already made instead of
    // making another.
    if ((tree.style() & TVS_CHECKBOXES) == 0 || tree.checkBoxes != nullptr) return;
    tree.checkBoxes = checkBoxImages();
    tree.stateImages = tree.checkBoxes;
    startAllUnchecked(tree.model.root());
    repaint(tree);
}

void checkNewItem(TreeView& tree, TreeItem& item)
{
    if ((tree.style() & TVS_CHECKBOXES) != 0) startUnchecked(item);
}

void toggleCheck(TreeView& tree, TreeItem& item)
{
    int count = ImageList_GetImageCount(tree.stateImages);
    UINT index = (item.state & TVIS_STATEIMAGEMASK) >> 12;
    // Index 0 means the item shows no box, and with fewer than two images there is nothing to
    // toggle to.
    if (index == 0 || count < 2) return;
    // Steps to the next image and wraps to 1, skipping 0: with three images, 1 goes to 2 and 2
    // goes back to 1.
    UINT next = static_cast<int>(index + 1) < count ? index + 1 : 1;
    item.state = (item.state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(next);
    repaintItem(tree, item);
}

void dropCheckBoxes(TreeView& tree)
{
    if (tree.checkBoxes == nullptr) return;
    // stateImages is cleared only while it still is this list; a different list put there stays.
    if (tree.stateImages == tree.checkBoxes) tree.stateImages = nullptr;
    ImageList_Destroy(tree.checkBoxes);
    tree.checkBoxes = nullptr;
}

}  // namespace fw
