/*
 * Tests CTLItem, whose row text is stored as numbered sub-strings, plus one-line members of a few
 * small helper classes. Sub-string 0 is the item text, and GetItemString joins all sub-strings
 * with tabs. Reading an index outside the stored range gives an empty string, and writing at -1 is
 * ignored. The tests check three things: texts holding tabs, the 0x1B byte or multibyte trail
 * bytes round-trip unchanged; InsertItem replaces only sub-string 0; and copies stay independent
 * of their source.
 */
#include <gtest/gtest.h>

#include <string>

#include "pdmfc/SmallHelpers.h"
#include "pdmfc/TLItem.h"

namespace {

TEST(TLItemTest, SubstringsSurviveAnyText)
{
    // texts holding the separator, the escape, both in a row, a GBK character whose trail
    // byte is 't' (0xB074) and one whose trail byte is a backslash (0x815C)
    const std::string texts[] = {"plain", "a\tb", "\x1B", "\x1B\t\x1Bt", "\xB0t", "\x81\\", "", "\t"};
    CTLItem item;
    // All eight slots are written first and read back only afterwards, so a bad escape in one slot
    // would show up as damage in its neighbours.
    for (int n = 0; n < 8; ++n) item.SetSubstring(n, texts[n].c_str());
    for (int n = 0; n < 8; ++n) EXPECT_EQ(std::string(item.GetSubstring(n)), texts[n]) << "sub-string " << n;
    // Index 8 is past the last slot written and -1 is negative; both read as empty.
    EXPECT_TRUE(item.GetSubstring(8).IsEmpty());
    EXPECT_TRUE(item.GetSubstring(-1).IsEmpty());
}

TEST(TLItemTest, ItemTextIsSubstringZero)
{
    CTLItem item;
    item.SetSubstring(2, "third");
    // InsertItem replaces sub-string 0 and keeps sub-string 2. Sub-string 1 was never set, so it
    // reads as empty and shows as two tabs in a row in GetItemString.
    item.InsertItem("\xD6\xD0\xCE\xC4");  // 中文
    EXPECT_EQ(item.GetItemText(), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(item.GetSubstring(1), "");
    EXPECT_EQ(item.GetSubstring(2), "third");
    EXPECT_EQ(item.GetItemString(), "\xD6\xD0\xCE\xC4\t\tthird");  // every sub-string
    item.InsertItem("again");
    EXPECT_EQ(item.GetItemString(), "again\t\tthird");
    item.SetSubstring(-1, "ignored");
    EXPECT_EQ(item.GetItemString(), "again\t\tthird");
}

TEST(TLItemTest, AssignmentCopiesEveryField)
{
    CTLItem item;
    item.InsertItem("row");
    item.m_nImage = 3;
    item.m_bChecked = 1;
    item.m_nIndent = 2;
    item.m_nData = -9;
    CTLItem other;
    // Assignment returns a reference to its target, as built-in assignment does.
    EXPECT_EQ(&(other = item), &other);
    const CTLItem copy(item);
    for (const CTLItem* c : {static_cast<const CTLItem*>(&other), &copy}) {
        EXPECT_EQ(c->m_strItem, "row");
        EXPECT_EQ(c->m_nImage, 3);
        EXPECT_EQ(c->m_bChecked, 1);
        EXPECT_EQ(c->m_nIndent, 2);
        EXPECT_EQ(c->m_nData, -9);
    }
    // Changing the source after the copy does not reach the copy.
    item.InsertItem("changed");
    EXPECT_EQ(other.GetItemText(), "row");
}

TEST(SmallHelpersTest, OneLineMembers)
{
    CProgressWnd progress;
    EXPECT_FALSE(progress.Cancelled());
    progress.Cancel();
    EXPECT_TRUE(progress.Cancelled());

    // With no argument the combo box is list style; passing FALSE turns that off.
    EXPECT_TRUE(CInPlaceComboBox().IsList());
    EXPECT_FALSE(CInPlaceComboBox(FALSE).IsList());

    CPropertyItem property("name", "value");
    CPropertyItem& base = property;
    // Through the base reference, the handlers do nothing observable: the value stays as
    // constructed and the string-list query gives nullptr.
    base.OnButtonClicked();
    base.OnComboEditChange();
    base.OnComboSelectChange();
    base.OnEditCtrlChange();
    EXPECT_EQ(base.OnComboAskStringList(), nullptr);
    EXPECT_EQ(property.m_strValue, "value");

    int parent = 0;
    // The parent is only stored and compared as a pointer, so the address of an int works.
    // m_nMinHeight is never set and is expected to be 0 in both copies.
    CResizeCtrl resize(&parent);
    resize.m_nMinWidth = 300;
    resize.m_bEnabled = FALSE;
    CResizeCtrl assigned;
    assigned = resize;
    const CResizeCtrl copy(resize);
    for (const CResizeCtrl* c : {static_cast<const CResizeCtrl*>(&assigned), &copy}) {
        EXPECT_EQ(c->m_hWndParent, &parent);
        EXPECT_EQ(c->m_nMinWidth, 300);
        EXPECT_EQ(c->m_nMinHeight, 0);
        EXPECT_FALSE(c->m_bEnabled);
    }
}

}  // namespace
