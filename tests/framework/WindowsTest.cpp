// Windows of the framework: creation and destruction with their messages, stale handles,
// window longs, text, geometry and the update region.
#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "TestWindows.h"
#include "fw/Windows.h"

namespace {

using Step = std::pair<HWND, UINT>;

// The messages of the given kinds, as (window, message), in the order they came.
std::vector<Step> steps(const TestWindows& windows, std::initializer_list<UINT> kinds)
{
    // The outer loop keeps the order in which messages arrived. The inner loop only filters, so
    // the order of `kinds` has no effect on the result.
    std::vector<Step> kept;
    for (const ReceivedMessage& m : windows.received()) {
        for (UINT kind : kinds) {
            if (m.message == kind) kept.emplace_back(m.window, m.message);
        }
    }
    return kept;
}

// Each test gets its own TestWindows, so recorded messages and windows do not carry over between
// tests.
class WindowsTest : public ::testing::Test {
protected:
    TestWindows windows;
};

TEST_F(WindowsTest, CreationSendsItsMessagesInOrderAndTellsTheParent)
{
    HWND parent = windows.topLevel();
    // Drops the messages recorded for the parent's creation, so only the child's creation is
    // compared.
    windows.forget();
    HWND child = windows.child(parent, 7, {5, 6, 45, 26});
    ASSERT_NE(child, nullptr);
    std::vector<Step> expected{
        {child, WM_NCCREATE}, {child, WM_CREATE}, {child, WM_SIZE}, {child, WM_MOVE}, {parent, WM_PARENTNOTIFY}};
    EXPECT_EQ(steps(windows, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY}), expected);
    // WM_SIZE packs the client width in the low word and the height in the high word: {5, 6, 45,
    // 26} gives 45-5=40 and 26-6=20.
    ReceivedMessage size = windows.received(WM_SIZE).front();
    EXPECT_EQ(LOWORD(size.lParam), 40);
    EXPECT_EQ(HIWORD(size.lParam), 20);
    ReceivedMessage notice = windows.received(WM_PARENTNOTIFY).front();
    // WM_PARENTNOTIFY carries the event in the low word of wParam and the child ID in the high
    // word; lParam holds the child's handle.
    EXPECT_EQ(LOWORD(notice.wParam), WM_CREATE);
    EXPECT_EQ(HIWORD(notice.wParam), 7);
    EXPECT_EQ(reinterpret_cast<HWND>(notice.lParam), child);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetDlgItem(parent, 7), child);
}

TEST_F(WindowsTest, NoParentNotifyStyleKeepsTheParentUninformed)
{
    HWND parent = windows.topLevel();
    // The notice is absent both from this creation and from the destruction below, so nothing at
    // all is recorded.
    HWND child = windows.child(parent, 1, {0, 0, 10, 10}, WS_EX_NOPARENTNOTIFY);
    DestroyWindow(child);
    EXPECT_TRUE(windows.received(WM_PARENTNOTIFY).empty());
}

TEST_F(WindowsTest, DestructionGoesTopDownThenChildrenFirst)
{
    HWND parent = windows.topLevel();
    HWND first = windows.child(parent, 1);
    HWND grandchild = windows.child(first, 2);
    HWND second = windows.child(parent, 3);
    windows.forget();
    ASSERT_TRUE(DestroyWindow(parent));
    // WM_DESTROY goes top-down: the parent, then its children depth-first in creation order.
    // WM_NCDESTROY reaches every child before its own parent, so the parent gets it last.
    std::vector<Step> expected{{parent, WM_DESTROY},   {first, WM_DESTROY},        {grandchild, WM_DESTROY},
                               {second, WM_DESTROY},   {grandchild, WM_NCDESTROY}, {first, WM_NCDESTROY},
                               {second, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(steps(windows, {WM_DESTROY, WM_NCDESTROY}), expected);
    for (HWND gone : {parent, first, grandchild, second}) EXPECT_FALSE(IsWindow(gone));
}

TEST_F(WindowsTest, DestroyingAChildTellsTheParentFirstAndUnlinksIt)
{
    HWND parent = windows.topLevel();
    HWND child = windows.child(parent, 4);
    windows.forget();
    DestroyWindow(child);
    // The parent hears of the destruction before the child gets its own WM_DESTROY.
    std::vector<Step> expected{{parent, WM_PARENTNOTIFY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}};
    EXPECT_EQ(steps(windows, {WM_PARENTNOTIFY, WM_DESTROY, WM_NCDESTROY}), expected);
    // The parent's lookup by ID no longer finds the child, so the child was unlinked from it.
    EXPECT_EQ(GetDlgItem(parent, 4), nullptr);
    EXPECT_TRUE(IsWindow(parent));
}

TEST_F(WindowsTest, RefusedCreationIsUndoneAndAnswersNull)
{
    struct Case {
        UINT message;
        LRESULT answer;
        std::vector<UINT> received;  // everything the refused window gets
    };
    // Answering 0 to WM_NCCREATE skips WM_CREATE and WM_DESTROY, leaving only WM_NCDESTROY.
    // Answering -1 to WM_CREATE still gets both WM_DESTROY and WM_NCDESTROY.
    for (const Case& c : {Case{WM_NCCREATE, 0, {WM_NCCREATE, WM_NCDESTROY}},
                          Case{WM_CREATE, -1, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}}}) {
        windows.forget();
        windows.answer(c.message, c.answer);
        EXPECT_EQ(windows.topLevel(), nullptr) << c.message;
        // Stops the refusal so that it cannot affect the next case or the windows made later in
        // the test.
        windows.stopAnswering(c.message);
        std::vector<UINT> got;
        for (const ReceivedMessage& m : windows.received()) got.push_back(m.message);
        EXPECT_EQ(got, c.received) << c.message;
        // After forget(), the first recorded message went to the refused window, so its handle is
        // read from there.
        EXPECT_FALSE(IsWindow(windows.received().front().window));
    }
}

TEST_F(WindowsTest, CreationWithoutAClassOrAParentFails)
{
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    HWND stale = windows.topLevel();
    DestroyWindow(stale);
    // A destroyed parent and a null parent both make child creation fail.
    EXPECT_EQ(windows.child(stale, 1), nullptr);
    EXPECT_EQ(windows.child(nullptr, 1), nullptr);
}

TEST_F(WindowsTest, StaleHandleStaysDeadWhileManyMoreWindowsAreMade)
{
    HWND stale = windows.topLevel();
    ASSERT_TRUE(DestroyWindow(stale));
    windows.forget();
    HWND parent = windows.topLevel();
    // 2000 creations, with every other child destroyed, churn the handle space. A new window must
    // never receive the old handle.
    for (int i = 0; i < 2000; ++i) {
        HWND made = windows.child(parent, i);
        ASSERT_NE(made, stale);
        if (i % 2 == 0) DestroyWindow(made);
    }
    EXPECT_FALSE(IsWindow(stale));
    windows.forget();
    // A message to a dead handle answers 0 and reaches no procedure, as the empty record below
    // shows.
    EXPECT_EQ(SendMessageA(stale, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_TRUE(windows.received().empty());
    EXPECT_FALSE(DestroyWindow(stale));
    EXPECT_EQ(GetParent(stale), nullptr);
    EXPECT_EQ(SetWindowLongPtrA(stale, GWLP_USERDATA, 5), 0);
    RECT untouched{1, 2, 3, 4};
    // A failed GetClientRect leaves the caller's RECT untouched.
    EXPECT_FALSE(GetClientRect(stale, &untouched));
    EXPECT_EQ(untouched.right, 3);
}

TEST_F(WindowsTest, AnotherThreadSeesNoWindow)
{
    HWND window = windows.topLevel();
    BOOL seen = TRUE;
    LRESULT answer = 1;
    // From another thread the handle is not a window and a sent message answers 0. The starting
    // values TRUE and 1 would show up if the thread never ran.
    std::thread other([&] {
        seen = IsWindow(window);
        answer = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    });
    other.join();
    EXPECT_FALSE(seen);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(IsWindow(window));
}

// Passes every message on to the procedure kept in GWLP_USERDATA, destroying the parent
// again from inside the window's own WM_DESTROY.
LRESULT CALLBACK destroyParentAgain(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // GWLP_USERDATA holds the procedure that was replaced, stored by the test right after
    // subclassing.
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_DESTROY) {
        // The parent's destruction is already under way at this point. The nested call must still
        // succeed without repeating any messages.
        EXPECT_TRUE(DestroyWindow(GetParent(window)));
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

TEST_F(WindowsTest, DestroyingAgainFromInsideDestructionIsHarmless)
{
    HWND parent = windows.topLevel();
    HWND child = windows.child(parent, 1);
    LONG_PTR previous = SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&destroyParentAgain));
    SetWindowLongPtrA(child, GWLP_USERDATA, previous);
    windows.forget();
    ASSERT_TRUE(DestroyWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(parent));
    // Despite the nested DestroyWindow, each of the two windows gets exactly one WM_DESTROY and
    // one WM_NCDESTROY.
    EXPECT_EQ(windows.received(WM_DESTROY).size(), 2u);
    EXPECT_EQ(windows.received(WM_NCDESTROY).size(), 2u);
}

TEST_F(WindowsTest, ClassesAreUniqueByNameWhateverTheCaseAndStayWhileUsed)
{
    WNDCLASSA same{};
    same.lpfnWndProc = DefWindowProcA;
    same.lpszClassName = "qztestWINDOW";
    // The name differs from the fixture's class only in case, so registration is refused. The
    // lookup below, in yet another case, finds the class under its registered name.
    EXPECT_EQ(RegisterClassA(&same), 0);
    WNDCLASSA found{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "QZTESTWINDOW", &found));
    EXPECT_STREQ(found.lpszClassName, TestWindows::kClassName);
    HWND window = windows.topLevel();
    // Unregistering fails while a window of the class still exists.
    EXPECT_FALSE(UnregisterClassA(TestWindows::kClassName, nullptr));
    DestroyWindow(window);
    // An empty class name is refused, and so is a class without a procedure.
    same.lpszClassName = "";
    EXPECT_EQ(RegisterClassA(&same), 0);
    same.lpszClassName = "QzNoProcedure";
    same.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassA(&same), 0);
}

TEST_F(WindowsTest, WindowLongsReadBackWhatWasSet)
{
    HWND parent = windows.topLevel();
    HWND child = windows.child(parent, 9);
    struct Case {
        int index;
        LONG_PTR before;
        LONG_PTR value;
    };
    // In each case, Set returns the previous value and a later Get returns the new one. The ID
    // starts at 9 because the child was made with ID 9.
    for (const Case& c : {Case{GWLP_USERDATA, 0, 0x1234567}, Case{GWLP_ID, 9, 11}, Case{GWL_EXSTYLE, 0, 0x200}}) {
        EXPECT_EQ(GetWindowLongPtrA(child, c.index), c.before) << c.index;
        EXPECT_EQ(SetWindowLongPtrA(child, c.index, c.value), c.before) << c.index;
        EXPECT_EQ(GetWindowLongPtrA(child, c.index), c.value) << c.index;
    }
    // Changing GWLP_ID also changes what GetDlgCtrlID reports.
    EXPECT_EQ(GetDlgCtrlID(child), 11);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(parent));
    EXPECT_EQ(GetWindowLongPtrA(child, GWL_STYLE), static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE));
    // The test class has no extra bytes: offset 0 is past them.
    EXPECT_EQ(SetWindowLongPtrA(child, 0, 5), 0);
    // The refused Set stored nothing, so reading back gives 0.
    EXPECT_EQ(GetWindowLongPtrA(child, 0), 0);
}

LRESULT CALLBACK upperCaseText(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Adding 100 to the previous procedure's answer shows that both procedures ran.
    if (message == WM_GETTEXTLENGTH) return 100 + CallWindowProcA(previous, window, message, wParam, lParam);
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

TEST_F(WindowsTest, ReplacingTheProcedureSubclassesTheWindow)
{
    HWND window = windows.topLevel();
    LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&upperCaseText));
    SetWindowLongPtrA(window, GWLP_USERDATA, previous);
    EXPECT_EQ(GetWindowTextLengthA(window), 103);  // "top", through both procedures
    // A null procedure is refused: Set answers 0 and the subclassing procedure stays in place.
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_WNDPROC, 0), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&upperCaseText));
}

TEST_F(WindowsTest, WindowTextIsKeptAndCutToTheBuffer)
{
    HWND window = windows.topLevel();
    char buffer[16];
    // "top" is the title TestWindows gives a top-level window, so the length is 3.
    EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "top");
    ASSERT_TRUE(SetWindowTextA(window, "\xd6\xd0\xce\xc4 text"));  // GBK bytes are kept as they are
    // Four raw bytes plus " text" make 9: the length counts bytes, not characters.
    EXPECT_EQ(GetWindowTextLengthA(window), 9);
    // A buffer of 5 holds 4 bytes plus the terminator, and the call returns the 4 bytes copied.
    EXPECT_EQ(GetWindowTextA(window, buffer, 5), 4);
    EXPECT_STREQ(buffer, "\xd6\xd0\xce\xc4");
}

TEST_F(WindowsTest, MovingSendsSizeAndMoveOnlyForWhatChanged)
{
    HWND parent = windows.topLevel();
    HWND child = windows.child(parent, 1, {0, 0, 100, 50});
    windows.forget();
    // The first move changes only the size, so it sends no WM_MOVE. The second changes only the
    // position, so it sends no WM_SIZE. Its repaint flag invalidates the whole client area.
    MoveWindow(child, 0, 0, 120, 60, FALSE);
    MoveWindow(child, 10, 20, 120, 60, TRUE);
    std::vector<Step> expected{{child, WM_SIZE}, {child, WM_MOVE}};
    EXPECT_EQ(steps(windows, {WM_SIZE, WM_MOVE}), expected);
    RECT client;
    ASSERT_TRUE(GetClientRect(child, &client));
    EXPECT_EQ(client.right, 120);
    EXPECT_EQ(client.bottom, 60);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, &client));
}

TEST(UpdateRegionTest, RecordsWhatWasInvalidatedAndNotValidated)
{
    TestWindows windows;
    struct Change {
        bool invalidate;
        RECT rect;
        BOOL erase;
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;
        RECT bounds;
        BOOL erase;
    };
    // Windows are 300×200. `bounds` is the bounding box of what stays invalid. The erase flag
    // stays set once any invalidation asked for it, even after that rectangle is validated, until
    // the whole region is cleared.
    const Case cases[] = {
        {"nothing", {}, {0, 0, 0, 0}, FALSE},
        {"one rect", {{true, {10, 10, 20, 30}, FALSE}}, {10, 10, 20, 30}, FALSE},
        {"clipped to the client area", {{true, {250, 150, 400, 400}, TRUE}}, {250, 150, 300, 200}, TRUE},
        {"two rects", {{true, {0, 0, 10, 10}, FALSE}, {true, {50, 50, 60, 60}, TRUE}}, {0, 0, 60, 60}, TRUE},
        {"one of two validated",
         {{true, {0, 0, 10, 10}, TRUE}, {true, {50, 50, 60, 60}, FALSE}, {false, {0, 0, 10, 10}, FALSE}},
         {50, 50, 60, 60},
         TRUE},
        {"top band validated",
         {{true, {0, 0, 100, 100}, FALSE}, {false, {0, 0, 100, 40}, FALSE}},
         {0, 40, 100, 100},
         FALSE},
        {"middle band leaves the bounds",
         {{true, {0, 0, 100, 100}, FALSE}, {false, {0, 40, 100, 60}, FALSE}},
         {0, 0, 100, 100},
         FALSE},
        {"all validated", {{true, {0, 0, 100, 100}, TRUE}, {false, {0, 0, 300, 200}, FALSE}}, {0, 0, 0, 0}, FALSE},
    };
    for (const Case& c : cases) {
        HWND window = windows.topLevel(300, 200);
        // Clears whatever creation left invalid, so each case starts from an empty region.
        ValidateRect(window, nullptr);
        for (const Change& change : c.changes) {
            if (change.invalidate) {
                InvalidateRect(window, &change.rect, change.erase);
            } else {
                ValidateRect(window, &change.rect);
            }
        }
        RECT bounds;
        // GetUpdateRect returns nonzero only for a non-empty region, and an empty region reads as
        // all zeros. For example, {250,150,400,400} is clipped to {250,150,300,200}.
        EXPECT_EQ(GetUpdateRect(window, &bounds, FALSE), !IsRectEmpty(&c.bounds)) << c.what;
        EXPECT_TRUE(EqualRect(&bounds, &c.bounds)) << c.what;
        EXPECT_EQ(QzUpdateNeedsErase(window), c.erase) << c.what;
    }
}

TEST(UpdateRegionTest, AskingWithEraseSendsEraseBackgroundOnce)
{
    TestWindows windows;
    HWND window = windows.topLevel(300, 200);
    InvalidateRect(window, nullptr, TRUE);
    windows.forget();
    RECT bounds;
    // The first call with TRUE sends WM_ERASEBKGND and clears the erase flag, so the second call
    // sends nothing.
    EXPECT_TRUE(GetUpdateRect(window, &bounds, TRUE));
    EXPECT_TRUE(GetUpdateRect(window, &bounds, TRUE));
    EXPECT_EQ(windows.received(WM_ERASEBKGND).size(), 1u);
    EXPECT_FALSE(QzUpdateNeedsErase(window));
    // UpdateWindow paints and validates the region. The second call finds it empty and sends no
    // WM_PAINT.
    UpdateWindow(window);
    EXPECT_EQ(windows.received(WM_PAINT).size(), 1u);
    EXPECT_FALSE(GetUpdateRect(window, &bounds, FALSE));
    UpdateWindow(window);
    EXPECT_EQ(windows.received(WM_PAINT).size(), 1u);
}

TEST(WindowMacrosTest, SplitAndJoinWordsAsThePlatformDoes)
{
    EXPECT_EQ(LOWORD(0x12345678), 0x5678);
    EXPECT_EQ(HIWORD(0x12345678), 0x1234);
    EXPECT_EQ(MAKELONG(0x5678, 0x1234), 0x12345678);
    // -1 becomes 0xFFFF in the low word and 2 goes into the high word, giving 0x2FFFF.
    EXPECT_EQ(MAKELPARAM(-1, 2), 0x2FFFF);
    // GET_X_LPARAM sign-extends the low word, recovering -5 where LOWORD would give 65531.
    EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(-5, 7)), -5);
    // Red goes into the lowest byte, so RGB(1, 2, 3) is 0x030201.
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
}

}  // namespace
