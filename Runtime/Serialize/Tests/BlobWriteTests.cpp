/*
 * Checks how structures with pointers are laid out in one relocatable buffer. A transfer function
 * writes its fields into the current region; a pointer field stores the distance from itself to
 * its target, and the next Push or Transfer after a non-null pointer opens the target's region at
 * the aligned end of the buffer. The tests check offsets and sizes by hand, then follow the stored
 * pointers in a copied blob. The target number and flags given to the writer decide the width and
 * byte order of pointers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "Runtime/Serialize/BlobWrite.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace blobwritetests_detail
{
// Copies the bytes instead of casting the pointer, so the address needs no alignment and no object
// of that type has to exist there.
int64_t ReadInt64(const uint8_t* at)
{
    int64_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

template <class T>
T ReadValue(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// An offset field read in place: its target, or null.
const uint8_t* Follow(const uint8_t* field)
{
    // The offset counts from the field's own address, not from the start of the blob, so the blob
    // can move as a whole. Zero is free to mean null because a pointer does not target itself.
    const int64_t offset = ReadInt64(field);
    return offset == 0 ? nullptr : field + offset;
}

// The in-memory form of a pointer field of the running device: the target, then a spare slot.
template <class T>
struct PointerField
{
    T* target = nullptr;
    uint64_t slot = 0;
};

struct Leaf
{
    int32_t a = 0;
    int32_t b = 0;
    PointerField<Leaf> next;

    // The target has to be transferred right after its pointer, since the next value written is
    // taken as the target. Each linked leaf recurses here, so a chain must end in a null pointer.
    void Transfer(BlobWrite& transfer)
    {
        transfer.Transfer(a);
        transfer.Transfer(b);
        transfer.TransferPtr(next.target != nullptr, nullptr, alignof(Leaf));
        if (next.target != nullptr)
            transfer.Transfer(*next.target);
    }
};

struct Root
{
    PointerField<Leaf> leaf;
    uint32_t count = 0;
    float scale = 0.0f;
    PointerField<uint32_t> values;

    void Transfer(BlobWrite& transfer)
    {
        transfer.TransferPtr(leaf.target != nullptr, nullptr, alignof(Leaf));
        if (leaf.target != nullptr)
            transfer.Transfer(*leaf.target);
        transfer.Transfer(count);
        transfer.Transfer(scale);
        // An array: its elements are one region after the pointer.
        transfer.TransferPtr(count != 0, nullptr, alignof(uint32_t));
        // An empty array has a null pointer and thus no target, so no region may be opened for it.
        if (count == 0)
            return;
        // One region holds the whole array, for example 3 * 4 = 12 bytes. Without this Push the
        // first element alone would become the target. The Pop below returns to the region of the
        // root.
        transfer.Push(count * sizeof(uint32_t), values.target, alignof(uint32_t));
        for (uint32_t i = 0; i < count; ++i)
            transfer.Transfer(values.target[i]);
        transfer.Pop();
    }
};
// The tests find fields in the blob with offsetof, which works only while the C++ structures match
// the stored layout: 4 + 4 + 16 for a leaf and 16 + 4 + 4 + 16 for the root.
static_assert(sizeof(Leaf) == 24 && sizeof(Root) == 40, "the blob layout of the running device");
}  // namespace blobwritetests_detail

using namespace blobwritetests_detail;

TEST(BlobWriteTest, WideOffsetTargets)
{
    for (int32_t target : {-2, 19, 22, 24, 25})
        EXPECT_TRUE(IsWideOffsetTarget(target)) << target;
    for (int32_t target : {-3, -1, 0, 9, 18, 20, 21, 23, 26, 27, INT_MIN, INT_MAX})
        EXPECT_FALSE(IsWideOffsetTarget(target)) << target;
}

TEST(BlobWriteTest, APointerOfTheRunningDeviceAddressesItsAlignedTarget)
{
    std::vector<uint8_t> data;
    BlobWrite writer(data, 0, -2);
    uint8_t root[24] = {};
    uint8_t target[8] = {};
    writer.Push(sizeof(root), root, 16);
    EXPECT_EQ(data.size(), 24u);

    ReduceCopyData reduce;
    writer.TransferPtr(true, &reduce, 16);
    EXPECT_EQ(writer.GetCursor(), 16u);
    EXPECT_EQ(reduce.ptrLocation, 0u);
    // The root is 24 bytes long, and the next multiple of 16 is 32. The length before the target
    // stays 24, so the 8 bytes between are padding, and an 8-byte target brings the blob to 40.
    EXPECT_EQ(reduce.targetOffset, 32u);
    EXPECT_EQ(reduce.blobLengthBeforeTarget, 24u);

    writer.Push(sizeof(target), target, 16);
    EXPECT_EQ(data.size(), 40u);
    EXPECT_EQ(ReadInt64(data.data()), 32);
    EXPECT_EQ(ReadInt64(data.data() + 8), 0);
}

TEST(BlobWriteTest, NullPointersHoldZeroAndReportNothing)
{
    std::vector<uint8_t> data;
    BlobWrite writer(data, 0, -2);
    uint64_t root[4] = {};
    writer.Push(sizeof(root), root, 8);
    ReduceCopyData reduce;
    // Preset so that the check shows a null pointer overwrites an earlier result.
    reduce.ptrLocation = 1;
    writer.TransferPtr(false, &reduce, 8);
    EXPECT_EQ(reduce.ptrLocation, ReduceCopyData::kNoReduceCopyData);
    EXPECT_EQ(reduce.targetOffset, 0xfffffu);
    EXPECT_EQ(reduce.blobLengthBeforeTarget, 0xfffffu);
    EXPECT_EQ(ReadInt64(data.data()), 0);

    // A value after a null pointer is a field of the same structure, not a region of its own.
    uint32_t field = 0x01020304;
    writer.Transfer(field);
    EXPECT_EQ(data.size(), sizeof(root));
    // The null pointer still takes its full 16 bytes, so the next field lands at offset 16 and the
    // blob does not grow.
    EXPECT_EQ(ReadValue<uint32_t>(data.data() + 16), 0x01020304u);
}

TEST(BlobWriteTest, APushAfterAPointerTakesTheTargetInItsPlace)
{
    std::vector<uint8_t> data;
    BlobWrite writer(data, 0, -2);
    uint64_t root[2] = {};
    writer.Push(sizeof(root), root, 8);
    writer.TransferPtr(true, nullptr, 4);
    uint32_t elements[2] = {7, 8};
    writer.Push(sizeof(elements), elements, 4);
    EXPECT_EQ(writer.GetRegionDepth(), 2u);
    // The elements go into the pushed region, not into regions of their own.
    writer.Transfer(elements[0]);
    writer.Transfer(elements[1]);
    EXPECT_EQ(data.size(), 24u);
    EXPECT_EQ(ReadValue<uint32_t>(data.data() + 16), 7u);
    EXPECT_EQ(ReadValue<uint32_t>(data.data() + 20), 8u);
}

TEST(BlobWriteTest, NarrowAndSwappedPointersOfOtherTargets)
{
    struct Case
    {
        uint32_t flags;
        uint8_t expected[4];
    };
    // The root has 12 bytes and the target is aligned to 16, so the 4-byte offset is 0x10 in both
    // cases. With flag 0x200 its bytes, and those of the value at the target, come in reverse
    // order.
    const Case cases[] = {{0, {0x10, 0, 0, 0}}, {0x200, {0, 0, 0, 0x10}}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> data;
        BlobWrite writer(data, c.flags, 9);
        EXPECT_FALSE(writer.Uses64BitPointers());
        uint8_t root[12] = {};
        writer.Push(sizeof(root), root, 16);
        writer.TransferPtr(true, nullptr, 16);
        EXPECT_EQ(writer.GetCursor(), 4u);
        EXPECT_EQ(std::memcmp(data.data(), c.expected, 4), 0);
        uint16_t value = 0x0102;
        writer.Transfer(value);
        // The target opened its own region at offset 16.
        ASSERT_EQ(data.size(), 18u);
        EXPECT_EQ(data[16], c.flags ? 0x01 : 0x02);
    }
}

TEST(BlobWriteTest, ABlobReadsTheSameAfterCopyingItToAnotherAddress)
{
    uint32_t values[3] = {10, 20, 30};
    Leaf second;
    second.a = 3;
    second.b = 4;
    Leaf first;
    first.a = 1;
    first.b = 2;
    first.next.target = &second;
    Root root;
    root.leaf.target = &first;
    root.count = 3;
    root.scale = 0.5f;
    root.values.target = values;

    std::vector<uint8_t> data;
    BlobWrite writer(data, 0, -2);
    writer.Transfer(root);
    EXPECT_EQ(writer.GetRegionDepth(), 0u);

    // One memory copy to a new address with the same alignment.
    std::vector<uint8_t> storage(data.size() + 64, 0xEE);
    // The first term adds 1 to 16 bytes to reach a multiple of 16 and 32 more follow, so at most
    // 48 of the 64 spare bytes are used.
    uint8_t* copy = storage.data() + (16 - reinterpret_cast<uintptr_t>(storage.data()) % 16) + 32;
    std::memcpy(copy, data.data(), data.size());
    // The source is overwritten, so a pointer still leading into the old buffer would yield 0xCD
    // bytes and fail the checks below.
    data.assign(data.size(), 0xCD);

    const uint8_t* leaf = Follow(copy + offsetof(Root, leaf));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(ReadValue<int32_t>(leaf + offsetof(Leaf, a)), 1);
    EXPECT_EQ(ReadValue<int32_t>(leaf + offsetof(Leaf, b)), 2);
    const uint8_t* next = Follow(leaf + offsetof(Leaf, next));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(ReadValue<int32_t>(next + offsetof(Leaf, a)), 3);
    EXPECT_EQ(ReadValue<int32_t>(next + offsetof(Leaf, b)), 4);
    EXPECT_EQ(Follow(next + offsetof(Leaf, next)), nullptr);
    EXPECT_EQ(ReadValue<uint32_t>(copy + offsetof(Root, count)), 3u);
    EXPECT_EQ(ReadValue<float>(copy + offsetof(Root, scale)), 0.5f);
    const uint8_t* elements = Follow(copy + offsetof(Root, values));
    ASSERT_NE(elements, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadValue<uint32_t>(elements + 4 * i), values[i]);
    // Every structure starts at its alignment; the targets follow their pointers.
    EXPECT_EQ((leaf - copy) % alignof(Leaf), 0);
    EXPECT_GT(next, leaf);
    EXPECT_GT(elements, next);
}

TEST(BlobWriteTest, WritesOutsideAnyStructureAreReportedAndDropped)
{
    LogMessageCapture log;
    std::vector<uint8_t> data;
    BlobWrite writer(data, 0, -2);
    uint32_t value = 5;
    writer.Transfer(value);
    // The first value is accepted, as it becomes the root region itself. That region is closed
    // afterwards, so the second value and the null pointer have nowhere to go; each logs once and
    // the size stays 4.
    EXPECT_EQ(data.size(), 4u);
    writer.Transfer(value);
    writer.TransferPtr(false, nullptr, 8);
    EXPECT_EQ(data.size(), 4u);
    EXPECT_EQ(log.Count(), 2u);

    // A transfer function that writes past its structure's size.
    std::vector<uint8_t> small;
    BlobWrite overflowing(small, 0, -2);
    uint8_t root[2] = {};
    overflowing.Push(sizeof(root), root, 1);
    // Four bytes do not fit the 2-byte region, so the value is dropped whole and the blob is not
    // enlarged for it. The log is shared with the first part, which is why the count reaches 3.
    overflowing.Transfer(value);
    EXPECT_EQ(small.size(), 2u);
    EXPECT_EQ(log.Count(), 3u);
}
