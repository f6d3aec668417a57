// A memory device context and the drawing it does onto its selected bitmap through cairo.
#pragma once

#include <cairo.h>

#include <memory>

#include "GdiObjects.h"

namespace fw {

struct DeviceContext {
    HBITMAP bitmap = nullptr;
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backColour = RGB(255, 255, 255);
    int backMode = OPAQUE;
};

DeviceContext* findDeviceContext(HDC dc);

// A cairo context drawing onto the context's bitmap; null without a bitmap.
struct CairoDeleter {
    void operator()(cairo_t* cairo) const;
};
using Cairo = std::unique_ptr<cairo_t, CairoDeleter>;
Cairo cairoFor(DeviceContext& dc);

void setColour(cairo_t* cairo, COLORREF colour);

// The font a context draws with: its selected font, else the default one.
LOGFONTA fontOf(const DeviceContext& dc);

}  // namespace fw
