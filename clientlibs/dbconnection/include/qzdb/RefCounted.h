// RefCounted: the reference count behind an IQZUnknown implementation.
//
// A new object starts with one reference, owned by whoever created it; the object deletes
// itself when Release gives back the last one. The count is atomic, so references may be
// taken and given back on any thread.
#pragma once

#include <atomic>

template <class Interface>
class RefCounted : public Interface {
public:
    unsigned long AddRef() override { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }

    unsigned long Release() override
    {
        unsigned long left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }

protected:
    RefCounted() = default;
    ~RefCounted() override = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

private:
    std::atomic<unsigned long> m_refs{1};
};
