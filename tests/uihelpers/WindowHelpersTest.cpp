/*
 * Tests CTcxMsgBox and CDropDownButton. MessageBoxCapture swaps the message-box handler for one
 * that records each call and answers IDYES, and it restores the previous handler when it is
 * destroyed. The message-box tests check the caption, owner and style a box passes on, the title
 * lookup through an extension module, and the range of metrics. The button tests check how the
 * selection mode routes the colour, the repaint after a colour change, and the defaults of a new
 * button.
 */
#include <gtest/gtest.h>

#include <string>

#include "fw/CWnd.h"
#include "fw/MessageBox.h"
#include "fw/ModuleChain.h"
#include "fw/WinGdi.h"
#include "pdmfc/DropDownButton.h"
#include "pdmfc/TcxMsgBox.h"

namespace {

constexpr UINT kTitleId = 61001;
const ResourceString kStrings[] = {{kTitleId, "\xCC\xE1\xCA\xBE"}};  // 提示
// The count 1 matches the single entry of kStrings.
const ModuleResources kModule = {"WindowHelpersTest", kStrings, 1, nullptr};

// What MessageBoxA was last asked to show.
struct ShownBox {
    HWND owner = nullptr;
    std::string text, caption;
    UINT style = 0;
};

class MessageBoxCapture {
public:
    MessageBoxCapture()
    {
        // m_previous keeps the handler that the call replaces, so the destructor can put it back.
        // The lambda writes into this object, so the capture must stay in place while its handler
        // is installed.
        m_previous = SetMessageBoxHandler([this](HWND owner, const CString& text, const CString& caption, UINT style) {
            shown = {owner, text.c_str(), caption.c_str(), style};
            return IDYES;
        });
    }
    ~MessageBoxCapture() { SetMessageBoxHandler(m_previous); }
    ShownBox shown;

private:
    MessageBoxHandler m_previous;
};

TEST(TcxMsgBoxTest, ShowsItsTitleAsCaptionOverItsParent)
{
    // This is declared before the boxes, so it is destroyed after them and the handler is restored
    // last.
    MessageBoxCapture capture;
    CTcxMsgBox orphan;
    EXPECT_EQ(orphan.GetParent(), nullptr);
    orphan.SetTitle("caption");
    EXPECT_EQ(orphan.MessageBox("text", MB_YESNO), IDYES);
    EXPECT_EQ(capture.shown.owner, nullptr);
    EXPECT_EQ(capture.shown.caption, "caption");
    EXPECT_EQ(capture.shown.text, "text");
    EXPECT_EQ(capture.shown.style, MB_YESNO);

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "main", 0, 0, 0, 100, 100, nullptr, nullptr));
    CTcxMsgBox owned(&parent);
    owned.MessageBox("x");
    EXPECT_EQ(capture.shown.owner, parent.GetSafeHwnd());
    EXPECT_EQ(capture.shown.style, MB_OK);
}

TEST(TcxMsgBoxTest, TitleFromTheModuleChain)
{
    AFX_EXTENSION_MODULE state = {FALSE, nullptr, nullptr};
    ASSERT_TRUE(AfxInitExtensionModule(state, const_cast<ModuleResources*>(&kModule)));
    // Puts the module into the chain that SetTitle searches for kTitleId.
    new CDynLinkLibrary(state);
    CTcxMsgBox box;
    box.SetTitle(kTitleId);
    EXPECT_EQ(box.GetTitle(), "\xCC\xE1\xCA\xBE");
    box.SetTitle(kTitleId + 1);  // no module has it: the title stays
    EXPECT_EQ(box.GetTitle(), "\xCC\xE1\xCA\xBE");
    AfxTermExtensionModule(state);
}

TEST(TcxMsgBoxTest, MetricsAndRichText)
{
    CTcxMsgBox box;
    box.SetMetric(CTcxMsgBox::CX_BUTTON, 90);
    EXPECT_EQ(box.GetMetric(CTcxMsgBox::CX_BUTTON), 90);
    // Valid indices run from 0 to METRIC_COUNT - 1, so both METRIC_COUNT and -1 fall outside.
    // GetMetric answers 0 for them, and CX_BUTTON keeps its 90.
    box.SetMetric(CTcxMsgBox::METRIC_COUNT, 5);  // outside the measures: ignored
    box.SetMetric(-1, 5);
    EXPECT_EQ(box.GetMetric(CTcxMsgBox::METRIC_COUNT), 0);
    EXPECT_EQ(box.GetMetric(-1), 0);
    EXPECT_EQ(box.GetMetric(CTcxMsgBox::CX_BUTTON), 90);
    box.SetRtf(TRUE);
    EXPECT_TRUE(box.IsRtf());
}

TEST(DropDownButtonTest, SelectionModeChoosesTheColour)
{
    struct Mode {
        UINT mode;
        bool text;
    };
    // Only mode 1 sends SetColour to the text colour; modes 0 and 2 send it to the background.
    for (const Mode m : {Mode{1, true}, Mode{0, false}, Mode{2, false}}) {
        CDropDownButton button;
        button.SetSelectionMode(m.mode);
        EXPECT_EQ(button.GetSelectionMode(), m.mode);
        button.SetColour(RGB(1, 2, 3));
        EXPECT_EQ(button.GetColour(), RGB(1, 2, 3));
        EXPECT_EQ(m.text ? button.GetTextColour() : button.GetBkColour(), RGB(1, 2, 3)) << "mode " << m.mode;
        // The other colour must not have taken the value too.
        EXPECT_NE(m.text ? button.GetBkColour() : button.GetTextColour(), RGB(1, 2, 3)) << "mode " << m.mode;
    }
}

TEST(DropDownButtonTest, ColourChangeRepaintsItsWindow)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "main", 0, 0, 0, 200, 100, nullptr, nullptr));
    CDropDownButton button;
    ASSERT_TRUE(button.Create(nullptr, "colour", 0, RECT{10, 10, 60, 30}, &parent, 7));
    ValidateRect(button.GetSafeHwnd(), nullptr);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(button.GetSafeHwnd(), &update, FALSE));
    button.SetBkColour(RGB(9, 9, 9));
    EXPECT_TRUE(GetUpdateRect(button.GetSafeHwnd(), &update, FALSE));
    // The button rectangle 10..60 by 10..30 is 50 by 20, so the whole button is invalidated.
    EXPECT_EQ(update.right - update.left, 50);
    EXPECT_EQ(update.bottom - update.top, 20);
}

TEST(DropDownButtonTest, MenuAndClickState)
{
    CDropDownButton button;
    button.SetMenuSourceID(2001);
    EXPECT_EQ(button.GetMenuSourceID(), 2001u);
    EXPECT_EQ(button.GetCheckID(), 0u);
    EXPECT_FALSE(button.bIsLeftClicked());
}

}  // namespace
