// The tree cursor on a real control: every answer is read back from the control.
#include <string>

#include "TreeFixture.h"

namespace {

using Navigation = CTreeCursor (CTreeCursor::*)();

struct NavigationCase {
    const char* name;
    Navigation move;
    UINT relation;  // the TVGN_ code GetNext must agree with
    // Member pointers name the fixture's handles, which exist only after SetUp has filled the
    // tree.
    HTREEITEM TreeFixture::*from;
    HTREEITEM TreeFixture::*to;  // null member: no such item
};

class CursorNavigationTest : public TreeFixture, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(CursorNavigationTest, AnswersTheControlsItemOnTheSameControl)
{
    const NavigationCase& c = GetParam();
    // Selecting A2 and making B the drop target gives the selected and dropHilight cases their
    // items.
    tree.SelectItem(A2);
    tree.SelectDropTarget(B);
    CTreeCursor start(this->*c.from, &tree);
    HTREEITEM expected = c.to != nullptr ? this->*c.to : nullptr;
    // The case's navigation member is called on the cursor. GetNext with the case's TVGN code must
    // then land on the same item.
    CTreeCursor moved = (start.*c.move)();
    EXPECT_EQ(static_cast<HTREEITEM>(moved), expected);
    EXPECT_EQ(moved.GetOwnerTree(), &tree);
    EXPECT_EQ(static_cast<HTREEITEM>(start.GetNext(c.relation)), expected);
}

// With A expanded and B collapsed, the visible order is A, A1, A2, B, C. So the next visible item
// after A2 is B, the previous before B is A2, the first visible is A, and the root seen from B1 is
// A.
INSTANTIATE_TEST_SUITE_P(
    Relations, CursorNavigationTest,
    ::testing::Values(
        NavigationCase{"child", &CTreeCursor::GetChild, TVGN_CHILD, &TreeFixture::A, &TreeFixture::A1},
        NavigationCase{"childOfLeaf", &CTreeCursor::GetChild, TVGN_CHILD, &TreeFixture::A1, nullptr},
        NavigationCase{"nextSibling", &CTreeCursor::GetNextSibling, TVGN_NEXT, &TreeFixture::A, &TreeFixture::B},
        NavigationCase{"prevSibling", &CTreeCursor::GetPrevSibling, TVGN_PREVIOUS, &TreeFixture::A2, &TreeFixture::A1},
        NavigationCase{"parent", &CTreeCursor::GetParent, TVGN_PARENT, &TreeFixture::B1, &TreeFixture::B},
        NavigationCase{"nextVisible", &CTreeCursor::GetNextVisible, TVGN_NEXTVISIBLE, &TreeFixture::A2,
                       &TreeFixture::B},
        NavigationCase{"prevVisible", &CTreeCursor::GetPrevVisible, TVGN_PREVIOUSVISIBLE, &TreeFixture::B,
                       &TreeFixture::A2},
        NavigationCase{"firstVisible", &CTreeCursor::GetFirstVisible, TVGN_FIRSTVISIBLE, &TreeFixture::C,
                       &TreeFixture::A},
        NavigationCase{"selected", &CTreeCursor::GetSelected, TVGN_CARET, &TreeFixture::C, &TreeFixture::A2},
        NavigationCase{"dropHilight", &CTreeCursor::GetDropHilight, TVGN_DROPHILITE, &TreeFixture::A1, &TreeFixture::B},
        NavigationCase{"root", &CTreeCursor::GetRoot, TVGN_ROOT, &TreeFixture::B1, &TreeFixture::A}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeFixture, NullCursorAndCopies)
{
    // A default cursor has neither an item nor a control.
    CTreeCursor none;
    EXPECT_EQ(static_cast<HTREEITEM>(none), nullptr);
    EXPECT_EQ(none.GetOwnerTree(), nullptr);
    CTreeCursor first(A, &tree);
    CTreeCursor copy(first);
    // Reassigning the copy moves only the copy, so the original still holds A.
    copy = copy.GetNextSibling();
    EXPECT_EQ(first.GetTreeCursorHtreeItem(), A);
    EXPECT_EQ(copy.GetTreeCursorHtreeItem(), B);
    EXPECT_EQ(copy.GetOwnerTree(), &tree);
}

TEST_F(TreeFixture, HasChildrenAsksForAChildItem)
{
    EXPECT_EQ(CTreeCursor(B, &tree).HasChildren(), 1);
    EXPECT_EQ(CTreeCursor(C, &tree).HasChildren(), 0);
    // Marked as expandable, but without child items yet.
    TVITEMA item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = C;
    item.cChildren = 1;
    ASSERT_TRUE(tree.SetItem(&item));
    // HasChildren still answers 0, so it asks the control for a real child item instead of reading
    // the cChildren flag.
    EXPECT_EQ(CTreeCursor(C, &tree).HasChildren(), 0);
}

TEST_F(TreeFixture, InsertionPlacesTheItemAmongTheCursorsChildrenWithBothImages)
{
    CTreeCursor a(A, &tree);
    // AddHead, AddTail and InsertAfter order A's children as head, A1, after, A2, tail. The single
    // image given is used as both the image and the selected image.
    CTreeCursor head = a.AddHead("head", 3);
    CTreeCursor tail = a.AddTail("tail", 4);
    CTreeCursor after = a.InsertAfter("after", A1, 5);
    EXPECT_EQ(head.GetOwnerTree(), &tree);
    EXPECT_EQ(static_cast<HTREEITEM>(a.GetChild()), static_cast<HTREEITEM>(head));
    EXPECT_EQ(static_cast<HTREEITEM>(CTreeCursor(A1, &tree).GetNextSibling()), static_cast<HTREEITEM>(after));
    EXPECT_EQ(static_cast<HTREEITEM>(tail.GetNextSibling()), nullptr);
    EXPECT_EQ(static_cast<HTREEITEM>(tail.GetPrevSibling()), A2);
    int image = 0;
    int selected = 0;
    EXPECT_TRUE(after.GetImage(image, selected));
    EXPECT_EQ(image, 5);
    EXPECT_EQ(selected, 5);
    // A cursor with a null item inserts at the top level, here after C.
    CTreeCursor top = CTreeCursor(nullptr, &tree).AddTail("top", 0);
    EXPECT_EQ(static_cast<HTREEITEM>(top.GetParent()), nullptr);
    EXPECT_EQ(static_cast<HTREEITEM>(CTreeCursor(C, &tree).GetNextSibling()), static_cast<HTREEITEM>(top));
    EXPECT_STREQ(top.GetText(), "top");
}

TEST_F(TreeFixture, SettersChangeOnlyTheirOwnFields)
{
    CTreeCursor b(B, &tree);
    // The mask limits Set to the text, the data and both images. Each later setter changes one
    // field, and the checks below show the others unchanged.
    ASSERT_TRUE(b.Set(TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE, "bee", 1, 2, 0, 0, 99));
    ASSERT_TRUE(b.SetImage(3, 4));
    ASSERT_TRUE(b.SetState(TVIS_BOLD, TVIS_BOLD));
    int image = 0;
    int selected = 0;
    b.GetImage(image, selected);
    EXPECT_EQ(image, 3);
    EXPECT_EQ(selected, 4);
    EXPECT_STREQ(b.GetText(), "bee");
    EXPECT_EQ(b.GetData(), 99u);
    // GetState masks with the bits asked for. B is collapsed, so only TVIS_BOLD comes back.
    EXPECT_EQ(b.GetState(TVIS_BOLD | TVIS_EXPANDED), TVIS_BOLD);
    ASSERT_TRUE(b.SetText("B again"));
    ASSERT_TRUE(b.SetData(7));
    EXPECT_STREQ(b.GetText(), "B again");
    EXPECT_EQ(b.GetData(), 7u);
    b.GetImage(image, selected);
    EXPECT_EQ(image, 3);
    EXPECT_EQ(b.GetState(TVIS_BOLD), TVIS_BOLD);
}

TEST_F(TreeFixture, SelectionCommandsUseTheirRelationCodes)
{
    EXPECT_TRUE(CTreeCursor(B, &tree).Select());
    EXPECT_EQ(static_cast<HTREEITEM>(tree.GetSelectedItem()), B);
    EXPECT_TRUE(CTreeCursor(C, &tree).SelectDropTarget());
    EXPECT_EQ(static_cast<HTREEITEM>(tree.GetDropHilightItem()), C);
    tree.MoveWindow(CRect(0, 0, 240, 40));  // two rows: the list can scroll
    // SelectSetFirstVisible scrolls the list so that A2 becomes the top row.
    EXPECT_TRUE(CTreeCursor(A2, &tree).SelectSetFirstVisible());
    EXPECT_EQ(static_cast<HTREEITEM>(tree.GetFirstVisibleItem()), A2);
    // Select with TVGN_CARET selects the same way as the plain Select.
    EXPECT_TRUE(CTreeCursor(A1, &tree).Select(TVGN_CARET));
    EXPECT_EQ(static_cast<HTREEITEM>(tree.GetSelectedItem()), A1);
}

TEST_F(TreeFixture, ExpandEnsureVisibleAndSortWorkOnTheItem)
{
    CTreeCursor b(B, &tree);
    EXPECT_TRUE(b.Expand(TVE_EXPAND));
    EXPECT_EQ(b.GetState(TVIS_EXPANDED), TVIS_EXPANDED);
    // Sorting B's children does not touch the grandchildren order under them.
    CTreeCursor b1(B1, &tree);
    b1.AddTail("z", 0);
    b1.AddTail("y", 0);
    b.AddTail("A0", 0);
    // "A0" sorts before "B1", while B1's children stay z then y, as they were added.
    EXPECT_TRUE(b.SortChildren());
    EXPECT_STREQ(b.GetChild().GetText(), "A0");
    EXPECT_STREQ(b1.GetChild().GetText(), "z");
    tree.MoveWindow(CRect(0, 0, 240, 40));  // two rows: C lies below them
    CTreeCursor c(C, &tree);
    EXPECT_TRUE(c.EnsureVisible());
    EXPECT_EQ(static_cast<HTREEITEM>(c.GetFirstVisible().GetNextVisible()), C);
    CRect row;
    EXPECT_TRUE(c.GetRect(row, FALSE));
    // EnsureVisible scrolled C into the second row, so its full row starts one row height down:
    // rows 16 high give a top of 16.
    EXPECT_EQ(row.top, row.Height());
}

TEST_F(TreeFixture, DeletedItemsCursorKeepsItsHandle)
{
    CTreeCursor a1(A1, &tree);
    // The cursor keeps its handle value after the item is deleted. A's first child is now A2, and
    // deleting the gone handle fails.
    EXPECT_TRUE(a1.Delete());
    EXPECT_EQ(static_cast<HTREEITEM>(a1), A1);
    EXPECT_EQ(static_cast<HTREEITEM>(CTreeCursor(A, &tree).GetChild()), A2);
    EXPECT_FALSE(a1.Delete());
}

TEST_F(TreeFixture, LabelEditingAndDragImages)
{
    CTreeCursor b(B, &tree);
    CEdit* edit = b.EditLabel();
    ASSERT_NE(edit, nullptr);
    CString text;
    edit->GetWindowText(text);
    EXPECT_STREQ(text, "B");
    // The control makes drag images only when it has a normal image list.
    EXPECT_EQ(b.CreateDragImage(), nullptr);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
    tree.SetImageList(&images, TVSIL_NORMAL);
    CImageList* drag = b.CreateDragImage();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->GetImageCount(), 1);
    // The caller owns the drag image and deletes it.
    delete drag;
    // The list is detached before images is destroyed at the end of the test.
    tree.SetImageList(nullptr, TVSIL_NORMAL);
}

TEST(TreeCursorWithoutWindow, AnswersNullItemsOnTheSameControl)
{
    CTreeCtrlEx tree;
    // Without a window every answer is null or false, but the cursors still carry their control.
    CTreeCursor root = tree.GetRootItem();
    EXPECT_EQ(static_cast<HTREEITEM>(root), nullptr);
    EXPECT_EQ(root.GetOwnerTree(), &tree);
    EXPECT_EQ(static_cast<HTREEITEM>(root.AddTail("x", 0)), nullptr);
    EXPECT_FALSE(root.Select());
    EXPECT_EQ(root.EditLabel(), nullptr);
}

}  // namespace
