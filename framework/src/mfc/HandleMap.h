// The calling thread's maps from a handle to the framework object that stands for it: the
// permanent objects, which their owners created and registered, and the temporary ones
// that FromHandle made for handles nobody registered.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

namespace fw {

template <class HANDLE_T, class OBJECT>
class HandleMap {
public:
    HandleMap() = default;
    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;
    // Temporary objects let go of their handles before they go, so none destroys what it
    // stands for.
    ~HandleMap() { DeleteTemporary(); }

    OBJECT* FindPermanent(HANDLE_T handle) const
    {
        auto found = m_permanent.find(handle);
        return found != m_permanent.end() ? found->second : nullptr;
    }
    void SetPermanent(HANDLE_T handle, OBJECT* object) { m_permanent[handle] = object; }
    void RemovePermanent(HANDLE_T handle) { m_permanent.erase(handle); }

    // The permanent object, else the temporary one, made by `make` when there is none yet.
    OBJECT* FromHandle(HANDLE_T handle, const std::function<std::unique_ptr<OBJECT>()>& make)
    {
        if (OBJECT* permanent = FindPermanent(handle)) return permanent;
        std::unique_ptr<OBJECT>& temporary = m_temporary[handle];
        if (temporary == nullptr) temporary = make();
        return temporary.get();
    }

    void DeleteTemporary()
    {
        for (auto& entry : m_temporary) entry.second->Detach();
        m_temporary.clear();
    }

private:
    std::unordered_map<HANDLE_T, OBJECT*> m_permanent;
    std::unordered_map<HANDLE_T, std::unique_ptr<OBJECT>> m_temporary;
};

}  // namespace fw
