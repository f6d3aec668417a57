/*
 * Turns GBK text into pango layouts on cairo, using a LOGFONTA's face, pixel height and weight,
 * and serves TextOutA and GetTextExtentPoint32A through measureText and drawText. Each call builds
 * a fresh layout with layoutFor, which converts the text to UTF-8 first. Measuring draws on a
 * per-thread 1×1 scratch surface, while drawing goes to the device context's cairo in whatever
 * source colour is set, so callers set the colour before each draw.
 */
#include "TextDrawing.h"

#include <pango/pangocairo.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "DeviceContext.h"
#include "fw/Gbk.h"

namespace fw {

namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Text that is not valid GBK is drawn with each byte of 0x80 or above shown as '?'.
std::string utf8Of(std::string_view gbk)
{
    std::string utf8;
    if (GbkToUtf8(gbk, utf8)) return utf8;
    std::string ascii(gbk);
    for (char& c : ascii) {
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
    return ascii;
}

Layout layoutFor(cairo_t* cairo, std::string_view gbk, const LOGFONTA& font)
{
    Layout layout(pango_cairo_create_layout(cairo));
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.lfFaceName[0] != 0 ? font.lfFaceName : "WenQuanYi Zen Hei");
    // Both signs of lfHeight are read as a pixel height: -16 and 16 both give 16 pixels, that is
    // 16 × PANGO_SCALE pango units; 0 gives 12.
    int pixels = font.lfHeight != 0 ? std::abs(static_cast<int>(font.lfHeight)) : 12;
    pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
    // Only FW_BOLD and heavier turn bold, so FW_SEMIBOLD stays normal.
    pango_font_description_set_weight(description, font.lfWeight >= FW_BOLD ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout.get(), description);
    // The layout keeps its own copy of the description, so ours is freed at once.
    pango_font_description_free(description);
    std::string utf8 = utf8Of(gbk);
    pango_layout_set_text(layout.get(), utf8.c_str(), static_cast<int>(utf8.size()));
    return layout;
}

}  // namespace

SIZE measureText(std::string_view gbk, const LOGFONTA& font)
{
    // A small scratch surface per thread serves for measuring.
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    // Made once per thread on first use and kept for the thread's life; each call still creates
    // and destroys its own cairo context on it.
    thread_local std::unique_ptr<cairo_surface_t, SurfaceDeleter> scratch(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    cairo_t* cairo = cairo_create(scratch.get());
    int width = 0;
    int height = 0;
    // The layout is a temporary, released once its pixel size has been read.
    pango_layout_get_pixel_size(layoutFor(cairo, gbk, font).get(), &width, &height);
    cairo_destroy(cairo);
    return {width, height};
}

void drawText(cairo_t* cairo, int x, int y, std::string_view gbk, const LOGFONTA& font)
{
    Layout layout = layoutFor(cairo, gbk, font);
    cairo_move_to(cairo, x, y);
    pango_cairo_show_layout(cairo, layout.get());
}

}  // namespace fw

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length)
{
    fw::DeviceContext* context = fw::findDeviceContext(dc);
    if (context == nullptr || text == nullptr || length < 0) return FALSE;
    fw::Cairo cairo = fw::cairoFor(*context);
    if (cairo == nullptr) return FALSE;
    std::string_view gbk(text, static_cast<std::size_t>(length));
    LOGFONTA font = fw::fontOf(*context);
    // The background box is the measured size, the same one GetTextExtentPoint32A reports. It is
    // filled before the text so the text lands on top, and the source colour must then be set
    // again for the text.
    if (context->backMode == OPAQUE) {
        SIZE size = fw::measureText(gbk, font);
        fw::setColour(cairo.get(), context->backColour);
        cairo_rectangle(cairo.get(), x, y, size.cx, size.cy);
        cairo_fill(cairo.get());
    }
    fw::setColour(cairo.get(), context->textColour);
    fw::drawText(cairo.get(), x, y, gbk, font);
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size)
{
    fw::DeviceContext* context = fw::findDeviceContext(dc);
    if (context == nullptr || text == nullptr || length < 0 || size == nullptr) return FALSE;
    *size = fw::measureText(std::string_view(text, static_cast<std::size_t>(length)), fw::fontOf(*context));
    return TRUE;
}
