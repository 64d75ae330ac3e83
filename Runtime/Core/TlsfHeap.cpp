#include "Runtime/Core/TlsfHeap.h"

#include "Runtime/Core/AddressPoisoning.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

// The heap tells the address sanitizer that everything in its region but the
// payloads of used blocks is off limits; its own headers and free-list links
// lie there, so every function that touches blocks is left unchecked.

static_assert(sizeof(TlsfHeap) == TlsfHeap::kControlSize, "control structure size is part of the pool overhead");

namespace tlsf_detail
{
constexpr size_t kFreeBit = 1;
constexpr size_t kPreviousFreeBit = 2;
constexpr size_t kFlagBits = kFreeBit | kPreviousFreeBit;
// The payload follows the previous-block link and the size word.
constexpr size_t kPayloadOffset = 16;
// The next block's header starts in the last word of this block's payload.
constexpr size_t kLinkBytes = 8;
constexpr size_t kSmallSizeLimit = 256;
constexpr int kSecondLevelLog2 = 5;
constexpr int kFirstLevelShift = 7;
// A block this much larger than needed is split.
constexpr size_t kSplitThreshold = 32;

ENGINE_NO_ADDRESS_CHECKS inline int FloorLog2(size_t value)
{
    return 63 - __builtin_clzll(value);
}

ENGINE_NO_ADDRESS_CHECKS inline void MapSize(size_t size, int* firstLevel, int* secondLevel)
{
    if (size < kSmallSizeLimit)
    {
        *firstLevel = 0;
        *secondLevel = static_cast<int>(size / TlsfHeap::kAlignment);
        return;
    }
    int log2 = FloorLog2(size);
    *secondLevel = static_cast<int>(size >> (log2 - kSecondLevelLog2)) - TlsfHeap::kSecondLevelCount;
    *firstLevel = log2 - kFirstLevelShift;
}

// Rounds a request up to the next list boundary, so that any block of the
// first non-empty list at or above it fits.
ENGINE_NO_ADDRESS_CHECKS inline size_t RoundForSearch(size_t size)
{
    if (size >= 32)
        size += (size_t(1) << (FloorLog2(size) - kSecondLevelLog2)) - 1;
    return size;
}

// 0 when the request cannot be served by any block.
ENGINE_NO_ADDRESS_CHECKS inline size_t AdjustRequest(size_t size)
{
    if (size >= TlsfHeap::kMaxBlockSize)
        return 0;
    size_t aligned = (size + TlsfHeap::kAlignment - 1) & ~(TlsfHeap::kAlignment - 1);
    return aligned < TlsfHeap::kMinBlockSize ? TlsfHeap::kMinBlockSize : aligned;
}
}

using namespace tlsf_detail;

namespace tlsf_block
{
template <class B>
ENGINE_NO_ADDRESS_CHECKS inline size_t SizeOf(const B* block)
{
    return block->sizeAndFlags & ~kFlagBits;
}

template <class B>
ENGINE_NO_ADDRESS_CHECKS inline void SetSize(B* block, size_t size)
{
    block->sizeAndFlags = size | (block->sizeAndFlags & kFlagBits);
}

template <class B>
ENGINE_NO_ADDRESS_CHECKS inline bool IsFree(const B* block)
{
    return (block->sizeAndFlags & kFreeBit) != 0;
}

template <class B>
ENGINE_NO_ADDRESS_CHECKS inline bool IsPreviousFree(const B* block)
{
    return (block->sizeAndFlags & kPreviousFreeBit) != 0;
}

template <class B>
ENGINE_NO_ADDRESS_CHECKS inline void SetFlag(B* block, size_t flag, bool on)
{
    if (on)
        block->sizeAndFlags |= flag;
    else
        block->sizeAndFlags &= ~flag;
}

template <class B>
ENGINE_NO_ADDRESS_CHECKS inline char* PayloadOf(B* block)
{
    return reinterpret_cast<char*>(block) + kPayloadOffset;
}

template <class B>
ENGINE_NO_ADDRESS_CHECKS inline B* BlockOf(const void* payload)
{
    return reinterpret_cast<B*>(const_cast<char*>(static_cast<const char*>(payload)) - kPayloadOffset);
}

template <class B>
ENGINE_NO_ADDRESS_CHECKS inline B* NextOf(B* block)
{
    return reinterpret_cast<B*>(PayloadOf(block) + SizeOf(block) - kLinkBytes);
}

// Returns the next block after pointing its back link here.
template <class B>
ENGINE_NO_ADDRESS_CHECKS inline B* LinkNext(B* block)
{
    B* next = NextOf(block);
    next->previousPhysical = block;
    return next;
}
}

using namespace tlsf_block;

ENGINE_NO_ADDRESS_CHECKS TlsfHeap::TlsfHeap()
{
    m_Sentinel.previousPhysical = nullptr;
    m_Sentinel.sizeAndFlags = 0;
    m_Sentinel.nextFree = &m_Sentinel;
    m_Sentinel.previousFree = &m_Sentinel;
    m_FirstLevelBitmap = 0;
    for (int i = 0; i < kFirstLevelCount; ++i)
    {
        m_SecondLevelBitmaps[i] = 0;
        for (int j = 0; j < kSecondLevelCount; ++j)
            m_FreeLists[i][j] = &m_Sentinel;
    }
}

ENGINE_NO_ADDRESS_CHECKS TlsfHeap* TlsfHeap::Create(void* region, size_t bytes)
{
    static_assert(kPayloadOffset - offsetof(Block, sizeAndFlags) == 8,
                  "GetBlockSize reads the size word just below the payload");
    if (bytes < kMinRegionSize)
    {
        std::printf("tlsf_create: Pool size must be at least %d bytes.\n", static_cast<int>(kMinRegionSize));
        return nullptr;
    }
    size_t poolBytes = (bytes - kControlSize) & ~(kAlignment - 1);
    size_t firstBlockSize = poolBytes - kPoolOverhead;
    if (firstBlockSize >= kMaxBlockSize)
    {
        std::printf("tlsf_create: Pool size must be at most %zu bytes.\n", kControlSize + kPoolOverhead + kMaxBlockSize - kAlignment);
        return nullptr;
    }
    if (reinterpret_cast<uintptr_t>(region) % kAlignment != 0)
        return nullptr;

    TlsfHeap* heap = new (region) TlsfHeap();
    // The first block's back link would lie in the control structure; it is
    // never used because nothing precedes the first block.
    Block* first = heap->FirstBlock();
    first->sizeAndFlags = firstBlockSize | kFreeBit;
    heap->InsertFree(first);
    Block* end = LinkNext(first);
    end->sizeAndFlags = kPreviousFreeBit;
    PoisonAddressRange(region, heap->RegionEnd() - static_cast<char*>(region));
    return heap;
}

ENGINE_NO_ADDRESS_CHECKS void TlsfHeap::Destroy()
{
    UnpoisonAddressRange(this, RegionEnd() - reinterpret_cast<char*>(this));
}

// Just past the end sentinel's header.
ENGINE_NO_ADDRESS_CHECKS char* TlsfHeap::RegionEnd()
{
    Block* block = FirstBlock();
    while (SizeOf(block) != 0)
        block = NextOf(block);
    return PayloadOf(block);
}

ENGINE_NO_ADDRESS_CHECKS TlsfHeap::Block* TlsfHeap::FirstBlock() const
{
    const char* poolStart = reinterpret_cast<const char*>(this) + kControlSize;
    return reinterpret_cast<Block*>(const_cast<char*>(poolStart) - kLinkBytes);
}

ENGINE_NO_ADDRESS_CHECKS void TlsfHeap::InsertFree(Block* block)
{
    int firstLevel, secondLevel;
    MapSize(SizeOf(block), &firstLevel, &secondLevel);
    Block* head = m_FreeLists[firstLevel][secondLevel];
    block->nextFree = head;
    block->previousFree = &m_Sentinel;
    head->previousFree = block;
    m_FreeLists[firstLevel][secondLevel] = block;
    m_FirstLevelBitmap |= 1u << firstLevel;
    m_SecondLevelBitmaps[firstLevel] |= 1u << secondLevel;
}

ENGINE_NO_ADDRESS_CHECKS void TlsfHeap::RemoveFreeFromList(Block* block, int firstLevel, int secondLevel)
{
    Block* previous = block->previousFree;
    Block* next = block->nextFree;
    next->previousFree = previous;
    previous->nextFree = next;
    if (m_FreeLists[firstLevel][secondLevel] != block)
        return;
    m_FreeLists[firstLevel][secondLevel] = next;
    if (next != &m_Sentinel)
        return;
    m_SecondLevelBitmaps[firstLevel] &= ~(1u << secondLevel);
    if (m_SecondLevelBitmaps[firstLevel] == 0)
        m_FirstLevelBitmap &= ~(1u << firstLevel);
}

ENGINE_NO_ADDRESS_CHECKS void TlsfHeap::RemoveFree(Block* block)
{
    int firstLevel, secondLevel;
    MapSize(SizeOf(block), &firstLevel, &secondLevel);
    RemoveFreeFromList(block, firstLevel, secondLevel);
}

// The head of the first non-empty list that fits, left in its list.
ENGINE_NO_ADDRESS_CHECKS TlsfHeap::Block* TlsfHeap::FindFreeBlock(size_t size, int* firstLevel, int* secondLevel)
{
    MapSize(RoundForSearch(size), firstLevel, secondLevel);
    if (*firstLevel >= kFirstLevelCount)
        return nullptr;

    uint32_t secondLevelMap = m_SecondLevelBitmaps[*firstLevel] & (~0u << *secondLevel);
    if (secondLevelMap == 0)
    {
        uint32_t firstLevelMap = *firstLevel + 1 < 32 ? m_FirstLevelBitmap & (~0u << (*firstLevel + 1)) : 0;
        if (firstLevelMap == 0)
            return nullptr;
        *firstLevel = __builtin_ctz(firstLevelMap);
        secondLevelMap = m_SecondLevelBitmaps[*firstLevel];
    }
    *secondLevel = __builtin_ctz(secondLevelMap);
    return m_FreeLists[*firstLevel][*secondLevel];
}

// Changes the size of a free block in place. It changes lists only when its
// new size maps to another one, which spares touching list neighbours (cold
// memory) in the common case of a large free block growing or shrinking a bit.
ENGINE_NO_ADDRESS_CHECKS void TlsfHeap::ResizeFree(Block* block, size_t size)
{
    int oldFirst, oldSecond, newFirst, newSecond;
    MapSize(SizeOf(block), &oldFirst, &oldSecond);
    MapSize(size, &newFirst, &newSecond);
    if (oldFirst == newFirst && oldSecond == newSecond)
    {
        SetSize(block, size);
        return;
    }
    RemoveFreeFromList(block, oldFirst, oldSecond);
    SetSize(block, size);
    InsertFree(block);
}

// Cuts a used block of the given size off the front of a free block, the
// head of the given list. The rest stays free and takes the block's place as
// head when its size still maps to that list.
ENGINE_NO_ADDRESS_CHECKS TlsfHeap::Block* TlsfHeap::TakeFromFront(Block* block, size_t size, int firstLevel, int secondLevel)
{
    size_t remaining = SizeOf(block) - size - kLinkBytes;
    Block* remainder = reinterpret_cast<Block*>(PayloadOf(block) + size - kLinkBytes);
    remainder->sizeAndFlags = remaining | kFreeBit;
    int newFirst, newSecond;
    MapSize(remaining, &newFirst, &newSecond);
    if (newFirst == firstLevel && newSecond == secondLevel)
    {
        ReplaceListHead(block, remainder, firstLevel, secondLevel);
    }
    else
    {
        RemoveFreeFromList(block, firstLevel, secondLevel);
        InsertFree(remainder);
    }
    block->sizeAndFlags = size | (block->sizeAndFlags & kPreviousFreeBit);
    LinkNext(remainder);
    return block;
}

ENGINE_NO_ADDRESS_CHECKS void TlsfHeap::ReplaceListHead(Block* head, Block* replacement, int firstLevel, int secondLevel)
{
    Block* next = head->nextFree;
    replacement->nextFree = next;
    replacement->previousFree = &m_Sentinel;
    next->previousFree = replacement;
    m_FreeLists[firstLevel][secondLevel] = replacement;
}

ENGINE_NO_ADDRESS_CHECKS TlsfHeap::Block* TlsfHeap::MergeWithNext(Block* block)
{
    Block* next = NextOf(block);
    if (!IsFree(next))
        return block;
    RemoveFree(next);
    SetSize(block, SizeOf(block) + SizeOf(next) + kLinkBytes);
    LinkNext(block);
    return block;
}

// Cuts the block to size; the rest becomes a free block (merged with a free
// successor). The block itself is in use.
ENGINE_NO_ADDRESS_CHECKS void TlsfHeap::SplitOffRemainder(Block* block, size_t size)
{
    Block* remainder = reinterpret_cast<Block*>(PayloadOf(block) + size - kLinkBytes);
    remainder->sizeAndFlags = (SizeOf(block) - size - kLinkBytes) | kFreeBit;
    SetSize(block, size);
    Block* next = LinkNext(remainder);
    SetFlag(next, kPreviousFreeBit, true);
    remainder = MergeWithNext(remainder);
    InsertFree(remainder);
}

ENGINE_NO_ADDRESS_CHECKS void TlsfHeap::MarkUsed(Block* block)
{
    SetFlag(block, kFreeBit, false);
    SetFlag(NextOf(block), kPreviousFreeBit, false);
}

ENGINE_NO_ADDRESS_CHECKS void* TlsfHeap::Allocate(size_t size)
{
    size_t adjusted = AdjustRequest(size);
    if (adjusted == 0)
        return nullptr;
    int firstLevel, secondLevel;
    Block* block = FindFreeBlock(adjusted, &firstLevel, &secondLevel);
    if (block == nullptr)
        return nullptr;
    // Where a split puts the rest's header: written beside the block's own
    // (cold) header load rather than after it.
    __builtin_prefetch(PayloadOf(block) + adjusted - kLinkBytes, 1);
    if (SizeOf(block) - adjusted >= kSplitThreshold)
        block = TakeFromFront(block, adjusted, firstLevel, secondLevel);
    else
    {
        RemoveFreeFromList(block, firstLevel, secondLevel);
        MarkUsed(block);
    }
    UnpoisonAddressRange(PayloadOf(block), SizeOf(block));
    return PayloadOf(block);
}

uint32_t TlsfHeap::LevelsThatMayServe(size_t size)
{
    size_t adjusted = AdjustRequest(size);
    if (adjusted == 0)
        return 0;
    int firstLevel, secondLevel;
    MapSize(RoundForSearch(adjusted), &firstLevel, &secondLevel);
    if (firstLevel >= kFirstLevelCount)
        return 0;
    return ~0u << firstLevel;
}

ENGINE_NO_ADDRESS_CHECKS void TlsfHeap::Free(void* payload)
{
    if (payload == nullptr)
        return;
    Block* block = BlockOf<Block>(payload);
    // Both neighbours' headers are mostly cold: load them side by side.
    __builtin_prefetch(NextOf(block));
    if (IsPreviousFree(block))
        __builtin_prefetch(block->previousPhysical);
    PoisonAddressRange(payload, SizeOf(block));
    block = MergeWithNext(block);
    if (IsPreviousFree(block))
    {
        // The free neighbour below absorbs the block and keeps its place.
        Block* previous = block->previousPhysical;
        ResizeFree(previous, SizeOf(previous) + SizeOf(block) + kLinkBytes);
        block = previous;
    }
    else
    {
        SetFlag(block, kFreeBit, true);
        InsertFree(block);
    }
    Block* next = LinkNext(block);
    SetFlag(next, kPreviousFreeBit, true);
}

ENGINE_NO_ADDRESS_CHECKS void* TlsfHeap::Reallocate(void* payload, size_t size)
{
    if (payload == nullptr)
        return Allocate(size);
    size_t adjusted = AdjustRequest(size);
    if (adjusted == 0)
        return nullptr;

    Block* block = BlockOf<Block>(payload);
    size_t current = SizeOf(block);
    if (adjusted > current)
    {
        Block* next = NextOf(block);
        if (!IsFree(next) || adjusted > current + SizeOf(next) + kLinkBytes)
        {
            void* moved = Allocate(size);
            if (moved == nullptr)
                return nullptr;
            std::memcpy(moved, payload, current);
            Free(payload);
            return moved;
        }
        RemoveFree(next);
        SetSize(block, current + SizeOf(next) + kLinkBytes);
        LinkNext(block);
        MarkUsed(block);
    }
    if (SizeOf(block) - adjusted >= kSplitThreshold)
        SplitOffRemainder(block, adjusted);
    size_t newSize = SizeOf(block);
    UnpoisonAddressRange(payload, newSize);
    if (newSize < current)
        PoisonAddressRange(static_cast<char*>(payload) + newSize, current - newSize);
    return payload;
}

ENGINE_NO_ADDRESS_CHECKS void TlsfHeap::Walk(Visitor visitor, void* user)
{
    for (Block* block = FirstBlock(); SizeOf(block) != 0; block = NextOf(block))
        visitor(PayloadOf(block), SizeOf(block), !IsFree(block), user);
}

ENGINE_NO_ADDRESS_CHECKS int TlsfHeap::CheckFreeLists()
{
    int errors = 0;
    for (int i = 0; i < kFirstLevelCount; ++i)
    {
        bool firstLevelBit = (m_FirstLevelBitmap & (1u << i)) != 0;
        if (firstLevelBit != (m_SecondLevelBitmaps[i] != 0))
            ++errors;
        for (int j = 0; j < kSecondLevelCount; ++j)
        {
            bool secondLevelBit = (m_SecondLevelBitmaps[i] & (1u << j)) != 0;
            Block* head = m_FreeLists[i][j];
            if (secondLevelBit != (head != &m_Sentinel))
                ++errors;
            for (Block* block = head; block != &m_Sentinel; block = block->nextFree)
            {
                int firstLevel, secondLevel;
                MapSize(SizeOf(block), &firstLevel, &secondLevel);
                Block* next = NextOf(block);
                if (!IsFree(block) || IsPreviousFree(block) || IsFree(next) || !IsPreviousFree(next))
                    ++errors;
                if (SizeOf(block) < kMinBlockSize || firstLevel != i || secondLevel != j)
                    ++errors;
            }
        }
    }
    return errors;
}

ENGINE_NO_ADDRESS_CHECKS int TlsfHeap::CheckPhysicalBlocks()
{
    int errors = 0;
    bool previousFree = false;
    Block* block = FirstBlock();
    for (; SizeOf(block) != 0; block = NextOf(block))
    {
        if (IsPreviousFree(block) != previousFree || (previousFree && IsFree(block)))
            ++errors;
        if (previousFree && block->previousPhysical == nullptr)
            ++errors;
        if (SizeOf(block) % kAlignment != 0 || SizeOf(block) < kMinBlockSize)
            ++errors;
        previousFree = IsFree(block);
    }
    if (IsPreviousFree(block) != previousFree || IsFree(block))
        ++errors;
    return errors;
}

ENGINE_NO_ADDRESS_CHECKS int TlsfHeap::Check()
{
    return CheckFreeLists() + CheckPhysicalBlocks();
}
