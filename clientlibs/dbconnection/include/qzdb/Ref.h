// QZRef: holds one reference on an IQZUnknown object and gives it back when it goes.
#pragma once

#include <utility>

template <class T>
class QZRef {
public:
    QZRef() = default;
    // Takes over a reference the caller already owns (as a new object or an open call
    // hands out); null is allowed.
    static QZRef Adopt(T* object) { return QZRef(object); }
    // Takes a new reference on `object` (null is allowed).
    static QZRef Share(T* object)
    {
        if (object) object->AddRef();
        return QZRef(object);
    }

    QZRef(QZRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    QZRef& operator=(QZRef&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    QZRef(const QZRef&) = delete;
    QZRef& operator=(const QZRef&) = delete;
    ~QZRef() { reset(); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // Gives the reference back; the holder is empty afterwards.
    void reset()
    {
        if (m_object) std::exchange(m_object, nullptr)->Release();
    }

private:
    explicit QZRef(T* object) : m_object(object) {}
    T* m_object = nullptr;
};
