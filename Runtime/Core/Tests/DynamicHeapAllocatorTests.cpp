#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Core/DynamicHeapAllocator.h"
#include "Runtime/Core/Tests/AddressSanitizerQueries.h"
#include "Runtime/Core/Tests/LogCapture.h"

namespace dynamicheaptests
{
constexpr uint32_t kFallbackPoolSize = 1024 * 1024;

bool IsAligned(const void* block, size_t alignment)
{
    return reinterpret_cast<uintptr_t>(block) % alignment == 0;
}
}

using namespace dynamicheaptests;

TEST(DynamicHeapAllocator, ReleasedRegionsAreKeptForTheNextPoolsUntilAFrameLeavesThemUnused)
{
    DynamicHeapAllocator heap(kFallbackPoolSize, 0, true, "heap");
    void* first = heap.Allocate(100, 16);
    ASSERT_NE(first, nullptr);
    heap.Deallocate(first);
    // Released as far as the statistics go; the region stays as a spare.
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetSpareRegionCount(), 1);

    // The next pool is made in it.
    void* second = heap.Allocate(100, 16);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(heap.GetSpareRegionCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), kFallbackPoolSize);
    EXPECT_EQ(heap.CountHeapErrors(), 0);
    heap.Deallocate(second);
    EXPECT_EQ(heap.GetSpareRegionCount(), 1);

    // A spare taken since the last maintenance is kept through the next one;
    // one left unused through a whole frame goes back.
    heap.FrameMaintenance(false);
    EXPECT_EQ(heap.GetSpareRegionCount(), 1);
    heap.FrameMaintenance(false);
    EXPECT_EQ(heap.GetSpareRegionCount(), 0);

    // No more than a few are kept; shutting down gives them all back.
    // Blocks just under the large size: a few to a pool.
    std::vector<void*> blocks;
    while (heap.GetPoolCount() < 8 && blocks.size() < 64)
    {
        blocks.push_back(heap.Allocate(200 * 1024, 16));
        ASSERT_NE(blocks.back(), nullptr);
    }
    ASSERT_EQ(heap.GetPoolCount(), 8);
    for (void* block : blocks)
        heap.Deallocate(block);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_GT(heap.GetSpareRegionCount(), 0);
    EXPECT_LT(heap.GetSpareRegionCount(), 8);
    EXPECT_EQ(heap.CountHeapErrors(), 0);
    heap.FrameMaintenance(true);
    EXPECT_EQ(heap.GetSpareRegionCount(), 0);
}

TEST(DynamicHeapAllocator, PaddedSizeIsRoundedToListGranularity)
{
    struct Case
    {
        size_t size, alignment, padded;
    };
    const Case cases[] = {
        {100, 16, 120},  // 119 rounded to 2
        {1, 16, 20},     // 20 is below 32: unrounded
        {9, 16, 28},
        {1000, 16, 1024},   // 1019 rounded to 16
        {1000, 64, 1088},   // 1067 rounded to 32
    };
    for (const Case& c : cases)
        EXPECT_EQ(DynamicHeapAllocator::GetPaddedSize(c.size, c.alignment), c.padded) << c.size << "/" << c.alignment;
}

TEST(DynamicHeapAllocator, FirstRequestCreatesPoolAndLastFreeReleasesIt)
{
    DynamicHeapAllocator heap(kFallbackPoolSize, 0, true, "ALLOC_FALLBACK");
    void* block = heap.Allocate(100, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(IsAligned(block, 16));
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetReservedBytes(), kFallbackPoolSize);
    EXPECT_EQ(heap.GetAllocatedBytes(), 100u);
    EXPECT_EQ(heap.GetOverheadBytes(), 19u);
    EXPECT_EQ(heap.GetBlockSize(block), 100u);
    EXPECT_EQ(heap.FindBlockHeader(block), block);
    EXPECT_TRUE(heap.Contains(block));

    heap.Deallocate(block);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
    EXPECT_EQ(heap.GetLiveBlockCount(), 0);
    EXPECT_FALSE(heap.Contains(block));
}

TEST(DynamicHeapAllocator, QuarterOfPoolSizeOrMoreIsLargeAllocation)
{
    DynamicHeapAllocator heap(kFallbackPoolSize, 0, true, "ALLOC_FALLBACK");
    void* small = heap.Allocate(100, 16);
    const size_t reservedWithPool = heap.GetReservedBytes();

    for (size_t size : {size_t(262144), size_t(300000)})
    {
        char* large = static_cast<char*>(heap.Allocate(size, 64));
        ASSERT_NE(large, nullptr);
        EXPECT_TRUE(IsAligned(large, 64));
        EXPECT_EQ(heap.GetPoolCount(), 1) << size;
        EXPECT_EQ(heap.GetLargeAllocationCount(), 1);
        EXPECT_EQ(heap.GetReservedBytes(), reservedWithPool + size);
        EXPECT_TRUE(heap.Contains(large));
        EXPECT_FALSE(heap.Contains(large + 16));
        std::memset(large, 1, size);
        heap.Deallocate(large);
        EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
        EXPECT_EQ(heap.GetReservedBytes(), reservedWithPool);
    }
    heap.Deallocate(small);
}

TEST(DynamicHeapAllocator, SmallRequestThresholdChoosesPoolList)
{
    DynamicHeapAllocator heap(64 * 1024, 128, true, "split");
    void* small = heap.Allocate(64, 16);   // padded 84: first list
    void* large = heap.Allocate(512, 16);  // padded 544: second list
    EXPECT_EQ(heap.GetPoolCount(), 2);
    EXPECT_TRUE(heap.IsInFrontPool(small, 84));
    EXPECT_TRUE(heap.IsInFrontPool(large, 544));
    EXPECT_FALSE(heap.IsInFrontPool(small, 544));
    heap.Deallocate(small);
    heap.Deallocate(large);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}

TEST(DynamicHeapAllocator, OlderPoolThatCanServeMovesToFront)
{
    // 64 KiB pools hold three 16,000-byte blocks each.
    DynamicHeapAllocator heap(64 * 1024, 0, true, "pools");
    const size_t size = 16000;
    std::vector<void*> olderPool;
    for (int i = 0; i < 3; ++i)
        olderPool.push_back(heap.Allocate(size, 16));
    void* newer = heap.Allocate(size, 16);
    ASSERT_EQ(heap.GetPoolCount(), 2);
    void* newerSecond = heap.Allocate(size, 16);
    void* newerThird = heap.Allocate(size, 16);
    ASSERT_EQ(heap.GetPoolCount(), 2);
    EXPECT_TRUE(heap.IsInFrontPool(newer, 0));

    // Only the older pool has a hole big enough now.
    heap.Deallocate(olderPool[1]);
    void* refill = heap.Allocate(size, 16);
    EXPECT_EQ(heap.GetPoolCount(), 2);
    EXPECT_EQ(heap.FindPool(refill), heap.FindPool(olderPool[0]));
    EXPECT_TRUE(heap.IsInFrontPool(olderPool[0], 0));

    for (void* block : {olderPool[0], olderPool[2], newer, newerSecond, newerThird, refill})
        heap.Deallocate(block);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}

TEST(DynamicHeapAllocator, HoleFreedInAFullOlderPoolIsFoundBeforeANewPool)
{
    // Blocks above the cache's largest class go straight back to their pool.
    DynamicHeapAllocator heap(1024 * 1024, 0, true, "pools");
    const size_t size = 40000;
    std::vector<void*> blocks;
    while (heap.GetPoolCount() < 3)
        blocks.push_back(heap.Allocate(size, 16));
    // The last block opened a third pool: both older pools are full.
    heap.Deallocate(blocks.back());
    blocks.pop_back();
    ASSERT_EQ(heap.GetPoolCount(), 2);

    for (size_t hole : {size_t(0), blocks.size() / 2 + 1})
    {
        DynamicHeapAllocator::HeapPool* pool = heap.FindPool(blocks[hole]);
        heap.Deallocate(blocks[hole]);
        blocks[hole] = heap.Allocate(size, 16);
        EXPECT_EQ(heap.GetPoolCount(), 2) << hole;
        EXPECT_EQ(heap.FindPool(blocks[hole]), pool) << hole;
    }
    EXPECT_EQ(heap.CountHeapErrors(), 0);
    for (void* block : blocks)
        heap.Deallocate(block);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}

TEST(DynamicHeapAllocator, PoolOfAnyAddressIsFoundAcrossPoolsAndReleases)
{
    // Five 64 KiB pools of three 16,000-byte blocks each; then the pools are
    // released in an order that leaves gaps in the address index.
    DynamicHeapAllocator heap(64 * 1024, 0, true, "index");
    std::vector<char*> blocks;
    for (int i = 0; i < 15; ++i)
        blocks.push_back(static_cast<char*>(heap.Allocate(16000, 16)));
    ASSERT_EQ(heap.GetPoolCount(), 5);

    auto checkLive = [&](const std::vector<bool>& live) {
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            EXPECT_EQ(heap.Contains(blocks[i]), live[i]) << i;
            if (!live[i])
                continue;
            DynamicHeapAllocator::HeapPool* pool = heap.FindPool(blocks[i]);
            ASSERT_NE(pool, nullptr) << i;
            EXPECT_EQ(heap.FindPool(blocks[i] + 15999), pool) << i;
            EXPECT_EQ(heap.FindPool(blocks[i / 3 * 3]), pool) << i;  // the pool's first block
        }
    };
    std::vector<bool> live(blocks.size(), true);
    checkLive(live);

    for (int pool : {2, 0, 4, 1})
    {
        for (int j = 0; j < 3; ++j)
        {
            heap.Deallocate(blocks[pool * 3 + j]);
            live[pool * 3 + j] = false;
        }
        checkLive(live);
        EXPECT_EQ(heap.FindPool(blocks[pool * 3]), nullptr) << pool;
    }
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.CountHeapErrors(), 0);
    for (int j = 9; j < 12; ++j)
        heap.Deallocate(blocks[j]);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.FindPool(blocks[9]), nullptr);
}

TEST(DynamicHeapAllocator, FreeingForeignOrStalePointerLogsAndChangesNothing)
{
    DynamicHeapAllocator heap(64 * 1024, 0, true, "strict");
    char* block = static_cast<char*>(heap.Allocate(200, 16));
    char* other = static_cast<char*>(heap.Allocate(200, 16));
    int onStack = 0;
    alignas(16) char local[64] = {};

    struct Case
    {
        const char* what;
        void* pointer;
    };
    const Case foreign[] = {{"stack", &onStack}, {"interior", block + 16}, {"local buffer", local + 16}};
    for (const Case& c : foreign)
    {
        EXPECT_FALSE(heap.Contains(c.pointer)) << c.what;
        LogCapture capture;
        heap.Deallocate(c.pointer);
        EXPECT_TRUE(capture.Contains("Could not find reallocpointer in LargeAllocationlist")) << c.what;
        EXPECT_EQ(heap.GetAllocatedBytes(), 400u) << c.what;
        EXPECT_EQ(heap.GetLiveBlockCount(), 2) << c.what;
    }

    // A second free of the same block is caught as well.
    heap.Deallocate(block);
    {
        LogCapture capture;
        heap.Deallocate(block);
        EXPECT_TRUE(capture.Contains("Could not find reallocpointer"));
        EXPECT_EQ(heap.Reallocate(block, 300, 16), nullptr);
    }
    EXPECT_EQ(heap.CountHeapErrors(), 0);
    EXPECT_EQ(heap.GetLiveBlockCount(), 1);
    heap.Deallocate(other);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}

TEST(DynamicHeapAllocator, TryDeallocateFreesItsOwnBlocksAndRefusesAnyOtherPointerQuietly)
{
    DynamicHeapAllocator heap(64 * 1024, 0, true, "try");
    char* small = static_cast<char*>(heap.Allocate(200, 16));
    char* kept = static_cast<char*>(heap.Allocate(200, 16));
    char* large = static_cast<char*>(heap.Allocate(32 * 1024, 16));
    ASSERT_EQ(heap.GetLargeAllocationCount(), 1);
    int onStack = 0;

    struct Case
    {
        const char* what;
        void* pointer;
    };
    const Case foreign[] = {{"null", nullptr}, {"stack", &onStack}, {"interior", small + 16}, {"inside the large block", large + 64}};
    for (const Case& c : foreign)
    {
        LogCapture capture;
        EXPECT_FALSE(heap.TryDeallocate(c.pointer)) << c.what;
        EXPECT_TRUE(capture.Lines().empty()) << c.what;
        EXPECT_EQ(heap.GetLiveBlockCount(), 3) << c.what;
    }

    EXPECT_TRUE(heap.TryDeallocate(small));
    EXPECT_TRUE(heap.TryDeallocate(large));
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
    EXPECT_EQ(heap.GetLiveBlockCount(), 1);
    EXPECT_EQ(heap.GetAllocatedBytes(), 200u);
    {
        LogCapture capture;
        EXPECT_FALSE(heap.TryDeallocate(small)) << "a second free";
        EXPECT_TRUE(capture.Lines().empty());
    }
    EXPECT_TRUE(heap.TryDeallocate(kept));
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.CountHeapErrors(), 0);
}

TEST(DynamicHeapAllocator, ReallocateKeepsContentAcrossAlignmentsAndPlaces)
{
    DynamicHeapAllocator heap(64 * 1024, 0, true, "realloc");
    struct Step
    {
        size_t size, alignment;
    };
    // Grow in the pool, change alignment (a shrink that also drops the
    // alignment pad must not cut off the kept bytes), become large, shrink back.
    const Step steps[] = {{48, 16},  {400, 16},   {400, 64}, {900, 32}, {900, 512},
                          {700, 16}, {20000, 16}, {30, 128}, {3000, 16}};
    unsigned char* block = static_cast<unsigned char*>(heap.Allocate(steps[0].size, steps[0].alignment));
    size_t size = steps[0].size;
    for (size_t i = 0; i < size; ++i)
        block[i] = static_cast<unsigned char>(i * 7);
    for (const Step& step : steps)
    {
        block = static_cast<unsigned char*>(heap.Reallocate(block, step.size, step.alignment));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(IsAligned(block, step.alignment)) << step.size;
        EXPECT_EQ(heap.GetBlockSize(block), step.size);
        EXPECT_TRUE(heap.Contains(block));
        size_t kept = size < step.size ? size : step.size;
        for (size_t j = 0; j < kept; ++j)
            ASSERT_EQ(block[j], static_cast<unsigned char>(j * 7)) << step.size << " at " << j;
        for (size_t j = kept; j < step.size; ++j)
            block[j] = static_cast<unsigned char>(j * 7);
        size = step.size;
        EXPECT_EQ(heap.GetAllocatedBytes(), size);
        EXPECT_EQ(heap.GetLiveBlockCount(), 1);
    }
    EXPECT_EQ(heap.CountHeapErrors(), 0);
    heap.Deallocate(block);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(DynamicHeapAllocator, UsedHistogramAddsAndFreeHistogramResets)
{
    DynamicHeapAllocator heap(64 * 1024, 0, true, "histogram");
    void* a = heap.Allocate(100, 16);  // TLSF block 120: bucket 6
    void* b = heap.Allocate(1000, 16); // 1024: bucket 10
    int32_t used[8] = {};
    heap.GetUsedBlockHistogram(used, 8);
    heap.GetUsedBlockHistogram(used, 8);
    EXPECT_EQ(used[6], 2);
    EXPECT_EQ(used[7], 2);  // 1024 lands in the last bucket
    int32_t freeCounts[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    heap.GetFreeBlockHistogram(freeCounts, 8);
    EXPECT_EQ(freeCounts[7], 1);  // the tail of the pool
    EXPECT_EQ(freeCounts[0] + freeCounts[6], 0);
    heap.Deallocate(a);
    heap.Deallocate(b);
}

TEST(DynamicHeapAllocator, RandomisedMixedWorkloadKeepsEveryBlockIntact)
{
    struct Live
    {
        unsigned char* block;
        size_t size;
        uint8_t seed;
    };
    auto fill = [](const Live& live) {
        for (size_t i = 0; i < live.size; ++i)
            live.block[i] = static_cast<unsigned char>(live.seed + i * 31);
    };
    auto intact = [](const Live& live) {
        for (size_t i = 0; i < live.size; ++i)
            if (live.block[i] != static_cast<unsigned char>(live.seed + i * 31))
                return false;
        return true;
    };

    DynamicHeapAllocator heap(256 * 1024, 512, true, "stress");
    std::mt19937 random(20240611);
    std::vector<Live> live;
    const size_t alignments[] = {16, 16, 16, 32, 64, 256};
    auto randomSize = [&]() -> size_t {
        switch (random() % 10)
        {
            case 0: return random() % 100000;    // often large
            case 1:
            case 2: return random() % 4096;
            default: return random() % 256;
        }
    };

    for (int step = 0; step < 20000; ++step)
    {
        unsigned action = random() % 10;
        if (live.empty() || action < 5)
        {
            size_t alignment = alignments[random() % 6];
            Live added{static_cast<unsigned char*>(heap.Allocate(randomSize(), alignment)), 0, uint8_t(random())};
            ASSERT_NE(added.block, nullptr);
            ASSERT_TRUE(IsAligned(added.block, alignment));
            added.size = heap.GetBlockSize(added.block);
            fill(added);
            live.push_back(added);
        }
        else if (action < 8)
        {
            size_t index = random() % live.size();
            ASSERT_TRUE(intact(live[index])) << "step " << step;
            ASSERT_TRUE(heap.Contains(live[index].block));
            heap.Deallocate(live[index].block);
            live[index] = live.back();
            live.pop_back();
        }
        else
        {
            Live& changed = live[random() % live.size()];
            ASSERT_TRUE(intact(changed)) << "step " << step;
            size_t newSize = randomSize();
            size_t kept = changed.size < newSize ? changed.size : newSize;
            changed.block = static_cast<unsigned char*>(heap.Reallocate(changed.block, newSize, 16));
            ASSERT_NE(changed.block, nullptr);
            changed.size = kept;
            ASSERT_TRUE(intact(changed)) << "step " << step;
            changed.size = newSize;
            fill(changed);
        }
        if (step % 1000 == 0)
        {
            ASSERT_EQ(heap.CountHeapErrors(), 0) << "step " << step;
        }
    }

    size_t expectedBytes = 0;
    for (const Live& block : live)
        expectedBytes += block.size;
    EXPECT_EQ(heap.GetAllocatedBytes(), expectedBytes);
    EXPECT_EQ(heap.GetLiveBlockCount(), static_cast<int>(live.size()));
    for (const Live& block : live)
    {
        ASSERT_TRUE(intact(block));
        heap.Deallocate(block.block);
    }
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
}

TEST(DynamicHeapAllocator, LockedHeapServesSeveralThreads)
{
    DynamicHeapAllocator heap(128 * 1024, 0, true, "shared");
    auto worker = [&heap](unsigned seed, bool* ok) {
        std::mt19937 random(seed);
        std::vector<std::pair<unsigned char*, unsigned char>> mine;
        for (int i = 0; i < 3000; ++i)
        {
            if (mine.size() < 64 && random() % 3 != 0)
            {
                unsigned char tag = static_cast<unsigned char>(random());
                auto* block = static_cast<unsigned char*>(heap.Allocate(64, 16));
                std::memset(block, tag, 64);
                mine.emplace_back(block, tag);
            }
            else if (!mine.empty())
            {
                auto [block, tag] = mine.back();
                mine.pop_back();
                for (int j = 0; j < 64; ++j)
                    if (block[j] != tag)
                        *ok = false;
                heap.Deallocate(block);
            }
        }
        for (auto& entry : mine)
            heap.Deallocate(entry.first);
    };
    bool ok[4] = {true, true, true, true};
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < 4; ++i)
        threads.emplace_back(worker, 100 + i, &ok[i]);
    for (std::thread& thread : threads)
        thread.join();
    for (bool result : ok)
        EXPECT_TRUE(result);
    EXPECT_EQ(heap.GetLiveBlockCount(), 0);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}

TEST(DynamicHeapAllocator, FreedBlocksAreReusedAndGoBackWithTheirPool)
{
    DynamicHeapAllocator heap(kFallbackPoolSize, 0, true, "cache");
    void* a = heap.Allocate(100, 16);
    void* b = heap.Allocate(100, 16);
    void* c = heap.Allocate(3000, 16);
    ASSERT_EQ(heap.GetPoolCount(), 1);

    // A freed block waits in the thread's cache and serves the next request
    // of its size class; it is not live meanwhile.
    heap.Deallocate(a);
    EXPECT_EQ(heap.GetCachedBlockCount(), 1);
    EXPECT_FALSE(heap.Contains(a));
    EXPECT_EQ(heap.GetLiveBlockCount(), 2);
    EXPECT_EQ(heap.GetAllocatedBytes(), 3100u);
    void* again = heap.Allocate(90, 16);
    EXPECT_EQ(again, a);
    EXPECT_EQ(heap.GetBlockSize(again), 90u);
    EXPECT_EQ(heap.GetCachedBlockCount(), 0);
    EXPECT_EQ(heap.CountHeapErrors(), 0);

    // Freeing the pool's last live block gives its cached blocks back and
    // releases it at once.
    heap.Deallocate(again);
    heap.Deallocate(c);
    EXPECT_EQ(heap.GetCachedBlockCount(), 2);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    heap.Deallocate(b);
    EXPECT_EQ(heap.GetCachedBlockCount(), 0);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
}

TEST(DynamicHeapAllocator, BlocksFreedOnAnotherThreadReturnToTheirPool)
{
    DynamicHeapAllocator heap(64 * 1024, 0, true, "handover");
    std::vector<char*> blocks;
    for (int i = 0; i < 30; ++i)
    {
        blocks.push_back(static_cast<char*>(heap.Allocate(200 + i, 16)));
        std::memset(blocks.back(), i, 200 + i);
    }
    int pools = heap.GetPoolCount();
    // Another thread frees them: each stops being live at once, and the
    // statistics count it at once.
    std::thread([&] {
        for (char* block : blocks)
        {
            heap.Deallocate(block);
            EXPECT_FALSE(heap.Contains(block));
        }
        EXPECT_EQ(heap.GetLiveBlockCount(), 0);
        EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
    }).join();
    // The pools belong to this thread: it takes the blocks back on its next
    // call, and the emptied pools go.
    EXPECT_EQ(heap.GetPoolCount(), pools);
    void* next = heap.Allocate(50, 16);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    heap.Deallocate(next);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(DynamicHeapAllocator, HeapOfAnEndedThreadIsEmptiedAndTakenOver)
{
    DynamicHeapAllocator heap(64 * 1024, 0, true, "ended");
    void* mine = heap.Allocate(100, 16);
    std::vector<void*> left;
    std::thread([&] {
        for (int i = 0; i < 10; ++i)
            left.push_back(heap.Allocate(1000, 16));
        for (int i = 0; i < 5; ++i)
            heap.Allocate(500, 16);
        // Cached blocks go back to their pool when the thread ends.
        heap.Deallocate(heap.Allocate(700, 16));
        EXPECT_EQ(heap.GetCachedBlockCount(), 1);
    }).join();
    EXPECT_EQ(heap.GetPoolCount(), 2);
    EXPECT_EQ(heap.GetLiveBlockCount(), 16);

    // Freed here, after their thread ended: returned under the lock.
    for (void* block : left)
        heap.Deallocate(block);
    EXPECT_EQ(heap.GetLiveBlockCount(), 6);
    EXPECT_EQ(heap.GetPoolCount(), 2);
    EXPECT_EQ(heap.CountHeapErrors(), 0);

    // The next thread takes the ended thread's heap over, with its pool.
    void* adopted = nullptr;
    std::thread([&] { adopted = heap.Allocate(100, 16); }).join();
    EXPECT_EQ(heap.GetPoolCount(), 2);
    EXPECT_TRUE(heap.Contains(adopted));
    heap.Deallocate(adopted);
    heap.Deallocate(mine);
    EXPECT_EQ(heap.GetLiveBlockCount(), 5);
    EXPECT_EQ(heap.GetPoolCount(), 1);
}

TEST(DynamicHeapAllocator, BlocksPassedBetweenThreadsStayIntact)
{
    // Producers allocate and fill blocks, consumers on other threads check
    // and free them, while the producers keep allocating.
    DynamicHeapAllocator heap(256 * 1024, 0, true, "passing");
    constexpr int kPairs = 3;
    constexpr int kBlocks = 4000;
    struct Mailbox
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::pair<unsigned char*, size_t>> blocks;
        bool done = false;
    };
    Mailbox mailboxes[kPairs];
    std::atomic<int> damaged{0};
    std::vector<std::thread> threads;
    for (int pair = 0; pair < kPairs; ++pair)
    {
        Mailbox& mailbox = mailboxes[pair];
        threads.emplace_back([&heap, &mailbox, pair] {
            std::mt19937 random(pair);
            for (int i = 0; i < kBlocks; ++i)
            {
                size_t size = 16 + random() % (i % 50 == 0 ? 20000 : 600);
                auto* block = static_cast<unsigned char*>(heap.Allocate(size, 16));
                for (size_t j = 0; j < size; ++j)
                    block[j] = static_cast<unsigned char>(size + j);
                std::lock_guard<std::mutex> lock(mailbox.mutex);
                mailbox.blocks.emplace_back(block, size);
                mailbox.changed.notify_one();
            }
            std::lock_guard<std::mutex> lock(mailbox.mutex);
            mailbox.done = true;
            mailbox.changed.notify_one();
        });
        threads.emplace_back([&heap, &mailbox, &damaged] {
            for (;;)
            {
                std::vector<std::pair<unsigned char*, size_t>> taken;
                {
                    std::unique_lock<std::mutex> lock(mailbox.mutex);
                    mailbox.changed.wait(lock, [&] { return mailbox.done || !mailbox.blocks.empty(); });
                    if (mailbox.blocks.empty() && mailbox.done)
                        return;
                    taken.swap(mailbox.blocks);
                }
                for (auto [block, size] : taken)
                {
                    for (size_t j = 0; j < size; ++j)
                        if (block[j] != static_cast<unsigned char>(size + j))
                        {
                            damaged++;
                            break;
                        }
                    heap.Deallocate(block);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(damaged.load(), 0);
    EXPECT_EQ(heap.GetLiveBlockCount(), 0);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
    // Every thread ended: the blocks handed over were taken back, and every
    // pool went with its last block.
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(DynamicHeapAllocatorDeathTest, ReadOfAFreedObjectInAPoolIsReported)
{
    if (!addresssanitizerqueries::kAvailable)
        GTEST_SKIP() << "needs AddressSanitizer";
    struct EngineObject
    {
        int instanceID;
        float position[3];
    };
    DynamicHeapAllocator heap(64 * 1024, 0, true, "objects");
    // A live block keeps the pool; freeing the object must not release it.
    void* keeper = heap.Allocate(32, 16);
    EngineObject* object = new (heap.Allocate(sizeof(EngineObject), 16)) EngineObject{12, {1, 2, 3}};
    ASSERT_TRUE(heap.IsInFrontPool(object, DynamicHeapAllocator::GetPaddedSize(sizeof(EngineObject), 16)));
    heap.Deallocate(object);
    EXPECT_TRUE(addresssanitizerqueries::IsWhollyPoisoned(object, sizeof(EngineObject)));
    EXPECT_DEATH(
        {
            volatile int id = object->instanceID;
            (void)id;
        },
        "use-after-poison");

    void* reused = heap.Allocate(sizeof(EngineObject), 16);
    EXPECT_TRUE(addresssanitizerqueries::IsAddressable(reused, sizeof(EngineObject)));
    heap.Deallocate(reused);
    heap.Deallocate(keeper);
}
