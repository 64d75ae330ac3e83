/*
 * Exercises a pool that hands out aligned, equal-sized slots from chunks and takes them back
 * through TryDeallocate, which reports whether the pointer was one of its live slots. Live slot
 * and chunk counts show when chunks are taken, reused and given back. Most tests use a local pool;
 * the last uses one registered with the memory manager, so that ordinary frees can find their way
 * back to it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/SlotPool.h"
#include "Runtime/Core/Tests/AddressSanitizerQueries.h"
#include "Runtime/Core/Tests/LogCapture.h"

namespace slotpooltests_detail
{
uintptr_t AddressOf(const void* pointer)
{
    return reinterpret_cast<uintptr_t>(pointer);
}

// A pool the memory manager knows, made once: the manager keeps every pool it is given.
SlotPool& ManagedPool()
{
    // Built in static storage with placement new, so its destructor never runs and the pointer
    // held by the manager stays valid until exit.
    alignas(SlotPool) static unsigned char storage[sizeof(SlotPool)];
    // Initialising a static local runs the lambda once, so repeated calls do not register the pool
    // again.
    static SlotPool* const pool = [] {
        SlotPool* made = new (storage) SlotPool(200, kMemDefault);
        GetMemoryManager().AddSlotPool(made);
        return made;
    }();
    return *pool;
}
}  // namespace slotpooltests_detail

using namespace slotpooltests_detail;

TEST(SlotPool, SlotsAreWholeLinesSideBySideAndAFullChunkStartsAnother)
{
    SlotPool pool(200, kMemDefault);
    EXPECT_EQ(pool.GetSlotSize(), 256u);
    // One kSlotAlignment of each chunk is set aside for the chunk itself before the rest is
    // divided into slots.
    EXPECT_EQ(pool.GetSlotsPerChunk(), (SlotPool::kChunkSize - SlotPool::kSlotAlignment) / 256);
    EXPECT_EQ(pool.GetChunkCount(), 0);  // nothing taken before the first slot

    std::vector<char*> slots;
    for (size_t i = 0; i < pool.GetSlotsPerChunk(); ++i)
    {
        char* slot = static_cast<char*>(pool.Allocate());
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(AddressOf(slot) % SlotPool::kSlotAlignment, 0u);
        // The mark wraps past 255, which is why the check below casts the index to a byte in the
        // same way.
        std::memset(slot, static_cast<int>(i), 200);
        if (!slots.empty())
        {
            EXPECT_EQ(slot - slots.back(), 256);
        }
        slots.push_back(slot);
    }
    EXPECT_EQ(pool.GetChunkCount(), 1);
    // Byte 199 is the last one requested. Reading it after all slots are written shows that no
    // later slot overlapped it.
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(slots[i][199]), static_cast<unsigned char>(i));

    char* next = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(pool.GetChunkCount(), 2);
    EXPECT_EQ(pool.GetLiveSlotCount(), static_cast<int>(slots.size()) + 1);

    // A freed slot is the next one its chunk hands out.
    ASSERT_TRUE(pool.TryDeallocate(slots[7]));
    // The second chunk has room as well, so this also shows the pool going back to the first chunk
    // once it has a free slot.
    EXPECT_EQ(pool.Allocate(), slots[7]);
    ASSERT_TRUE(pool.TryDeallocate(next));
    for (char* slot : slots)
        ASSERT_TRUE(pool.TryDeallocate(slot));
    EXPECT_EQ(pool.GetLiveSlotCount(), 0);
}

TEST(SlotPool, EmptiedChunksGoBackButOneIsKeptForTheNextSlots)
{
    SlotPool pool(1000, kMemDefault);
    const size_t perChunk = pool.GetSlotsPerChunk();
    std::vector<void*> slots;
    for (size_t i = 0; i < 3 * perChunk; ++i)
        slots.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetChunkCount(), 3);
    for (void* slot : slots)
        ASSERT_TRUE(pool.TryDeallocate(slot));
    // All three chunks are empty by now; two went back and one stays, which spares the next
    // allocation from taking a chunk again.
    EXPECT_EQ(pool.GetChunkCount(), 1);
    EXPECT_EQ(pool.GetLiveSlotCount(), 0);

    // Filling again uses the kept chunk before taking a new one.
    for (size_t i = 0; i < perChunk; ++i)
        slots[i] = pool.Allocate();
    EXPECT_EQ(pool.GetChunkCount(), 1);
    // Stops at perChunk because the later entries still hold pointers freed above.
    for (size_t i = 0; i < perChunk; ++i)
        pool.TryDeallocate(slots[i]);
}

TEST(SlotPool, WhatIsNoSlotOfThePoolIsTurnedAwayUntouched)
{
    SlotPool pool(100, kMemDefault);
    char* first = static_cast<char*>(pool.Allocate());
    char* second = static_cast<char*>(pool.Allocate());
    int onTheStack = 0;
    // Uses the same label as the pool, so the label cannot tell this block from a slot; only its
    // address can.
    void* heapBlock = AllocateWithLabel(128, 16, kMemDefault);
    // Inside a slot, the chunk's own line, past the slots handed out, another heap block.
    for (void* foreign : {static_cast<void*>(first + 16), static_cast<void*>(first - SlotPool::kSlotAlignment),
                          static_cast<void*>(second + pool.GetSlotSize()), heapBlock,
                          static_cast<void*>(&onTheStack)})
        EXPECT_FALSE(pool.TryDeallocate(foreign)) << foreign;
    EXPECT_EQ(pool.GetLiveSlotCount(), 2);
    // Null counts as handled and gives true, unlike the foreign pointers above.
    EXPECT_TRUE(pool.TryDeallocate(nullptr));
    FreeWithLabel(heapBlock, kMemDefault);
    EXPECT_TRUE(pool.TryDeallocate(second));
    EXPECT_TRUE(pool.TryDeallocate(first));
}

TEST(SlotPool, FreeSlotsArePoisonedAndHandedOutSlotsAreNot)
{
    if (!addresssanitizerqueries::kAvailable)
        GTEST_SKIP() << "needs AddressSanitizer";
    SlotPool pool(64, kMemDefault);
    void* slot = pool.Allocate();
    EXPECT_TRUE(addresssanitizerqueries::IsAddressable(slot, 64));
    // The slots not yet handed out are poisoned too.
    EXPECT_TRUE(addresssanitizerqueries::IsWhollyPoisoned(static_cast<char*>(slot) + 64, 64));
    pool.TryDeallocate(slot);
    // The slot's memory stays with the pool, so poisoning is what lets AddressSanitizer report a
    // late use of it.
    EXPECT_TRUE(addresssanitizerqueries::IsWhollyPoisoned(slot, 64));
}

TEST(SlotPool, ThreadsTakingAndGivingBackSlotsAtOnceKeepEverySlotTheirOwn)
{
    SlotPool pool(48, kMemDefault);
    // Each thread holds 500 slots at a time, filled with its own mark. A slot handed to both
    // threads would show the other's mark at its first or last byte.
    auto work = [&pool](unsigned char mark) {
        std::vector<unsigned char*> mine;
        for (int round = 0; round < 20; ++round)
        {
            for (int i = 0; i < 500; ++i)
            {
                auto* slot = static_cast<unsigned char*>(pool.Allocate());
                std::memset(slot, mark, 48);
                mine.push_back(slot);
            }
            for (unsigned char* slot : mine)
            {
                EXPECT_EQ(slot[0], mark);
                EXPECT_EQ(slot[47], mark);
                pool.TryDeallocate(slot);
            }
            mine.clear();
        }
    };
    std::thread other(work, 0xA5);
    work(0x5A);
    // Must come before the counts are read and before the pool goes out of scope, since the other
    // thread uses it by reference.
    other.join();
    EXPECT_EQ(pool.GetLiveSlotCount(), 0);
    EXPECT_EQ(pool.GetChunkCount(), 1);
}

TEST(SlotPool, ASlotFreedThroughTheMemoryManagerWithAnyLabelGoesBackToItsPool)
{
    StartEngineRuntime();
    // This pool outlives the test, so the live count is compared with a value taken here, not with
    // fixed numbers.
    SlotPool& pool = ManagedPool();
    LogCapture log;
    void* labelled = pool.Allocate();
    void* deleted = pool.Allocate();
    const int live = pool.GetLiveSlotCount();
    // The label differs from the pool's kMemDefault on purpose: the address alone has to lead the
    // manager to the pool.
    FreeWithLabel(labelled, kMemBaseObject);
    EXPECT_EQ(pool.GetLiveSlotCount(), live - 1);
    ::operator delete(deleted);
    // The global operator delete carries no label at all, yet the slot must come back to the pool
    // by the same route.
    EXPECT_EQ(pool.GetLiveSlotCount(), live - 2);
    // Neither the differing label nor the missing one may cause a log message.
    EXPECT_EQ(log.All(), "");
}
