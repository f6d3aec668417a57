// GBK text laid out and drawn with pango, in a LOGFONTA's face, size and weight.
#pragma once

#include <cairo.h>

#include <string_view>

#include "fw/WinGdi.h"

namespace fw {

// The size the text takes.
SIZE measureText(std::string_view gbk, const LOGFONTA& font);
// Draws the text with its top-left corner at (x, y) in the source colour set on `cairo`.
void drawText(cairo_t* cairo, int x, int y, std::string_view gbk, const LOGFONTA& font);

}  // namespace fw
