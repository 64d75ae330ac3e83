#include "Runtime/Core/OwnershipBitmap.h"

#include "Runtime/Core/LowLevelAllocator.h"

#include <new>

namespace ownership_detail
{
struct Path
{
    uint32_t top, second, third, granule;
};

inline Path PathOf(uint32_t low)
{
    return Path{(low >> 25) & 127, (low >> 18) & 127, (low >> 13) & 31, (low >> 4) & 511};
}

// Tables come zero-filled; the atomics in them start out as zero.
template <class T>
T* NewTable()
{
    void* memory = LowLevelAllocator::Calloc(1, sizeof(T));
    return memory != nullptr ? new (memory) T() : nullptr;
}

inline bool IsGranuleAligned(const void* pointer)
{
    return (reinterpret_cast<uintptr_t>(pointer) & 15) == 0;
}

// The 8 KiB span one leaf covers, across the whole address.
inline uint64_t SpanOf(const void* pointer)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)) >> 13;
}

std::atomic<uint64_t> g_NextIdentity{1};

// The calling thread's last leaf: a block is mostly freed where it, or its
// neighbour, was allocated. Leaves live as long as their bitmap.
struct RememberedLeaf
{
    uint64_t bitmap;
    uint64_t span;
    void* leaf;
};
constinit thread_local RememberedLeaf t_RememberedLeaf = {0, 0, nullptr};
}

using namespace ownership_detail;

OwnershipBitmap::OwnershipBitmap() : m_Identity(g_NextIdentity.fetch_add(1, std::memory_order_relaxed)) {}

OwnershipBitmap::~OwnershipBitmap()
{
    for (Region& region : m_Regions)
        ReleaseTop(region.top.load(std::memory_order_relaxed));
    for (int i = 0; i < m_OverflowCount; ++i)
        ReleaseTop(m_Overflow[i].top);
    LowLevelAllocator::Free(m_Overflow);
}

void OwnershipBitmap::ReleaseTop(UpperTable* top)
{
    if (top == nullptr)
        return;
    for (std::atomic<void*>& secondEntry : top->children)
    {
        UpperTable* second = static_cast<UpperTable*>(secondEntry.load(std::memory_order_relaxed));
        if (second == nullptr)
            continue;
        for (std::atomic<void*>& thirdEntry : second->children)
        {
            ThirdTable* third = static_cast<ThirdTable*>(thirdEntry.load(std::memory_order_relaxed));
            if (third == nullptr)
                continue;
            for (std::atomic<Leaf*>& leaf : third->leaves)
                LowLevelAllocator::Free(leaf.load(std::memory_order_relaxed));
            LowLevelAllocator::Free(third);
        }
        LowLevelAllocator::Free(second);
    }
    LowLevelAllocator::Free(top);
}

inline OwnershipBitmap::UpperTable* OwnershipBitmap::FindTop(uint32_t highBits) const
{
    // An entry is published by its top table and never changes afterwards.
    for (const Region& region : m_Regions)
    {
        UpperTable* top = region.top.load(std::memory_order_acquire);
        if (top == nullptr)
            return nullptr;  // entries are claimed in order: the rest are free
        if (region.highBits.load(std::memory_order_relaxed) == highBits)
            return top;
    }
    if (m_OverflowPublished.load(std::memory_order_acquire) == 0)
        return nullptr;
    return FindOverflowTop(highBits);
}

OwnershipBitmap::UpperTable* OwnershipBitmap::FindOverflowTop(uint32_t highBits) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (int i = 0; i < m_OverflowCount; ++i)
    {
        if (m_Overflow[i].highBits == highBits)
            return m_Overflow[i].top;
    }
    return nullptr;
}

OwnershipBitmap::UpperTable* OwnershipBitmap::ClaimRegionLocked(uint32_t highBits)
{
    for (Region& region : m_Regions)
    {
        UpperTable* top = region.top.load(std::memory_order_relaxed);
        if (top != nullptr)
        {
            if (region.highBits.load(std::memory_order_relaxed) == highBits)
                return top;
            continue;
        }
        top = NewTable<UpperTable>();
        if (top == nullptr)
            return nullptr;
        m_TableBytes.fetch_add(kUpperTableOverhead, std::memory_order_relaxed);
        region.highBits.store(highBits, std::memory_order_relaxed);
        region.top.store(top, std::memory_order_release);
        return top;
    }
    for (int i = 0; i < m_OverflowCount; ++i)
    {
        if (m_Overflow[i].highBits == highBits)
            return m_Overflow[i].top;
    }
    if (m_OverflowCount == m_OverflowCapacity)
    {
        int capacity = m_OverflowCapacity == 0 ? 8 : m_OverflowCapacity * 2;
        void* grown = LowLevelAllocator::Realloc(m_Overflow, sizeof(OverflowRegion) * capacity);
        if (grown == nullptr)
            return nullptr;
        m_Overflow = static_cast<OverflowRegion*>(grown);
        m_OverflowCapacity = capacity;
    }
    UpperTable* top = NewTable<UpperTable>();
    if (top == nullptr)
        return nullptr;
    m_TableBytes.fetch_add(kUpperTableOverhead, std::memory_order_relaxed);
    m_Overflow[m_OverflowCount++] = OverflowRegion{highBits, top};
    m_OverflowPublished.store(1, std::memory_order_release);
    return top;
}

inline OwnershipBitmap::Leaf* OwnershipBitmap::FindLeaf(const void* pointer) const
{
    RememberedLeaf& remembered = t_RememberedLeaf;
    uint64_t span = SpanOf(pointer);
    if (remembered.bitmap == m_Identity && remembered.span == span)
        return static_cast<Leaf*>(remembered.leaf);
    Leaf* leaf = WalkToLeaf(pointer);
    if (leaf != nullptr)
        remembered = RememberedLeaf{m_Identity, span, leaf};
    return leaf;
}

OwnershipBitmap::Leaf* OwnershipBitmap::WalkToLeaf(const void* pointer) const
{
    UpperTable* top = FindTop(HighBitsOf(pointer));
    if (top == nullptr)
        return nullptr;
    Path path = PathOf(LowBitsOf(pointer));
    auto* second = static_cast<UpperTable*>(top->children[path.top].load(std::memory_order_acquire));
    if (second == nullptr)
        return nullptr;
    auto* third = static_cast<ThirdTable*>(second->children[path.second].load(std::memory_order_acquire));
    if (third == nullptr)
        return nullptr;
    return third->leaves[path.third].load(std::memory_order_acquire);
}

OwnershipBitmap::Leaf* OwnershipBitmap::LeafToMark(const void* block, LeafHint::Entry& hint)
{
    Leaf* leaf = FindOrCreateLeaf(block);
    if (leaf != nullptr)
        hint = LeafHint::Entry{SpanOf(block), leaf};
    return leaf;
}

OwnershipBitmap::Leaf* OwnershipBitmap::LeafToLookUp(const void* block, LeafHint::Entry& hint) const
{
    Leaf* leaf = WalkToLeaf(block);
    if (leaf != nullptr)
        hint = LeafHint::Entry{SpanOf(block), leaf};
    return leaf;
}

OwnershipBitmap::Leaf* OwnershipBitmap::FindOrCreateLeaf(const void* pointer)
{
    if (Leaf* leaf = FindLeaf(pointer))
        return leaf;

    std::lock_guard<std::mutex> lock(m_Mutex);
    UpperTable* top = ClaimRegionLocked(HighBitsOf(pointer));
    if (top == nullptr)
        return nullptr;
    Path path = PathOf(LowBitsOf(pointer));
    std::atomic<void*>& secondEntry = top->children[path.top];
    if (secondEntry.load(std::memory_order_relaxed) == nullptr)
    {
        UpperTable* created = NewTable<UpperTable>();
        if (created == nullptr)
            return nullptr;
        m_TableBytes.fetch_add(kUpperTableOverhead, std::memory_order_relaxed);
        secondEntry.store(created, std::memory_order_release);
    }
    auto* second = static_cast<UpperTable*>(secondEntry.load(std::memory_order_relaxed));
    std::atomic<void*>& thirdEntry = second->children[path.second];
    if (thirdEntry.load(std::memory_order_relaxed) == nullptr)
    {
        ThirdTable* created = NewTable<ThirdTable>();
        if (created == nullptr)
            return nullptr;
        m_TableBytes.fetch_add(kThirdTableOverhead, std::memory_order_relaxed);
        thirdEntry.store(created, std::memory_order_release);
    }
    auto* third = static_cast<ThirdTable*>(thirdEntry.load(std::memory_order_relaxed));
    std::atomic<Leaf*>& leafEntry = third->leaves[path.third];
    if (leafEntry.load(std::memory_order_relaxed) == nullptr)
    {
        Leaf* created = NewTable<Leaf>();
        if (created == nullptr)
            return nullptr;
        leafEntry.store(created, std::memory_order_release);
    }
    return leafEntry.load(std::memory_order_relaxed);
}

bool OwnershipBitmap::HoldsMark(const Leaf* leaf)
{
    for (const std::atomic<uint8_t>& mark : leaf->marks)
    {
        if (mark.load(std::memory_order_relaxed) != 0)
            return true;
    }
    return false;
}

size_t OwnershipBitmap::CountMarkedLeaves(const UpperTable* top)
{
    size_t count = 0;
    for (const std::atomic<void*>& secondEntry : top->children)
    {
        auto* second = static_cast<const UpperTable*>(secondEntry.load(std::memory_order_acquire));
        if (second == nullptr)
            continue;
        for (const std::atomic<void*>& thirdEntry : second->children)
        {
            auto* third = static_cast<const ThirdTable*>(thirdEntry.load(std::memory_order_acquire));
            if (third == nullptr)
                continue;
            for (const std::atomic<Leaf*>& leafEntry : third->leaves)
            {
                const Leaf* leaf = leafEntry.load(std::memory_order_acquire);
                if (leaf != nullptr && HoldsMark(leaf))
                    ++count;
            }
        }
    }
    return count;
}

size_t OwnershipBitmap::GetOverheadBytes() const
{
    // Counting the leaves here keeps the mark and the clear to one atomic
    // operation each.
    std::lock_guard<std::mutex> lock(m_Mutex);
    size_t leaves = 0;
    for (const Region& region : m_Regions)
    {
        if (const UpperTable* top = region.top.load(std::memory_order_acquire))
            leaves += CountMarkedLeaves(top);
    }
    for (int i = 0; i < m_OverflowCount; ++i)
        leaves += CountMarkedLeaves(m_Overflow[i].top);
    return m_TableBytes.load(std::memory_order_relaxed) + leaves * kLeafOverhead;
}

bool OwnershipBitmap::Mark(const void* block)
{
    if (!IsGranuleAligned(block))
        return false;
    Leaf* leaf = FindOrCreateLeaf(block);
    if (leaf == nullptr)
        return false;
    leaf->marks[PathOf(LowBitsOf(block)).granule].store(1, std::memory_order_release);
    return true;
}

bool OwnershipBitmap::Clear(const void* block)
{
    if (!IsGranuleAligned(block))
        return false;
    Leaf* leaf = FindLeaf(block);
    if (leaf == nullptr)
        return false;
    return leaf->marks[PathOf(LowBitsOf(block)).granule].exchange(0, std::memory_order_acq_rel) != 0;
}

bool OwnershipBitmap::Unmark(const void* block)
{
    if (!IsGranuleAligned(block))
        return false;
    Leaf* leaf = FindLeaf(block);
    if (leaf == nullptr)
        return false;
    std::atomic<uint8_t>& mark = leaf->marks[PathOf(LowBitsOf(block)).granule];
    if (mark.load(std::memory_order_acquire) == 0)
        return false;
    mark.store(0, std::memory_order_release);
    return true;
}

bool OwnershipBitmap::IsMarked(const void* pointer) const
{
    // Only 16-byte-aligned block addresses are ever marked.
    if (!IsGranuleAligned(pointer))
        return false;
    Leaf* leaf = FindLeaf(pointer);
    if (leaf == nullptr)
        return false;
    return leaf->marks[PathOf(LowBitsOf(pointer)).granule].load(std::memory_order_acquire) != 0;
}

