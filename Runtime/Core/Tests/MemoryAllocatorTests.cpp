// The default allocators, their block header and the ownership bitmap.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "Runtime/Core/HeapBlockHeader.h"
#include "Runtime/Core/IphoneNewLabelAllocator.h"
#include "Runtime/Core/LowLevelAllocator.h"
#include "Runtime/Core/OwnershipBitmap.h"
#include "Runtime/Core/Tests/AddressSanitizerQueries.h"
#include "Runtime/Core/Tests/LogCapture.h"
#include "Runtime/Core/ZelvoDefaultAllocator.h"

namespace memoryallocatortests_detail
{
// Reads the 32-bit word that ends `wordsDown - 1` words before the block, so 1 gives the word
// touching the block and 2 the one before it. The tests use it to look at the header words
// directly instead of trusting the header's own getters. `memcpy` keeps the read valid whatever
// type the bytes were written as.
uint32_t WordBelow(const void* block, int wordsDown)
{
    uint32_t word;
    std::memcpy(&word, static_cast<const char*>(block) - 4 * wordsDown, sizeof(word));
    return word;
}

// Turns a number into a pointer that is passed on but never dereferenced. The bitmap tests can
// therefore mark addresses that no real memory backs and choose exactly which tables and leaves
// they fall into.
const void* FakeAddress(uint64_t address)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(address));
}
}

using namespace memoryallocatortests_detail;

// Checks the layout rule: raw start + pad + 4 equals the block, with the size word in the last
// four bytes. From raw offset 8 at alignment 16, the first aligned place with room for the size
// word is 16, so the pad is 16 - 8 - 4 = 4.
TEST(MemoryHeapBlockHeader, PlacesAlignedBlocksWithSizeAndPadWords)
{
    // The region's own 64-byte alignment makes the raw offsets below decide every pad. With a less
    // aligned buffer the expected pads would change from run to run.
    alignas(64) unsigned char region[256];
    struct Case
    {
        // Worked values: offset 12 at alignment 16 leaves exactly the four bytes of the size word,
        // so its pad is 0. Offset 4 at alignment 64 gives 64 - 4 - 4 = 56.
        size_t rawOffset, alignment, expectedPad;
    };
    // Raw regions are at least 4-byte aligned in practice.
    for (Case c : {Case{0, 16, 12}, Case{8, 16, 4}, Case{12, 16, 0}, Case{0, 32, 28}, Case{4, 64, 56}})
    {
        void* raw = region + c.rawOffset;
        void* block = HeapBlockHeader::Place(raw, 100, c.alignment);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.alignment, 0u) << c.rawOffset << "/" << c.alignment;
        EXPECT_EQ(HeapBlockHeader::GetPad(block), c.expectedPad);
        EXPECT_EQ(HeapBlockHeader::GetSize(block), 100u);
        // Finding the raw start needs the pad, so a wrong pad word would send a free to an address
        // that the system heap never handed out.
        EXPECT_EQ(HeapBlockHeader::GetRawStart(block), raw);
        // The size is stored doubled, and the lowest bit tells whether a pad word lies below it:
        // 100 becomes 200 without a pad and 201 with one. With pad 0 there is no room for a second
        // word, so the bit has to be looked at before the pad is read.
        EXPECT_EQ(WordBelow(block, 1), c.expectedPad != 0 ? 201u : 200u);
        // Only a block 16 bytes into its region reads as placed the cached way.
        size_t size = 0;
        // Of the five cases just the first matches, since offset 0 at alignment 16 puts the block
        // at raw + 16. Offset 8 gives raw + 8 and offset 12 gives raw + 4.
        EXPECT_EQ(HeapBlockHeader::IsPlacedAligned16(block, &size), block == region + c.rawOffset + 16)
            << c.rawOffset << "/" << c.alignment;
    }
    size_t size = 0;
    // The size is far larger than the 256-byte region, which works because placing a block writes
    // its header and leaves the contents alone. 70000 also needs more than 16 bits, so a truncated
    // size would show.
    void* cached = HeapBlockHeader::PlaceAligned16(region + 64, 70000);
    EXPECT_TRUE(HeapBlockHeader::IsPlacedAligned16(cached, &size));
    EXPECT_EQ(size, 70000u);
}

// The size word spends one of its 32 bits on the pad flag, which leaves 31 for the size. A request
// must be refused before its raw size is computed with wrapped arithmetic, or a tiny region would
// be handed out for a huge block.
TEST(MemoryHeapBlockHeader, RefusesSizesTheSizeWordCannotHoldAndBadAlignments)
{
    size_t raw = 0;
    EXPECT_TRUE(HeapBlockHeader::GetRawSize(100, 16, &raw));
    // Raw size is size + alignment - 1 + 4, so 100 + 15 + 4 = 119: room for the size word and for
    // the worst shift to the next aligned address.
    EXPECT_EQ(raw, 119u);
    EXPECT_TRUE(HeapBlockHeader::GetRawSize(HeapBlockHeader::kMaxBlockSize, 16, &raw));
    EXPECT_FALSE(HeapBlockHeader::GetRawSize(size_t(1) << 31, 16, &raw));
    EXPECT_FALSE(HeapBlockHeader::GetRawSize(SIZE_MAX, 16, &raw));
    // Adding the 19 bytes of overhead to SIZE_MAX - 10 wraps around to 8, which would look like an
    // easy request if the sum were not checked.
    EXPECT_FALSE(HeapBlockHeader::GetRawSize(SIZE_MAX - 10, 16, &raw));
    // 48 is not a power of two. The alignment of 2^40 on the next line is one, yet it is refused
    // as well, because a pad below it need not fit a 32-bit word.
    EXPECT_FALSE(HeapBlockHeader::GetRawSize(100, 48, &raw));
    EXPECT_FALSE(HeapBlockHeader::GetRawSize(100, size_t(1) << 40, &raw));
}

// Covers the layer that supplies raw regions to the allocators above it. It has to report the size
// that was asked for, because other tests measure raw regions through `GetSize`.
TEST(MemoryLowLevelAllocator, KeepsSizeAndAlignmentAndRefusesOverflow)
{
    void* block = LowLevelAllocator::Malloc(40);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(LowLevelAllocator::GetSize(block), 40u);
    std::memset(block, 0xAB, 40);
    block = LowLevelAllocator::Realloc(block, 4000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(LowLevelAllocator::GetSize(block), 4000u);
    // Byte 39 is the last one of the old 40-byte block, so finding it unchanged after growing to
    // 4000 bytes shows that the copy reached the end of the old contents.
    EXPECT_EQ(static_cast<unsigned char*>(block)[39], 0xAB);
    LowLevelAllocator::Free(block);

    unsigned char* zeroed = static_cast<unsigned char*>(LowLevelAllocator::Calloc(8, 8));
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(zeroed[i], 0);
    LowLevelAllocator::Free(zeroed);

    // Adding five or more bytes of bookkeeping to SIZE_MAX - 4 would wrap to a small number. In
    // the `Calloc` call it is the product of count and element size that does not fit in `size_t`.
    EXPECT_EQ(LowLevelAllocator::Malloc(SIZE_MAX - 4), nullptr);
    EXPECT_EQ(LowLevelAllocator::Calloc(SIZE_MAX / 2, 4), nullptr);
}

// Follows one 100-byte block through its life and checks header words, statistics and ownership at
// each stage. The numbers depend on each other: the raw region is 119 bytes, the pad is 12, and
// the block therefore starts 12 + 4 = 16 bytes into the region.
TEST(MemoryZelvoDefaultAllocator, BlockLayoutStatisticsAndOwnership)
{
    ZelvoDefaultAllocator allocator("test");
    // Overhead is compared as a difference, because an allocator may already count some bytes of
    // its own before its first block.
    size_t overheadBefore = allocator.GetOverheadBytes();
    char* block = static_cast<char*>(allocator.Allocate(100, 16));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(WordBelow(block, 1), 201u);
    EXPECT_EQ(WordBelow(block, 2), 12u);
    EXPECT_EQ(allocator.GetBlockSize(block), 100u);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 100u);
    EXPECT_EQ(allocator.GetReservedBytes(), 119u);
    EXPECT_EQ(allocator.GetPeakAllocatedBytes(), 100u);
    EXPECT_EQ(allocator.GetLiveBlockCount(), 1);
    // A fresh allocator built every table on the path: four tables and a leaf.
    EXPECT_EQ(allocator.GetOverheadBytes() - overheadBefore, 19u + 1032 * 2 + 264 + 136);
    // `block - 16` is the raw start here, so this asks the lower layer about the region itself and
    // confirms that the reserved figure matches it.
    EXPECT_EQ(LowLevelAllocator::GetSize(block - 16), 119u);

    // Ownership belongs to the exact start of a block. Pointers into it are refused, even 16 and
    // 64 bytes in, where the address is as well aligned as a block start would be.
    EXPECT_TRUE(allocator.Contains(block));
    for (int offset : {1, 8, 15, 16, 64})
        EXPECT_FALSE(allocator.Contains(block + offset)) << offset;
    // The pointer comes back as it went in, even from the middle of a block, so a result from this
    // call does not prove that a block starts there.
    EXPECT_EQ(allocator.FindBlockHeader(block + 3), block + 3);

    size_t overheadWithBlock = allocator.GetOverheadBytes();
    allocator.Deallocate(block);
    EXPECT_FALSE(allocator.Contains(block));
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    // The peak keeps its value after the free, while the allocated and reserved figures drop to
    // zero.
    EXPECT_EQ(allocator.GetPeakAllocatedBytes(), 100u);
    // The only block of its leaf: the leaf goes too.
    EXPECT_EQ(overheadWithBlock - allocator.GetOverheadBytes(), 19u + 136);
}

// Runs one block through a chain of sizes and alignments. After each step the surviving prefix,
// the alignment, the size, the ownership mark and the counts must all agree, since a reallocation
// that moves the block has to update each of them.
TEST(MemoryZelvoDefaultAllocator, ReallocateKeepsContentAcrossPadChangesAndSizes)
{
    ZelvoDefaultAllocator allocator("test");
    unsigned char* block = static_cast<unsigned char*>(allocator.Allocate(64, 16));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i)
        block[i] = static_cast<unsigned char>(i);

    // Alignments that change the pad, growing sizes that make the system move the region.
    struct Step
    {
        size_t size, alignment;
    };
    // Counts the leading bytes that have survived every step so far. It goes 64, 64, 64, 48, 0,
    // because bytes cut off by a shrink are not expected back when a later step grows the block.
    size_t kept = 64;
    // The last step asks for 0 bytes and must still return a block. That block counts as live and
    // has to be freed like the others.
    for (Step step : {Step{200, 16}, Step{5000, 64}, Step{100000, 32}, Step{48, 128}, Step{0, 16}})
    {
        void* previous = block;
        block = static_cast<unsigned char*>(allocator.Reallocate(block, step.size, step.alignment));
        ASSERT_NE(block, nullptr) << step.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % step.alignment, 0u);
        EXPECT_EQ(allocator.GetBlockSize(block), step.size);
        kept = std::min(kept, step.size);
        for (size_t i = 0; i < kept; ++i)
            ASSERT_EQ(block[i], i) << "size " << step.size;
        EXPECT_TRUE(allocator.Contains(block));
        // The old address may be asked about only if the block moved. When it stayed in place, the
        // same address is rightly owned and the check would fail.
        if (previous != block)
        {
            EXPECT_FALSE(allocator.Contains(previous));
        }
        EXPECT_EQ(allocator.GetAllocatedBytes(), step.size);
        EXPECT_EQ(allocator.GetLiveBlockCount(), 1);
    }
    allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetLiveBlockCount(), 0);
}

// Tries 7 x 7 alignment pairs with 4 size changes each, 196 reallocations in all. Both the raw
// region and the pad inside it can change, so the contents may need moving even when the system
// resizes the region in place.
TEST(MemoryZelvoDefaultAllocator, ReallocateKeepsContentBetweenEveryPairOfAlignments)
{
    // A block at a large alignment sits far above its raw start; moving it to
    // a smaller alignment must not read past the shrunken region.
    const size_t alignments[] = {16, 32, 64, 128, 256, 1024, 4096};
    struct Resize
    {
        size_t from, to;
    };
    // The shrink from 3000 to 100 is the hard one. At alignment 4096 the contents can start up to
    // 4096 bytes above the raw start, while 100 bytes at alignment 16 need a region of just 119,
    // so the bytes must come down before the region is cut.
    const Resize resizes[] = {{100, 3000}, {3000, 100}, {300, 200}, {64, 64}};
    ZelvoDefaultAllocator allocator("test");
    for (size_t fromAlignment : alignments)
    {
        for (size_t toAlignment : alignments)
        {
            for (Resize resize : resizes)
            {
                unsigned char* block = static_cast<unsigned char*>(allocator.Allocate(resize.from, fromAlignment));
                ASSERT_NE(block, nullptr);
                // The pattern differs between neighbouring positions, so misplaced contents show
                // up: a copy that lands 16 bytes off would differ by 16 * 13 = 208 in each byte.
                for (size_t i = 0; i < resize.from; ++i)
                    block[i] = static_cast<unsigned char>(i * 13 + 5);
                unsigned char* moved = static_cast<unsigned char*>(allocator.Reallocate(block, resize.to, toAlignment));
                ASSERT_NE(moved, nullptr);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % toAlignment, 0u);
                EXPECT_EQ(allocator.GetBlockSize(moved), resize.to);
                size_t kept = std::min(resize.from, resize.to);
                for (size_t i = 0; i < kept; ++i)
                    ASSERT_EQ(moved[i], static_cast<unsigned char>(i * 13 + 5))
                        << fromAlignment << " -> " << toAlignment << ", " << resize.from << " -> " << resize.to
                        << " at " << i;
                // The whole new block is usable.
                std::memset(moved, 0xEE, resize.to);
                EXPECT_TRUE(allocator.Contains(moved));
                allocator.Deallocate(moved);
            }
        }
    }
    // Every pass frees its block, so anything left here means that some reallocation counted a
    // block twice or lost one.
    EXPECT_EQ(allocator.GetLiveBlockCount(), 0);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
}

// A failed reallocation must behave as if it had not been called: the old block keeps its address,
// contents, ownership mark and byte count, and the caller still has to free it.
TEST(MemoryZelvoDefaultAllocator, HugeRequestsFailAndLeaveTheOldBlockIntact)
{
    ZelvoDefaultAllocator allocator("test");
    EXPECT_EQ(allocator.Allocate(size_t(1) << 31, 16), nullptr);
    EXPECT_EQ(allocator.Allocate(SIZE_MAX, 16), nullptr);
    // With the 19 bytes of overhead SIZE_MAX - 8 wraps to 10, so an unchecked sum would succeed
    // with a tiny region.
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 16), nullptr);

    char* block = static_cast<char*>(allocator.Allocate(32, 16));
    ASSERT_NE(block, nullptr);
    std::strcpy(block, "still here");
    EXPECT_EQ(allocator.Reallocate(block, SIZE_MAX - 2, 16), nullptr);
    // 3 GiB does not wrap a 64-bit size. It is refused because it exceeds the 31 bits the size
    // word has for it, a different limit from the one in the line before.
    EXPECT_EQ(allocator.Reallocate(block, size_t(3) << 30, 16), nullptr);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_STREQ(block, "still here");
    EXPECT_EQ(allocator.GetAllocatedBytes(), 32u);
    allocator.Deallocate(block);
}

// Freeing looks up ownership before it touches any header. A foreign pointer has no header of this
// allocator below it, so reading a pad there would give a meaningless raw start.
TEST(MemoryZelvoDefaultAllocator, RefusesToFreeWhatItDoesNotOwn)
{
    ZelvoDefaultAllocator allocator("test");
    LogCapture capture;
    char* foreign = static_cast<char*>(LowLevelAllocator::Malloc(64));
    std::strcpy(foreign, "foreign");
    allocator.Deallocate(foreign);
    EXPECT_TRUE(capture.Contains("does not own"));
    // Refusing means reporting and leaving the block alone, so its owner can still read it and
    // must free it. Had the allocator freed it, the next call would free it twice.
    EXPECT_STREQ(foreign, "foreign");
    LowLevelAllocator::Free(foreign);
}

// Four threads share one allocator and move through allocating, freeing half, checking and freeing
// the rest in step. It tests that ownership marks and counts lose no update when threads change
// them at the same time.
TEST(MemoryZelvoDefaultAllocator, ManyBlocksFromSeveralThreadsStayExact)
{
    ZelvoDefaultAllocator allocator("test");
    // Every thread allocates before any frees, and ownership is checked
    // while none allocates: a freed address cannot have gone to another
    // thread (as the system heap may do) before it is looked at.
    std::barrier phase(4);
    auto work = [&](int seed) {
        std::vector<void*> blocks;
        // Sizes run from 16 to at most 315 bytes, and the seeds 3 to 6 give each thread its own
        // sequence, so the threads mix different sizes.
        for (int i = 0; i < 2000; ++i)
            blocks.push_back(allocator.Allocate(16 + (i * seed) % 300, 16));
        phase.arrive_and_wait();
        for (size_t i = 0; i < blocks.size(); i += 2)
            allocator.Deallocate(blocks[i]);
        phase.arrive_and_wait();
        int wrong = 0;
        // Even positions were freed and odd ones are still live, so `Contains` has to be true
        // exactly for the odd ones. Each mismatch adds one.
        for (size_t i = 0; i < blocks.size(); ++i)
            wrong += allocator.Contains(blocks[i]) == (i % 2 == 1) ? 0 : 1;
        phase.arrive_and_wait();
        for (size_t i = 1; i < blocks.size(); i += 2)
            allocator.Deallocate(blocks[i]);
        return wrong;
    };
    int wrong[4] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { wrong[t] = work(t + 3); });
    for (std::thread& thread : threads)
        thread.join();
    for (int count : wrong)
        EXPECT_EQ(count, 0);
    EXPECT_EQ(allocator.GetLiveBlockCount(), 0);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
}

// Freezes all threads while each holds one block, so the main thread can compare the totals with
// exact numbers. Both barriers count one more than the threads because the main thread takes part
// in them.
TEST(MemoryZelvoDefaultAllocator, StatisticsStayExactWhenManyThreadsHoldBlocks)
{
    // Forty live threads at once, each counting in its own cache.
    constexpr int kThreads = 40;
    ZelvoDefaultAllocator allocator("test");
    std::barrier allHolding(kThreads + 1);
    std::barrier mayFree(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            void* block = allocator.Allocate(100 + t, 16);
            allHolding.arrive_and_wait();
            mayFree.arrive_and_wait();
            allocator.Deallocate(block);
        });
    }
    allHolding.arrive_and_wait();
    size_t expected = 0;
    // The sizes are 100 to 139, so the sum is 40 * 100 + 780 = 4780 bytes.
    for (int t = 0; t < kThreads; ++t)
        expected += 100 + t;
    EXPECT_EQ(allocator.GetLiveBlockCount(), kThreads);
    EXPECT_EQ(allocator.GetAllocatedBytes(), expected);
    EXPECT_EQ(allocator.GetReservedBytes(), expected + kThreads * ZelvoDefaultAllocator::kBlockOverhead);
    // The peak is checked as a lower bound: at this moment all 4780 bytes are live at once, so it
    // cannot be less. The statistics have to be read before the second barrier, which lets the
    // threads start freeing.
    EXPECT_GE(allocator.GetPeakAllocatedBytes(), expected);
    mayFree.arrive_and_wait();
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(allocator.GetLiveBlockCount(), 0);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
    EXPECT_GE(allocator.GetPeakAllocatedBytes(), expected);

    // A block freed on another thread than its own still balances the counts.
    void* block = allocator.Allocate(64, 16);
    // The allocation is counted on the main thread and the free on one that ends straight away.
    // The totals come out right only if the figures of an ended thread are kept and added in.
    std::thread([&] { allocator.Deallocate(block); }).join();
    EXPECT_EQ(allocator.GetLiveBlockCount(), 0);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
}

// Traces a region into the freeing thread's cache, out again for a similar request, and back to
// the system when a thread ends. The cached count covers regions that hold no live block, so it
// rises on a free and falls when a region is reused.
TEST(MemoryZelvoDefaultAllocator, FreedRegionsServeTheFreeingThreadAgainUntilItEnds)
{
    ZelvoDefaultAllocator allocator("test");
    // A freed block's region comes back for the next request of its size class.
    void* first = allocator.Allocate(100, 16);
    allocator.Deallocate(first);
    EXPECT_EQ(allocator.GetCachedRegionCount(), 1);
    EXPECT_FALSE(allocator.Contains(first));
    // 100 and 105 bytes need 119 and 124 raw bytes, and both round up to 128, so the second
    // request can take the region that the first one left.
    void* again = allocator.Allocate(105, 16);  // the same 16-byte size class
    EXPECT_EQ(again, first);
    EXPECT_EQ(allocator.GetCachedRegionCount(), 0);
    EXPECT_EQ(allocator.GetBlockSize(again), 105u);
    // A reused region must report the raw size of its new block, 105 + 19 = 124, and not the 119
    // of the old one. Otherwise the sizes seen by the lower layer would drift from the allocator's
    // own.
    EXPECT_EQ(LowLevelAllocator::GetSize(static_cast<char*>(again) - 16), 124u);

    // Wider alignments and blocks past the largest class are not cached.
    void* wide = allocator.Allocate(100, 64);
    void* huge = allocator.Allocate(40000, 16);
    allocator.Deallocate(wide);
    allocator.Deallocate(huge);
    EXPECT_EQ(allocator.GetCachedRegionCount(), 0);

    // A block freed on another thread goes to that thread's cache, and the
    // cache gives everything back when its thread ends.
    std::thread([&] {
        allocator.Deallocate(again);
        EXPECT_EQ(allocator.GetCachedRegionCount(), 1);
        std::vector<void*> blocks;
        // Gives 207 sizes, from 16 to 19998 in steps of 97, which spreads the blocks over many
        // size classes. The bound of 50 is loose on purpose, as not every region has to be kept.
        for (size_t size = 16; size <= 20000; size += 97)
            blocks.push_back(allocator.Allocate(size, 16));
        for (void* block : blocks)
            allocator.Deallocate(block);
        EXPECT_GT(allocator.GetCachedRegionCount(), 50);
    }).join();
    // This must come after the join, since the regions are given back while the thread ends. The
    // main thread's own cache is already empty here.
    EXPECT_EQ(allocator.GetCachedRegionCount(), 0);
    EXPECT_EQ(allocator.GetLiveBlockCount(), 0);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
}

// A cached region is still mapped memory, so a stale read would normally go unnoticed. Poisoning
// it while it waits in the cache lets AddressSanitizer stop at such a read.
TEST(MemoryZelvoDefaultAllocatorDeathTest, ReadOfACachedBlockIsReported)
{
    if (!addresssanitizerqueries::kAvailable)
        GTEST_SKIP() << "needs AddressSanitizer";
    ZelvoDefaultAllocator allocator("poison");
    // 100 bytes in a 128-byte class: the rest of the region is off limits
    // while the block lives, and all of it once the block is cached.
    char* block = static_cast<char*>(allocator.Allocate(100, 16));
    EXPECT_TRUE(addresssanitizerqueries::IsAddressable(block, 100));
    // The region starts at block - 16 and is 128 bytes long, so it ends at block + 112. The eight
    // bytes checked are its last ones, and they begin at the first whole eight-byte shadow granule
    // after byte 100.
    EXPECT_TRUE(addresssanitizerqueries::IsWhollyPoisoned(block + 104, 8));
    allocator.Deallocate(block);
    ASSERT_EQ(allocator.GetCachedRegionCount(), 1);
    EXPECT_TRUE(addresssanitizerqueries::IsWhollyPoisoned(block, 100));
    // The read happens in a child process, so the parent goes on with the region still cached.
    // `volatile` keeps the compiler from dropping a read whose result is unused.
    EXPECT_DEATH(
        {
            volatile char first = block[0];
            (void)first;
        },
        "use-after-poison");
    char* again = static_cast<char*>(allocator.Allocate(105, 16));
    ASSERT_EQ(again, block);
    // Handing the region out again must lift the poison over the new length. Bytes 100 to 104 were
    // off limits during the first block's life and belong to this one.
    EXPECT_TRUE(addresssanitizerqueries::IsAddressable(again, 105));
    allocator.Deallocate(again);
}

// Without a limit, a thread that frees a lot once would hold that memory until it ends. Regions
// past the limit have to go back on the free itself.
TEST(MemoryZelvoDefaultAllocator, ThreadCacheKeepsToItsLimit)
{
    ZelvoDefaultAllocator allocator("test");
    // Four MiB of 16 KiB blocks freed at once: the cache keeps only its share.
    std::vector<void*> blocks;
    for (int i = 0; i < 256; ++i)
        blocks.push_back(allocator.Allocate(16 * 1024 - 100, 16));
    for (void* block : blocks)
        allocator.Deallocate(block);
    int cached = allocator.GetCachedRegionCount();
    EXPECT_GT(cached, 0);
    // Each cached region is counted as a full 16 KiB here. Eight of them make 128 KiB, the bound
    // of the second check, so of 256 freed regions no more than eight may stay.
    EXPECT_LE(static_cast<size_t>(cached) * 16 * 1024, ZelvoDefaultAllocator::kThreadCacheBytes);
    EXPECT_LE(cached, 8);  // about 128 KiB per size class
}

// Keeps 80 allocators alive at once so that the per-thread slots run out. Ownership, byte counts
// and peaks must not depend on whether an allocator got a slot.
TEST(MemoryZelvoDefaultAllocator, AllocatorsBeyondThePerThreadSlotsStayExact)
{
    // More allocators than there are per-thread slots: the later ones count
    // on their shared path, without a cache.
    std::vector<std::unique_ptr<ZelvoDefaultAllocator>> allocators;
    for (int i = 0; i < 80; ++i)
        allocators.push_back(std::make_unique<ZelvoDefaultAllocator>("many"));
    for (auto& allocator : allocators)
    {
        void* a = allocator->Allocate(100, 16);
        void* b = allocator->Allocate(200, 16);
        EXPECT_TRUE(allocator->Contains(a));
        allocator->Deallocate(a);
        EXPECT_FALSE(allocator->Contains(a));
        EXPECT_EQ(allocator->GetAllocatedBytes(), 200u);
        EXPECT_EQ(allocator->GetLiveBlockCount(), 1);
        allocator->Deallocate(b);
        EXPECT_EQ(allocator->GetAllocatedBytes(), 0u);
        // Both blocks were live together before the first free, so the peak is 100 + 200 = 300
        // even though the last reading before the final free was 200.
        EXPECT_EQ(allocator->GetPeakAllocatedBytes(), 300u);
    }
}

// With a single thread the peak is expected to be exact and not just a bound: 100 blocks of 1000
// bytes make 100000. The later 500-byte block must neither raise nor reset it.
TEST(MemoryZelvoDefaultAllocator, PeakFollowsOneThreadExactly)
{
    ZelvoDefaultAllocator allocator("test");
    std::vector<void*> blocks;
    // Up past the distance at which a slot folds its peak, down, and up again lower.
    for (int i = 0; i < 100; ++i)
        blocks.push_back(allocator.Allocate(1000, 16));
    EXPECT_EQ(allocator.GetPeakAllocatedBytes(), 100000u);
    for (void* block : blocks)
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetPeakAllocatedBytes(), 100000u);
    void* small = allocator.Allocate(500, 16);
    EXPECT_EQ(allocator.GetPeakAllocatedBytes(), 100000u);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 500u);
    allocator.Deallocate(small);
}

// Neighbouring granules belong to different threads, so four threads keep changing adjacent bits.
// A plain read and write back would lose a neighbour's change, which the answers and the final
// counts would reveal.
TEST(MemoryOwnershipBitmap, ConcurrentMarksAndClearsInSharedWordsStayExact)
{
    OwnershipBitmap bitmap;
    // Four threads own interleaved granules of the same words and leaves.
    constexpr int kThreads = 4;
    constexpr int kGranules = 2048;  // four 8 KiB leaves
    // Granules are 16 bytes apart, so an 8 KiB leaf covers 512 of them and 2048 granules fill four
    // leaves exactly.
    auto granule = [](int index) { return FakeAddress(0x200000 + uint64_t(index) * 16); };
    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
            {
                for (int i = t; i < kGranules; i += kThreads)
                    wrongAnswers += bitmap.Mark(granule(i)) ? 0 : 1;
                for (int i = t; i < kGranules; i += kThreads)
                    wrongAnswers += bitmap.IsMarked(granule(i)) ? 0 : 1;
                // Clear all but every eighth of this thread's own granules.
                for (int i = t; i < kGranules; i += kThreads)
                {
                    // Each thread keeps 64 of its 512 granules marked between rounds, so later
                    // rounds meet leaves that are partly filled. The last round clears everything,
                    // which the check after the joins relies on.
                    if ((i / kThreads) % 8 != 0 || round == 19)
                        wrongAnswers += bitmap.Clear(granule(i)) ? 0 : 1;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrongAnswers.load(), 0);
    for (int i = 0; i < kGranules; ++i)
        ASSERT_FALSE(bitmap.IsMarked(granule(i))) << i;
    // Tables stay, emptied leaves no longer count.
    size_t tablesOnly = bitmap.GetOverheadBytes();
    EXPECT_EQ(tablesOnly, 2 * OwnershipBitmap::kUpperTableOverhead + OwnershipBitmap::kThirdTableOverhead);

    // Two threads clearing the same marks: each mark is cleared exactly once.
    for (int i = 0; i < kGranules; ++i)
        ASSERT_TRUE(bitmap.Mark(granule(i)));
    EXPECT_EQ(bitmap.GetOverheadBytes(), tablesOnly + 4 * OwnershipBitmap::kLeafOverhead);
    std::atomic<int> cleared{0};
    std::vector<std::thread> clearers;
    for (int t = 0; t < 2; ++t)
    {
        clearers.emplace_back([&] {
            for (int i = 0; i < kGranules; ++i)
                cleared += bitmap.Clear(granule(i)) ? 1 : 0;
        });
    }
    for (std::thread& thread : clearers)
        thread.join();
    EXPECT_EQ(cleared.load(), kGranules);
    // Two threads race to empty each leaf, and its overhead must still be taken off once, or the
    // total would fall below the tables' share.
    EXPECT_EQ(bitmap.GetOverheadBytes(), tablesOnly);
}

// Marks the same low 32 bits in seven different 4 GiB regions. An answer may not rest on the low
// bits alone, and running out of built-in entries may not lose or mix up marks.
TEST(MemoryOwnershipBitmap, TracksAddressesInManyRegionsExactly)
{
    OwnershipBitmap bitmap;
    // Seven 4 GiB regions: two past the built-in entries.
    std::vector<const void*> marked;
    for (uint64_t region = 1; region <= 7; ++region)
    {
        const void* address = FakeAddress((region << 32) | 0x12340);
        ASSERT_TRUE(bitmap.Mark(address));
        marked.push_back(address);
    }
    for (const void* address : marked)
    {
        EXPECT_TRUE(bitmap.IsMarked(address));
        // Same low bits in an unmarked region, and a neighbouring granule.
        uint64_t value = reinterpret_cast<uintptr_t>(address);
        // Adding 8 to the region number turns regions 1 to 7 into 9 to 15, none of which is
        // marked, while the low 32 bits stay the same.
        EXPECT_FALSE(bitmap.IsMarked(FakeAddress(value + (uint64_t(8) << 32))));
        EXPECT_FALSE(bitmap.IsMarked(FakeAddress(value + 16)));
        // Four bytes further lies inside the marked granule, yet the answer is false: only the
        // address on the 16-byte boundary counts as marked.
        EXPECT_FALSE(bitmap.IsMarked(FakeAddress(value + 4)));
    }
    // A low address is not confused with a region claimed by a high one.
    EXPECT_FALSE(bitmap.IsMarked(FakeAddress(0x12340)));
    ASSERT_TRUE(bitmap.Mark(FakeAddress(0x12340)));
    EXPECT_TRUE(bitmap.IsMarked(FakeAddress(0x12340)));

    for (const void* address : marked)
        EXPECT_TRUE(bitmap.Clear(address));
    for (const void* address : marked)
    {
        EXPECT_FALSE(bitmap.IsMarked(address));
        // A second clear reports false, which is how a repeated free of the same block can be told
        // from the first.
        EXPECT_FALSE(bitmap.Clear(address));
    }
    // 0x12348 is 8 bytes past a 16-byte boundary, so it cannot be a block start and the mark is
    // refused.
    EXPECT_FALSE(bitmap.Mark(FakeAddress(0x12348)));
}

// One hint serves blocks of many spans, among them spans that share a hint
// entry: a mark made through the hint in one span never answers for another.
TEST(MemoryOwnershipBitmap, HintedMarksStayExactAcrossSpansThatShareHintEntries)
{
    OwnershipBitmap bitmap;
    OwnershipBitmap::LeafHint hint;
    constexpr uint64_t kSpan = 8192;
    const uint64_t base = 0x7f0000000000;
    // The marks differ in their span and share the offset 0x40 within it. If a stale hint led to
    // the wrong leaf, the bit at that offset would be set there too and the wrong answer would
    // look right.
    std::vector<const void*> marked;
    // Spans side by side, and spans a whole hint table apart (the same entry).
    for (uint64_t span : {uint64_t(0), uint64_t(1), uint64_t(63), uint64_t(64), uint64_t(65),
                          uint64_t(OwnershipBitmap::LeafHint::kEntries) * 3, uint64_t(1000)})
        marked.push_back(FakeAddress(base + span * kSpan + 0x40));
    for (const void* address : marked)
        ASSERT_TRUE(bitmap.Mark(address, hint));
    for (const void* address : marked)
    {
        EXPECT_TRUE(bitmap.IsMarked(address));
        uint64_t value = reinterpret_cast<uintptr_t>(address);
        // The same offset in the span that shares its hint entry, unless marked.
        const void* alias = FakeAddress(value + OwnershipBitmap::LeafHint::kEntries * kSpan);
        // An alias that is in the list itself is skipped, because unmarking it would rightly
        // succeed and remove a mark that the loops below still expect.
        if (std::find(marked.begin(), marked.end(), alias) == marked.end())
        {
            EXPECT_FALSE(bitmap.Unmark(alias, hint));
        }
        EXPECT_FALSE(bitmap.Unmark(FakeAddress(value + 16), hint));
    }
    // Freed in another order than marked, each once.
    for (auto at = marked.rbegin(); at != marked.rend(); ++at)
        EXPECT_TRUE(bitmap.Unmark(*at, hint));
    for (const void* address : marked)
    {
        EXPECT_FALSE(bitmap.IsMarked(address));
        EXPECT_FALSE(bitmap.Unmark(address, hint));
    }
}

// Follows the overhead while leaves empty and fill again. A leaf counts as long as it holds at
// least one mark, so clearing one of two marks changes nothing and clearing the last one takes off
// one leaf's share.
TEST(MemoryOwnershipBitmap, EmptiedLeavesDropTheirOverheadAndFillAgainWithoutLosingMarks)
{
    OwnershipBitmap bitmap;
    // Three 8 KiB leaves under one third-level table.
    const void* a = FakeAddress(0x100000);
    const void* b = FakeAddress(0x102000);
    const void* c = FakeAddress(0x104000);
    const void* aNeighbour = FakeAddress(0x100010);
    for (const void* address : {a, aNeighbour, b, c})
        ASSERT_TRUE(bitmap.Mark(address));
    size_t allMarked = bitmap.GetOverheadBytes();

    // Emptying leaves one after another, in and out of the cached leaf.
    EXPECT_TRUE(bitmap.Clear(a));
    // The leaf of `a` still holds `aNeighbour`, 16 bytes further on, so it keeps counting. The
    // leaf of `b` has a single mark and drops out on the next clear.
    EXPECT_EQ(bitmap.GetOverheadBytes(), allMarked);
    EXPECT_TRUE(bitmap.Clear(b));
    EXPECT_EQ(bitmap.GetOverheadBytes(), allMarked - OwnershipBitmap::kLeafOverhead);
    EXPECT_TRUE(bitmap.IsMarked(aNeighbour));
    EXPECT_TRUE(bitmap.Clear(aNeighbour));
    EXPECT_TRUE(bitmap.Clear(c));
    EXPECT_EQ(bitmap.GetOverheadBytes(), allMarked - 3 * OwnershipBitmap::kLeafOverhead);
    for (const void* address : {a, aNeighbour, b, c})
        EXPECT_FALSE(bitmap.IsMarked(address));

    ASSERT_TRUE(bitmap.Mark(b));
    ASSERT_TRUE(bitmap.Mark(c));
    EXPECT_TRUE(bitmap.IsMarked(b));
    EXPECT_TRUE(bitmap.IsMarked(c));
    EXPECT_FALSE(bitmap.IsMarked(a));
    // Two of the three leaves are in use again, so the total is one leaf short of the first
    // reading. `a` must stay unmarked, as a refilled leaf may not bring back old marks.
    EXPECT_EQ(bitmap.GetOverheadBytes(), allMarked - OwnershipBitmap::kLeafOverhead);
}

// This allocator knows its own blocks but keeps no header to find and no byte count, so its size
// query is the place to ask about a block.
TEST(MemoryIphoneNewLabelAllocator, OwnsExactlyItsLiveBlocks)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    int onStack = 0;
    void* block = allocator.Allocate(100, 16);
    void* systemBlock = std::malloc(100);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_FALSE(allocator.Contains(&onStack));
    EXPECT_FALSE(allocator.Contains(nullptr));
    // A system block it did not hand out is not its to free.
    EXPECT_FALSE(allocator.Contains(systemBlock));
    EXPECT_EQ(allocator.FindBlockHeader(block), nullptr);
    // Only a lower bound is checked, since the system heap may round a request up.
    EXPECT_GE(allocator.GetMallocSize(block), 100u);
    // The figure is 0 while a 100-byte block is live, so it says nothing about how much memory
    // this allocator has handed out.
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
    allocator.Deallocate(block);
    EXPECT_FALSE(allocator.Contains(block));
    std::free(systemBlock);

    void* aligned = allocator.Allocate(10, 256);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    allocator.Deallocate(aligned);
}

// The C library may treat a resize to 0 bytes as a free and return null. Here the caller must get
// a block that the allocator owns and that is freed in the usual way.
TEST(MemoryIphoneNewLabelAllocator, ReallocateToZeroKeepsAValidBlock)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    char* block = static_cast<char*>(allocator.Allocate(32, 16));
    std::strcpy(block, "abcdef");
    block = static_cast<char*>(allocator.Reallocate(block, 4096, 16));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "abcdef");
    void* empty = allocator.Reallocate(block, 0, 16);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(allocator.Contains(empty));
    // The block may stay where it was or move. Only after a move must the old address be disowned,
    // so the check is written to accept both.
    EXPECT_FALSE(empty != block && allocator.Contains(block));
    allocator.Deallocate(empty);
}
