// IQZUnknown: the reference-counted interface that the client's libraries put their inner
// objects behind. A holder takes a reference with AddRef and gives it back with Release;
// the object deletes itself when the last reference goes.
#pragma once

#include <type_traits>

class IQZUnknown {
public:
    // Take and give back one reference; each answers the count left, for diagnostics only.
    // After the Release that answers 0 the object is gone.
    ///@{
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;
    ///@}

protected:
    virtual ~IQZUnknown() = default;
};

// Puts a reference on `source` in `target`: the new one is taken before the old one is
// given back, and an equal pointer is left alone. Either may be null.
template <class T>
inline void QzAssignRef(T*& target, std::type_identity_t<T>* source)
{
    if (target == source) return;
    if (source) source->AddRef();
    if (target) target->Release();
    target = source;
}
