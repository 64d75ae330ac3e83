#pragma once
// Marks the block addresses an allocator handed out, one mark per 16-byte
// granule of address space, in tables created on demand. Each 4 GiB region
// of the address space has a four-level tree indexed by the low 32 bits of
// the address. Five region entries are built in; further regions are
// tracked in an overflow list, so the answer stays exact across the whole
// 64-bit space.
//
// Thread-safe without a lock on the common path. Each mark is a byte of its
// own, so that marking and unmarking are plain stores: threads marking
// neighbouring granules never touch the same byte, and no atomic
// read-modify-write is needed. Tables are only added (under a lock), never
// moved, and a leaf that empties is kept for reuse until the bitmap goes:
// another thread may be about to mark a granule in it.
//
// The overhead figures are those of a table of bits (a leaf counts 136
// bytes), as the allocators' statistics report them; a leaf of bytes takes
// 528 bytes of memory.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

class OwnershipBitmap
{
public:
    // Overhead counted for each table when it is created, and for a leaf
    // while it holds a mark.
    static constexpr size_t kUpperTableOverhead = 1032;
    static constexpr size_t kThirdTableOverhead = 264;
    static constexpr size_t kLeafOverhead = 136;
    static constexpr int kBuiltInRegionCount = 5;

    OwnershipBitmap();
    // Releases the tables; the blocks they described are not touched.
    ~OwnershipBitmap();
    OwnershipBitmap(const OwnershipBitmap&) = delete;
    OwnershipBitmap& operator=(const OwnershipBitmap&) = delete;

    // Leaves a caller remembers for the calls it makes (one set per thread
    // and bitmap), by the 8 KiB span they cover: a block mostly comes and goes
    // where its neighbours do. The calls that take them are inline for the
    // allocators' common paths.
    struct LeafHint
    {
        static constexpr int kEntries = 64;
        struct Entry
        {
            uint64_t span = ~uint64_t(0);
            void* leaf = nullptr;
        };
        Entry entries[kEntries];

        Entry& For(uint64_t span) { return entries[span & (kEntries - 1)]; }
    };

    // For a caller whose hint already gave it the block's leaf.
    static void MarkInLeaf(void* leaf, const void* block)
    {
        static_cast<Leaf*>(leaf)->marks[GranuleOf(block)].store(1, std::memory_order_release);
    }
    static bool IsMarkedInLeaf(const void* leaf, const void* block)
    {
        return static_cast<const Leaf*>(leaf)->marks[GranuleOf(block)].load(std::memory_order_acquire) != 0;
    }
    static void UnmarkInLeaf(void* leaf, const void* block)
    {
        static_cast<Leaf*>(leaf)->marks[GranuleOf(block)].store(0, std::memory_order_release);
    }

    // Marks a 16-byte-aligned block address. False when the tables could
    // not be allocated.
    bool Mark(const void* block);
    bool Mark(const void* block, LeafHint& hint)
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(block);
        if ((address & 15) != 0)
            return false;
        LeafHint::Entry& entry = hint.For(address >> 13);
        Leaf* leaf = (address >> 13) == entry.span ? static_cast<Leaf*>(entry.leaf) : LeafToMark(block, entry);
        if (leaf == nullptr)
            return false;
        leaf->marks[(address >> 4) & 511].store(1, std::memory_order_release);
        return true;
    }
    // Clears the mark; false when the address was not marked. Of two threads
    // clearing the same mark at once, exactly one gets true.
    bool Clear(const void* block);
    // The same for a caller that is the only one to clear this mark (the
    // thread freeing the block): a load and a store, no atomic
    // read-modify-write.
    bool Unmark(const void* block);
    bool Unmark(const void* block, LeafHint& hint)
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(block);
        if ((address & 15) != 0)
            return false;
        LeafHint::Entry& entry = hint.For(address >> 13);
        Leaf* leaf = (address >> 13) == entry.span ? static_cast<Leaf*>(entry.leaf) : LeafToLookUp(block, entry);
        if (leaf == nullptr)
            return false;
        std::atomic<uint8_t>& mark = leaf->marks[(address >> 4) & 511];
        if (mark.load(std::memory_order_acquire) == 0)
            return false;
        mark.store(0, std::memory_order_release);
        return true;
    }
    // True only for a marked block address.
    bool IsMarked(const void* pointer) const;
    // The tables built so far plus the leaves that hold a mark. Counts the
    // leaves, so it costs a walk over them; exact once marking has settled.
    size_t GetOverheadBytes() const;

private:
    static constexpr int kGranulesPerLeaf = 512;
    struct Leaf
    {
        std::atomic<uint8_t> marks[kGranulesPerLeaf];
    };
    struct ThirdTable
    {
        std::atomic<Leaf*> leaves[32];
    };
    struct UpperTable
    {
        std::atomic<void*> children[128];
    };
    struct Region
    {
        std::atomic<uint32_t> highBits;
        std::atomic<UpperTable*> top;
    };
    struct OverflowRegion
    {
        uint32_t highBits;
        UpperTable* top;
    };

    static uint32_t GranuleOf(const void* block)
    {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block) >> 4) & (kGranulesPerLeaf - 1);
    }
    static uint32_t HighBitsOf(const void* pointer)
    {
        return static_cast<uint32_t>(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)) >> 32);
    }
    static uint32_t LowBitsOf(const void* pointer)
    {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
    }

    // The top table of the pointer's region, null when it has none yet.
    UpperTable* FindTop(uint32_t highBits) const;
    UpperTable* FindOverflowTop(uint32_t highBits) const;
    // The leaf covering the pointer, null when a table on the way is missing.
    // Each thread remembers the last leaf it found.
    Leaf* FindLeaf(const void* pointer) const;
    Leaf* WalkToLeaf(const void* pointer) const;
    // The same, building what is missing under the lock.
    Leaf* FindOrCreateLeaf(const void* pointer);
    // The leaf of a block the hint does not cover, remembered in the hint.
    Leaf* LeafToMark(const void* block, LeafHint::Entry& hint);
    Leaf* LeafToLookUp(const void* block, LeafHint::Entry& hint) const;
    UpperTable* ClaimRegionLocked(uint32_t highBits);
    static size_t CountMarkedLeaves(const UpperTable* top);
    static bool HoldsMark(const Leaf* leaf);
    static void ReleaseTop(UpperTable* top);

    // Never reused, so a thread's remembered leaf of a bitmap that is gone
    // cannot be taken for one of a new bitmap at the same address.
    uint64_t m_Identity;
    Region m_Regions[kBuiltInRegionCount] = {};
    // Built on the slow path only; guarded by m_Mutex.
    OverflowRegion* m_Overflow = nullptr;
    int m_OverflowCount = 0;
    int m_OverflowCapacity = 0;
    std::atomic<int> m_OverflowPublished{0};
    // The tables built so far (leaves are counted when read).
    std::atomic<size_t> m_TableBytes{0};
    // Taken only to build tables and to search the overflow regions.
    mutable std::mutex m_Mutex;
};
