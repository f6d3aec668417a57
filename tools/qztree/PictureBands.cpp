#include "PictureBands.h"

#include <algorithm>
#include <cstdint>

#include "PictureError.h"

namespace qztree {

namespace {

// The pixels one band may hold, 4 bytes each.
constexpr long long kBandBytes = 16 << 20;

// A painted band, deleted when it has been written or the writing failed.
struct Band {
    HBITMAP bitmap;
    ~Band()
    {
        if (bitmap != nullptr) DeleteObject(bitmap);
    }
};

// Writes the rows of a painted band to the PNG; `rows` pixel rows of it.
void writeBand(HBITMAP band, int rows, PngStream& png)
{
    BITMAP info{};
    if (band == nullptr || GetObjectA(band, sizeof info, &info) == 0)
        throw PictureError("the tree control could not paint its picture");
    const auto* pixels = static_cast<const std::uint32_t*>(info.bmBits);
    for (int y = 0; y < rows; ++y) png.addRow(pixels + static_cast<std::size_t>(y) * info.bmWidth);
}

}  // namespace

int RowsPerBand(const TreePicture& picture)
{
    long long rowBytes = 4LL * picture.width() * picture.rowHeight();
    long long rows = std::min(kBandBytes / rowBytes, static_cast<long long>(kMaxSurfaceSide / picture.rowHeight()));
    return static_cast<int>(std::max(rows, 1LL));
}

void CheckPictureSize(const TreePicture& picture)
{
    std::string size = std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + " pixels";
    if (picture.width() > kMaxSurfaceSide)
        throw PictureError("the picture would be " + size + ", wider than the " + std::to_string(kMaxSurfaceSide) +
                           " pixels the painter draws");
    if (picture.height() > kMaxPngSide)
        throw PictureError("the picture would be " + size + ", taller than the " + std::to_string(kMaxPngSide) +
                           " pixels a PNG holds");
}

void WritePicture(TreePicture& picture, PngStream& png)
{
    int perBand = RowsPerBand(picture);
    CTreeCursor row = picture.tree().GetRootItem();
    int left = std::max(picture.shownRows(), 1);  // an empty tree is one blank row
    while (left > 0) {
        int count = std::min(perBand, left);
        Band band{picture.paintRows(row, count)};
        writeBand(band.bitmap, count * picture.rowHeight(), png);
        for (int i = 0; i < count && row; ++i) row = row.GetNextVisible();
        left -= count;
    }
    png.finish();
}

}  // namespace qztree
