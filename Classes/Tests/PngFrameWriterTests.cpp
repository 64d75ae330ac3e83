// Frames written as PNG files on the writer's thread: rows given top first and rows given bottom
// first (as GL reads a frame back) give the same file; a frame equal to the one before is a second
// name of that file; a frame that cannot be written is told; a killed run's temporaries go when
// the folder is opened again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/PngFrameWriter.h"
#include "Platform/Files/AtomicFile.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/TempDirectory.h"

namespace pngframewritertests
{
constexpr int kWidth = 3;
constexpr int kHeight = 4;

// Every pixel distinct: red is the column, green the row counted from the top.
std::vector<uint8_t> TopFirstImage()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            rgba.insert(rgba.end(), {uint8_t(10 * x), uint8_t(40 * y), 200, 255});
    return rgba;
}

std::vector<uint8_t> RowsReversed(const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> reversed;
    for (int y = kHeight - 1; y >= 0; --y)
        reversed.insert(reversed.end(), rgba.begin() + y * kWidth * 4, rgba.begin() + (y + 1) * kWidth * 4);
    return reversed;
}

TEST(PngFrameWriter, RowsGivenBottomFirstAreWrittenTopFirst)
{
    testsupport::TempDirectory folder;
    PngFrameWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(folder.File("frames"), error)) << error;
    const std::vector<uint8_t> topFirst = TopFirstImage();
    ASSERT_TRUE(writer.Write(1, topFirst.data(), kWidth, kHeight, false, error)) << error;
    ASSERT_TRUE(writer.Write(2, RowsReversed(topFirst).data(), kWidth, kHeight, true, error)) << error;
    ASSERT_TRUE(writer.Finish(error)) << error;
    for (uint64_t frame : {1u, 2u})
    {
        testsupport::DecodedPNG image;
        ASSERT_TRUE(testsupport::DecodePNGFile(writer.PathOf(frame), image, &error)) << error;
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        EXPECT_EQ(image.rgba, topFirst) << "frame " << frame;
    }
}
std::vector<uint8_t> Decoded(const std::string& path)
{
    testsupport::DecodedPNG image;
    std::string error;
    EXPECT_TRUE(testsupport::DecodePNGFile(path, image, &error)) << path << ": " << error;
    return image.rgba;
}

// Frames 1 and 2 alike, then 3 another picture, then 4 like 1 again: only frame 2 repeats the frame
// just before it.
TEST(PngFrameWriter, AFrameEqualToTheOneBeforeIsASecondNameOfItsFileAndEveryFrameDecodesToItsPixels)
{
    testsupport::TempDirectory folder;
    PngFrameWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(folder.File("frames"), error)) << error;
    const std::vector<uint8_t> first = TopFirstImage();
    std::vector<uint8_t> other = first;
    other[5] ^= 0x80;
    const std::vector<const std::vector<uint8_t>*> frames = {&first, &first, &other, &first};
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_TRUE(writer.Write(i + 1, frames[i]->data(), kWidth, kHeight, false, error)) << error;
    ASSERT_TRUE(writer.Finish(error)) << error;
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(Decoded(writer.PathOf(i + 1)), *frames[i]) << "frame " << i + 1;
    EXPECT_TRUE(std::filesystem::equivalent(writer.PathOf(1), writer.PathOf(2)));
    EXPECT_FALSE(std::filesystem::equivalent(writer.PathOf(2), writer.PathOf(3)));
    EXPECT_FALSE(std::filesystem::equivalent(writer.PathOf(1), writer.PathOf(4)));
    EXPECT_EQ(std::filesystem::hard_link_count(writer.PathOf(3)), 1u);
    size_t names = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("frames")))
        names += entry.path().extension() == ".png" ? 1 : 100;
    EXPECT_EQ(names, 4u) << "four frames and no temporary name left";
}

// The folder goes after it was opened: the frame queued fails on the writer's thread, and the
// failure is told once by the next call, and again for a later frame that fails too.
TEST(PngFrameWriter, AFrameThatCannotBeWrittenIsToldByTheNextCallOnce)
{
    testsupport::TempDirectory folder;
    PngFrameWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(folder.File("frames"), error)) << error;
    std::filesystem::remove_all(folder.File("frames"));
    std::ofstream(folder.File("frames")) << "not a folder";
    const std::vector<uint8_t> image = TopFirstImage();
    EXPECT_TRUE(writer.Write(1, image.data(), kWidth, kHeight, false, error)) << error;
    EXPECT_FALSE(writer.Finish(error));
    EXPECT_NE(error.find(writer.PathOf(1)), std::string::npos) << error;
    EXPECT_TRUE(writer.Finish(error)) << "told once: " << error;
    EXPECT_TRUE(writer.Write(2, image.data(), kWidth, kHeight, false, error)) << error;
    EXPECT_FALSE(writer.Finish(error));
    EXPECT_NE(error.find(writer.PathOf(2)), std::string::npos) << error;
}
// A run killed while writing frames leaves their temporaries; the next run clears those no
// writer holds and leaves every other name alone.
TEST(PngFrameWriter, OpeningTheFolderRemovesTheStaleTemporariesOfFramesOnly)
{
    testsupport::TempDirectory folder;
    const std::string frames = folder.File("frames");
    std::filesystem::create_directory(frames);
    const std::vector<std::string> stale = {"frame-000007.png.tmp.Ab12Cd", "frame-123456.png.tmp.zzzzzz"};
    const std::vector<std::string> kept = {"frame-000001.png", "notes.txt.tmp.Ab12Cd", "frame-000002.png.tmp.short",
                                           "frame-000003.png.bak"};
    for (const std::string& name : stale)
        ASSERT_TRUE(testsupport::WriteFileText(frames + "/" + name, "half a frame"));
    for (const std::string& name : kept)
        ASSERT_TRUE(testsupport::WriteFileText(frames + "/" + name, name));
    files::AtomicFile live;
    ASSERT_TRUE(live.Open(frames + "/frame-000009.png"));

    PngFrameWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(frames, error)) << error;
    for (const std::string& name : stale)
        EXPECT_FALSE(std::filesystem::exists(frames + "/" + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(frames + "/" + name)) << name;
    ASSERT_TRUE(live.Write("frame"));
    EXPECT_TRUE(live.Commit()) << "a live writer's temporary stays";
}
}  // namespace pngframewritertests
