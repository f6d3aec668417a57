// Painting a tree picture into a PNG a band of rows at a time: memory holds one band, never
// the whole picture, however many rows the structure shows.
#pragma once

#include <string>

#include "PngStream.h"
#include "TreePicture.h"

namespace qztree {

// The painter's limit: cairo draws on surfaces of at most this many pixels a side. Bands
// are never taller, so it limits the picture's width alone.
inline constexpr int kMaxSurfaceSide = 32767;
// A PNG's limit on either side.
inline constexpr long long kMaxPngSide = 2147483647;

// Throws PictureError, giving the picture's size and the limit, when it is wider than the
// painter draws or taller than a PNG holds. Called before anything is painted.
void CheckPictureSize(const TreePicture& picture);

// The rows painted at a time: as many as fit in 16 MiB of pixels and in a surface's height,
// at least one.
int RowsPerBand(const TreePicture& picture);

// Paints every shown row, band by band, into `png`, and finishes it. Throws PictureError
// when the control cannot paint a band or the file cannot be written.
void WritePicture(TreePicture& picture, PngStream& png);

}  // namespace qztree
