// qztree render as a program: the picture it writes, painted a band of rows at a time with
// memory bounded by the band, and pictures too large to paint refused before any painting.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "PictureBands.h"
#include "qztree/ToolRun.h"
#include "support/FileContent.h"

namespace {

using namespace qztree;

// Enough for the tool's libraries, fonts and one band; far less than the pictures below.
constexpr std::size_t kAddressSpace = 384u << 20;

// A name that makes rows some hundreds of pixels wide.
const std::string kLongName = "a part with a name long enough to make the rows of the picture wide";

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The pure colour a pixel is nearest, as 'r', 'g' or 'b'; 0 for greys and white.
char hueOf(std::uint32_t pixel)
{
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    if (r > g + 80 && r > b + 80) return 'r';
    if (g > r + 80 && g > b + 80) return 'g';
    if (b > r + 80 && b > g + 80) return 'b';
    return 0;
}

// The hues seen in the picture's row of items `row`, each once, in the order r, g, b.
std::string huesOfRow(cairo_surface_t* picture, int row, int rowHeight)
{
    const unsigned char* data = cairo_image_surface_get_data(picture);
    int stride = cairo_image_surface_get_stride(picture);
    bool seen[3] = {false, false, false};
    for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < cairo_image_surface_get_width(picture); ++x) {
            char hue = hueOf(pixels[x]);
            if (hue != 0) seen[hue == 'r' ? 0 : hue == 'g' ? 1 : 2] = true;
        }
    }
    return std::string(seen[0] ? "r" : "") + (seen[1] ? "g" : "") + (seen[2] ? "b" : "");
}

// The width and height a PNG file's header gives.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& png)
{
    auto bigEndian = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(png[at])) << 24 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 3]));
    };
    return {bigEndian(16), bigEndian(20)};
}

TEST_F(QzTreeToolTest, RendersAPictureAndSaysSo)
{
    std::string csv = write("s.csv", kStructureHeader + ",1,1,总成,#C00000,1\n1,1,1-2,零件,,\n");
    ToolRun result = run({"render", csv, "--out", dir / "t.png"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("rendered 2 items (2 rows shown)"), std::string::npos);
    Surface picture(cairo_image_surface_create_from_png((dir / "t.png").c_str()));
    ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(huesOfRow(picture.get(), 0, 18), "r");
    EXPECT_EQ(huesOfRow(picture.get(), 1, 18), "");
}

TEST_F(QzTreeToolTest, ExitStatusTellsUsageFromStructureErrors)
{
    std::string bad = write("bad.csv", kStructureHeader + ",1,A,a,,\nZ,1,B,b,,\n");
    ToolRun missing = run({"render", bad, "--out", dir / "t.png"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("bad.csv:3: parent 'Z'"), std::string::npos) << missing.err;
    EXPECT_EQ(run({"render", bad}).status, 2);  // no --out
    EXPECT_EQ(run({"render", bad, "--out", "x.png", "--order", "size"}).status, 2);
    EXPECT_EQ(run({"draw"}).status, 2);
    ToolRun help = run({"render", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("examples:"), std::string::npos);
}

// The colour of row `row` among red, green and blue: scattered, so that no shift of rows
// keeps every row's colour.
int hueIndex(int row)
{
    return static_cast<int>((static_cast<std::uint32_t>(row) * 2654435761u) >> 16) % 3;
}

// Rows in scattered colours over several bands and a shorter last one: each row of the
// picture shows its own item's colour, so no band is shifted or repeated.
TEST_F(QzTreeToolTest, BandsFollowOneAnotherRowByRow)
{
    const char* colours[] = {"#FF0000", "#00FF00", "#0000FF"};
    std::string body = ",1,1,top,,\n";
    // Fewer rows than cairo's PNG reader takes (32767 pixels), wide enough for several bands.
    for (int i = 1; i < 1500; ++i)
        body +=
            "1," + std::to_string(i) + ",1-" + std::to_string(i) + "," + kLongName + "," + colours[hueIndex(i)] + ",\n";
    std::string csv = write("s.csv", kStructureHeader + body);
    TreePicture expected(BuildStructure(ReadStructureFile(csv), ChildOrder::CodeNum, "s.csv"), 0);
    int perBand = RowsPerBand(expected);
    ASSERT_GT(expected.shownRows(), 2 * perBand);
    ASSERT_NE(expected.shownRows() % perBand, 0);
    ASSERT_EQ(run({"render", csv, "--out", dir / "t.png"}).status, 0);
    Surface picture(cairo_image_surface_create_from_png((dir / "t.png").c_str()));
    ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture.get()), expected.width());
    ASSERT_EQ(cairo_image_surface_get_height(picture.get()), expected.height());
    for (int row = 1; row < expected.shownRows(); ++row)
        ASSERT_EQ(huesOfRow(picture.get(), row, expected.rowHeight()), std::string(1, "rgb"[hueIndex(row)]))
            << "row " << row;
}

TEST_F(QzTreeToolTest, APictureFarLargerThanMemoryAllowsIsWrittenInBands)
{
    if (SanitizerReservesAddressSpace()) GTEST_SKIP() << "the sanitizer's reservations exceed any limit";
    std::string body = ",1,1,top,,\n";
    for (int i = 1; i < 20000; ++i)
        body += "1," + std::to_string(i) + ",1-" + std::to_string(i) + "," + kLongName + ",,\n";
    std::string csv = write("s.csv", kStructureHeader + body);
    // A first render without a limit: the font library builds any cache it lacks in memory,
    // which is not what this test measures.
    ASSERT_EQ(run({"render", write("small.csv", kStructureHeader + ",1,1,top,,\n"), "--out", dir / "small.png"}).status,
              0);
    ToolRun result = run({"render", csv, "--out", dir / "t.png"}, kAddressSpace);
    ASSERT_EQ(result.status, 0) << result.err;
    std::string png = ReadFile(dir / "t.png");
    auto [width, height] = pngSize(png);
    EXPECT_EQ(height, 20000u * 18);
    EXPECT_GT(4ull * width * height, kAddressSpace);  // the whole picture would not fit
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

struct TooLargeCase {
    const char* name;
    std::string body;
    long height;  // the picture's height, which the message gives with its width
};

class PictureTooLargeTest : public QzTreeToolTest, public ::testing::WithParamInterface<TooLargeCase> {};

TEST_P(PictureTooLargeTest, IsRefusedWithItsSizeAndTheLimitBeforePainting)
{
    std::string csv = write("s.csv", kStructureHeader + GetParam().body);
    ToolRun result = run({"render", csv, "--out", dir / "t.png"}, SanitizerReservesAddressSpace() ? 0 : kAddressSpace);
    EXPECT_EQ(result.status, 1);
    std::size_t at = result.err.find("the picture would be ");
    ASSERT_NE(at, std::string::npos) << result.err;
    long width = 0;
    long height = 0;
    ASSERT_EQ(std::sscanf(result.err.c_str() + at, "the picture would be %ldx%ld pixels", &width, &height), 2);
    EXPECT_GT(width, 32767);
    EXPECT_EQ(height, GetParam().height);
    EXPECT_NE(result.err.find("pixels, wider than the 32767 pixels the painter draws"), std::string::npos)
        << result.err;
    EXPECT_EQ(entries(), std::vector<std::string>{"s.csv"});
}

std::string chain(int levels)
{
    std::string body = ",1,c0,top,,\n";
    for (int i = 1; i < levels; ++i) body += "c" + std::to_string(i - 1) + ",1,c" + std::to_string(i) + ",part,,\n";
    return body;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureTooLargeTest,
                         ::testing::Values(TooLargeCase{"aChainDeeperThanAnyStack", chain(100000), 100000 * 18},
                                           TooLargeCase{"aLongName", ",1,A," + std::string(4000, 'W') + ",,\n", 18}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
