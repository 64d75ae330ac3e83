/*
 * Tests where an in-place allocator puts its pieces and when it refuses, whether engine-backed
 * pieces are aligned and can be freed one by one, and whether an offset pointer can be followed
 * without a store. The last test turns a store into a crash by taking write access away from the
 * page that holds the pointer.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Animator/Stridon/InPlaceAllocator.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Core/MemoryLabels.h"

using stridon::OffsetPtr;
using stridon::memory::InPlaceAllocator;
using stridon::memory::StridonAllocator;

TEST(InPlaceAllocatorTest, PiecesAreAlignedAndAFullBufferRefusesWithoutMoving)
{
    // The buffer is itself 16-aligned, so the expected addresses are exact: the cursor goes from 3
    // up to 8, and the second piece ends at 16.
    alignas(16) uint8_t buffer[64];
    InPlaceAllocator allocator(buffer, sizeof(buffer));
    uint8_t* first = static_cast<uint8_t*>(allocator.Allocate(3, 1));
    uint8_t* second = static_cast<uint8_t*>(allocator.Allocate(8, 8));
    EXPECT_EQ(first, buffer);
    EXPECT_EQ(second, buffer + 8) << "aligned up past the three bytes";
    EXPECT_EQ(allocator.Allocate(4, 3), nullptr) << "not a power of two";
    EXPECT_EQ(allocator.Allocate(49, 16), nullptr) << "16 + 49 passes the end";
    EXPECT_EQ(allocator.GetUsedSize(), 16u) << "a refused request leaves the cursor";
    EXPECT_EQ(allocator.Allocate(48, 16), buffer + 16);
    EXPECT_EQ(allocator.GetUsedSize(), 64u);
    EXPECT_EQ(allocator.Allocate(1, 1), nullptr) << "the buffer is exactly full";
    EXPECT_EQ(allocator.GetUsedSize(), 64u);
    // This address is one past the buffer, so it may be compared but not read or written.
    EXPECT_EQ(allocator.Allocate(0, 1), buffer + 64) << "nothing still fits at the end";
}

TEST(StridonAllocatorTest, PiecesHaveTheirAlignmentAndGoBackAlone)
{
    StridonAllocator allocator(kMemAnimation);
    EXPECT_EQ(allocator.GetLabel(), kMemAnimation);
    void* pieces[4];
    const size_t alignments[4] = {1, 4, 8, 16};
    for (int i = 0; i < 4; ++i)
    {
        pieces[i] = allocator.Allocate(24, alignments[i]);
        ASSERT_NE(pieces[i], nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pieces[i]) % alignments[i], 0u);
        // Filling the piece touches each of its 24 bytes, not just the address that was checked.
        std::memset(pieces[i], 0xA5, 24);
    }
    // The pieces go back in the order they came, not in reverse, so freeing must not depend on
    // stack order.
    for (void* piece : pieces)
        allocator.Deallocate(piece);
    allocator.Deallocate(nullptr);
}

// Constants are shared by animators whose jobs run at once: resolving a link must not store
// anything, so a blob on a read-only page can be read.
TEST(OffsetPtrTest, ResolvingNeverWritesAndTheSecondWordStaysZero)
{
    struct Record
    {
        OffsetPtr<int32_t> link;
        int32_t target;
    };
    const long page = 4096;
    void* memory = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Record* record = new (memory) Record();
    record->target = 41;
    record->link.Set(&record->target);
    uint64_t words[2];
    std::memcpy(words, &record->link, sizeof(words));
    // The link takes two 64-bit words, so the target sits 16 bytes after it; the first word holds
    // that distance, not an address.
    EXPECT_EQ(words[0], 16u);
    EXPECT_EQ(words[1], 0u) << "setting leaves the word zero";

    // From here until access is restored, a store into the record would fault, so a resolve that
    // cached its result could not get past the next two checks.
    ASSERT_EQ(mprotect(memory, page, PROT_READ), 0);
    const Record* shared = record;
    EXPECT_EQ(*shared->link.Get(), 41);
    EXPECT_EQ(*shared->link + 1, 42) << "resolved again";
    ASSERT_EQ(mprotect(memory, page, PROT_READ | PROT_WRITE), 0);
    std::memcpy(words, &record->link, sizeof(words));
    EXPECT_EQ(words[1], 0u);
    munmap(memory, page);
}
