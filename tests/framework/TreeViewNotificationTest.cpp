// What the tree view tells its parent, in order: selection, expansion, deletion.
#include "TreeViewFixture.h"

namespace {

using Codes = std::vector<UINT>;

// Selecting B1 while its parent B is still collapsed makes the control open B inside the selection
// change, so the expansion pair sits between TVN_SELCHANGINGA and TVN_SELCHANGEDA.
TEST_F(TreeViewTest, SelectingAHiddenItemExpandsItsParentBetweenChangingAndChanged)
{
    FixtureTree t = fixtureTree();
    ASSERT_TRUE(send(TVM_SELECTITEM, TVGN_CARET, t.B1));
    EXPECT_EQ(codes(), (Codes{TVN_SELCHANGINGA, TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA, TVN_SELCHANGEDA}));
    // The action is TVC_UNKNOWN because the change came from a message rather than from keys or
    // the mouse, and itemOld is null because nothing was selected before.
    const NMTREEVIEWA& changing = notifications()[0].tree;
    EXPECT_EQ(changing.action, TVC_UNKNOWN);
    EXPECT_EQ(changing.itemOld.hItem, nullptr);
    EXPECT_EQ(changing.itemNew.hItem, t.B1);
    // The second notification is the expanding one, and it names B, the parent being opened.
    EXPECT_EQ(notifications()[1].tree.itemNew.hItem, t.B);
    const NMTREEVIEWA& changed = notifications()[3].tree;
    EXPECT_EQ(changed.itemNew.hItem, t.B1);
    EXPECT_TRUE(changed.itemNew.state & TVIS_SELECTED);
    EXPECT_EQ(next(TVGN_CARET), t.B1);
    EXPECT_EQ(state(t.B1, TVIS_SELECTED), TVIS_SELECTED);

    // forget() drops what has been recorded so far, so the checks below see only the calls that
    // follow.
    forget();
    // Selecting the item that already holds the caret still succeeds but sends the parent nothing.
    ASSERT_TRUE(send(TVM_SELECTITEM, TVGN_CARET, t.B1));
    EXPECT_TRUE(notifications().empty());
    ASSERT_TRUE(send(TVM_SELECTITEM, TVGN_CARET, t.C));
    // C is top-level, so no expansion comes in between: index 1 is TVN_SELCHANGEDA, and its
    // itemOld carries the previous caret.
    EXPECT_EQ(notifications()[1].tree.itemOld.hItem, t.B1);
    EXPECT_EQ(state(t.B1, TVIS_SELECTED), 0u);
}

TEST_F(TreeViewTest, ParentVetoesASelectionChange)
{
    FixtureTree t = fixtureTree();
    send(TVM_SELECTITEM, TVGN_CARET, t.A1);
    forget();
    // The parent answers TRUE to TVN_SELCHANGINGA, which vetoes the change.
    answer(TVN_SELCHANGINGA, TRUE);
    // A vetoed selection returns FALSE after only the asking notification, and both the caret and
    // the item states stay as they were.
    EXPECT_FALSE(send(TVM_SELECTITEM, TVGN_CARET, t.C));
    EXPECT_EQ(codes(), Codes{TVN_SELCHANGINGA});
    EXPECT_EQ(next(TVGN_CARET), t.A1);
    EXPECT_EQ(state(t.C, TVIS_SELECTED), 0u);
}

TEST_F(TreeViewTest, DropTargetIsMarkedWithoutNotifications)
{
    FixtureTree t = fixtureTree();
    // The drop target is a mark separate from the caret. Moving it clears TVIS_DROPHILITED on the
    // old item, and no notification is sent.
    EXPECT_TRUE(send(TVM_SELECTITEM, TVGN_DROPHILITE, t.A2));
    EXPECT_TRUE(send(TVM_SELECTITEM, TVGN_DROPHILITE, t.C));
    EXPECT_EQ(next(TVGN_DROPHILITE), t.C);
    EXPECT_EQ(state(t.A2, TVIS_DROPHILITED), 0u);
    EXPECT_EQ(state(t.C, TVIS_DROPHILITED), TVIS_DROPHILITED);
    // A null handle clears the drop target altogether.
    EXPECT_TRUE(send(TVM_SELECTITEM, TVGN_DROPHILITE, HTREEITEM{}));
    EXPECT_EQ(next(TVGN_DROPHILITE), nullptr);
    EXPECT_TRUE(notifications().empty());
}

TEST_F(TreeViewTest, OnlyTheFirstExpansionIsNotified)
{
    FixtureTree t = fixtureTree();
    // Each step gives the TVM_EXPAND action, the item, the return expected, the codes expected and
    // the TVIS_EXPANDED bit expected afterwards.
    struct Step {
        UINT action;
        HTREEITEM item;
        LRESULT answer;
        Codes codes;
        UINT expanded;
    };
    // Only the first expand of B notifies. A repeated expand, a collapse and a toggle are silent,
    // and a second collapse returns FALSE. Collapse with reset deletes B1, which gives one
    // TVN_DELETEITEMA. C has no children, so expanding it returns FALSE.
    const Step steps[] = {
        {TVE_EXPAND, t.B, TRUE, {TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}, TVIS_EXPANDED},
        {TVE_EXPAND, t.B, TRUE, {}, TVIS_EXPANDED},
        {TVE_COLLAPSE, t.B, TRUE, {}, 0},
        {TVE_COLLAPSE, t.B, FALSE, {}, 0},
        {TVE_TOGGLE, t.B, TRUE, {}, TVIS_EXPANDED},
        {TVE_COLLAPSE | TVE_COLLAPSERESET, t.B, TRUE, {TVN_DELETEITEMA}, 0},
        {TVE_EXPAND, t.B, FALSE, {}, 0},  // no children left
        {TVE_EXPAND, t.C, FALSE, {}, 0},
    };
    for (const Step& s : steps) {
        forget();
        EXPECT_EQ(send(TVM_EXPAND, s.action, s.item), s.answer) << s.action;
        EXPECT_EQ(codes(), s.codes) << s.action;
        EXPECT_EQ(state(s.item, TVIS_EXPANDED), s.expanded) << s.action;
    }
    EXPECT_EQ(next(TVGN_CHILD, t.B), nullptr);
    // The reset also cleared TVIS_EXPANDEDONCE, yet the expand that follows stays silent because B
    // has nothing left to show.
    EXPECT_EQ(state(t.B, TVIS_EXPANDEDONCE), 0u);
}

TEST_F(TreeViewTest, ExpansionNotificationsCarryTheItemAndTheAction)
{
    FixtureTree t = fixtureTree();
    send(TVM_EXPAND, TVE_EXPAND, t.B);
    // The two notifications are TVN_ITEMEXPANDINGA and then TVN_ITEMEXPANDEDA.
    ASSERT_EQ(notifications().size(), 2u);
    for (const TreeNotification& n : notifications()) {
        EXPECT_EQ(n.tree.action, TVE_EXPAND);
        EXPECT_EQ(n.tree.itemNew.hItem, t.B);
    }
    // itemNew.state is the state before the change in the expanding notice and the state after it
    // in the expanded notice.
    EXPECT_EQ(notifications()[0].tree.itemNew.state & TVIS_EXPANDED, 0u);
    EXPECT_EQ(notifications()[1].tree.itemNew.state & TVIS_EXPANDED, TVIS_EXPANDED);
}

TEST_F(TreeViewTest, ParentVetoesAnExpansion)
{
    FixtureTree t = fixtureTree();
    answer(TVN_ITEMEXPANDINGA, TRUE);
    EXPECT_FALSE(send(TVM_EXPAND, TVE_EXPAND, t.B));
    EXPECT_EQ(codes(), Codes{TVN_ITEMEXPANDINGA});
    EXPECT_EQ(state(t.B, TVIS_EXPANDED), 0u);
}

// An item that has no real children but was inserted with cChildren = 1 still expands and
// notifies. A childless item without that flag gets FALSE and silence, as C did above.
TEST_F(TreeViewTest, AnItemMarkedWithChildrenAsksItsParentBeforeExpanding)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_CHILDREN;
    insert.item.cChildren = 1;
    // TVM_INSERTITEMA returns the new item's handle as its LRESULT.
    HTREEITEM lazy = reinterpret_cast<HTREEITEM>(send(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    EXPECT_TRUE(send(TVM_EXPAND, TVE_EXPAND, lazy));
    EXPECT_EQ(codes(), (Codes{TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}));
}

TEST_F(TreeViewTest, CollapsingOverTheCaretMovesItToTheCollapsedItem)
{
    FixtureTree t = fixtureTree();
    // With the caret in A2a, collapsing A hides it, so the caret moves up to A and the parent
    // hears both selection notifications.
    send(TVM_SELECTITEM, TVGN_CARET, t.A2a);
    forget();
    EXPECT_TRUE(send(TVM_EXPAND, TVE_COLLAPSE, t.A));
    EXPECT_EQ(next(TVGN_CARET), t.A);
    EXPECT_EQ(codes(), (Codes{TVN_SELCHANGINGA, TVN_SELCHANGEDA}));
}

TEST_F(TreeViewTest, DeletionMovesTheCaret)
{
    // The fields are pointers to members, so the cases can name items before each iteration builds
    // a fresh tree with new handles.
    struct Case {
        const char* what;
        HTREEITEM FixtureTree::*deleted;
        HTREEITEM FixtureTree::*caret;
        HTREEITEM FixtureTree::*after;  // null member: no caret afterwards
    };
    const Case cases[] = {
        {"caret under the deleted item goes to its next sibling", &FixtureTree::A2, &FixtureTree::A2a,
         &FixtureTree::A3},
        {"last child: previous sibling", &FixtureTree::A3, &FixtureTree::A3, &FixtureTree::A2},
        {"only child: parent", &FixtureTree::B1, &FixtureTree::B1, &FixtureTree::B},
        {"last top-level item: the one before", &FixtureTree::C, &FixtureTree::C, &FixtureTree::B},
        {"caret elsewhere stays", &FixtureTree::C, &FixtureTree::A1, &FixtureTree::A1},
        {"everything: no caret", nullptr, &FixtureTree::A1, nullptr},
    };
    for (const Case& c : cases) {
        // Clears the previous iteration's tree before the fixture builds a new one.
        send(TVM_DELETEITEM, 0, TVI_ROOT);
        FixtureTree t = fixtureTree();
        send(TVM_SELECTITEM, TVGN_CARET, t.*c.caret);
        forget();
        // A null member means deleting TVI_ROOT, which removes every item.
        HTREEITEM deleted = c.deleted != nullptr ? t.*c.deleted : TVI_ROOT;
        EXPECT_TRUE(send(TVM_DELETEITEM, 0, deleted)) << c.what;
        HTREEITEM expected = c.after != nullptr ? t.*c.after : nullptr;
        EXPECT_EQ(next(TVGN_CARET), expected) << c.what;
        if (expected != nullptr) {
            EXPECT_EQ(state(expected, TVIS_SELECTED), TVIS_SELECTED) << c.what;
        }
        // Selection notifications come first only when the caret actually moves. For example,
        // deleting A3 while the caret is on A3 moves it to A2, so moved is true; deleting C with
        // the caret on A1 starts with TVN_DELETEITEMA instead.
        bool moved = t.*c.caret != expected;
        EXPECT_EQ(codes().front() == TVN_SELCHANGINGA, moved) << c.what;
    }
}

// Deleting an item notifies the parent once for each item removed, the child A2a before A2 itself.
TEST_F(TreeViewTest, DeletionTellsTheParentOfEachItemChildrenFirst)
{
    FixtureTree t = fixtureTree();
    // The drop target is placed on A2a so the test can check that deletion clears it.
    send(TVM_SELECTITEM, TVGN_DROPHILITE, t.A2a);
    // mask TVIF_PARAM sets only lParam, here 77, on A2, so the deletion notice can be checked for
    // the item's own data.
    TVITEMA data{TVIF_PARAM, t.A2, 0, 0, nullptr, 0, 0, 0, 0, 77};
    send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&data));
    ASSERT_TRUE(send(TVM_DELETEITEM, 0, t.A2));
    ASSERT_EQ(codes(), (Codes{TVN_DELETEITEMA, TVN_DELETEITEMA}));
    EXPECT_EQ(notifications()[0].tree.itemOld.hItem, t.A2a);
    EXPECT_EQ(notifications()[1].tree.itemOld.hItem, t.A2);
    EXPECT_EQ(notifications()[1].tree.itemOld.lParam, 77);
    // The fixture's eight items, less A2 and A2a, leave six.
    EXPECT_EQ(send(TVM_GETCOUNT, 0, LPARAM{0}), 6);
    EXPECT_EQ(next(TVGN_DROPHILITE), nullptr);
    // A1's next sibling is now A3, since the gap is closed.
    EXPECT_EQ(next(TVGN_NEXT, t.A1), t.A3);
    // Handles of deleted items are stale.
    EXPECT_FALSE(send(TVM_DELETEITEM, 0, t.A2a));
    // The stale handle has no children, and the fixture's text helper gives "(no item)" for it.
    EXPECT_EQ(next(TVGN_CHILD, t.A2), nullptr);
    EXPECT_EQ(text(t.A2), "(no item)");
}

TEST_F(TreeViewTest, DeletionMovesTheTopRowToWhatFollows)
{
    remakeTree(3);
    FixtureTree t = fixtureTree();
    send(TVM_EXPAND, TVE_EXPAND, t.B);  // eight rows
    // A2 is made the top row so that deleting it shows where the top row goes.
    send(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, t.A2);
    send(TVM_DELETEITEM, 0, t.A2);
    EXPECT_EQ(next(TVGN_FIRSTVISIBLE), t.A3);
    send(TVM_DELETEITEM, 0, TVI_ROOT);
    // With every item gone there is no top row at all.
    EXPECT_EQ(next(TVGN_FIRSTVISIBLE), nullptr);
    EXPECT_EQ(send(TVM_GETCOUNT, 0, LPARAM{0}), 0);
}

// Destroying the window sends a TVN_DELETEITEMA for each of the fixture's eight items. After that,
// messages to the stale handle give 0 and inserting gives null.
TEST_F(TreeViewTest, DestroyingTheControlDeletesItsItemsAndLeavesAStaleHandle)
{
    fixtureTree();
    ASSERT_TRUE(DestroyWindow(tree));
    EXPECT_EQ(codes().size(), 8u);
    EXPECT_FALSE(IsWindow(tree));
    EXPECT_EQ(send(TVM_GETCOUNT, 0, LPARAM{0}), 0);
    EXPECT_EQ(insert(TVI_ROOT, "late"), nullptr);
    // The window no longer exists, so the fixture's handle is cleared.
    tree = nullptr;
}

}  // namespace
