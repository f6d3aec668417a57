// Real windows of the framework for tests: one window class whose procedure writes down
// every message it gets and then leaves it to DefWindowProcA, unless the test set its own
// answer for that message.
#pragma once

#include <map>
#include <vector>

#include "fw/Windows.h"

struct ReceivedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Registers the class for the test's lifetime; destroys what is left and unregisters it at
// the end. One at a time on a thread.
class TestWindows {
public:
    static constexpr const char* kClassName = "QzTestWindow";

    TestWindows();
    ~TestWindows();
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    HWND topLevel(int width = 300, int height = 200, DWORD exStyle = 0);
    HWND child(HWND parent, int id, RECT rect = {0, 0, 100, 50}, DWORD exStyle = 0);

    // The messages received so far, oldest first; `only` keeps those of one message.
    const std::vector<ReceivedMessage>& received() const { return m_received; }
    std::vector<ReceivedMessage> received(UINT only) const;
    void forget() { m_received.clear(); }

    // From now on the procedure answers `result` to `message` without DefWindowProcA.
    void answer(UINT message, LRESULT result) { m_answers[message] = result; }
    void stopAnswering(UINT message) { m_answers.erase(message); }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<ReceivedMessage> m_received;
    std::map<UINT, LRESULT> m_answers;
    std::vector<HWND> m_created;
};
