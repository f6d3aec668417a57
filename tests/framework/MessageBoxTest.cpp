// MessageBoxA: the host's handler gets every message; without one, and without a terminal,
// the message goes to standard error and a safe answer comes back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "fw/MessageBox.h"
#include "support/TempDir.h"

namespace {

// Runs the default handler with standard input from /dev/null and standard error captured
// in a file, so that no terminal can be asked.
class NoTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::fflush(stderr);
        m_savedIn = dup(STDIN_FILENO);
        m_savedErr = dup(STDERR_FILENO);
        int devNull = open("/dev/null", O_RDONLY);
        int capture = open(m_capturePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(devNull, 0);
        ASSERT_GE(capture, 0);
        dup2(devNull, STDIN_FILENO);
        dup2(capture, STDERR_FILENO);
        close(devNull);
        close(capture);
    }

    void TearDown() override
    {
        std::fflush(stderr);
        dup2(m_savedIn, STDIN_FILENO);
        dup2(m_savedErr, STDERR_FILENO);
        close(m_savedIn);
        close(m_savedErr);
        SetDefaultQuestionAnswer(IDNO);
    }

    std::string captured()
    {
        std::fflush(stderr);
        std::ifstream in(m_capturePath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    TempDir m_folder;
    std::string m_capturePath = m_folder / "stderr.txt";
    int m_savedIn = -1;
    int m_savedErr = -1;
};

// 错误 and 操作提示 in GBK, and their UTF-8 forms.
const char* const kErrorGbk = "\xB4\xED\xCE\xF3";
const char* const kErrorUtf8 = "\xE9\x94\x99\xE8\xAF\xAF";
const char* const kPromptGbk = "\xB2\xD9\xD7\xF7\xCC\xE1\xCA\xBE";
const char* const kPromptUtf8 = "\xE6\x93\x8D\xE4\xBD\x9C\xE6\x8F\x90\xE7\xA4\xBA";

TEST_F(NoTerminal, MessageGoesToStandardErrorInUtf8)
{
    // "文件不存在" (the file does not exist)
    EXPECT_EQ(MessageBoxA(nullptr, "\xCE\xC4\xBC\xFE\xB2\xBB\xB4\xE6\xD4\xDA", kErrorGbk, MB_OK | MB_ICONEXCLAMATION),
              IDOK);
    std::string text = captured();
    EXPECT_NE(text.find(kErrorUtf8), std::string::npos) << text;
    EXPECT_NE(text.find("\xE6\x96\x87\xE4\xBB\xB6\xE4\xB8\x8D\xE5\xAD\x98\xE5\x9C\xA8"), std::string::npos) << text;
}

TEST_F(NoTerminal, QuestionsGetTheConfiguredAnswer)
{
    struct Case {
        int configured;
        UINT style;
        int expected;
    };
    const Case cases[] = {
        {IDNO, MB_YESNO | MB_ICONEXCLAMATION, IDNO},
        {IDYES, MB_YESNO | MB_ICONEXCLAMATION, IDYES},
        {IDCANCEL, MB_YESNO, IDNO},
        {IDCANCEL, MB_YESNOCANCEL, IDCANCEL},
        {IDYES, MB_OKCANCEL, IDCANCEL},
        {IDYES, MB_OK, IDOK},
    };
    for (const auto& c : cases) {
        SetDefaultQuestionAnswer(c.configured);
        EXPECT_EQ(MessageBoxA(nullptr, "overwrite?", kPromptGbk, c.style), c.expected)
            << "configured " << c.configured << " style " << c.style;
    }
    EXPECT_NE(captured().find(kPromptUtf8), std::string::npos);
}

TEST_F(NoTerminal, TextThatIsNotGbkIsShownEscaped)
{
    MessageBoxA(nullptr, "bad \xFF byte", "caption", MB_OK);
    EXPECT_NE(captured().find("caption: bad \\xFF byte"), std::string::npos) << captured();
}

TEST(MessageBoxHandler, InstalledHandlerGetsEveryMessageUntilRemoved)
{
    CString seenText;
    CString seenCaption;
    UINT seenStyle = 0;
    MessageBoxHandler previous =
        SetMessageBoxHandler([&](HWND, const CString& text, const CString& caption, UINT style) {
            seenText = text;
            seenCaption = caption;
            seenStyle = style;
            return IDYES;
        });
    EXPECT_FALSE(previous) << "the default handler is not a installed one";
    EXPECT_EQ(MessageBoxA(nullptr, "text", kPromptGbk, MB_YESNO | MB_ICONEXCLAMATION), IDYES);
    EXPECT_STREQ(seenText, "text");
    EXPECT_STREQ(seenCaption, kPromptGbk);
    EXPECT_EQ(seenStyle, MB_YESNO | MB_ICONEXCLAMATION);
    MessageBoxHandler mine = SetMessageBoxHandler(nullptr);
    EXPECT_TRUE(mine);
}

}  // namespace
