// IQZUnknown: the reference-counted interface that the client's libraries put their inner
// objects behind. A holder takes a reference with AddRef and gives it back with Release;
// the object deletes itself when the last reference goes.
#pragma once

class IQZUnknown {
public:
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    virtual ~IQZUnknown() = default;
};
