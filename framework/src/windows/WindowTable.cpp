#include <cstdint>

#include "HandleTable.h"
#include "Window.h"

namespace fw {

namespace {

// Windows belong to the thread that made them; each thread sees only its own.
struct ThreadWindows {
    HandleTable<Window> table;

    // A thread that ends with windows left frees them without messages, but still gives
    // their classes back.
    ~ThreadWindows()
    {
        table.forEach([](Window& window) { removeClassWindow(*window.windowClass); });
    }
};

thread_local ThreadWindows t_windows;

std::uintptr_t value(HWND handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

Window* findWindow(HWND handle)
{
    return t_windows.table.find(value(handle));
}

HWND addWindow(std::unique_ptr<Window> window)
{
    Window* added = window.get();
    added->handle = reinterpret_cast<HWND>(t_windows.table.add(std::move(window)));
    return added->handle;
}

void forEachWindow(const std::function<void(Window&)>& visit)
{
    t_windows.table.forEach(visit);
}

std::unique_ptr<Window> removeWindow(HWND handle)
{
    return t_windows.table.remove(value(handle));
}

}  // namespace fw
