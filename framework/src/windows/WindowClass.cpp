#include "WindowClass.h"

#include <map>
#include <mutex>
#include <string_view>

namespace fw {

namespace {

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

struct ClassRegistry {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;  // the range the platform gives registered classes
};

ClassRegistry& registry()
{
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
    auto entry = std::make_shared<WindowClass>();
    entry->name = wndClass->lpszClassName;
    entry->description = *wndClass;
    entry->description.lpszClassName = entry->name.c_str();
    entry->description.lpszMenuName = nullptr;
    fw::ClassRegistry& r = fw::registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto [slot, added] = r.classes.try_emplace(fw::lowerAscii(entry->name), entry);
    if (!added) return 0;
    entry->atom = r.nextAtom++;
    return entry->atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    if (className == nullptr) return FALSE;
    fw::ClassRegistry& r = fw::registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.classes.find(fw::lowerAscii(className));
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
