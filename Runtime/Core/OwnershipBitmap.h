#pragma once
// One bit per 16-byte granule of address space, marking the block addresses
// an allocator handed out, in tables created on demand. Each 4 GiB region of
// the address space has a four-level tree indexed by the low 32 bits of the
// address. Five region entries are built in; further regions are tracked in
// an overflow list, so the answer stays exact across the whole 64-bit space.
// Not thread-safe: the owner locks around every call.

#include <cstddef>
#include <cstdint>

class OwnershipBitmap
{
public:
    // Overhead counted for each table when it is created.
    static constexpr size_t kUpperTableOverhead = 1032;
    static constexpr size_t kThirdTableOverhead = 264;
    static constexpr size_t kLeafOverhead = 136;
    static constexpr int kBuiltInRegionCount = 5;

    OwnershipBitmap() = default;
    // Releases the tables; the blocks they described are not touched.
    ~OwnershipBitmap();
    OwnershipBitmap(const OwnershipBitmap&) = delete;
    OwnershipBitmap& operator=(const OwnershipBitmap&) = delete;

    // Marks a 16-byte-aligned block address; overhead grows by the tables
    // created. False when the tables could not be allocated.
    bool Mark(const void* block, size_t& overhead);
    // Clears the mark; a leaf left empty is released (overhead shrinks; its
    // memory goes when the next leaf empties). False when the address was
    // not marked.
    bool Clear(const void* block, size_t& overhead);
    // True only for a marked block address. Not const: it moves the cache.
    bool IsMarked(const void* pointer);
    // True once, after the first region beyond the built-in entries was
    // claimed. The owner logs it outside any allocation: logging allocates,
    // and a log hook may hold its own lock while it allocates.
    bool TakeOverflowNotice();

private:
    struct Leaf;
    struct ThirdTable;
    struct UpperTable;
    struct Region
    {
        uint32_t highBits;
        UpperTable* top;
    };
    struct OverflowRegions
    {
        Region* entries;
        int count;
        int capacity;
    };

    Region* FindRegion(uint32_t highBits) const;
    Region* ClaimRegion(uint32_t highBits);
    // The slot of the leaf covering the pointer; with overheadIfCreating the
    // missing tables on the way are built (and counted).
    Leaf** FindLeafSlot(const void* pointer, size_t* overheadIfCreating);
    void ReleaseEmptyLeafLater(Leaf** slot);
    static void ReleaseRegion(Region& region);

    Region m_Regions[kBuiltInRegionCount] = {};
    OverflowRegions m_Overflow = {nullptr, 0, 0};
    bool m_OverflowNoticePending = false;
    // The leaf slot used last: consecutive blocks mostly share a leaf.
    uint64_t m_CachedSpan = 0;
    Leaf** m_CachedSlot = nullptr;
    // The slot of the newest leaf that emptied; it is released when the next
    // one empties. Its overhead is counted as released already.
    Leaf** m_EmptySlot = nullptr;
};

// The message for the first address region beyond the built-in five.
void LogOwnershipOverflow();
