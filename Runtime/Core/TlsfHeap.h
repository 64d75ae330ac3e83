#pragma once
// A two-level segregated-fit heap inside one caller-owned region: constant
// time allocation and free, with free neighbours merged.
//
// The control structure (bitmaps, 25 x 32 free-list heads and a sentinel)
// sits at the start of the region; the rest is one pool of blocks. Blocks are
// 8-byte aligned and carry an 8-byte size word whose two low bits flag "this
// block is free" and "the previous block is free". Sizes below 256 bytes have
// one list per 8 bytes; larger sizes have 32 lists per power of two.
//
// Under AddressSanitizer everything in the region but the payloads of used
// blocks is poisoned, so a read of a freed block is reported.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/AddressPoisoning.h"

class TlsfHeap
{
public:
    static constexpr size_t kAlignment = 8;
    static constexpr size_t kMinBlockSize = 24;
    static constexpr size_t kMaxBlockSize = size_t(1) << 32;
    static constexpr int kFirstLevelCount = 25;
    static constexpr int kSecondLevelCount = 32;
    static constexpr size_t kControlSize = 6536;
    // The first block's size word and the end sentinel's.
    static constexpr size_t kPoolOverhead = 16;
    static constexpr size_t kMinRegionSize = kControlSize + kPoolOverhead + kMinBlockSize;

    // Builds a heap in an 8-byte aligned region. Too small a region (or one
    // whose pool would exceed the largest block) prints a message and yields null.
    static TlsfHeap* Create(void* region, size_t bytes);
    // The region belongs to the caller; it gets it back as plain memory.
    void Destroy();

    // Null when no free block is large enough.
    void* Allocate(size_t size);
    void Free(void* block);
    // Grows into a free next block when it is large enough, else moves within
    // this heap. Null when there is no room; the old block is then unchanged.
    void* Reallocate(void* block, size_t size);

    // Bit N is set while the heap holds a free block of first level N.
    ENGINE_NO_ADDRESS_CHECKS uint32_t GetFreeLevels() const { return m_FirstLevelBitmap; }
    // The first levels whose free blocks may serve a request of this size: a
    // heap with none of them set cannot. 0 when no block can serve it.
    static uint32_t LevelsThatMayServe(size_t size);

    // Calls the visitor with every block in address order.
    typedef void (*Visitor)(void* block, size_t size, bool used, void* user);
    void Walk(Visitor visitor, void* user);
    // Number of inconsistencies found in the lists, bitmaps and block flags.
    int Check();

    // The usable size of a block handed out by this heap: its size word, just
    // below it, without the flag bits. Inline for the heap allocator's cache.
    ENGINE_NO_ADDRESS_CHECKS static size_t GetBlockSize(const void* block)
    {
        return *reinterpret_cast<const size_t*>(static_cast<const char*>(block) - 8) & ~size_t(3);
    }

private:
    // A block's header. The previous-block link lies in the last word of the
    // previous block and is valid only while that block is free; the free
    // links lie in the payload of a free block.
    struct Block
    {
        Block* previousPhysical;
        size_t sizeAndFlags;
        Block* nextFree;
        Block* previousFree;
    };

    TlsfHeap();

    Block* FirstBlock() const;
    char* RegionEnd();
    Block* FindFreeBlock(size_t size, int* firstLevel, int* secondLevel);
    Block* TakeFromFront(Block* block, size_t size, int firstLevel, int secondLevel);
    void ReplaceListHead(Block* head, Block* replacement, int firstLevel, int secondLevel);
    void ResizeFree(Block* block, size_t size);
    void InsertFree(Block* block);
    void RemoveFree(Block* block);
    void RemoveFreeFromList(Block* block, int firstLevel, int secondLevel);
    Block* MergeWithNext(Block* block);
    void SplitOffRemainder(Block* block, size_t size);
    void MarkUsed(Block* block);
    int CheckFreeLists();
    int CheckPhysicalBlocks();

    // Ends every free list.
    Block m_Sentinel;
    uint32_t m_FirstLevelBitmap;
    uint32_t m_SecondLevelBitmaps[kFirstLevelCount];
    Block* m_FreeLists[kFirstLevelCount][kSecondLevelCount];
};
