// A program written against the platform's API as its developers write one (generic names,
// the tree-view macros, a window procedure that makes its control in WM_CREATE and follows
// the control's notifications), with only its include lines changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/CommCtrl.h"
#include "fw/Windows.h"

namespace {

// The control's ID, passed as the child's HMENU in CreateWindowEx. The WM_NOTIFY handler compares
// against it to ignore notifications from any other child.
#define IDC_PARTS 1001

// Set in WM_CREATE and cleared in WM_DESTROY, so after DestroyWindow the test can check that the
// procedure saw the destruction.
HWND g_tree = NULL;
std::vector<std::string> g_selected;  // texts of the items the selection went to
// Counts TVN_ITEMEXPANDED notifications. The test expects exactly one after expanding the root.
int g_expanded = 0;

// Reads an item's text into a 64-byte buffer. If TreeView_GetItem fails, the result is "" rather
// than whatever the uninitialised buffer holds.
std::string ItemText(HWND tree, HTREEITEM item)
{
    char buffer[64];
    TVITEM tvi = {};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = buffer;
    tvi.cchTextMax = sizeof(buffer);
    return TreeView_GetItem(tree, &tvi) ? buffer : "";
}

HTREEITEM AddItem(HWND tree, HTREEITEM parent, LPCSTR text, HTREEITEM after)
{
    TVINSERTSTRUCT tvis;
    // Clearing the struct leaves every field except the text, parent and position at zero.
    ZeroMemory(&tvis, sizeof(tvis));
    tvis.hParent = parent;
    tvis.hInsertAfter = after;
    tvis.item.mask = TVIF_TEXT;
    tvis.item.pszText = (LPSTR)text;
    return TreeView_InsertItem(tree, &tvis);
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_CREATE: {
            RECT rc;
            GetClientRect(hwnd, &rc);
            g_tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, 0, 0,
                                    rc.right, rc.bottom, hwnd, (HMENU)IDC_PARTS, GetModuleHandle(NULL), NULL);
            // Answering -1 to WM_CREATE makes window creation fail, so without a tree the test's
            // CreateWindow returns NULL.
            return g_tree ? 0 : -1;
        }
        case WM_NOTIFY: {
            LPNMHDR hdr = (LPNMHDR)lParam;
            // Breaking here hands notifications from other controls on to DefWindowProc.
            if (hdr->idFrom != IDC_PARTS) break;
            if (hdr->code == TVN_SELCHANGED) {
                // For TVN_SELCHANGED the same lParam points at an NMTREEVIEW, whose leading NMHDR
                // is the header already read.
                LPNMTREEVIEW pnmtv = (LPNMTREEVIEW)lParam;
                g_selected.push_back(ItemText(hdr->hwndFrom, pnmtv->itemNew.hItem));
            } else if (hdr->code == TVN_ITEMEXPANDED) {
                ++g_expanded;
            }
            return 0;
        }
        case WM_DESTROY:
            g_tree = NULL;
            return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(Win32ProgramTest, FillsExpandsSelectsSortsHitTestsAndDeletes)
{
    INITCOMMONCONTROLSEX icex = {sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icex));
    WNDCLASS wc = {};
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = GetModuleHandle(NULL);
    wc.lpszClassName = "PartsWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND main = CreateWindow("PartsWindow", "Parts", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 300, 400, NULL,
                             NULL, wc.hInstance, NULL);
    ASSERT_TRUE(main != NULL && g_tree != NULL);

    HTREEITEM root = AddItem(g_tree, TVI_ROOT, "Assembly", TVI_LAST);
    for (LPCSTR name : {"Screw", "bolt", "Nut"}) AddItem(g_tree, root, name, TVI_LAST);
    EXPECT_EQ(TreeView_GetCount(g_tree), 4u);
    EXPECT_TRUE(TreeView_Expand(g_tree, root, TVE_EXPAND));
    EXPECT_EQ(g_expanded, 1);
    // FALSE sorts only the root's direct children. "bolt" must come first although byte order
    // would put it last ('b' is 98, 'N' is 78, 'S' is 83), so the sort ignores case.
    EXPECT_TRUE(TreeView_SortChildren(g_tree, root, FALSE));
    HTREEITEM first = TreeView_GetChild(g_tree, root);
    EXPECT_EQ(ItemText(g_tree, first), "bolt");
    EXPECT_EQ(ItemText(g_tree, TreeView_GetNextSibling(g_tree, first)), "Nut");

    RECT rc;
    ASSERT_TRUE(TreeView_GetItemRect(g_tree, first, &rc, TRUE));
    // Hit-tests the middle of the rectangle that TRUE asked for, which covers the item's text
    // only.
    TVHITTESTINFO ht = {{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, 0, NULL};
    HTREEITEM hit = TreeView_HitTest(g_tree, &ht);
    EXPECT_EQ(hit, first);
    EXPECT_TRUE(ht.flags & TVHT_ONITEMLABEL);
    EXPECT_TRUE(TreeView_SelectItem(g_tree, hit));
    EXPECT_EQ(TreeView_GetSelection(g_tree), first);

    EXPECT_TRUE(TreeView_DeleteItem(g_tree, first));
    // Deleting the selected "bolt" moves the selection to its next sibling, "Nut". That sends a
    // second TVN_SELCHANGED, which is why g_selected holds two entries.
    EXPECT_EQ(ItemText(g_tree, TreeView_GetSelection(g_tree)), "Nut");
    EXPECT_EQ(g_selected, (std::vector<std::string>{"bolt", "Nut"}));
    EXPECT_TRUE(TreeView_DeleteAllItems(g_tree));
    EXPECT_EQ(TreeView_GetCount(g_tree), 0u);

    EXPECT_TRUE(DestroyWindow(main));
    // Shows that WM_DESTROY reached MainWndProc and cleared g_tree.
    EXPECT_EQ(g_tree, nullptr);
    EXPECT_FALSE(IsWindow(main));
    UnregisterClass("PartsWindow", wc.hInstance);
}

}  // namespace
