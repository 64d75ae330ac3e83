/*
 * Checks the binary transfers byte for byte, together with the block readers, writers and caches
 * beneath them. The tests build a stream in memory or in a temporary file, read a range of it
 * through one or more kinds of source, and compare the values, the end position and the captured
 * log. One rule runs through the damage tests: a read outside its range gives zeros and logs a
 * message, so corrupt data shows as default values plus a report. Functions installed process-wide
 * are reset at the end of the test that installed them, and new tests need to do the same.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "Runtime/Files/File.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/PersistentReferences.h"
#include "Runtime/Serialize/Tests/SerializeTestSupport.h"
#include "TestSupport/TempDirectory.h"

namespace
{
// A record with every kind of field the binary encoding knows.
struct SampleRecord
{
    bool flag = false;
    uint8_t smallValues[3] = {};
    int32_t count = 0;
    float ratio = 0;
    double precise = 0;
    int64_t big = 0;
    std::string name;
    std::string empty;
    std::vector<std::string> tags;
    std::vector<float> samples;
    int32_t reference = 0;
    std::vector<uint8_t> blob;
    int16_t last = 0;

    // Negative numbers, a value beyond 32 bits, an empty tag and 400 bytes of samples make a lost
    // sign, a truncation or a bad block crossing show in the comparison. `empty` keeps its
    // default, so a zero-length string also sits between other fields.
    static SampleRecord MakeFilled()
    {
        SampleRecord record;
        record.flag = true;
        record.smallValues[0] = 7;
        record.smallValues[1] = 8;
        record.smallValues[2] = 9;
        record.count = -123456;
        record.ratio = 0.25f;
        record.precise = 1.0 / 3.0;
        record.big = -(int64_t(1) << 40);
        record.name = "a name that spans several small blocks";
        record.tags = {"a", "bc", "", "def"};
        for (int i = 0; i < 100; ++i)
            record.samples.push_back(static_cast<float>(i) * 1.5f);
        record.reference = 4242;
        record.blob = {1, 2, 3, 4, 5};
        record.last = -2;
        return record;
    }

    // Read has to repeat these calls in the same order, because the stream holds no names or types
    // to find its place by. In the filled record the fixed fields end at byte 28, the name's count
    // and its 38 characters at 70, and the Align after it moves on to 72.
    void Write(BinaryWriteTransfer& transfer) const
    {
        transfer.Transfer(flag, "flag");
        for (uint8_t value : smallValues)
            transfer.Transfer(value, "small");
        // Four one-byte values already end on a multiple of 4, so no padding is added here. The
        // call still has to be paired with the one in Read, or the two drift apart once the number
        // of small values changes.
        transfer.Align();
        transfer.Transfer(count, "count");
        transfer.Transfer(ratio, "ratio");
        transfer.Transfer(precise, "precise");
        transfer.Transfer(big, "big");
        transfer.TransferString(name);
        transfer.Align();
        transfer.TransferString(empty);
        transfer.Align();
        transfer.TransferStringVector(tags);
        transfer.TransferVectorOfValues(samples);
        transfer.TransferPPtr(reference);
        // The blob is two calls: its count, then its raw bytes, which are padded to a multiple of
        // 4. The five bytes here are followed by three zeros before `last`.
        transfer.WriteArraySize(static_cast<int32_t>(blob.size()));
        transfer.TransferTypelessData(static_cast<int32_t>(blob.size()), blob.data());
        transfer.Transfer(last, "last");
    }

    void Read(BinaryReadTransfer& transfer)
    {
        transfer.Transfer(flag, "flag");
        for (uint8_t& value : smallValues)
            transfer.Transfer(value, "small");
        transfer.Align();
        transfer.Transfer(count, "count");
        transfer.Transfer(ratio, "ratio");
        transfer.Transfer(precise, "precise");
        transfer.Transfer(big, "big");
        transfer.TransferString(name);
        transfer.Align();
        transfer.TransferString(empty);
        transfer.Align();
        transfer.TransferStringVector(tags);
        transfer.TransferVectorOfValues(samples);
        transfer.TransferPPtr(reference);
        int32_t blobSize = 0;
        transfer.ReadArraySize(blobSize);
        // The vector gets its full size before data() is taken, because the transfer writes
        // through that pointer and is told how much room lies behind it.
        blob.resize(static_cast<size_t>(blobSize));
        transfer.TransferTypelessData(blobSize, blob.data(), blob.size());
        transfer.Transfer(last, "last");
    }

    // Floats are compared exactly, which works because the transfers move their bits without
    // conversion. A new field has to be added here as well as in Write and Read, or its loss in a
    // round trip goes unnoticed.
    bool operator==(const SampleRecord& o) const
    {
        return flag == o.flag && std::memcmp(smallValues, o.smallValues, 3) == 0 && count == o.count &&
               ratio == o.ratio && precise == o.precise && big == o.big && name == o.name && empty == o.empty &&
               tags == o.tags && samples == o.samples && reference == o.reference && blob == o.blob && last == o.last;
    }
};

// Each value is cut to its low byte, so numbers such as 0xEC and characters such as 'a' can stand
// in one list.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

// Stands in for the wait between file retries, so a test of a failing open does not spend real
// time.
void NoSleep(double)
{
}
}

// The same bytes have to come out of an 8-byte block sink and a plain memory writer, and the same
// record out of three kinds of source. That separates faults of the encoding from faults of one
// source's block handling.
TEST(BinaryTransfer, RoundTripOverEverySourceCrossingBlocks)
{
    const SampleRecord original = SampleRecord::MakeFilled();

    // Written through 8-byte blocks so that nearly every field crosses a boundary.
    SmallBlockWriter sink(8);
    BinaryWriteTransfer writer(0);
    writer.GetCachedWriter().Init(sink);
    original.Write(writer);
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    // Completing the write has to release the blocks the writer locked; a count above 0 would mean
    // one is still held.
    EXPECT_EQ(sink.GetLockCount(), 0);
    const std::vector<uint8_t> bytes = sink.GetBytes();
    EXPECT_EQ(bytes, WriteToMemory([&](BinaryWriteTransfer& t) { original.Write(t); }));

    testsupport::TempDirectory temp;
    std::string path = temp.File("sample.bin");
    // The record sits between other bytes so the range does not start at 0;
    // alignment is to absolute positions, so it starts on a multiple of 4.
    std::vector<uint8_t> padded(20, 0xEE);
    // The 0xEE bytes on both sides make a read that strays from the range return visible garbage
    // instead of zeros that could pass for defaults.
    padded.insert(padded.end(), bytes.begin(), bytes.end());
    padded.insert(padded.end(), 20, 0xEE);
    ASSERT_TRUE(testsupport::WriteFileBytes(path, padded.data(), padded.size()));

    MemoryCacheReader memoryReader(padded);
    FileCacherRead fileReader(path, 16, 2);
    SmallBlockWriter paddedSink(8);
    {
        BinaryWriteTransfer copy(0);
        copy.GetCachedWriter().Init(paddedSink);
        // WriteDirect copies the padded bytes as they are, which cuts them into the 8-byte blocks
        // that the block-list reader below borrows. For that reason paddedSink has to outlive
        // blockReader.
        copy.WriteDirect(padded.data(), padded.size());
        ASSERT_TRUE(copy.GetCachedWriter().CompleteWriting());
    }
    MemoryCacherReadBlocks blockReader(paddedSink.GetBlocks(), paddedSink.GetSize(), 8);

    LogMessageCapture log;
    CacheReaderBase* sources[] = {&memoryReader, &fileReader, &blockReader};
    for (CacheReaderBase* source : sources)
    {
        SampleRecord copy;
        // The returned end position proves that Read consumed exactly what Write produced, padding
        // included, which comparing the fields alone would not show.
        uint64_t end = ReadFromSource(*source, 20, bytes.size(), [&](BinaryReadTransfer& t) { copy.Read(t); });
        EXPECT_EQ(end, 20 + bytes.size()) << source->GetPathName();
        EXPECT_TRUE(copy == original) << source->GetPathName();
    }
    EXPECT_TRUE(log.Messages().empty());
    // The file reader was given a limit of 2 blocks. Once its locks are gone it may hold no more
    // than that, although the record spans many 16-byte blocks.
    EXPECT_LE(fileReader.GetCachedBlockCount(), 2u);
    EXPECT_EQ(memoryReader.GetLockCount(), 0);
}

// Fixes the stored layout itself, which a round trip cannot do because a matching mistake in
// reader and writer would cancel out.
TEST(BinaryTransfer, StreamEncodingOfStringsReferencesAndTypelessData)
{
    EXPECT_EQ(WriteToMemory([](BinaryWriteTransfer& t) { t.TransferString(""); t.Align(); }),
              Bytes({0, 0, 0, 0}));
    EXPECT_EQ(WriteToMemory([](BinaryWriteTransfer& t) { t.TransferString("abc"); t.Align(); }),
              Bytes({3, 0, 0, 0, 'a', 'b', 'c', 0}));
    // Strings inside a vector are padded one by one: "a" takes a 4-byte count, 1 character and 3
    // zeros, and "bc" a count, 2 characters and 2 zeros. The caller adds no Align.
    EXPECT_EQ(WriteToMemory([](BinaryWriteTransfer& t) { t.TransferStringVector({"a", "bc"}); }),
              Bytes({2, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 0, 0, 2, 0, 0, 0, 'b', 'c', 0, 0}));
    // Without the file flag a reference is the plain ID followed by a zero field, 8 bytes in all.
    // -20 is 0xFFFFFFEC, stored low byte first.
    EXPECT_EQ(WriteToMemory([](BinaryWriteTransfer& t) { t.TransferPPtr(-20); }),
              Bytes({0xEC, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));

    // Typeless data of length 0 reads only its count: the next value follows at once.
    std::vector<uint8_t> bytes = Bytes({0, 0, 0, 0, 9, 0});
    MemoryCacheReader reader(bytes);
    int16_t after = 0;
    ReadFromSource(reader, 0, bytes.size(), [&](BinaryReadTransfer& t) {
        int32_t size = -1;
        EXPECT_TRUE(t.ReadArraySize(size));
        EXPECT_TRUE(t.TransferTypelessData(size, nullptr, 0));
        t.Transfer(after);
    });
    EXPECT_EQ(after, 9);
}

namespace
{
// An invertible pair for this test: file 2 and local ID 5 give 2 * 1000 + 5 * 2 = 2010, and 2010
// splits back into 2 and 5. It inverts only for local IDs from 0 to 499, as a larger one would
// spill into the file index.
int FakeToInstanceID(int fileIndex, int localID)
{
    return fileIndex * 1000 + localID * 2;
}
void FakeToLocalFileReference(int instanceID, int& fileIndex, int& localID)
{
    fileIndex = instanceID / 1000;
    localID = (instanceID % 1000) / 2;
}
}

TEST(BinaryTransfer, FileRelativeReferencesGoThroughTheInstalledConversion)
{
    // With the flag set but no conversion installed, the writer stores a null reference, two zero
    // fields, and not the raw ID, which would mean nothing inside a file.
    std::vector<uint8_t> withoutConversion =
        WriteToMemory([](BinaryWriteTransfer& t) { t.TransferPPtr(2010); }, kReadWriteFromSerializedFile);
    EXPECT_EQ(withoutConversion, Bytes({0, 0, 0, 0, 0, 0, 0, 0}));

    PersistentReferenceFunctions functions;
    functions.localFileReferenceToInstanceID = FakeToInstanceID;
    functions.instanceIDToLocalFileReference = FakeToLocalFileReference;
    SetPersistentReferenceFunctions(functions);

    std::vector<uint8_t> bytes =
        WriteToMemory([](BinaryWriteTransfer& t) { t.TransferPPtr(2010); }, kReadWriteFromSerializedFile);
    EXPECT_EQ(bytes, Bytes({2, 0, 0, 0, 5, 0, 0, 0}));
    MemoryCacheReader reader(bytes);
    int32_t relative = 0;
    int32_t plain = 0;
    // The same 8 bytes are read with and without the flag. With it, the pair (2, 5) is converted
    // back to 2010; without it, the first field is taken as the ID, which gives 2.
    ReadFromSource(reader, 0, 8, [&](BinaryReadTransfer& t) { t.TransferPPtr(relative); },
                   kReadWriteFromSerializedFile);
    ReadFromSource(reader, 0, 8, [&](BinaryReadTransfer& t) { t.TransferPPtr(plain); });
    EXPECT_EQ(relative, 2010);
    EXPECT_EQ(plain, 2);

    // The functions are shared by the whole process, so empty ones go back in before later tests
    // write or read references.
    SetPersistentReferenceFunctions(PersistentReferenceFunctions());
}

// The writer moves on as soon as a block is full and does not wait for the next byte. After 8
// bytes in 8-byte blocks, block 1 is already locked although nothing has been written to it, and
// the final size still has to be 8.
TEST(BlockWriter, AWriteThatFillsTheBlockMovesToTheNextOne)
{
    SmallBlockWriter sink(8);
    BinaryWriteTransfer transfer(0);
    CacheBlockWriter& writer = transfer.GetCachedWriter();
    writer.Init(sink);
    int32_t value = 1;
    writer.Write(&value, 4);
    EXPECT_EQ(sink.GetLockedBlocks(), std::vector<int32_t>({0}));
    writer.Write(&value, 4);
    EXPECT_EQ(writer.GetPosition(), 8u);
    EXPECT_EQ(sink.GetLockedBlocks(), std::vector<int32_t>({0, 1}));
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(sink.GetSize(), 8u);

    std::vector<uint8_t> bytes;
    MemoryCacheWriter memory(bytes);
    BinaryWriteTransfer second(0);
    second.GetCachedWriter().Init(memory);
    std::vector<uint8_t> payload(300, 0xAB);
    second.WriteDirect(payload.data(), payload.size());
    // The memory writer grows its vector ahead of the data: 300 bytes leave it at 512.
    // CompleteWriting has to run before the vector is used, since it cuts the size, and here the
    // capacity too, to the 300 bytes written.
    EXPECT_EQ(bytes.size(), 512u);
    ASSERT_TRUE(second.GetCachedWriter().CompleteWriting());
    EXPECT_EQ(bytes, payload);
    EXPECT_EQ(bytes.capacity(), 300u);
}

// Covers positions 10 to 15 of a 100-byte source, so the range limit is hit while plenty of
// readable data still follows it.
TEST(BlockReader, RangeEndInsideTheFirstBlock)
{
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    MemoryCacheReader reader(bytes);

    LogMessageCapture log;
    BinaryReadTransfer transfer(0);
    CacheBlockReader& blockReader = transfer.GetCachedReader();
    blockReader.Init(reader, 10, 6);
    uint8_t lastByte = 0;
    // Skipping 5 from position 10 leads to 15, the last byte in the range. Reading it brings the
    // position to the limit of 16, which is still valid and logs nothing.
    blockReader.Skip(5);
    blockReader.ReadByte(&lastByte);
    EXPECT_EQ(lastByte, 15);
    EXPECT_TRUE(log.Messages().empty());

    // Four bytes from 16 would end at 20, past the limit of 16. The destination starts as -1, so
    // the 0 shows that the failed read cleared it and did not leave it alone.
    int32_t beyond = -1;
    blockReader.Read(&beyond, 4);
    EXPECT_EQ(beyond, 0);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_NE(log.Messages()[0].find("The file 'MemoryStream' is corrupted! Remove it and launch zelvo again!\n"
                                        "[Position out of bounds! 20 > 16]"),
              std::string::npos);

    // Later reads yield zeros and log nothing more, even inside the range.
    blockReader.SetPosition(10);
    uint8_t again = 0xFF;
    blockReader.ReadByte(&again);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(log.Messages().size(), 1u);
    // End releases the lock also after a failed read, so the count returns to 0.
    blockReader.End();
    EXPECT_EQ(reader.GetLockCount(), 0);
}

// The range is 12 bytes over 8-byte blocks, so it ends in the middle of block 1. The first read
// uses up block 0 and the next two stop exactly at 12; the last one would end at 13, and gives 0
// although the byte there is 0x55.
TEST(BlockReader, RangeEndInsideALaterBlockStopsTheFastPathToo)
{
    std::vector<uint8_t> bytes(32, 0x55);
    uint8_t* blocks[] = {bytes.data(), bytes.data() + 8, bytes.data() + 16, bytes.data() + 24};
    MemoryCacherReadBlocks reader(blocks, bytes.size(), 8);
    LogMessageCapture log;
    uint8_t values[13] = {};
    ReadFromSource(reader, 0, 12, [&](BinaryReadTransfer& t) {
        t.ReadDirect(values, 8);
        t.ReadDirect(values + 8, 2);
        t.ReadDirect(values + 10, 2);
        EXPECT_TRUE(log.Messages().empty());
        // The next object's bytes lie in the same block but outside the range.
        t.ReadDirect(values + 12, 1);
    });
    EXPECT_EQ(values[11], 0x55);
    EXPECT_EQ(values[12], 0);
    EXPECT_EQ(log.CountContaining("[Position out of bounds! 13 > 12]"), 1u);
}

// A read can break two limits, the end of the range and the end of the source, and each one gets
// its own message.
TEST(BlockReader, OutOfRangeReportsEveryLimitOnce)
{
    std::vector<uint8_t> bytes(64, 1);
    MemoryCacheReader reader(bytes);
    {
        // The range ends at the end of the data: both limits are named.
        LogMessageCapture log;
        ReadFromSource(reader, 60, 4, [](BinaryReadTransfer& t) {
            int64_t value = 0;
            t.Transfer(value);
            EXPECT_EQ(value, 0);
        });
        // Eight bytes from 60 end at 68. The range ends at 64 and so does the data, which is why
        // the same text appears twice.
        ASSERT_EQ(log.Messages().size(), 2u);
        EXPECT_EQ(log.CountContaining("[Position out of bounds! 68 > 64]"), 2u);
    }
    {
        // A position before the range.
        LogMessageCapture log;
        BinaryReadTransfer transfer(0);
        transfer.GetCachedReader().Init(reader, 16, 16);
        transfer.GetCachedReader().SetPosition(8);
        transfer.GetCachedReader().End();
        // Moving to a position before the range is reported without a read. The source has data at
        // 8, so only the start of the range can object.
        EXPECT_EQ(log.CountContaining("[Position out of bounds! 8 < 16]"), 1u);
    }
    {
        // Skips are 64-bit: a skip of more than 4 GiB must not wrap back into the range.
        LogMessageCapture log;
        uint8_t value = 0xFF;
        ReadFromSource(reader, 0, 64, [&](BinaryReadTransfer& t) {
            // Cut to 32 bits this skip would be 1, and the next read would return the 1 stored
            // there. The expected 0 shows the full distance was kept.
            t.GetCachedReader().Skip((uint64_t(1) << 32) + 1);
            t.Transfer(value);
        });
        EXPECT_EQ(value, 0);
        EXPECT_EQ(log.Messages().size(), 2u);
    }
}

// A count comes from the stream and has to be compared with the bytes that are left before memory
// is reserved for it. In the third case 3 floats need 12 bytes and only 8 follow the count.
TEST(BlockReader, CorruptCountsNeverSizeContainers)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"huge count", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4})},
        {"negative count", Bytes({0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4})},
        {"count one past the data", Bytes({3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8})},
    };
    for (const Case& c : cases)
    {
        MemoryCacheReader reader(c.bytes);
        {
            LogMessageCapture log;
            std::vector<float> values;
            ReadFromSource(reader, 0, c.bytes.size(), [&](BinaryReadTransfer& t) {
                EXPECT_FALSE(t.TransferVectorOfValues(values));
            });
            EXPECT_TRUE(values.empty()) << c.what;
            // The range ends with the data, so both limits are named.
            EXPECT_EQ(log.CountContaining("is corrupted!"), 2u) << c.what;
        }
        {
            LogMessageCapture log;
            std::string text = "old";
            // Both destinations start with old content, so the empty result shows that a rejected
            // count clears them and does not leave stale values.
            std::vector<std::string> strings = {"old"};
            ReadFromSource(reader, 0, c.bytes.size(), [&](BinaryReadTransfer& t) { t.TransferStringVector(strings); });
            ReadFromSource(reader, 0, c.bytes.size(), [&](BinaryReadTransfer& t) {
                t.TransferString(text);
            });
            EXPECT_TRUE(strings.empty()) << c.what;
            // For a string the count is in bytes, so 3 is valid with 8 bytes left and gives the
            // characters 1, 2, 3. The other two counts are invalid at this element size as well.
            if (c.bytes[0] == 3)
                EXPECT_EQ(text, std::string("\x01\x02\x03", 3)) << c.what;
            else
                EXPECT_TRUE(text.empty()) << c.what;
        }
    }
}

TEST(BlockReader, CountsAreCheckedAgainstTheRangeNotTheLockedBlock)
{
    // Blocks of 16 bytes; the object's range is the first 12: a count of floats whose bytes
    // still fit the block but not the range is corruption.
    struct Case
    {
        int count;
        bool accepted;
    };
    // The count takes 4 bytes. Two floats end at 4 + 8 = 12, exactly on the limit, and are
    // accepted; three end at 16, which fits the block but not the range. The data goes on to 32,
    // so just one limit is broken and one message is expected.
    const Case cases[] = {{2, true}, {3, false}, {0, true}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes(32, 0);
        bytes[0] = static_cast<uint8_t>(c.count);
        uint8_t* blocks[] = {bytes.data(), bytes.data() + 16};
        MemoryCacherReadBlocks reader(blocks, bytes.size(), 16);
        LogMessageCapture log;
        bool accepted = false;
        ReadFromSource(reader, 0, 12, [&](BinaryReadTransfer& t) {
            int32_t count = 0;
            accepted = t.ReadArraySize(count, sizeof(float));
        });
        EXPECT_EQ(accepted, c.accepted) << c.count;
        EXPECT_EQ(log.CountContaining("[Position out of bounds! 16 > 12]"), c.accepted ? 0u : 1u) << c.count;
    }
}

// The start position itself, 40, lies past the 32 bytes of data, so the fault exists before the
// first read. It has to leave no block locked and still give a zero value.
TEST(BlockReader, AStartPastTheSourceIsReportedAndReadsZeros)
{
    std::vector<uint8_t> bytes(32, 7);
    MemoryCacheReader reader(bytes);
    LogMessageCapture log;
    int32_t value = -1;
    ReadFromSource(reader, 40, 4, [&](BinaryReadTransfer& t) { t.Transfer(value); });
    EXPECT_EQ(value, 0);
    EXPECT_EQ(log.CountContaining("[Position out of bounds! 40 > 32]"), 1u);
    EXPECT_EQ(reader.GetLockCount(), 0);
}

TEST(BlockReader, TruncatedStreamsReadAsZerosFromEverySource)
{
    const SampleRecord original = SampleRecord::MakeFilled();
    std::vector<uint8_t> bytes = WriteToMemory([&](BinaryWriteTransfer& t) { original.Write(t); });
    // The cut at 70 falls right after the last character of the name: 28 bytes of fixed fields, a
    // 4-byte count and 38 characters. Fields up to the name are intact, and what follows has to
    // read as empty or zero.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + 70);

    testsupport::TempDirectory temp;
    std::string path = temp.File("truncated.bin");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, truncated.data(), truncated.size()));
    MemoryCacheReader memoryReader(truncated);
    FileCacherRead fileReader(path, 16, 2);
    std::vector<uint8_t*> blocks;
    // The pointers refer into `truncated`, which must not be resized while the reader is in use.
    // The ninth block holds just 6 bytes, which the reader knows from the total size it is given.
    for (size_t i = 0; i < truncated.size(); i += 8)
        blocks.push_back(truncated.data() + i);
    MemoryCacherReadBlocks blockReader(blocks.data(), truncated.size(), 8);

    CacheReaderBase* sources[] = {&memoryReader, &fileReader, &blockReader};
    for (CacheReaderBase* source : sources)
    {
        LogMessageCapture log;
        SampleRecord copy;
        // The caller believes the record is whole.
        ReadFromSource(*source, 0, bytes.size(), [&](BinaryReadTransfer& t) { copy.Read(t); });
        EXPECT_EQ(copy.count, original.count);
        EXPECT_EQ(copy.name, original.name);
        EXPECT_TRUE(copy.samples.empty());
        EXPECT_EQ(copy.reference, 0);
        EXPECT_EQ(copy.last, 0);
        // The number of messages depends on the source and on which read fails first, so just a
        // minimum is checked.
        EXPECT_GE(log.CountContaining("is corrupted!"), 1u) << source->GetPathName();
    }
}

TEST(BlockReader, LargeReadsBypassTheCacheAndFileThatShrankReadsAsCorrupt)
{
    testsupport::TempDirectory temp;
    std::string path = temp.File("blocks.bin");
    std::vector<uint8_t> bytes(16 * 8);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 3);
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes.data(), bytes.size()));

    {
        // Three and a half blocks from mid-block: partial, two whole blocks directly, the rest.
        FileCacherRead cacher(path, 16, 2);
        std::vector<uint8_t> out(56);
        // The read covers bytes 8 to 63: the second half of block 0, then blocks 1 and 2 straight
        // into the destination, then block 3. Blocks 1 and 2 must therefore be absent from the
        // cache afterwards.
        ReadFromSource(cacher, 8, 100, [&](BinaryReadTransfer& t) { t.ReadDirect(out.data(), out.size()); });
        EXPECT_EQ(out, std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 64));
        EXPECT_FALSE(cacher.IsBlockCached(1));
        EXPECT_FALSE(cacher.IsBlockCached(2));
    }
    {
        FileCacherRead cacher(path, 16, 2);
        // The file is cut after the cacher has opened it, so the size the cacher saw at opening,
        // 128, no longer holds and the shortage appears when a block is read.
        ASSERT_EQ(truncate(path.c_str(), 40), 0);
        LogMessageCapture log;
        std::vector<uint8_t> out(64, 0xFF);
        ReadFromSource(cacher, 32, 64, [&](BinaryReadTransfer& t) {
            t.ReadDirect(out.data(), 4);
            // This read runs from 36 to 56, past the new end at 40. Byte 36 still exists in the
            // file, yet the result is expected to be 0 from its first byte: a read that cannot be
            // completed is not delivered in part.
            t.ReadDirect(out.data() + 4, 20);
        });
        EXPECT_EQ(out[0], bytes[32]);
        EXPECT_EQ(out[4], 0);
        EXPECT_EQ(log.CountContaining("is corrupted!"), 1u);
    }
}

TEST(FileCacherRead, KeepsTheNewestUnlockedBlocks)
{
    testsupport::TempDirectory temp;
    std::string path = temp.File("ten-thousand.bin");
    std::vector<uint8_t> bytes(10000, 5);
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes.data(), bytes.size()));

    FileCacherRead lastBlock(path, 7168, 2);
    const uint8_t* start = nullptr;
    const uint8_t* end = nullptr;
    lastBlock.LockCacheBlock(1, start, end);
    // Block 1 starts at 7168, so 10000 - 7168 = 2832 bytes are left for it. Block 2 starts past
    // the end and gives an empty span, with start equal to end, and no error.
    EXPECT_EQ(end - start, 2832);
    lastBlock.UnlockCacheBlock(1);
    lastBlock.LockCacheBlock(2, start, end);
    EXPECT_EQ(start, end);
    lastBlock.UnlockCacheBlock(2);

    FileCacherRead cacher(path, 1000, 2);
    // Each block is released before the next is locked, so with a limit of 2 the third one pushes
    // out block 0, the oldest.
    for (int32_t block = 0; block < 3; ++block)
    {
        cacher.LockCacheBlock(block, start, end);
        cacher.UnlockCacheBlock(block);
    }
    EXPECT_FALSE(cacher.IsBlockCached(0));
    EXPECT_TRUE(cacher.IsBlockCached(1));
    EXPECT_TRUE(cacher.IsBlockCached(2));

    FileCacherRead locked(path, 1000, 2);
    for (int32_t block = 0; block < 3; ++block)
        locked.LockCacheBlock(block, start, end);
    // Locked blocks are not evicted, so the cache exceeds its limit of 2 while three are held. The
    // pointers handed out stay usable until the unlock, which then drops the surplus block at
    // once.
    EXPECT_EQ(locked.GetCachedBlockCount(), 3u);
    locked.UnlockCacheBlock(1);
    EXPECT_FALSE(locked.IsBlockCached(1));
    // A freed block is read again when next asked for.
    locked.LockCacheBlock(1, start, end);
    EXPECT_TRUE(locked.IsBlockCached(1));
    ASSERT_EQ(end - start, 1000);
    EXPECT_EQ(start[999], 5);
    locked.UnlockCacheBlock(1);
    EXPECT_FALSE(locked.IsBlockCached(1));
    locked.UnlockCacheBlock(0);
    locked.UnlockCacheBlock(2);
    // Block 1 was already gone, so releasing 0 and 2 leaves the cache at its limit and both stay
    // for reuse.
    EXPECT_EQ(locked.GetCachedBlockCount(), 2u);
}

TEST(FileCacherRead, MissingFileIsReportedAndReadsFailCleanly)
{
    // This has to come before the cacher is made, because its constructor opens the file and the
    // retries would otherwise wait.
    SetFileRetrySleepFunction(NoSleep);
    testsupport::TempDirectory temp;
    LogMessageCapture log;
    FileCacherRead cacher(temp.File("missing.bin"), 16, 2);
    EXPECT_EQ(log.CountContaining("Could not open file " + temp.File("missing.bin") + " for read"), 1u);
    int32_t value = 7;
    // The cacher stays usable after the failed open: reads take the same path as corrupt data and
    // turn the 7 into 0.
    ReadFromSource(cacher, 0, 4, [&](BinaryReadTransfer& t) { t.Transfer(value); });
    EXPECT_EQ(value, 0);
    EXPECT_GE(log.CountContaining("is corrupted!"), 1u);
    SetFileRetrySleepFunction(nullptr);
}

TEST(MemorySources, BlocksOutsideTheDataAreEmpty)
{
    std::vector<uint8_t> empty;
    MemoryCacheReader emptyReader(empty);
    // Start is set to a non-null address so that the null seen afterwards must have been written
    // by the lock call.
    const uint8_t* start = reinterpret_cast<const uint8_t*>(1);
    const uint8_t* end = nullptr;
    emptyReader.LockCacheBlock(0, start, end);
    EXPECT_EQ(start, nullptr);
    emptyReader.UnlockCacheBlock(0);

    std::vector<uint8_t> data(20, 1);
    uint8_t* blocks[] = {data.data(), data.data() + 16};
    MemoryCacherReadBlocks blockReader(blocks, data.size(), 16);
    blockReader.LockCacheBlock(1, start, end);
    EXPECT_EQ(end - start, 4);
    // The block list has two entries, so 2 is the first index past it, 5 lies further out and -1
    // before it. These must give null without looking up a pointer in the list.
    for (int32_t outside : {2, 5, -1})
    {
        blockReader.LockCacheBlock(outside, start, end);
        EXPECT_EQ(start, nullptr) << outside;
    }
    // A read that ends exactly on the last block boundary moves the reader past it safely.
    std::vector<uint8_t> exact(32, 2);
    uint8_t* exactBlocks[] = {exact.data(), exact.data() + 16};
    MemoryCacherReadBlocks exactReader(exactBlocks, exact.size(), 16);
    std::vector<uint8_t> out(32);
    LogMessageCapture log;
    // The second read goes from 12 to 32 and ends where a block 2 would begin. That block does not
    // exist, so stepping onto it must neither log nor fail.
    uint64_t endPosition = ReadFromSource(exactReader, 0, 32, [&](BinaryReadTransfer& t) {
        t.ReadDirect(out.data(), 12);
        t.ReadDirect(out.data() + 12, 20);
    });
    EXPECT_EQ(endPosition, 32u);
    EXPECT_EQ(out, exact);
    EXPECT_TRUE(log.Messages().empty());
}

TEST(BinaryTransfer, StoredBoolBytesOtherThanZeroOrOneReadAsValidBools)
{
    std::vector<uint8_t> bytes = Bytes({0, 1, 101, 0xFF});
    MemoryCacheReader reader(bytes);
    // The starting values are the opposite of the expected ones, so a read that stored nothing
    // would be noticed.
    bool values[4] = {true, false, false, false};
    ReadFromSource(reader, 0, bytes.size(), [&](BinaryReadTransfer& t) {
        for (bool& value : values)
            t.Transfer(value);
    });
    // Compare through an integer so that an invalid bool byte would show as itself.
    int asInts[4];
    for (int i = 0; i < 4; ++i)
        asInts[i] = values[i] ? 1 : 0;
    EXPECT_EQ(asInts[0], 0);
    EXPECT_EQ(asInts[1], 1);
    EXPECT_EQ(asInts[2], 1);
    EXPECT_EQ(asInts[3], 1);
    // The raw byte is looked at as well, because a bool holding 101 may still test as true. The
    // transfer has to store exactly 1.
    uint8_t raw;
    std::memcpy(&raw, &values[2], 1);
    EXPECT_EQ(raw, 1);
}

TEST(BinaryTransfer, BigEndianFlagSwapsEveryNumberButNoRawBytes)
{
    const uint32_t big = kSerializedFileIsBigEndian;
    EXPECT_EQ(WriteToMemory([](BinaryWriteTransfer& t) { t.TransferString("abc"); t.Align(); }, big),
              Bytes({0, 0, 0, 3, 'a', 'b', 'c', 0}));
    EXPECT_EQ(WriteToMemory([](BinaryWriteTransfer& t) { t.TransferPPtr(-20); }, big),
              Bytes({0xFF, 0xFF, 0xFF, 0xEC, 0, 0, 0, 0}));
    // There is no padding between the values: -2 takes 2 bytes and the double follows at offset 2.
    // 1.0 is 0x3FF0000000000000, stored high byte first.
    EXPECT_EQ(WriteToMemory([](BinaryWriteTransfer& t) { t.Transfer(int16_t(-2)); t.Transfer(1.0); }, big),
              Bytes({0xFF, 0xFE, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(WriteToMemory([](BinaryWriteTransfer& t) { t.TransferVectorOfValues(std::vector<float>{1.0f, -2.0f}); },
                            big),
              Bytes({0, 0, 0, 2, 0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0}));
    const uint8_t raw[3] = {1, 2, 3};
    // One-byte values and typeless data keep their order and just the count is swapped. The count
    // starts at offset 2 without alignment; the raw bytes end at 9 and are padded to 12.
    EXPECT_EQ(WriteToMemory([&](BinaryWriteTransfer& t) {
                  t.Transfer(true);
                  t.Transfer(uint8_t(0x81));
                  t.WriteArraySize(3);
                  t.TransferTypelessData(3, raw);
              }, big),
              Bytes({1, 0x81, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0}));

    // The whole record, through blocks small enough that most numbers cross one.
    const SampleRecord original = SampleRecord::MakeFilled();
    SmallBlockWriter sink(8);
    BinaryWriteTransfer writer(big);
    writer.GetCachedWriter().Init(sink);
    original.Write(writer);
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    const std::vector<uint8_t> bytes = sink.GetBytes();
    const std::vector<uint8_t> little = WriteToMemory([&](BinaryWriteTransfer& t) { original.Write(t); });
    // The byte order changes neither widths nor padding, so both streams have the same length and
    // differ in content only.
    ASSERT_EQ(little.size(), bytes.size());
    EXPECT_NE(little, bytes);

    MemoryCacheReader reader(bytes);
    SampleRecord copy;
    EXPECT_EQ(ReadFromSource(reader, 0, bytes.size(), [&](BinaryReadTransfer& t) { copy.Read(t); }, big),
              bytes.size());
    EXPECT_TRUE(copy == original);

    // Counts are checked after swapping: a big-endian count of 2 is 0x02000000 read the other way.
    const std::vector<uint8_t> text = Bytes({0, 0, 0, 2, 'h', 'i'});
    MemoryCacheReader textReader(text);
    std::string swapped, unswapped;
    LogMessageCapture log;
    ReadFromSource(textReader, 0, text.size(), [&](BinaryReadTransfer& t) { t.TransferString(swapped); }, big);
    EXPECT_EQ("hi", swapped);
    EXPECT_TRUE(log.Messages().empty());
    // Read without the flag, the count is 33554432 with 2 bytes left, so it is rejected and logged
    // and the string stays empty.
    ReadFromSource(textReader, 0, text.size(), [&](BinaryReadTransfer& t) { t.TransferString(unswapped); });
    EXPECT_EQ("", unswapped);
    EXPECT_FALSE(log.Messages().empty());
}
