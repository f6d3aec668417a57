/*
 * Keeps memory device contexts in a per-thread handle table, each recording its selected bitmap,
 * font and brush handles plus its text and background settings. Drawing calls look up the context
 * and wrap its selected bitmap's pixels in a short-lived cairo context. They draw, then let the
 * Cairo pointer flush and destroy it when it goes out of scope, so the pixels are up to date for
 * GetPixel. A context handle made on one thread is not found on another.
 */
#include "DeviceContext.h"

#include <cstring>

#include "HandleTable.h"

namespace fw {

namespace {

// Contexts, like windows, belong to the thread that made them.
thread_local HandleTable<DeviceContext> t_contexts;

std::uintptr_t value(HDC dc)
{
    return reinterpret_cast<std::uintptr_t>(dc);
}

// Objects that are neither a bitmap nor a font go to the brush slot.
HGDIOBJ& slotFor(DeviceContext& dc, const GdiObject& object)
{
    if (std::holds_alternative<Bitmap>(object)) return dc.bitmap;
    if (std::holds_alternative<Font>(object)) return dc.font;
    return dc.brush;
}

}  // namespace

DeviceContext* findDeviceContext(HDC dc)
{
    return t_contexts.find(value(dc));
}

void CairoDeleter::operator()(cairo_t* cairo) const
{
    cairo_surface_t* surface = cairo_get_target(cairo);
    // Flushing writes any pending cairo drawing into the bitmap's pixel vector before the context
    // goes.
    cairo_surface_flush(surface);
    cairo_destroy(cairo);
}

Cairo cairoFor(DeviceContext& dc)
{
    Bitmap* bitmap = findBitmap(dc.bitmap);
    if (bitmap == nullptr) return nullptr;
    // Cairo draws straight into the bitmap's pixel vector, four bytes per pixel with the top byte
    // unused, so nothing is copied back afterwards.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap->pixels.data()), CAIRO_FORMAT_RGB24,
                                            bitmap->width, bitmap->height, bitmap->width * 4);
    cairo_t* cairo = cairo_create(surface);
    cairo_surface_destroy(surface);  // the context keeps it alive
    return Cairo(cairo);
}

void setColour(cairo_t* cairo, COLORREF colour)
{
    cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

LOGFONTA fontOf(const DeviceContext& dc)
{
    GdiObject* object = findGdiObject(dc.font);
    // A missing or non-font handle falls back to the default description below.
    if (auto* font = object != nullptr ? std::get_if<Font>(object) : nullptr) return font->description;
    LOGFONTA standard{};
    standard.lfHeight = -12;
    standard.lfWeight = FW_NORMAL;
    standard.lfCharSet = GB2312_CHARSET;
    std::strcpy(standard.lfFaceName, "WenQuanYi Zen Hei");
    return standard;
}

}  // namespace fw

using fw::DeviceContext;

HDC CreateCompatibleDC(HDC)
{
    return reinterpret_cast<HDC>(fw::t_contexts.add(std::make_unique<DeviceContext>()));
}

BOOL DeleteDC(HDC dc)
{
    return fw::t_contexts.remove(fw::value(dc)) != nullptr;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    DeviceContext* context = fw::findDeviceContext(dc);
    fw::GdiObject* selected = fw::findGdiObject(object);
    if (context == nullptr || selected == nullptr) return nullptr;
    // Selecting an object replaces only the slot of its own kind and returns the handle it held,
    // which is null when nothing was selected.
    HGDIOBJ& slot = fw::slotFor(*context, *selected);
    HGDIOBJ previous = slot;
    slot = object;
    return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind)
{
    DeviceContext* context = fw::findDeviceContext(dc);
    if (context == nullptr) return nullptr;
    if (kind == OBJ_BITMAP) return context->bitmap;
    if (kind == OBJ_FONT) return context->font;
    return kind == OBJ_BRUSH ? context->brush : nullptr;
}

COLORREF SetTextColor(HDC dc, COLORREF colour)
{
    DeviceContext* context = fw::findDeviceContext(dc);
    if (context == nullptr) return CLR_NONE;
    // The swap leaves the old colour in the parameter, which is returned as the previous one.
    std::swap(context->textColour, colour);
    return colour;
}

COLORREF SetBkColor(HDC dc, COLORREF colour)
{
    DeviceContext* context = fw::findDeviceContext(dc);
    if (context == nullptr) return CLR_NONE;
    std::swap(context->backColour, colour);
    return colour;
}

int SetBkMode(HDC dc, int mode)
{
    DeviceContext* context = fw::findDeviceContext(dc);
    // Modes other than TRANSPARENT and OPAQUE leave the context as it was and return 0.
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    std::swap(context->backMode, mode);
    return mode;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* context = fw::findDeviceContext(dc);
    fw::GdiObject* object = fw::findGdiObject(brush);
    auto* solid = object != nullptr ? std::get_if<fw::Brush>(object) : nullptr;
    if (context == nullptr || rect == nullptr || solid == nullptr) return 0;
    fw::Cairo cairo = fw::cairoFor(*context);
    if (cairo == nullptr) return 0;
    fw::setColour(cairo.get(), solid->colour);
    // Width and height come from the edges: {2,3,10,7} fills 8 by 4 pixels.
    cairo_rectangle(cairo.get(), rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    cairo_fill(cairo.get());
    return 1;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    DeviceContext* context = fw::findDeviceContext(dc);
    fw::Bitmap* bitmap = context != nullptr ? fw::findBitmap(context->bitmap) : nullptr;
    if (bitmap == nullptr || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return CLR_NONE;
    std::uint32_t pixel = bitmap->at(x, y);
    // Pixels hold 0x00RRGGBB, so 0x00FF8000 gives RGB(255, 128, 0).
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}
