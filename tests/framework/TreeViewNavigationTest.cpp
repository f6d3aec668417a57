// The tree view keeps a real item tree: insertion, TVM_GETNEXTITEM over the fixture tree,
// scrolling, sorting.
#include "TreeViewFixture.h"

namespace {

TEST_F(TreeViewTest, EveryRelationOverCollapsedAndExpandedParents)
{
    FixtureTree t = fixtureTree();
    struct Case {
        UINT relation;
        HTREEITEM from;
        HTREEITEM expected;
    };
    const HTREEITEM none = nullptr;
    // A and A2 are expanded and B is collapsed. Siblings end at the last child: A3 and C have no
    // next and A1 has no previous. A null or TVI_ROOT parent gives the first root item. The
    // visible walk skips B1 under B, and hidden B1 has no visible neighbours. A3's previous
    // visible item is A2a, the last shown row under A2. Nothing is selected or drop-highlighted,
    // so those give none, as does the unknown relation 0x55.
    const Case cases[] = {
        {TVGN_ROOT, none, t.A},
        {TVGN_NEXT, t.A, t.B},
        {TVGN_NEXT, t.A3, none},
        {TVGN_NEXT, t.C, none},
        {TVGN_PREVIOUS, t.B, t.A},
        {TVGN_PREVIOUS, t.A1, none},
        {TVGN_PARENT, t.A2a, t.A2},
        {TVGN_PARENT, t.A, none},
        {TVGN_CHILD, t.A, t.A1},
        {TVGN_CHILD, t.B, t.B1},
        {TVGN_CHILD, t.C, none},
        {TVGN_CHILD, none, t.A},
        {TVGN_CHILD, TVI_ROOT, t.A},
        {TVGN_NEXTVISIBLE, t.A, t.A1},
        {TVGN_NEXTVISIBLE, t.A2, t.A2a},
        {TVGN_NEXTVISIBLE, t.A2a, t.A3},
        {TVGN_NEXTVISIBLE, t.A3, t.B},
        {TVGN_NEXTVISIBLE, t.B, t.C},
        {TVGN_NEXTVISIBLE, t.C, none},
        {TVGN_NEXTVISIBLE, t.B1, none},
        {TVGN_PREVIOUSVISIBLE, t.A, none},
        {TVGN_PREVIOUSVISIBLE, t.A1, t.A},
        {TVGN_PREVIOUSVISIBLE, t.A3, t.A2a},
        {TVGN_PREVIOUSVISIBLE, t.B, t.A3},
        {TVGN_PREVIOUSVISIBLE, t.C, t.B},
        {TVGN_PREVIOUSVISIBLE, t.B1, none},
        {TVGN_FIRSTVISIBLE, none, t.A},
        {TVGN_LASTVISIBLE, none, t.C},
        {TVGN_CARET, none, none},
        {TVGN_DROPHILITE, none, none},
        {TVGN_NEXTSELECTED, none, none},
        {0x55, t.A, none},
    };
    for (const Case& c : cases) {
        // On failure the message calls next again and prints both labels; text gives "(no item)"
        // for a handle the control refuses.
        EXPECT_EQ(next(c.relation, c.from), c.expected)
            << "relation " << c.relation << " from " << text(c.from) << ": got " << text(next(c.relation, c.from));
    }
}

TEST_F(TreeViewTest, VisibleWalkFollowsExpansion)
{
    FixtureTree t = fixtureTree();
    auto walk = [&] {
        std::vector<std::string> shown;
        // Starts at the first root item and follows the rows as they are shown.
        for (HTREEITEM item = next(TVGN_ROOT); item != nullptr; item = next(TVGN_NEXTVISIBLE, item)) {
            shown.push_back(text(item));
        }
        return shown;
    };
    EXPECT_EQ(walk(), (std::vector<std::string>{"A", "A1", "A2", "A2a", "A3", "B", "C"}));
    send(TVM_EXPAND, TVE_COLLAPSE, t.A);
    send(TVM_EXPAND, TVE_EXPAND, t.B);
    // A's children drop out of the walk and B1 appears.
    EXPECT_EQ(walk(), (std::vector<std::string>{"A", "B", "B1", "C"}));
    EXPECT_EQ(next(TVGN_LASTVISIBLE), t.C);
    // A2 is now under a collapsed A, so it has no visible next.
    EXPECT_EQ(next(TVGN_NEXTVISIBLE, t.A2), nullptr);
}

TEST_F(TreeViewTest, InsertionPlacesItemsAndRefusesBadPositions)
{
    HTREEITEM parentItem = insert(TVI_ROOT, "parent");
    HTREEITEM middle = insert(parentItem, "middle");
    // middle went in last by default; first goes before it, and second goes after first.
    HTREEITEM first = insert(parentItem, "first", TVI_FIRST);
    HTREEITEM last = insert(parentItem, "last", TVI_LAST);
    HTREEITEM second = insert(parentItem, "second", first);
    std::vector<HTREEITEM> order;
    for (HTREEITEM item = next(TVGN_CHILD, parentItem); item != nullptr; item = next(TVGN_NEXT, item)) {
        order.push_back(item);
    }
    // The parent plus its four children.
    EXPECT_EQ(order, (std::vector<HTREEITEM>{first, second, middle, last}));
    EXPECT_EQ(send(TVM_GETCOUNT, 0, LPARAM{0}), 5);

    // A handle that was valid and is now gone, used for the refusals below.
    HTREEITEM gone = insert(TVI_ROOT, "gone");
    send(TVM_DELETEITEM, 0, gone);
    struct Case {
        const char* what;
        HTREEITEM parent;
        HTREEITEM after;
    };
    // Each bad position is refused with nullptr and adds nothing, so the count stays at 5.
    for (const Case& c :
         {Case{"deleted parent", gone, TVI_LAST}, Case{"deleted sibling", parentItem, gone},
          Case{"not a child of the parent", TVI_ROOT, middle}, Case{"root as a position", parentItem, TVI_ROOT}}) {
        EXPECT_EQ(insert(c.parent, "refused", c.after), nullptr) << c.what;
    }
    EXPECT_EQ(send(TVM_GETCOUNT, 0, LPARAM{0}), 5);
}

TEST_F(TreeViewTest, SortedInsertionAndSortingKeepGrandchildren)
{
    HTREEITEM top = insert(TVI_ROOT, "top");
    // TVI_SORT places each label among its siblings while ignoring case: alpha, Bravo, Charlie,
    // delta.
    for (const char* label : {"delta", "Bravo", "alpha", "Charlie"}) insert(top, label, TVI_SORT);
    auto children = [&](HTREEITEM of) {
        std::vector<std::string> labels;
        for (HTREEITEM item = next(TVGN_CHILD, of); item != nullptr; item = next(TVGN_NEXT, item)) {
            labels.push_back(text(item));
        }
        return labels;
    };
    EXPECT_EQ(children(top), (std::vector<std::string>{"alpha", "Bravo", "Charlie", "delta"}));

    HTREEITEM other = insert(TVI_ROOT, "other");
    HTREEITEM zulu = insert(other, "zulu");
    HTREEITEM mike = insert(other, "Mike");
    for (const char* label : {"z2", "z1"}) insert(zulu, label);
    for (const char* label : {"m2", "m1"}) insert(mike, label);
    // wParam 0 sorts only other's own children; each child keeps its own children in insertion
    // order.
    EXPECT_TRUE(send(TVM_SORTCHILDREN, 0, other));
    EXPECT_EQ(children(other), (std::vector<std::string>{"Mike", "zulu"}));
    EXPECT_EQ(children(zulu), (std::vector<std::string>{"z2", "z1"}));
    EXPECT_EQ(children(mike), (std::vector<std::string>{"m2", "m1"}));
    // Sorting the root puts other before top.
    EXPECT_TRUE(send(TVM_SORTCHILDREN, 0, TVI_ROOT));
    EXPECT_EQ(children(TVI_ROOT), (std::vector<std::string>{"other", "top"}));
    // A handle the control never gave out is refused.
    EXPECT_FALSE(send(TVM_SORTCHILDREN, 0, reinterpret_cast<HTREEITEM>(0x1234)));
    // An item without children has nothing to sort: the platform's control answers FALSE,
    // for either kind of request, and so does an empty tree's root.
    HTREEITEM leaf = next(TVGN_CHILD, zulu);
    EXPECT_FALSE(send(TVM_SORTCHILDREN, 0, leaf));
    EXPECT_FALSE(send(TVM_SORTCHILDREN, TRUE, leaf));
    TVSORTCB byCaller{leaf, [](LPARAM, LPARAM, LPARAM) { return 0; }, 0};
    EXPECT_FALSE(send(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&byCaller)));
    // Deleting TVI_ROOT removes every item and leaves the root empty.
    send(TVM_DELETEITEM, 0, TVI_ROOT);
    EXPECT_FALSE(send(TVM_SORTCHILDREN, 0, TVI_ROOT));
}

int CALLBACK byDataDescending(LPARAM a, LPARAM b, LPARAM sign)
{
    // Returns b - a times sign. With sign 1, comparing data 2 with data 9 gives 7, which is above
    // zero, so 2 goes after 9 and the order is descending.
    return static_cast<int>(sign * (b - a));
}

TEST_F(TreeViewTest, SortingWithTheCallersComparison)
{
    HTREEITEM top = insert(TVI_ROOT, "top");
    // The children hold data 2, 9 and 4 and are all labelled x, so only the comparison orders
    // them.
    for (LPARAM data : {2, 9, 4}) insert(top, "x", TVI_LAST, data);
    TVSORTCB sort{top, &byDataDescending, 1};
    EXPECT_TRUE(send(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    std::vector<LPARAM> order;
    for (HTREEITEM item = next(TVGN_CHILD, top); item != nullptr; item = next(TVGN_NEXT, item)) {
        TVITEMA fields{TVIF_PARAM, item, 0, 0, nullptr, 0, 0, 0, 0, 0};
        send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&fields));
        order.push_back(fields.lParam);
    }
    EXPECT_EQ(order, (std::vector<LPARAM>{9, 4, 2}));
    // Without a comparison function the sort is refused.
    sort.lpfnCompare = nullptr;
    EXPECT_FALSE(send(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
}

TEST_F(TreeViewTest, ScrollingMovesTheFirstVisibleItemWithinLimits)
{
    remakeTree(3);
    FixtureTree t = fixtureTree();  // seven visible rows, three fit
    struct Case {
        HTREEITEM top;
        HTREEITEM expected;
    };
    // Three of seven rows fit, so the top can be at most row 4, A3. Asking for C stops there, and
    // each other request is met as asked.
    for (const Case& c : {Case{t.A2, t.A2}, Case{t.A3, t.A3}, Case{t.C, t.A3}, Case{t.A, t.A}}) {
        EXPECT_TRUE(send(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, c.top));
        EXPECT_EQ(next(TVGN_FIRSTVISIBLE), c.expected) << text(c.top);
    }
    // 54 pixels over 18-pixel rows.
    EXPECT_EQ(send(TVM_GETVISIBLECOUNT, 0, LPARAM{0}), 3);
    // Making C visible scrolls the least: C becomes the last row.
    EXPECT_TRUE(send(TVM_ENSUREVISIBLE, 0, t.C));
    EXPECT_EQ(next(TVGN_FIRSTVISIBLE), t.A3);
    // Collapsing A leaves too few rows to scroll: the top goes back to A.
    send(TVM_EXPAND, TVE_COLLAPSE, t.A);
    EXPECT_EQ(next(TVGN_FIRSTVISIBLE), t.A);
    // A hidden item is revealed by expanding its ancestors.
    EXPECT_FALSE(send(TVM_ENSUREVISIBLE, 0, t.B1));
    // Although ENSUREVISIBLE answered FALSE, B is now expanded and B1 shows below it.
    EXPECT_TRUE(state(t.B, TVIS_EXPANDED));
    EXPECT_EQ(next(TVGN_NEXTVISIBLE, t.B), t.B1);
}

}  // namespace
