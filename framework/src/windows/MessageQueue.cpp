// The calling thread's message queue: posted messages, the quit request and the paints owed.
#include <deque>
#include <optional>

#include "Display.h"
#include "Input.h"
#include "Window.h"

namespace fw {

namespace {

// Posted messages are kept first in, first out. Only one quit is pending at a time, and a later
// PostQuitMessage overwrites the code.
struct MessageQueue {
    std::deque<MSG> posted;
    std::optional<int> quitCode;
};

thread_local MessageQueue t_queue;

bool matches(const MSG& message, HWND window, UINT first, UINT last)
{
    if (window != nullptr && message.hwnd != window) return false;
    // A null window matches every message, and a range of 0 to 0 matches every message number.
    if (first == 0 && last == 0) return true;
    return message.message >= first && message.message <= last;
}

bool inRange(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Takes (or with `remove` false copies) the oldest posted message that matches.
bool takePosted(MSG& out, HWND window, UINT first, UINT last, bool remove)
{
    for (auto at = t_queue.posted.begin(); at != t_queue.posted.end(); ++at) {
        if (!matches(*at, window, first, last)) continue;
        out = *at;
        // With remove false the message stays queued, so a peek without removing returns the same
        // message again.
        if (remove) t_queue.posted.erase(at);
        return true;
    }
    return false;
}

bool takeQuit(MSG& out, UINT first, UINT last, bool remove)
{
    if (!t_queue.quitCode || !inRange(WM_QUIT, first, last)) return false;
    // WM_QUIT is made up on demand, with a null hwnd and the exit code in wParam.
    out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(*t_queue.quitCode), 0, 0, POINT{0, 0}};
    if (remove) t_queue.quitCode.reset();
    return true;
}

bool shownWithAncestors(HWND handle)
{
    // A window counts as shown only when it and every ancestor have WS_VISIBLE.
    for (Window* window = findWindow(handle); window != nullptr; window = findWindow(window->parent))
        if (!window->shown()) return false;
    return true;
}

// A shown window that needs painting, a parent before its children; null when none does.
HWND owedPaint(HWND within)
{
    HWND found = nullptr;
    forEachWindow([&](Window& window) {
        // Takes the first dirty, fully shown window in table order.
        if (found == nullptr && !window.update.empty() && shownWithAncestors(window.handle)) found = window.handle;
    });
    // Climbs the ancestors and keeps the highest one whose region is also dirty, so a parent
    // paints first. For example, if child C is found but its parent P is dirty too, P is returned.
    for (Window* up = findWindow(found); up != nullptr && up->parent != nullptr;) {
        up = findWindow(up->parent);
        if (!up->update.empty()) found = up->handle;
    }
    // With a window filter, a paint is answered only if the chosen window is that one; a dirty
    // filter window under a dirty parent gets nothing yet.
    return within == nullptr || found == within ? found : nullptr;
}

bool takePaint(MSG& out, HWND window, UINT first, UINT last)
{
    if (!inRange(WM_PAINT, first, last)) return false;
    HWND owed = owedPaint(window);
    if (owed == nullptr) return false;
    // Nothing here empties the region, so the same WM_PAINT keeps coming until the window's update
    // region is emptied.
    out = MSG{owed, WM_PAINT, 0, 0, 0, POINT{0, 0}};
    return true;
}

// The next message in the platform's order, without waiting.
bool nextMessage(MSG& out, HWND window, UINT first, UINT last, bool remove)
{
    // Display events are handled first, without waiting, so input they post is seen in this call.
    displayPump(false);
    // Priority is posted messages, then quit, then paint.
    return takePosted(out, window, first, last, remove) || takeQuit(out, first, last, remove) ||
           takePaint(out, window, first, last);
}

}  // namespace

void postInput(const MSG& message)
{
    t_queue.posted.push_back(message);
}

}  // namespace fw

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window is allowed and makes a thread message, which DispatchMessageA drops.
    if (window != nullptr && fw::findWindow(window) == nullptr) return FALSE;
    fw::postInput(MSG{window, message, wParam, lParam, 0, POINT{0, 0}});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    fw::t_queue.quitCode = exitCode;
}

BOOL GetMessageA(LPMSG message, HWND window, UINT first, UINT last)
{
    if (message == nullptr) return -1;
    // Blocks in the display pump until something is queued, and gives -1 when the pump reports it
    // cannot wait.
    while (!fw::nextMessage(*message, window, first, last, true)) {
        // Off the display nothing but the program itself could ever post a message.
        if (!fw::displayPump(true)) return -1;
    }
    // Answers 0 for WM_QUIT and 1 for any other message.
    return message->message == WM_QUIT ? 0 : 1;
}

BOOL PeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT remove)
{
    if (message == nullptr) return FALSE;
    // Only the PM_REMOVE bit matters, and a paint is never removed either way.
    return fw::nextMessage(*message, window, first, last, (remove & PM_REMOVE) != 0);
}

LRESULT DispatchMessageA(const MSG* message)
{
    // Thread messages with a null hwnd go nowhere and give 0.
    if (message == nullptr || message->hwnd == nullptr) return 0;
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}
