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
        LogAtLine(kLogModeError, "Using memoryadresses from more that 16GB of memory", 119);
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

bool OwnershipBitmap::Mark(const void* block, size_t& overhead)
{
    if ((reinterpret_cast<uintptr_t>(block) & 15) != 0)
        return false;
    uint32_t highBits = HighBitsOf(block);
    Region* region = FindRegion(highBits);
    if (region == nullptr)
    {
        region = ClaimRegion(highBits);
        if (region == nullptr)
            return false;
        overhead += kUpperTableOverhead;
    }

    Path path = PathOf(block);
    UpperTable*& second = reinterpret_cast<UpperTable*&>(region->top->children[path.top]);
    if (second == nullptr)
    {
        if ((second = NewTable<UpperTable>()) == nullptr)
            return false;
        overhead += kUpperTableOverhead;
    }
    ThirdTable*& third = reinterpret_cast<ThirdTable*&>(second->children[path.second]);
    if (third == nullptr)
    {
        if ((third = NewTable<ThirdTable>()) == nullptr)
            return false;
        overhead += kThirdTableOverhead;
    }
    Leaf*& leaf = third->leaves[path.third];
    if (leaf == nullptr)
    {
        if ((leaf = NewTable<Leaf>()) == nullptr)
            return false;
        overhead += kLeafOverhead;
    }
    uint32_t mask = 1u << path.bit;
    if ((leaf->words[path.word] & mask) == 0)
    {
        leaf->words[path.word] |= mask;
        leaf->count += 1;
    }
    return true;
}

OwnershipBitmap::Leaf* OwnershipBitmap::FindLeaf(const void* pointer, ThirdTable** thirdOut) const
{
    const Region* region = FindRegion(HighBitsOf(pointer));
    if (region == nullptr)
        return nullptr;
    Path path = PathOf(pointer);
    const UpperTable* second = static_cast<const UpperTable*>(region->top->children[path.top]);
    if (second == nullptr)
        return nullptr;
    ThirdTable* third = static_cast<ThirdTable*>(second->children[path.second]);
    if (third == nullptr)
        return nullptr;
    if (thirdOut != nullptr)
        *thirdOut = third;
    return third->leaves[path.third];
}

bool OwnershipBitmap::Clear(const void* block, size_t& overhead)
{
    ThirdTable* third = nullptr;
    Leaf* leaf = FindLeaf(block, &third);
    if (leaf == nullptr)
        return false;
    Path path = PathOf(block);
    uint32_t mask = 1u << path.bit;
    if ((reinterpret_cast<uintptr_t>(block) & 15) != 0 || (leaf->words[path.word] & mask) == 0)
        return false;
    leaf->words[path.word] &= ~mask;
    if (--leaf->count == 0)
    {
        third->leaves[path.third] = nullptr;
        LowLevelAllocator::Free(leaf);
        overhead -= kLeafOverhead;
    }
    return true;
}

bool OwnershipBitmap::IsMarked(const void* pointer) const
{
    // Only 16-byte-aligned block addresses are ever marked.
    if ((reinterpret_cast<uintptr_t>(pointer) & 15) != 0)
        return false;
    const Leaf* leaf = FindLeaf(pointer, nullptr);
    if (leaf == nullptr)
        return false;
    Path path = PathOf(pointer);
    return (leaf->words[path.word] & (1u << path.bit)) != 0;
}
