/*
 * Registers one window class and routes all its windows' messages through a static procedure. That
 * procedure reaches the live TestWindows through a thread-local pointer, appends each message to
 * m_received, and answers from m_answers or else DefWindowProcA. The constructor sets the pointer
 * and the destructor clears it, so windows of the class should only get messages while one
 * instance lives on the thread.
 */
#include "TestWindows.h"

#include <cstdlib>
#include <stdexcept>

namespace {

// These tests look at windows in memory. Run from a desktop's terminal, a visible top-level
// window would go to the desktop's display and meet its events (focus, exposure), so the
// program runs as if there were none.
const bool g_headless = [] { return unsetenv("DISPLAY") == 0; }();

// The static procedure has no object of its own, so it reads this pointer instead.
thread_local TestWindows* t_current = nullptr;

}  // namespace

TestWindows::TestWindows()
{
    WNDCLASSA description{};
    description.lpfnWndProc = &TestWindows::procedure;
    description.hInstance = GetModuleHandleA(nullptr);
    description.lpszClassName = kClassName;
    // A second instance on the same thread fails here while the first one still holds the class
    // name.
    if (RegisterClassA(&description) == 0) throw std::logic_error("the test window class is registered twice");
    t_current = this;
}

TestWindows::~TestWindows()
{
    // Children are not kept in m_created; destroying a top-level window takes its children with
    // it.
    for (HWND window : m_created) DestroyWindow(window);
    t_current = nullptr;
    UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
}

HWND TestWindows::topLevel(int width, int height, DWORD exStyle)
{
    // Created without WS_VISIBLE, so the window stays hidden unless a test shows it.
    HWND window = CreateWindowExA(exStyle, kClassName, "top", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    m_created.push_back(window);
    return window;
}

HWND TestWindows::child(HWND parent, int id, RECT rect, DWORD exStyle)
{
    // A child's id travels in the menu argument of CreateWindowExA.
    HMENU menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
    return CreateWindowExA(exStyle, kClassName, "child", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent, menu, GetModuleHandleA(nullptr),
                           nullptr);
}

std::vector<ReceivedMessage> TestWindows::received(UINT only) const
{
    std::vector<ReceivedMessage> kept;
    for (const ReceivedMessage& m : m_received) {
        if (m.message == only) kept.push_back(m);
    }
    return kept;
}

LRESULT CALLBACK TestWindows::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TestWindows* self = t_current;
    // The message is recorded before the answer is chosen, so answered messages are in the log
    // too.
    self->m_received.push_back({window, message, wParam, lParam});
    auto answer = self->m_answers.find(message);
    if (answer != self->m_answers.end()) return answer->second;
    return DefWindowProcA(window, message, wParam, lParam);
}
