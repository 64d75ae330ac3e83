#pragma once
// Intrusive counted pointer to a lang::Object. A new object (count 0) becomes
// owned when first stored in a Ptr; the release that reaches 0 deletes it.

#include <cstddef>

#include "Quillon/source/lang/Object.h"

namespace lang {

template <class T>
class Ptr
{
public:
    Ptr() : m_object(nullptr) {}
    Ptr(std::nullptr_t) : m_object(nullptr) {}
    Ptr(T* object) : m_object(object) { retain(m_object); }
    Ptr(const Ptr& other) : m_object(other.m_object) { retain(m_object); }
    template <class U>
    Ptr(const Ptr<U>& other) : m_object(other.get()) { retain(m_object); }
    ~Ptr() { release(m_object); }

    // The new pointee is retained before the old one is released, so assigning
    // the object a Ptr already holds never destroys it.
    Ptr& operator=(T* object)
    {
        retain(object);
        T* previous = m_object;
        m_object = object;
        release(previous);
        return *this;
    }
    Ptr& operator=(const Ptr& other) { return *this = other.m_object; }
    template <class U>
    Ptr& operator=(const Ptr<U>& other) { return *this = other.get(); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    operator T*() const { return m_object; }

private:
    static void retain(T* object)
    {
        if (object != nullptr)
            static_cast<Object*>(object)->addRef();
    }
    static void release(T* object)
    {
        if (object != nullptr)
            static_cast<Object*>(object)->releaseRef();
    }

    T* m_object;
};

}
