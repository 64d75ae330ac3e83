/*
 * Exercises ResourceImage, the side file that serialized arrays can point into, both loaded into
 * memory and streamed. For a loaded image the stream holds a count and an offset, and
 * ReadResourceImageArray turns them into a pointer into the image after a range check. For a
 * streamed image no bytes are held, and GetStreamingInfo reports path, offset and size instead. An
 * image has to be set on the block reader and then made active before either call.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/Tests/SerializeTestSupport.h"
#include "TestSupport/TempDirectory.h"

TEST(ResourceImage, ArraysInTheImageAreCheckedAgainstItsSize)
{
    testsupport::TempDirectory temp;
    std::string imagePath = temp.File("level.res");
    std::vector<uint8_t> imageBytes(64);
    // Each byte equals its own offset, so data[0] == 16 below proves that the pointer lands at
    // offset 16.
    for (size_t i = 0; i < imageBytes.size(); ++i)
        imageBytes[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(testsupport::WriteFileBytes(imagePath, imageBytes.data(), imageBytes.size()));
    ResourceImage image(imagePath, false);
    ASSERT_EQ(image.GetSize(), 64u);

    // Three arrays of 4-byte elements: (count, offset) in range, past the end, wrapping.
    std::vector<uint8_t> stream = WriteToMemory([](BinaryWriteTransfer& t) {
        // In a 64-byte image, 4 * 4 bytes at 16 end at 32 and fit, while 5 * 4 at 48 end at 68 and
        // do not. 0x40000000 * 4 is 2^32, which becomes 0 in 32 bits and would seem to fit at 32.
        const int32_t pairs[] = {4, 16, 5, 48, 0x40000000, 32};
        for (int32_t value : pairs)
            t.Transfer(value);
    });
    MemoryCacheReader reader(stream);
    LogMessageCapture log;
    ReadFromSource(reader, 0, stream.size(), [&](BinaryReadTransfer& t) {
        CacheBlockReader& blockReader = t.GetCachedReader();
        blockReader.SetResourceImage(kResourceImage, &image);
        int32_t count = 0;

        blockReader.SetActiveResourceImage(kResourceImage);
        const uint8_t* data = t.ReadResourceImageArray(4, count);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(count, 4);
        EXPECT_EQ(data[0], 16);
        EXPECT_FALSE(blockReader.HasActiveResourceImage());

        // The previous array read cleared the active image, so it is selected again before the
        // next one.
        blockReader.SetActiveResourceImage(kResourceImage);
        EXPECT_EQ(t.ReadResourceImageArray(4, count), nullptr);
        // A rejected array also resets count, so a caller looping up to count does not touch the
        // null pointer.
        EXPECT_EQ(count, 0);

        blockReader.SetActiveResourceImage(kResourceImage);
        EXPECT_EQ(t.ReadResourceImageArray(4, count), nullptr);
        EXPECT_EQ(count, 0);
    });
    EXPECT_EQ(log.CountContaining("Resource image for 'MemoryStream' is corrupted!"), 2u);

    LogMessageCapture noImage;
    // Reads just the first pair, which was valid above; with no image set on this reader it fails
    // with a different message.
    ReadFromSource(reader, 0, 8, [&](BinaryReadTransfer& t) {
        int32_t count = 0;
        EXPECT_EQ(t.ReadResourceImageArray(4, count), nullptr);
    });
    EXPECT_EQ(noImage.CountContaining("Resource image for 'MemoryStream' couldn't be loaded!"), 1u);
}

TEST(ResourceImage, StreamedImageRecordsWhereTheBytesLie)
{
    ResourceImage streamed("/data/level0.resS", true);
    EXPECT_EQ(streamed.GetData(), nullptr);

    std::vector<uint8_t> stream = WriteToMemory([](BinaryWriteTransfer& t) {
        t.Transfer(int32_t(1000));
        t.Transfer(int32_t(4096));
    });
    MemoryCacheReader reader(stream);
    StreamingInfo info;
    uint64_t end = ReadFromSource(reader, 0, stream.size(), [&](BinaryReadTransfer& t) {
        CacheBlockReader& blockReader = t.GetCachedReader();
        blockReader.SetResourceImage(kStreamingResourceImage, &streamed);
        blockReader.SetActiveResourceImage(kStreamingResourceImage);
        int32_t size = 0;
        int32_t offset = 0;
        t.Transfer(size);
        t.Transfer(offset);
        // The stream holds size before offset, but the call takes offset first.
        EXPECT_TRUE(blockReader.GetStreamingInfo(static_cast<uint32_t>(offset), static_cast<uint32_t>(size), info));
    });
    EXPECT_EQ(end, 8u);
    EXPECT_EQ(info.offset, 4096u);
    EXPECT_EQ(info.size, 1000u);
    EXPECT_EQ(info.path, "/data/level0.resS");
}

TEST(ResourceImage, UnreadableSideFileIsReported)
{
    testsupport::TempDirectory temp;
    LogMessageCapture log;
    ResourceImage missing(temp.File("missing.res"), false);
    EXPECT_EQ(missing.GetData(), nullptr);
    EXPECT_EQ(missing.GetSize(), 0u);
    // A folder cannot be read as an image.
    ResourceImage folder(temp.Path(), false);
    EXPECT_EQ(folder.GetData(), nullptr);
    // One message for the missing file and one for the folder.
    EXPECT_EQ(log.CountContaining("Resource image couldn't be loaded completely"), 2u);

    // An empty side file is an empty image, not an error.
    ASSERT_TRUE(testsupport::WriteFileBytes(temp.File("empty.res"), nullptr, 0));
    ResourceImage empty(temp.File("empty.res"), false);
    EXPECT_EQ(empty.GetSize(), 0u);
    // Still 2, so the empty file added no message.
    EXPECT_EQ(log.CountContaining("Resource image couldn't be loaded completely"), 2u);
}
