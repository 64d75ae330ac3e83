#include "Runtime/Core/ZelvoDefaultAllocator.h"

#include "Runtime/Core/AddressPoisoning.h"
#include "Runtime/Core/AllocatorSizeClasses.h"
#include "Runtime/Core/HeapBlockHeader.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/LowLevelAllocator.h"
#include "Runtime/Core/SoleWriterAdd.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace allocatorsizeclasses;

namespace zelvodefault_detail
{
// Ownership is tested on 16-byte granules, so every block starts on one.
size_t EffectiveAlignment(size_t alignment)
{
    return alignment < 16 ? 16 : alignment;
}

// A class keeps at most 128 regions, and no more than about 128 KiB of them.
constexpr CacheLimits kRegionLimits(128 * 1024, 128);

// The system heap carves requests that follow one another from consecutive
// memory, so the next blocks usually land just past a region it hands out.
// Fetching those lines now spares the next blocks' first writes a miss each:
// a load of many small objects writes fresh memory that no cache holds. The
// line right past the region is skipped: the heap has just written the
// header of what remains there.
constexpr size_t kCacheLineBytes = 64;
constexpr size_t kFetchAheadBytes = 256;

void FetchPastRegion(const void* raw, size_t capacity)
{
    const char* next = static_cast<const char*>(raw) + capacity + kCacheLineBytes;
    for (size_t offset = 0; offset < kFetchAheadBytes; offset += kCacheLineBytes)
        __builtin_prefetch(next + offset, 1);
}

void* NextCachedRegion(const void* raw)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(LowLevelAllocator::GetSpareWord(raw)));
}
}

using namespace zelvodefault_detail;

// A cached region is linked to the next through the spare word of its
// low-level header; a live region keeps its size class there (plus one, so
// that 0 marks a region of no class: one that was reallocated).
// The limits are kept as the room left under them, so that a free tests the
// room alone and needs no limit table.
struct ZelvoDefaultAllocator::ThreadCache
{
    struct Bin
    {
        void* head = nullptr;
        // The regions the bin may still take. Written by the cache's thread
        // only; read by GetCachedRegionCount.
        std::atomic<uint32_t> room{0};

        __attribute__((always_inline)) void AddToRoom(int32_t change) { AddBySoleWriter(room, change); }
    };

    ThreadCache() { ResetRoom(); }
    void ResetRoom()
    {
        for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
            bins[sizeClass].room.store(kRegionLimits.values[sizeClass], std::memory_order_relaxed);
        roomBytes = kThreadCacheBytes;
    }

    AllocatorStatistics::Counts statistics;
    OwnershipBitmap::LeafHint leafHint;
    ThreadCache* next = nullptr;
    std::atomic<bool> inUse{true};
    // The bytes of regions the cache may still take.
    size_t roomBytes = 0;
    Bin bins[kClassCount];
};

ZelvoDefaultAllocator::ZelvoDefaultAllocator(const char* name) : BaseAllocator(name) {}

ZelvoDefaultAllocator::~ZelvoDefaultAllocator()
{
    StopThreadStates();
    ThreadCache* cache = m_Caches.exchange(nullptr);
    while (cache != nullptr)
    {
        ThreadCache* next = cache->next;
        FlushCache(*cache);
        cache->~ThreadCache();
        LowLevelAllocator::Free(cache);
        cache = next;
    }
}

void* ZelvoDefaultAllocator::CreateThreadState()
{
    // A cache whose thread ended is taken over, with its counts.
    for (ThreadCache* cache = m_Caches.load(std::memory_order_acquire); cache != nullptr; cache = cache->next)
    {
        bool idle = false;
        if (!cache->inUse.load(std::memory_order_relaxed) && cache->inUse.compare_exchange_strong(idle, true))
            return cache;
    }
    void* memory = LowLevelAllocator::Malloc(sizeof(ThreadCache));
    if (memory == nullptr)
        return nullptr;
    ThreadCache* cache = new (memory) ThreadCache();
    m_Statistics.Link(cache->statistics);
    ThreadCache* head = m_Caches.load(std::memory_order_relaxed);
    do
        cache->next = head;
    while (!m_Caches.compare_exchange_weak(head, cache, std::memory_order_release, std::memory_order_relaxed));
    return cache;
}

void ZelvoDefaultAllocator::ReleaseThreadState(void* state)
{
    ThreadCache* cache = static_cast<ThreadCache*>(state);
    FlushCache(*cache);
    cache->inUse.store(false, std::memory_order_release);
}

void ZelvoDefaultAllocator::FlushCache(ThreadCache& cache)
{
    for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
    {
        ThreadCache::Bin& bin = cache.bins[sizeClass];
        while (bin.head != nullptr)
        {
            void* raw = bin.head;
            bin.head = NextCachedRegion(raw);
            UnpoisonAddressRange(raw, CapacityOf(sizeClass));
            LowLevelAllocator::Free(raw);
        }
    }
    cache.ResetRoom();
}

int ZelvoDefaultAllocator::GetCachedRegionCount() const
{
    int count = 0;
    for (const ThreadCache* cache = m_Caches.load(std::memory_order_acquire); cache != nullptr; cache = cache->next)
    {
        for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
            count += static_cast<int>(kRegionLimits.values[sizeClass] -
                                      cache->bins[sizeClass].room.load(std::memory_order_relaxed));
    }
    return count;
}

__attribute__((always_inline)) inline void ZelvoDefaultAllocator::CountBlock(ThreadCache* cache, int64_t size,
                                                                            int64_t blocks)
{
    m_Statistics.Count(cache != nullptr ? &cache->statistics : nullptr, size, blocks);
}

bool ZelvoDefaultAllocator::RegisterBlock(ThreadCache* cache, void* block)
{
    if (!m_Owned.Mark(block))
        return false;
    CountBlock(cache, static_cast<int64_t>(HeapBlockHeader::GetSize(block)), 1);
    return true;
}

bool ZelvoDefaultAllocator::UnregisterBlock(ThreadCache* cache, void* block)
{
    // Clearing the mark is what makes the block ours to reallocate: of two
    // threads at it, only one gets past here.
    if (!m_Owned.Clear(block))
        return false;
    CountBlock(cache, -static_cast<int64_t>(HeapBlockHeader::GetSize(block)), -1);
    return true;
}

// The common cases take no call and no lock: a block of alignment 16 whose
// size class has a region in the calling thread's cache, and the free of a
// block into that cache.
void* ZelvoDefaultAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment > 16 || size > kMaxCachedSize - kBlockOverhead)
        return AllocateSlow(size, alignment);
    // From here every alignment is served as 16: the slow path is handed
    // that, so that the request's alignment need not be kept.
    ThreadCache* cache = static_cast<ThreadCache*>(PeekThreadState());
    if (cache == nullptr)
        return AllocateSlow(size, 16);
    size_t rawSize = size + kBlockOverhead;
    // Unsigned, so that the class and its tag need no widening.
    size_t sizeClass = static_cast<size_t>(ClassOf(rawSize));
    ThreadCache::Bin& bin = cache->bins[sizeClass];
    void* raw = bin.head;
    uintptr_t block = reinterpret_cast<uintptr_t>(raw) + 16;
    OwnershipBitmap::LeafHint::Entry& hint = cache->leafHint.For(block >> 13);
    if (raw == nullptr || hint.span != (block >> 13))
        return AllocateSlow(size, 16);
    bin.head = NextCachedRegion(raw);
    bin.AddToRoom(1);
    cache->roomBytes += kCapacities.values[sizeClass];
    UnpoisonAddressRange(raw, rawSize);
    LowLevelAllocator::SetSize(raw, rawSize);
    LowLevelAllocator::SetSpareWord(raw, sizeClass + 1);
    HeapBlockHeader::PlaceAligned16(raw, size);
    OwnershipBitmap::MarkInLeaf(hint.leaf, reinterpret_cast<void*>(block));
    CountBlock(cache, static_cast<int64_t>(size), 1);
    return reinterpret_cast<void*>(block);
}

__attribute__((noinline)) void* ZelvoDefaultAllocator::AllocateSlow(size_t size, size_t alignment)
{
    if (alignment <= 16 && size <= kMaxCachedSize - kBlockOverhead)
    {
        if (ThreadCache* cache = GetThreadCache())
            return AllocateFromCache(*cache, size, size + kBlockOverhead);
    }
    alignment = EffectiveAlignment(alignment);
    size_t rawSize;
    if (!HeapBlockHeader::GetRawSize(size, alignment, &rawSize))
        return nullptr;
    ThreadCache* cache = GetThreadCache();
    if (cache != nullptr && alignment == 16 && rawSize <= kMaxCachedSize)
        return AllocateFromCache(*cache, size, rawSize);
    return AllocateUncached(cache, size, alignment, rawSize);
}

inline void* ZelvoDefaultAllocator::AllocateFromCache(ThreadCache& cache, size_t size, size_t rawSize)
{
    int sizeClass = ClassOf(rawSize);
    size_t capacity = CapacityOf(sizeClass);
    ThreadCache::Bin& bin = cache.bins[sizeClass];
    void* raw = bin.head;
    if (raw != nullptr)
    {
        bin.head = NextCachedRegion(raw);
        bin.AddToRoom(1);
        cache.roomBytes += capacity;
        UnpoisonAddressRange(raw, rawSize);
        LowLevelAllocator::SetSize(raw, rawSize);
    }
    else
    {
        // A new region holds any request of its class, so that it can be reused.
        raw = LowLevelAllocator::Malloc(capacity);
        if (raw == nullptr)
            return nullptr;
        FetchPastRegion(raw, capacity);
        LowLevelAllocator::SetSize(raw, rawSize);
        PoisonAddressRange(static_cast<char*>(raw) + rawSize, capacity - rawSize);
    }
    LowLevelAllocator::SetSpareWord(raw, static_cast<uint64_t>(sizeClass) + 1);
    void* block = HeapBlockHeader::PlaceAligned16(raw, size);
    if (!m_Owned.Mark(block, cache.leafHint))
    {
        // A block the bitmap cannot track could never be freed safely.
        UnpoisonAddressRange(raw, capacity);
        LowLevelAllocator::Free(raw);
        return nullptr;
    }
    CountBlock(&cache, static_cast<int64_t>(size), 1);
    return block;
}

void* ZelvoDefaultAllocator::AllocateUncached(ThreadCache* cache, size_t size, size_t alignment, size_t rawSize)
{
    void* raw = LowLevelAllocator::Malloc(rawSize);
    if (raw == nullptr)
        return nullptr;
    void* block = HeapBlockHeader::Place(raw, size, alignment);
    if (!RegisterBlock(cache, block))
    {
        LowLevelAllocator::Free(raw);
        return nullptr;
    }
    return block;
}

inline void ZelvoDefaultAllocator::FreeRegion(ThreadCache* cache, void* raw)
{
    uint64_t tag = LowLevelAllocator::GetSpareWord(raw);
    if (cache != nullptr && tag != 0)
    {
        int sizeClass = static_cast<int>(tag - 1);
        size_t capacity = CapacityOf(sizeClass);
        ThreadCache::Bin& bin = cache->bins[sizeClass];
        if (bin.room.load(std::memory_order_relaxed) != 0 && capacity <= cache->roomBytes)
        {
            LowLevelAllocator::SetSpareWord(raw, reinterpret_cast<uintptr_t>(bin.head));
            bin.head = raw;
            bin.AddToRoom(-1);
            cache->roomBytes -= capacity;
            PoisonAddressRange(raw, capacity);
            return;
        }
        UnpoisonAddressRange(raw, capacity);
    }
    LowLevelAllocator::Free(raw);
}

void* ZelvoDefaultAllocator::Reallocate(void* block, size_t size, size_t alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);
    alignment = EffectiveAlignment(alignment);
    size_t rawSize;
    if (!HeapBlockHeader::GetRawSize(size, alignment, &rawSize))
        return nullptr;

    ThreadCache* cache = GetThreadCache();
    if (!UnregisterBlock(cache, block))
        return nullptr;
    size_t oldSize = HeapBlockHeader::GetSize(block);
    uint32_t oldPad = HeapBlockHeader::GetPad(block);
    void* raw = HeapBlockHeader::GetRawStart(block);
    // The system heap copies the whole region it moves.
    if (uint64_t tag = LowLevelAllocator::GetSpareWord(raw))
        UnpoisonAddressRange(raw, CapacityOf(static_cast<int>(tag - 1)));

    // The kept bytes still sit at the old pad until they are moved, so the
    // region must not be cut below them (a smaller alignment can shrink the
    // region under a large old pad).
    size_t kept = std::min(oldSize, size);
    size_t keptEnd = HeapBlockHeader::kSizeWordBytes + oldPad + kept;
    char* newRaw = static_cast<char*>(LowLevelAllocator::Realloc(raw, std::max(rawSize, keptEnd)));
    if (newRaw == nullptr)
    {
        RegisterBlock(cache, block);
        return nullptr;
    }
    uint32_t newPad = HeapBlockHeader::ComputePad(newRaw, alignment);
    if (newPad != oldPad)
        std::memmove(newRaw + HeapBlockHeader::kSizeWordBytes + newPad,
                     newRaw + HeapBlockHeader::kSizeWordBytes + oldPad, kept);
    void* newBlock = HeapBlockHeader::Place(newRaw, size, alignment);
    // The old block is gone now; when the bitmap has no room to track the new
    // one, it is still handed back (it will leak on free, never be misused).
    if (!RegisterBlock(cache, newBlock))
        ErrorString("ZelvoDefaultAllocator could not track a reallocated block");
    return newBlock;
}

void ZelvoDefaultAllocator::Deallocate(void* block)
{
    if (block != nullptr && !TryDeallocate(block))
        ErrorString("ZelvoDefaultAllocator was asked to free a block it does not own; it was left alone");
}

bool ZelvoDefaultAllocator::TryDeallocate(void* block)
{
    ThreadCache* cache = static_cast<ThreadCache*>(PeekThreadState());
    uintptr_t address = reinterpret_cast<uintptr_t>(block);
    if (cache != nullptr && (address & 15) == 0)
    {
        OwnershipBitmap::LeafHint::Entry& hint = cache->leafHint.For(address >> 13);
        size_t blockSize;
        // Only a block placed as the cache places them can carry a class.
        void* leaf = hint.leaf;
        if (hint.span == (address >> 13) && OwnershipBitmap::IsMarkedInLeaf(leaf, block) &&
            HeapBlockHeader::IsPlacedAligned16(block, &blockSize))
        {
            char* raw = static_cast<char*>(block) - 16;
            uint64_t tag = LowLevelAllocator::GetSpareWord(raw);
            if (tag != 0)
            {
                size_t sizeClass = tag - 1;
                size_t capacity = kCapacities.values[sizeClass];
                ThreadCache::Bin& bin = cache->bins[sizeClass];
                if (bin.room.load(std::memory_order_relaxed) != 0 && capacity <= cache->roomBytes)
                {
                    OwnershipBitmap::UnmarkInLeaf(leaf, block);
                    const int64_t size = static_cast<int64_t>(blockSize);
                    LowLevelAllocator::SetSpareWord(raw, reinterpret_cast<uintptr_t>(bin.head));
                    bin.head = raw;
                    bin.AddToRoom(-1);
                    cache->roomBytes -= capacity;
                    PoisonAddressRange(raw, capacity);
                    // Counted last: nothing is then kept across the statistics' rare
                    // call, and the path saves no registers.
                    CountBlock(cache, -size, -1);
                    return true;
                }
            }
        }
    }
    return TryDeallocateSlow(block);
}

__attribute__((noinline)) bool ZelvoDefaultAllocator::TryDeallocateSlow(void* block)
{
    if (block == nullptr)
        return false;
    ThreadCache* cache = GetThreadCache();
    if (!(cache != nullptr ? m_Owned.Unmark(block, cache->leafHint) : m_Owned.Unmark(block)))
        return false;
    CountBlock(cache, -static_cast<int64_t>(HeapBlockHeader::GetSize(block)), -1);
    FreeRegion(cache, HeapBlockHeader::GetRawStart(block));
    return true;
}

bool ZelvoDefaultAllocator::Contains(const void* pointer)
{
    return m_Owned.IsMarked(pointer);
}

size_t ZelvoDefaultAllocator::GetAllocatedBytes() const
{
    return static_cast<size_t>(m_Statistics.GetRequestedBytes());
}

int ZelvoDefaultAllocator::GetLiveBlockCount() const
{
    return static_cast<int>(m_Statistics.GetLiveBlocks());
}

size_t ZelvoDefaultAllocator::GetUsedBytesWithOverhead() const
{
    return GetAllocatedBytes() + GetOverheadBytes();
}

size_t ZelvoDefaultAllocator::GetReservedBytes() const
{
    return GetAllocatedBytes() + static_cast<size_t>(GetLiveBlockCount()) * kBlockOverhead;
}

size_t ZelvoDefaultAllocator::GetPeakAllocatedBytes() const
{
    return static_cast<size_t>(m_Statistics.GetPeakRequestedBytes());
}

size_t ZelvoDefaultAllocator::GetOverheadBytes() const
{
    return static_cast<size_t>(GetLiveBlockCount()) * kBlockOverhead + m_Owned.GetOverheadBytes();
}

size_t ZelvoDefaultAllocator::GetBlockSize(const void* block) const
{
    return HeapBlockHeader::GetSize(block);
}

const void* ZelvoDefaultAllocator::FindBlockHeader(const void* pointer) const
{
    return pointer;
}
