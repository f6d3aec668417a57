// The process's control factories, keyed by class identifier.
#include <mutex>
#include <vector>

#include "fw/OleControls.h"

namespace {

// Reported when a registered factory returns no window.
constexpr LONG kFactoryRefused = static_cast<LONG>(0x80004005);  // E_FAIL

struct Registration {
    CLSID clsid;
    QZCONTROLFACTORY factory;
    void* context;
};

struct Factories {
    std::mutex lock;
    std::vector<Registration> registrations;

    // A linear search by GUID; the end iterator means no registration.
    std::vector<Registration>::iterator find(REFCLSID clsid)
    {
        auto each = registrations.begin();
        while (each != registrations.end() && !IsEqualGUID(each->clsid, clsid)) ++each;
        return each;
    }
};

Factories& factories()
{
    // One table for the whole process, shared by every thread under its mutex.
    static Factories all;
    return all;
}

}  // namespace

BOOL QzRegisterControlFactory(REFCLSID clsid, QZCONTROLFACTORY factory, void* context)
{
    Factories& all = factories();
    std::lock_guard<std::mutex> guard(all.lock);
    // A null factory or an identifier already registered is refused, so each identifier has at
    // most one factory.
    if (factory == nullptr || all.find(clsid) != all.registrations.end()) return FALSE;
    all.registrations.push_back({clsid, factory, context});
    return TRUE;
}

BOOL QzUnregisterControlFactory(REFCLSID clsid)
{
    Factories& all = factories();
    std::lock_guard<std::mutex> guard(all.lock);
    auto found = all.find(clsid);
    if (found == all.registrations.end()) return FALSE;
    all.registrations.erase(found);
    return TRUE;
}

HWND QzCreateControlWindow(REFCLSID clsid, const QZ_CONTROL_CREATE& create, LONG* pResult)
{
    // The registration is copied so a factory unregistered while it runs still has its pointer and
    // context.
    Registration registration{};
    {
        Factories& all = factories();
        std::lock_guard<std::mutex> guard(all.lock);
        auto found = all.find(clsid);
        if (found == all.registrations.end()) {
            // pResult is optional; when given it gets the failure code.
            if (pResult != nullptr) *pResult = REGDB_E_CLASSNOTREG;
            return nullptr;
        }
        registration = *found;
    }
    // The factory runs outside the lock: it makes windows, whose messages may register more.
    HWND window = registration.factory(create, registration.context);
    // Zero on success.
    if (pResult != nullptr) *pResult = window != nullptr ? 0 : kFactoryRefused;
    return window;
}
