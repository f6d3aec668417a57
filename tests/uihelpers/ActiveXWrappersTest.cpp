/*
 * Tests the wrappers for hosted controls. CTabViewCtrl and CCalendar report fixed class
 * identifiers and run-time classes, and Create makes a window only through a factory registered
 * for the wrapper's class. MakeTestControl writes what reached it into the window text and user
 * data. RegisteredControl ties a registration to a scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "fw/CWnd.h"
#include "fw/OleControls.h"
#include "pdmfc/Calendar.h"
#include "pdmfc/TabViewCtrl.h"

namespace {

constexpr char kControlClass[] = "QzTestControl";

// A host's control: a plain child window whose text is the window name, followed by
// " (storage)" when asked to start from a structured storage; it keeps the saved-state file
// it was given as its user data and refuses a licence key other than "KEY".
HWND MakeTestControl(const QZ_CONTROL_CREATE& create, void*)
{
    // A null key is accepted. Any other key must equal "KEY", or the factory answers no window.
    if (create.bstrLicKey != nullptr && std::u16string(create.bstrLicKey) != u"KEY") return nullptr;
    WNDCLASSA known{};
    // The window class is registered on the first call only; later calls find it by name.
    if (!GetClassInfoA(nullptr, kControlClass, &known)) {
        WNDCLASSA control{};
        control.lpfnWndProc = &DefWindowProcA;
        control.lpszClassName = kControlClass;
        RegisterClassA(&control);
    }
    std::string text = create.lpszWindowName != nullptr ? create.lpszWindowName : "";
    if (create.bStorage) text += " (storage)";
    // WS_CHILD is added only when there is a parent; without one the window is top-level.
    const DWORD style = create.dwStyle | (create.hWndParent != nullptr ? WS_CHILD : 0);
    // Corners become width and height. nID travels as the child identifier in the menu parameter,
    // which is how GetDlgItem finds the control.
    HWND window =
        CreateWindowExA(0, kControlClass, text.c_str(), style, create.rect.left, create.rect.top,
                        create.rect.right - create.rect.left, create.rect.bottom - create.rect.top, create.hWndParent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(create.nID)), nullptr, nullptr);
    // The saved-state pointer, or null, is stored so tests can see which object reached the
    // control.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create.pPersist));
    return window;
}

// The factory registered for a class while the object lives.
class RegisteredControl {
public:
    explicit RegisteredControl(REFCLSID clsid) : m_clsid(clsid)
    {
        EXPECT_TRUE(QzRegisterControlFactory(clsid, &MakeTestControl, nullptr));
    }
    // Unregistering here keeps one test's factory from reaching the next test.
    ~RegisteredControl() { QzUnregisterControlFactory(m_clsid); }

private:
    CLSID m_clsid;
};

std::string TextOf(HWND window)
{
    char text[128] = {};
    // Text longer than 127 characters is cut off.
    GetWindowTextA(window, text, sizeof text);
    return text;
}

TEST(ActiveXWrappersTest, ClassIdentifiersAreFixedObjects)
{
    const CLSID tabView = {0xDE3301B9, 0x0DFD, 0x4118, {0x8C, 0xFA, 0x9E, 0x9E, 0xF9, 0x38, 0x28, 0xF1}};
    const CLSID calendar = {0x8E27C92B, 0x1264, 0x101C, {0x8A, 0x2F, 0x04, 0x02, 0x24, 0x00, 0x9C, 0x02}};
    EXPECT_EQ(CTabViewCtrl::GetClsid(), tabView);
    EXPECT_EQ(CCalendar::GetClsid(), calendar);
    // Equal addresses show that each call returns a reference to the same object.
    EXPECT_EQ(&CTabViewCtrl::GetClsid(), &CTabViewCtrl::GetClsid());
    EXPECT_EQ(&CCalendar::GetClsid(), &CCalendar::GetClsid());
}

TEST(ActiveXWrappersTest, RunTimeClassesDeriveFromCWnd)
{
    CTabViewCtrl tabView;
    CCalendar calendar;
    EXPECT_STREQ(tabView.GetRuntimeClass()->m_lpszClassName, "CTabViewCtrl");
    EXPECT_STREQ(calendar.GetRuntimeClass()->m_lpszClassName, "CCalendar");
    EXPECT_TRUE(calendar.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(calendar.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(calendar.IsKindOf(RUNTIME_CLASS(CTabViewCtrl)));
}

TEST(ActiveXWrappersTest, AClassNobodyRegisteredIsNotCreated)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "main", 0, 0, 0, 400, 300, nullptr, nullptr));
    CCalendar calendar;
    // No factory is registered for either class, so neither Create makes a window or a child with
    // the given identifier.
    EXPECT_FALSE(calendar.Create(nullptr, "calendar", WS_VISIBLE, RECT{0, 0, 100, 80}, &parent, 5));
    EXPECT_EQ(calendar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(GetDlgItem(parent.GetSafeHwnd(), 5), nullptr);
    CTabViewCtrl tabView;
    EXPECT_FALSE(tabView.Create("tabs", WS_VISIBLE, RECT{0, 0, 100, 80}, &parent, 6));
    EXPECT_EQ(tabView.GetSafeHwnd(), nullptr);
}

TEST(ActiveXWrappersTest, WindowCreateMakesTheRegisteredControl)
{
    RegisteredControl registered(CTabViewCtrl::GetClsid());
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "main", 0, 0, 0, 400, 300, nullptr, nullptr));
    CTabViewCtrl tabView;
    CCreateContext context;
    // This overload's class name is not used; the window comes from the registered factory.
    ASSERT_TRUE(tabView.Create("ignored class", "tabs", WS_VISIBLE, RECT{10, 20, 210, 120}, &parent, 7, &context));
    HWND window = tabView.GetSafeHwnd();
    EXPECT_EQ(GetDlgItem(parent.GetSafeHwnd(), 7), window);
    // The wrapper is attached as the window's permanent object.
    EXPECT_EQ(CWnd::FromHandlePermanent(window), &tabView);
    EXPECT_EQ(TextOf(window), "tabs");                       // no storage flag
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 0);  // no saved state
    RECT rect{};
    const RECT asked{10, 20, 210, 120};
    GetWindowRect(window, &rect);
    EXPECT_TRUE(EqualRect(&rect, &asked));
    // A wrapper that already has a window refuses a second Create.
    EXPECT_FALSE(tabView.Create("again", WS_VISIBLE, RECT{0, 0, 1, 1}, &parent, 8));  // has its window
    // The other class is still not registered.
    CCalendar calendar;
    EXPECT_FALSE(calendar.Create(nullptr, "calendar", 0, RECT{0, 0, 10, 10}, &parent, 9));
}

TEST(ActiveXWrappersTest, PersistenceStorageAndLicenceReachTheControl)
{
    RegisteredControl registered(CCalendar::GetClsid());
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "main", 0, 0, 0, 400, 300, nullptr, nullptr));
    CFile saved;
    BSTR wrongKey = SysAllocString(u"NOT");
    BSTR key = SysAllocString(u"KEY");
    EXPECT_EQ(SysStringLen(key), 3u);

    CCalendar refused;
    // The wrong key makes the factory refuse, so Create fails and no window is left.
    EXPECT_FALSE(refused.Create("cal", 0, RECT{0, 0, 50, 50}, &parent, 11, &saved, TRUE, wrongKey));
    EXPECT_EQ(refused.GetSafeHwnd(), nullptr);

    CCalendar calendar;
    // TRUE for storage adds the marker to the text, and the file's address arrives as the user
    // data.
    ASSERT_TRUE(calendar.Create("cal", 0, RECT{0, 0, 50, 50}, &parent, 12, &saved, TRUE, key));
    EXPECT_EQ(TextOf(calendar.GetSafeHwnd()), "cal (storage)");
    EXPECT_EQ(GetWindowLongPtrA(calendar.GetSafeHwnd(), GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&saved));
    SysFreeString(wrongKey);
    SysFreeString(key);
}

TEST(ActiveXWrappersTest, AClassHasOneFactoryAtATime)
{
    const CLSID someClass = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_FALSE(QzUnregisterControlFactory(someClass));
    // A null factory is refused, and a class takes a second factory only after the first is
    // unregistered.
    EXPECT_FALSE(QzRegisterControlFactory(someClass, nullptr, nullptr));
    EXPECT_TRUE(QzRegisterControlFactory(someClass, &MakeTestControl, nullptr));
    EXPECT_FALSE(QzRegisterControlFactory(someClass, &MakeTestControl, nullptr));
    LONG result = 0;
    const QZ_CONTROL_CREATE create{"x", 0, RECT{0, 0, 5, 5}, nullptr, 0, nullptr, FALSE, nullptr};
    HWND window = QzCreateControlWindow(someClass, create, &result);
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(result, 0);
    // The window has no parent, so it is destroyed here.
    DestroyWindow(window);
    EXPECT_TRUE(QzUnregisterControlFactory(someClass));
    // With the class unregistered, creation answers null and sets the result to
    // REGDB_E_CLASSNOTREG.
    EXPECT_EQ(QzCreateControlWindow(someClass, create, &result), nullptr);
    EXPECT_EQ(result, REGDB_E_CLASSNOTREG);
}

}  // namespace
