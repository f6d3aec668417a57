/*
 * Keeps the process-wide registry of window classes, built on first use with the edit class
 * already in it. Names are folded to lowercase ASCII for the map key, so "Edit" and "EDIT" name
 * one class. Each entry copies the caller's description and points its class name at the entry's
 * own string. Atoms count up from 0xC000 and are taken only when a name is new. The map and every
 * class's window count are touched only under the registry mutex, and a class with windows cannot
 * be unregistered.
 */
#include "WindowClass.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "Window.h"
#include "controls/EditControl.h"

namespace fw {

namespace {

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        // Only A to Z are folded; other bytes are compared exactly.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

struct ClassRegistry {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;  // the range the platform gives registered classes

    // The system's classes are there from the start, as on the platform.
    ClassRegistry() { add(editClass()); }

    // Adds a class under its name; false when the name is taken. The caller holds the lock.
    bool add(const WNDCLASSA& description)
    {
        auto entry = std::make_shared<WindowClass>();
        entry->name = description.lpszClassName;
        entry->description = description;
        // The copy's class name points at the entry's own string, so the caller's buffer need not
        // outlive the call; the menu name is dropped.
        entry->description.lpszClassName = entry->name.c_str();
        entry->description.lpszMenuName = nullptr;
        // try_emplace leaves an existing class untouched, and no atom is used up on a clash.
        auto [slot, added] = classes.try_emplace(lowerAscii(entry->name), entry);
        if (added) entry->atom = nextAtom++;
        return added;
    }
};

ClassRegistry& registry()
{
    // A function-local static is built once, on the first call from any thread.
    static ClassRegistry instance;
    return instance;
}

}  // namespace

std::shared_ptr<WindowClass> findWindowClass(LPCSTR name)
{
    if (name == nullptr) return nullptr;
    ClassRegistry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.classes.find(lowerAscii(name));
    return found == r.classes.end() ? nullptr : found->second;
}

void addClassWindow(WindowClass& windowClass)
{
    std::lock_guard<std::mutex> guard(registry().lock);
    ++windowClass.windowCount;
}

void removeClassWindow(WindowClass& windowClass)
{
    std::lock_guard<std::mutex> guard(registry().lock);
    --windowClass.windowCount;
}

}  // namespace fw

using fw::WindowClass;

ATOM RegisterClassA(const WNDCLASSA* wndClass)
{
    if (wndClass == nullptr || wndClass->lpszClassName == nullptr || *wndClass->lpszClassName == 0 ||
        wndClass->lpfnWndProc == nullptr || wndClass->cbWndExtra < 0 || wndClass->cbClsExtra < 0) {
        return 0;
    }
    fw::ClassRegistry& r = fw::registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // The atom just given is nextAtom minus one, because add has already advanced it.
    return r.add(*wndClass) ? static_cast<ATOM>(r.nextAtom - 1) : 0;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    if (className == nullptr) return FALSE;
    fw::ClassRegistry& r = fw::registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.classes.find(fw::lowerAscii(className));
    // Refused while any window of the class exists; registering the name again later gives a new
    // atom.
    if (found == r.classes.end() || found->second->windowCount > 0) return FALSE;
    r.classes.erase(found);
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, LPWNDCLASSA wndClass)
{
    std::shared_ptr<WindowClass> found = fw::findWindowClass(className);
    if (found == nullptr || wndClass == nullptr) return FALSE;
    *wndClass = found->description;
    return TRUE;
}

int GetClassNameA(HWND handle, LPSTR className, int maxCount)
{
    fw::Window* window = fw::findWindow(handle);
    if (window == nullptr || className == nullptr || maxCount <= 0) return 0;
    const std::string& name = window->windowClass->name;
    // Copies at most maxCount minus 1 bytes plus a terminator. For example, "Edit" with maxCount 3
    // gives "Ed" and answers 2.
    std::size_t count = std::min<std::size_t>(name.size(), static_cast<std::size_t>(maxCount) - 1);
    std::memcpy(className, name.data(), count);
    className[count] = 0;
    return static_cast<int>(count);
}
