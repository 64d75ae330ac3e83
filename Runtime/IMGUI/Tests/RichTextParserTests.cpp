// Rich-text markup: the records of each tag kind, colours, quads with their
// attributes, and the nesting check that drops every tag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/IMGUI/RichTextParser.h"

namespace
{
// Widens each byte to one 16-bit unit, which is right for ASCII only; the test texts keep to that.
std::u16string U16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::vector<TextFormatChange> Parse(const std::string& text)
{
    const std::u16string units = U16(text);
    std::vector<TextFormatChange> changes;
    ParseRichText(reinterpret_cast<const uint16_t*>(units.data()), static_cast<int32_t>(units.size()), changes);
    return changes;
}

// Red goes into the highest byte, so an expected value reads like the digits of "#RRGGBBAA".
uint32_t Packed(const ColorRGBA32& c)
{
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}
}

TEST(RichTextParser, BoldTagsGiveAnOpeningAndAClosingRecord)
{
    const std::vector<TextFormatChange> changes = Parse("<b>word</b> rest");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].position, 0);
    EXPECT_EQ(changes[0].length, 3);
    EXPECT_EQ(changes[0].flags, 1);
    // Positions count units of the source text, tags included: 3 for "<b>" plus 4 for "word" is 7.
    EXPECT_EQ(changes[1].position, 7);
    EXPECT_EQ(changes[1].length, 4);
    // A closing record repeats the flag of its opening one, here 1 for bold, with 0x8000 added.
    EXPECT_EQ(changes[1].flags, 0x8001);

    const std::vector<TextFormatChange> sized = Parse("<size=20>x</size><material=3>y</material>");
    ASSERT_EQ(sized.size(), 4u);
    EXPECT_EQ(sized[0].flags, 8);
    EXPECT_EQ(sized[0].format.size, 20);
    EXPECT_EQ(sized[0].length, 9);
    EXPECT_EQ(sized[2].flags, 16);
    EXPECT_EQ(sized[2].format.material, 3);
}

TEST(RichTextParser, ColoursFromDigitsAndNames)
{
    // Short forms double each digit, so "#1234" is 11 22 33 44, and a missing alpha becomes FF. An
    // unknown name, five digits or an empty value give opaque white.
    struct Case
    {
        const char* value;
        uint32_t rgba;
    } cases[] = {
        {"#F00", 0xFF0000FF},      {"#ff000080", 0xFF000080}, {"#1234", 0x11223344}, {"#102030", 0x102030FF},
        {"Red", 0xFF0000FF},       {"lightblue", 0xADD8E6FF}, {"MAGENTA", 0xFF00FFFF}, {"nonsense", 0xFFFFFFFF},
        {"#12345", 0xFFFFFFFF},   {"", 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Packed(ParseRichTextColor(c.value)), c.rgba) << c.value;

    // Names match case-insensitively; quotes are stripped; two quotes alone are no colour.
    const std::vector<TextFormatChange> upper = Parse("<COLOR=Red>x</color>");
    ASSERT_EQ(upper.size(), 2u);
    EXPECT_EQ(upper[0].flags, 4);
    EXPECT_EQ(Packed(upper[0].format.color), 0xFF0000FFu);
    EXPECT_EQ(Packed(Parse("<color='blue'>x</color>")[0].format.color), 0x0000FFFFu);
    EXPECT_EQ(Packed(Parse("<color=\"#0f0\">x</color>")[0].format.color), 0x00FF00FFu);
    EXPECT_EQ(Packed(Parse("<color=''>x</color>")[0].format.color), 0xFFFFFFFFu);
}

TEST(RichTextParser, QuadTagsCarryTheirAttributesAndCloseThemselves)
{
    const std::vector<TextFormatChange> changes =
        Parse("ab<quad material=1 size=20 x=0.1 y=0.1 width=0.5 height=0.5>c");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].position, 2);
    // The length covers the whole tag from '<' to '>', so the 58 units can be skipped as one
    // piece.
    EXPECT_EQ(changes[0].length, 58);
    EXPECT_EQ(changes[0].flags, 32 | 8 | 16);
    EXPECT_EQ(changes[0].format.material, 1);
    EXPECT_EQ(changes[0].format.size, 20);
    EXPECT_FLOAT_EQ(changes[0].format.quadRect.x, 0.1f);
    EXPECT_FLOAT_EQ(changes[0].format.quadRect.y, 0.1f);
    EXPECT_FLOAT_EQ(changes[0].format.quadRect.width, 0.5f);
    EXPECT_FLOAT_EQ(changes[0].format.quadRect.height, 0.5f);
    EXPECT_EQ(changes[1].position, 2);
    // The closing record is made up by the parser: no text stands for it, so its length is 0 and
    // its position that of the tag.
    EXPECT_EQ(changes[1].length, 0);
    EXPECT_EQ(changes[1].flags, 0x8000 | 32 | 8 | 16);

    // An attribute that is no number leaves the rectangle's default.
    const std::vector<TextFormatChange> bare = Parse("<quad x=abc>");
    ASSERT_EQ(bare.size(), 2u);
    EXPECT_EQ(bare[0].format.quadRect.x, 0.0f);
    EXPECT_EQ(bare[0].format.quadRect.width, 1.0f);
}

TEST(RichTextParser, ImproperNestingDropsEveryTag)
{
    // One bad tag discards the good ones as well: "<b>a</b>" is lost to the "</quad>" after it,
    // which has nothing to close because the quad already closed itself.
    for (const char* text : {"<b><i>x</b></i>", "<b>never closed", "</b>", "<x>a</x>", "<b>a</b><quad></quad>",
                             "<i>a</b>"})
        EXPECT_TRUE(Parse(text).empty()) << text;
    // Unknown names and a lone '<' are text, so the tags around them still count.
    EXPECT_EQ(Parse("<b>< a <bold> <</b>").size(), 2u);
    // Properly nested pairs give one record per tag, four here.
    EXPECT_EQ(Parse("<i><b>ok</b></i>").size(), 4u);
}
