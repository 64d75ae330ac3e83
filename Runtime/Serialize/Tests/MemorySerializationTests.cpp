/*
 * Round-trips a small record through WriteObjectToVector and ReadObjectFromVector, once with
 * matching layouts and once with a reader that expects more than was stored. The record supplies
 * TransferWrite and TransferRead, and the read returns false when it runs off the end of the
 * array.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Serialize/MemorySerialization.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace memoryserializationtests_detail
{
// A record whose stored form is a string, a value and, when extended, one more value.
struct Record
{
    std::string name;
    float value = 0.0f;
    // Not stored in the stream, so writer and reader must agree on it beforehand.
    bool extended = false;
    int32_t extra = 0;

    void TransferWrite(BinaryWriteTransfer& transfer)
    {
        transfer.TransferString(name);
        transfer.Align();
        transfer.Transfer(value);
        if (extended)
            transfer.Transfer(extra);
    }
    // Must follow the order of TransferWrite, Align included, since the stream holds bare values
    // without names.
    void TransferRead(BinaryReadTransfer& transfer)
    {
        transfer.TransferString(name);
        transfer.Align();
        transfer.Transfer(value);
        if (extended)
            transfer.Transfer(extra);
    }
};
}  // namespace memoryserializationtests_detail

using namespace memoryserializationtests_detail;

TEST(MemorySerializationTest, AnObjectRoundTripsThroughABytesArray)
{
    LogMessageCapture log;
    Record source;
    source.name = std::string(700, 'n');
    source.value = 1.25f;
    // Starts larger than the result, so the size check catches leftover bytes.
    std::vector<uint8_t> bytes(5000, 0xAB);
    EXPECT_TRUE(WriteObjectToVector(source, bytes, 0));
    // Count, 700 bytes, no padding, the float: the array holds exactly what was written.
    EXPECT_EQ(bytes.size(), 4u + 700u + 4u);

    Record copy;
    EXPECT_TRUE(ReadObjectFromVector(copy, bytes, 0));
    EXPECT_EQ(copy.name, source.name);
    EXPECT_EQ(copy.value, 1.25f);
    EXPECT_EQ(log.Count(), 0u);
}

TEST(MemorySerializationTest, AReadPastTheArrayIsReportedAndYieldsZeros)
{
    Record source;
    // Stored as 4 + 5 + 3 padding + 4 = 16 bytes, so the reader's extra value would start right at
    // the end.
    source.name = "short";
    source.value = 2.0f;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(source, bytes, 0));

    LogMessageCapture log;
    Record longer;
    longer.extended = true;
    // Nonzero beforehand, so the 0 checked below must come from the failed read.
    longer.extra = 77;
    EXPECT_FALSE(ReadObjectFromVector(longer, bytes, 0));
    EXPECT_EQ(longer.name, "short");
    EXPECT_EQ(longer.extra, 0);
    EXPECT_TRUE(log.Contains("Error while reading serialized data."));
}
