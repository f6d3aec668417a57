// Window objects of the framework on real windows: creation and destruction, permanent and
// temporary objects, message maps, and notifications reflected to the control that sent them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWindows.h"
#include "fw/CTreeCtrl.h"
#include "fw/CWnd.h"

namespace {

// WM_ASK lies above WM_USER, so no system window class gives it a meaning, and only the message
// map can route it. OnAsk answers with wParam + lParam, so a reply of 5 to (2, 3) shows the map
// reached the handler.
constexpr UINT WM_ASK = WM_USER + 7;
// The subtraction wraps in unsigned arithmetic, so kCode is -1000 held in a UINT. notify() puts it
// in the NMHDR code field, and the maps of both window classes below match on it.
constexpr UINT kCode = 0U - 1000U;  // a notification code of the test's own

// A window object that notes which of its handlers ran.
class NotingWnd : public CWnd {
public:
    // Each handler appends one entry as its message arrives. Tests compare whole vectors or sizes,
    // so both the order and the count of entries matter.
    std::vector<std::string> heard;
    // Stays null unless a test points it at a counter. PostNcDestroy increments through it, so a
    // test can count how often that step ran.
    int* postNcDestroyCount = nullptr;

    LRESULT OnAsk(WPARAM wParam, LPARAM lParam)
    {
        heard.push_back("ask");
        return static_cast<LRESULT>(wParam + lParam);
    }
    int OnCreate(LPCREATESTRUCTA create)
    {
        // A null window name is recorded as an empty string. For example, CreateEx with "main"
        // gives "create main".
        heard.push_back(std::string("create ") + (create->lpszName != nullptr ? create->lpszName : ""));
        // Returning the base result keeps the normal outcome of WM_CREATE, which decides whether
        // creation goes on.
        return CWnd::OnCreate(create);
    }
    // The first test creates the window at 120 by 80 and expects "size 120x80" straight after the
    // create entry.
    void OnSize(UINT, int cx, int cy) { heard.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    // ON_NOTIFY binds this handler only to kCode from control ID 5. Setting the result to 11 makes
    // 11 the reply that notify() gets from SendMessage whenever the parent handles the
    // notification.
    void OnChildNote(NMHDR* header, LRESULT* result)
    {
        heard.push_back("child note from " + std::to_string(header->idFrom));
        *result = 11;
    }

protected:
    // Increments the counter only when one was given. The destruction test expects exactly one
    // call for one destroyed window.
    void PostNcDestroy() override
    {
        if (postNcDestroyCount != nullptr) ++*postNcDestroyCount;
    }

    DECLARE_MESSAGE_MAP()
};

// Messages that are not listed here go on to the window class's own procedure, as the text calls
// in the first test show.
BEGIN_MESSAGE_MAP(NotingWnd, CWnd)
ON_MESSAGE(WM_ASK, OnAsk)
ON_WM_CREATE()
ON_WM_SIZE()
ON_NOTIFY(kCode, 5, OnChildNote)
END_MESSAGE_MAP()

// A control that handles kCode itself, fully or (passOn) leaving it to its parent as well.
class ReflectingWnd : public CWnd {
public:
    // Chooses what OnNote returns. TRUE stops the notification at the control, and FALSE lets the
    // parent's map handle it as well.
    bool passOn = false;
    int reflected = 0;

    // Counts each call and sets the result to 22. In the handled case, 22 is what the parent's
    // SendMessage returns.
    BOOL OnNote(NMHDR*, LRESULT* result)
    {
        ++reflected;
        *result = 22;
        return passOn ? FALSE : TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

// With the _EX form, the handler's BOOL decides whether the parent also sees the notification.
BEGIN_MESSAGE_MAP(ReflectingWnd, CWnd)
ON_NOTIFY_REFLECT_EX(kCode, OnNote)
END_MESSAGE_MAP()

LRESULT notify(HWND parent, HWND from, UINT_PTR id)
{
    // The header sits on the stack, which is enough here because SendMessageA is synchronous and
    // returns before the header goes out of scope.
    NMHDR header{from, id, kCode};
    // The reply is whatever result the notification handling set last: 22 from the control alone,
    // or 11 once the parent's handler has run.
    return SendMessageA(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}

TEST(CWndTest, CreatedObjectHearsItsWindowFromTheFirstMessageAndIsItsPermanentObject)
{
    NotingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 120, 80, nullptr, nullptr));
    // The create entry comes before any other entry, so the object receives its window's messages
    // from WM_CREATE onward, before CreateEx returns.
    EXPECT_EQ(wnd.heard, (std::vector<std::string>{"create main", "size 120x80"}));
    // For a window made by the framework, FromHandle gives back the permanent object itself, not a
    // temporary one.
    EXPECT_EQ(CWnd::FromHandle(wnd.GetSafeHwnd()), &wnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(wnd.SendMessage(WM_ASK, 2, 3), 5);
    // Messages the map does not name go on to the class's procedure.
    wnd.SetWindowText("renamed");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ(text, "renamed");
    // CreateEx on an object that already holds a window returns false.
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "again", 0, 0, 0, 10, 10, nullptr, nullptr));
}

TEST(CWndTest, DestroyingTheWindowLetsGoOfItAndDestroyingTheObjectDestroysTheWindow)
{
    int postNcDestroy = 0;
    HWND window;
    {
        NotingWnd wnd;
        wnd.postNcDestroyCount = &postNcDestroy;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", 0, 0, 0, 50, 50, nullptr, nullptr));
        window = wnd.m_hWnd;
        // Destroying the window clears the object's handle, removes its entry from the permanent
        // map and runs PostNcDestroy once.
        EXPECT_TRUE(wnd.DestroyWindow());
        EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
        EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
        EXPECT_EQ(postNcDestroy, 1);
        // With no window left to destroy, a second DestroyWindow call returns false.
        EXPECT_FALSE(wnd.DestroyWindow());
        // An object can be created again once its window is gone. This second window is left for
        // the destructor.
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", 0, 0, 0, 50, 50, nullptr, nullptr));
        window = wnd.m_hWnd;
    }
    // Leaving the scope ran the destructor, which destroyed the second window.
    EXPECT_FALSE(IsWindow(window));
}

TEST(CWndTest, ChildWindowsAreDestroyedWithTheirParentAndTheirObjectsLetGo)
{
    CWnd parent;
    CWnd child;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", 0, 0, 0, 100, 100, nullptr, nullptr));
    // The rectangle is in the parent's client coordinates: 30 by 20 at (1, 2). The last argument,
    // 9, becomes the control ID.
    ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, CRect(1, 2, 31, 22), &parent, 9));
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(child.GetDlgCtrlID(), 9);
    CRect client;
    child.GetClientRect(client);
    // With no border, the client area starts at (0, 0) and keeps the 30 by 20 size of CRect(1, 2,
    // 31, 22).
    EXPECT_EQ(client, CRect(0, 0, 30, 20));
    // The child object never called DestroyWindow, yet its handle is cleared when the parent's
    // destruction takes the child window with it.
    parent.DestroyWindow();
    EXPECT_EQ(child.m_hWnd, nullptr);
}

// A window object that makes a child window object while its own window is being created.
class ParentMakingChild : public CWnd {
public:
    CWnd child;

    int OnCreate(LPCREATESTRUCTA create)
    {
        // Returning -1 from OnCreate makes the parent's creation fail, so CreateEx returns false
        // when the child cannot be made.
        if (!child.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), this, 4)) return -1;
        return CWnd::OnCreate(create);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ParentMakingChild, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(CWndTest, ObjectsMadeDuringAnotherCreationGetTheirOwnWindows)
{
    ParentMakingChild parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", 0, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_hWnd), &parent);
    // The child's creation started while the parent's was still in progress, yet each object is
    // bound to its own window.
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.child.m_hWnd), &parent.child);
    EXPECT_EQ(parent.child.GetParent(), &parent);
    CWnd later;
    // A creation after the nested ones must bind correctly too, so nothing is left over from them.
    ASSERT_TRUE(later.CreateEx(0, nullptr, "", 0, 0, 0, 5, 5, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(later.m_hWnd), &later);
}

TEST(CWndTest, WindowsTheFrameworkDidNotMakeGetTemporaryObjectsOfTheirClass)
{
    TestWindows windows;
    HWND plain = windows.topLevel();
    // A window made outside the framework has no permanent object, so FromHandle makes a temporary
    // one.
    CWnd* temporary = CWnd::FromHandle(plain);
    ASSERT_NE(temporary, nullptr);
    // Repeated lookups return the same temporary object until DeleteTempMap runs.
    EXPECT_EQ(CWnd::FromHandle(plain), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    HWND edit = CreateWindowExA(0, WC_EDITA, "", WS_CHILD, 0, 0, 50, 20, plain, nullptr, nullptr, nullptr);
    // The temporary's class follows the window class: an edit window gets a CEdit.
    EXPECT_NE(dynamic_cast<CEdit*>(CWnd::FromHandle(edit)), nullptr);
    // Discards the temporaries. The test does not use the pointer it got earlier after this call.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(plain));  // a temporary object never destroys its window
    EXPECT_TRUE(IsWindow(edit));
}

TEST(CWndTest, AttachedWindowIsFoundButKeepsItsProcedure)
{
    TestWindows windows;
    HWND plain = windows.topLevel();
    CWnd wnd;
    // Attach makes the window findable through the object without changing its procedure.
    ASSERT_TRUE(wnd.Attach(plain));
    EXPECT_EQ(CWnd::FromHandle(plain), &wnd);
    CWnd other;
    // A handle that one object already holds cannot be attached to another.
    EXPECT_FALSE(other.Attach(plain));
    // Detach returns the handle and removes the binding, while the window itself lives on.
    EXPECT_EQ(wnd.Detach(), plain);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_TRUE(IsWindow(plain));
}

// Each case gives the expected reply of SendMessage, how many times the control's OnNote ran, and
// whether the parent's handler ran.
struct ReflectionCase {
    const char* name;
    bool childIsFrameworkControl;
    bool passOn;
    LRESULT answer;
    int reflected;
    bool parentHeard;
};

class ReflectionTest : public ::testing::TestWithParam<ReflectionCase> {};

TEST_P(ReflectionTest, ControlHandlesItsNotificationBeforeTheParent)
{
    const ReflectionCase& c = GetParam();
    TestWindows windows;
    NotingWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", 0, 0, 0, 100, 100, nullptr, nullptr));
    ReflectingWnd control;
    control.passOn = c.passOn;
    // The plain child uses ID 5, which the parent's ON_NOTIFY entry names. In the framework case,
    // the control replaces it with the same ID.
    HWND child = windows.child(parent.m_hWnd, 5);
    if (c.childIsFrameworkControl) {
        ASSERT_TRUE(control.Create(nullptr, "", 0, CRect(0, 0, 10, 10), &parent, 5));
        child = control.m_hWnd;
    }
    // Drops the create and size entries, so only a notification can leave an entry.
    parent.heard.clear();
    EXPECT_EQ(notify(parent.m_hWnd, child, 5), c.answer);
    EXPECT_EQ(control.reflected, c.reflected);
    EXPECT_EQ(parent.heard.size(), c.parentHeard ? 1u : 0u);
}

// Handled: the control answers 22 and the parent stays silent. Passed on: the control runs, then
// the parent overwrites the result with 11. Plain child: there is no object to reflect to, so only
// the parent answers, with 11.
INSTANTIATE_TEST_SUITE_P(Cases, ReflectionTest,
                         ::testing::Values(ReflectionCase{"handledByTheControl", true, false, 22, 1, false},
                                           ReflectionCase{"passedOnToTheParent", true, true, 11, 1, true},
                                           ReflectionCase{"plainChild", false, false, 11, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parent and tree are made anew for each test. The tree has ID 3 and TVS_EDITLABELS, which
// EditLabel needs. Because parent is declared first, tree is destroyed before it.
class CTreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", 0, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASLINES | TVS_EDITLABELS, CRect(0, 0, 300, 200), &parent, 3));
    }

    CWnd parent;
    CTreeCtrl tree;
};

TEST_F(CTreeCtrlTest, ItemsReadBackAsInsertedWhateverTheirTextLength)
{
    // A 1000-character label checks that GetItemText returns the full text, not a cut-off one.
    std::string longText(1000, 'x');
    // Inserted at the root with image 2 and selected image 3, which GetItemImage must return.
    HTREEITEM top = tree.InsertItem("top", 2, 3);
    HTREEITEM item = tree.InsertItem(longText.c_str(), top);
    EXPECT_EQ(std::string(tree.GetItemText(item)), longText);
    int image = -1;
    int selected = -1;
    EXPECT_TRUE(tree.GetItemImage(top, image, selected));
    EXPECT_EQ(image, 2);
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(tree.GetParentItem(item), top);
    EXPECT_TRUE(tree.ItemHasChildren(top));
    EXPECT_TRUE(tree.SetItemData(item, 77));
    EXPECT_EQ(tree.GetItemData(item), 77u);
    EXPECT_TRUE(tree.SetItemState(top, TVIS_BOLD, TVIS_BOLD));
    // The mask asks for bold and selected, but only bold was set, so TVIS_BOLD comes back alone.
    EXPECT_EQ(tree.GetItemState(top, TVIS_BOLD | TVIS_SELECTED), TVIS_BOLD);
    // The count covers both levels: top and its child.
    EXPECT_EQ(tree.GetCount(), 2u);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(CTreeCtrlTest, EditingGivesTheEditControlAndDragImagesBelongToTheCaller)
{
    HTREEITEM item = tree.InsertItem("label");
    CEdit* edit = tree.EditLabel(item);
    ASSERT_NE(edit, nullptr);
    CString text;
    edit->GetWindowText(text);
    EXPECT_STREQ(text, "label");
    // Returns the same object that EditLabel gave.
    EXPECT_EQ(tree.GetEditControl(), edit);
    // Without a normal image list the control makes no drag image.
    EXPECT_EQ(tree.CreateDragImage(item), nullptr);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
    tree.SetImageList(&images, TVSIL_NORMAL);
    CImageList* drag = tree.CreateDragImage(item);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->GetImageCount(), 1);
    // The drag image list belongs to the caller, so the test deletes it.
    delete drag;
    // Removes the list before images goes out of scope, while the tree lives on until the fixture
    // is torn down.
    tree.SetImageList(nullptr, TVSIL_NORMAL);
}

TEST_F(CTreeCtrlTest, ImageListsComeBackAsTheObjectsThatHoldThem)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
    // SetImageList returns the previous list: none the first time, then the object that was set.
    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &images);
    EXPECT_EQ(tree.SetImageList(nullptr, TVSIL_NORMAL), &images);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), nullptr);
}

TEST_F(CTreeCtrlTest, HitTestFindsTheItemUnderAPoint)
{
    HTREEITEM first = tree.InsertItem("first");
    HTREEITEM second = tree.InsertItem("second");
    CRect row;
    // TRUE asks for the label's rectangle only, so its centre lies on the label text and gives
    // TVHT_ONITEMLABEL.
    ASSERT_TRUE(tree.GetItemRect(second, row, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(row.CenterPoint(), &flags), second);
    EXPECT_NE(flags & TVHT_ONITEMLABEL, 0u);
    EXPECT_NE(first, second);
}

}  // namespace
