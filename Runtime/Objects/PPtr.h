#pragma once
// References to engine objects.
//
// PPtr<T> holds an instance ID and resolves it through the object table on
// each use, loading the object on demand. LazyPtr<T> is the one-word form kept
// by component lists and hierarchy links: either the object pointer or the
// instance ID with bit 0 set (every ID is even); the first read resolves a
// tagged ID and stores the pointer back. Both yield null for an object of a
// class other than T.

#include <cstdint>

#include "Runtime/Objects/Object.h"

template <class T>
T* CastResolvedObject(Object* object)
{
    if (object == nullptr || !object->IsDerivedFrom(T::kClassID))
        return nullptr;
    return static_cast<T*>(object);
}

template <class T>
class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(int instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    T* Get() const { return CastResolvedObject<T>(ResolveInstanceID(m_InstanceID)); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }

private:
    int m_InstanceID = 0;
};

template <class T>
class LazyPtr
{
public:
    LazyPtr() = default;
    LazyPtr(T* object) { SetObject(object); }

    void SetObject(T* object) { m_Word = reinterpret_cast<uintptr_t>(object); }
    // Stores the tagged form; resolved on the next read.
    void SetInstanceID(int instanceID)
    {
        m_Word = instanceID == 0 ? 0 : (static_cast<uintptr_t>(static_cast<intptr_t>(instanceID)) | 1u);
    }

    bool IsTagged() const { return (m_Word & 1u) != 0; }
    bool IsNull() const { return m_Word == 0; }

    // Resolves a tagged ID (loading if needed) and keeps the pointer. A load
    // may repair the links of what it loads and so set this reference itself:
    // what the repair stored wins over the resolved object.
    T* Get() const
    {
        while (IsTagged())
        {
            const uintptr_t tagged = m_Word;
            T* resolved = CastResolvedObject<T>(ResolveInstanceID(TaggedInstanceID()));
            if (m_Word == tagged)
                m_Word = reinterpret_cast<uintptr_t>(resolved);
        }
        return reinterpret_cast<T*>(m_Word);
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    // The pointer when it is already resolved, else null: never loads.
    T* GetIfResolved() const { return IsTagged() ? nullptr : reinterpret_cast<T*>(m_Word); }

    // Both hold the same word (the same object, or the same unresolved ID).
    bool IsSameAs(const LazyPtr& other) const { return m_Word == other.m_Word; }

    // Whether this names the object (whose instance ID is given), without
    // resolving and without reading any other object.
    bool Names(const T* object, int instanceID) const
    {
        return m_Word == reinterpret_cast<uintptr_t>(object) || (IsTagged() && TaggedInstanceID() == instanceID);
    }

    // The referenced instance ID without resolving.
    int GetInstanceID() const
    {
        if (IsTagged())
            return TaggedInstanceID();
        T* object = reinterpret_cast<T*>(m_Word);
        return object ? object->GetInstanceID() : 0;
    }

private:
    int TaggedInstanceID() const { return static_cast<int>(static_cast<intptr_t>(m_Word & ~uintptr_t(1))); }

    mutable uintptr_t m_Word = 0;
};

// Resolves the reference at `index` of a container of LazyPtr<T> and keeps
// the pointer there. The load runs on a copy: what it loads may repair its
// links and so grow or shrink the very container, which must not be written
// through a stale reference. Null when the index is past the end by then.
template <class T, class Container>
T* ResolveInContainer(Container& container, size_t index)
{
    for (;;)
    {
        if (index >= container.size())
            return nullptr;
        const LazyPtr<T> original = container[index];
        if (!original.IsTagged())
            return original.Get();
        LazyPtr<T> copy = original;
        T* resolved = copy.Get();
        if (index < container.size() && container[index].IsSameAs(original))
        {
            container[index].SetObject(resolved);
            return resolved;
        }
    }
}
