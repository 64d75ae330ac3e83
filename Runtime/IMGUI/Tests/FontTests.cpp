// Fonts: case conversion and offsets, the glyph table and list, size and style
// normalisation, line spacing, the conversion of old metrics and the stored form.

#include <cstring>

#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

namespace texttest
{
namespace
{
// Exercises Font through its public calls: code to index conversion, glyph lookup by index, size
// and style, line spacing, and loading and saving. Glyph makes the entries that the tests insert
// or write straight into the font's vector, each a square whose rectangle has a negative height.
// The tests fill a font, run the step that brings it up to date, such as a lookup rebuild or
// AwakeFromLoad, and then read the results back. Messages are checked through the log that the
// fixture shares with the fonts.
CharacterInfo Glyph(uint32_t index, int32_t size, int32_t style, float width)
{
    CharacterInfo info;
    info.index = index;
    info.size = size;
    info.style = style;
    info.width = width;
    info.vert = Rectf(0, 0, width, -width);
    return info;
}
}

TEST_F(TextTest, CharacterIndexFollowsCaseConversionAndOffset)
{
    Font* font = Make<Font>();
    struct Case
    {
        int convertCase;
        int offset;
        int code;
        int index;
    } cases[] = {
        {0, 0, 'Q', 'Q'},           {2, 0, 'Q', 'q'},       {1, 0, 'q', 'Q'},
        {1, 0, 0x141, 0x41},        {2, 0, 0x141, 0x61},    {2, 32, 0x141, 0x61 - 32},
        {0, 32, 0x141, 0x141 - 32}, {1, 0, 0xE9, -23},      {-2, 0, 'q', 'q'},
    };
    // Conversions 1 and 2 first cut the code to its low byte, so 0x141 becomes 0x41, and the
    // offset comes off last: 0x141 with conversion 2 and offset 32 gives 0x61 - 32. The byte is
    // signed, which turns 0xE9 into -23. Conversions 0 and -2 keep the code as it is, so 0x141
    // only loses the offset.
    for (const Case& c : cases)
    {
        font->SetConvertCase(c.convertCase);
        font->SetAsciiStartOffset(c.offset);
        EXPECT_EQ(font->GetCharacterIndex(c.code), c.index) << c.convertCase << " " << c.code;
    }
}

TEST_F(TextTest, GlyphsLiveInTheTableOrTheSortedList)
{
    Font* font = Make<Font>();
    // The dynamic mode has to be set first, because a static font ignores the size and style that
    // some of these glyphs are looked up by.
    font->SetConvertCase(Font::kDynamicConvertCase);
    font->SetFontSize(16);
    font->InsertCharacterInfo(Glyph('A', 0, 0, 9));
    font->InsertCharacterInfo(Glyph(300, 0, 0, 7));
    font->InsertCharacterInfo(Glyph('A', 24, 1, 13));
    // The second glyph with the same key is dropped.
    font->InsertCharacterInfo(Glyph('A', 24, 1, 99));
    font->InsertCharacterInfo(Glyph('B', 0, 0, 0));

    EXPECT_EQ(font->GetCharacterAdvance('A', 0, 0), 9);
    // Size equal to the font's size is the default glyph.
    EXPECT_EQ(font->GetCharacterAdvance('A', 16, 0), 9);
    EXPECT_EQ(font->GetCharacterAdvance(300, 0, 0), 7);
    EXPECT_EQ(font->GetCharacterAdvance('A', 24, 1), 13);
    // Style 2 was never inserted for size 24. The lookup has to match exactly, so it yields 0 and
    // does not fall back to the 13 of style 1 or the 9 of the default glyph.
    EXPECT_EQ(font->GetCharacterAdvance('A', 24, 2), 0);

    // A table entry with advance 0 is absent; a present glyph is marked used this frame.
    EXPECT_FALSE(font->IsCharacterCached('B', 0, 0));
    AdvanceFontFrameCount();
    EXPECT_TRUE(font->IsCharacterCached(300, 0, 0));
    EXPECT_TRUE(font->IsCharacterCached('A', 24, 1));
    EXPECT_FALSE(font->IsCharacterCached(301, 0, 0));

    font->SetKerning(2);
    // Kerning is a factor on the advance, not an addition: 13 * 2 = 26. The glyph's rectangle,
    // read further down, stays 13 wide.
    EXPECT_EQ(font->GetCharacterAdvance('A', 24, 1), 26);
    Rectf vert, uv;
    // Starts as true so that the check below shows the call writes the flag even when the glyph is
    // missing.
    bool flipped = true;
    font->GetCharacterRects(301, 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert.width, 0);
    EXPECT_FALSE(flipped);
    font->GetCharacterRects('A', 24, 1, vert, uv, flipped);
    EXPECT_EQ(vert.width, 13);

    // A dynamic font can render any printable code before it has the glyph.
    EXPECT_TRUE(font->HasCharacter('Z', 0, 0));
    EXPECT_FALSE(font->HasCharacter('\t', 0, 0));
}

TEST_F(TextTest, StaticFontsIgnoreSizeAndStyleOverridesWithAMessage)
{
    Font* font = BoxFont('A', 26, 5, 8, 10);
    font->SetFontSize(12);
    // Size 12 is the font's own size, so it does not count as an override and nothing is logged.
    EXPECT_EQ(font->GetCharacterAdvance('C', 12, 0), 5);
    EXPECT_EQ(log.Count(), 0u);
    // The size here and the style in the next call are each ignored with one message, which makes
    // the two counted below. The plain glyph still answers, with its advance of 5.
    EXPECT_EQ(font->GetCharacterAdvance('C', 20, 0), 5);
    EXPECT_TRUE(font->IsCharacterCached('C', 0, 1));
    EXPECT_EQ(log.CountContaining("Font size and style overrides are only supported for dynamic fonts."), 2u);
    EXPECT_FALSE(font->HasCharacter('\t', 0, 0));
    EXPECT_TRUE(font->HasCharacter('C', 0, 0));
}

TEST_F(TextTest, RebuildNumbersUnindexedCharactersByTheirPosition)
{
    Font* font = Make<Font>();
    // The vector is edited in place here, past InsertCharacterInfo, so lookups are only right once
    // RebuildCharacterLookup has run.
    std::vector<CharacterInfo>& rects = font->GetCharacterRects();
    rects.resize(66);
    // An index of 0xFFFFFFFF means that none is set, and the rebuild replaces it with the slot
    // number 65, the code of 'A'. Slot 10 carries its own index 300 and keeps it, so position
    // matters only for unindexed entries.
    rects[65] = Glyph(0xFFFFFFFFu, 0, 0, 6);
    rects[10] = Glyph(300, 0, 0, 4);
    font->RebuildCharacterLookup();
    EXPECT_EQ(rects[65].index, 65u);
    EXPECT_EQ(font->GetCharacterAdvance('A', 0, 0), 6);
    EXPECT_EQ(font->GetCharacterAdvance(300, 0, 0), 4);
}

TEST_F(TextTest, LineSpacingScalesWithSize)
{
    Font* font = Make<Font>();
    font->SetLineSpacing(15);
    // With no font size set there is nothing to scale by, so any requested size gives the plain
    // 15. Once the size is 10, a request for 20 gives 15 * 20 / 10 = 30, and SizeForLineSpacing
    // runs the same ratio backwards. A requested size of 0 means the font's own.
    EXPECT_EQ(font->GetLineSpacingForSize(0), 15);
    EXPECT_EQ(font->GetLineSpacingForSize(20), 15);
    font->SetFontSize(10);
    EXPECT_EQ(font->GetLineSpacingForSize(0), 15);
    EXPECT_EQ(font->GetLineSpacingForSize(20), 30);
    EXPECT_EQ(font->SizeForLineSpacing(30), 20);
}

TEST_F(TextTest, OldMetricsAreConvertedByTheTextureWidth)
{
    Texture2D* texture = Make<Texture2D>();
    // The texture needs its size before AwakeFromLoad runs, since the conversion reads the width
    // through the instance ID.
    ASSERT_TRUE(texture->InitTexture(512, 512, kTexFormatAlpha8, 0, 1, 0));
    Font* font = Make<Font>();
    font->SetTextureID(texture->GetInstanceID());
    font->SetPixelScale(-0.5f);
    font->SetLineSpacing(0.25f);
    font->GetCharacterRects() = {Glyph(0xFFFFFFFFu, 0, 0, 0.5f)};
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    // For a width of 512 the factor is 1024: the pixel scale becomes 1 / 1024, the advance 0.5 *
    // 1024 = 512 and the line spacing 0.25 * 1024 = 256. The rectangle grows by twice that, from
    // 0.5 to 1024, and its height keeps the negative sign.
    EXPECT_EQ(font->GetPixelScale(), 0.0009765625f);
    const CharacterInfo& info = font->GetCharacterRects()[0];
    EXPECT_EQ(info.vert.width, 1024);
    EXPECT_EQ(info.vert.height, -1024);
    EXPECT_EQ(info.width, 512);
    EXPECT_EQ(font->GetLineSpacing(), 256);

    // Without a texture the factor is 1.
    Font* bare = Make<Font>();
    bare->SetPixelScale(-0.5f);
    bare->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(bare->GetPixelScale(), 1.0f);
}

TEST_F(TextTest, DynamicFontWithoutNamesUsesArial)
{
    Font* font = Make<Font>();
    font->SetConvertCase(Font::kDynamicConvertCase);
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(log.Contains("Font does not contain font names!"));
    ASSERT_EQ(font->GetFontNames().size(), 1u);
    EXPECT_EQ(font->GetFontNames()[0], "Arial");
}

TEST_F(TextTest, StoredFontsRoundTripAndDynamicFontsKeepNoGlyphs)
{
    Font* font = BoxFont('A', 4, 5, 8, 10);
    font->SetName("Boxes");
    font->SetFontSize(12);
    font->SetAscent(9);
    font->GetKerningValues() = {{'A', 'V', -1.5f}, {'T', 'o', -2}};
    font->GetFontData() = {'a', 'b', 'c'};
    font->GetFontNames() = {"Box Sans", "B"};
    // Slot 66 is 'B'. Glyphs are placed by character code, so four of them starting at 'A' (65)
    // make a vector of 69.
    font->GetCharacterRects()[66].flipped = true;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*font, bytes, 0));

    Font* copy = Make<Font>();
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    std::vector<uint8_t> again;
    ASSERT_TRUE(WriteObjectToVector(*copy, again, 0));
    // Comparing the second write with the first covers all stored fields at once, including those
    // without a check of their own below.
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(copy->GetFontSize(), 12);
    EXPECT_EQ(copy->GetCharacterRects().size(), 69u);
    EXPECT_TRUE(copy->GetCharacterRects()[66].flipped);
    EXPECT_EQ(copy->GetKerningValues()[1].second, 'o');

    font->SetConvertCase(Font::kDynamicConvertCase);
    ASSERT_TRUE(WriteObjectToVector(*font, bytes, 0));
    Font* dynamic = Make<Font>();
    // Gives the target some glyphs beforehand, so that the empty vector below proves the read
    // clears them and does not merely add none.
    dynamic->GetCharacterRects().resize(3);
    ASSERT_TRUE(ReadObjectFromVector(*dynamic, bytes, 0));
    EXPECT_TRUE(dynamic->IsDynamic());
    EXPECT_TRUE(dynamic->GetCharacterRects().empty());
    EXPECT_EQ(dynamic->GetFontNames().size(), 2u);
}

TEST_F(TextTest, StoredCountsThatDisagreeWithTheBytesAreRefused)
{
    Font* font = BoxFont('A', 2, 5, 8, 10);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*font, bytes, 0));
    // The name is 0 bytes long: the character count follows seven 4-byte fields and the material.
    const size_t countOffset = 4 + 6 * 4 + 8;
    // The largest signed value, one with the sign bit set, and a plausible number that still needs
    // far more bytes than the buffer holds.
    for (uint32_t count : {0x7FFFFFFFu, 0x80000000u, 1000000u})
    {
        std::vector<uint8_t> bad = bytes;
        std::memcpy(&bad[countOffset], &count, 4);
        Font* copy = Make<Font>();
        EXPECT_FALSE(ReadObjectFromVector(*copy, bad, 0)) << count;
        // An object whose read failed is still woken here, so it must be left in a state that
        // AwakeFromLoad can handle, with no more glyphs than the bytes could supply.
        copy->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
        EXPECT_LE(copy->GetCharacterRects().size(), bytes.size() / 44) << count;
    }
    // A font size no integer holds is read as 0.
    std::vector<uint8_t> bad = bytes;
    // The font size is stored as a float that begins six 4-byte fields before the end.
    const size_t sizeOffset = bytes.size() - 4 - 4 - 4 - 4 - 4 - 4;
    // Converting a float beyond the integer range is undefined in C++, so the reader has to catch
    // such a value before the cast.
    const float huge = 1e30f;
    std::memcpy(&bad[sizeOffset], &huge, 4);
    Font* copy = Make<Font>();
    ReadObjectFromVector(*copy, bad, 0);
    EXPECT_EQ(copy->GetFontSize(), 0);
}
}
