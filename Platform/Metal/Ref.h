#pragma once
// Reference counting of the layer's objects. An ObjectRef is a strong
// reference; every handle type of the layer holds one, and an empty handle is
// nil: asking it anything answers zero, telling it anything does nothing.

#include <atomic>

namespace mtl
{
class Object
{
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void Retain() { m_References.fetch_add(1, std::memory_order_relaxed); }
    void Release()
    {
        if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int ReferenceCount() const { return m_References.load(std::memory_order_relaxed); }

private:
    std::atomic<int> m_References{1};
};

class ObjectRef
{
public:
    ObjectRef() = default;
    // Takes over the reference a new object starts with.
    static ObjectRef Adopt(Object* object)
    {
        ObjectRef ref;
        ref.m_Object = object;
        return ref;
    }
    // A further reference to an object that others hold (a native pointer handed back).
    static ObjectRef Retain(Object* object)
    {
        if (object != nullptr)
            object->Retain();
        return Adopt(object);
    }
    ObjectRef(const ObjectRef& other) : m_Object(other.m_Object)
    {
        if (m_Object != nullptr)
            m_Object->Retain();
    }
    ObjectRef(ObjectRef&& other) noexcept : m_Object(other.m_Object) { other.m_Object = nullptr; }
    ObjectRef& operator=(const ObjectRef& other)
    {
        ObjectRef copy(other);
        Swap(copy);
        return *this;
    }
    ObjectRef& operator=(ObjectRef&& other) noexcept
    {
        ObjectRef taken(static_cast<ObjectRef&&>(other));
        Swap(taken);
        return *this;
    }
    ~ObjectRef()
    {
        if (m_Object != nullptr)
            m_Object->Release();
    }

    Object* Get() const { return m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    bool operator==(const ObjectRef& other) const { return m_Object == other.m_Object; }
    bool operator!=(const ObjectRef& other) const { return m_Object != other.m_Object; }
    void Reset() { *this = ObjectRef(); }

private:
    void Swap(ObjectRef& other) noexcept
    {
        Object* object = m_Object;
        m_Object = other.m_Object;
        other.m_Object = object;
    }

    Object* m_Object = nullptr;
};

// The base of every handle: a strong reference that may be nil.
class Handle
{
public:
    Handle() = default;
    explicit Handle(ObjectRef object) : m_Object(static_cast<ObjectRef&&>(object)) {}

    explicit operator bool() const { return static_cast<bool>(m_Object); }
    bool operator==(const Handle& other) const { return m_Object == other.m_Object; }
    bool operator!=(const Handle& other) const { return m_Object != other.m_Object; }
    // The object behind the handle, for the backends; null when nil.
    Object* GetObject() const { return m_Object.Get(); }
    const ObjectRef& GetRef() const { return m_Object; }

protected:
    ObjectRef m_Object;
};
}  // namespace mtl
