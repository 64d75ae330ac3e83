/*
 * Drives a BlockMemoryCacheWriter directly through its lock calls and through a
 * BinaryWriteTransfer, and checks its block list, written length and lock count. Bytes go from the
 * transfer's cached writer into the sink's blocks, and CompleteWriting comes before the length and
 * the block table are used. One test then hands that table to a MemoryCacherReadBlocks and loads
 * the text back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/Tests/SerializeTestSupport.h"

namespace
{
void WriteBytes(BlockMemoryCacheWriter& sink, size_t count, uint8_t seed)
{
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Init(sink);
    // The cast keeps each stored value one byte wide, so count is also the length in bytes; values
    // wrap after 255.
    for (size_t i = 0; i < count; ++i)
        transfer.Transfer(static_cast<uint8_t>(seed + i));
    transfer.GetCachedWriter().CompleteWriting();
}
}  // namespace

TEST(BlockMemoryCacheWriter, FinishingKeepsOneBlockPastTheData)
{
    struct Case { size_t bytes; size_t blocks; };
    // The count is bytes / 256 + 1: 255 bytes give 1 block, 256 give 2 and 512 give 3, so a length
    // that exactly fills its blocks still has one after it.
    const Case cases[] = {{0, 1}, {300, 2}, {512, 3}, {255, 1}, {256, 2}};
    for (const Case& c : cases)
    {
        BlockMemoryCacheWriter sink(kMemSerialization);
        WriteBytes(sink, c.bytes, 0);
        EXPECT_EQ(sink.GetWrittenLength(), c.bytes);
        EXPECT_EQ(sink.GetBlockCount(), c.blocks) << c.bytes;
        EXPECT_EQ(sink.GetLockCount(), 0);
    }
}

TEST(BlockMemoryCacheWriter, LockingABlockCreatesEveryBlockBeforeIt)
{
    BlockMemoryCacheWriter sink(kMemSerialization);
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    sink.LockBlock(5, start, end);
    EXPECT_EQ(sink.GetBlockCount(), 6u);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start, sink.GetCacheBlocks()[5]);
    EXPECT_EQ(end - start, 256);
    EXPECT_EQ(sink.GetLockCount(), 1);
    // Locking a lower block never shrinks the list.
    sink.LockBlock(1, start, end);
    EXPECT_EQ(sink.GetBlockCount(), 6u);
    sink.UnlockBlock(1);
    sink.UnlockBlock(5);
    EXPECT_EQ(sink.GetLockCount(), 0);

    // A negative index yields a null start and takes no lock, so no unlock follows.
    sink.LockBlock(-1, start, end);
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(sink.GetLockCount(), 0);
}

TEST(BlockMemoryCacheWriter, BlocksReadBackThroughTheBlockReaderAcrossReuse)
{
    BlockMemoryCacheWriter sink(kMemSerialization);
    // The sink is reused: 4 + 1000 bytes give 4 blocks, then 4 + 70 padded to 76 give 1, so the
    // second pass must drop blocks.
    for (size_t size : {1000u, 70u})
    {
        std::string text(size, 'x');
        // The size shifts the pattern (it starts at 'm' for 1000 and 's' for 70), so text left
        // from the first pass cannot match the second.
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + (i * 7 + size) % 26);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().Init(sink);
        writer.TransferString(text);
        writer.Align();
        writer.GetCachedWriter().CompleteWriting();
        EXPECT_EQ(sink.GetBlockCount(), sink.GetWrittenLength() / 256 + 1);

        MemoryCacherReadBlocks source(sink.GetCacheBlocks(), sink.GetWrittenLength(), sink.GetBlockSize());
        BinaryReadTransfer reader;
        reader.GetCachedReader().Init(source, 0, sink.GetWrittenLength());
        std::string loaded;
        reader.TransferString(loaded);
        reader.Align();
        EXPECT_EQ(reader.GetCachedReader().End(), sink.GetWrittenLength());
        EXPECT_EQ(loaded, text);
    }
}

TEST(BlockMemoryCacheWriter, NamesAndUnsupportedQueries)
{
    BlockMemoryCacheWriter sink(kMemSerialization);
    EXPECT_EQ(sink.GetPathName(), "MemoryStream");
    EXPECT_EQ(sink.GetBlockSize(), 256);
    EXPECT_FALSE(sink.IsFileBacked());
    LogMessageCapture log;
    EXPECT_EQ(sink.GetAddressOfMemory(), nullptr);
    EXPECT_EQ(log.CountContaining("GetAddressOfMemory called on CacheWriterBase which does not support it"), 1u);
}
