// What the first sequence parameter set of a stream says and which decoder takes which stream: the
// fixtures' profiles, levels, layouts and reordering read as ffmpeg's trace of them gives them;
// OpenH264 refusing what it cannot decode and taking a level above its own that its limits hold;
// libavcodec refusing only what it cannot decode or the screen cannot show; the line naming the
// library that decodes; and the conversion of other layouts and depths to 8-bit 4:2:0.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Media/AvCodecH264Decoder.h"
#include "Platform/Media/AvcParameters.h"
#include "Platform/Media/H264Decoder.h"
#include "Platform/Media/I420Picture.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/OpenH264Decoder.h"
#include "Platform/Media/Tests/MediaNotes.h"
#include "Platform/Media/Tests/OnlyOpenH264.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"

namespace
{
// Each fixture goes from file to parsed format: ReadMovieFile finds its sequence parameter sets,
// ReadStreamFormat parses the first, and the names and numbers are compared. The track's
// configuration is then written out and read back, so a change to either direction that the other
// does not follow fails here.
TEST(H264DecoderTest, TheSequenceParametersGiveProfileLevelLayoutSizeAndReordering)
{
    // One bits value serves for both luma and chroma, as these fixtures code them at equal depth.
    struct Case
    {
        const char* name;
        const char* profile;
        const char* level;
        int chromaFormat;
        int bits;
        int reorderFrames;
    };
    // The baseline stream has no B-frames, so nothing waits to be reordered and it expects 0; the
    // others expect 2.
    for (const Case& c : {Case{"baseline", "Constrained Baseline", "1.2", 1, 8, 0}, Case{"main-long-group", "Main", "1.2", 1, 8, 2},
                          Case{"level-6.2", "High", "6.2", 1, 8, 2}, Case{"high10", "High 10", "1.2", 1, 10, 2},
                          Case{"high444", "High 4:4:4 Predictive", "1.2", 3, 8, 2}})
    {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(testsupport::EncodedVideoPath(c.name));
        ASSERT_NE(movie, nullptr);
        ASSERT_NE(movie->video, nullptr);
        const media::AvcStreamFormat format = media::ReadStreamFormat(movie->video->sequenceParameters.front());
        // Asserted before the fields are compared, so that a set that could not be parsed fails
        // once here and not as a row of wrong numbers.
        ASSERT_TRUE(format.read);
        EXPECT_EQ(media::ProfileName(format), c.profile);
        EXPECT_EQ(media::LevelName(format), c.level);
        EXPECT_EQ(format.chromaFormat, c.chromaFormat);
        EXPECT_EQ(format.lumaBits, c.bits);
        EXPECT_EQ(format.chromaBits, c.bits);
        EXPECT_TRUE(format.framesOnly);
        // The size is the coded one, in blocks of 16 pixels: 12 x 16 = 192 across and 7 x 16 = 112
        // down. A picture 108 lines high needs the seventh row too, since six rows hold 96 lines.
        EXPECT_EQ(format.widthInMacroblocks, 12);
        EXPECT_EQ(format.heightInMacroblocks, 7);
        EXPECT_EQ(format.referenceFrames, 16);
        EXPECT_EQ(format.reorderFrames, c.reorderFrames);
        EXPECT_EQ(format.bufferedFrames, 16);

        // The configuration written for a decoder reads back as the file's.
        const std::vector<uint8_t> record = media::WriteAvcConfiguration(*movie->video);
        media::VideoTrack again;
        std::string reason;
        // The record is the bare payload with no size and type in front of it, so the box handed
        // to the reader starts at 0 and spans the whole vector.
        ASSERT_TRUE(media::ReadAvcConfiguration(record, media::IsoBox{media::BoxType("avcC"), 0, record.size()}, again, reason))
            << reason;
        EXPECT_EQ(again.nalLengthSize, movie->video->nalLengthSize);
        EXPECT_EQ(again.sequenceParameters, movie->video->sequenceParameters);
        EXPECT_EQ(again.pictureParameters, movie->video->pictureParameters);
    }
}

// A format made by hand, without a stream to parse. Width and height are in pixels and must be
// multiples of 16, as the division drops a remainder: 1088 gives 68 rows, while 1080 would give
// 67. Fields not set here keep their defaults, and a test that needs another value changes it
// afterwards.
media::AvcStreamFormat FormatOf(int profile, int level, int chromaFormat, int bits, int width, int height, int held)
{
    media::AvcStreamFormat format;
    format.profile = profile;
    format.level = level;
    format.chromaFormat = chromaFormat;
    format.lumaBits = format.chromaBits = bits;
    format.widthInMacroblocks = width / 16;
    format.heightInMacroblocks = height / 16;
    format.referenceFrames = held;
    // Marks the format as parsed, the same flag the fixtures' test asserts of a real stream.
    format.read = true;
    return format;
}

// Each library's answer, and the words that name the reason.
TEST(H264DecoderTest, EachLibraryRefusesWhatItCannotDecodeNamingItsProfileOrLevel)
{
    media::AvcStreamFormat interlaced = FormatOf(100, 40, 1, 8, 1920, 1088, 4);
    // This and the next two formats each start as an ordinary one and change just what their
    // refusal depends on.
    interlaced.framesOnly = false;
    media::AvcStreamFormat planesInRgb = FormatOf(244, 40, 3, 8, 1920, 1088, 4);
    planesInRgb.colourRead = true;
    // In H.264 matrix 0 stands for planes of green, blue and red. The layout is otherwise plain
    // 8-bit 4:4:4, so the matrix is what libavcodec's refusal names.
    planesInRgb.matrix = 0;
    media::AvcStreamFormat unequalDepths = FormatOf(110, 40, 1, 10, 1920, 1088, 4);
    // FormatOf gives both depths the value 10; lowering chroma alone leaves 10-bit luma beside
    // 8-bit colour.
    unequalDepths.chromaBits = 8;
    struct Case
    {
        const char* what;
        media::AvcStreamFormat format;
        // Empty when the library takes it.
        const char* openH264Says;
        const char* avCodecSays;
    };
    // The level cases sit on both sides of what OpenH264 holds. A 4096 x 2304 picture is 256 x 144
    // = 36864 macroblocks: five held are taken even at level 6.0, six are refused. At 8192 x 4320
    // one picture alone is 512 x 270 = 138240. Where several reasons apply the depth is named
    // first: the 12-bit 4:4:4 case expects the words about samples, the 8-bit one those about
    // colour.
    const std::vector<Case> cases = {
        {"High at 5.2", FormatOf(100, 52, 1, 8, 4096, 2304, 5), "", ""},
        {"High at 6.2, a small picture", FormatOf(100, 62, 1, 8, 192, 112, 16), "", ""},
        {"High at 6.0, the largest picture 5.2 holds", FormatOf(100, 60, 1, 8, 4096, 2304, 5), "", ""},
        {"High at 6.2, 8192 x 4320", FormatOf(100, 62, 1, 8, 8192, 4320, 4),
         "its H.264 level 6.2 holds more than level 5.2, the highest OpenH264 decodes: 8192 x 4320 pictures, 4 of them held", ""},
        {"High at 6.1, 4096 x 2304 with 6 held", FormatOf(100, 61, 1, 8, 4096, 2304, 6),
         "its H.264 level 6.1 holds more than level 5.2, the highest OpenH264 decodes: 4096 x 2304 pictures, 6 of them held", ""},
        {"colourless High", FormatOf(100, 30, 0, 8, 640, 368, 4), "", ""},
        {"High 10", FormatOf(110, 30, 1, 10, 640, 368, 4),
         "its H.264 profile High 10 (samples of more than 8 bits) is not one OpenH264 decodes", ""},
        {"High 4:2:2", FormatOf(122, 30, 2, 8, 640, 368, 4),
         "its H.264 profile High 4:2:2 (4:2:2 colour) is not one OpenH264 decodes", ""},
        {"High 4:4:4", FormatOf(244, 30, 3, 12, 640, 368, 4),
         "its H.264 profile High 4:4:4 Predictive (samples of more than 8 bits) is not one OpenH264 decodes", ""},
        {"interlaced", interlaced, "its H.264 profile High (interlaced fields) is not one OpenH264 decodes", ""},
        {"green, blue and red", planesInRgb, "its H.264 profile High 4:4:4 Predictive (4:4:4 colour) is not one OpenH264 decodes",
         "its H.264 profile High 4:4:4 Predictive codes green, blue and red planes, which are not shown here"},
        {"luma and colour of other depths", unequalDepths,
         "its H.264 profile High 10 (samples of more than 8 bits) is not one OpenH264 decodes",
         "its H.264 profile High 10 gives luma and colour samples of different sizes, which libavcodec does not decode"},
        {"11-bit", FormatOf(244, 30, 1, 11, 640, 368, 4),
         "its H.264 profile High 4:4:4 Predictive (samples of more than 8 bits) is not one OpenH264 decodes",
         "its H.264 profile High 4:4:4 Predictive with 11-bit samples is not one libavcodec decodes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string reason;
        // An empty expected text has its terminator as first character, so it means the format is
        // taken. The comparison after it then also requires that nothing was written to the
        // reason.
        EXPECT_EQ(media::OpenH264Decoder::Takes(c.format, reason), *c.openH264Says == 0);
        EXPECT_EQ(reason, c.openH264Says);
        // The string is shared by both calls; without this, OpenH264's words could still stand
        // there when libavcodec takes the format.
        reason.clear();
        EXPECT_EQ(media::AvCodecH264Decoder::Takes(c.format, reason), *c.avCodecSays == 0);
        EXPECT_EQ(reason, c.avCodecSays);
    }
}

// The first decoder opened says which library decodes, and so does the next once another library
// takes over; the level 6.2 stream opens through either.
TEST(H264DecoderTest, ALineNamesTheLibraryThatDecodesWhenItChanges)
{
    const MediaNotes notes;
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(testsupport::EncodedVideoPath("level-6.2"));
    ASSERT_NE(movie, nullptr);
    const auto open = [&](bool openH264) {
        // Declared before the decoder, so the choice is in force when it opens and is undone after
        // the decoder is destroyed.
        const OnlyOpenH264 choice(openH264);
        media::H264Decoder decoder;
        std::string error;
        EXPECT_TRUE(decoder.Open(*movie->video, error)) << error;
        return decoder.LibraryName();
    };
    // Opening through OpenH264 first puts the last named library in a known state, whatever was
    // opened earlier.
    EXPECT_EQ(open(true), "OpenH264 2.3.1");
    // Counted after that first opening. Of the three that follow, the change to libavcodec adds a
    // line, the second libavcodec adds none and the change back adds one: two in all.
    const size_t before = notes.Lines().size();
    // rfind from position 0 can match at the start only, so this tests a prefix and leaves the
    // rest of the version open.
    EXPECT_EQ(open(false).rfind("libavcodec 59.", 0), 0u);
    open(false);
    open(true);
    const std::vector<std::string>& lines = notes.Lines();
    // Asserted, as the two lines are indexed next.
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before].rfind("H.264 video decodes through libavcodec 59.", 0), 0u) << lines[before];
    EXPECT_EQ(lines[before + 1], "H.264 video decodes through OpenH264 2.3.1, on one thread");
}

// A sample larger than an int counts is refused before either library is handed it (its bytes are
// not read: the buffer holds one unit's size field only).
TEST(H264DecoderTest, ASampleLargerThanTheLibrariesCountIsRefused)
{
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(testsupport::EncodedVideoPath("level-6.2"));
    ASSERT_NE(movie, nullptr);
    // 0x7FFFFFFC is 2147483644, which with the four bytes of this field makes 2147483648, the
    // sample size passed below. The unit fits its sample exactly, so the field gives no other
    // ground for refusal.
    const uint8_t sizeField[4] = {0x7F, 0xFF, 0xFF, 0xFC};
    for (const bool openH264 : {true, false})
    {
        const OnlyOpenH264 choice(openH264);
        media::H264Decoder decoder;
        std::string error;
        ASSERT_TRUE(decoder.Open(*movie->video, error)) << error;
        // Starts true so that the check below proves Decode cleared it.
        bool shown = true;
        media::DecodedPicture picture;
        // Widened to size_t before adding 1, as the sum would overflow an int.
        EXPECT_FALSE(decoder.Decode(sizeField, size_t(INT32_MAX) + 1, 0, shown, picture)) << openH264;
        EXPECT_FALSE(shown);
    }
}

// Planes of a 4 x 2 picture at each layout the converter takes, with their samples and what the
// 4:2:0 picture holds.
TEST(H264DecoderTest, OtherLayoutsAndDepthsBecomeEightBitFourTwoZero)
{
    const std::vector<uint8_t> luma = {16, 50, 100, 235, 17, 51, 101, 234};
    const std::vector<uint8_t> expectedLuma = luma;
    // 10-bit samples four times the 8-bit ones, some with a remainder that rounds up or down.
    std::vector<uint16_t> wideLuma;
    // Even positions round down and odd ones up: 16 becomes 65, a quarter of which is 16.25 and
    // gives 16; 50 becomes 202, which is 50.5 and gives 51.
    for (size_t i = 0; i < luma.size(); ++i)
        wideLuma.push_back(uint16_t(luma[i] * 4 + (i % 2 == 0 ? 1 : 2)));
    const std::vector<uint8_t> wideExpected = {16, 51, 100, 236, 17, 52, 101, 235};
    // Two rows of four, each 2 x 2 block averaged to one sample: (100 + 110 + 102 + 112) / 4 =
    // 106, and the right block gives 206.
    const std::vector<uint8_t> chroma444 = {100, 110, 200, 210, 102, 112, 202, 212};
    // Two rows of two, already halved across, so just the rows are averaged: (100 + 110) / 2 = 105
    // and (200 + 210) / 2 = 205.
    const std::vector<uint8_t> chroma422 = {100, 200, 110, 210};
    // Already at 4:2:0 size, so only the depth changes: 362 / 4 = 90.5 gives 91 and 1001 / 4 =
    // 250.25 gives 250.
    std::vector<uint16_t> wideChroma420 = {4 * 90 + 2, 4 * 250 + 1};
    struct Case
    {
        const char* what;
        // In order: bits per sample, number of planes, then 1 where colour is halved across and 1
        // where it is halved down; 4:2:2 is 8, 3, 1, 0.
        media::PlaneLayout layout;
        const void* planes[3];
        // In bytes, not samples: a row of four 10-bit samples takes 8.
        int strides[3];
        std::vector<uint8_t> y, u, v;
    };
    // The cases point into the vectors above, which must not grow or go away while these are used.
    // The colourless one has no colour planes to read, and its result is filled with 128, the
    // neutral value.
    const std::vector<Case> cases = {
        {"4:4:4", {8, 3, 0, 0}, {luma.data(), chroma444.data(), chroma444.data()}, {4, 4, 4}, expectedLuma, {106, 206}, {106, 206}},
        {"4:2:2", {8, 3, 1, 0}, {luma.data(), chroma422.data(), chroma422.data()}, {4, 2, 2}, expectedLuma, {105, 205}, {105, 205}},
        {"10-bit 4:2:0", {10, 3, 1, 1}, {wideLuma.data(), wideChroma420.data(), wideChroma420.data()}, {8, 4, 4}, wideExpected,
         {91, 250}, {91, 250}},
        {"colourless", {8, 1, 1, 1}, {luma.data(), nullptr, nullptr}, {4, 0, 0}, expectedLuma, {128, 128}, {128, 128}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        media::I420Picture converter;
        media::DecodedPicture picture;
        const uint8_t* planes[3] = {static_cast<const uint8_t*>(c.planes[0]), static_cast<const uint8_t*>(c.planes[1]),
                                    static_cast<const uint8_t*>(c.planes[2])};
        ASSERT_TRUE(converter.Convert(planes, c.strides, 4, 2, c.layout, picture));
        EXPECT_EQ(picture.width, 4);
        EXPECT_EQ(picture.height, 2);
        const auto plane = [&](int index, int width, int height) {
            std::vector<uint8_t> bytes;
            // Both colour planes share the second stride. Rows are copied by width, so padding
            // beyond it does not enter the comparison.
            const int stride = picture.strides[index == 0 ? 0 : 1];
            for (int y = 0; y < height; ++y)
                bytes.insert(bytes.end(), picture.planes[index] + y * stride, picture.planes[index] + y * stride + width);
            return bytes;
        };
        EXPECT_EQ(plane(0, 4, 2), c.y);
        EXPECT_EQ(plane(1, 2, 1), c.u);
        EXPECT_EQ(plane(2, 2, 1), c.v);
    }
    media::I420Picture converter;
    media::DecodedPicture picture;
    // The planes and strides are large enough for a 4 x 2 picture at full size, which leaves the
    // layout as the reason to refuse.
    const uint8_t* planes[3] = {luma.data(), luma.data(), luma.data()};
    const int strides[3] = {4, 4, 4};
    EXPECT_FALSE(converter.Convert(planes, strides, 4, 2, media::PlaneLayout{8, 3, 0, 1}, picture))
        << "colour halved down but not across";
}
}  // namespace
