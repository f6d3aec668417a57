// Painting the control: background, then each row in view with its lines, button, image and
// text, asking the parent through NM_CUSTOMDRAW for each item's colours and font.
#include <algorithm>

#include "TreeLayout.h"
#include "TreeText.h"
#include "gdi/DeviceContext.h"
#include "gdi/TextDrawing.h"

namespace fw {

namespace {

constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kHighlight = RGB(0, 120, 215);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr COLORREF kLines = RGB(160, 160, 160);
// Side of the expand button's square in pixels; the outline is drawn one pixel smaller.
constexpr int kButtonSize = 9;

// Both CLR_NONE and CLR_DEFAULT fall back to the control's own colour.
COLORREF orDefault(COLORREF colour, COLORREF fallback)
{
    return colour == CLR_NONE || colour == CLR_DEFAULT ? fallback : colour;
}

// What one item is drawn with, as the parent may have changed it.
struct ItemLook {
    COLORREF text;
    COLORREF back;
    LOGFONTA font;
    // Set when the parent answered CDRF_SKIPDEFAULT, so the control draws nothing for the item.
    bool skip;
};

ItemLook askForLook(TreeView& tree, HDC dc, TreeItem& item, const RECT& row, bool perItem)
{
    // Selected and drop-highlighted items both take the highlight colours, overriding the
    // control's text and back colours.
    bool highlighted = (item.state & (TVIS_SELECTED | TVIS_DROPHILITED)) != 0;
    ItemLook look{highlighted ? kHighlightText : orDefault(tree.textColour, kText),
                  highlighted ? kHighlight : orDefault(tree.backColour, kWindow), itemFont(tree, item), false};
    // Without a CDRF_NOTIFYITEMDRAW request from the parent, the defaults stand and no
    // notification is sent.
    if (!perItem) return look;
    NMTVCUSTOMDRAW draw{};
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = row;
    draw.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item.handle);
    // Only the selected state is reported; a drop highlight is not.
    draw.nmcd.uItemState = (item.state & TVIS_SELECTED) != 0 ? CDIS_SELECTED : 0;
    draw.nmcd.lItemlParam = item.lParam;
    draw.clrText = look.text;
    draw.clrTextBk = look.back;
    draw.iLevel = item.depth;
    // The font selected before the notification is restored afterwards, so a font the parent
    // selects does not carry over into the next item.
    HGDIOBJ fontBefore = GetCurrentObject(dc, OBJ_FONT);
    LRESULT answer = notifyParent(tree, NM_CUSTOMDRAW, draw.nmcd.hdr);
    look.text = draw.clrText;
    look.back = draw.clrTextBk;
    // With CDRF_NEWFONT the parent selected the item's font into the context.
    if ((answer & CDRF_NEWFONT) != 0) {
        // The parent's font is read back from the context and given the item's weight.
        if (DeviceContext* context = findDeviceContext(dc)) look.font = withItemWeight(fontOf(*context), item);
    }
    if (fontBefore != nullptr) SelectObject(dc, fontBefore);
    look.skip = (answer & CDRF_SKIPDEFAULT) != 0;
    return look;
}

void drawLines(TreeView& tree, cairo_t* cairo, const TreeItem& item, const ItemColumns& columns, int top)
{
    if ((tree.style() & TVS_HASLINES) == 0 || !columns.buttonCell) return;
    // Lines run through the middle of the button cell. The half pixel puts a one-pixel cairo line
    // on a pixel's centre; with indent 19 and buttonLeft 19, x is 28.5.
    double x = columns.buttonLeft + tree.indent / 2 + 0.5;
    double middle = top + tree.itemHeight / 2 + 0.5;
    setColour(cairo, kLines);
    cairo_set_line_width(cairo, 1);
    cairo_move_to(cairo, x, top);
    // The last sibling's line stops at the row's middle, making an elbow; others run on to the
    // row's bottom.
    cairo_line_to(cairo, x, item.next != nullptr ? top + tree.itemHeight : middle);
    cairo_move_to(cairo, x, middle);
    cairo_line_to(cairo, columns.stateLeft, middle);
    // Ancestors with siblings still to come carry their line on through this row.
    for (const TreeItem* up = item.parent; !up->isRoot(); up = up->parent) {
        // Each ancestor's line sits one indent further left: 9.5 for the parent in the example
        // above.
        x -= tree.indent;
        if (up->next == nullptr) continue;
        cairo_move_to(cairo, x, top);
        cairo_line_to(cairo, x, top + tree.itemHeight);
    }
    // One stroke draws every segment added above.
    cairo_stroke(cairo);
}

void drawButton(TreeView& tree, cairo_t* cairo, const TreeItem& item, const ItemColumns& columns, int top)
{
    if ((tree.style() & TVS_HASBUTTONS) == 0 || !columns.buttonCell || !itemHasChildren(tree, item)) return;
    // The square is centred in the indent. With indent 19 it starts 5.5 pixels into the button
    // cell.
    double left = columns.buttonLeft + (tree.indent - kButtonSize) / 2 + 0.5;
    double upper = top + (tree.itemHeight - kButtonSize) / 2 + 0.5;
    setColour(cairo, kWindow);
    cairo_rectangle(cairo, left, upper, kButtonSize - 1, kButtonSize - 1);
    cairo_fill_preserve(cairo);
    setColour(cairo, kLines);
    cairo_stroke(cairo);
    setColour(cairo, kText);
    double middle = upper + (kButtonSize - 1) / 2.0;
    // The horizontal bar is always drawn; the vertical one is added only for a collapsed item,
    // making a plus.
    cairo_move_to(cairo, left + 2, middle);
    cairo_line_to(cairo, left + kButtonSize - 3, middle);
    if (!item.expanded()) {
        double centre = left + (kButtonSize - 1) / 2.0;
        cairo_move_to(cairo, centre, upper + 2);
        cairo_line_to(cairo, centre, upper + kButtonSize - 3);
    }
    cairo_stroke(cairo);
}

// Draws image `index` of a list at `left`, centred in the row.
void drawListImage(TreeView& tree, cairo_t* cairo, HIMAGELIST list, int index, int left, int top)
{
    IMAGEINFO info{};
    if (list == nullptr || !ImageList_GetImageInfo(list, index, &info)) return;
    Bitmap* strip = findBitmap(info.hbmImage);
    // The surface wraps the strip's pixels without copying them, four bytes a pixel, and is
    // destroyed once the image is painted.
    cairo_surface_t* source =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(strip->pixels.data()), CAIRO_FORMAT_RGB24,
                                            strip->width, strip->height, strip->width * 4);
    int height = info.rcImage.bottom - info.rcImage.top;
    int upper = top + (tree.itemHeight - height) / 2;
    cairo_save(cairo);
    // Clipping to the image's size hides its neighbours in the strip. The strip is shifted left so
    // the image's rectangle starts at `left`.
    cairo_rectangle(cairo, left, upper, info.rcImage.right - info.rcImage.left, height);
    cairo_clip(cairo);
    cairo_set_source_surface(cairo, source, left - info.rcImage.left, upper);
    cairo_paint(cairo);
    cairo_restore(cairo);
    cairo_surface_destroy(source);
}

// The state image (a check box, say) and the image of an item.
void drawImages(TreeView& tree, cairo_t* cairo, const TreeItem& item, const ItemColumns& columns, int top)
{
    // The state image index sits in the TVIS_STATEIMAGEMASK bits; 0 means the item has none.
    int state = static_cast<int>((item.state & TVIS_STATEIMAGEMASK) >> 12);
    if (state > 0) drawListImage(tree, cairo, tree.stateImages, state, columns.stateLeft, top);
    if (tree.normalImages == nullptr) return;
    // The selected flag lets the item show its selected image.
    int index = itemImage(tree, item, (item.state & TVIS_SELECTED) != 0);
    drawListImage(tree, cairo, tree.normalImages, index, columns.imageLeft, top);
}

void drawLabel(TreeView& tree, cairo_t* cairo, const TreeItem& item, const ItemColumns& columns, int top,
               const ItemLook& look)
{
    std::string text = itemText(tree, item);
    SIZE size = measureText(text, look.font);
    // The parent may have given the item a larger font than the control measures it with.
    int width = std::max(columns.textRight - columns.textLeft, static_cast<int>(size.cx) + 4);
    setColour(cairo, look.back);
    cairo_rectangle(cairo, columns.textLeft, top, width, tree.itemHeight);
    cairo_fill(cairo);
    setColour(cairo, look.text);
    // The text starts 2 pixels in, inside the padding that itemColumns adds, and is centred
    // vertically in the row.
    drawText(cairo, columns.textLeft + 2, top + (tree.itemHeight - static_cast<int>(size.cy)) / 2, text, look.font);
}

void paintItem(TreeView& tree, HDC dc, TreeItem& item, const RECT& row, bool perItem)
{
    ItemLook look = askForLook(tree, dc, item, row, perItem);
    if (look.skip) return;
    // With no cairo context for the DC, nothing is drawn for the item.
    DeviceContext* context = findDeviceContext(dc);
    Cairo cairo = context != nullptr ? cairoFor(*context) : nullptr;
    if (cairo == nullptr) return;
    ItemColumns columns = itemColumns(tree, item);
    // Drawn in this order, so that the label covers lines beneath it and the insert mark lies on
    // top.
    drawLines(tree, cairo.get(), item, columns, row.top);
    drawButton(tree, cairo.get(), item, columns, row.top);
    drawImages(tree, cairo.get(), item, columns, row.top);
    drawLabel(tree, cairo.get(), item, columns, row.top, look);
    drawInsertMark(tree, cairo.get(), item, row);
}

void fillBackground(TreeView& tree, HDC dc, const RECT& area)
{
    DeviceContext* context = findDeviceContext(dc);
    Cairo cairo = context != nullptr ? cairoFor(*context) : nullptr;
    if (cairo == nullptr) return;
    // Only the requested area is filled, in the control's back colour.
    setColour(cairo.get(), orDefault(tree.backColour, kWindow));
    cairo_rectangle(cairo.get(), area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_fill(cairo.get());
}

}  // namespace

void paintTree(TreeView& tree, HDC dc, const RECT& area)
{
    // The horizontal scroll is clamped before any column is computed from it.
    clampHorizontal(tree);
    RECT client{};
    GetClientRect(tree.window, &client);
    fillBackground(tree, dc, area);
    NMCUSTOMDRAW start{};
    start.dwDrawStage = CDDS_PREPAINT;
    start.hdc = dc;
    start.rc = client;
    // Items are announced only to a parent that asked for them.
    bool perItem = (notifyParent(tree, NM_CUSTOMDRAW, start.hdr) & CDRF_NOTIFYITEMDRAW) != 0;
    const std::vector<TreeItem*>& rows = visibleRows(tree);
    // Index of the first row in view within the list of shown rows.
    std::size_t first = tree.firstVisible != nullptr ? static_cast<std::size_t>(tree.firstVisible->row) : 0;
    // Only the rows that cross the area are painted: a changed row costs one row.
    int top = std::max(0, static_cast<int>(area.top) / tree.itemHeight) * tree.itemHeight;
    for (std::size_t index = first + static_cast<std::size_t>(top / tree.itemHeight); index < rows.size(); ++index) {
        // Stops at the first row starting below the area or the client area.
        if (top >= area.bottom || top >= client.bottom) break;
        paintItem(tree, dc, *rows[index], RECT{0, top, client.right, top + tree.itemHeight}, perItem);
        top += tree.itemHeight;
    }
    // The scroll bar is painted last, over the rows.
    paintScrollBar(tree, dc);
}

}  // namespace fw
