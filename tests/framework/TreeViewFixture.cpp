/*
 * Runs each tree-view test against a hidden parent made by TestWindows. SetUp replaces the
 * parent's procedure with parentProcedure and keeps the old one in m_parentBase. parentProcedure
 * finds the fixture through a thread-local pointer, logs every WM_NOTIFY through record, and
 * answers it from customDraw or m_answers when either applies. Everything else goes to the old
 * procedure, which logs and defaults as TestWindows does. The item helpers are thin SendMessageA
 * wrappers on the tree, and inkIn measures rendered pixels.
 */
#include "TreeViewFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

thread_local TreeViewTest* t_fixture = nullptr;

}  // namespace

void TreeViewTest::SetUp()
{
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    parent = windows.topLevel(400, 300);
    // Set before the procedure is swapped, so parentProcedure finds the fixture from its first
    // message on.
    t_fixture = this;
    m_parentBase = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TreeViewTest::parentProcedure)));
    // Ten rows of 18 pixels give a tree 200 wide and 180 tall.
    remakeTree(10);
}

void TreeViewTest::TearDown()
{
    // t_fixture is cleared only after the parent and its child tree are gone, because their
    // destruction still sends messages through parentProcedure.
    DestroyWindow(parent);
    t_fixture = nullptr;
}

void TreeViewTest::remakeTree(int rows, DWORD style)
{
    // Only the first call, from SetUp, finds tree null.
    if (tree != nullptr) DestroyWindow(tree);
    // The height assumes the default row height of 18 pixels. The id lets parentProcedure check
    // where notifications come from.
    tree = CreateWindowExA(0, WC_TREEVIEWA, "", style, 0, 0, 200, rows * 18, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTreeId)), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(tree, nullptr);
    forget();
}

FixtureTree TreeViewTest::fixtureTree()
{
    FixtureTree t{};
    t.A = insert(TVI_ROOT, "A");
    t.A1 = insert(t.A, "A1");
    t.A2 = insert(t.A, "A2");
    t.A2a = insert(t.A2, "A2a");
    t.A3 = insert(t.A, "A3");
    t.B = insert(TVI_ROOT, "B");
    t.B1 = insert(t.B, "B1");
    t.C = insert(TVI_ROOT, "C");
    // Expanding sends expanding and expanded notifications, which the forget() below drops.
    send(TVM_EXPAND, TVE_EXPAND, t.A);
    send(TVM_EXPAND, TVE_EXPAND, t.A2);
    forget();
    return t;
}

HTREEITEM TreeViewTest::insert(HTREEITEM parentItem, const char* label, HTREEITEM after, LPARAM data)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = parentItem;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(label);
    insert.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(send(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

HTREEITEM TreeViewTest::next(UINT relation, HTREEITEM item)
{
    return reinterpret_cast<HTREEITEM>(send(TVM_GETNEXTITEM, relation, item));
}

std::string TreeViewTest::text(HTREEITEM item)
{
    // Prefilled so that a successful call writing no text still gives something. A refused handle
    // gives "(no item)" instead, which keeps failure messages readable.
    char buffer[256] = "(none)";
    TVITEMA fields{};
    fields.mask = TVIF_TEXT;
    fields.hItem = item;
    fields.pszText = buffer;
    fields.cchTextMax = sizeof buffer;
    if (!send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&fields))) return "(no item)";
    return buffer;
}

UINT TreeViewTest::state(HTREEITEM item, UINT mask)
{
    return static_cast<UINT>(SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

std::vector<UINT> TreeViewTest::codes() const
{
    std::vector<UINT> kept;
    for (const TreeNotification& n : m_notifications) kept.push_back(n.code);
    return kept;
}

void TreeViewTest::record(const NMHDR& header)
{
    // Codes not listed below keep only the code, with zeros in tree and an empty text.
    TreeNotification note{header.code, {}, {}};
    switch (header.code) {
        case TVN_SELCHANGINGA:
        case TVN_SELCHANGEDA:
        case TVN_ITEMEXPANDINGA:
        case TVN_ITEMEXPANDEDA:
        case TVN_DELETEITEMA:
            note.tree = reinterpret_cast<const NMTREEVIEWA&>(header);
            break;
        case TVN_BEGINLABELEDITA:
        case TVN_ENDLABELEDITA: {
            // Label-editing notifications carry one item rather than an old and new pair, so only
            // itemNew is filled.
            const auto& info = reinterpret_cast<const NMTVDISPINFOA&>(header);
            note.tree.itemNew = info.item;
            // A cancelled edit has a null pszText.
            note.text = info.item.pszText != nullptr ? info.item.pszText : "(null)";
            break;
        }
    }
    m_notifications.push_back(note);
}

LRESULT CALLBACK TreeViewTest::parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TreeViewTest* self = t_fixture;
    if (message == WM_NOTIFY) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        // Every notification is expected from the tree, id 100, and the id arrives both in the
        // header and in wParam.
        EXPECT_EQ(header.idFrom, static_cast<UINT_PTR>(kTreeId));
        EXPECT_EQ(wParam, static_cast<WPARAM>(kTreeId));
        self->record(header);
        // Custom draw is logged first, then takes precedence over any answer set for its code.
        if (header.code == NM_CUSTOMDRAW && self->customDraw) {
            return self->customDraw(*reinterpret_cast<NMTVCUSTOMDRAW*>(lParam));
        }
        auto answer = self->m_answers.find(header.code);
        if (answer != self->m_answers.end()) return answer->second;
    }
    // Other messages and unanswered notifications reach the saved procedure, so TestWindows still
    // logs them.
    return CallWindowProcA(self->m_parentBase, window, message, wParam, lParam);
}

RECT TreeViewTest::textRect(HTREEITEM item)
{
    RECT rect;
    // TVM_GETITEMRECT takes the item's handle in the RECT's first bytes and overwrites them with
    // the rectangle.
    std::memcpy(&rect, &item, sizeof item);
    EXPECT_TRUE(send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    return rect;
}

Ink inkIn(HBITMAP picture, const RECT& area)
{
    BITMAP bitmap{};
    GetObjectA(picture, sizeof bitmap, &bitmap);
    // Expects a 32-bit DIB section, whose bmBits points at the pixels. Each pixel is read as a
    // word 0x00RRGGBB, and row y starts at y times bmWidth.
    auto* pixels = static_cast<const std::uint32_t*>(bitmap.bmBits);
    Ink ink;
    // The area is clipped to the picture, so {-5,-5,10,10} on an 8-by-8 picture reads x and y from
    // 0 to 7.
    for (LONG y = std::max<LONG>(0, area.top); y < std::min<LONG>(area.bottom, bitmap.bmHeight); ++y) {
        for (LONG x = std::max<LONG>(0, area.left); x < std::min<LONG>(area.right, bitmap.bmWidth); ++x) {
            std::uint32_t p = pixels[static_cast<std::size_t>(y) * bitmap.bmWidth + x];
            int r = (p >> 16) & 0xFF;
            int g = (p >> 8) & 0xFF;
            int b = p & 0xFF;
            if (r > 150 && g < 100 && b < 100) ++ink.red;
            // A pixel of (200,50,50) counts as red and adds 255-100=155 to dark; black adds 255
            // and white adds 0.
            ink.dark += 255 - (r + g + b) / 3;
        }
    }
    return ink;
}
