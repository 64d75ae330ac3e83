#pragma once
// A reference from one record of a blob to another, kept as the distance from the pointer's own
// address, so a blob copied whole, its records at the same distances, stays valid wherever it
// lands. A pointer-sized word follows the offset to keep the 16-byte layout; it stays zero:
// constants are read by many animators' jobs at once, so resolving never writes.

#include <cstdint>

namespace stridon
{
template <class T>
class OffsetPtr
{
public:
    OffsetPtr() = default;

    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + static_cast<intptr_t>(m_Offset));
    }
    void Set(T* target)
    {
        m_Offset = target == nullptr ? 0 : static_cast<int64_t>(reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this));
    }
    bool IsNull() const { return m_Offset == 0; }
    int64_t GetOffset() const { return m_Offset; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

private:
    int64_t m_Offset = 0;
    uint64_t m_Reserved = 0;
};
static_assert(sizeof(OffsetPtr<int>) == 16);
}  // namespace stridon
