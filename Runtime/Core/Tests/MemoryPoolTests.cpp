/*
 * Exercises a fixed-size block pool that carves blocks out of larger bubbles, takes those bubbles
 * on demand and links released blocks into a free list. Block addresses and bubble counts show
 * where each block came from, and null marks a request the pool will not meet. Most tests own a
 * pool on the stack; the clean-up test instead gives heap-allocated pools to a registry that
 * destroys them. The poisoning test needs AddressSanitizer and is skipped without it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/MemoryPool.h"
#include "Runtime/Core/StaticInitializers.h"
#include "Runtime/Core/Tests/AddressSanitizerQueries.h"
#include "Runtime/Core/Tests/LogCapture.h"

TEST(MemoryPool, BlockSizeIsRaisedToHoldTheFreeListLink)
{
    MemoryPool pool(true, "tiny", 4, 4096, kMemPoolAlloc);
    // A free block stores a pointer to the next one, so 4 bytes is raised to the 8 that a 64-bit
    // pointer takes.
    EXPECT_EQ(pool.GetBlockSize(), 8u);
    char* first = static_cast<char*>(pool.Allocate());
    char* second = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(second - first, 8);
}

TEST(MemoryPool, BubbleHoldsWholeBlocksThenAnotherIsTaken)
{
    MemoryPool pool(true, "EventManager", 24, 4096, kMemPoolAlloc);
    EXPECT_EQ(pool.GetBubbleCount(), 0u);  // nothing taken before the first allocation
    // 170 * 24 = 4080, and the 16 bytes left of 4096 are too few for another block.
    EXPECT_EQ(pool.GetBlocksPerBubble(), 170u);
    std::set<char*> blocks;
    for (int i = 0; i < 170; ++i)
    {
        char* block = static_cast<char*>(pool.Allocate(24));
        ASSERT_NE(block, nullptr);
        // Overwrites the whole block, link bytes included, so the pool cannot depend on anything
        // kept inside a live block.
        std::memset(block, i, 24);
        blocks.insert(block);
    }
    EXPECT_EQ(blocks.size(), 170u);
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
    // The set is sorted by address, so a span of 169 * 24 = 4056 bytes means the blocks are packed
    // without gaps.
    EXPECT_EQ(*blocks.rbegin() - *blocks.begin(), 169 * 24);  // one bubble, address order

    // Block 171 opens the second bubble; the 20 after it bring that one to 21 of 170, so no third
    // is needed.
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetBubbleCount(), 2u);
    for (int i = 0; i < 20; ++i)
        pool.Allocate();
    EXPECT_EQ(pool.GetBubbleCount(), 2u);
}

TEST(MemoryPool, ReleasedBlocksAreReusedLastInFirstOut)
{
    MemoryPool pool(true, "lifo", 32, 1024, kMemPoolAlloc);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Deallocate(a);
    pool.Deallocate(b);
    // Null must not reach the free list, or the next allocation would return it instead of b.
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
}

TEST(MemoryPool, OversizedRequestIsRefusedWithMessage)
{
    MemoryPool pool(true, "EventManager", 24, 4096, kMemPoolAlloc);
    LogCapture capture;
    // The size check comes before any bubble is taken, hence the count of 0 below.
    EXPECT_EQ(pool.Allocate(32), nullptr);
    EXPECT_TRUE(capture.Contains("requested larger amount than block size! requested: 32, blocksize: 24"));
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
}

TEST(MemoryPool, PoolThatMayNotGrowReturnsNullQuietly)
{
    MemoryPool pool(true, "fixed", 64, 256, kMemPoolAlloc);
    pool.SetAllowGrowth(false);
    LogCapture capture;
    // With growth off from the start there is no bubble to serve from, so even the first request
    // fails, and without a log line.
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_TRUE(capture.Lines().empty());

    // A pool that grew once and then stops serves what it has.
    pool.SetAllowGrowth(true);
    // 256 / 64 gives four blocks: this call takes the bubble, the loop drains the other three, and
    // the fifth request fails.
    std::vector<void*> blocks = {pool.Allocate()};
    pool.SetAllowGrowth(false);
    for (int i = 1; i < 4; ++i)
        blocks.push_back(pool.Allocate());
    EXPECT_EQ(pool.Allocate(), nullptr);
    pool.Deallocate(blocks[2]);
    EXPECT_EQ(pool.Allocate(), blocks[2]);
}

TEST(MemoryPool, DeallocateAllReleasesEveryBubbleAndStartsOver)
{
    MemoryPool pool(true, "reset", 16, 1024, kMemPoolAlloc);
    for (int i = 0; i < 300; ++i)
        pool.Allocate();
    // 1024 / 16 = 64 blocks per bubble, and 300 = 4 * 64 + 44, so a fifth bubble is partly used.
    EXPECT_EQ(pool.GetBubbleCount(), 5u);
    pool.DeallocateAll();
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
    // The free list has to be dropped along with the bubbles, or this would hand out memory
    // already given back.
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
}

TEST(MemoryPool, BubbleSmallerThanABlockServesNothing)
{
    MemoryPool pool(true, "odd", 100, 64, kMemPoolAlloc);
    LogCapture capture;
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
}

TEST(MemoryPool, BlockSizeThatIsNoMultipleOfAPointerKeepsItsLinks)
{
    // 12-byte blocks put every other free-list link off pointer alignment.
    MemoryPool pool(true, "odd", 12, 120, kMemPoolAlloc);
    std::vector<char*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_EQ(blocks[1] - blocks[0], 12);
    for (char* block : blocks)
        pool.Deallocate(block);
    // The blocks were released from 0 to 9, so they return from 9 to 0. A link damaged by a
    // neighbouring block would break this order.
    for (int i = 9; i >= 0; --i)
        EXPECT_EQ(pool.Allocate(), blocks[i]);
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
}

TEST(MemoryPool, RegisteredPoolsAreDestroyedByTheCleanups)
{
    MemoryPool* pool = new MemoryPool(true, "mempoolalloc", 32, 32768, kMemPoolAlloc);
    void* block = pool->Allocate();
    ASSERT_NE(block, nullptr);
    ASSERT_NE(GetMemoryManager().FindOwningAllocator(block), nullptr);
    // Registration passes ownership: the clean-ups delete the pool, so the test must not, and
    // afterwards block serves only as an address to look up.
    RegisterMemoryPool(pool);

    RunStaticCleanups();
    // The pool's bubble went back to the memory manager with the pool.
    EXPECT_EQ(GetMemoryManager().FindOwningAllocator(block), nullptr);
    // A pool registered after the clean-ups starts a new list.
    RegisterMemoryPool(new MemoryPool(true, "mempoolalloc", 32, 32768, kMemPoolAlloc));
    RunStaticCleanups();
}

TEST(MemoryPool, FreeBlocksAreOffLimitsAndLiveOnesUsable)
{
    using namespace addresssanitizerqueries;
    if (!kAvailable)
        GTEST_SKIP() << "needs AddressSanitizer";
    // Blocks on 8-byte granules are poisoned whole when free; odd sizes share
    // granules, and then a live block must never be caught in a neighbour's poison.
    for (int blockSize : {32, 12})
    {
        MemoryPool pool(true, "poison", blockSize, 1024, kMemPoolAlloc);
        std::vector<char*> blocks;
        for (int i = 0; i < 20; ++i)
            blocks.push_back(static_cast<char*>(pool.Allocate()));
        // Twenty blocks do not fill a bubble (32 or 85 fit), so this is the next block of the same
        // one. At 12 bytes it starts 240 bytes in, a multiple of 8.
        EXPECT_TRUE(IsWhollyPoisoned(blocks.back() + blockSize, blockSize)) << "never handed out";
        for (size_t i = 0; i < blocks.size(); i += 2)
            pool.Deallocate(blocks[i]);
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            if (i % 2 == 1)
            {
                EXPECT_TRUE(IsAddressable(blocks[i], blockSize)) << blockSize << " live " << i;
            }
            else if (blockSize % 8 == 0)
            {
                // Skipped for 12-byte blocks: freed block 2 covers bytes 24 to 36 and live block 3
                // starts at 36, so granule 32 to 40 must stay addressable.
                EXPECT_TRUE(IsWhollyPoisoned(blocks[i], blockSize)) << blockSize << " freed " << i;
            }
        }
        char* reused = static_cast<char*>(pool.Allocate());
        EXPECT_TRUE(IsAddressable(reused, blockSize));
        std::memset(reused, 0x7E, blockSize);
    }
}
