// Hooks of the calling thread: the computer-based-training hook, which hears of each new
// window before the window hears of itself.
#include "WindowHooks.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

struct HHOOK__ {
    HOOKPROC procedure;
};

namespace fw {

namespace {

// The thread's hooks, the oldest first.
thread_local std::vector<std::unique_ptr<HHOOK__>> t_hooks;

// The hook that runs after `hook`: the next older one, or null.
HHOOK olderThan(HHOOK hook)
{
    auto found = std::find_if(t_hooks.begin(), t_hooks.end(), [hook](const auto& h) { return h.get() == hook; });
    if (found == t_hooks.end() || found == t_hooks.begin()) return nullptr;
    return std::prev(found)->get();
}

LRESULT callHook(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    return hook != nullptr ? hook->procedure(code, wParam, lParam) : 0;
}

}  // namespace

bool hooksRefuseWindow(HWND window, CREATESTRUCTA& create)
{
    if (t_hooks.empty()) return false;
    CBT_CREATEWNDA cbt{&create, nullptr};
    return callHook(t_hooks.back().get(), HCBT_CREATEWND, reinterpret_cast<WPARAM>(window),
                    reinterpret_cast<LPARAM>(&cbt)) != 0;
}

}  // namespace fw

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(gettid());
}

HHOOK SetWindowsHookExA(int kind, HOOKPROC procedure, HINSTANCE, DWORD threadId)
{
    if (kind != WH_CBT || procedure == nullptr || threadId != GetCurrentThreadId()) return nullptr;
    fw::t_hooks.push_back(std::make_unique<HHOOK__>(HHOOK__{procedure}));
    return fw::t_hooks.back().get();
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    auto& hooks = fw::t_hooks;
    auto found = std::find_if(hooks.begin(), hooks.end(), [hook](const auto& h) { return h.get() == hook; });
    if (found == hooks.end()) return FALSE;
    hooks.erase(found);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    return fw::callHook(fw::olderThan(hook), code, wParam, lParam);
}
