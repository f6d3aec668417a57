// MessageBoxes: shows the libraries' message boxes on standard error, in UTF-8 with their
// caption, and answers their questions: with the answer given on the command line, else by
// asking on the terminal, else No.
#pragma once

#include <string>
#include <vector>

#include "fw/MessageBox.h"

namespace qzsettings {

enum class Answer { Ask, Yes, No };

class MessageBoxes {
public:
    // Installs the handler for as long as the object lives; the previous one comes back after.
    explicit MessageBoxes(Answer answer);
    ~MessageBoxes();
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    // From now on, questions are answered Yes, saying `why`, unless the command line answered
    // them already.
    void AnswerYes(const std::string& why);

    // How many questions were answered No so far.
    int Refusals() const { return m_refusals; }

    // From now on, messages that ask nothing are kept instead of shown: for a step that is
    // tried again when it fails, whose failure is no failure when a later try succeeds.
    void HoldMessages();
    // Stops keeping messages: shows the kept ones when `show`, else drops them.
    void ReleaseMessages(bool show);

private:
    int Show(const CString& text, const CString& caption, UINT style);
    int Decide(const char* line);

    Answer m_answer;
    std::string m_why = "--yes";  // what made the answer Yes
    int m_refusals = 0;
    bool m_holding = false;
    std::vector<std::string> m_held;  // escaped lines kept while holding
    MessageBoxHandler m_previous;
};

}  // namespace qzsettings
