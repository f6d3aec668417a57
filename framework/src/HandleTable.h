// Handles of the framework's objects (windows, tree items, bitmaps, image lists): values
// drawn from one process-wide counter, so no two objects of any kind ever share a handle
// value, and a freed object's handle is never given to a new one. A table owns its objects.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "fw/Export.h"

namespace fw {

// A fresh handle value, never 0 and never handed out before in this process. Exported, so
// that the window library draws its handles from the base's one counter.
QZFW_API std::uintptr_t nextHandleValue();

template <typename T>
class HandleTable {
public:
    // Takes the object and answers its new handle value.
    std::uintptr_t add(std::unique_ptr<T> object)
    {
        std::uintptr_t handle = nextHandleValue();
        m_objects.emplace(handle, std::move(object));
        return handle;
    }

    // The object of a handle, or null for a value that is not (or no longer) in the table.
    T* find(std::uintptr_t handle) const
    {
        auto found = m_objects.find(handle);
        return found == m_objects.end() ? nullptr : found->second.get();
    }

    // Hands the object back to the caller; null when the handle is not in the table.
    std::unique_ptr<T> remove(std::uintptr_t handle)
    {
        auto found = m_objects.find(handle);
        if (found == m_objects.end()) return nullptr;
        std::unique_ptr<T> object = std::move(found->second);
        m_objects.erase(found);
        return object;
    }

    std::size_t size() const { return m_objects.size(); }

    // Calls `visit` with each object, in no particular order.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const auto& entry : m_objects) visit(*entry.second);
    }

    void clear() { m_objects.clear(); }

private:
    std::unordered_map<std::uintptr_t, std::unique_ptr<T>> m_objects;
};

}  // namespace fw
