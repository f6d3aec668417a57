// MessageBoxA: the host's handler gets every message; without one, and without a terminal,
// the message goes to standard error and a safe answer comes back. At a terminal, the
// question is asked there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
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

// A message with control bytes (a screen-clearing ESC sequence, a carriage return, a bell,
// DEL), and how it is shown: the controls escaped, tab and line feed kept.
const char* const kControlText = "clear\x1B[2J\rover\x07\x7F\ttab\nnext";
const char* const kControlShown = "clear\\x1B[2J\\x0Dover\\x07\\x7F\ttab";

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

TEST_F(NoTerminal, ControlBytesAreShownEscaped)
{
    MessageBoxA(nullptr, kControlText, "cap\x07tion", MB_OK);
    MessageBoxA(nullptr, "not gbk \xFF\x1B[0m", "caption", MB_OK);
    std::string text = captured();
    EXPECT_NE(text.find(std::string("cap\\x07tion: ") + kControlShown), std::string::npos) << text;
    EXPECT_NE(text.find("caption: not gbk \\xFF\\x1B[0m"), std::string::npos) << text;
    EXPECT_EQ(text.find_first_of("\x1B\x07\r\x7F"), std::string::npos) << "no control byte reaches the output";
}

// Runs MessageBoxA in a child process whose terminal is a new pseudo-terminal, with `typed`
// typed at that terminal. Returns everything the child showed there; `answer` gets the
// child's answer (-1 when it did not finish).
std::string askAtTerminal(const char* text, UINT style, const std::string& typed, int& answer)
{
    int terminal = -1;
    pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) throw std::runtime_error("forkpty failed");
    if (child == 0) {
        alarm(30);  // a child waiting for an answer that never comes must not hang the tests
        _exit(MessageBoxA(nullptr, text, "caption", style));
    }
    // The terminal keeps typed lines until the child reads them.
    EXPECT_EQ(write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    std::string shown;
    char buffer[256];
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<size_t>(got));
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    answer = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
}

class TerminalMessageBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        int probe = posix_openpt(O_RDWR | O_NOCTTY);
        if (probe < 0) GTEST_SKIP() << "this system has no pseudo-terminals";
        close(probe);
    }
};

TEST_F(TerminalMessageBox, EachLineAnswersOnceByItsFirstKey)
{
    struct Case {
        const char* name;
        std::string typed;
        UINT style;
        int expected;
    };
    const Case cases[] = {
        // A long line that does not start with a key: a reader of short pieces would take
        // its later bytes for further lines and answer "y".
        {"LongJunkLineThenNo", "x" + std::string(3000, 'y') + "\nNo\n", MB_YESNO, IDNO},
        {"EmptyLineAsksAgain", "\nYES\n", MB_YESNO, IDYES},
        {"OtherKeyAsksAgain", "maybe\nc\n", MB_OKCANCEL, IDCANCEL},
        {"AnyLineConfirmsAMessage", "whatever\n", MB_OK, IDOK},
        {"EndOfInputGivesTheSafeAnswer", "\x04", MB_YESNOCANCEL, IDNO},
    };
    for (const auto& c : cases) {
        int answer = 0;
        askAtTerminal("overwrite?", c.style, c.typed, answer);
        EXPECT_EQ(answer, c.expected) << c.name;
    }
}

TEST_F(TerminalMessageBox, ControlBytesAreShownEscaped)
{
    int answer = 0;
    std::string shown = askAtTerminal(kControlText, MB_OK, "\n", answer);
    EXPECT_EQ(answer, IDOK);
    EXPECT_NE(shown.find(kControlShown), std::string::npos) << shown;
    EXPECT_EQ(shown.find_first_of("\x1B\x07\x7F"), std::string::npos) << "no control byte reaches the terminal";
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
