#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Core/BlockAllocator.h"

TEST(BlockAllocator, BumpsWithinABlockAndHonoursAlignment)
{
    BlockAllocator allocator(kMemTerrain);
    EXPECT_EQ(allocator.GetBlockCount(), 0);
    char* first = static_cast<char*>(allocator.Allocate(3, 1));
    char* second = static_cast<char*>(allocator.Allocate(8, 16));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % 16, 0u);
    EXPECT_GE(second, first + 3);
    EXPECT_LT(second, first + 3 + 16);
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    std::memset(second, 0x5a, 8);
}

TEST(BlockAllocator, ChainsBlocksAndLargeRequestsGetABlockOfTheirOwnSize)
{
    BlockAllocator allocator(kMemTerrain);
    for (int i = 0; i < 3; ++i)
        std::memset(allocator.Allocate(4000, 4), i, 4000);
    EXPECT_EQ(allocator.GetBlockCount(), 2);  // two 4000-byte pieces fit in 8192, the third does not
    char* big = static_cast<char*>(allocator.Allocate(20000, 8));
    std::memset(big, 1, 20000);  // the whole request is addressable
    EXPECT_EQ(allocator.GetBlockCount(), 3);
}

TEST(BlockAllocator, ResetKeepsAndRewindsOnlyTheFirstBlock)
{
    BlockAllocator allocator(kMemTerrain);
    void* first = allocator.Allocate(16, 16);
    allocator.Allocate(9000, 16);
    allocator.Allocate(9000, 16);
    EXPECT_EQ(allocator.GetBlockCount(), 3);
    allocator.Reset();
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    EXPECT_EQ(allocator.Allocate(16, 16), first);
}
