// The GDI objects of the process (bitmaps, brushes, fonts), kept in one table under a lock.
// One object is used by one thread at a time.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "fw/WinGdi.h"

namespace fw {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xXXRRGGBB (top byte unused), row by row, top row first

    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct Brush {
    COLORREF colour;
};

struct Font {
    LOGFONTA description;
};

using GdiObject = std::variant<Bitmap, Brush, Font>;

HGDIOBJ addGdiObject(GdiObject object);
// The object of a handle, or null; the pointer is good until the object is deleted.
GdiObject* findGdiObject(HGDIOBJ handle);
Bitmap* findBitmap(HBITMAP handle);
// A bitmap of that size, all pixels 0; owned by the caller until DeleteObject.
HBITMAP newBitmap(int width, int height);

}  // namespace fw
