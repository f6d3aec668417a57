// Label editing in an edit control over the item, with the parent deciding the outcome.
#include "TreeViewFixture.h"

namespace {

using Codes = std::vector<UINT>;

// TVM_EDITLABELA answers the edit control's handle, or zero when no edit starts, which becomes
// nullptr.
HWND beginEdit(HWND tree, HTREEITEM item)
{
    return reinterpret_cast<HWND>(SendMessageA(tree, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item)));
}

TEST_F(TreeViewTest, EditingShowsTheTextInAnEditChildWithEverythingSelected)
{
    HTREEITEM item = insert(TVI_ROOT, "\xd6\xd0\xce\xc4 label");
    HWND edit = beginEdit(tree, item);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetParent(edit), tree);
    EXPECT_EQ(reinterpret_cast<HWND>(send(TVM_GETEDITCONTROL, 0, LPARAM{0})), edit);
    char text[32];
    // Four non-ASCII bytes plus " label" make 10; the count leaves out the terminator.
    EXPECT_EQ(GetWindowTextA(edit, text, sizeof text), 10);
    EXPECT_STREQ(text, "\xd6\xd0\xce\xc4 label");
    DWORD start = 99;
    DWORD end = 99;
    // Both out-parameters start at 99 so that an unwritten one shows. The result packs the start
    // in the low word and the end in the high word.
    LRESULT both = SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 10u);
    EXPECT_EQ(both, MAKELRESULT(0, 10));
    // SetUp forgot the creation notifications, so only the begin-edit one is here.
    ASSERT_EQ(codes(), Codes{TVN_BEGINLABELEDITA});
    EXPECT_EQ(notifications()[0].text, "\xd6\xd0\xce\xc4 label");
    EXPECT_EQ(notifications()[0].tree.itemNew.hItem, item);
}

TEST_F(TreeViewTest, TheParentsAnswerDecidesWhetherTheNewTextIsKept)
{
    struct Case {
        const char* what;
        LRESULT answer;
        WPARAM cancel;
        std::string notified;
        std::string kept;
    };
    // Cancelling ends the edit with a null text, recorded as "(null)", and keeps the old label
    // whatever the parent answers. Otherwise the parent's TRUE keeps the new text and FALSE
    // refuses it.
    const Case cases[] = {
        {"accepted", TRUE, FALSE, "new", "new"},
        {"refused", FALSE, FALSE, "new", "old"},
        {"cancelled", TRUE, TRUE, "(null)", "old"},
    };
    for (const Case& c : cases) {
        HTREEITEM item = insert(TVI_ROOT, "old");
        HWND edit = beginEdit(tree, item);
        ASSERT_NE(edit, nullptr) << c.what;
        SetWindowTextA(edit, "new");
        answer(TVN_ENDLABELEDITA, c.answer);
        // Clears the begin-edit notification so that the check below sees only the end of the
        // edit.
        forget();
        EXPECT_TRUE(send(TVM_ENDEDITLABELNOW, c.cancel, LPARAM{0})) << c.what;
        ASSERT_EQ(codes(), Codes{TVN_ENDLABELEDITA}) << c.what;
        EXPECT_EQ(notifications()[0].text, c.notified) << c.what;
        EXPECT_EQ(text(item), c.kept) << c.what;
        EXPECT_FALSE(IsWindow(edit)) << c.what;
        EXPECT_EQ(send(TVM_GETEDITCONTROL, 0, LPARAM{0}), 0) << c.what;
    }
    // With no edit open, ending one answers FALSE.
    EXPECT_FALSE(send(TVM_ENDEDITLABELNOW, FALSE, LPARAM{0}));
}

TEST_F(TreeViewTest, TheParentCanRefuseToStartEditing)
{
    HTREEITEM item = insert(TVI_ROOT, "fixed");
    // A nonzero answer to the begin notification refuses the edit, so no edit control is made.
    answer(TVN_BEGINLABELEDITA, TRUE);
    EXPECT_EQ(beginEdit(tree, item), nullptr);
    EXPECT_EQ(send(TVM_GETEDITCONTROL, 0, LPARAM{0}), 0);
}

TEST_F(TreeViewTest, DeletingTheEditedItemCancelsTheEdit)
{
    HTREEITEM item = insert(TVI_ROOT, "doomed");
    HWND edit = beginEdit(tree, item);
    forget();
    send(TVM_DELETEITEM, 0, item);
    // The edit ends with a null text before the item's deletion is notified.
    EXPECT_EQ(codes(), (Codes{TVN_ENDLABELEDITA, TVN_DELETEITEMA}));
    EXPECT_EQ(notifications()[0].text, "(null)");
    EXPECT_FALSE(IsWindow(edit));
}

TEST(EditControlTest, SelectionFollowsThePlatformsRules)
{
    // A plain top-level edit holding five characters, made outside TestWindows, so it is destroyed
    // by hand at the end.
    HWND edit = CreateWindowExA(0, "EDIT", "hello", 0, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    struct Case {
        int start, end;
        DWORD expectStart, expectEnd;
    };
    // In the cases, -1 as the end means the text's end. A reversed pair is swapped, so 4,1 gives
    // 1,4. An end past the text clamps to 5, and a start of -1 leaves no selection, with both ends
    // at 5.
    for (const Case& c : {Case{0, -1, 0, 5}, Case{4, 1, 1, 4}, Case{2, 99, 2, 5}, Case{-1, 0, 5, 5}}) {
        SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        DWORD start = 0;
        DWORD end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, c.expectStart) << c.start << "," << c.end;
        EXPECT_EQ(end, c.expectEnd) << c.start << "," << c.end;
    }
    SetWindowTextA(edit, "replaced");
    // New text resets the selection to 0,0, which packs to 0.
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), 0);
    DestroyWindow(edit);
}

}  // namespace
