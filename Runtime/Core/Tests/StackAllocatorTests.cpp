/*
 * Checks how a StackAllocator places, marks, sweeps and counts blocks inside one buffer, and when
 * it turns to a second allocator for requests that do not fit. The fixture gives each test a fresh
 * 65,536-byte stack with a heap allocator behind it. Block positions are compared with exact
 * offsets from the buffer start, so a change to header size or rounding shows up here at once.
 * Later tests mix the full calls with the inline pair TryAllocateInBuffer and TryReleaseTop, which
 * must leave the same counts and the same free room, and last come blocks queued by another thread
 * for the owner to reclaim.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "Runtime/Core/DynamicHeapAllocator.h"
#include "Runtime/Core/StackAllocator.h"

namespace stackalloctests
{
class StackAllocatorTest : public ::testing::Test
{
protected:
    // Declared before the stack because the stack takes its address: members are built in this
    // order and destroyed in reverse, so the overflow allocator outlives the stack that points to
    // it.
    DynamicHeapAllocator m_Overflow{256 * 1024, 0, true, "overflow"};
    StackAllocator m_Stack{65536, "ALLOC_TEMP_THREAD", &m_Overflow};

    const char* Buffer() const { return m_Stack.GetBufferStart(); }
};

// Rounds up by adding alignment - 1 and clearing the low bits, which works only for powers of two.
// With alignment 16, 116 becomes 131 and then 128, while 128 stays 128.
uintptr_t AlignUp(const void* pointer, uintptr_t alignment)
{
    return (reinterpret_cast<uintptr_t>(pointer) + alignment - 1) & ~(alignment - 1);
}
}

using namespace stackalloctests;

TEST_F(StackAllocatorTest, BlocksStackUpAndOutOfOrderFreesAreReclaimedTogether)
{
    // The fixed offsets below hold only if the buffer itself starts on a 16-byte boundary, so
    // nothing else is worth checking when this fails.
    ASSERT_EQ(reinterpret_cast<uintptr_t>(Buffer()) % 16, 0u);
    char* first = static_cast<char*>(m_Stack.Allocate(100, 16));
    char* second = static_cast<char*>(m_Stack.Allocate(100, 16));
    EXPECT_EQ(first, Buffer() + 16);
    EXPECT_EQ(second, Buffer() + 144);  // first ends at +116, rounded to +128, plus the header
    // Only the requested sizes count here, 100 + 100. The 12 bytes of rounding between the blocks
    // appear neither in this sum nor in the overhead, which is one 16-byte header for each block.
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 200u);
    EXPECT_EQ(m_Stack.GetOverheadBytes(), 32u);
    EXPECT_EQ(m_Stack.GetBlockSize(second), 100u);

    m_Stack.Deallocate(first);  // not the top: only marked
    // The top stays put because the room of the first block lies below a live one. The byte count
    // drops at once all the same, and Contains already denies the marked block.
    EXPECT_EQ(m_Stack.GetTop(), second);
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 100u);
    EXPECT_FALSE(m_Stack.Contains(first));
    EXPECT_TRUE(m_Stack.Contains(second));

    // Releasing the top also sweeps the marked block under it, so one call empties the stack.
    m_Stack.Deallocate(second);
    EXPECT_TRUE(m_Stack.IsEmpty());
    EXPECT_EQ(m_Stack.GetLiveBlockCount(), 0);
    EXPECT_EQ(m_Stack.GetPeakAllocatedBytes(), 200u);
    // Landing on the very first position shows that both blocks gave their room back, not just the
    // second.
    EXPECT_EQ(m_Stack.Allocate(8, 16), Buffer() + 16);
}

// Above 16 the room in front of a block grows to the alignment itself, so that the block stays
// aligned with its header before it. If the buffer starts on a 64-byte boundary, the first block
// sits at +32 and ends at +42; that rounds to +64, and the next block starts at +128.
TEST_F(StackAllocatorTest, LargeAlignmentRaisesTheHeaderRoom)
{
    char* block = static_cast<char*>(m_Stack.Allocate(10, 32));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block), AlignUp(Buffer(), 32) + 32);
    char* next = static_cast<char*>(m_Stack.Allocate(10, 64));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(next), AlignUp(block + 10, 64) + 64);
}

TEST_F(StackAllocatorTest, ContainsAnswersOnlyForLiveBlocks)
{
    // This is the address the first block will get, so the answer must depend on live blocks and
    // not on the buffer range alone.
    EXPECT_FALSE(m_Stack.Contains(Buffer() + 16));  // empty stack owns nothing
    char* low = static_cast<char*>(m_Stack.Allocate(64, 16));
    char* high = static_cast<char*>(m_Stack.Allocate(64, 16));
    EXPECT_TRUE(m_Stack.Contains(low));
    EXPECT_TRUE(m_Stack.Contains(high));
    EXPECT_FALSE(m_Stack.Contains(low + 16));           // inside a block
    EXPECT_FALSE(m_Stack.Contains(high + 200));         // above the top
    EXPECT_FALSE(m_Stack.Contains(nullptr));
    int elsewhere = 0;
    EXPECT_FALSE(m_Stack.Contains(&elsewhere));
    m_Stack.Deallocate(high);
    m_Stack.Deallocate(low);
}

TEST_F(StackAllocatorTest, RequestBeyondTheBufferOverflowsAndIsCounted)
{
    void* inBuffer = m_Stack.Allocate(1000, 16);
    // 70,000 bytes exceed the whole 65,536-byte buffer, so this request would overflow even on an
    // empty stack.
    char* overflow = static_cast<char*>(m_Stack.Allocate(70000, 16));
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(m_Stack.IsInBuffer(overflow));
    EXPECT_TRUE(m_Overflow.Contains(overflow));
    // The stack answers for its overflow blocks too, although they lie outside its buffer; a
    // caller can free them through the stack without knowing where they came from.
    EXPECT_TRUE(m_Stack.Contains(overflow));
    EXPECT_EQ(m_Stack.GetOverflowBytes(), 70000);
    EXPECT_EQ(m_Stack.GetPeakOverflowBytes(), 70000);
    EXPECT_EQ(m_Stack.GetBlockSize(overflow), 70000u);
    // Fills the block to its last byte, so the check at index 69,999 proves that growing it
    // carried over the full old content.
    std::memset(overflow, 3, 70000);

    // The overflow block can grow; its size change is counted.
    overflow = static_cast<char*>(m_Stack.Reallocate(overflow, 80000, 16));
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(overflow[69999], 3);
    // The new size replaces the old one: 80,000, not 150,000. The peak moves up with it and stays
    // there after the block is freed.
    EXPECT_EQ(m_Stack.GetOverflowBytes(), 80000);

    m_Stack.Deallocate(overflow);
    EXPECT_EQ(m_Stack.GetOverflowBytes(), 0);
    EXPECT_EQ(m_Stack.GetPeakOverflowBytes(), 80000);
    EXPECT_EQ(m_Overflow.GetLiveBlockCount(), 0);
    m_Stack.Deallocate(inBuffer);
}

TEST_F(StackAllocatorTest, ReallocateResizesTopInPlaceAndMovesLowerBlocks)
{
    char* lower = static_cast<char*>(m_Stack.Allocate(32, 16));
    std::memset(lower, 7, 32);
    char* top = static_cast<char*>(m_Stack.Allocate(32, 16));
    std::memset(top, 9, 32);

    // The top has free room above it, so it grows from 32 to 4,000 bytes without a copy and keeps
    // its address.
    EXPECT_EQ(m_Stack.Reallocate(top, 4000, 16), top);
    EXPECT_EQ(m_Stack.GetBlockSize(top), 4000u);
    EXPECT_EQ(m_Stack.Reallocate(lower, 16, 16), lower);  // shrinking stays too

    // With the top directly above it, the lower block cannot grow where it is and is copied to a
    // new block above the top. It was cut to 16 bytes just before, so byte 15 is the last one that
    // must survive.
    char* moved = static_cast<char*>(m_Stack.Reallocate(lower, 64, 16));
    EXPECT_GT(moved, top);
    EXPECT_EQ(moved[15], 7);
    EXPECT_FALSE(m_Stack.Contains(lower));  // the old block is marked freed
    // The 16 bytes of the old lower block left the count when it was marked, although its room is
    // still held below the top.
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 4000u + 64u);

    // A top that cannot grow in the buffer moves to the overflow allocator.
    char* big = static_cast<char*>(m_Stack.Reallocate(moved, 100000, 16));
    EXPECT_FALSE(m_Stack.IsInBuffer(big));
    EXPECT_EQ(big[15], 7);
    m_Stack.Deallocate(big);
    // The lower block marked earlier is swept together with this one, which is why the stack ends
    // up empty.
    m_Stack.Deallocate(top);
    EXPECT_TRUE(m_Stack.IsEmpty());
}

TEST_F(StackAllocatorTest, FrameMaintenanceGrowsAnEmptyStackThatOverflowed)
{
    void* overflow = m_Stack.Allocate(70000, 16);
    // Growing replaces the buffer, so it has to wait until no block is live, neither in the
    // overflow allocator nor in the buffer. The two refused calls must also keep the overflow
    // peak, because the third one sizes the new buffer from it.
    m_Stack.FrameMaintenance(false);
    EXPECT_EQ(m_Stack.GetBufferSize(), 65536u);  // an overflow block is still live

    m_Stack.Deallocate(overflow);
    void* live = m_Stack.Allocate(16, 16);
    m_Stack.FrameMaintenance(false);
    EXPECT_EQ(m_Stack.GetBufferSize(), 65536u);  // not empty
    m_Stack.Deallocate(live);

    m_Stack.FrameMaintenance(false);
    EXPECT_EQ(m_Stack.GetBufferSize(), 262144u);  // first step at or above 65,536 + 70,000
    EXPECT_EQ(m_Stack.GetReservedBytes(), 262144u);
    // The peak starts over after growth, so the same overflow is not added a second time at the
    // next maintenance.
    EXPECT_EQ(m_Stack.GetPeakOverflowBytes(), 0);
    // 100,000 bytes would not have fitted the old buffer; the new one serves them without
    // overflowing.
    EXPECT_TRUE(m_Stack.IsInBuffer(m_Stack.Allocate(100000, 16)));
}

TEST(StackAllocator, GrowthDoublesUpToOneMebibyteThenAddsOneMebibyte)
{
    // Sizes round up to a power of two as far as 1 MiB and to whole mebibytes beyond it. The row
    // 2097153 tells the two rules apart: it gives 3 MiB, where doubling would give 4 MiB. A size
    // already on a step stays as it is.
    const size_t cases[][2] = {{1, 1}, {3, 4}, {135536, 262144}, {1048576, 1048576}, {1048577, 2097152},
                               {2097153, 3145728}, {5000000, 5242880}};
    for (const auto& c : cases)
        EXPECT_EQ(StackAllocator::GrowBufferSize(c[0]), c[1]) << c[0];
}

TEST_F(StackAllocatorTest, SetBlockSizeOnlyResizesAnEmptyStack)
{
    void* block = m_Stack.Allocate(16, 16);
    // A live block pins the buffer, so the request is dropped and not kept for later: the size is
    // still 65,536 here, and the stack has to be asked again once it is empty.
    m_Stack.SetBlockSize(1024);
    EXPECT_EQ(m_Stack.GetBufferSize(), 65536u);
    m_Stack.Deallocate(block);
    m_Stack.SetBlockSize(262144);
    EXPECT_EQ(m_Stack.GetBufferSize(), 262144u);
    EXPECT_EQ(m_Stack.GetReservedBytes(), 262144u);
    EXPECT_TRUE(m_Stack.IsInBuffer(m_Stack.Allocate(200000, 16)));
}

// The inline paths of the temporary label, mixed with the full ones: the
// counts stay exact while blocks below the top are marked freed, and a
// released top leaves the free room at the end of the block below it as that
// block now is.
TEST_F(StackAllocatorTest, InlinePathsKeepCountsAndPlacementExact)
{
    // Each block in this test has a 16-byte header, so overhead must equal 16 times the live
    // count; a marked block has to leave all three figures together. The step text tells which
    // call failed, since the reported line is in here for all of them.
    auto expectCounts = [this](int live, size_t requested, const char* step) {
        EXPECT_EQ(m_Stack.GetLiveBlockCount(), live) << step;
        EXPECT_EQ(m_Stack.GetAllocatedBytes(), requested) << step;
        EXPECT_EQ(m_Stack.GetOverheadBytes(), 16u * static_cast<size_t>(live)) << step;
    };
    // Offsets follow from 16-byte headers and rounding: the first block covers +16 to +116, the
    // second starts at 128 + 16 = 144 and ends at +184, the third starts at 192 + 16 = 208.
    // Together they request 100 + 40 + 24 = 164 bytes.
    char* a = static_cast<char*>(m_Stack.TryAllocateInBuffer(100));
    char* b = static_cast<char*>(m_Stack.TryAllocateInBuffer(40));
    char* c = static_cast<char*>(m_Stack.TryAllocateInBuffer(24));
    ASSERT_EQ(a, Buffer() + 16);
    ASSERT_EQ(b, Buffer() + 144);
    ASSERT_EQ(c, Buffer() + 208);
    expectCounts(3, 164, "three blocks");

    m_Stack.Deallocate(a);
    expectCounts(2, 64, "the lowest marked freed");
    // The block below the released one is live, so the sweep stops there and the marked lowest
    // block stays in place, already uncounted.
    ASSERT_TRUE(m_Stack.TryReleaseTop(c));
    expectCounts(1, 40, "top released above a marked block");
    char* d = static_cast<char*>(m_Stack.TryAllocateInBuffer(8));
    EXPECT_EQ(d, Buffer() + 208);
    expectCounts(2, 48, "a block on top again");
    ASSERT_TRUE(m_Stack.TryReleaseTop(d));
    // Now the block under the top is the marked one, so this release takes both and the stack is
    // empty with a single live block released.
    ASSERT_TRUE(m_Stack.TryReleaseTop(b));
    EXPECT_TRUE(m_Stack.IsEmpty());
    expectCounts(0, 0, "everything released");
    EXPECT_EQ(m_Stack.GetPeakAllocatedBytes(), 164u);

    char* e = static_cast<char*>(m_Stack.TryAllocateInBuffer(100));
    char* f = static_cast<char*>(m_Stack.TryAllocateInBuffer(100));
    // Shrinking changes only the recorded size while another block sits above. The gap it opens
    // becomes usable when that block goes: the next one then starts at +48 instead of +144.
    ASSERT_EQ(m_Stack.Reallocate(e, 10, 16), e);  // shrunk in place below the top
    ASSERT_TRUE(m_Stack.TryReleaseTop(f));
    expectCounts(1, 10, "top released above a shrunk block");
    EXPECT_EQ(m_Stack.TryAllocateInBuffer(8), Buffer() + 48) << "the shrunk block ends at +26, rounded to +32";
    expectCounts(2, 18, "a block above the shrunk one");
}

// A block whose header does not sit at the rounded end of the block below
// (a wider or a narrower alignment than 16): releasing it leaves the free
// room at that end again, and blocks above it release as usual.
TEST_F(StackAllocatorTest, ReleasingAnUnevenlyPlacedBlockLeavesTheRoomAtTheEndBelow)
{
    const size_t alignments[] = {64, 8};
    for (size_t alignment : alignments)
    {
        char* low = static_cast<char*>(m_Stack.TryAllocateInBuffer(100));
        ASSERT_EQ(low, Buffer() + 16) << alignment;
        char* uneven = static_cast<char*>(m_Stack.Allocate(20, alignment));
        // Mirrors the allocator's rule that the room before a block is at least 16 bytes and
        // otherwise the alignment. For alignment 8, the lower block's end at +116 rounds to +120
        // and the uneven block starts at +136.
        const size_t headerRoom = alignment > 16 ? alignment : 16;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(uneven), AlignUp(low + 100, alignment) + headerRoom) << alignment;
        char* above = static_cast<char*>(m_Stack.TryAllocateInBuffer(8));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(above), AlignUp(uneven + 20, 16) + 16) << alignment;

        ASSERT_TRUE(m_Stack.TryReleaseTop(above));
        // Getting the same address back shows that releasing a block above the uneven one restores
        // the free room exactly.
        EXPECT_EQ(m_Stack.TryAllocateInBuffer(8), above) << alignment;
        ASSERT_TRUE(m_Stack.TryReleaseTop(above));
        ASSERT_TRUE(m_Stack.TryReleaseTop(uneven));
        EXPECT_EQ(m_Stack.GetTop(), low);
        char* again = static_cast<char*>(m_Stack.TryAllocateInBuffer(8));
        EXPECT_EQ(again, Buffer() + 144) << "low ends at +116, rounded to +128; alignment " << alignment;
        ASSERT_TRUE(m_Stack.TryReleaseTop(again));
        ASSERT_TRUE(m_Stack.TryReleaseTop(low));
        // Each pass must end empty, because the next one expects its first block at +16 again.
        EXPECT_TRUE(m_Stack.IsEmpty());
        EXPECT_EQ(m_Stack.GetAllocatedBytes(), 0u);
        EXPECT_EQ(m_Stack.GetLiveBlockCount(), 0);
    }
}

// Requested and peak bytes through growth and shrinking in place, inline
// allocations and releases.
TEST_F(StackAllocatorTest, RequestedAndPeakBytesFollowResizesAndReleases)
{
    struct Step
    {
        const char* what;
        size_t requested;
        size_t peak;
    };
    char* a = static_cast<char*>(m_Stack.TryAllocateInBuffer(100));
    auto expect = [this](const Step& step) {
        EXPECT_EQ(m_Stack.GetAllocatedBytes(), step.requested) << step.what;
        EXPECT_EQ(m_Stack.GetPeakAllocatedBytes(), step.peak) << step.what;
        // Ties the three figures together after every step, so a path that updates one and forgets
        // another is caught where it happens.
        EXPECT_EQ(m_Stack.GetUsedBytesWithOverhead(), step.requested + m_Stack.GetOverheadBytes()) << step.what;
    };
    expect({"one block", 100, 100});
    ASSERT_EQ(m_Stack.Reallocate(a, 300, 16), a);
    expect({"the top grown", 300, 300});
    // Shrinking lowers the requested bytes to 50 but leaves the peak at 300. The next allocation
    // makes 250, still below it, and only the 60 bytes after that raise it to 310.
    ASSERT_EQ(m_Stack.Reallocate(a, 50, 16), a);
    expect({"the top shrunk", 50, 300});
    char* b = static_cast<char*>(m_Stack.TryAllocateInBuffer(200));
    expect({"below the peak again", 250, 300});
    char* c = static_cast<char*>(m_Stack.TryAllocateInBuffer(60));
    expect({"past the peak", 310, 310});
    ASSERT_TRUE(m_Stack.TryReleaseTop(c));
    // Releasing the top takes 60 from 310, and marking the lowest block takes another 50, which
    // leaves the 200 bytes of the middle block.
    m_Stack.Deallocate(a);
    expect({"the top released, the lowest marked", 200, 310});
    // The middle block is the top now and grows in place. The marked block below it no longer
    // counts, so the sum is 500 and not 550.
    ASSERT_EQ(m_Stack.Reallocate(b, 500, 16), b);
    expect({"the top grown past the peak", 500, 500});
    ASSERT_TRUE(m_Stack.TryReleaseTop(b));
    expect({"empty", 0, 500});
    EXPECT_TRUE(m_Stack.IsEmpty());
}

// Blocks handed back from another thread wait in the queue until the owner's
// next call, the inline ones included: the owner reclaims them first, so a
// queued top is reused and a queued lower block is swept with the blocks above
// it; a stale pointer in the queue is dropped.
TEST_F(StackAllocatorTest, BlocksFreedFromAnotherThreadAreReclaimedOnTheOwnersNextCall)
{
    auto deferFromOtherThread = [this](void* block) {
        bool queued = false;
        // Joining before the result is read keeps the captured flag valid and makes sure the block
        // is in the queue before the owner's next call.
        std::thread([&] { queued = m_Stack.DeferDeallocate(block); }).join();
        return queued;
    };
    char* low = static_cast<char*>(m_Stack.Allocate(100, 16));
    char* top = static_cast<char*>(m_Stack.Allocate(50, 16));
    ASSERT_TRUE(deferFromOtherThread(top));
    EXPECT_EQ(m_Stack.GetLiveBlockCount(), 2) << "nothing is freed before the owner's next call";

    char* reused = static_cast<char*>(m_Stack.Allocate(20, 16));
    EXPECT_EQ(reused, top) << "the queued top is released before the new block is placed";
    EXPECT_EQ(m_Stack.GetLiveBlockCount(), 2);
    // 100 + 20 bytes. The peak stays at 100 + 50 because the queued block was released before the
    // new one was counted.
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 120u);
    EXPECT_EQ(m_Stack.GetPeakAllocatedBytes(), 150u);

    ASSERT_TRUE(deferFromOtherThread(low));
    // The queue is emptied first, which marks the lower block; releasing the top then sweeps it as
    // well.
    m_Stack.Deallocate(reused);
    EXPECT_TRUE(m_Stack.IsEmpty()) << "the queued lower block goes with the top above it";
    EXPECT_EQ(m_Stack.GetLiveBlockCount(), 0);
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 0u);

    // The stack is empty, so this pointer is stale, yet queueing it still succeeds: validity is
    // judged only when the owner drains the queue.
    ASSERT_TRUE(deferFromOtherThread(low));
    // The new block gets the very address that is waiting in the queue. Draining has to come
    // before placing, or the stale entry would free the new block.
    EXPECT_EQ(m_Stack.Allocate(8, 16), Buffer() + 16);
    EXPECT_EQ(m_Stack.GetLiveBlockCount(), 1) << "a stale pointer in the queue frees nothing";
    EXPECT_EQ(m_Stack.GetPeakAllocatedBytes(), 150u);
}
