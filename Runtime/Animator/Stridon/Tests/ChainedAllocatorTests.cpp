/*
 * Tests how the chained allocator sizes and adds blocks, what it refuses, and that data linked by
 * offsets still works after a byte copy. The block size given at construction applies to ordinary
 * growth, while a reservation or a larger request gets a block of its own size. The pointer tests
 * build small linked records in such blocks and check the stored distances as well as the targets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/ChainedAllocator.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"

using stridon::BlobArray;
using stridon::OffsetPtr;
using stridon::memory::ChainedAllocator;

namespace
{
bool IsAligned(const void* address, size_t alignment)
{
    return reinterpret_cast<uintptr_t>(address) % alignment == 0;
}
}  // namespace

TEST(ChainedAllocatorTest, AReservationOfTheExactSizeIsFilledByOneBlock)
{
    ChainedAllocator allocator(4096);
    EXPECT_TRUE(allocator.Reserve(0));
    EXPECT_EQ(allocator.GetBlockCount(), 0u) << "reserving nothing allocates nothing";

    // 48 + 16 + 16 + 64 bytes, each a multiple of its alignment, so they pack without gaps; the
    // last one fills the block to its final byte.
    ASSERT_TRUE(allocator.Reserve(144));
    ASSERT_EQ(allocator.GetBlockCount(), 1u);
    // The reserved block has the size asked for and is not rounded up to the 4096 of ordinary
    // growth.
    EXPECT_EQ(allocator.GetBlockCapacity(0), 144u);
    uint8_t* first = static_cast<uint8_t*>(allocator.Allocate(48, 16));
    uint8_t* second = static_cast<uint8_t*>(allocator.Allocate(16, 8));
    uint8_t* third = static_cast<uint8_t*>(allocator.Allocate(16, 1));
    // The earlier pieces end at 48 + 16 + 16 = 80, a multiple of 16, and 80 + 64 = 144 leaves no
    // byte over.
    uint8_t* fourth = static_cast<uint8_t*>(allocator.Allocate(64, 16));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(IsAligned(first, 16));
    EXPECT_EQ(second, first + 48);
    EXPECT_EQ(third, first + 64);
    EXPECT_EQ(fourth, first + 80);
    EXPECT_EQ(allocator.GetBlockCount(), 1u) << "the reservation held every piece";

    // Past it, the chain grows by a block of the block size.
    uint8_t* spilled = static_cast<uint8_t*>(allocator.Allocate(4, 4));
    ASSERT_NE(spilled, nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(allocator.GetBlockCapacity(1), 4096u);
    EXPECT_FALSE(spilled >= first && spilled < first + 144);

    // Reset drops both blocks, so the pieces handed out above must not be used after it.
    allocator.Reset();
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
}

TEST(ChainedAllocatorTest, ALargeRequestChainsABlockOfItsOwnAndTheRoomBehindItIsNotUsedAgain)
{
    ChainedAllocator allocator(4096);
    uint8_t* small = static_cast<uint8_t*>(allocator.Allocate(16, 16));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(allocator.GetBlockCapacity(0), 4096u);

    // 10000 bytes exceed the block size of 4096, so the new block is made exactly as large as the
    // request.
    uint8_t* large = static_cast<uint8_t*>(allocator.Allocate(10000, 16));
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(IsAligned(large, 16));
    ASSERT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(allocator.GetBlockCapacity(1), 10000u);
    std::memset(large, 0x5A, 10000);  // the whole piece is usable

    // The first block still has 4096 - 16 = 4080 bytes free, but only the newest block is tried,
    // so a third one is added.
    uint8_t* after = static_cast<uint8_t*>(allocator.Allocate(16, 16));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 3u) << "the large block is full, the first block is behind";
    EXPECT_EQ(allocator.GetBlockCapacity(2), 4096u);
    EXPECT_FALSE(after >= small && after < small + 4096);
}

TEST(ChainedAllocatorTest, BadSizesAndAlignmentsAreRefused)
{
    ChainedAllocator allocator(256);
    // 0, 3 and 12 are not powers of two; 32 is one, but it is refused as too large, while 16 is
    // accepted in the tests above.
    for (size_t alignment : {size_t(0), size_t(3), size_t(12), size_t(32)})
        EXPECT_EQ(allocator.Allocate(8, alignment), nullptr) << alignment;
    // Adding a few dozen bytes to sizes this near the maximum would wrap round to a small number,
    // which must not then pass as a request that fits.
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 8), nullptr);
    EXPECT_FALSE(allocator.Reserve(UINT64_MAX));
    EXPECT_FALSE(allocator.Reserve(UINT64_MAX - 20));
    EXPECT_EQ(allocator.GetBlockCount(), 0u) << "a refused request takes no block";
    EXPECT_NE(allocator.Allocate(8, 8), nullptr) << "and the allocator still works";
}

namespace
{
// Holds both kinds of link, one to another record and one to an array stored outside the record.
struct Node
{
    float value;
    OffsetPtr<Node> next;
    BlobArray<int32_t> numbers;
};
}  // namespace

TEST(OffsetPtrTest, OffsetsSurviveCopyingTheBlobWhole)
{
    ChainedAllocator allocator(1024);
    // One reserved block keeps both nodes and the array together; spread over several blocks, they
    // could not be copied as one span.
    ASSERT_TRUE(allocator.Reserve(512));
    Node* root = new (allocator.Allocate(sizeof(Node), 8)) Node();
    Node* child = new (allocator.Allocate(sizeof(Node), 8)) Node();
    root->value = 1.5f;
    child->value = 2.5f;
    root->next.Set(child);
    ASSERT_TRUE(child->numbers.Allocate(allocator, 3));
    child->numbers[0] = 7;
    child->numbers[1] = 8;
    child->numbers[2] = 9;

    // The blob copied byte for byte to another place, then the original overwritten.
    const size_t span = static_cast<size_t>(reinterpret_cast<uint8_t*>(child->numbers.end()) - reinterpret_cast<uint8_t*>(root));
    std::vector<uint8_t> copy(span + 16);
    // Moves the start up to the next multiple of 16: an address ending in 8 shifts by 8, an
    // aligned one by 0. The 16 spare bytes cover the largest shift, 15.
    uint8_t* at = copy.data() + (16 - reinterpret_cast<uintptr_t>(copy.data()) % 16) % 16;
    std::memcpy(at, root, span);
    // With the original zeroed, a link that still led there would read 0 instead of 2.5 or 9.
    std::memset(root, 0, span);

    const Node* moved = reinterpret_cast<const Node*>(at);
    const Node* movedChild = moved->next.Get();
    ASSERT_NE(movedChild, nullptr);
    EXPECT_GE(reinterpret_cast<const uint8_t*>(movedChild), at);
    EXPECT_LT(reinterpret_cast<const uint8_t*>(movedChild), at + span);
    EXPECT_EQ(movedChild->value, 2.5f);
    ASSERT_EQ(movedChild->numbers.size(), 3u);
    EXPECT_EQ(movedChild->numbers[2], 9);
    // The child's link was never set, and a null link stays null wherever it is copied.
    EXPECT_EQ(movedChild->next.Get(), nullptr);
}

TEST(OffsetPtrTest, TheOffsetIsTheDistanceFromThePointerItself)
{
    struct Pair
    {
        OffsetPtr<int32_t> pointer;
        int32_t target;
    } pair{};
    pair.pointer.Set(&pair.target);
    EXPECT_EQ(pair.pointer.GetOffset(), 16);
    EXPECT_EQ(pair.pointer.Get(), &pair.target);
    // Offset 0 stands for null, so a pointer cannot refer to its own address.
    pair.pointer.Set(nullptr);
    EXPECT_EQ(pair.pointer.GetOffset(), 0);
    EXPECT_EQ(pair.pointer.Get(), nullptr);

    BlobArray<int32_t> empty;
    ChainedAllocator allocator(64);
    // An empty allocation reports success, so a null link alone does not mean that memory ran out.
    ASSERT_TRUE(empty.Allocate(allocator, 0));
    EXPECT_TRUE(empty.data.IsNull());
    EXPECT_EQ(allocator.GetBlockCount(), 0u) << "an empty array takes no memory";
}
