// The process's window classes. A class is looked up by name without regard to ASCII case
// and counts the windows made of it, so that it cannot be removed under them.
#pragma once

#include <memory>
#include <string>

#include "fw/Windows.h"

namespace fw {

struct WindowClass {
    std::string name;
    WNDCLASSA description;  // lpszClassName points at `name`
    ATOM atom = 0;
    int windowCount = 0;  // guarded by the registry's lock
};

// The class of that name, or null. The class stays alive while the pointer is held.
std::shared_ptr<WindowClass> findWindowClass(LPCSTR name);

// Counts one window more or less of the class.
void addClassWindow(WindowClass& windowClass);
void removeClassWindow(WindowClass& windowClass);

}  // namespace fw
