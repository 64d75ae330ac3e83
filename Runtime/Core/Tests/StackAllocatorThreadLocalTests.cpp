/*
 * Exercises a TLSAllocator that gives each thread its own StackAllocator: a thread attaches a
 * stack, allocates from it without naming it, and detaches it before it ends. Blocks may be handed
 * back on any thread; one that belongs to another thread's buffer is queued for its owner, who
 * reclaims it on its next call. The byte totals sum the attached stacks held in a table of
 * kMaxThreads entries. Tests with several threads order their steps through promises, so each
 * check runs in a known state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <new>
#include <thread>
#include <vector>

#include "Runtime/Core/DynamicHeapAllocator.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StackAllocator.h"
#include "Runtime/Core/TLSAllocator.h"
#include "Runtime/Core/Tests/LogCapture.h"

// Every test runs its threads fresh (std::thread does not attach to the
// memory manager), so the thread-local slot starts empty.
namespace tlsalloctests
{
typedef TLSAllocator<StackAllocator> ThreadLocalAllocator;

// Bounds each handshake, so a side that never signals cannot keep the other waiting forever.
constexpr auto kWait = std::chrono::seconds(20);

// Builds the stack with placement new in memory from kMemManager, so a plain delete would not
// match it. The tests pass the stack to AttachThread and do not destroy it themselves.
StackAllocator* MakeStack(size_t bufferSize, BaseAllocator* overflow)
{
    void* memory = AllocateWithLabel(sizeof(StackAllocator), 16, kMemManager);
    return new (memory) StackAllocator(bufferSize, "ALLOC_TEMP_THREAD", overflow);
}

// Joins before returning, so a body may capture the test's locals by reference, and whatever it
// did is complete when the next statement runs.
template <class Body>
void RunOnThread(Body body)
{
    std::thread thread(body);
    thread.join();
}
}

using namespace tlsalloctests;

TEST(TLSAllocator, SecondInstanceIsReported)
{
    // Has to exist before the instances are built, because the message is logged during
    // construction.
    LogCapture capture;
    ThreadLocalAllocator first("first");
    ThreadLocalAllocator second("second");
    EXPECT_TRUE(capture.Contains("Only one instance of the TLS allocator is allowed because of TLS implementation"));
}

TEST(TLSAllocator, ThreadWithoutStackGetsNothing)
{
    LogCapture quiet;  // the memory manager may hold the first instance
    ThreadLocalAllocator allocator("ALLOC_TEMP_THREAD");
    // With nothing attached, each call has to refuse instead of using an empty slot: allocation
    // and reallocation give null, and ownership questions give false. The address of a local
    // stands for a pointer that no stack owns.
    RunOnThread([&] {
        int local = 0;
        EXPECT_FALSE(allocator.IsUsable());
        EXPECT_EQ(allocator.Allocate(64, 16), nullptr);
        EXPECT_EQ(allocator.Reallocate(&local, 64, 16), nullptr);
        EXPECT_FALSE(allocator.TryDeallocate(&local));
        EXPECT_FALSE(allocator.Contains(&local));
    });
}

TEST(TLSAllocator, AttachedThreadAllocatesFromItsOwnStack)
{
    LogCapture quiet;  // the memory manager may hold the first instance
    ThreadLocalAllocator allocator("ALLOC_TEMP_THREAD");
    // Lives outside the thread body, so it is still there for as long as the thread's stack may
    // use it.
    DynamicHeapAllocator overflow(256 * 1024, 0, true, "overflow");
    RunOnThread([&] {
        StackAllocator* stack = MakeStack(4096, &overflow);
        allocator.AttachThread(stack);
        EXPECT_TRUE(allocator.IsUsable());
        EXPECT_EQ(allocator.GetCurrentAllocator(), stack);

        void* block = allocator.Allocate(100, 16);
        EXPECT_TRUE(stack->IsInBuffer(block));
        EXPECT_TRUE(allocator.Contains(block));
        EXPECT_EQ(allocator.GetBlockSize(block), 100u);
        EXPECT_EQ(allocator.GetAllocatedBytes(), 100u);
        EXPECT_EQ(allocator.GetReservedBytes(), 4096u);
        // The block is the top of its stack, so it grows from 100 to 200 bytes in place.
        void* grown = allocator.Reallocate(block, 200, 16);
        EXPECT_EQ(grown, block);
        // 10,000 bytes cannot fit the 4,096-byte buffer. The block comes from the overflow
        // allocator but still belongs to this thread's stack.
        void* overflowed = allocator.Allocate(10000, 16);
        EXPECT_TRUE(overflow.Contains(overflowed));
        EXPECT_TRUE(allocator.Contains(overflowed));

        EXPECT_TRUE(allocator.TryDeallocate(overflowed));
        EXPECT_TRUE(allocator.TryDeallocate(grown));
        // The pointer still lies in the thread's own buffer, but no live block starts there, so a
        // second free is refused rather than repeated.
        EXPECT_FALSE(allocator.TryDeallocate(grown));  // already freed
        EXPECT_TRUE(stack->IsEmpty());
        EXPECT_EQ(overflow.GetLiveBlockCount(), 0);

        allocator.DetachThread();
        EXPECT_FALSE(allocator.IsUsable());
        // Detaching takes the stack out of the totals, here the only one.
        EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    });
}

TEST(TLSAllocator, BlockFreedOnAnotherThreadGoesBackToItsOwner)
{
    LogCapture quiet;  // the memory manager may hold the first instance
    ThreadLocalAllocator allocator("ALLOC_TEMP_THREAD");
    DynamicHeapAllocator overflow(256 * 1024, 0, true, "overflow");
    // Three handshakes order the test: the owner publishes its blocks, other threads hand one
    // back, and the owner reports that it is done.
    std::promise<std::pair<void*, void*>> allocated;
    std::promise<void> freedElsewhere;
    std::promise<void> ownerDone;

    std::thread owner([&] {
        StackAllocator* stack = MakeStack(4096, &overflow);
        allocator.AttachThread(stack);
        void* lower = allocator.Allocate(64, 16);
        void* top = allocator.Allocate(64, 16);
        allocated.set_value({lower, top});
        // The owner must not call the allocator before this point, since any such call could
        // reclaim the queue too early for the check that follows.
        ASSERT_EQ(freedElsewhere.get_future().wait_for(kWait), std::future_status::ready);

        // The owner frees the lower block on its next call and the stack
        // empties once its own top is gone.
        EXPECT_EQ(stack->GetAllocatedBytes(), 128u);
        // Drains the queue first, which marks the lower block, and then releases the top, which
        // sweeps it. One call therefore empties the stack.
        EXPECT_TRUE(allocator.TryDeallocate(top));
        EXPECT_TRUE(stack->IsEmpty());
        EXPECT_EQ(stack->GetAllocatedBytes(), 0u);
        EXPECT_EQ(stack->GetLiveBlockCount(), 0);
        allocator.DetachThread();
        ownerDone.set_value();
    });

    std::future<std::pair<void*, void*>> blocks = allocated.get_future();
    ASSERT_EQ(blocks.wait_for(kWait), std::future_status::ready);
    auto [lower, top] = blocks.get();
    // The init capture is needed because C++17 lambdas cannot capture a structured binding
    // directly. This thread has a stack of its own, so the block has to be recognised as another
    // thread's.
    RunOnThread([&, lower = lower] {
        StackAllocator* stack = MakeStack(4096, &overflow);
        allocator.AttachThread(stack);
        EXPECT_TRUE(allocator.Contains(lower));
        // True means that the block was accepted for its owner; its memory is not reclaimed yet.
        EXPECT_TRUE(allocator.TryDeallocate(lower));
        allocator.DetachThread();
    });
    // A thread without a stack of its own can hand a block back as well.
    RunOnThread([&, top = top] { EXPECT_TRUE(allocator.Contains(top)); });
    freedElsewhere.set_value();
    ASSERT_EQ(ownerDone.get_future().wait_for(kWait), std::future_status::ready);
    owner.join();
}

TEST(TLSAllocator, StalePointerHandedBackFromAnotherThreadIsIgnored)
{
    LogCapture quiet;  // the memory manager may hold the first instance
    ThreadLocalAllocator allocator("ALLOC_TEMP_THREAD");
    DynamicHeapAllocator overflow(256 * 1024, 0, true, "overflow");
    std::promise<char*> allocated;
    std::promise<void> handedBack;

    std::thread owner([&] {
        StackAllocator* stack = MakeStack(4096, &overflow);
        allocator.AttachThread(stack);
        char* live = static_cast<char*>(allocator.Allocate(64, 16));
        // Gives the block a known content, so damage from a wrongly accepted free would be
        // visible.
        std::memset(live, 5, 64);
        allocated.set_value(live);
        ASSERT_EQ(handedBack.get_future().wait_for(kWait), std::future_status::ready);
        // The owner's next call drains the queue, and this is where the interior pointer is
        // examined and dropped.
        char* next = static_cast<char*>(allocator.Allocate(16, 16));
        EXPECT_EQ(live[32], 5);  // the interior pointer freed nothing
        EXPECT_TRUE(allocator.Contains(live));
        allocator.TryDeallocate(next);
        allocator.TryDeallocate(live);
        EXPECT_TRUE(stack->IsEmpty());
        allocator.DetachThread();
    });
    std::future<char*> block = allocated.get_future();
    ASSERT_EQ(block.wait_for(kWait), std::future_status::ready);
    char* live = block.get();
    // Only the address range can be judged from this thread, so a pointer 32 bytes into a block is
    // accepted as well.
    EXPECT_TRUE(allocator.TryDeallocate(live + 32));  // in the owner's buffer: queued, then rejected
    handedBack.set_value();
    owner.join();
}

TEST(TLSAllocator, ThreadBeyondTheTableStillAllocatesButIsNotSummed)
{
    LogCapture quiet;  // the memory manager may hold the first instance
    ThreadLocalAllocator allocator("ALLOC_TEMP_THREAD");
    DynamicHeapAllocator overflow(256 * 1024, 0, true, "overflow");
    // One thread more than the table holds, so the last one to attach finds no free entry.
    const int threadCount = ThreadLocalAllocator::kMaxThreads + 1;
    std::promise<void> release;
    // All threads wait for the same signal, which a plain future could not give to more than one
    // of them.
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::thread> threads;
    // A vector of bool packs its flags into shared words, so neighbouring writes must not overlap.
    // They do not: each thread writes before it signals, and the next one starts only after that
    // signal.
    std::vector<bool> servedFromStack(threadCount, false);

    for (int i = 0; i < threadCount; ++i)
    {
        std::promise<void> attached;
        std::future<void> attachedFuture = attached.get_future();
        // The promise can only be moved, so it goes into the closure, and the lambda is mutable
        // because set_value changes it.
        threads.emplace_back([&, i, done = std::move(attached)]() mutable {
            StackAllocator* stack = MakeStack(1024, &overflow);
            allocator.AttachThread(stack);
            void* block = allocator.Allocate(10, 16);
            servedFromStack[i] = stack->IsInBuffer(block);
            done.set_value();
            // Keeps each stack attached with its 10 bytes allocated until the totals have been
            // read.
            released.wait_for(kWait);
            allocator.TryDeallocate(block);
            allocator.DetachThread();
        });
        ASSERT_EQ(attachedFuture.wait_for(kWait), std::future_status::ready);
    }
    // The last stack is missing from both sums although its allocation worked, as the flags
    // checked below show.
    EXPECT_EQ(allocator.GetReservedBytes(), 1024u * ThreadLocalAllocator::kMaxThreads);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 10u * ThreadLocalAllocator::kMaxThreads);
    release.set_value();
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < threadCount; ++i)
        EXPECT_TRUE(servedFromStack[i]) << i;
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
}
