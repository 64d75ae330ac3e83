// Label routing, the global new and delete, thread attachment, failure
// reports and the allocation register of the memory manager.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/HeapBlockHeader.h"
#include "Runtime/Core/LowLevelAllocator.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StackAllocator.h"
#include "Runtime/Core/TLSAllocator.h"
#include "Runtime/Core/Tests/AddressSanitizerQueries.h"
#include "Runtime/Core/Tests/LogCapture.h"

namespace memorymanagertests_detail
{
// Names the allocator that owns a block, so routing can be checked by the result and not by the
// label. Call it before the block is freed, since afterwards there is no owner to find.
const char* OwnerName(const void* block)
{
    BaseAllocator* owner = GetMemoryManager().FindOwningAllocator(block);
    return owner != nullptr ? owner->GetName() : "none";
}

// Gives the calling thread's own temporary stack, so the answer depends on where it is called. The
// cast relies on the manager's thread-local allocator being a `TLSAllocator<StackAllocator>`, and
// the null check covers a manager that has been torn down.
StackAllocator* CallingThreadStack()
{
    BaseAllocator* threadLocal = GetMemoryManager().GetThreadLocalAllocator();
    if (threadLocal == nullptr)
        return nullptr;
    return static_cast<TLSAllocator<StackAllocator>*>(threadLocal)->GetCurrentAllocator();
}

// Runs on a fresh thread and waits for it.
template <class Function>
void OnOtherThread(Function function)
{
    std::thread thread(function);
    thread.join();
}

// 2^31 is the smallest size that no longer fits the 31 size bits of a block header, so it is
// refused without asking the system for that much memory.
const size_t kTooLarge = size_t(1) << 31;
}

using namespace memorymanagertests_detail;

// All tests built on this fixture share one manager that stays set up between them. Repeated
// starts are harmless because set-up runs once, and statistics have to be compared with a reading
// taken earlier in the same test, not with zero.
class MemoryManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngineRuntime();
        ASSERT_TRUE(GetMemoryManager().IsInitialized());
    }
};

// Pins the order of registration, which decides the index of each allocator. The thread-local and
// the fallback allocator are not among the five; the first has an accessor of its own.
TEST_F(MemoryManagerTest, SetUpRegistersTheDefaultAllocatorsInOrder)
{
    MemoryManager& manager = GetMemoryManager();
    const char* expected[] = {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    ASSERT_EQ(manager.GetRegisteredAllocatorCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(manager.GetRegisteredAllocator(i)->GetName(), expected[i]);
    EXPECT_STREQ(manager.GetThreadLocalAllocator()->GetName(), "ALLOC_TEMP_THREAD");
    // These labels have no allocator, and the lookup must answer null for them, including the
    // negative one, instead of reading outside its table.
    for (MemoryLabel label : {87, 200, -1})
        EXPECT_EQ(manager.GetAllocatorForLabel(label), nullptr) << label;
}

// Checks routing by asking who owns each block after it was allocated. The temporary label reaches
// the thread's stack here because the test runs on the main thread, which has one.
TEST_F(MemoryManagerTest, LabelsRouteToTheirAllocators)
{
    struct Case
    {
        MemoryLabel label;
        const char* allocator;
    };
    const Case cases[] = {
        {kMemDefault, "ALLOC_DEFAULT"},        {kMemParticles, "ALLOC_DEFAULT"},
        {kMemTexture, "ALLOC_GFX"},            {kMemDynamicGeometry, "ALLOC_GFX"},
        {kMemBatchedGeometry, "ALLOC_GFX"},    {kMemBaseObject, "ALLOC_GAMEOBJECT"},
        {kMemProfiler, "ALLOC_PROFILER"},      {kMemMemoryProfilerString, "ALLOC_PROFILER"},
        {kMemStaticString, "ALLOC_FALLBACK"},  {kMemNewDelete, "IOS new_delete"},
        {kMemTempAlloc, "ALLOC_TEMP_THREAD"},  {kMemWinRTTLS, "ALLOC_DEFAULT"},
    };
    for (const Case& c : cases)
    {
        void* block = AllocateWithLabel(100, 16, c.label);
        ASSERT_NE(block, nullptr);
        // Ownership is searched across allocators without the label's help, so this also shows
        // that the search finds blocks of the fallback, which is not a registered allocator.
        EXPECT_STREQ(OwnerName(block), c.allocator) << GetMemoryLabelName(c.label);
        FreeWithLabel(block, c.label);
    }
}

// Alignments below 16, even 0, are raised to 16 and larger ones pass unchanged. The alignment of
// the block alone cannot prove this, as a block may be aligned better than asked, so the raw size
// is measured too.
TEST_F(MemoryManagerTest, AlignmentReachesTheAllocatorRoundedToSixteen)
{
    struct Case
    {
        size_t requested, handed;
    };
    for (Case c : {Case{0, 16}, Case{1, 16}, Case{8, 16}, Case{16, 16}, Case{32, 32}, Case{64, 64}})
    {
        void* block = AllocateWithLabel(100, c.requested, kMemTexture);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.handed, 0u);
        // The raw region is size + alignment - 1 + 4 bytes.
        EXPECT_EQ(LowLevelAllocator::GetSize(HeapBlockHeader::GetRawStart(block)), 100 + c.handed + 3)
            << c.requested;
        FreeWithLabel(block, kMemTexture);
    }
}

// Each form of `new` takes its own way in: single, array, over-aligned, through the standard
// library, and the global array function with size 0. All of them must end in the same allocator,
// or a matching `delete` would look in the wrong one.
TEST_F(MemoryManagerTest, PlainNewAndDeleteLandInTheNewDeleteAllocator)
{
#if defined(ENGINE_NO_GLOBAL_OPERATORS)
    GTEST_SKIP() << "the ThreadSanitizer build keeps the sanitizer's operator new and delete";
#endif
    struct alignas(64) Wide
    {
        char bytes[64];
    };
    int* single = new int(7);
    int* array = new int[5];
    Wide* wide = new Wide();
    // 200 characters exceed the string's internal buffer, so its text gets a heap block of its
    // own, which is the one checked.
    std::string* text = new std::string(200, 'x');
    void* array2 = GlobalArrayNew(0);
    const void* blocks[] = {single, array, wide, text->data(), array2};
    for (const void* block : blocks)
        EXPECT_STREQ(OwnerName(block), "IOS new_delete");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    BaseAllocator* newDelete = GetMemoryManager().GetAllocatorForLabel(kMemNewDelete);
    delete single;
    delete[] array;
    delete wide;
    delete text;
    GlobalArrayDelete(array2);
    // The pointers are used as plain addresses after the delete; `Contains` does not need to read
    // the memory behind them.
    EXPECT_FALSE(newDelete->Contains(single));
    EXPECT_FALSE(newDelete->Contains(array2));
}

// The throwing forms have to log a report and then throw, while the no-throw forms and
// `GlobalArrayNew` signal failure with null. Mixing these up would either let an exception escape
// from code that checks for null or hand null to code that never checks.
TEST_F(MemoryManagerTest, FailedThrowingNewReportsAndThrowsWhileNoThrowFormsReturnNull)
{
#if defined(ENGINE_NO_GLOBAL_OPERATORS)
    GTEST_SKIP() << "the ThreadSanitizer build keeps the sanitizer's operator new and delete";
#endif
    LogCapture capture;
    // Read at run time so the compiler does not flag the deliberate size.
    volatile size_t hugeSource = SIZE_MAX - 64;
    size_t huge = hugeSource;
    EXPECT_THROW(static_cast<void>(::operator new(huge)), std::bad_alloc);
    EXPECT_TRUE(capture.Contains("MemoryLabel: NewDelete"));
    // The line break after `New` matters: without it this text would also be found inside the
    // report of the array form, `New[]`.
    EXPECT_TRUE(capture.Contains("in Overloaded New\n"));
    EXPECT_THROW(static_cast<void>(::operator new[](huge)), std::bad_alloc);
    EXPECT_TRUE(capture.Contains("in Overloaded New[]"));
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](huge, std::nothrow), nullptr);
    EXPECT_EQ(GlobalArrayNew(huge), nullptr);

    // No-throw new passes a size of 0 on unchanged and still yields a block.
    void* empty = ::operator new(0, std::nothrow);
    ASSERT_NE(empty, nullptr);
    ::operator delete(empty, std::nothrow);
}

// Checks the exact text of the report as well as its absence when the caller said that failing is
// acceptable. Anyone changing the wording or the order of its lines has to change this test too.
TEST_F(MemoryManagerTest, OutOfMemoryReportNamesSizeLabelAndPlaceUnlessMayFail)
{
    LogCapture capture;
    // With this option the caller handles null on its own, so nothing at all may be logged.
    EXPECT_EQ(AllocateWithLabel(kTooLarge, 16, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, "", 10),
              nullptr);
    EXPECT_EQ(capture.All(), "");

    // The request asks for alignment 8 and the report says 16, because it shows the value after
    // rounding. 2147483648 is 2^31, the size passed in.
    EXPECT_EQ(AllocateWithLabel(kTooLarge, 8, kMemTexture, kAllocateOptionNone, "here.cpp", 42), nullptr);
    std::string report = capture.All();
    EXPECT_NE(report.find("Could not allocate memory: System out of memory!\n"
                          "Trying to allocate: 2147483648B with 16 alignment. MemoryLabel: Texture\n"
                          "Allocation happend at: Line:42 in here.cpp\n"
                          "Memory overview\n\n"
                          "\n[ ALLOC_DEFAULT ] used: "),
              std::string::npos)
        << report;
    // The new and delete allocator appears with zeros because it keeps no byte counts, not because
    // it has no live blocks.
    for (const char* name : {"[ IOS new_delete ] used: 0B | peak: 0B | reserved: 0B \n", "[ ALLOC_GAMEOBJECT ]",
                             "[ ALLOC_GFX ]", "[ ALLOC_PROFILER ]"})
        EXPECT_NE(report.find(name), std::string::npos) << name;
    // The overview lists the registered allocators, so the fallback is left out of it.
    EXPECT_EQ(report.find("ALLOC_FALLBACK"), std::string::npos);
    // The report goes to the console and to the log as an error.
    EXPECT_NE(report.find("(Filename:  Line: 920)"), std::string::npos);

    // A temporary request the stack cannot hold fails under the label it fell back to.
    LogCapture tempCapture;
    // The request first fails on the stack and then in the default allocator. The report names the
    // second one, so a report that says Default can stem from a temporary request.
    EXPECT_EQ(AllocateWithLabel(kTooLarge, 16, kMemTempAlloc), nullptr);
    EXPECT_TRUE(tempCapture.Contains("with 16 alignment. MemoryLabel: Default\n")) << tempCapture.All();
}

// A label outside the valid range must be stopped before it is used to pick an allocator. Looking
// up a name is more lenient: label 87 has no allocator, but still gets a name.
TEST_F(MemoryManagerTest, InvalidLabelsAllocateNothing)
{
    LogCapture capture;
    EXPECT_EQ(AllocateWithLabel(16, 16, kMemLabelCount), nullptr);
    EXPECT_EQ(AllocateWithLabel(16, 16, -3), nullptr);
    EXPECT_TRUE(capture.Contains("not a valid label"));
    EXPECT_STREQ(GetMemoryLabelName(87), "Custom");
    EXPECT_STREQ(GetMemoryLabelName(kMemTempAlloc), "TempAlloc");
}

// The label given to a free is a hint and not a promise. When its allocator does not own the
// block, the manager finds the real owner, so memory and statistics stay right even if the caller
// mixed up labels.
TEST_F(MemoryManagerTest, WrongLabelFreeReturnsTheBlockToItsOwner)
{
    BaseAllocator* graphics = GetMemoryManager().GetAllocatorForLabel(kMemTexture);
    // The byte count is compared with this starting value, since other blocks of the shared
    // graphics allocator may be live.
    size_t before = graphics->GetAllocatedBytes();
    void* block = AllocateWithLabel(300, 16, kMemTexture);
    EXPECT_EQ(graphics->GetAllocatedBytes(), before + 300);
    // The three wrong labels lead to different kinds of allocator: one with block headers, the
    // thread's stack, and the one behind new and delete. Each has to recognise that the block is
    // not its own.
    for (MemoryLabel wrongLabel : {kMemBaseObject, kMemTempAlloc, kMemNewDelete})
    {
        void* other = AllocateWithLabel(64, 16, kMemTexture);
        FreeWithLabel(other, wrongLabel);
        EXPECT_FALSE(graphics->Contains(other)) << wrongLabel;
    }
    FreeWithLabel(block, kMemBaseObject);
    EXPECT_FALSE(graphics->Contains(block));
    EXPECT_EQ(graphics->GetAllocatedBytes(), before);
    // Freeing null does nothing, on the ordinary path and on the temporary one alike.
    FreeWithLabel(nullptr, kMemTexture);
    FreeWithLabel(nullptr, kMemTempAlloc);
}

// A block from plain `malloc` has no owner in the manager. It is logged and then passed to the
// system's `free`, whichever label came with it, so it does not leak.
TEST_F(MemoryManagerTest, SystemBlocksNoAllocatorOwnsAreReportedAndFreedBySystem)
{
    if (!addresssanitizerqueries::kAvailable)
        GTEST_SKIP() << "needs AddressSanitizer to see that a block was freed";
    for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemTexture, kMemTempAlloc, kMemStaticString})
    {
        LogCapture capture;
        char* systemBlock = static_cast<char*>(std::malloc(64));
        ASSERT_NE(systemBlock, nullptr);
        BaseAllocator* allocator = GetMemoryManager().GetAllocatorForLabel(label);
        EXPECT_FALSE(allocator->Contains(systemBlock)) << label;
        EXPECT_EQ(GetMemoryManager().FindOwningAllocator(systemBlock), nullptr);
        FreeWithLabel(systemBlock, label);
        EXPECT_TRUE(capture.Contains("no allocator owns it")) << label;
        // AddressSanitizer poisons memory once it is freed, so a fully poisoned block proves that
        // the free took place. The block's contents are not read here.
        EXPECT_TRUE(addresssanitizerqueries::IsWhollyPoisoned(systemBlock, 64)) << label;
    }
}

// Unlike a free, a resize of an unowned pointer cannot be handed on: the manager does not know its
// size and so cannot copy it. It reports the pointer, returns null and leaves the memory as it
// was.
TEST_F(MemoryManagerTest, PointersNoAllocatorOwnsAreNotReallocated)
{
    LogCapture capture;
    char onStack[32] = "stack";
    EXPECT_EQ(ReallocateWithLabel(onStack, 100, 16, kMemTexture), nullptr);
    EXPECT_TRUE(capture.Contains("no allocator owns it"));
    EXPECT_STREQ(onStack, "stack");
}

// When the new label belongs to another allocator, the resize becomes allocate there, copy, free
// here. The new label decides where the block ends up, and the old owner supplies the old size for
// the copy.
TEST_F(MemoryManagerTest, ReallocateAcrossAllocatorsMovesTheBlock)
{
    struct Case
    {
        MemoryLabel from, to;
        size_t oldSize, newSize;
        const char* newOwner;
    };
    const Case cases[] = {
        {kMemTexture, kMemBaseObject, 100, 400, "ALLOC_GAMEOBJECT"},
        {kMemBaseObject, kMemTexture, 400, 50, "ALLOC_GFX"},
        {kMemNewDelete, kMemDefault, 120, 240, "ALLOC_DEFAULT"},
        {kMemDefault, kMemNewDelete, 120, 240, "IOS new_delete"},
        {kMemStaticString, kMemProfiler, 80, 80, "ALLOC_PROFILER"},
    };
    for (const Case& c : cases)
    {
        unsigned char* block = static_cast<unsigned char*>(AllocateWithLabel(c.oldSize, 16, c.from));
        for (size_t i = 0; i < c.oldSize; ++i)
            block[i] = static_cast<unsigned char>(i * 7);
        // The owner is looked up before the call, because afterwards the old address no longer
        // belongs to anyone and the search would find nothing.
        BaseAllocator* oldOwner = GetMemoryManager().FindOwningAllocator(block);
        unsigned char* moved = static_cast<unsigned char*>(ReallocateWithLabel(block, c.newSize, 16, c.to));
        ASSERT_NE(moved, nullptr);
        EXPECT_STREQ(OwnerName(moved), c.newOwner);
        EXPECT_FALSE(oldOwner->Contains(block));
        // The copy covers the smaller of the two sizes. Shrinking from 400 to 50 must keep 50
        // bytes and may not write past the new block, and growing from 100 to 400 leaves the rest
        // undefined.
        for (size_t i = 0; i < std::min(c.oldSize, c.newSize); ++i)
            ASSERT_EQ(moved[i], static_cast<unsigned char>(i * 7)) << c.newOwner << " byte " << i;
        FreeWithLabel(moved, c.to);
    }
}

// Runs through four labels backed by different allocators, as each has its own resize code. A
// failure must leave the old block with the caller, and a resize to 0 must not return null, which
// the caller would read as a failure.
TEST_F(MemoryManagerTest, ReallocateToZeroOrBeyondLimitsKeepsTheCallerSafe)
{
    for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemStaticString, kMemTempAlloc})
    {
        char* block = static_cast<char*>(AllocateWithLabel(64, 16, label));
        std::strcpy(block, "keep");
        LogCapture capture;
        // Adding a header to SIZE_MAX - 8 wraps around to a small number, so an allocator that did
        // not check would report success with far too little memory.
        EXPECT_EQ(ReallocateWithLabel(block, SIZE_MAX - 8, 16, label, kAllocateOptionReturnNullIfOutOfMemory),
                  nullptr)
            << label;
        EXPECT_EQ(capture.All(), "");
        EXPECT_STREQ(block, "keep");

        // Size 0 yields a block the caller owns; the old one is gone.
        void* empty = ReallocateWithLabel(block, 0, 16, label);
        ASSERT_NE(empty, nullptr) << label;
        // The empty block needs an owner, or the free below would take it for a stray system
        // block.
        EXPECT_NE(GetMemoryManager().FindOwningAllocator(empty), nullptr);
        FreeWithLabel(empty, label);
    }
}

// A thread has a temporary stack only after it is attached. The main thread has one from set-up;
// the plain thread below does not, so its request goes to the default allocator and its free must
// find its way there too.
TEST_F(MemoryManagerTest, TempAllocUsesTheThreadStackOrFallsBackToDefault)
{
    void* onMainStack = AllocateWithLabel(64, 16, kMemTempAlloc);
    EXPECT_STREQ(OwnerName(onMainStack), "ALLOC_TEMP_THREAD");
    StackAllocator* mainStack = CallingThreadStack();
    ASSERT_NE(mainStack, nullptr);
    EXPECT_EQ(mainStack->GetBufferSize(), MemoryManager::kMainThreadStackSize);
    FreeTempAlloc(onMainStack);

    // `usable` starts as true and is expected to turn false, so the test would also fail if the
    // other thread had not set it.
    bool servedByDefault = false, returned = false, usable = true;
    OnOtherThread([&] {
        usable = GetMemoryManager().GetThreadLocalAllocator()->IsUsable();
        void* block = AllocateWithLabel(64, 16, kMemTempAlloc);
        BaseAllocator* defaultAllocator = GetMemoryManager().GetAllocatorForLabel(kMemDefault);
        servedByDefault = defaultAllocator->Contains(block);
        FreeWithLabel(block, kMemTempAlloc);
        returned = !defaultAllocator->Contains(block);
    });
    EXPECT_FALSE(usable);
    EXPECT_TRUE(servedByDefault);
    EXPECT_TRUE(returned);
}

// Works out where each block should land and compares addresses. This fixes three rules: 16 bytes
// lie in front of each block, block starts are multiples of 16, and a block freed below the top
// keeps its space until everything above it is gone.
TEST_F(MemoryManagerTest, TempBlocksStackUpAndComeOffInOrderWithExactStatistics)
{
    StackAllocator* stack = CallingThreadStack();
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(stack->IsEmpty());
    size_t requestedBefore = stack->GetAllocatedBytes();
    LogCapture capture;
    for (int round = 0; round < 3; ++round)
    {
        // Sizes that are and are not multiples of 16, in and out of order.
        const size_t sizes[] = {16, 100, 1, 256, 48, 17, 0, 240};
        void* blocks[8];
        uintptr_t expected = reinterpret_cast<uintptr_t>(stack->GetBufferStart()) + 16;
        size_t total = 0;
        for (int i = 0; i < 8; ++i)
        {
            // Odd positions ask for alignment 4 and are still placed on multiples of 16, so the
            // expected address needs no case for them.
            blocks[i] = AllocateWithLabel(sizes[i], i % 2 == 0 ? 16 : 4, kMemTempAlloc);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(blocks[i]), expected) << i;
            std::memset(blocks[i], 0xab, sizes[i]);
            // Rounds the block's end up to 16 and adds the 16 bytes in front of the next one. The
            // first block, 16 bytes at start + 16, puts the second at start + 48; its 100 bytes
            // end at start + 148, which rounds to 160 and puts the third at start + 176.
            expected = ((expected + sizes[i] + 15) & ~uintptr_t(15)) + 16;
            total += sizes[i];
        }
        // The statistics count requested bytes, 678 per round, without the padding or the 16 bytes
        // in front of each block. The block of size 0 adds nothing here but is one of the eight
        // live blocks.
        EXPECT_EQ(stack->GetAllocatedBytes(), requestedBefore + total);
        EXPECT_EQ(stack->GetLiveBlockCount(), 8);
        EXPECT_EQ(stack->GetTop(), blocks[7]);
        // Freed out of order below the top: marked, then swept with the top.
        FreeWithLabel(blocks[5], kMemTempAlloc);
        FreeTempAlloc(blocks[6]);
        EXPECT_EQ(stack->GetTop(), blocks[7]);
        FreeTempAlloc(blocks[7]);
        // Freeing block 7 uncovers blocks 6 and 5, which are already marked as freed, so the top
        // drops past both to block 4.
        EXPECT_EQ(stack->GetTop(), blocks[4]);
        void* again = AllocateWithLabel(8, 16, kMemTempAlloc);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(again),
                  ((reinterpret_cast<uintptr_t>(blocks[4]) + 48 + 15) & ~uintptr_t(15)) + 16);
        FreeTempAlloc(again);
        for (int i = 4; i >= 0; --i)
            FreeTempAlloc(blocks[i]);
        EXPECT_TRUE(stack->IsEmpty());
        EXPECT_EQ(stack->GetAllocatedBytes(), requestedBefore);
        EXPECT_EQ(stack->GetLiveBlockCount(), 0);
    }
    EXPECT_FALSE(capture.Contains("no allocator owns it"));
}

// Covers the requests that a simple push on the stack cannot serve: an alignment above 16, and a
// block that no longer fits. The second comes from outside the buffer but is freed through the
// same call.
TEST_F(MemoryManagerTest, TempBlocksThatDoNotFitOrNeedWideAlignmentTakeTheFullPath)
{
    StackAllocator* stack = CallingThreadStack();
    ASSERT_NE(stack, nullptr);
    // Wider alignment: still on the stack, at the aligned place.
    void* wide = AllocateWithLabel(40, 64, kMemTempAlloc);
    EXPECT_TRUE(stack->IsInBuffer(wide));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    // Fill the stack to within a few bytes of its end: the next block overflows.
    size_t room = stack->GetBufferSize() - (static_cast<const char*>(wide) + 40 - stack->GetBufferStart());
    // Chosen so that the filler fits and the next block cannot. It starts 24 bytes after `wide`
    // ends, 8 for rounding and 16 in front, which leaves between 40 and 55 bytes, too few for 64.
    size_t filler = ((room - 64) & ~size_t(15));
    void* fill = AllocateWithLabel(filler, 16, kMemTempAlloc);
    ASSERT_TRUE(stack->IsInBuffer(fill));
    void* overflow = AllocateWithLabel(64, 16, kMemTempAlloc);
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(stack->IsInBuffer(overflow));
    // Bytes served from outside the buffer are counted separately and must return to zero with the
    // free, which shows that the block was recognised as an overflow block.
    EXPECT_GT(stack->GetOverflowBytes(), 0);
    FreeTempAlloc(overflow);
    EXPECT_EQ(stack->GetOverflowBytes(), 0);
    FreeTempAlloc(fill);
    FreeTempAlloc(wide);
    EXPECT_TRUE(stack->IsEmpty());
}

// Attaching gives a thread its own stack, smaller or larger than the main one as the manager's
// constants say, and detaching takes it away. The resize is made while the stack is empty, before
// a first block could point into the old buffer.
TEST_F(MemoryManagerTest, AttachedThreadsGetTheirOwnStackAndCanResizeIt)
{
    size_t stackSize = 0, resized = 0;
    bool servedByOwnStack = false, usableAfterDetach = true;
    OnOtherThread([&] {
        AttachThreadToMemoryManager();
        stackSize = CallingThreadStack()->GetBufferSize();
        GetMemoryManager().SetThreadStackBlockSize(262144);
        resized = CallingThreadStack()->GetBufferSize();
        void* block = AllocateWithLabel(1000, 16, kMemTempAlloc);
        // `IsInBuffer` is asked on the stack fetched anew after the resize, so it checks the
        // current buffer and not the one from before.
        servedByOwnStack = CallingThreadStack()->IsInBuffer(block);
        FreeTempAlloc(block);
        DetachThreadFromMemoryManager();
        usableAfterDetach = GetMemoryManager().GetThreadLocalAllocator()->IsUsable();
    });
    EXPECT_EQ(stackSize, MemoryManager::kOtherThreadStackSize);
    EXPECT_EQ(resized, 262144u);
    EXPECT_TRUE(servedByOwnStack);
    EXPECT_FALSE(usableAfterDetach);
    // Detaching another thread leaves the manager set up.
    EXPECT_TRUE(GetMemoryManager().IsInitialized());
}

// The freeing thread has no stack of its own, so it must recognise a block that lies in another
// thread's stack. Passing such a pointer to the system's `free` would corrupt the heap, as it
// points into the middle of a buffer.
TEST_F(MemoryManagerTest, TempBlockFreedOnAnotherThreadIsNotHandedToTheSystem)
{
    LogCapture capture;
    void* block = AllocateWithLabel(128, 16, kMemTempAlloc);
    ASSERT_STREQ(OwnerName(block), "ALLOC_TEMP_THREAD");
    OnOtherThread([block] { FreeWithLabel(block, kMemTempAlloc); });
    // Freed on the owner's behalf: the main thread's stack empties again.
    void* next = AllocateWithLabel(16, 16, kMemTempAlloc);
    FreeTempAlloc(next);
    EXPECT_TRUE(CallingThreadStack()->IsEmpty());
    EXPECT_FALSE(capture.Contains("no allocator owns it"));
}

// Object creation is allocation plus construction, and the second half can fail. In that case the
// memory has to go back before the exception reaches the caller, who has no pointer to free.
TEST_F(MemoryManagerTest, NewObjectConstructsAndDeleteObjectDestroysWithALabel)
{
    struct Tracked
    {
        // Throws before it counts, so a refused object leaves `live` unchanged. Its destructor
        // does not run either, since construction was not completed.
        explicit Tracked(int* counter, bool fail) : counter(counter)
        {
            if (fail)
                throw std::runtime_error("refused");
            ++*counter;
        }
        ~Tracked() { --*counter; }
        int* counter;
    };
    int live = 0;
    BaseAllocator* gameObjects = GetMemoryManager().GetAllocatorForLabel(kMemBaseObject);
    int blocksBefore = gameObjects->GetLiveBlockCount();
    Tracked* object = NewObject<Tracked>(kMemBaseObject, &live, false);
    EXPECT_EQ(live, 1);
    EXPECT_TRUE(gameObjects->Contains(object));
    DeleteObject(object, kMemBaseObject);
    EXPECT_EQ(live, 0);
    EXPECT_THROW(NewObject<Tracked>(kMemBaseObject, &live, true), std::runtime_error);
    // Equal to the starting count, so neither the deleted object nor the one whose constructor
    // threw has left a block behind.
    EXPECT_EQ(gameObjects->GetLiveBlockCount(), blocksBefore);
}

// The register maps a key to the place and size of its first registration. A second registration
// under the same key is reported with both places and then dropped, so the record always tells who
// came first.
TEST_F(MemoryManagerTest, AllocationRegisterKeepsTheFirstRecordAndWarnsOnce)
{
    const uint64_t key = 0xb0000000ull | 0x1234;
    LogCapture capture;
    MemoryManager::RegisterAllocation(key, 100, nullptr, "first.cpp", 5);
    EXPECT_EQ(capture.All(), "");
    // Passes another size, owner, file and line than the first call, so that any field taken over
    // from it would show in the record checked below.
    MemoryManager::RegisterAllocation(key, 200, &capture, "second.cpp", 9);
    EXPECT_TRUE(capture.Contains("allocation 0x" ) && capture.Contains(
        "already registered @ first.cpp:l5 size 100; now calling from second.cpp:l9 size 200?"))
        << capture.All();

    RegisteredAllocation record;
    ASSERT_TRUE(MemoryManager::FindRegisteredAllocation(key, &record));
    EXPECT_EQ(record.size, 100u);
    // The first call gave no owner, so the record uses the key itself, 0xb0001234, as the owner's
    // address.
    EXPECT_EQ(record.owner, reinterpret_cast<const void*>(static_cast<uintptr_t>(key)));
    EXPECT_STREQ(record.file, "first.cpp");

    MemoryManager::UnregisterAllocation(key);
    EXPECT_FALSE(MemoryManager::FindRegisteredAllocation(key, &record));
    size_t linesBefore = capture.Lines().size();
    MemoryManager::UnregisterAllocation(key);
    // Removing a key that is already gone, or the key 0, does nothing and logs nothing, so callers
    // need not check first.
    MemoryManager::UnregisterAllocation(0);
    EXPECT_EQ(capture.Lines().size(), linesBefore);
}

// Set-up and tear-down happen once per process, so this story runs in a
// fresh child process.
namespace memorymanagertests_detail
{
// Collects the failed checks of the child process, one per line. Assertions made there would not
// reach the parent's results, so the text is printed and the exit code carries the verdict.
std::string g_LifecycleFailures;

// Notes a failure and goes on, so one run of the child reports every broken step and not just the
// first.
void Check(bool condition, const char* what)
{
    if (!condition)
        g_LifecycleFailures += std::string(what) + "\n";
}

// Walks through the manager's life in a fixed order: before set-up, running, torn down, and an
// attempt to start again. Blocks from each stage are freed in a later one, because static objects
// and late threads do the same in a real process.
void RunLifecycle()
{
    MemoryManager& manager = GetMemoryManager();
    Check(!manager.IsInitialized() && !manager.IsSetupDone(), "fresh manager is not set up");

    void* early = AllocateWithLabel(100, 16, kMemTexture);
    void* earlyTemp = AllocateWithLabel(64, 16, kMemTempAlloc);
    Check(std::strcmp(OwnerName(early), "ALLOC_FALLBACK") == 0, "before set-up the fallback serves labels");
    Check(std::strcmp(OwnerName(earlyTemp), "ALLOC_FALLBACK") == 0, "before set-up the fallback serves temp");
    char foreign[16];
    // The array lies on the stack, so handing it to the system's `free` would crash the child.
    // Reaching the next line is the check.
    FreeWithLabel(foreign, kMemDefault);  // ignored before set-up

    StartEngineRuntime();
    Check(manager.IsInitialized() && manager.GetRegisteredAllocatorCount() == 5, "start sets the allocators up");
    BaseAllocator* fallback = manager.GetFallbackAllocator();
    // Read after the start, so that only the two frees below can explain the drop by two.
    int fallbackBlocks = fallback->GetLiveBlockCount();
    FreeWithLabel(early, kMemTexture);
    FreeWithLabel(earlyTemp, kMemTempAlloc);
    Check(fallback->GetLiveBlockCount() == fallbackBlocks - 2, "early blocks go back to the fallback");

    void* kept = AllocateWithLabel(100, 16, kMemParticles);
    int* keptNew = new int(3);
    // Both pointers are fetched now because the manager no longer hands its allocators out after
    // the stop. The checks below rely on the allocators themselves outliving it.
    BaseAllocator* defaultAllocator = manager.GetAllocatorForLabel(kMemDefault);
    BaseAllocator* newDelete = manager.GetAllocatorForLabel(kMemNewDelete);

    StopEngineRuntime();
    // Two separate states: initialized turns false again at the stop, while set-up done stays
    // true. The second is what keeps a later start from building everything again.
    Check(!manager.IsInitialized() && manager.IsSetupDone(), "stop tears down, set-up stays done");
    Check(manager.GetRegisteredAllocatorCount() == 0 && manager.GetThreadLocalAllocator() == nullptr,
          "no allocators after tear-down");
    void* late = AllocateWithLabel(100, 16, kMemTexture);
    Check(std::strcmp(OwnerName(late), "ALLOC_FALLBACK") == 0, "after tear-down the fallback serves");
    FreeWithLabel(late, kMemTexture);

    // Blocks handed out before tear-down still go back to their allocator.
    int defaultBlocks = defaultAllocator->GetLiveBlockCount();
    // The label no longer leads to an allocator at this point, so the free depends on finding the
    // owner from the address.
    FreeWithLabel(kept, kMemParticles);
    Check(defaultAllocator->GetLiveBlockCount() == defaultBlocks - 1, "late free reaches ALLOC_DEFAULT");
    delete keptNew;
    Check(!newDelete->Contains(keptNew), "late delete reaches IOS new_delete");

    StartEngineRuntime();
    Check(!manager.IsInitialized(), "set-up never runs twice");
    StopEngineRuntime();
}
}

TEST(MemoryManagerLifecycle, FallbackBeforeSetUpRoutingAfterAndFallbackAgainAfterTearDown)
{
    // In this style the child starts the test program anew instead of continuing from a copy of
    // the parent. A copy would inherit a manager that earlier tests have already set up, and the
    // first check would fail.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RunLifecycle();
            fputs(g_LifecycleFailures.empty() ? "lifecycle ok\n" : g_LifecycleFailures.c_str(), stderr);
            fflush(stderr);
            _exit(g_LifecycleFailures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "lifecycle ok");
}

// The counter tells how often the heap was asked for memory, so temporary blocks served by the
// thread's stack must leave it alone. Labelled allocations and plain `new` both add to it.
TEST_F(MemoryManagerTest, HeapAllocationsAreCountedButTemporaryStackBlocksAreNot)
{
#if defined(ENGINE_NO_GLOBAL_OPERATORS)
    GTEST_SKIP() << "the ThreadSanitizer build keeps the sanitizer's operator new and delete";
#endif
    MemoryManager& manager = GetMemoryManager();
    // The counter covers the whole process, so the test looks at differences. Another counted
    // allocation between these readings, on this thread or another, would break the exact sums.
    const int64_t before = manager.GetHeapAllocationCount();
    void* temporary = AllocateWithLabel(64, 16, kMemTempAlloc);
    EXPECT_EQ(manager.GetHeapAllocationCount(), before);
    void* labelled = AllocateWithLabel(64, 16, kMemRenderer);
    int* fromNew = new int(5);
    // One for the labelled block and one for the `new`, with nothing added for the temporary
    // block.
    EXPECT_EQ(manager.GetHeapAllocationCount(), before + 2);
    delete fromNew;
    FreeWithLabel(labelled, kMemRenderer);
    FreeWithLabel(temporary, kMemTempAlloc);
    // Frees never count down.
    EXPECT_EQ(manager.GetHeapAllocationCount(), before + 2);
}
