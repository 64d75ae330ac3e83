// Text layout: lines, wrapping, tabs, alignment, the height limit, size and
// quad tags, kerning, and text that is too long or has broken markup.

#include <cmath>
#include <string>

#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/IMGUI/TextAnchor.h"
#include "Runtime/IMGUI/TextFormatter.h"

namespace texttest
{
namespace
{
constexpr float kAdvance = 10;
constexpr float kSpace = 5;
constexpr float kLine = 12;

struct LaidOut
{
    bool prepared = false;
    bool fitted = false;
    int vertexCount = 0;
    std::vector<TextVertex> vertices;
    std::vector<int32_t> lineStarts;
    std::vector<float> lineHeights;
    std::vector<Vector2f> cursors;
    std::vector<float> widths;
    std::vector<TextFormatChange> changes;
    std::vector<uint16_t> indices[TextFormatter::kMaxMaterials];
    int materialCount = 0;
    Rectf rect;

    // Corner k of the quad of code unit i.
    Vector3f Corner(int i, int k) const { return vertices[static_cast<size_t>(4 * i + k)].position; }
};
}

class TextLayoutTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        font = BoxFont(33, 94, kAdvance, 8, kLine);
        std::vector<CharacterInfo>& rects = font->GetCharacterRects();
        rects[' '].width = kSpace;
        font->RebuildCharacterLookup();
        settings.font = font;
        settings.extents = Vector2f(0, 1000);
    }

    LaidOut Run(const std::u16string& text)
    {
        settings.text = reinterpret_cast<const uint16_t*>(text.data());
        settings.length = static_cast<int32_t>(text.size());
        LaidOut out;
        TextFormatter formatter(settings, out.vertices);
        out.prepared = formatter.Prepare();
        out.fitted = formatter.Layout();
        out.vertexCount = formatter.GetVertexCount();
        out.lineStarts = formatter.GetLineStarts();
        out.lineHeights = formatter.GetLineHeights();
        out.cursors = formatter.GetCursorPositions();
        out.widths = formatter.GetCharacterWidths();
        out.changes = formatter.GetFormatChanges();
        out.materialCount = formatter.GetMaterialCount();
        for (int m = 0; m < TextFormatter::kMaxMaterials; ++m)
            out.indices[m] = formatter.GetIndices(m);
        out.rect = formatter.GetTextRect();
        return out;
    }

    Font* font = nullptr;
    TextLayoutSettings settings;
};

TEST_F(TextLayoutTest, EmptyTextIsOneLineWithOneEmptyQuad)
{
    const LaidOut out = Run(u"");
    EXPECT_TRUE(out.fitted);
    EXPECT_EQ(out.vertexCount, 4);
    ASSERT_EQ(out.cursors.size(), 1u);
    EXPECT_EQ(out.cursors[0], Vector2f(0, 0));
    EXPECT_EQ(out.lineStarts, std::vector<int32_t>{0});
    EXPECT_EQ(out.rect.width, 0);
    EXPECT_EQ(out.rect.height, kLine);
}

TEST_F(TextLayoutTest, GlyphQuadsIndicesAndKerning)
{
    font->GetKerningValues() = {{'A', 'V', -2}};
    const LaidOut out = Run(u"AV");
    // Box glyphs hang from the pen: top at y 0, bottom at 8.
    EXPECT_EQ(out.Corner(0, 0), Vector3f(0, 0, 0));
    EXPECT_EQ(out.Corner(0, 2), Vector3f(10, 8, 0));
    EXPECT_EQ(out.Corner(1, 0).x, 8);
    EXPECT_EQ(out.vertices[0].uv0, Vector2f('A' / 256.0f, 1));
    EXPECT_EQ(out.indices[0], (std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}));
    // Kerning moves the pen but is no part of the line's width.
    EXPECT_EQ(out.rect.width, 20);
    EXPECT_EQ(out.widths[0], 10);
}

TEST_F(TextLayoutTest, WrappingBreaksAtWordsOrInsideALongWord)
{
    // Right alignment shows each line's width: the first line ends at the letter, not the space.
    settings.alignment = 2;
    settings.extents.x = 20;
    LaidOut out = Run(u"a b");
    EXPECT_EQ(out.lineStarts, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(out.Corner(0, 0).x, -10);
    EXPECT_EQ(out.Corner(2, 0), Vector3f(-10, kLine, 0));
    EXPECT_EQ(out.rect.width, 15);

    settings.alignment = 0;
    settings.extents.x = 25;
    out = Run(u"abcd");
    EXPECT_EQ(out.lineStarts, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(out.Corner(2, 0), Vector3f(0, kLine, 0));
    EXPECT_EQ(out.Corner(3, 0), Vector3f(10, kLine, 0));

    // A glyph wider than the line first closes an empty line.
    settings.extents.x = 5;
    out = Run(u"a");
    EXPECT_EQ(out.lineStarts, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(out.lineHeights, (std::vector<float>{kLine, kLine}));
    EXPECT_EQ(out.Corner(0, 0), Vector3f(0, kLine, 0));
}

TEST_F(TextLayoutTest, TabsStopOrEndTheLine)
{
    settings.tabSize = 4;
    LaidOut out = Run(u"a\tb");
    EXPECT_EQ(out.Corner(2, 0).x, 20);

    settings.extents.x = 15;
    out = Run(u"a\tb");
    EXPECT_EQ(out.lineStarts, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(out.Corner(2, 0), Vector3f(0, kLine, 0));

    // Without a tab width a tab advances like a space.
    settings.extents.x = 0;
    for (int tabSize : {0, -3})
    {
        settings.tabSize = tabSize;
        out = Run(u"a\tb");
        EXPECT_EQ(out.Corner(2, 0).x, kAdvance + kSpace) << tabSize;
        EXPECT_TRUE(std::isfinite(out.rect.width));
    }
}

TEST_F(TextLayoutTest, CentringSnapsToWholePixels)
{
    Font* narrow = BoxFont('a', 1, 5, 8, kLine);
    settings.font = narrow;
    settings.alignment = 1;
    settings.pixelCorrect = true;
    const LaidOut out = Run(u"a");
    EXPECT_EQ(out.Corner(0, 0).x, -2);
    EXPECT_EQ(out.rect.x, -3);
    EXPECT_EQ(out.rect.width, 5);
}

// Snapping rounds halves up exactly as floor(x + 0.5) does, the sign of a zero and values no
// integer holds included.
TEST(PixelSnapTest, MatchesTheFloorOfTheValuePlusAHalf)
{
    const float values[] = {0.0f,   -0.0f,   0.5f,      -0.5f,     -0.7f,    1.5f,       -1.5f,     2.49f,
                            -2.51f, 1e-30f,  -1e-30f,   8388607.5f, -8388607.5f, 8388608.0f, 3e9f, -3e9f,
                            1e38f,  -1e38f,  INFINITY,  -INFINITY};
    for (float value : values)
    {
        const float expected = std::floor(value + 0.5f);
        const float snapped = SnapToPixel(value, true);
        EXPECT_EQ(snapped, expected) << value;
        EXPECT_EQ(std::signbit(snapped), std::signbit(expected)) << value;
    }
    EXPECT_TRUE(std::isnan(SnapToPixel(NAN, true)));
    EXPECT_EQ(SnapToPixel(2.7f, false), 2.7f);
}

TEST_F(TextLayoutTest, HeightLimitStopsAfterTheLastLineThatFits)
{
    settings.extents = Vector2f(25, kLine * 1.5f);
    LaidOut out = Run(u"ab cd ef");
    EXPECT_TRUE(out.prepared);
    EXPECT_FALSE(out.fitted);
    // a, b and the space: the wrapping glyph has no quad.
    EXPECT_EQ(out.vertexCount, 12);
    EXPECT_EQ(out.lineStarts, std::vector<int32_t>{0});

    settings.extents.y = kLine - 1;
    out = Run(u"ab");
    EXPECT_FALSE(out.prepared);

    // Out of bounds on request: everything is laid out, the result still says it did not fit.
    settings.extents.y = kLine * 1.5f;
    settings.generateOutOfBounds = true;
    out = Run(u"ab cd ef");
    EXPECT_FALSE(out.fitted);
    EXPECT_EQ(out.vertexCount, 4 * 9);
    EXPECT_EQ(out.lineStarts, (std::vector<int32_t>{0, 3, 6}));
}

TEST_F(TextLayoutTest, SizeTagsMakeTheirLineTaller)
{
    font->SetFontSize(10);
    settings.richText = true;
    const LaidOut out = Run(u"a<size=20>b</size>");
    ASSERT_EQ(out.changes.size(), 2u);
    EXPECT_EQ(out.lineHeights, std::vector<float>{2 * kLine});
    // A static font moves the whole line down by the extra height.
    EXPECT_EQ(out.Corner(0, 0).y, kLine);
    EXPECT_EQ(out.rect.height, 2 * kLine);
    // One lookup for the sized glyph.
    EXPECT_EQ(log.CountContaining("Font size and style overrides are only supported for dynamic fonts."), 1u);
}

TEST_F(TextLayoutTest, QuadTagsDrawAnImageAndAdvanceThePen)
{
    font->SetFontSize(10);
    font->SetAscent(8);
    settings.richText = true;
    const std::u16string tag = u"<quad width=1 height=0.5 material=2>";
    const int last = static_cast<int>(tag.size()) - 1;
    const LaidOut out = Run(tag + u"a");
    // Ascent 8 at size 10: an 8-high image twice as wide, on a line 4 taller than the base.
    EXPECT_EQ(out.Corner(last, 0), Vector3f(0, 4, 0));
    EXPECT_EQ(out.Corner(last, 2), Vector3f(16, 12, 0));
    EXPECT_EQ(out.vertices[static_cast<size_t>(4 * last)].uv0, Vector2f(0, 0.5f));
    EXPECT_EQ(out.Corner(last + 1, 0).x, 16);
    EXPECT_EQ(out.lineHeights, std::vector<float>{16});
    EXPECT_EQ(out.materialCount, 3);
    EXPECT_EQ(out.indices[2].size(), 6u);
    EXPECT_EQ(out.indices[2][2], 4 * last);
}

TEST_F(TextLayoutTest, BadMarkupAndLongTextsStayInsideTheirArrays)
{
    settings.richText = true;
    font->SetFontSize(10);
    // A material past the table is refused once; a huge size is held to the largest size.
    LaidOut out = Run(u"<material=9>a</material><material=-1>b</material><size=99999999999>c</size>");
    EXPECT_EQ(log.CountContaining("Only 8 materials are allowed per TextMesh."), 2u);
    EXPECT_EQ(out.materialCount, 1);
    ASSERT_EQ(out.changes.size(), 6u);
    EXPECT_EQ(out.changes[4].format.size, TextFormatter::kMaxFontSize);

    // A quad tag cut by the end of the text still leaves every slot written.
    for (const char16_t* text : {u"ab<quad x=1", u"<quad", u"<quad "})
    {
        const std::u16string units(text);
        out = Run(units);
        EXPECT_EQ(out.vertexCount, 4 * static_cast<int>(units.size() + 1)) << out.vertexCount;
        EXPECT_EQ(out.lineStarts.size(), 1u);
    }

    settings.richText = false;
    const std::u16string longText(20000, u'a');
    out = Run(longText);
    EXPECT_EQ(out.cursors.size(), 16383u);
    EXPECT_EQ(out.vertexCount, 4 * 16383);
    EXPECT_EQ(out.indices[0].back(), 4 * 16381);
}
}
