#include "Runtime/Core/OwnershipBitmap.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/LowLevelAllocator.h"

#include <cstring>

struct OwnershipBitmap::Leaf
{
    uint32_t words[16];
    uint32_t count;
};

struct OwnershipBitmap::ThirdTable
{
    Leaf* leaves[32];
};

struct OwnershipBitmap::UpperTable
{
    void* children[128];
};

namespace ownership_detail
{
struct Path
{
    uint32_t top, second, third, word, bit;
};

Path PathOf(const void* pointer)
{
    uint32_t low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
    return Path{(low >> 25) & 127, (low >> 18) & 127, (low >> 13) & 31, (low >> 9) & 15, (low >> 4) & 31};
}

// The 8 KiB span one leaf covers, across the whole address.
uint64_t SpanOf(const void* pointer)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)) >> 13;
}

uint32_t HighBitsOf(const void* pointer)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)) >> 32);
}

template <class T>
T* NewTable()
{
    return static_cast<T*>(LowLevelAllocator::Calloc(1, sizeof(T)));
}
}

using namespace ownership_detail;

OwnershipBitmap::~OwnershipBitmap()
{
    for (Region& region : m_Regions)
        ReleaseRegion(region);
    for (int i = 0; i < m_Overflow.count; ++i)
        ReleaseRegion(m_Overflow.entries[i]);
    LowLevelAllocator::Free(m_Overflow.entries);
}

void OwnershipBitmap::ReleaseRegion(Region& region)
{
    if (region.top == nullptr)
        return;
    for (void* secondEntry : region.top->children)
    {
        UpperTable* second = static_cast<UpperTable*>(secondEntry);
        if (second == nullptr)
            continue;
        for (void* thirdEntry : second->children)
        {
            ThirdTable* third = static_cast<ThirdTable*>(thirdEntry);
            if (third == nullptr)
                continue;
            for (Leaf* leaf : third->leaves)
                LowLevelAllocator::Free(leaf);
            LowLevelAllocator::Free(third);
        }
        LowLevelAllocator::Free(second);
    }
    LowLevelAllocator::Free(region.top);
    region.top = nullptr;
}

OwnershipBitmap::Region* OwnershipBitmap::FindRegion(uint32_t highBits) const
{
    // Entries are never released, so a region keeps its entry for good.
    for (const Region& region : m_Regions)
    {
        if (region.top != nullptr && region.highBits == highBits)
            return const_cast<Region*>(&region);
    }
    for (int i = 0; i < m_Overflow.count; ++i)
    {
        if (m_Overflow.entries[i].highBits == highBits)
            return &m_Overflow.entries[i];
    }
    return nullptr;
}

OwnershipBitmap::Region* OwnershipBitmap::ClaimRegion(uint32_t highBits)
{
    UpperTable* top = NewTable<UpperTable>();
    if (top == nullptr)
        return nullptr;
    for (Region& region : m_Regions)
    {
        if (region.top == nullptr)
        {
            region = Region{highBits, top};
            return &region;
        }
    }
    if (m_Overflow.count == 0)
        m_OverflowNoticePending = true;
    if (m_Overflow.count == m_Overflow.capacity)
    {
        int capacity = m_Overflow.capacity == 0 ? 8 : m_Overflow.capacity * 2;
        void* grown = LowLevelAllocator::Realloc(m_Overflow.entries, sizeof(Region) * capacity);
        if (grown == nullptr)
        {
            LowLevelAllocator::Free(top);
            return nullptr;
        }
        m_Overflow.entries = static_cast<Region*>(grown);
        m_Overflow.capacity = capacity;
    }
    Region* region = &m_Overflow.entries[m_Overflow.count++];
    *region = Region{highBits, top};
    return region;
}

OwnershipBitmap::Leaf** OwnershipBitmap::FindLeafSlot(const void* pointer, size_t* overheadIfCreating)
{
    uint64_t span = SpanOf(pointer);
    if (m_CachedSlot != nullptr && m_CachedSpan == span)
        return m_CachedSlot;

    bool create = overheadIfCreating != nullptr;
    uint32_t highBits = HighBitsOf(pointer);
    Region* region = FindRegion(highBits);
    if (region == nullptr)
    {
        if (!create || (region = ClaimRegion(highBits)) == nullptr)
            return nullptr;
        *overheadIfCreating += kUpperTableOverhead;
    }

    Path path = PathOf(pointer);
    void*& secondEntry = region->top->children[path.top];
    if (secondEntry == nullptr)
    {
        if (!create || (secondEntry = NewTable<UpperTable>()) == nullptr)
            return nullptr;
        *overheadIfCreating += kUpperTableOverhead;
    }
    void*& thirdEntry = static_cast<UpperTable*>(secondEntry)->children[path.second];
    if (thirdEntry == nullptr)
    {
        if (!create || (thirdEntry = NewTable<ThirdTable>()) == nullptr)
            return nullptr;
        *overheadIfCreating += kThirdTableOverhead;
    }
    // Third-level tables are never released, so the slot address stays valid.
    m_CachedSpan = span;
    m_CachedSlot = &static_cast<ThirdTable*>(thirdEntry)->leaves[path.third];
    return m_CachedSlot;
}

bool OwnershipBitmap::Mark(const void* block, size_t& overhead)
{
    if ((reinterpret_cast<uintptr_t>(block) & 15) != 0)
        return false;
    Leaf** slot = FindLeafSlot(block, &overhead);
    if (slot == nullptr)
        return false;
    if (*slot == nullptr && (*slot = NewTable<Leaf>()) == nullptr)
        return false;

    Leaf* leaf = *slot;
    Path path = PathOf(block);
    uint32_t mask = 1u << path.bit;
    if ((leaf->words[path.word] & mask) != 0)
        return true;
    leaf->words[path.word] |= mask;
    // A leaf is counted as overhead while it holds a mark.
    if (leaf->count++ == 0)
    {
        overhead += kLeafOverhead;
        if (m_EmptySlot == slot)
            m_EmptySlot = nullptr;
    }
    return true;
}

bool OwnershipBitmap::Clear(const void* block, size_t& overhead)
{
    if ((reinterpret_cast<uintptr_t>(block) & 15) != 0)
        return false;
    Leaf** slot = FindLeafSlot(block, nullptr);
    if (slot == nullptr || *slot == nullptr)
        return false;
    Leaf* leaf = *slot;
    Path path = PathOf(block);
    uint32_t mask = 1u << path.bit;
    if ((leaf->words[path.word] & mask) == 0)
        return false;
    leaf->words[path.word] &= ~mask;
    if (--leaf->count == 0)
    {
        overhead -= kLeafOverhead;
        ReleaseEmptyLeafLater(slot);
    }
    return true;
}

void OwnershipBitmap::ReleaseEmptyLeafLater(Leaf** slot)
{
    // The newest empty leaf stays in place: a block freed and another
    // allocated in the same 8 KiB would otherwise release and rebuild it
    // every time. The one before it goes now.
    if (m_EmptySlot != nullptr && m_EmptySlot != slot)
    {
        Leaf* previous = *m_EmptySlot;
        if (previous != nullptr && previous->count == 0)
        {
            *m_EmptySlot = nullptr;
            LowLevelAllocator::Free(previous);
        }
    }
    m_EmptySlot = slot;
}

bool OwnershipBitmap::IsMarked(const void* pointer)
{
    // Only 16-byte-aligned block addresses are ever marked.
    if ((reinterpret_cast<uintptr_t>(pointer) & 15) != 0)
        return false;
    Leaf** slot = FindLeafSlot(pointer, nullptr);
    if (slot == nullptr || *slot == nullptr)
        return false;
    Path path = PathOf(pointer);
    return ((*slot)->words[path.word] & (1u << path.bit)) != 0;
}

bool OwnershipBitmap::TakeOverflowNotice()
{
    bool pending = m_OverflowNoticePending;
    m_OverflowNoticePending = false;
    return pending;
}

void LogOwnershipOverflow()
{
    LogAtLine(kLogModeError, "Using memoryadresses from more that 16GB of memory", 119);
}
