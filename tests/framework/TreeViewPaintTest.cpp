// The tree view paints real pixels: custom draw colours, bold strokes, a PNG on disk.
#include <cstdint>
#include <cstring>
#include <fstream>

#include "TreeViewFixture.h"
#include "fw/WindowPicture.h"
#include "support/TempDir.h"

namespace {

struct Ink {
    int red = 0;   // pixels clearly red
    int dark = 0;  // darkness summed over the area, 0 to 255 a pixel
};

// What was painted inside `area` of a rendered picture.
Ink inkIn(HBITMAP picture, const RECT& area)
{
    BITMAP bitmap{};
    GetObjectA(picture, sizeof bitmap, &bitmap);
    auto* pixels = static_cast<const std::uint32_t*>(bitmap.bmBits);
    Ink ink;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            std::uint32_t p = pixels[static_cast<std::size_t>(y) * bitmap.bmWidth + x];
            int r = (p >> 16) & 0xFF;
            int g = (p >> 8) & 0xFF;
            int b = p & 0xFF;
            if (r > 150 && g < 100 && b < 100) ++ink.red;
            ink.dark += 255 - (r + g + b) / 3;
        }
    }
    return ink;
}

class TreeViewPaintTest : public TreeViewTest {
protected:
    RECT textRect(HTREEITEM item)
    {
        RECT rect;
        std::memcpy(&rect, &item, sizeof item);
        EXPECT_TRUE(send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }

    void setBold(HTREEITEM item)
    {
        TVITEMA bold{TVIF_STATE, item, TVIS_BOLD, TVIS_BOLD, nullptr, 0, 0, 0, 0, 0};
        send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&bold));
    }
};

TEST_F(TreeViewPaintTest, AnItemTheParentColoursRedIsPaintedRed)
{
    HTREEITEM plain = insert(TVI_ROOT, "\xd6\xd0\xce\xc4 plain");
    HTREEITEM red = insert(TVI_ROOT, "\xd6\xd0\xce\xc4 red", TVI_LAST, 1);
    std::vector<DWORD> stages;
    customDraw = [&](NMTVCUSTOMDRAW& draw) -> LRESULT {
        stages.push_back(draw.nmcd.dwDrawStage);
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.lItemlParam == 1) draw.clrText = RGB(255, 0, 0);
        return CDRF_DODEFAULT;
    };
    HBITMAP picture = QzRenderWindow(tree);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT}));
    Ink redInk = inkIn(picture, textRect(red));
    Ink plainInk = inkIn(picture, textRect(plain));
    EXPECT_GT(redInk.red, 10);
    EXPECT_EQ(plainInk.red, 0);
    EXPECT_GT(plainInk.dark, 1000);  // the plain text is there, in black
    DeleteObject(picture);
}

TEST_F(TreeViewPaintTest, WithoutAskingForItemsTheParentHearsOnlyThePrepaint)
{
    insert(TVI_ROOT, "one");
    insert(TVI_ROOT, "two");
    int calls = 0;
    customDraw = [&](NMTVCUSTOMDRAW&) -> LRESULT {
        ++calls;
        return CDRF_DODEFAULT;
    };
    DeleteObject(QzRenderWindow(tree));
    EXPECT_EQ(calls, 1);
}

TEST_F(TreeViewPaintTest, BoldTextHasHeavierStrokesThanTheSameTextPlain)
{
    HTREEITEM plain = insert(TVI_ROOT, "Heavy \xd6\xd0\xce\xc4");
    HTREEITEM bold = insert(TVI_ROOT, "Heavy \xd6\xd0\xce\xc4");
    setBold(bold);
    HBITMAP picture = QzRenderWindow(tree);
    Ink plainInk = inkIn(picture, textRect(plain));
    Ink boldInk = inkIn(picture, textRect(bold));
    EXPECT_GT(boldInk.dark, plainInk.dark * 11 / 10);
    DeleteObject(picture);
}

TEST_F(TreeViewPaintTest, SelectionIsHighlightedAndAPictureIsWrittenAsPng)
{
    FixtureTree t = fixtureTree();
    send(TVM_SELECTITEM, TVGN_CARET, t.A2);
    HBITMAP picture = QzRenderWindow(tree);
    RECT selected = textRect(t.A2);
    BITMAP bitmap{};
    GetObjectA(picture, sizeof bitmap, &bitmap);
    auto* pixels = static_cast<const std::uint32_t*>(bitmap.bmBits);
    EXPECT_EQ(pixels[static_cast<std::size_t>(selected.top + 1) * bitmap.bmWidth + selected.left + 1] & 0xFFFFFF,
              0x0078D7u);
    TempDir dir;
    std::string path = dir.path() + "/tree.png";
    ASSERT_TRUE(QzSaveBitmapPng(picture, path.c_str()));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0);
    DeleteObject(picture);
    EXPECT_FALSE(QzSaveBitmapPng(picture, path.c_str()));
}

}  // namespace
