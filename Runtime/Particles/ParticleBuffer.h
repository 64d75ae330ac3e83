#pragma once
// One growable array of plain particle values under the particle memory label. It may also be a
// view of storage it does not own: growing a view past its capacity first copies it into storage
// of its own, and destroying a view frees nothing.

#include <cstddef>
#include <cstring>
#include <utility>

#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Core/MemoryManager.h"

template <class T>
class ParticleBuffer
{
public:
    ParticleBuffer() = default;
    ParticleBuffer(const ParticleBuffer&) = delete;
    ParticleBuffer& operator=(const ParticleBuffer&) = delete;
    ~ParticleBuffer() { FreeOwned(); }

    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity; }
    bool owns() const { return m_Owned; }
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }

    // New elements are not initialised; growing reserves exactly `count`.
    void resize(size_t count)
    {
        if (count > m_Capacity)
            Reallocate(count);
        m_Size = count;
    }
    void resize(size_t count, const T& fill)
    {
        const size_t old = m_Size;
        resize(count);
        for (size_t i = old; i < count; ++i)
            m_Data[i] = fill;
    }
    void assign_external(T* data, size_t count)
    {
        FreeOwned();
        m_Data = data;
        m_Size = m_Capacity = count;
        m_Owned = false;
    }

private:
    void Reallocate(size_t count)
    {
        T* fresh = static_cast<T*>(AllocateWithLabel(count * sizeof(T), alignof(T) > 16 ? alignof(T) : 16, kMemParticles));
        if (m_Size > 0)
            std::memcpy(fresh, m_Data, m_Size * sizeof(T));
        FreeOwned();
        m_Data = fresh;
        m_Capacity = count;
        m_Owned = true;
    }
    void FreeOwned()
    {
        if (m_Owned && m_Data != nullptr)
            FreeWithLabel(m_Data, kMemParticles);
        m_Data = nullptr;
        m_Owned = true;
    }

    T* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
    bool m_Owned = true;
};
