// MessageBoxA: hands every message to the installed handler.
#include "fw/MessageBox.h"

#include <mutex>
#include <utility>

#include "DefaultMessageBox.h"

namespace {

std::mutex handlerLock;
MessageBoxHandler installed;
int questionAnswer = IDNO;

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    MessageBoxHandler handler;
    int answer;
    {
        std::lock_guard lock(handlerLock);
        handler = installed;
        answer = questionAnswer;
    }
    // The handler runs outside the lock: it may wait for a person, or show a message itself.
    if (handler) return handler(owner, CString(text), CString(caption), style);
    return fw::defaultMessageBox(CString(text), CString(caption), style, answer);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(handlerLock);
    return std::exchange(installed, std::move(handler));
}

void SetDefaultQuestionAnswer(int answer)
{
    std::lock_guard lock(handlerLock);
    questionAnswer = answer;
}
