// MessageBoxes: shows the libraries' message boxes on standard error, in UTF-8 with their
// caption, and answers their questions: with the answer given on the command line, else by
// asking on the terminal, else No.
#pragma once

#include "fw/MessageBox.h"

enum class Answer { Ask, Yes, No };

class MessageBoxes {
public:
    // Installs the handler for as long as the object lives; the previous one comes back after.
    explicit MessageBoxes(Answer answer);
    ~MessageBoxes();
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    // How many questions were answered No so far.
    int Refusals() const { return m_refusals; }

private:
    int Show(const CString& text, const CString& caption, UINT style);
    int Decide(const char* line);

    Answer m_answer;
    int m_refusals = 0;
    MessageBoxHandler m_previous;
};
