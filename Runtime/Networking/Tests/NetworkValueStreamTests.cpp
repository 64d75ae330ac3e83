// The value stream's delta compression against a reference, the view identifier's wire and text
// forms, and the view-ID batches.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Runtime/Networking/NetworkValueStream.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Networking/ViewIDAllocator.h"

namespace
{
using peer::BitStream;

// One pass writing the float against the reference; the new record comes back.
std::vector<uint8_t> WriteFloatPass(float value, const std::vector<uint8_t>* reference, BitStream& out)
{
    // The reference is read while the new record is built in a vector of its own, so a caller may
    // pass its record as the reference and assign the result back to it.
    std::vector<uint8_t> record;
    NetworkValueStream values(out, &record, reference, false);
    values.Serialize(value, 0.01f);
    return record;
}

// The record holds the raw bytes of the float with no header, so one float is exactly 4 bytes and
// is copied out rather than cast.
float RecordedFloat(const std::vector<uint8_t>& record)
{
    float value = 0;
    EXPECT_EQ(record.size(), 4u);
    std::memcpy(&value, record.data(), 4);
    return value;
}

// The tolerance is 0.01. From 1.0 to 1.006 the step is 0.006, so one 0 bit is sent. From 1.0 to
// 1.012 it is 0.012, so a 1 bit and 32 value bits are sent. If the first step had recorded 1.006,
// the second would again measure 0.006 and slow drift would never reach the reader.
TEST(NetworkValueStream, FloatBelowToleranceCostsOneBitAndKeepsTheOldValueUntilTheDriftAddsUp)
{
    BitStream first;
    std::vector<uint8_t> reference = WriteFloatPass(1.0f, nullptr, first);
    EXPECT_EQ(first.GetNumberOfBitsUsed(), 32u) << "no reference: the value alone";

    BitStream small;
    std::vector<uint8_t> record = WriteFloatPass(1.006f, &reference, small);
    EXPECT_EQ(small.GetNumberOfBitsUsed(), 1u);
    EXPECT_FLOAT_EQ(RecordedFloat(record), 1.0f) << "the old value stays recorded";

    // Another small step from the last sent value passes the tolerance in total.
    BitStream drift;
    record = WriteFloatPass(1.012f, &record, drift);
    EXPECT_EQ(drift.GetNumberOfBitsUsed(), 33u);
    EXPECT_FLOAT_EQ(RecordedFloat(record), 1.012f);

    // The reader follows: a 0 bit keeps its old value, a 1 bit takes the new one.
    std::vector<uint8_t> received = reference;
    // Starts at a value that was never sent, so 1.0 can come only from the reader's reference.
    float read = -5;
    NetworkValueStream oneBit(small, &record, &received, true);
    oneBit.Serialize(read);
    EXPECT_FLOAT_EQ(read, 1.0f);
    // The reference is still 1.0 here; the 1 bit makes the reader take the 32 bits that follow
    // instead.
    NetworkValueStream full(drift, &record, &received, true);
    full.Serialize(read);
    EXPECT_FLOAT_EQ(read, 1.012f);
    EXPECT_TRUE(full.IsOk());
}

// A comparison with NaN is false, so a careless tolerance test could take it for unchanged. The
// tolerance of 1000 would hold back an ordinary value near 1.0; NaN must still cost the flag and
// 32 bits.
TEST(NetworkValueStream, NotANumberAlwaysTravels)
{
    // The bytes of 0x3F800000, lowest first, as a little-endian machine lays them out in memory.
    const std::vector<uint8_t> reference = {0, 0, 0x80, 0x3F};  // 1.0f
    BitStream out;
    float nan = std::nanf("");
    std::vector<uint8_t> record;
    NetworkValueStream values(out, &record, &reference, false);
    values.Serialize(nan, 1000.0f);
    EXPECT_EQ(out.GetNumberOfBitsUsed(), 33u);
    EXPECT_TRUE(values.HasChanged());
}

// A change flag would cost as much as the value, so the boolean is sent as its bare bit in both
// cases. The reference then matters just for HasChanged, which is true when there is nothing to
// compare with.
TEST(NetworkValueStream, BooleanCostsOneBitWithOrWithoutReference)
{
    for (bool withReference : {false, true})
    {
        // In the record a boolean takes a whole byte, though it is one bit on the wire.
        const std::vector<uint8_t> reference = {1};
        BitStream out;
        std::vector<uint8_t> record;
        NetworkValueStream values(out, &record, withReference ? &reference : nullptr, false);
        bool value = true;
        values.Serialize(value);
        EXPECT_EQ(out.GetNumberOfBitsUsed(), 1u) << withReference;
        EXPECT_EQ(values.HasChanged(), !withReference) << "an unchanged boolean against its reference";
        EXPECT_EQ(record, std::vector<uint8_t>{1});
    }
}

// Expected cost: the equal byte 1 bit, the changed int 1 + 32, the equal identifier 1 and the int
// past the reference 1, together 36 bits.
TEST(NetworkValueStream, ExactValuesSendAFlagAndTheValueOnlyWhenChanged)
{
    // Recorded: byte 7, int 9, view identifier (0, 3, 0); reading past the reference gives zeros.
    std::vector<uint8_t> reference;
    {
        // This pass has no reference and serves to build the 17-byte record that both later
        // streams compare against.
        BitStream out;
        NetworkValueStream values(out, &reference, nullptr, false);
        uint8_t byte = 7;
        int32_t number = 9;
        NetworkViewID id = NetworkViewID::Allocated(3);
        values.Serialize(byte);
        values.Serialize(number);
        values.Serialize(id);
        EXPECT_EQ(reference.size(), 1u + 4u + 12u);
    }
    BitStream out;
    std::vector<uint8_t> record;
    NetworkValueStream values(out, &record, &reference, false);
    uint8_t byte = 7;
    int32_t number = 10;
    NetworkViewID id = NetworkViewID::Allocated(3);
    // Its place would start at byte 17, right behind the reference. Zero equals the assumed old
    // value, so only the flag is sent.
    int32_t beyond = 0;
    values.Serialize(byte);
    values.Serialize(number);
    values.Serialize(id);
    values.Serialize(beyond);
    EXPECT_EQ(out.GetNumberOfBitsUsed(), 1u + 33u + 1u + 1u) << "beyond the reference the old value is 0";

    std::vector<uint8_t> readRecord;
    // Reads back the bits just written. The calls must come in the writer's order with the same
    // types, because the stream carries no names or type marks.
    NetworkValueStream reader(out, &readRecord, &reference, true);
    uint8_t readByte = 0;
    int32_t readNumber = 0;
    NetworkViewID readID;
    // Starts away from 0, so the final 0 proves that the reader assigned the assumed old value.
    int32_t readBeyond = 4;
    reader.Serialize(readByte);
    reader.Serialize(readNumber);
    reader.Serialize(readID);
    reader.Serialize(readBeyond);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(readByte, 7);
    EXPECT_EQ(readNumber, 10);
    EXPECT_EQ(readID, NetworkViewID::Allocated(3));
    EXPECT_EQ(readBeyond, 0);
    // Both ends must end with identical records, or the next delta would be taken against
    // different old values.
    EXPECT_EQ(readRecord, record);
}

// With a reference, a missing value falls back to the recorded 5, not to the caller's 99. Without
// one there is nothing to fall back on, so the caller's 2.5 stays. Both cases clear IsOk.
TEST(NetworkValueStream, ShortReadClearsOkAndKeepsTheOldValue)
{
    const std::vector<uint8_t> reference = {5, 0, 0, 0};
    BitStream out;
    out.Write1();  // the flag promises a value that never comes
    std::vector<uint8_t> record;
    NetworkValueStream reader(out, &record, &reference, true);
    int32_t value = 99;
    reader.Serialize(value);
    EXPECT_FALSE(reader.IsOk());
    EXPECT_EQ(value, 5);

    BitStream empty;
    NetworkValueStream plain(empty, true);
    float untouched = 2.5f;
    plain.Serialize(untouched);
    EXPECT_FALSE(plain.IsOk());
    EXPECT_FLOAT_EQ(untouched, 2.5f);
}

// The short form has 14 bits after its two leading ones: 16383 is the largest allocated number
// that fits, and a scene identifier splits them into 4 for the level prefix (up to 15) and 10 for
// the number (up to 1023). One more in either part forces 32 bits.
TEST(NetworkViewID, EncodedSizesAtTheBoundsOfEachForm)
{
    struct Case
    {
        NetworkViewID id;
        uint32_t bits;
    };
    const Case cases[] = {
        {NetworkViewID::Allocated(16383), 16},     {NetworkViewID::Allocated(16384), 32},
        {NetworkViewID::Allocated(536870911), 32}, {NetworkViewID::Scene(15, 1023), 16},
        {NetworkViewID::Scene(16, 1023), 32},      {NetworkViewID::Scene(15, 1024), 32},
        {NetworkViewID::Scene(32767, 16383), 32},
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        ASSERT_TRUE(c.id.Write(stream)) << c.id.ToString();
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.id.ToString();
        NetworkViewID read;
        ASSERT_TRUE(read.Read(stream));
        EXPECT_EQ(read, c.id);
    }
    // One past the long form's limits, 2^29 - 1 for allocated numbers and 2^14 - 1 for scene
    // numbers. Write must refuse before it puts out a bit, or the stream would hold half an
    // identifier.
    BitStream none;
    EXPECT_FALSE(NetworkViewID::Allocated(536870912).Write(none));
    EXPECT_FALSE(NetworkViewID::Scene(0, 16384).Write(none));
    EXPECT_EQ(none.GetNumberOfBitsUsed(), 0u);
}

TEST(NetworkViewID, ShortFormBitsAreSizeKindThenTheLowBits)
{
    BitStream stream;
    NetworkViewID::Allocated(5).Write(stream);
    // 0, 1, then 5 in 14 bits right-aligned: the low byte 0000 0101, then six 0 bits.
    EXPECT_EQ(stream.GetData()[0], 0x41);
    // The sixteen bits are 01000001 01000000. The low byte of the number comes first, so its last
    // two bits open this byte.
    EXPECT_EQ(stream.GetData()[1], 0x40);
}

TEST(NetworkViewID, DecodingFailsWithFewerThanSixteenBitsAndLeavesZero)
{
    BitStream stream;
    NetworkViewID::Allocated(7).Write(stream);
    BitStream shortStream;
    shortStream.SetBits(stream.GetData(), 15);
    // Starts as a non-zero identifier, so the zero afterwards must come from the failed Read.
    NetworkViewID read = NetworkViewID::Scene(1, 1);
    EXPECT_FALSE(read.Read(shortStream));
    EXPECT_TRUE(read.IsZero());

    // The long form needs 30 bits after its first two.
    BitStream longStream;
    // 20000 is above 16383 and so takes the long form; the cut to 24 bits leaves 22 after the
    // first two.
    NetworkViewID::Allocated(20000).Write(longStream);
    BitStream cut;
    cut.SetBits(longStream.GetData(), 24);
    EXPECT_FALSE(read.Read(cut));
    EXPECT_TRUE(read.IsZero());
}

TEST(NetworkViewID, TextForms)
{
    EXPECT_EQ(NetworkViewID::Allocated(5).ToString(), "AllocatedID: 5");
    EXPECT_EQ(NetworkViewID::Scene(2, 3).ToString(), "SceneID: 3 Level Prefix: 2");
}

// With 50 identifiers a batch, 75 / 50 gives batch 1, while 100 / 50 gives batch 2, which the
// two-entry table lacks. A scene identifier numbered 75 skips the division and belongs to the
// server.
TEST(ViewIDAllocator, IdentifierSeventyFiveIsInBatchOne)
{
    ViewIDAllocator server;
    server.Reset(50, 100, 0, 0);
    EXPECT_EQ(server.GrantBatch(0), 0u);
    EXPECT_EQ(server.GrantBatch(1), 1u);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(75)), 1);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(100)), -1) << "beyond the table";
    EXPECT_EQ(server.FindOwner(NetworkViewID::Scene(0, 75)), 0);

    ViewIDAllocator holder;
    holder.Reset(50, 100, 0, 1);
    holder.AddBatch(1);
    EXPECT_EQ(holder.FindOwner(NetworkViewID::Allocated(75)), 1);
    ViewIDAllocator other;
    other.Reset(50, 100, 0, 2);
    other.AddBatch(2);
    EXPECT_EQ(other.FindOwner(NetworkViewID::Allocated(75)), 0) << "someone else's batch: the server's";
}

// With a batch size of 2, batch 3 covers 6 and 7. The server's batch 0 yields just identifier 1,
// so the second call has to grant batch 1, which starts at 2.
TEST(ViewIDAllocator, ClientUsesItsBatchesThenRunsOutAndServerGrantsItself)
{
    ViewIDAllocator client;
    client.Reset(2, 100, 0, 1);
    client.AddBatch(3);
    EXPECT_EQ(client.AllocateViewID(), NetworkViewID::Allocated(6));
    EXPECT_EQ(client.AllocateViewID(), NetworkViewID::Allocated(7));
    EXPECT_TRUE(client.AllocateViewID().IsZero());

    ViewIDAllocator server;
    server.Reset(2, 100, 0, 0);
    // Identifier 0 would read as none: the server's first identifier is 1.
    EXPECT_EQ(server.AllocateViewID(), NetworkViewID::Allocated(1));
    EXPECT_EQ(server.AllocateViewID(), NetworkViewID::Allocated(2));
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(2)), 0);
    EXPECT_EQ(server.GetBatchOwners().size(), 2u);
}
}  // namespace
