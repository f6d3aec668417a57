/*
 * Tests copying and assignment of small value classes. Each member must be carried over,
 * assignment must return its target, and copied strings must be independent of the source. Plain
 * records must be copied byte for byte, and default members are checked. CQZTWSaveFileToFTP holds
 * a reference-counted IQZUnknown session: copies and assignments must AddRef the session they take
 * and Release the one they drop. CountingInterface records these calls, so the counts show whether
 * every reference was given back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QZSaveFile.h"
#include "QZUserManage.h"
#include "QZUserSettings/MenuCustomModule.h"
#include "QZUserSettings/SortableObArray.h"
#include "pdmfc/ConfigManage.h"
#include "pdmfc/ResourceHelpers.h"
#include "pdmfc/ValueDialogs.h"

namespace {

// An interface that counts its references and says when it would be freed.
class CountingInterface : public IQZUnknown {
public:
    unsigned long AddRef() override { return ++refs; }
    // Release counts a free when refs reaches zero but deletes nothing, because the test objects
    // live on the stack.
    unsigned long Release() override
    {
        --refs;
        if (refs == 0) ++freed;
        return refs;
    }
    // Starts at 1, so when every holder has given its reference back, refs is 1 again and freed
    // stays 0.
    unsigned long refs = 1;  // the test's own reference
    int freed = 0;
};

TEST(ValueClassesTest, CopiesCarryEveryMember)
{
    CEnterInt number(5, "\xCA\xFD\xC1\xBF", 9);  // 数量
    CEnterInt numberCopy(number);
    CEnterInt numberAssigned;
    numberAssigned = number;
    for (const CEnterInt* c : {&numberCopy, &numberAssigned}) {
        EXPECT_EQ(c->m_nValue, 5);
        EXPECT_EQ(c->m_strTitle, "\xCA\xFD\xC1\xBF");
        EXPECT_EQ(c->m_nLimit, 9);
    }
    CEnterPassword password("title", "secret");
    CEnterPassword passwordCopy;
    passwordCopy = password;
    password.m_strPassword = "changed";
    // Changing the source after assignment leaves the copy's string as it was.
    EXPECT_EQ(passwordCopy.m_strPassword, "secret");  // strings do not show later changes
    CEnterString text("t", "v");
    EXPECT_EQ(CEnterString(text).m_strValue, "v");
    CSelectDate date("2024-01-31");
    CSelectDate dateAssigned;
    dateAssigned = date;
    EXPECT_EQ(dateAssigned.m_strDate, "2024-01-31");
    CLoadImageList images(301);
    CLoadImageList imagesAssigned;
    imagesAssigned = images;
    EXPECT_EQ(imagesAssigned.m_nBitmapID, 301u);
    CTempResourceOverride override(7);
    EXPECT_EQ(CTempResourceOverride(override).m_nModule, 7u);
}

TEST(ValueClassesTest, ClassesWithoutDataAssignNothingAndReturnTheTarget)
{
    CLoadBitmap bitmap, otherBitmap;
    // Classes with no data still return the target from assignment.
    EXPECT_EQ(&(bitmap = otherBitmap), &bitmap);
    CQZPDMConfigManage config, otherConfig;
    EXPECT_EQ(&(config = otherConfig), &config);
    CUserManage users, otherUsers;
    EXPECT_EQ(&(users = otherUsers), &users);
}

TEST(ValueClassesTest, PlainRecordsAreCopiedWhole)
{
    CSHBrowseDlg browse;
    EXPECT_EQ(browse.m_hOwner, nullptr);
    EXPECT_STREQ(browse.m_pszPrompt, "\n\xC7\xEB\xD1\xA1\xD4\xF1\xCE\xC4\xBC\xFE\xBC\xD0:");  // \n请选择文件夹:
    int owner = 0;
    // The owner is only stored as a pointer, so the address of an int works.
    CSHBrowseDlg chosen(&owner, "pick");
    std::strcpy(chosen.m_szFolder, "/srv/data");
    browse = chosen;
    EXPECT_EQ(browse.m_hOwner, &owner);
    EXPECT_STREQ(browse.m_pszPrompt, "pick");
    EXPECT_STREQ(browse.m_szFolder, "/srv/data");

    CMenuCustomModule entry{};
    entry.m_nMenuID = 40001;
    std::strcpy(entry.m_szModule, "QZUserSettings.dll");
    CMenuCustomModule other{};
    EXPECT_EQ(&(other = entry), &other);
    // memcmp over sizeof checks that assignment reproduced every byte of the record.
    EXPECT_EQ(std::memcmp(&other, &entry, sizeof entry), 0);
}

TEST(ValueClassesTest, FolderDialogDefaults)
{
    CSelectFolderDialog dialog;
    EXPECT_EQ(dialog.m_nOpenAtStart, 0);
    EXPECT_TRUE(dialog.m_strStartFolder.IsEmpty());
    EXPECT_EQ(dialog.m_nFlags, 6u);
    EXPECT_TRUE(dialog.m_strFilter.IsEmpty());
    EXPECT_EQ(dialog.m_pParent, nullptr);
}

TEST(ValueClassesTest, SessionReferencesFollowTheCopies)
{
    CountingInterface first, second;
    {
        // The constructor takes its own reference, raising refs from 1 to 2; the copy below takes
        // a third.
        CQZTWSaveFileToFTP transfer(&first);
        transfer.m_strHost = "ftp.example";
        EXPECT_EQ(first.refs, 2u);
        CQZTWSaveFileToFTP copy(transfer);
        EXPECT_EQ(first.refs, 3u);
        EXPECT_EQ(copy.GetSession(), &first);
        EXPECT_EQ(copy.m_strHost, "ftp.example");

        // Assigning a holder with the same session changes no count; self-assignment changes none
        // either.
        copy = transfer;  // an equal session is left alone
        EXPECT_EQ(first.refs, 3u);
        copy = copy;
        EXPECT_EQ(first.refs, 3u);

        CQZTWSaveFileToFTP other(&second);
        // Assignment releases the old session (first: 3 to 2) and adds a reference to the new one
        // (second: 2 to 3).
        copy = other;  // the new one is taken, the old one given back
        EXPECT_EQ(first.refs, 2u);
        EXPECT_EQ(second.refs, 3u);

        CQZTWSaveFileToFTP empty;
        // Assigning an empty holder releases second and leaves no session; copying an empty holder
        // also gives nullptr.
        copy = empty;
        EXPECT_EQ(second.refs, 2u);
        EXPECT_EQ(copy.GetSession(), nullptr);
        CQZTWSaveFileToFTP emptyCopy(empty);
        EXPECT_EQ(emptyCopy.GetSession(), nullptr);
    }
    // On leaving the scope, each destroyed holder released its reference, so both counts are back
    // to the test's own 1. The zero free count shows no count reached zero early.
    EXPECT_EQ(first.refs, 1u);
    EXPECT_EQ(second.refs, 1u);
    EXPECT_EQ(first.freed + second.freed, 0);
}

TEST(ValueClassesTest, SortableArrayIsAnObjectArray)
{
    CSortableObArray array;
    CObArray& base = array;
    // An element added through the CObArray base reference counts in the derived array's GetSize.
    base.Add(nullptr);
    EXPECT_EQ(array.GetSize(), 1);
}

}  // namespace
