/*
 * Checks a ring buffer by sending known values through it and comparing what comes out. In the
 * threaded tests one thread writes and submits while another reads and releases: the reader sees
 * only submitted data, and the writer regains only released space. The remaining tests use a
 * single thread to cover a growable recording played back through a read-only view, a ring over
 * caller memory that refuses instead of waiting, and Destroy and Reset. Values carry no headers,
 * so a reader must repeat the writer's sizes and alignments in the same order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Core/Tests/LogCapture.h"
#include "Runtime/Jobs/CommandRingBuffer.h"

namespace ringtests
{
// One value of the test stream; both sides derive the same sequence from the seed.
struct StreamItem
{
    uint32_t size;
    uint32_t alignment;
    // The producer acts on submitAfter only and the reader on releaseAfter only, so the two sides
    // batch independently.
    bool submitAfter;
    bool releaseAfter;
};

class StreamPlan
{
public:
    explicit StreamPlan(uint32_t seed) : m_Random(seed) {}

    // Each call draws exactly four random numbers. The short-circuits below skip a counter, never
    // a draw, so two plans with one seed stay in step.
    StreamItem Next()
    {
        static const uint32_t kAlignments[] = {1, 2, 4, 8, 16};
        StreamItem item;
        item.size = 1 + m_Random() % 64;
        item.alignment = kAlignments[m_Random() % 5];
        // Never leave more than two values unsubmitted or unreleased, so the
        // 512-byte ring always has room for the next one.
        item.submitAfter = (m_Random() & 1) || ++m_Unsubmitted >= 2;
        // A 1 bit submits at once. Two 0 bits in a row count 1, then 2, and the second submits, so
        // a batch holds at most two values.
        if (item.submitAfter)
            m_Unsubmitted = 0;
        item.releaseAfter = (m_Random() & 1) || ++m_Unreleased >= 2;
        if (item.releaseAfter)
            m_Unreleased = 0;
        return item;
    }

private:
    std::mt19937 m_Random;
    int m_Unsubmitted = 0;
    int m_Unreleased = 0;
};

uint8_t StreamByte(uint64_t itemIndex, uint32_t byteIndex)
{
    // The cast keeps the low 8 bits: item 2, byte 1 gives 262 + 7 + 3 = 272, stored as 16.
    // Neighbouring items differ at every byte index, so a value that is lost or repeated shows up.
    return (uint8_t)(itemIndex * 131 + byteIndex * 7 + 3);
}


TEST(CommandRingBufferTest, LongRandomStreamArrivesIntactAndInOrder)
{
    const uint64_t kItems = 60000;
    const uint32_t kSeed = 20240611;
    CommandRingBuffer ring;
    ASSERT_TRUE(ring.Create(CommandRingBuffer::kModeThreaded, 512));

    std::thread producer([&] {
        StreamPlan plan(kSeed);
        uint8_t bytes[64];
        for (uint64_t i = 0; i < kItems; ++i)
        {
            StreamItem item = plan.Next();
            for (uint32_t b = 0; b < item.size; ++b)
                bytes[b] = StreamByte(i, b);
            void* target = ring.WriteValue(item.size, item.alignment);
            ASSERT_NE(target, nullptr);
            ASSERT_EQ((uintptr_t)target % item.alignment, 0u);
            memcpy(target, bytes, item.size);
            // The last item is submitted whatever the plan says, because no later submit would
            // publish it and the reader still expects it.
            if (item.submitAfter || i + 1 == kItems)
                ring.WriteSubmitData();
        }
    });

    StreamPlan plan(kSeed);
    uint64_t mismatches = 0;
    for (uint64_t i = 0; i < kItems; ++i)
    {
        StreamItem item = plan.Next();
        const uint8_t* value = static_cast<const uint8_t*>(ring.ReadValue(item.size, item.alignment));
        ASSERT_NE(value, nullptr);
        // Mismatches are counted, not asserted, so the reader goes on releasing space and a wrong
        // byte does not leave the producer waiting.
        for (uint32_t b = 0; b < item.size; ++b)
            if (value[b] != StreamByte(i, b))
                ++mismatches;
        if (item.releaseAfter)
            ring.ReadReleaseData();
    }
    producer.join();
    EXPECT_EQ(mismatches, 0u);
}

TEST(CommandRingBufferTest, FullRingMakesWriterWaitForRelease)
{
    CommandRingBuffer ring;
    ASSERT_TRUE(ring.Create(CommandRingBuffer::kModeThreaded, 16));
    // Four values fill the ring without waiting (this thread is the only one yet).
    for (uint32_t v = 1; v <= 4; ++v)
        ASSERT_TRUE(ring.WriteValueType<uint32_t>(v));
    ring.WriteSubmitData();
    EXPECT_EQ(ring.GetWriterWaitSeconds(), 0.0);

    std::vector<uint32_t> received;
    std::thread reader([&] {
        for (int i = 0; i < 5; ++i)
        {
            received.push_back(ring.ReadValueType<uint32_t>());
            // Releasing after each value matters: the first release frees the four bytes that the
            // fifth value needs.
            ring.ReadReleaseData();
        }
    });
    // The fifth wraps to offset 0 and waits until the reader released the first.
    ASSERT_TRUE(ring.WriteValueType<uint32_t>(5));
    ring.WriteSubmitData();
    reader.join();
    EXPECT_EQ(received, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
}

TEST(CommandRingBufferTest, StreamingBlockLargerThanRingPassesInChunks)
{
    // 20000 bytes cannot sit in a 16384-byte ring at once. At least 3616 must be released before
    // the first streaming write can return, so the reader has to be running already.
    std::vector<uint8_t> block(20000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = (uint8_t)(i * 13 + 1);

    CommandRingBuffer ring;
    ASSERT_TRUE(ring.Create(CommandRingBuffer::kModeThreaded, 16384));
    std::vector<uint8_t> received(block.size());
    uint32_t after = 0;
    uint32_t afterSkipped = 0;
    std::thread reader([&] {
        ring.ReadStreamingData(received.data(), (uint32_t)received.size(), 16, 4096);
        after = ring.ReadValueType<uint32_t>();
        // A null destination skips the block. The marker read next comes out right only if
        // skipping consumes as much as copying.
        ring.ReadStreamingData(nullptr, (uint32_t)received.size(), 16, 4096);
        afterSkipped = ring.ReadValueType<uint32_t>();
        ring.ReadReleaseData();
    });
    ASSERT_TRUE(ring.WriteStreamingData(block.data(), (uint32_t)block.size(), 16, 4096));
    ring.WriteValueType<uint32_t>(0xC0FFEE);
    // The test does not submit the first marker itself. This write must publish it, since the
    // reader has to get past it before it can make room for the second block.
    ASSERT_TRUE(ring.WriteStreamingData(block.data(), (uint32_t)block.size(), 16, 4096));
    ring.WriteValueType<uint32_t>(0xBEEF);
    ring.WriteSubmitData();
    reader.join();
    EXPECT_EQ(received, block);
    EXPECT_EQ(after, 0xC0FFEEu);
    EXPECT_EQ(afterSkipped, 0xBEEFu);
}

TEST(CommandRingBufferTest, GrowableBufferGrowsAndPlaysBackThroughReadOnlyView)
{
    CommandRingBuffer recording;
    ASSERT_TRUE(recording.Create(CommandRingBuffer::kModeGrowable, 0));
    ASSERT_TRUE(recording.WriteValueType<uint32_t>(77));
    EXPECT_EQ(recording.GetBufferSize(), 8192u);
    EXPECT_EQ(recording.GetCurrentSize(), 4u);

    std::vector<uint8_t> big(10000, 0x5A);
    // The writer stands at 4, so alignment 16 moves the start to 16 and the value ends at 10016,
    // beyond the first 8192 bytes.
    void* target = recording.WriteValue((uint32_t)big.size(), 16);
    ASSERT_NE(target, nullptr);
    memcpy(target, big.data(), big.size());
    EXPECT_EQ(recording.GetBufferSize(), 8192u + 10000u);
    ASSERT_TRUE(recording.WriteValueType<uint64_t>(0x1122334455667788ull));

    LogCapture capture;
    CommandRingBuffer view;
    view.CreateReadOnly(recording.GetBuffer(), recording.GetCurrentSize());
    EXPECT_EQ(view.ReadValueType<uint32_t>(), 77u);
    const void* readBig = view.ReadValue((uint32_t)big.size(), 16);
    ASSERT_NE(readBig, nullptr);
    EXPECT_EQ(memcmp(readBig, big.data(), big.size()), 0);
    EXPECT_EQ(view.ReadValueType<uint64_t>(), 0x1122334455667788ull);

    // Past the end of a read-only view: refused and reported, never read.
    EXPECT_EQ(view.ReadValue(4, 4), nullptr);
    EXPECT_EQ(view.ReadValueType<uint32_t>(), 0u);
    EXPECT_EQ(view.WriteValue(4, 4), nullptr);
    EXPECT_TRUE(capture.Contains("CommandRingBuffer: read past the end of the buffer"));
    EXPECT_TRUE(capture.Contains("CommandRingBuffer: cannot write to a read-only buffer"));
}

TEST(CommandRingBufferTest, GrowthCoversAlignmentPaddingPastTheOldEnd)
{
    CommandRingBuffer recording;
    ASSERT_TRUE(recording.Create(CommandRingBuffer::kModeGrowable, 0));
    ASSERT_NE(recording.WriteValue(8193, 1), nullptr); // grows by the span: writer at the end
    ASSERT_EQ(recording.GetBufferSize(), 8193u);
    void* target = recording.WriteValue(20000, 16); // starts at 8208, past the old end
    ASSERT_NE(target, nullptr);
    memset(target, 0xAB, 20000); // the sanitizer catches a short buffer
    // Adding only the 20000 requested bytes to 8193 would give 28193, 15 short of the end at
    // 28208. Growth must include the padding from 8193 to 8208.
    EXPECT_GE(recording.GetBufferSize(), 8208u + 20000u);
}

TEST(CommandRingBufferTest, RingOverCallerMemoryNeverPassesItsLimits)
{
    // The first 40 bytes hold the ring's own records, which leaves 72 - 40 = 32 for data, or eight
    // 4-byte values.
    alignas(16) uint8_t memory[40 + 32] = {};
    CommandRingBuffer ring;
    ASSERT_TRUE(ring.CreateFromMemory(CommandRingBuffer::kModeInMemory, sizeof(memory), memory));
    EXPECT_EQ(ring.GetBuffer(), memory + 40);
    EXPECT_EQ(ring.GetBufferSize(), 32u);

    LogCapture capture;
    // Nothing submitted yet: a read is refused rather than returning stale bytes.
    EXPECT_EQ(ring.ReadValue(4, 4), nullptr);
    EXPECT_TRUE(capture.Contains("CommandRingBuffer: read past what the writer has submitted"));

    for (uint32_t v = 0; v < 8; ++v)
        ASSERT_TRUE(ring.WriteValueType<uint32_t>(v));
    ring.WriteSubmitData();
    // The writer's record sits at bytes 20..39; its published position is its fourth field.
    uint32_t publishedPosition;
    // Three 4-byte fields come first, hence the 12. A full ring publishes 32, its size, and not a
    // position wrapped to 0.
    memcpy(&publishedPosition, memory + 20 + 12, 4);
    EXPECT_EQ(publishedPosition, 32u);

    // Full: the ninth value is refused and the ring is unchanged.
    EXPECT_FALSE(ring.WriteValueType<uint32_t>(8));
    EXPECT_TRUE(capture.Contains("CommandRingBuffer: ring over caller memory is full"));

    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_EQ(ring.ReadValueType<uint32_t>(), v);
    ring.ReadReleaseData();
    ASSERT_TRUE(ring.WriteValueType<uint32_t>(8)); // wraps into the released space
    ring.WriteSubmitData();
    // Values 4 to 7 come from bytes 16 to 31 and 8 from offset 0, so the reader wraps as the
    // writer did.
    for (uint32_t v = 4; v < 9; ++v)
        EXPECT_EQ(ring.ReadValueType<uint32_t>(), v);

    // A value larger than the ring can never fit.
    EXPECT_EQ(ring.WriteValue(33, 1), nullptr);
    EXPECT_TRUE(capture.Contains("CommandRingBuffer: value does not fit in the ring"));
}

TEST(CommandRingBufferTest, DestroyReturnsToConstructedState)
{
    CommandRingBuffer ring;
    ASSERT_TRUE(ring.Create(CommandRingBuffer::kModeThreaded, 64));
    // This value is never submitted, and Destroy has to drop it along with the buffer.
    ring.WriteValueType<uint32_t>(1);
    ring.Destroy();
    EXPECT_EQ(ring.GetMode(), CommandRingBuffer::kModeReadOnly);
    EXPECT_EQ(ring.GetBuffer(), nullptr);
    EXPECT_EQ(ring.GetCurrentSize(), 0u);

    // Reset empties a ring for both sides.
    ASSERT_TRUE(ring.Create(CommandRingBuffer::kModeThreaded, 64));
    ring.WriteValueType<uint32_t>(5);
    ring.WriteSubmitData();
    // The 5 is submitted but unread here. If Reset left it in place, the read below would return 5
    // instead of 6.
    ring.Reset();
    ring.WriteValueType<uint32_t>(6);
    ring.WriteSubmitData();
    EXPECT_EQ(ring.ReadValueType<uint32_t>(), 6u);
}

} // namespace ringtests
