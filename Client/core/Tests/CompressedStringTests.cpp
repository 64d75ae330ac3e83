/*
 * Checks lzmaCompress and lzmaDecompress in three ways: content must survive a round trip, damaged
 * input must be refused with error code -2, and chosen inputs must encode to exactly the recorded
 * bytes. The inputs come from seeded generators and are the same in every run. The recorded sizes
 * and digests depend on them, so a changed seed, word list or order of draws invalidates those
 * numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "Client/core/CompressedString.h"
#include "Client/core/Exception.h"

namespace {

// The C++ standard fixes the sequence of mt19937 for a given seed, so the bytes do not differ
// between platforms. One draw is used per byte.
std::string lzmaInputBytes(size_t count, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Overwrites the eight bytes from offset 5, lowest byte first: a size of 10 becomes 0A followed by
// seven zeros. The input must hold at least the 13 header bytes. It is taken by value, so the
// caller's string stays as it was.
std::string withStatedSize(std::string compressed, uint64_t size)
{
    for (size_t i = 0; i < 8; ++i)
        compressed[5 + i] = static_cast<char>(size >> (8 * i));
    return compressed;
}

// Repeated words of different lengths with stray letters between: matches of every length, many
// of them reaching the longest match the format allows.
std::string repeatedPhrases(size_t count, uint32_t seed)
{
    const char* const words[] = {"transform", "mesh renderer ", "\"value\":\"level ",
                                 "0000000000000000000000000000000000000000", "a", ",\n  "};
    std::mt19937 generator(seed);
    std::string text;
    while (text.size() < count)
    {
        // The order of draws is part of the recorded result: one picks the word, one decides about
        // a stray letter, and a third is made only when there is one.
        text += words[generator() % 6];
        if (generator() % 5 == 0)
            text += static_cast<char>('a' + generator() % 26);
    }
    // The last word may overshoot, so the text is cut to the exact length.
    text.resize(count);
    return text;
}

std::string keyedJsonText(size_t size)
{
    std::string text = "{\"hashes\":{";
    for (int i = 0; text.size() < size; ++i)
        text += "\"[my]/[client]/key_" + std::to_string(i) + "\":{\"value\":\"level " + std::to_string(i % 17) +
                ", stars " + std::to_string(i % 3) + "\",\"hash\":\"h" + std::to_string(i * 7919 % 100003) + "\"},";
    // The loop has gone to at least the wanted size, so this cuts, possibly in the middle of an
    // entry. The two closing braces then bring the length to exactly size; the text only resembles
    // JSON and need not parse.
    text.resize(size - 2);
    return text + "}}";
}

uint64_t fnv1a(const std::string& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    // Reading as unsigned char keeps bytes above 127 from being sign-extended, which would flip
    // the upper bits of the hash.
    for (unsigned char c : bytes)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Returns 0 when decompression succeeds, so a case that is wrongly accepted shows up as 0 instead
// of -2. Other exception types pass through and fail the test.
int32_t failureCode(const std::string& compressed)
{
    try
    {
        svc::lzmaDecompress(compressed);
    }
    catch (const svc::Exception& e)
    {
        return e.getErrorCode();
    }
    return 0;
}

}

TEST(CompressedString, TheEmptyStringIsAHeaderAndAnEndMarker)
{
    const std::string compressed = svc::lzmaCompress("");
    // The length is passed explicitly because the literal contains zero bytes, at the first of
    // which the string would otherwise end. The last eight bytes are the stated size, 0 here.
    const std::string header("\x5D\x00\x40\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 13);
    ASSERT_GT(compressed.size(), 13u);
    EXPECT_LE(compressed.size(), 13u + 16u);
    EXPECT_EQ(compressed.substr(0, 13), header);
    EXPECT_EQ(svc::lzmaDecompress(compressed), "");
}

TEST(CompressedString, ContentRoundTrips)
{
    const std::string random = lzmaInputBytes(1000, 1);
    const std::string compressed = svc::lzmaCompress(random);
    EXPECT_LE(compressed.size(), 13u + 1461u);
    EXPECT_EQ(svc::lzmaDecompress(compressed), random);

    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "{\"level\":\"" + std::to_string(i % 7) + "\",\"points\":" + std::to_string(i) + "}";
    const std::string packed = svc::lzmaCompress(text);
    EXPECT_LT(packed.size(), text.size() / 4);
    // Offset 5 is where the stated size begins, with its lowest byte.
    EXPECT_EQ(packed[5], static_cast<char>(text.size() & 0xFF));
    EXPECT_EQ(svc::lzmaDecompress(packed), text);

    // Long runs stay within the accepted expansion.
    const std::string zeros(1 << 20, '\0');
    EXPECT_EQ(svc::lzmaDecompress(svc::lzmaCompress(zeros)), zeros);
}

TEST(CompressedString, DamagedInputIsRefusedWithoutReadingPastIt)
{
    // Four bytes of content make the size cases easy to follow: stating 10 leaves the decoder six
    // bytes short, and stating 4 MiB is far more than so few compressed bytes could yield.
    const std::string four = svc::lzmaCompress("abcd");
    const std::string text = svc::lzmaCompress(lzmaInputBytes(300, 2));
    const struct
    {
        const char* name;
        std::string input;
    } cases[] = {
        {"empty", ""},
        {"short of the header", four.substr(0, 12)},
        {"decodes short of the stated size", withStatedSize(four, 10)},
        {"stated size above the limit", withStatedSize(four, svc::MaxDecompressedSize + 1)},
        {"stated size beyond what the stream can hold", withStatedSize(four, 4u << 20)},
        {"stream cut short", text.substr(0, text.size() / 2)},
        {"header alone", four.substr(0, 13)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureCode(c.input), -2) << c.name;

    // A flipped byte in the stream either fails or yields other bytes, never a silent success.
    std::string flipped = text;
    // Offset 40 lies behind the 13 header bytes, so the damage hits coded data and not the stated
    // size.
    flipped[40] = static_cast<char>(flipped[40] ^ 0x55);
    try
    {
        EXPECT_NE(svc::lzmaDecompress(flipped), svc::lzmaDecompress(text));
    }
    catch (const svc::Exception& e)
    {
        EXPECT_EQ(e.getErrorCode(), -2);
    }
}

// The digests were taken from the encoder counting match lengths a byte at a time: counting them
// faster must find the same matches, so stored and sent strings stay byte for byte the same.
TEST(CompressedString, EncodesEveryKindOfInputToTheSameBytesAsBefore)
{
    const struct
    {
        const char* name;
        std::string input;
        size_t size;
        uint64_t digest;
    } cases[] = {
        {"json text", keyedJsonText(64 * 1024), 4465, 0x40ef011e3ddb5cb8ull},
        {"one long run", std::string(1 << 20, '\0'), 237, 0x1c997a735231c85bull},
        {"random bytes", lzmaInputBytes(1000, 1), 1042, 0x4c61978ccb216f05ull},
        {"repeated phrases", repeatedPhrases(200000, 7), 16018, 0x968e341df5f032baull},
    };
    for (const auto& c : cases)
    {
        // Size and digest pin the encoder's output; decoding it again shows that the pinned bytes
        // are also valid. The long run shrinks from 1048576 bytes to 237.
        const std::string compressed = svc::lzmaCompress(c.input);
        EXPECT_EQ(compressed.size(), c.size) << c.name;
        EXPECT_EQ(fnv1a(compressed), c.digest) << c.name;
        EXPECT_EQ(svc::lzmaDecompress(compressed), c.input) << c.name;
    }
}
