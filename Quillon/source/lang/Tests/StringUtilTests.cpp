/*
 * Tests the text helpers and the UTF converter with exact expected values. The string tests cover
 * splitting, number and case conversion, and formatting into targets of different initial lengths.
 * The converter tests send code points through encode and decode, then check what is reported as
 * written or consumed on failure, which a caller needs in order to step past bad input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Quillon/source/lang/StringUtil.h"
#include "Quillon/source/lang/UTFConverter.h"

TEST(LangStringUtil, SplitKeepsEmptyPieces)
{
    using Pieces = std::vector<std::string>;
    // Three separators always give four pieces, the empty one after the last comma included.
    EXPECT_EQ(lang::split("a,,b,", ","), (Pieces{"a", "", "b", ""}));
    EXPECT_EQ(lang::split("whole", ","), (Pieces{"whole"}));
    EXPECT_EQ(lang::split("", ","), (Pieces{""}));
    EXPECT_EQ(lang::split("a::b", "::"), (Pieces{"a", "b"}));
    EXPECT_EQ(lang::split("abc", ""), (Pieces{"abc"}));
}

TEST(LangStringUtil, NumbersAndCase)
{
    EXPECT_EQ(lang::toString(-5), "-5");
    // This value does not fit in 32 bits, so it needs the long overload and a platform where long
    // has 64 bits.
    EXPECT_EQ(lang::toString(static_cast<long>(-9000000000L)), "-9000000000");
    EXPECT_EQ(lang::toLower("MiXeD 1"), "mixed 1");
    EXPECT_EQ(lang::toUpper("MiXeD 1"), "MIXED 1");
}

TEST(LangStringUtil, PrintToStringMeasuresThenWrites)
{
    // The three targets start too short, longer than needed and too short by far. In all of them
    // the string ends up exactly as long as the returned length, which leaves out the terminator.
    std::string empty;
    EXPECT_EQ(lang::printToString(empty, "%d-%s", 42, "x"), 4);
    EXPECT_EQ(empty, "42-x");

    std::string roomy(100, '#');
    EXPECT_EQ(lang::printToString(roomy, "%s", "abc"), 3);
    EXPECT_EQ(roomy, "abc");

    std::string small(2, '#');
    const std::string longText(300, 'w');
    EXPECT_EQ(lang::printToString(small, "%s!", longText.c_str()), 301);
    EXPECT_EQ(small, longText + "!");
}

TEST(LangStringUtil, ToUTF16)
{
    EXPECT_EQ(lang::toUTF16("\xC3\xA9"), std::u16string(1, char16_t(0x00E9)));
    // The code point is 0x1F600. Less 0x10000 that is 0xF600, whose upper ten bits, 0x3D, give
    // 0xD83D and whose lower ten, 0x200, give 0xDE00.
    EXPECT_EQ(lang::toUTF16("\xF0\x9F\x98\x80"), (std::u16string{char16_t(0xD83D), char16_t(0xDE00)}));
    // The literal is split because a hex escape takes in all hex digits that follow, so the b
    // would become part of it.
    EXPECT_EQ(lang::toUTF16("a\x80" "b"), u"ab");
    EXPECT_EQ(lang::toUTF16("\xE2\x82"), u"");  // a truncated sequence drops byte by byte
}

TEST(LangUTFConverter, EveryKindRoundTripsWhatItCanHold)
{
    using Kind = lang::UTFConverter::Kind;
    struct Case
    {
        Kind kind;
        int32_t limit;  // largest code point the kind holds
    };
    // Four UTF-8 bytes carry 21 bits, so that kind goes up to 0x1FFFFF, beyond the Unicode limit
    // of 0x10FFFF that applies to the UTF-16 and UTF-32 kinds.
    const Case cases[] = {
        {Kind::ASCII, 0x7F},     {Kind::UTF8, 0x1FFFFF},    {Kind::UTF16, 0x10FFFF},   {Kind::UTF16BE, 0x10FFFF},
        {Kind::UTF16LE, 0x10FFFF}, {Kind::UTF32, 0x10FFFF}, {Kind::UTF32BE, 0x10FFFF}, {Kind::UTF32LE, 0x10FFFF},
    };
    for (const Case& c : cases)
    {
        const lang::UTFConverter converter(c.kind);
        for (int32_t cp = 0; cp <= c.limit; ++cp)
        {
            // These values are reserved for UTF-16 surrogate pairs and are not characters, so no
            // round trip is asked of them.
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            uint8_t bytes[4];
            int32_t written = 0;
            ASSERT_TRUE(converter.encode(bytes, bytes + 4, written, cp)) << c.kind << " " << cp;
            int32_t consumed = 0;
            // Starts at a value no code point has, so a decode that leaves it untouched fails the
            // comparison.
            int32_t decoded = -1;
            ASSERT_TRUE(converter.decode(bytes, bytes + written, consumed, decoded)) << c.kind << " " << cp;
            ASSERT_EQ(decoded, cp) << c.kind;
            ASSERT_EQ(consumed, written) << c.kind;
        }
    }
    // The kinds named without a byte order report themselves as the little-endian ones.
    EXPECT_EQ(lang::UTFConverter(Kind::UTF16).getKind(), Kind::UTF16LE);
    EXPECT_EQ(lang::UTFConverter(Kind::UTF32).getKind(), Kind::UTF32LE);
}

TEST(LangUTFConverter, LimitsAndFailures)
{
    const lang::UTFConverter utf8(lang::UTFConverter::UTF8);
    uint8_t bytes[4] = {};
    // Starts at -1 so that the 0 expected after a failed encode must have been written by the
    // converter.
    int32_t written = -1;
    EXPECT_TRUE(utf8.encode(bytes, bytes + 4, written, 0x1FFFFF));
    EXPECT_EQ(written, 4);
    EXPECT_FALSE(utf8.encode(bytes, bytes + 4, written, 0x200000));
    EXPECT_EQ(written, 0);
    // Code points from 0x800 to 0xFFFF take three UTF-8 bytes, and the range given here has two.
    EXPECT_FALSE(utf8.encode(bytes, bytes + 2, written, 0x20AC));  // no room for three bytes

    const lang::UTFConverter ascii(lang::UTFConverter::ASCII);
    EXPECT_FALSE(ascii.encode(bytes, bytes + 4, written, 0x80));

    int32_t consumed = -1;
    int32_t cp = 0;
    // 0xD83D is the first half of a pair and the second half is missing. The decode fails but
    // reports both bytes as consumed, so a caller can move on.
    const uint8_t highSurrogateAtEnd[] = {0xD8, 0x3D};
    EXPECT_FALSE(lang::UTFConverter(lang::UTFConverter::UTF16BE).decode(highSurrogateAtEnd, highSurrogateAtEnd + 2, consumed, cp));
    EXPECT_EQ(consumed, 2);
    // A continuation byte with no lead before it costs one byte, which leaves the 0x41 after it to
    // be decoded next.
    const uint8_t stray[] = {0x80, 0x41};
    EXPECT_FALSE(utf8.decode(stray, stray + 2, consumed, cp));
    EXPECT_EQ(consumed, 1);
    // 0xFF cannot start a sequence, so just that byte is consumed and the three after it are not
    // taken along.
    const uint8_t overlong[] = {0xFF, 0x80, 0x80, 0x80};
    EXPECT_FALSE(utf8.decode(overlong, overlong + 4, consumed, cp));
    EXPECT_EQ(consumed, 1);
    // 9 matches none of the kinds, and such a converter refuses both directions.
    EXPECT_FALSE(lang::UTFConverter(9).decode(stray, stray + 2, consumed, cp));
    EXPECT_FALSE(lang::UTFConverter(9).encode(bytes, bytes + 4, written, 65));
}
