// A real tree-view control under a real parent window, with the parent's notifications
// written down as they come (the structures copied, since they live only during the call).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TestWindows.h"
#include "fw/CommCtrl.h"

// What was painted inside an area of a rendered picture (parts outside the picture count
// nothing).
struct Ink {
    int red = 0;   // pixels clearly red
    int dark = 0;  // darkness summed over the area, 0 to 255 a pixel
};
Ink inkIn(HBITMAP picture, const RECT& area);

// The fixture tree used by several tests:
//   A (expanded): A1, A2 (expanded): A2a, A3
//   B (collapsed): B1
//   C
struct FixtureTree {
    HTREEITEM A, A1, A2, A2a, A3, B, B1, C;
};

struct TreeNotification {
    UINT code;
    NMTREEVIEWA tree;  // for the codes that carry one; zeros otherwise
    std::string text;  // the label text of a label-editing notification
};

class TreeViewTest : public ::testing::Test {
protected:
    static constexpr int kTreeId = 100;
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

    void SetUp() override;
    void TearDown() override;

    // Makes the control anew with this many rows of the default height.
    void remakeTree(int rows, DWORD style = kStyle);

    // Fills the control with the fixture tree, then forgets the notifications.
    FixtureTree fixtureTree();

    HTREEITEM insert(HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST, LPARAM data = 0);
    // The item's text rectangle as TVM_GETITEMRECT answers it.
    RECT textRect(HTREEITEM item);
    HTREEITEM next(UINT relation, HTREEITEM item = nullptr);
    std::string text(HTREEITEM item);
    UINT state(HTREEITEM item, UINT mask = 0xFFFF);
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) { return SendMessageA(tree, message, wParam, lParam); }
    LRESULT send(UINT message, WPARAM wParam, HTREEITEM item)
    {
        return send(message, wParam, reinterpret_cast<LPARAM>(item));
    }

    // The notifications received, oldest first; codes() gives only their codes.
    const std::vector<TreeNotification>& notifications() const { return m_notifications; }
    std::vector<UINT> codes() const;
    void forget() { m_notifications.clear(); }
    // From now on the parent answers `result` to notification `code`.
    void answer(UINT code, LRESULT result) { m_answers[code] = result; }
    // From now on the parent answers NM_CUSTOMDRAW through `handler`.
    std::function<LRESULT(NMTVCUSTOMDRAW&)> customDraw;

    TestWindows windows;
    HWND parent = nullptr;
    HWND tree = nullptr;

private:
    static LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void record(const NMHDR& header);

    WNDPROC m_parentBase = nullptr;
    std::vector<TreeNotification> m_notifications;
    std::map<UINT, LRESULT> m_answers;
};
