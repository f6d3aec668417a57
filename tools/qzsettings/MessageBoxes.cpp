/*
 * Routes the libraries' message boxes to standard error for as long as a MessageBoxes object
 * lives. Plain messages are printed or held. Yes/No questions are decided by the command-line
 * answer, else a terminal prompt, else No, and each No is counted.
 */
#include "MessageBoxes.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "Progress.h"
#include "Text.h"

namespace qzsettings {

MessageBoxes::MessageBoxes(Answer answer) : m_answer(answer)
{
    // The handler captures `this`, which is why copying is deleted and why the destructor must
    // restore the previous handler.
    m_previous = SetMessageBoxHandler(
        [this](HWND, const CString& text, const CString& caption, UINT style) { return Show(text, caption, style); });
}

MessageBoxes::~MessageBoxes()
{
    SetMessageBoxHandler(m_previous);
}

int MessageBoxes::Show(const CString& text, const CString& caption, UINT style)
{
    ClearProgressLine();
    // The text may hold stored or typed names: their control characters are shown as escapes.
    const std::string line = Escaped(ToUtf8(caption) + ": " + ToUtf8(text));
    if ((style & MB_TYPEMASK) != MB_YESNO) {
        if (m_holding)
            m_held.push_back(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
        // Boxes that ask nothing report OK, as if dismissed.
        return IDOK;
    }
    const int answer = Decide(line.c_str());
    if (answer == IDNO) ++m_refusals;
    return answer;
}

// Answers a Yes/No question, saying on standard error how it was answered.
int MessageBoxes::Decide(const char* line)
{
    if (m_answer == Answer::Yes) {
        std::fprintf(stderr, "%s -> Yes (%s)\n", line, m_why.c_str());
        return IDYES;
    }
    if (m_answer == Answer::No) {
        std::fprintf(stderr, "%s -> No (--no)\n", line);
        return IDNO;
    }
    // Without a terminal on both input and error nobody can answer, so No is taken.
    if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO)) {
        std::fprintf(stderr, "%s -> No (no terminal to ask; --yes answers Yes)\n", line);
        return IDNO;
    }
    std::fprintf(stderr, "%s [y/N] ", line);
    std::fflush(stderr);
    std::string reply;
    std::getline(std::cin, reply);
    // Only y, Y, yes and Yes count as Yes; any other reply, including end of input, is No.
    return reply == "y" || reply == "Y" || reply == "yes" || reply == "Yes" ? IDYES : IDNO;
}

void MessageBoxes::HoldMessages()
{
    m_holding = true;
}

void MessageBoxes::ReleaseMessages(bool show)
{
    m_holding = false;
    if (show)
        for (const std::string& line : m_held) std::fprintf(stderr, "%s\n", line.c_str());
    m_held.clear();
}

void MessageBoxes::AnswerYes(const std::string& why)
{
    // An answer given on the command line, --no included, is never overridden.
    if (m_answer != Answer::Ask) return;
    m_answer = Answer::Yes;
    m_why = why;
}

}  // namespace qzsettings
