// A real CTreeCtrlEx under a real parent window of the framework, filled with a small tree:
//   A (expanded): A1, A2
//   B: B1 (B collapsed)
//   C
#pragma once

#include <gtest/gtest.h>

#include "QZUserSettings/TreeCtrlEx.h"
#include "fw/CWnd.h"

class TreeFixture : public ::testing::Test {
protected:
    static constexpr DWORD kStyle = WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS;

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", 0, 0, 0, 240, 160, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(kStyle, CRect(0, 0, 240, 160), &parent, 7));
        A = tree.InsertItem("A");
        A1 = tree.InsertItem("A1", A);
        A2 = tree.InsertItem("A2", A);
        B = tree.InsertItem("B");
        B1 = tree.InsertItem("B1", B);
        C = tree.InsertItem("C");
        tree.Expand(A, TVE_EXPAND);
    }

public:
    CWnd parent;
    CTreeCtrlEx tree;
    HTREEITEM A{}, A1{}, A2{}, B{}, B1{}, C{};
};
