// Frame digests: equal frames digest alike, any changed byte or another shape does not, rows given
// bottom first digest as the frame they show, and the file holds a line per frame in order.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/FrameDigestWriter.h"
#include "TestSupport/FrameDigests.h"
#include "TestSupport/TempDirectory.h"

namespace framedigestwritertests
{
// Every byte distinct within a row and across rows.
std::vector<uint8_t> Image(int width, int height)
{
    std::vector<uint8_t> rgba;
    // Seven is odd, so 7 * i + 3 taken modulo 256 repeats only after 256 bytes. The largest image
    // here, 5x3, has 60 bytes: byte 0 is 3, byte 36 is 255, byte 37 wraps to 6.
    for (int i = 0; i < width * height * 4; ++i)
        rgba.push_back(static_cast<uint8_t>(7 * i + 3));
    return rgba;
}

FrameDigest DigestOf(const std::vector<uint8_t>& rgba, int width, int height, bool bottomRowFirst = false)
{
    return DigestOfFrame(rgba.data(), width, height, bottomRowFirst);
}

TEST(FrameDigest, EqualFramesDigestAlikeAndAnyChangedByteOrShapeDoesNot)
{
    constexpr int kWidth = 5, kHeight = 3;
    const std::vector<uint8_t> frame = Image(kWidth, kHeight);
    const FrameDigest digest = DigestOf(frame, kWidth, kHeight);
    // A second buffer with equal contents shows that the digest depends on the bytes and not on
    // where they lie.
    EXPECT_EQ(DigestOf(Image(kWidth, kHeight), kWidth, kHeight), digest);
    // The first and last byte, an alpha in the middle, the byte where two rows meet.
    for (const size_t changed : {size_t{0}, frame.size() - 1, size_t{7 * 4 + 3}, size_t{kWidth * 4}})
    {
        std::vector<uint8_t> other = frame;
        // Flipping the lowest bit is the smallest change a byte can have, and it can never leave
        // the byte as it was.
        other[changed] ^= 1;
        const FrameDigest otherDigest = DigestOf(other, kWidth, kHeight);
        // Both halves are compared on their own: if one of them ignored the change, comparing
        // whole digests would still pass on the strength of the other.
        EXPECT_NE(otherDigest.high, digest.high) << "byte " << changed;
        EXPECT_NE(otherDigest.low, digest.low) << "byte " << changed;
    }
    // The same bytes as another shape.
    EXPECT_NE(DigestOf(frame, kHeight, kWidth), digest);
    // 15x1 keeps all 60 bytes in the same order, so nothing but the width and height can tell this
    // digest from the 5x3 one.
    EXPECT_NE(DigestOf(frame, kWidth * kHeight, 1), digest);
}

TEST(FrameDigest, RowsGivenBottomFirstDigestAsTheFrameTheyShow)
{
    constexpr int kWidth = 4, kHeight = 3;
    const std::vector<uint8_t> topFirst = Image(kWidth, kHeight);
    std::vector<uint8_t> bottomFirst;
    // Rows are copied whole, last one first. With 16 bytes to a row, y = 2 copies bytes 32 to 47,
    // then y = 1 copies 16 to 31, then y = 0 the rest.
    for (int y = kHeight - 1; y >= 0; --y)
        bottomFirst.insert(bottomFirst.end(), topFirst.begin() + y * kWidth * 4, topFirst.begin() + (y + 1) * kWidth * 4);
    EXPECT_EQ(DigestOf(bottomFirst, kWidth, kHeight, true), DigestOf(topFirst, kWidth, kHeight));
    // Without the flag the same bytes are taken top row first. This needs rows that differ, which
    // Image gives; with equal rows both readings would show the same picture.
    EXPECT_NE(DigestOf(bottomFirst, kWidth, kHeight), DigestOf(topFirst, kWidth, kHeight)) << "an upside-down frame";
}

TEST(FrameDigestWriter, WritesALinePerFrameThatReadsBackInOrder)
{
    testsupport::TempDirectory folder;
    const std::string path = folder.File("digests");
    // Both frames take 16 bytes, so Image fills them alike. Their lines can differ only through
    // the frame number and the shape.
    const std::vector<uint8_t> first = Image(2, 2), second = Image(1, 4);
    std::string error;
    {
        FrameDigestWriter writer;
        ASSERT_TRUE(writer.Open(path, error)) << error;
        ASSERT_TRUE(writer.Write(1, first.data(), 2, 2, false, error)) << error;
        ASSERT_TRUE(writer.Write(2, second.data(), 1, 4, false, error)) << error;
        // A refused frame must report its number through error and add no line; the comparison of
        // the whole text below would show a third line.
        EXPECT_FALSE(writer.Write(3, nullptr, 0, 0, false, error)) << "a frame without pixels";
        EXPECT_NE(error.find("frame 3"), std::string::npos) << error;
        // Close has its own result to check, and the file is read back only after it has
        // succeeded.
        ASSERT_TRUE(writer.Close(error)) << error;
    }
    std::string text;
    ASSERT_TRUE(testsupport::ReadFileBytes(path, text));
    EXPECT_EQ(text, FrameDigestLine(1, 2, 2, DigestOf(first, 2, 2)) + "\n" + FrameDigestLine(2, 1, 4, DigestOf(second, 1, 4)) + "\n");
    EXPECT_EQ(text.substr(0, 6), "1 2x2 ");
    // The first line break stands at index 38: six characters for "1 2x2 ", then 128 / 4 = 32
    // digits.
    EXPECT_EQ(text.find('\n'), 6u + 32u) << "128 bits in hexadecimal";

    std::vector<std::string> digests;
    ASSERT_TRUE(testsupport::ReadFrameDigests(path, digests, &error)) << error;
    ASSERT_EQ(digests.size(), 2u);
    // The reader takes the frame number off and keeps the shape and the digest, so digests[0]
    // belongs to frame 1. Putting "1 " back in front must give the written line again.
    EXPECT_EQ("1 " + digests[0], FrameDigestLine(1, 2, 2, DigestOf(first, 2, 2)));
    EXPECT_EQ(digests[1].substr(0, 4), "1x4 ");
}

TEST(FrameDigestWriter, AFileThatCannotBeMadeOrReadInOrderIsNamed)
{
    testsupport::TempDirectory folder;
    std::string error;
    FrameDigestWriter writer;
    // The folder "missing" is never created, so no file can be made at this path, and the error
    // has to contain the path itself.
    EXPECT_FALSE(writer.Open(folder.File("missing/digests"), error));
    EXPECT_NE(error.find(folder.File("missing/digests")), std::string::npos) << error;

    std::vector<std::string> digests;
    EXPECT_FALSE(testsupport::ReadFrameDigests(folder.File("none"), digests, &error));
    // One text for each way to break the order or the form: numbering that starts at 2, a jump
    // from 1 to 3, a number with nothing after it, and a word in place of the number.
    for (const char* text : {"2 1x1 00\n", "1 1x1 00\n3 1x1 00\n", "1\n", "one 1x1 00\n"})
    {
        ASSERT_TRUE(testsupport::WriteFileText(folder.File("bad"), text));
        EXPECT_FALSE(testsupport::ReadFrameDigests(folder.File("bad"), digests, &error)) << text;
        EXPECT_NE(error.find("line"), std::string::npos) << error;
    }
}
// The digest files the comparison below reads: a fatal failure's expectation takes no local names.
std::string g_FirstRun, g_SecondRun;

TEST(FrameDigests, TwoRunsCompareAlikeUntilTheFirstFrameThatDiffersOrIsMissing)
{
    testsupport::TempDirectory folder;
    g_FirstRun = folder.File("first");
    g_SecondRun = folder.File("second");
    ASSERT_TRUE(testsupport::WriteFileText(g_FirstRun, "1 1x1 aa\n2 1x1 bb\n3 1x1 cc\n"));
    ASSERT_TRUE(testsupport::WriteFileText(g_SecondRun, "1 1x1 aa\n2 1x1 bb\n3 1x1 cc\n"));
    // Equal files must pass first; otherwise the failures expected below could come from something
    // other than the changed frame.
    testsupport::ExpectSameFrames(g_FirstRun, g_SecondRun, 3);
    // The texts change one thing each: the digest of frame 2, the shape of frame 2 with its digest
    // kept, and a file that ends after frame 2.
    const struct
    {
        const char* second;
        const char* failure;
    } cases[] = {
        {"1 1x1 aa\n2 1x1 bd\n3 1x1 cc\n", "frame 2 differs"},
        {"1 1x1 aa\n2 2x1 bb\n3 1x1 cc\n", "frame 2 differs"},
        {"1 1x1 aa\n2 1x1 bb\n", "frame 3 was not written"},
    };
    for (const auto& run : cases)
    {
        SCOPED_TRACE(run.second);
        ASSERT_TRUE(testsupport::WriteFileText(g_SecondRun, run.second));
        // The macro passes when the statement gives exactly one fatal failure whose message
        // contains run.failure. The statement runs inside a static function, where run and folder
        // can't be reached, while the expected text is evaluated outside it and may use run.
        EXPECT_FATAL_FAILURE(testsupport::ExpectSameFrames(g_FirstRun, g_SecondRun, 3), run.failure);
    }
}
}  // namespace framedigestwritertests
