// The tree view paints real pixels: custom draw colours, bold strokes, a PNG on disk.
#include <cstdint>
#include <cstring>
#include <fstream>

#include "TreeViewFixture.h"
#include "fw/WindowPicture.h"
#include "support/TempDir.h"

namespace {

// Adds a helper that sets an item bold.
class TreeViewPaintTest : public TreeViewTest {
protected:
    void setBold(HTREEITEM item)
    {
        // stateMask and state are both TVIS_BOLD, so only the bold bit changes.
        TVITEMA bold{TVIF_STATE, item, TVIS_BOLD, TVIS_BOLD, nullptr, 0, 0, 0, 0, 0};
        send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&bold));
    }
};

TEST_F(TreeViewPaintTest, AnItemTheParentColoursRedIsPaintedRed)
{
    HTREEITEM plain = insert(TVI_ROOT, "\xd6\xd0\xce\xc4 plain");
    // The fourth argument becomes the item's lParam, which the custom-draw hook tests below.
    HTREEITEM red = insert(TVI_ROOT, "\xd6\xd0\xce\xc4 red", TVI_LAST, 1);
    std::vector<DWORD> stages;
    // Answering CDRF_NOTIFYITEMDRAW at the prepaint stage asks for one item-prepaint call for each
    // item, so two items give the three stages checked below.
    customDraw = [&](NMTVCUSTOMDRAW& draw) -> LRESULT {
        stages.push_back(draw.nmcd.dwDrawStage);
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        // Only the item whose lParam is 1 gets red text. Every other item is drawn as usual.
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
    // Answering CDRF_DODEFAULT at the prepaint stage asks for no item calls, so the hook runs
    // once.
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
    // Bold must leave more than 10% more dark pixels. For example, 1000 plain gives a limit of
    // 1100.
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
    // Reads the pixel one in from the label's top-left corner: row y starts at y * bmWidth, and
    // the top byte is masked off.
    auto* pixels = static_cast<const std::uint32_t*>(bitmap.bmBits);
    EXPECT_EQ(pixels[static_cast<std::size_t>(selected.top + 1) * bitmap.bmWidth + selected.left + 1] & 0xFFFFFF,
              0x0078D7u);
    TempDir dir;
    std::string path = dir.path() + "/tree.png";
    // The file's first eight bytes must be the PNG signature.
    ASSERT_TRUE(QzSaveBitmapPng(picture, path.c_str()));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0);
    DeleteObject(picture);
    // Once DeleteObject has run, the handle is stale and saving from it fails.
    EXPECT_FALSE(QzSaveBitmapPng(picture, path.c_str()));
}

TEST_F(TreeViewPaintTest, TheDropTargetShowsAsSelectedAndTheInsertMarkAsALine)
{
    FixtureTree t = fixtureTree();
    // Reads one pixel, masked to its low 24 bits, at x, y of a rendered picture.
    auto pixel = [](HBITMAP picture, LONG x, LONG y) {
        BITMAP bitmap{};
        GetObjectA(picture, sizeof bitmap, &bitmap);
        return static_cast<const std::uint32_t*>(bitmap.bmBits)[static_cast<std::size_t>(y) * bitmap.bmWidth + x] &
               0xFFFFFF;
    };
    EXPECT_TRUE(send(TVM_SELECTITEM, TVGN_DROPHILITE, t.A3));
    // The insert mark starts black. Setting a colour returns the previous one.
    EXPECT_EQ(send(TVM_GETINSERTMARKCOLOR, 0, LPARAM{0}), static_cast<LRESULT>(RGB(0, 0, 0)));
    EXPECT_EQ(send(TVM_SETINSERTMARKCOLOR, 0, static_cast<LPARAM>(RGB(255, 0, 0))), static_cast<LRESULT>(RGB(0, 0, 0)));
    EXPECT_EQ(send(TVM_GETINSERTMARKCOLOR, 0, LPARAM{0}), static_cast<LRESULT>(RGB(255, 0, 0)));
    struct Case {
        BOOL after;
        HTREEITEM item;
        bool markOnTop;  // the line at the top of the item's row, else at its bottom
    };
    // With after FALSE the mark is drawn along the top of B's row; with TRUE, along its bottom.
    for (const Case& c : {Case{FALSE, t.B, true}, Case{TRUE, t.B, false}}) {
        EXPECT_TRUE(send(TVM_SETINSERTMARK, static_cast<WPARAM>(c.after), c.item));
        HBITMAP picture = QzRenderWindow(tree);
        RECT drop = textRect(t.A3);
        EXPECT_EQ(pixel(picture, drop.left + 1, drop.top + 1), 0x0078D7u);  // the selection's colour
        RECT marked = textRect(c.item);
        // The sample point lies right of the label, where the mark line runs but no text is drawn.
        LONG x = marked.right + 5;
        EXPECT_EQ(pixel(picture, x, c.markOnTop ? marked.top : marked.bottom - 1), 0xFF0000u) << c.after;
        EXPECT_EQ(pixel(picture, x, c.markOnTop ? marked.bottom - 1 : marked.top), 0xFFFFFFu) << c.after;
        DeleteObject(picture);
    }
    // Deleting the marked item takes the mark away; a stale handle is refused.
    send(TVM_DELETEITEM, 0, t.B);
    DeleteObject(QzRenderWindow(tree));  // paints without the freed item
    // The deleted item's handle is refused for the mark, while a null handle clears it and
    // succeeds.
    EXPECT_FALSE(send(TVM_SETINSERTMARK, 0, t.B));
    EXPECT_TRUE(send(TVM_SETINSERTMARK, 0, HTREEITEM{}));
}

}  // namespace
