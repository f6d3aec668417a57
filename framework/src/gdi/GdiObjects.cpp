/*
 * Holds every GDI object (bitmap, brush or font) in one process-wide handle table guarded by a
 * mutex, unlike device contexts, which are per thread. The create functions move an object into
 * the table and return its key as the handle; lookups and DeleteObject take the same lock.
 */
#include "GdiObjects.h"

#include <cstring>
#include <mutex>

#include "HandleTable.h"

namespace fw {

namespace {

struct GdiTable {
    std::mutex lock;
    HandleTable<GdiObject> objects;
};

GdiTable& table()
{
    // Built on first use, so the table exists before any object is created.
    static GdiTable instance;
    return instance;
}

std::uintptr_t value(HGDIOBJ handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

HGDIOBJ addGdiObject(GdiObject object)
{
    GdiTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    return reinterpret_cast<HGDIOBJ>(t.objects.add(std::make_unique<GdiObject>(std::move(object))));
}

GdiObject* findGdiObject(HGDIOBJ handle)
{
    GdiTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.objects.find(value(handle));
}

Bitmap* findBitmap(HBITMAP handle)
{
    GdiObject* object = findGdiObject(handle);
    return object != nullptr ? std::get_if<Bitmap>(object) : nullptr;
}

HBITMAP newBitmap(int width, int height)
{
    // The product is taken in size_t so that a large bitmap such as 50000 by 50000 does not
    // overflow int.
    Bitmap bitmap{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0)};
    return addGdiObject(std::move(bitmap));
}

}  // namespace fw

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // Only single-plane 32-bit bitmaps are made; any other format gives null.
    if (width <= 0 || height <= 0 || planes != 1 || bitsPerPixel != 32) return nullptr;
    HBITMAP handle = fw::newBitmap(width, height);
    fw::Bitmap* bitmap = fw::findBitmap(handle);
    // bits must hold width * height 32-bit pixels; without it the bitmap stays zeroed.
    if (bits != nullptr) std::memcpy(bitmap->pixels.data(), bits, bitmap->pixels.size() * sizeof(std::uint32_t));
    return handle;
}

BOOL DeleteObject(HGDIOBJ object)
{
    fw::GdiTable& t = fw::table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.objects.remove(fw::value(object)) != nullptr;
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    return fw::addGdiObject(fw::Brush{colour});
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    return font != nullptr ? fw::addGdiObject(fw::Font{*font}) : nullptr;
}

int GetObjectA(HGDIOBJ handle, int size, void* buffer)
{
    fw::GdiObject* object = fw::findGdiObject(handle);
    if (object == nullptr || buffer == nullptr) return 0;
    if (auto* bitmap = std::get_if<fw::Bitmap>(object)) {
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        // Rows are width * 4 bytes, and bmBits points into the table's own pixel storage.
        BITMAP description{0, bitmap->width, bitmap->height, bitmap->width * 4, 1, 32, bitmap->pixels.data()};
        std::memcpy(buffer, &description, sizeof description);
        return sizeof description;
    }
    if (auto* font = std::get_if<fw::Font>(object)) {
        if (size < static_cast<int>(sizeof(LOGFONTA))) return 0;
        std::memcpy(buffer, &font->description, sizeof(LOGFONTA));
        return sizeof(LOGFONTA);
    }
    // Brushes have no description to copy, so they report 0 as a missing handle does.
    return 0;
}
