/*
 * Checks the web-stream header parser on headers from the writer and on headers put together byte
 * by byte. The parser has three answers: parsed, more bytes needed, and not a web stream. Most
 * cases pin down the border between the last two, because a download parses whatever has arrived
 * so far: an early refusal would fail a good stream, and a late one would keep collecting a bad
 * one.
 */
#include <gtest/gtest.h>

#include "Runtime/WebStream/WebStreamHeader.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

namespace
{
WebStreamHeaderResult Parse(WebStreamHeader& header, const std::vector<uint8_t>& bytes)
{
    return ParseWebStreamHeader(header, bytes.data(), bytes.data() + bytes.size());
}

// A header by hand, field by field, up to (not including) the level records.
std::vector<uint8_t> HeaderStart(const char* signature, uint32_t version, uint32_t headerSize, uint32_t required,
                                 uint32_t count)
{
    std::vector<uint8_t> bytes;
    AppendCString(bytes, signature);
    AppendBigEndian32(bytes, version);
    AppendCString(bytes, "first");
    AppendCString(bytes, "second");
    AppendBigEndian32(bytes, 1234);
    AppendBigEndian32(bytes, headerSize);
    AppendBigEndian32(bytes, required);
    AppendBigEndian32(bytes, count);
    return bytes;
}
}

TEST(WebStreamHeaderTest, ParsesEveryFieldOfAWrittenStream)
{
    WebStreamWriterOptions options;
    // The numbers all differ, so swapped fields or records would show.
    options.levels = {{7, 40}, {9, 90}};
    options.levelsRequired = 1;
    options.headerPadding = 3;
    std::vector<uint8_t> stream = WriteWebStream(BuildWebStreamBody({{"a", std::vector<uint8_t>(80, 1)}}), options);

    WebStreamHeader header;
    ASSERT_EQ(Parse(header, stream), kWebStreamHeaderParsed);
    EXPECT_TRUE(header.parsed);
    EXPECT_TRUE(header.compressed);
    EXPECT_EQ(header.formatVersion, 3u);
    EXPECT_EQ(header.firstText, "fixture");
    EXPECT_EQ(header.secondText, "4.6.9f1");
    EXPECT_EQ(header.fileSize, stream.size());
    EXPECT_EQ(header.levelsRequired, 1u);
    ASSERT_EQ(header.levels.size(), 2u);
    EXPECT_EQ(header.levels[1], std::make_pair(9u, 90u));
    // Signature, version, two texts, six 32-bit fields, two records, file size, reserved, padding.
    EXPECT_EQ(header.headerSize, 9u + 4 + 8 + 8 + 4 * 4 + 16 + 4 + 4 + 3);

    options.compressed = false;
    stream = WriteWebStream(BuildWebStreamBody({}), options);
    // The same header object is parsed into again, so the compressed flag from the first stream
    // must be overwritten.
    ASSERT_EQ(Parse(header, stream), kWebStreamHeaderParsed);
    EXPECT_FALSE(header.compressed);
}

TEST(WebStreamHeaderTest, SignaturesAndShortInput)
{
    WebStreamHeader header;
    std::vector<uint8_t> bytes;
    AppendCString(bytes, "ZelvoWeb");
    // The signature is complete, but the version after it is missing.
    EXPECT_EQ(Parse(header, bytes), kWebStreamHeaderNeedsMoreBytes);
    bytes.clear();
    // Differs from a known signature at the sixth letter, so more bytes could not make it valid.
    AppendCString(bytes, "ZelvoZip");
    EXPECT_EQ(Parse(header, bytes), kWebStreamHeaderNotAWebStream);
    // A common beginning of both signatures, without its zero byte, so nothing can be decided yet.
    bytes.assign({'Z', 'e', 'l', 'v', 'o'});
    EXPECT_EQ(Parse(header, bytes), kWebStreamHeaderNeedsMoreBytes);
    EXPECT_EQ(ParseWebStreamHeader(header, bytes.data(), bytes.data()), kWebStreamHeaderNeedsMoreBytes);
    // A body that cannot begin with a signature is decided from its first bytes, without a zero byte.
    bytes.assign(100000, 'z');
    EXPECT_EQ(Parse(header, bytes), kWebStreamHeaderNotAWebStream);
    // The eight letters match, but the ninth byte has to be the terminating zero.
    bytes.assign({'Z', 'e', 'l', 'v', 'o', 'W', 'e', 'b', 'x'});
    EXPECT_EQ(Parse(header, bytes), kWebStreamHeaderNotAWebStream);
}

TEST(WebStreamHeaderTest, EveryTruncationOfAValidHeaderAsksForMoreBytes)
{
    WebStreamWriterOptions options;
    options.levels = {{0, 10}, {0, 20}};
    std::vector<uint8_t> stream = WriteWebStream(BuildWebStreamBody({}), options);
    WebStreamHeader full;
    ASSERT_EQ(Parse(full, stream), kWebStreamHeaderParsed);
    // Covers cuts inside texts, numbers, records and padding. Length 0 is included; the full
    // length is not, as it parses.
    for (size_t length = 0; length < full.headerSize; ++length)
    {
        // Copied into a buffer of its own, so that the rest of the header does not sit right
        // behind the cut.
        std::vector<uint8_t> cut(stream.begin(), stream.begin() + length);
        WebStreamHeader header;
        EXPECT_EQ(Parse(header, cut), kWebStreamHeaderNeedsMoreBytes) << length;
    }
}

TEST(WebStreamHeaderTest, HeaderSizeBeyondTheReceivedBytesWaitsForThem)
{
    // The 42 bytes hold every field of version 1, but the header claims 200, so the body's start
    // has not arrived yet.
    std::vector<uint8_t> bytes = HeaderStart("ZelvoRaw", 1, 200, 0, 0);
    WebStreamHeader header;
    EXPECT_EQ(Parse(header, bytes), kWebStreamHeaderNeedsMoreBytes);
    bytes.resize(200, 0);
    EXPECT_EQ(Parse(header, bytes), kWebStreamHeaderParsed);
    // Version 1 has no file size field, so the value stays 0 although zero bytes follow.
    EXPECT_EQ(header.fileSize, 0u);
}

TEST(WebStreamHeaderTest, OptionalFieldsFollowTheFormatVersion)
{
    struct Case
    {
        uint32_t version;
        size_t tailBytes;
        WebStreamHeaderResult expected;
        uint32_t fileSize;
    };
    // Version 2 adds the file size and version 3 another 32-bit field after it. With 7 tail bytes
    // a version 3 header is one byte short, even though its file size can already be read.
    const Case cases[] = {
        {1, 0, kWebStreamHeaderParsed, 0},
        {2, 0, kWebStreamHeaderNeedsMoreBytes, 0},
        {2, 4, kWebStreamHeaderParsed, 0x01020304},
        {3, 4, kWebStreamHeaderNeedsMoreBytes, 0},
        {3, 7, kWebStreamHeaderNeedsMoreBytes, 0},
        {3, 8, kWebStreamHeaderParsed, 0x01020304},
    };
    for (const Case& c : cases)
    {
        // The header size of 0 asks for no extra bytes, so the tail alone decides the result.
        std::vector<uint8_t> bytes = HeaderStart("ZelvoWeb", c.version, 0, 0, 0);
        const uint8_t tail[] = {1, 2, 3, 4, 9, 9, 9, 9};
        bytes.insert(bytes.end(), tail, tail + c.tailBytes);
        WebStreamHeader header;
        EXPECT_EQ(Parse(header, bytes), c.expected) << c.version << " " << c.tailBytes;
        if (c.expected == kWebStreamHeaderParsed)
        {
            EXPECT_EQ(header.fileSize, c.fileSize);
        }
    }
}

TEST(WebStreamHeaderTest, MoreLevelsRequiredThanStoredIsNotAWebStream)
{
    // Three levels required, two stored. The four numbers below fill both records, so the refusal
    // cannot be put down to missing bytes.
    std::vector<uint8_t> bytes = HeaderStart("ZelvoWeb", 1, 0, 3, 2);
    for (int i = 0; i < 4; ++i)
        AppendBigEndian32(bytes, 1);
    WebStreamHeader header;
    EXPECT_EQ(Parse(header, bytes), kWebStreamHeaderNotAWebStream);
}

TEST(WebStreamHeaderTest, AHugeLevelCountIsCheckedAgainstTheBytesBeforeAnyAllocation)
{
    // A header of a few dozen bytes that claims 4 billion level records.
    std::vector<uint8_t> bytes = HeaderStart("ZelvoWeb", 1, 0, 0, 0xFFFFFFFFu);
    AppendBigEndian32(bytes, 5);
    AppendBigEndian32(bytes, 6);
    WebStreamHeader header;
    EXPECT_EQ(Parse(header, bytes), kWebStreamHeaderNeedsMoreBytes);
    // Not even the one record that is present is stored while the others are missing.
    EXPECT_TRUE(header.levels.empty());
    EXPECT_FALSE(header.parsed);
}
