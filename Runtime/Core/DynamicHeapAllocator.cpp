#include "Runtime/Core/DynamicHeapAllocator.h"

#include <cstring>

#include "Runtime/Core/HeapBlockHeader.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/LowLevelAllocator.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Core/TlsfHeap.h"

struct DynamicHeapAllocator::HeapPool
{
    HeapPool* previous;
    HeapPool* next;
    TlsfHeap* heap;
    char* memory;
    uint32_t size;
    uint32_t liveBlocks;
    uint32_t requestedBytes;
    // One bit per 4 bytes of the pool, set at the address of each live block,
    // so that ownership answers are exact.
    uint32_t* liveBlockBits;
    PoolList* list;
};

struct DynamicHeapAllocator::LargeAllocation
{
    LargeAllocation* next;
    void* raw;
    void* block;
    size_t size;
};

namespace dynamicheap_detail
{
// Bookkeeping counted per block: the raw region is this much larger than
// the request at 16-byte alignment.
constexpr size_t kBlockOverhead = 19;
constexpr size_t kBlockAddressGranule = 4;

class ConditionalLock
{
public:
    ConditionalLock(Mutex& mutex, bool lock) : m_Mutex(lock ? &mutex : nullptr)
    {
        if (m_Mutex != nullptr)
            m_Mutex->Lock();
    }
    ~ConditionalLock()
    {
        if (m_Mutex != nullptr)
            m_Mutex->Unlock();
    }
    ConditionalLock(const ConditionalLock&) = delete;
    ConditionalLock& operator=(const ConditionalLock&) = delete;

private:
    Mutex* m_Mutex;
};

int FloorLog2(size_t value)
{
    return 63 - __builtin_clzll(value);
}

size_t LiveBitmapBytes(uint32_t poolSize)
{
    size_t bits = poolSize / kBlockAddressGranule;
    return (bits + 31) / 32 * sizeof(uint32_t);
}

// The bit of a block address, or false when the address cannot be a block.
bool BlockBitIndex(const DynamicHeapAllocator::HeapPool* pool, const void* block, size_t* index)
{
    const char* address = static_cast<const char*>(block);
    if (address < pool->memory || address >= pool->memory + pool->size)
        return false;
    size_t offset = static_cast<size_t>(address - pool->memory);
    if (offset % kBlockAddressGranule != 0)
        return false;
    *index = offset / kBlockAddressGranule;
    return true;
}

bool IsLiveBlockOf(const DynamicHeapAllocator::HeapPool* pool, const void* block)
{
    size_t index;
    if (!BlockBitIndex(pool, block, &index))
        return false;
    return (pool->liveBlockBits[index / 32] & (1u << (index % 32))) != 0;
}

void SetLiveBlock(DynamicHeapAllocator::HeapPool* pool, const void* block, bool live)
{
    size_t index;
    if (!BlockBitIndex(pool, block, &index))
        return;
    uint32_t mask = 1u << (index % 32);
    if (live)
        pool->liveBlockBits[index / 32] |= mask;
    else
        pool->liveBlockBits[index / 32] &= ~mask;
}

int CountLiveBits(const DynamicHeapAllocator::HeapPool* pool)
{
    int count = 0;
    size_t words = LiveBitmapBytes(pool->size) / sizeof(uint32_t);
    for (size_t i = 0; i < words; ++i)
        count += __builtin_popcount(pool->liveBlockBits[i]);
    return count;
}

struct HistogramRequest
{
    int32_t* counts;
    int bucketCount;
    bool used;
};

void AddToHistogram(void*, size_t size, bool used, void* user)
{
    HistogramRequest* request = static_cast<HistogramRequest*>(user);
    if (used != request->used || size == 0)
        return;
    int bucket = FloorLog2(size);
    if (bucket > request->bucketCount - 1)
        bucket = request->bucketCount - 1;
    request->counts[bucket] += 1;
}

void VisitNothing(void*, size_t, bool, void*) {}
}

using namespace dynamicheap_detail;

DynamicHeapAllocator::DynamicHeapAllocator(uint32_t poolSize, size_t smallRequestThreshold, bool useLocking,
                                           const char* name)
    : BaseAllocator(name), m_SmallRequestThreshold(smallRequestThreshold), m_UseLocking(useLocking),
      m_PoolSize(poolSize)
{
}

DynamicHeapAllocator::~DynamicHeapAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        while (list->first != nullptr)
            ReleasePool(list->first);
    }
    LowLevelAllocator::Free(m_PoolIndex);
    // Large regions are this heap's memory too; nothing else would free them.
    while (m_LargeAllocations != nullptr)
    {
        LargeAllocation* record = m_LargeAllocations;
        m_LargeAllocations = record->next;
        LowLevelAllocator::Free(record->raw);
        LowLevelAllocator::Free(record);
    }
}

size_t DynamicHeapAllocator::GetPaddedSize(size_t size, size_t alignment)
{
    size_t padded = size + alignment - 1 + HeapBlockHeader::kSizeWordBytes;
    if (padded > 32)
    {
        size_t granule = size_t(1) << (FloorLog2(padded) - 5);
        padded = (padded + granule - 1) & ~(granule - 1);
    }
    return padded;
}

DynamicHeapAllocator::PoolList& DynamicHeapAllocator::ListForPaddedSize(size_t paddedSize)
{
    return paddedSize < m_SmallRequestThreshold ? m_SmallPools : m_LargePools;
}

void* DynamicHeapAllocator::Allocate(size_t size, size_t alignment)
{
    ConditionalLock lock(m_Mutex, m_UseLocking);
    return AllocateLocked(size, alignment);
}

void* DynamicHeapAllocator::AllocateLocked(size_t size, size_t alignment)
{
    size_t rawSize;
    if (!HeapBlockHeader::GetRawSize(size, alignment, &rawSize))
        return nullptr;
    size_t paddedSize = GetPaddedSize(size, alignment);
    PoolList& list = ListForPaddedSize(paddedSize);

    HeapPool* pool = nullptr;
    void* raw = AllocateInPools(list, size, paddedSize, &pool);
    if (raw == nullptr)
        return AllocateLarge(size, alignment, paddedSize);

    pool->liveBlocks += 1;
    pool->requestedBytes += static_cast<uint32_t>(size);
    void* block = PlaceInPool(pool, raw, size, alignment);
    AddBlockToStatistics(size, kBlockOverhead);
    return block;
}

// The raw TLSF block for a request, from the list's pools or a new pool;
// null when the request belongs on the large list.
void* DynamicHeapAllocator::AllocateInPools(PoolList& list, size_t size, size_t paddedSize, HeapPool** servedBy)
{
    if (size >= m_PoolSize / 4)
        return nullptr;

    if (list.first != nullptr)
    {
        if (void* raw = list.first->heap->Allocate(paddedSize))
        {
            *servedBy = list.first;
            return raw;
        }
    }
    for (HeapPool* pool = list.last; pool != nullptr && pool != list.first; pool = pool->previous)
    {
        if (void* raw = pool->heap->Allocate(paddedSize))
        {
            MovePoolToFront(list, pool);
            *servedBy = pool;
            return raw;
        }
    }

    HeapPool* pool = CreatePool(list, size);
    if (pool == nullptr)
        return nullptr;
    void* raw = pool->heap->Allocate(paddedSize);
    if (raw == nullptr)
    {
        // Only a pool halved close to the request size can be too small.
        ReleasePool(pool);
        return nullptr;
    }
    *servedBy = pool;
    return raw;
}

DynamicHeapAllocator::HeapPool* DynamicHeapAllocator::CreatePool(PoolList& list, size_t size)
{
    uint32_t poolSize = m_PoolSize;
    void* memory = LowLevelAllocator::Malloc(poolSize);
    while (memory == nullptr && poolSize / 2 > 2 * size)
    {
        poolSize /= 2;
        memory = LowLevelAllocator::Malloc(poolSize);
    }
    if (memory == nullptr)
        return nullptr;

    TlsfHeap* heap = TlsfHeap::Create(memory, poolSize);
    HeapPool* pool = heap != nullptr ? static_cast<HeapPool*>(LowLevelAllocator::Malloc(sizeof(HeapPool))) : nullptr;
    uint32_t* bits = pool != nullptr ? static_cast<uint32_t*>(LowLevelAllocator::Calloc(LiveBitmapBytes(poolSize), 1)) : nullptr;
    if (bits == nullptr)
    {
        LowLevelAllocator::Free(pool);
        LowLevelAllocator::Free(memory);
        return nullptr;
    }

    *pool = HeapPool{nullptr, nullptr, heap, static_cast<char*>(memory), poolSize, 0, 0, bits, &list};
    Mutex::AutoLock lock(m_Mutex);
    if (!AddToPoolIndex(pool))
    {
        LowLevelAllocator::Free(bits);
        LowLevelAllocator::Free(pool);
        LowLevelAllocator::Free(memory);
        return nullptr;
    }
    m_ReservedBytes += poolSize;
    LinkAtFront(list, pool);
    return pool;
}

void DynamicHeapAllocator::ReleasePool(HeapPool* pool)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        Unlink(*pool->list, pool);
        RemoveFromPoolIndex(pool);
    }
    pool->heap->Destroy();
    m_ReservedBytes -= pool->size;
    LowLevelAllocator::Free(pool->memory);
    LowLevelAllocator::Free(pool->liveBlockBits);
    LowLevelAllocator::Free(pool);
}

void* DynamicHeapAllocator::AllocateLarge(size_t size, size_t alignment, size_t paddedSize)
{
    void* raw = LowLevelAllocator::Malloc(paddedSize);
    LargeAllocation* record = raw != nullptr ? static_cast<LargeAllocation*>(LowLevelAllocator::Malloc(sizeof(LargeAllocation))) : nullptr;
    if (record == nullptr)
    {
        LowLevelAllocator::Free(raw);
        ConsolePrintf("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
        return nullptr;
    }
    void* block = HeapBlockHeader::Place(raw, size, alignment);
    *record = LargeAllocation{nullptr, raw, block, size};
    m_ReservedBytes += size;
    {
        Mutex::AutoLock lock(m_Mutex);
        record->next = m_LargeAllocations;
        m_LargeAllocations = record;
    }
    AddBlockToStatistics(size, kBlockOverhead);
    return block;
}

void* DynamicHeapAllocator::PlaceInPool(HeapPool* pool, void* raw, size_t size, size_t alignment)
{
    void* block = HeapBlockHeader::Place(raw, size, alignment);
    SetLiveBlock(pool, block, true);
    return block;
}

DynamicHeapAllocator::LargeAllocation* DynamicHeapAllocator::FindLargeAllocation(const void* block,
                                                                                  LargeAllocation** previous)
{
    LargeAllocation* before = nullptr;
    for (LargeAllocation* record = m_LargeAllocations; record != nullptr; record = record->next)
    {
        if (record->block == block)
        {
            if (previous != nullptr)
                *previous = before;
            return record;
        }
        before = record;
    }
    return nullptr;
}

void DynamicHeapAllocator::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    ConditionalLock lock(m_Mutex, m_UseLocking);
    if (!DeallocateLocked(block))
        LogAtLine(kLogModeError, "Could not find reallocpointer in LargeAllocationlist", 307);
}

// False when the block is not a live block of this heap; nothing changes then.
bool DynamicHeapAllocator::DeallocateLocked(void* block)
{
    if (HeapPool* pool = FindPoolOfLiveBlock(block))
    {
        size_t size = GetBlockSize(block);
        RemoveBlockFromStatistics(size, kBlockOverhead);
        pool->liveBlocks -= 1;
        pool->requestedBytes -= static_cast<uint32_t>(size);
        SetLiveBlock(pool, block, false);
        pool->heap->Free(HeapBlockHeader::GetRawStart(block));
        if (pool->liveBlocks == 0)
            ReleasePool(pool);
        return true;
    }

    LargeAllocation* previous = nullptr;
    LargeAllocation* record = FindLargeAllocation(block, &previous);
    if (record == nullptr)
        return false;
    RemoveBlockFromStatistics(record->size, kBlockOverhead);
    m_ReservedBytes -= record->size;
    {
        Mutex::AutoLock listLock(m_Mutex);
        if (previous != nullptr)
            previous->next = record->next;
        else
            m_LargeAllocations = record->next;
    }
    LowLevelAllocator::Free(record->raw);
    LowLevelAllocator::Free(record);
    return true;
}

void* DynamicHeapAllocator::Reallocate(void* block, size_t size, size_t alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);

    size_t oldSize;
    {
        ConditionalLock lock(m_Mutex, m_UseLocking);
        HeapPool* pool = FindPoolOfLiveBlock(block);
        if (pool == nullptr && FindLargeAllocation(block, nullptr) == nullptr)
        {
            LogAtLine(kLogModeError, "Could not find reallocpointer in LargeAllocationlist", 307);
            return nullptr;
        }
        size_t rawSize;
        if (!HeapBlockHeader::GetRawSize(size, alignment, &rawSize))
            return nullptr;
        oldSize = GetBlockSize(block);
        if (pool != nullptr)
        {
            uint32_t oldPad = HeapBlockHeader::GetPad(block);
            size_t kept = oldSize < size ? oldSize : size;
            // The kept bytes still sit at the old pad until they are moved, so
            // the region must not be cut below them.
            size_t keptEnd = HeapBlockHeader::kSizeWordBytes + oldPad + kept;
            char* newRaw = static_cast<char*>(
                pool->heap->Reallocate(HeapBlockHeader::GetRawStart(block), rawSize > keptEnd ? rawSize : keptEnd));
            if (newRaw != nullptr)
            {
                uint32_t newPad = HeapBlockHeader::ComputePad(newRaw, alignment);
                if (newPad != oldPad)
                    std::memmove(newRaw + HeapBlockHeader::kSizeWordBytes + newPad,
                                 newRaw + HeapBlockHeader::kSizeWordBytes + oldPad, kept);
                RemoveBlockFromStatistics(oldSize, kBlockOverhead);
                SetLiveBlock(pool, block, false);
                pool->requestedBytes += static_cast<uint32_t>(size) - static_cast<uint32_t>(oldSize);
                void* moved = PlaceInPool(pool, newRaw, size, alignment);
                AddBlockToStatistics(size, kBlockOverhead);
                return moved;
            }
        }
    }

    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, block, oldSize < size ? oldSize : size);
    Deallocate(block);
    return moved;
}

bool DynamicHeapAllocator::Contains(const void* pointer)
{
    if (pointer == nullptr)
        return false;
    ConditionalLock lock(m_Mutex, m_UseLocking || !CurrentThreadIsMainThread());
    return FindPoolOfLiveBlock(pointer) != nullptr || FindLargeAllocation(pointer, nullptr) != nullptr;
}

size_t DynamicHeapAllocator::GetBlockSize(const void* block) const
{
    return HeapBlockHeader::GetSize(block);
}

const void* DynamicHeapAllocator::FindBlockHeader(const void* pointer) const
{
    return pointer;
}

DynamicHeapAllocator::HeapPool* DynamicHeapAllocator::FindPool(const void* address)
{
    // The last range that starts at or below the address.
    const char* at = static_cast<const char*>(address);
    uint32_t low = 0;
    uint32_t high = m_PoolIndexCount;
    while (low < high)
    {
        uint32_t middle = (low + high) / 2;
        if (m_PoolIndex[middle].begin <= at)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == 0)
        return nullptr;
    const PoolRange& range = m_PoolIndex[low - 1];
    return at < range.end ? range.pool : nullptr;
}

bool DynamicHeapAllocator::AddToPoolIndex(HeapPool* pool)
{
    if (m_PoolIndexCount == m_PoolIndexCapacity)
    {
        uint32_t capacity = m_PoolIndexCapacity == 0 ? 8 : m_PoolIndexCapacity * 2;
        void* grown = LowLevelAllocator::Realloc(m_PoolIndex, capacity * sizeof(PoolRange));
        if (grown == nullptr)
            return false;
        m_PoolIndex = static_cast<PoolRange*>(grown);
        m_PoolIndexCapacity = capacity;
    }
    uint32_t at = m_PoolIndexCount;
    while (at > 0 && m_PoolIndex[at - 1].begin > pool->memory)
    {
        m_PoolIndex[at] = m_PoolIndex[at - 1];
        --at;
    }
    m_PoolIndex[at] = PoolRange{pool->memory, pool->memory + pool->size, pool};
    ++m_PoolIndexCount;
    return true;
}

void DynamicHeapAllocator::RemoveFromPoolIndex(HeapPool* pool)
{
    uint32_t at = 0;
    while (at < m_PoolIndexCount && m_PoolIndex[at].pool != pool)
        ++at;
    if (at == m_PoolIndexCount)
        return;
    for (--m_PoolIndexCount; at < m_PoolIndexCount; ++at)
        m_PoolIndex[at] = m_PoolIndex[at + 1];
}

DynamicHeapAllocator::HeapPool* DynamicHeapAllocator::FindPoolOfLiveBlock(const void* block)
{
    HeapPool* pool = FindPool(block);
    return pool != nullptr && IsLiveBlockOf(pool, block) ? pool : nullptr;
}

void DynamicHeapAllocator::MovePoolToFront(PoolList& list, HeapPool* pool)
{
    if (list.first == pool)
        return;
    Mutex::AutoLock lock(m_Mutex);
    Unlink(list, pool);
    LinkAtFront(list, pool);
}

void DynamicHeapAllocator::LinkAtFront(PoolList& list, HeapPool* pool)
{
    pool->previous = nullptr;
    pool->next = list.first;
    if (list.first != nullptr)
        list.first->previous = pool;
    else
        list.last = pool;
    list.first = pool;
}

void DynamicHeapAllocator::Unlink(PoolList& list, HeapPool* pool)
{
    if (pool->previous != nullptr)
        pool->previous->next = pool->next;
    else
        list.first = pool->next;
    if (pool->next != nullptr)
        pool->next->previous = pool->previous;
    else
        list.last = pool->previous;
    pool->previous = nullptr;
    pool->next = nullptr;
}

bool DynamicHeapAllocator::VerifyHeap()
{
    CountHeapErrors();
    return true;
}

int DynamicHeapAllocator::CountHeapErrors()
{
    Mutex::AutoLock lock(m_Mutex);
    int errors = 0;
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        for (HeapPool* pool = list->first; pool != nullptr; pool = pool->next)
        {
            errors += pool->heap->Check();
            pool->heap->Walk(VisitNothing, nullptr);
            if (CountLiveBits(pool) != static_cast<int>(pool->liveBlocks) || pool->liveBlocks == 0)
                ++errors;
        }
    }
    return errors;
}

void DynamicHeapAllocator::CountBlocks(int32_t* counts, int bucketCount, bool used)
{
    HistogramRequest request{counts, bucketCount, used};
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        for (HeapPool* pool = list->first; pool != nullptr; pool = pool->next)
            pool->heap->Walk(AddToHistogram, &request);
    }
}

void DynamicHeapAllocator::GetFreeBlockHistogram(int32_t* counts, int bucketCount)
{
    if (counts == nullptr || bucketCount <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    for (int i = 0; i < bucketCount; ++i)
        counts[i] = 0;
    CountBlocks(counts, bucketCount, false);
}

void DynamicHeapAllocator::GetUsedBlockHistogram(int32_t* counts, int bucketCount)
{
    if (counts == nullptr || bucketCount <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    CountBlocks(counts, bucketCount, true);
}

int DynamicHeapAllocator::GetPoolCount()
{
    Mutex::AutoLock lock(m_Mutex);
    int count = 0;
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        for (HeapPool* pool = list->first; pool != nullptr; pool = pool->next)
            ++count;
    }
    return count;
}

int DynamicHeapAllocator::GetLargeAllocationCount()
{
    Mutex::AutoLock lock(m_Mutex);
    int count = 0;
    for (LargeAllocation* record = m_LargeAllocations; record != nullptr; record = record->next)
        ++count;
    return count;
}

bool DynamicHeapAllocator::IsInFrontPool(const void* pointer, size_t paddedSize)
{
    Mutex::AutoLock lock(m_Mutex);
    HeapPool* front = ListForPaddedSize(paddedSize).first;
    const char* at = static_cast<const char*>(pointer);
    return front != nullptr && at >= front->memory && at < front->memory + front->size;
}
