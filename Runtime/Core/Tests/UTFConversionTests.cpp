#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/UTFConversion.h"

namespace
{
std::vector<UTF16> ToUTF16(const std::string& text, bool* ok = nullptr)
{
    std::vector<UTF16> units(text.size());
    size_t count = 99;
    const bool converted = UTF8ToUTF16(text.data(), text.size(), units.data(), count);
    if (ok != nullptr)
        *ok = converted;
    units.resize(count);
    return units;
}

std::string ToUTF8(const std::vector<UTF16>& units)
{
    std::string bytes(units.size() * 4, '\0');
    size_t count = 99;
    EXPECT_TRUE(UTF16ToUTF8(units.data(), units.size(), bytes.data(), count));
    bytes.resize(count);
    return bytes;
}
}  // namespace

TEST(UTFConversionTest, RoundTripsWellFormedText)
{
    struct Case
    {
        std::string utf8;
        std::vector<UTF16> utf16;
    };
    const Case cases[] = {
        {"abc", {0x61, 0x62, 0x63}},
        {"", {}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 0x74, 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xEF\xBF\xBF", {0xFFFF}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
        {std::string("a\0b", 3), {0x61, 0x00, 0x62}},
    };
    for (const Case& c : cases)
    {
        bool ok = false;
        EXPECT_EQ(ToUTF16(c.utf8, &ok), c.utf16) << c.utf8;
        EXPECT_TRUE(ok);
        EXPECT_EQ(ToUTF8(c.utf16), c.utf8);
    }
}

TEST(UTFConversionTest, MalformedUTF8FailsWithNothingWritten)
{
    const char* cases[] = {
        "\xED\xA0\x80",     // an encoded surrogate
        "ab\xC0\xAF",       // overlong
        "\xE0\x80\x80",     // overlong three-byte form
        "\xF0\x80\x80\x80", // overlong four-byte form
        "\xF4\x90\x80\x80", // past U+10FFFF
        "\xF5\x80\x80\x80", // lead byte past 0xF4
        "\xF8\x80\x80\x80\x80", "\x80", "a\xC3(",
        "\xED\x0A\x80",     // a second byte that is no trailing byte, after each lead with its own range
        "\xF4\x0A\x90\x90", "\xE0\x41\x80", "\xF0\x7F\x80\x80",
    };
    for (const char* text : cases)
    {
        bool ok = true;
        EXPECT_TRUE(ToUTF16(text, &ok).empty()) << text;
        EXPECT_FALSE(ok) << text;
    }
}

TEST(UTFConversionTest, TextCutInsideASequenceConvertsUpToTheLastWholeCharacter)
{
    bool ok = false;
    EXPECT_EQ(ToUTF16("ab\xE2\x82", &ok), (std::vector<UTF16>{0x61, 0x62}));
    EXPECT_TRUE(ok);

    // The converter itself stops at the start of the cut sequence, so a caller can resume.
    const std::string text = "x\xF0\x9F\x98";
    const UTF8* source = reinterpret_cast<const UTF8*>(text.data());
    UTF16 buffer[8];
    UTF16* target = buffer;
    EXPECT_EQ(ConvertUTF8ToUTF16(source, source + text.size(), target, buffer + 8, false), kSourceExhausted);
    EXPECT_EQ(source, reinterpret_cast<const UTF8*>(text.data()) + 1);
    EXPECT_EQ(target, buffer + 1);
}

TEST(UTFConversionTest, AFullTargetStopsBeforeTheSequenceThatDoesNotFit)
{
    const std::string text = "a\xF0\x9F\x98\x80";
    const UTF8* source = reinterpret_cast<const UTF8*>(text.data());
    UTF16 buffer[2];
    UTF16* target = buffer;
    EXPECT_EQ(ConvertUTF8ToUTF16(source, source + text.size(), target, buffer + 2, true), kTargetExhausted);
    EXPECT_EQ(target, buffer + 1);
    EXPECT_EQ(source, reinterpret_cast<const UTF8*>(text.data()) + 1);

    const UTF16 units[] = {0x61, 0x20AC};
    const UTF16* unit = units;
    UTF8 bytes[3];
    UTF8* out = bytes;
    EXPECT_EQ(ConvertUTF16ToUTF8(unit, units + 2, out, bytes + 3, true), kTargetExhausted);
    EXPECT_EQ(unit, units + 1);
    EXPECT_EQ(out, bytes + 1);
}

TEST(UTFConversionTest, LoneSurrogatesBecomeReplacementCharactersAndTheRestIsKept)
{
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case
    {
        std::vector<UTF16> utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {{0xDC00}, replacement},
        {{0x61, 0xD800, 0x62}, "a" + replacement + "b"},
        {{0xD800, 0xD83D, 0xDE00}, replacement + "\xF0\x9F\x98\x80"},
        {{0x61, 0xDE00, 0xD83D}, "a" + replacement + replacement},
    };
    for (const Case& c : cases)
    {
        const std::string utf8 = ToUTF8(c.utf16);
        EXPECT_EQ(utf8, c.utf8);
        // The way back keeps every character, the replacements included.
        bool ok = false;
        const std::vector<UTF16> back = ToUTF16(utf8, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(back.size(), c.utf16.size());
    }
}

TEST(UTFConversionTest, StrictConversionRefusesLoneSurrogates)
{
    for (const std::vector<UTF16>& units :
         {std::vector<UTF16>{0x61, 0xDC00}, std::vector<UTF16>{0x61, 0xD800, 0x62}})
    {
        const UTF16* source = units.data();
        UTF8 bytes[16];
        UTF8* target = bytes;
        EXPECT_EQ(ConvertUTF16ToUTF8(source, units.data() + units.size(), target, bytes + 16, false), kSourceIllegal);
        EXPECT_EQ(source, units.data() + 1);
        EXPECT_EQ(target, bytes + 1);
    }
}

TEST(UTFConversionTest, StringToArrayShrinksToTheUnitsProduced)
{
    std::vector<UTF16> array = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    UTF8StringToUTF16Array("h\xC3\xA9\xF0\x9F\x98\x80", array);
    EXPECT_EQ(array, (std::vector<UTF16>{0x68, 0xE9, 0xD83D, 0xDE00}));
    UTF8StringToUTF16Array("\xFF", array);
    EXPECT_TRUE(array.empty());
}
