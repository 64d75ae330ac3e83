#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Core/Tests/AddressSanitizerQueries.h"
#include "Runtime/Core/TlsfHeap.h"

namespace tlsftests
{
struct WalkedBlock
{
    char* address;
    size_t size;
    bool used;
};

void Collect(void* block, size_t size, bool used, void* user)
{
    static_cast<std::vector<WalkedBlock>*>(user)->push_back(WalkedBlock{static_cast<char*>(block), size, used});
}

std::vector<WalkedBlock> Walk(TlsfHeap* heap)
{
    std::vector<WalkedBlock> blocks;
    heap->Walk(Collect, &blocks);
    return blocks;
}

class TlsfHeapTest : public ::testing::Test
{
protected:
    static constexpr size_t kRegionSize = 64 * 1024;
    void SetUp() override
    {
        m_Region = std::aligned_alloc(16, kRegionSize);
        m_Heap = TlsfHeap::Create(m_Region, kRegionSize);
        ASSERT_NE(m_Heap, nullptr);
    }
    void TearDown() override { std::free(m_Region); }

    void* m_Region = nullptr;
    TlsfHeap* m_Heap = nullptr;
};
}

using namespace tlsftests;

TEST(TlsfHeapCreate, RegionBelowMinimumIsRefusedWithMessage)
{
    std::vector<char> region(TlsfHeap::kMinRegionSize + 8);
    void* aligned = region.data() + (8 - reinterpret_cast<uintptr_t>(region.data()) % 8) % 8;

    testing::internal::CaptureStdout();
    EXPECT_EQ(TlsfHeap::Create(aligned, 6575), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "tlsf_create: Pool size must be at least 6576 bytes.\n");

    // The smallest region holds exactly one minimum block.
    TlsfHeap* heap = TlsfHeap::Create(aligned, 6576);
    ASSERT_NE(heap, nullptr);
    void* only = heap->Allocate(TlsfHeap::kMinBlockSize);
    EXPECT_NE(only, nullptr);
    EXPECT_EQ(heap->Allocate(1), nullptr);
    heap->Free(only);
    EXPECT_NE(heap->Allocate(TlsfHeap::kMinBlockSize), nullptr);
    EXPECT_EQ(heap->Check(), 0);
}

TEST_F(TlsfHeapTest, FreshHeapIsOneFreeBlockOfThePoolLessOverhead)
{
    std::vector<WalkedBlock> blocks = Walk(m_Heap);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(blocks[0].size, kRegionSize - TlsfHeap::kControlSize - TlsfHeap::kPoolOverhead);
    EXPECT_EQ(blocks[0].address, static_cast<char*>(m_Region) + TlsfHeap::kControlSize + 8);
}

TEST_F(TlsfHeapTest, SplitsAndMergesFreeNeighboursInAnyOrder)
{
    const size_t whole = Walk(m_Heap)[0].size;
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}, {1, 2, 0}};
    for (const auto& order : orders)
    {
        void* blocks[3] = {m_Heap->Allocate(100), m_Heap->Allocate(24), m_Heap->Allocate(1000)};
        std::vector<WalkedBlock> walked = Walk(m_Heap);
        ASSERT_EQ(walked.size(), 4u);
        EXPECT_EQ(walked[0].size, 104u);
        EXPECT_EQ(walked[1].size, 24u);
        EXPECT_EQ(walked[2].size, 1000u);
        EXPECT_FALSE(walked[3].used);
        for (int index : order)
        {
            m_Heap->Free(blocks[index]);
            EXPECT_EQ(m_Heap->Check(), 0);
        }
        walked = Walk(m_Heap);
        ASSERT_EQ(walked.size(), 1u) << order[0] << order[1] << order[2];
        EXPECT_EQ(walked[0].size, whole);
    }
}

TEST_F(TlsfHeapTest, BlockLessThan32BytesLargerIsNotSplit)
{
    void* first = m_Heap->Allocate(64);
    void* second = m_Heap->Allocate(64);
    m_Heap->Allocate(64);  // keeps the hole from merging with the tail
    m_Heap->Free(first);
    m_Heap->Free(second);  // a free block of 64 + 8 + 64 = 136 bytes
    void* reused = m_Heap->Allocate(112);  // 24 bytes to spare: handed out whole
    EXPECT_EQ(reused, first);
    EXPECT_EQ(TlsfHeap::GetBlockSize(reused), 136u);
    EXPECT_EQ(m_Heap->Check(), 0);
}

TEST_F(TlsfHeapTest, ReallocateGrowsInPlaceMovesOrRefuses)
{
    char* block = static_cast<char*>(m_Heap->Allocate(100));
    std::memset(block, 0x5A, 100);
    // The tail after it is free: grows in place.
    EXPECT_EQ(m_Heap->Reallocate(block, 4000), block);
    char* fence = static_cast<char*>(m_Heap->Allocate(16));
    // A used neighbour: moves, keeping the content.
    char* moved = static_cast<char*>(m_Heap->Reallocate(block, 8000));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, block);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(moved[i], 0x5A);
    // No room anywhere: null and the block unchanged.
    EXPECT_EQ(m_Heap->Reallocate(moved, kRegionSize), nullptr);
    EXPECT_EQ(moved[99], 0x5A);
    // Shrinking keeps the address and returns the rest.
    EXPECT_EQ(m_Heap->Reallocate(moved, 40), moved);
    EXPECT_EQ(TlsfHeap::GetBlockSize(moved), 40u);
    m_Heap->Free(fence);
    m_Heap->Free(moved);
    EXPECT_EQ(Walk(m_Heap).size(), 1u);
    EXPECT_EQ(m_Heap->Check(), 0);
}

TEST_F(TlsfHeapTest, FoundBlockAlwaysFitsTheRoundedRequest)
{
    // Free blocks of every size in one power-of-two class; each request must
    // get a block at least as large as asked for.
    std::vector<void*> fences;
    std::vector<void*> holes;
    for (size_t size = 1024; size < 2048; size += 56)
    {
        holes.push_back(m_Heap->Allocate(size));
        fences.push_back(m_Heap->Allocate(8));
    }
    for (void* hole : holes)
        m_Heap->Free(hole);
    for (size_t request = 1000; request < 2048; request += 24)
    {
        void* block = m_Heap->Allocate(request);
        if (block == nullptr)
            continue;
        EXPECT_GE(TlsfHeap::GetBlockSize(block), request);
        m_Heap->Free(block);
    }
    EXPECT_EQ(m_Heap->Check(), 0);
}

TEST_F(TlsfHeapTest, FreeLevelsAdmitEveryRequestTheHeapServes)
{
    // Holes of one power-of-two class only, the rest of the pool used up:
    // a request served from that class must not be ruled out by its levels.
    std::vector<void*> holes;
    for (size_t size = 1024; size < 2048; size += 200)
    {
        holes.push_back(m_Heap->Allocate(size));
        ASSERT_NE(m_Heap->Allocate(8), nullptr);
    }
    for (size_t filler : {4096, 256, 24})
        while (m_Heap->Allocate(filler) != nullptr)
        {
        }
    for (void* hole : holes)
        m_Heap->Free(hole);

    int served = 0;
    for (size_t request = 16; request < 4096; request += 40)
    {
        uint32_t levels = m_Heap->GetFreeLevels();
        void* block = m_Heap->Allocate(request);
        if (block == nullptr)
            continue;
        ++served;
        EXPECT_NE(levels & TlsfHeap::LevelsThatMayServe(request), 0u) << request;
        m_Heap->Free(block);
    }
    EXPECT_GT(served, 20);
    // Nothing free is large enough for these: no level may serve them.
    EXPECT_EQ(m_Heap->GetFreeLevels() & TlsfHeap::LevelsThatMayServe(8192), 0u);
    EXPECT_EQ(TlsfHeap::LevelsThatMayServe(TlsfHeap::kMaxBlockSize), 0u);
    EXPECT_EQ(m_Heap->Check(), 0);
}

TEST_F(TlsfHeapTest, SplitRemainderKeepsItsListWithOtherBlocksIntact)
{
    // Two free 16,000-byte blocks share a list; cutting 24 bytes off the head
    // leaves a remainder in the same list, in front of the other block.
    char* older = static_cast<char*>(m_Heap->Allocate(16000));
    void* fence = m_Heap->Allocate(8);
    char* newer = static_cast<char*>(m_Heap->Allocate(16000));
    void* fence2 = m_Heap->Allocate(8);
    m_Heap->Free(older);
    m_Heap->Free(newer);

    char* small = static_cast<char*>(m_Heap->Allocate(24));
    EXPECT_EQ(small, newer);
    EXPECT_EQ(m_Heap->Check(), 0);

    // Requests of that list take the remainder, then the older block.
    char* fromRemainder = static_cast<char*>(m_Heap->Allocate(15800));
    EXPECT_GT(fromRemainder, small);
    EXPECT_LT(fromRemainder, newer + 16000);
    EXPECT_EQ(m_Heap->Check(), 0);
    void* fromOlder = m_Heap->Allocate(15800);
    EXPECT_EQ(fromOlder, older);
    EXPECT_EQ(m_Heap->Check(), 0);

    for (void* block : {fromOlder, static_cast<void*>(fromRemainder), static_cast<void*>(small), fence, fence2})
        m_Heap->Free(block);
    EXPECT_EQ(m_Heap->Check(), 0);
    EXPECT_EQ(Walk(m_Heap).size(), 1u);
}

TEST_F(TlsfHeapTest, OnlyPayloadsOfUsedBlocksAreAddressable)
{
    using namespace addresssanitizerqueries;
    if (!kAvailable)
        GTEST_SKIP() << "needs AddressSanitizer";
    char* region = static_cast<char*>(m_Region);
    EXPECT_TRUE(IsWhollyPoisoned(region + TlsfHeap::kControlSize, 4096));

    char* block = static_cast<char*>(m_Heap->Allocate(100));
    char* neighbour = static_cast<char*>(m_Heap->Allocate(64));
    EXPECT_TRUE(IsAddressable(block, 100));
    EXPECT_TRUE(IsWhollyPoisoned(block - 8, 8));  // its header
    m_Heap->Free(block);
    EXPECT_TRUE(IsWhollyPoisoned(block, 100));
    EXPECT_TRUE(IsAddressable(neighbour, 64));

    // Growing in place into the free tail, shrinking back, moving.
    char* grown = static_cast<char*>(m_Heap->Reallocate(neighbour, 3000));
    ASSERT_EQ(grown, neighbour);
    EXPECT_TRUE(IsAddressable(grown, 3000));
    ASSERT_EQ(m_Heap->Reallocate(grown, 200), grown);
    EXPECT_TRUE(IsAddressable(grown, 200));
    EXPECT_TRUE(IsWhollyPoisoned(grown + TlsfHeap::GetBlockSize(grown), 2000));
    // Too large for the hole the first block left: it lands right after.
    char* fence = static_cast<char*>(m_Heap->Allocate(200));
    char* moved = static_cast<char*>(m_Heap->Reallocate(grown, 5000));
    ASSERT_NE(moved, grown);
    EXPECT_TRUE(IsAddressable(moved, 5000));
    EXPECT_TRUE(IsWhollyPoisoned(grown, 200));
    m_Heap->Free(moved);
    m_Heap->Free(fence);

    // The owner gets its region back as plain memory.
    m_Heap->Destroy();
    EXPECT_TRUE(IsAddressable(m_Region, kRegionSize));
}
