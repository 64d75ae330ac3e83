// The script-level text generator's native side: best fit, scaling, the
// placement by anchor and pivot, empty texts and settings no layout can use.

#include <cmath>
#include <limits>

#include "Runtime/IMGUI/NativeTextGenerator.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"

namespace texttest
{
class TextGeneratorTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        // Line height equals the pixel size: 10 at the font's size 10.
        font = BoxFont(33, 94, 10, 8, 10);
        font->SetFontSize(10);
        settings.font = font;
        settings.text = "A";
        settings.fontSize = 10;
        settings.extents = Vector2f(200, 100);
        settings.pivot = Vector2f(0, 1);
    }

    Font* font = nullptr;
    TextGenerationSettings settings;
    NativeTextGenerator generator;
};

TEST_F(TextGeneratorTest, BestFitSearchesTheSizesThatFit)
{
    settings.bestFit = true;
    settings.bestFitMinSize = 10;
    settings.bestFitMaxSize = 40;
    settings.fontSize = 40;
    settings.extents.y = 27.5f;
    ASSERT_TRUE(generator.Populate(settings));
    EXPECT_EQ(generator.GetSizesTried(), (std::vector<int32_t>{40, 25, 33, 29, 27, 28, 27}));
    EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 27);

    // A minimum above the maximum: the minimum throughout.
    settings.bestFitMinSize = 30;
    settings.bestFitMaxSize = 10;
    settings.extents.y = 100;
    ASSERT_TRUE(generator.Populate(settings));
    for (int32_t size : generator.GetSizesTried())
        EXPECT_EQ(size, 30);

    // A start size of 0 has no ratio to search with: the layout stays at 0, with no number lost.
    settings.fontSize = 0;
    settings.bestFitMinSize = 0;
    settings.bestFitMaxSize = 0;
    ASSERT_TRUE(generator.Populate(settings));
    EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 0);
    for (const UIVertex& vertex : generator.GetVertices())
        EXPECT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y));
}

TEST_F(TextGeneratorTest, ScaleMultipliesSizesAndPositions)
{
    settings.fontSize = 14;
    settings.scale = 2;
    ASSERT_TRUE(generator.Populate(settings));
    EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 28);
    EXPECT_EQ(generator.GetSizesTried(), std::vector<int32_t>{28});
    EXPECT_FLOAT_EQ(generator.GetRectExtents().x, 400.0001f);

    for (float scale : {0.0f, -3.0f, std::nanf("")})
    {
        settings.scale = scale;
        ASSERT_TRUE(generator.Populate(settings));
        EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 14) << scale;
    }
}

TEST_F(TextGeneratorTest, EmptyTextIsOneCharacterOneLineAndFourVertices)
{
    settings.text = "";
    ASSERT_TRUE(generator.Populate(settings));
    EXPECT_EQ(generator.GetVertexCount(), 4);
    EXPECT_EQ(generator.GetCharacters().size(), 1u);
    EXPECT_EQ(generator.GetLines().size(), 1u);
    // Every vertex keeps the default normal and tangent.
    EXPECT_EQ(generator.GetVertices()[0].normal, Vector3f(0, 0, -1));

    // No font: nothing generated, the lists kept.
    settings.font = nullptr;
    EXPECT_FALSE(generator.Populate(settings));
    EXPECT_EQ(generator.GetVertexCount(), 0);
    EXPECT_EQ(generator.GetLines().size(), 1u);
}

TEST_F(TextGeneratorTest, AnchorsPlaceTheTextAndTallTextFallsBackToTheUpperRow)
{
    // Upper left with pivot (0, 1): the line hangs below the origin.
    settings.text = "AB";
    ASSERT_TRUE(generator.Populate(settings));
    EXPECT_EQ(generator.GetVertices()[0].position, Vector3f(0, 0, 0));
    EXPECT_EQ(generator.GetVertices()[2].position, Vector3f(10, -8, 0));

    // Middle centre, pivot in the middle: centred on the origin (snapped).
    settings.anchor = 4;
    settings.pivot = Vector2f(0.5f, 0.5f);
    ASSERT_TRUE(generator.Populate(settings));
    EXPECT_NEAR(generator.GetVertices()[0].position.x, -10, 1e-3);
    EXPECT_NEAR(generator.GetVertices()[0].position.y, 5, 1e-3);

    // A size tag makes the one line taller than the rectangle: placed as upper centre.
    settings.richText = true;
    settings.extents.y = 15;
    settings.text = "<size=30>A</size>";
    ASSERT_TRUE(generator.Populate(settings));
    const float middle = generator.GetCharacters()[9].cursorPos.y;
    // The line of a static font moves down by its extra height (20): below the rectangle's top at 7.5.
    EXPECT_NEAR(middle, 7.5f - 20, 1e-3);
    settings.anchor = 1;
    ASSERT_TRUE(generator.Populate(settings));
    EXPECT_EQ(generator.GetCharacters()[9].cursorPos.y, middle);
    EXPECT_EQ(Vector3f(0, 0, 0), GetRectAnchorOffset(100, 0, 0, Vector2f(0, 1), true, 0));
}

TEST_F(TextGeneratorTest, SettingsNoLayoutCanUseStayBounded)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (const Vector2f& extents : {Vector2f(std::nanf(""), std::nanf("")), Vector2f(inf, inf), Vector2f(-5, -5)})
        for (int32_t size : {0, -7, 1 << 30})
        {
            settings.extents = extents;
            settings.fontSize = size;
            settings.bestFit = size < 0;
            settings.bestFitMaxSize = 1 << 30;
            settings.text = "<size=2147483647>A\tB</size> C<quad width=nan height=0>";
            settings.richText = true;
            generator.Populate(settings);
            EXPECT_LE(generator.GetFontSizeUsedForBestFit(), 1000);
            EXPECT_LE(generator.GetVertices().size(), 4u * 64);
        }
}
}
