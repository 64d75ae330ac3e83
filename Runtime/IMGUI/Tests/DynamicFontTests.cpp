#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/IMGUI/FontFaceCache.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/IMGUI/TextFormat.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Rendering/Font.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Texture2D.h"
#include "TestSupport/TempDirectory.h"
#include "tools/TrueTypeFixture/TrueTypeFixtureWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
using texttest::TextTest;
using texttest::U16;

// 1024 units per em: at 16 pixels one pixel is 64 units, so boxes on multiples of 64 render exactly.
constexpr int kUnit = 64;

BoxGlyph Box(uint16_t code, int widthPixels, int heightPixels, int advancePixels)
{
    BoxGlyph g;
    g.code = code;
    g.x1 = static_cast<int16_t>(widthPixels * kUnit);
    g.y1 = static_cast<int16_t>(heightPixels * kUnit);
    g.advance = static_cast<uint16_t>(advancePixels * kUnit);
    return g;
}

BoxFontFace Face(const std::string& family, const std::string& style, bool bold, bool italic,
                 std::vector<BoxGlyph> glyphs)
{
    BoxFontFace face;
    face.familyName = family;
    face.styleName = style;
    face.bold = bold;
    face.italic = italic;
    face.glyphs = std::move(glyphs);
    return face;
}

std::vector<BoxGlyph> Letters()
{
    return {Box('A', 8, 12, 10), Box('B', 16, 12, 18), Box('W', 20, 12, 22), Box('x', 4, 4, 5)};
}

std::vector<std::string> g_Folders;
std::vector<std::string> TestFolders() { return g_Folders; }

// Keeps the Alpha8 pixels the device received, so both update paths can be compared.
class ImageKeepingDevice : public ChunkDevice
{
public:
    void UploadTextureSubData2D(TextureID, const uint8_t* data, int, int x, int y, int width, int height, int,
                                int) override
    {
        ++subUploads;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                pixels[{x + column, y + row}] = data[row * width + column];
    }
    std::map<std::pair<int, int>, uint8_t> pixels;
    int subUploads = 0;
};

class DynamicFontTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        SetGfxDevice(&imageDevice);
        StartFontServices();
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().maxTextureSize = 4096;
        GetDeviceCaps().fontTextureFlag = false;
        g_Folders.clear();
        SetSystemFontFolderProvider(TestFolders);
    }
    void TearDown() override
    {
        TextTest::TearDown();
        SetSystemFontFolderProvider(nullptr);
        GetDeviceCaps() = m_SavedCaps;
    }

    Font* Dynamic(const std::vector<char>& data, int fontSize, std::vector<std::string> names = {"Wanted"})
    {
        Texture2D* texture = Make<Texture2D>();
        Font* font = Make<Font>();
        font->SetConvertCase(Font::kDynamicConvertCase);
        font->SetFontSize(fontSize);
        font->SetAscent(12);
        font->SetCharacterSpacing(1);
        font->SetTextureID(texture->GetInstanceID());
        font->GetFontData() = data;
        font->GetFontNames() = std::move(names);
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        return font;
    }

    bool Request(Font& font, const char* text, int size = 0, int style = 0)
    {
        const std::u16string s = U16(text);
        return font.RequestCharactersForText(reinterpret_cast<const uint16_t*>(s.data()),
                                             static_cast<int32_t>(s.size()), size, style, {});
    }

    ImageKeepingDevice imageDevice;
    DeviceCaps m_SavedCaps;
};

TEST_F(DynamicFontTest, MemoryFontPutsItsFamilyFirstAndRendersExactBoxes)
{
    Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, Letters())), 16, {"Wanted", "Other"});
    EXPECT_EQ((std::vector<std::string>{"Boxes", "Wanted", "Other"}), font->GetFontNames());
    EXPECT_EQ(256u, font->GetGlyphTextureWidth());
    EXPECT_EQ(256u, font->GetGlyphTextureHeight());
    EXPECT_EQ(128u, font->GetGlyphBlockSize());

    Font::GlyphBitmap glyph;
    ASSERT_TRUE(font->RasterizeGlyph('A', 16, 0, glyph));
    EXPECT_EQ(8u, glyph.width);
    EXPECT_EQ(12u, glyph.rows);
    EXPECT_EQ(10.0f, glyph.advance);
    EXPECT_EQ(Rectf(0, 0, 8, -12), glyph.vert);
    for (uint8_t value : glyph.pixels)
        ASSERT_EQ(255, value);
    // A character no face has renders nothing.
    EXPECT_FALSE(font->RasterizeGlyph('Z', 16, 0, glyph));
}

TEST_F(DynamicFontTest, WideGlyphIsStoredTransposedAndBothUpdatePathsAgree)
{
    for (bool cpu : {false, true})
    {
        SCOPED_TRACE(cpu ? "CPU image" : "sub-rectangle uploads");
        GetDeviceCaps().fontTextureFlag = cpu;
        imageDevice.pixels.clear();
        Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, Letters())), 16);
        ASSERT_TRUE(Request(*font, "WA"));
        Rectf vert, uv;
        bool flipped = false;
        font->GetCharacterRects('W', 0, 0, vert, uv, flipped);
        EXPECT_TRUE(flipped);
        EXPECT_EQ(Rectf(0, 0, 20, -12), vert);
        // Stored 12 wide and 20 high at the texture's origin.
        EXPECT_FLOAT_EQ(0.0f, uv.x);
        EXPECT_FLOAT_EQ(20.0f / 256.0f, uv.y);
        EXPECT_FLOAT_EQ(12.0f / 256.0f, uv.width);
        EXPECT_FLOAT_EQ(-20.0f / 256.0f, uv.height);
        // 'A' (8 x 12) in the next cell: 'W' takes 13 x 21 with spacing 1.
        font->GetCharacterRects('A', 0, 0, vert, uv, flipped);
        EXPECT_FALSE(flipped);
        EXPECT_FLOAT_EQ(13.0f / 256.0f, uv.x);

        auto pixel = [&](int x, int y) -> int
        {
            if (!cpu)
            {
                auto found = imageDevice.pixels.find({x, y});
                return found == imageDevice.pixels.end() ? -1 : found->second;
            }
            ImageBuffer image;
            EXPECT_TRUE(static_cast<Texture2D*>(font->GetTexture())->ExtractImage(image, 0, 0));
            return image.GetRow(y)[x];
        };
        EXPECT_EQ(255, pixel(0, 0));
        EXPECT_EQ(255, pixel(11, 19));
        EXPECT_EQ(0, pixel(12, 0));
        EXPECT_EQ(255, pixel(13, 0));
        EXPECT_EQ(255, pixel(20, 11));
        EXPECT_EQ(0, pixel(21, 0));
    }
}

// Italic on an upright face shears a box reaching 3 pixels below the baseline into a parallelogram
// whose pixels have no symmetry, so a transposition with a wrong flip shows: stored pixel (c, r)
// of a w x h glyph is its pixel (w - 1 - r, h - 1 - c).
TEST_F(DynamicFontTest, WideGlyphPixelsAreStoredTransposedAndFlippedOnBothUpdatePaths)
{
    BoxGlyph low = Box('W', 20, 9, 22);
    low.y0 = static_cast<int16_t>(-3 * kUnit);
    for (bool cpu : {false, true})
    {
        SCOPED_TRACE(cpu ? "CPU image" : "sub-rectangle uploads");
        GetDeviceCaps().fontTextureFlag = cpu;
        imageDevice.pixels.clear();
        Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, {low})), 16);
        Font::GlyphBitmap glyph;
        ASSERT_TRUE(font->RasterizeGlyph('W', 16, 2, glyph));
        ASSERT_GT(glyph.width, glyph.rows);
        std::vector<uint8_t> turned(glyph.pixels.rbegin(), glyph.pixels.rend());
        ASSERT_NE(glyph.pixels, turned);
        ASSERT_TRUE(Request(*font, "W", 0, 2));

        ImageBuffer image;
        if (cpu)
        {
            ASSERT_TRUE(static_cast<Texture2D*>(font->GetTexture())->ExtractImage(image, 0, 0));
        }
        Rectf vert, uv;
        bool flipped = false;
        font->GetCharacterRects('W', 0, 2, vert, uv, flipped);
        ASSERT_TRUE(flipped);
        const int left = static_cast<int>(std::lround(uv.x * 256));
        const int top = static_cast<int>(std::lround((uv.y + uv.height) * 256));
        const int width = static_cast<int>(glyph.width), rows = static_cast<int>(glyph.rows);
        for (int r = 0; r < width; ++r)
            for (int c = 0; c < rows; ++c)
            {
                const int stored = cpu ? image.GetRow(top + r)[left + c] : imageDevice.pixels.at({left + c, top + r});
                ASSERT_EQ(glyph.pixels[size_t(rows - 1 - c) * width + (width - 1 - r)], stored) << c << ", " << r;
            }
    }
}

// Negative stored padding places a glyph partly outside the texture: only the
// part inside is written, where it belongs, on both update paths.
TEST_F(DynamicFontTest, NegativePaddingWritesOnlyThePartInsideTheTexture)
{
    for (bool cpu : {false, true})
    {
        SCOPED_TRACE(cpu ? "CPU image" : "sub-rectangle uploads");
        GetDeviceCaps().fontTextureFlag = cpu;
        imageDevice.pixels.clear();
        Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, Letters())), 16);
        font->SetCharacterPadding(-2);
        ASSERT_TRUE(Request(*font, "A"));
        ImageBuffer image;
        if (cpu)
        {
            ASSERT_TRUE(static_cast<Texture2D*>(font->GetTexture())->ExtractImage(image, 0, 0));
        }
        auto pixel = [&](int x, int y) -> int
        {
            if (cpu)
                return image.GetRow(y)[x];
            auto found = imageDevice.pixels.find({x, y});
            return found == imageDevice.pixels.end() ? -1 : found->second;
        };
        // 'A' is 8 x 12 at (-2, -2): its columns 2-7 and rows 2-11 land at 0-5 and 0-9.
        EXPECT_EQ(255, pixel(0, 0));
        EXPECT_EQ(255, pixel(5, 9));
        EXPECT_EQ(0, pixel(6, 0));
        EXPECT_EQ(0, pixel(0, 10));
        for (const auto& [at, value] : imageDevice.pixels)
            ASSERT_TRUE(at.first >= 0 && at.second >= 0 && at.first < 256 && at.second < 256);
    }
}

TEST_F(DynamicFontTest, PackingTakesCandidatesInOrderAndSlidesNotOntoTheLeftEdge)
{
    Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, Letters())), 16);
    font->ResetGlyphPacking();
    int32_t x = -1, y = -1;
    ASSERT_TRUE(font->PackCell(11, 11, x, y));
    EXPECT_EQ(std::make_pair(0, 0), std::make_pair(x, y));
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{0, 11}, {11, 0}}), font->GetPackingCandidates());
    // The search resumes after the taken candidate: at the end, so from the first, (0, 11).
    ASSERT_TRUE(font->PackCell(5, 5, x, y));
    EXPECT_EQ(std::make_pair(0, 11), std::make_pair(x, y));
    // Then from the candidate that followed it, (11, 0), though (0, 16) and (5, 11) sort after it.
    ASSERT_TRUE(font->PackCell(5, 5, x, y));
    EXPECT_EQ(std::make_pair(11, 0), std::make_pair(x, y));
    EXPECT_FALSE(font->IsAreaFree(0, 0, 1, 1));
    EXPECT_TRUE(font->IsAreaFree(16, 0, 1, 1));
    EXPECT_FALSE(font->IsAreaFree(120, 0, 9, 1));
    EXPECT_FALSE(font->IsAreaFree(-1, 20, 1, 1));
}

TEST_F(DynamicFontTest, FreeAreaTestsAndSlidesAgreeWithThePlacedCellsAcrossWordEdgesAndResets)
{
    Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, Letters())), 16);
    font->ResetGlyphPacking();
    const int32_t block = static_cast<int32_t>(font->GetGlyphBlockSize());
    struct Cell
    {
        int32_t x, y, width, height;
    };
    std::vector<Cell> cells;
    uint32_t seed = 12345;
    // Few enough to stay in the first block: a full block moves on to the next one.
    for (int i = 0; i < 25; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        Cell cell{0, 0, 1 + static_cast<int32_t>((seed >> 8) % 40), 1 + static_cast<int32_t>((seed >> 20) % 23)};
        if (font->PackCell(cell.width, cell.height, cell.x, cell.y))
            cells.push_back(cell);
    }
    ASSERT_GT(cells.size(), 10u);
    auto overlaps = [&](int32_t x, int32_t y, int32_t w, int32_t h)
    {
        for (const Cell& c : cells)
            if (c.x < x + w && c.x + c.width > x && c.y < y + h && c.y + c.height > y)
                return true;
        return false;
    };
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const Cell& c = cells[i];
        ASSERT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= block && c.y + c.height <= block);
        for (size_t j = i + 1; j < cells.size(); ++j)
            ASSERT_FALSE(c.x < cells[j].x + cells[j].width && c.x + c.width > cells[j].x &&
                         c.y < cells[j].y + cells[j].height && c.y + c.height > cells[j].y);
    }
    // Every pixel, and rectangles whose rows cross 64-pixel word edges, answer as the cells say.
    for (int32_t y = 0; y < block; ++y)
        for (int32_t x = 0; x < block; ++x)
            ASSERT_EQ(!overlaps(x, y, 1, 1), font->IsAreaFree(x, y, 1, 1)) << x << ", " << y;
    for (int32_t y = 0; y + 3 <= block; y += 5)
        for (int32_t x : {0, 30, 60, 63, 64, 65, 100})
            for (int32_t w : {2, 4, 66})
            {
                if (x + w <= block)
                {
                    ASSERT_EQ(!overlaps(x, y, w, 3), font->IsAreaFree(x, y, w, 3)) << x << ", " << y << ", " << w;
                }
            }
    // A free cell slides as far as single steps left, then up, would take it (never onto x or y 0).
    for (const auto& [w, h] : {std::pair{1, 1}, {7, 3}, {66, 2}, {3, 40}})
        for (int32_t y = 0; y + h <= block; y += 3)
            for (int32_t x = 0; x + w <= block; x += 5)
            {
                if (!font->IsAreaFree(x, y, w, h))
                    continue;
                int32_t stepX = x, stepY = y;
                while (stepX > 1 && font->IsAreaFree(stepX - 1, stepY, w, h))
                    --stepX;
                while (stepY > 1 && font->IsAreaFree(stepX, stepY - 1, w, h))
                    --stepY;
                int32_t slidX = x, slidY = y;
                font->SlideCell(w, h, slidX, slidY);
                ASSERT_EQ(std::make_pair(stepX, stepY), std::make_pair(slidX, slidY)) << x << ", " << y << ", " << w;
            }
    // A reset frees the whole block.
    font->ResetGlyphPacking();
    EXPECT_TRUE(font->IsAreaFree(0, 0, block, block));
}

class FullTextureTest : public DynamicFontTest
{
protected:
    // 300 codes from 0x100, each a 15 x 15 box: a 16 x 16 cell at size 16, so 256 fill the 256 texture.
    Font* SquaresFont()
    {
        std::vector<BoxGlyph> glyphs;
        for (uint16_t i = 0; i < 300; ++i)
            glyphs.push_back(Box(static_cast<uint16_t>(0x100 + i), 15, 15, 16));
        return Dynamic(WriteBoxFont(Face("Squares", "Regular", false, false, glyphs)), 16);
    }
    bool RequestCodes(Font& font, int first, int count)
    {
        std::vector<uint16_t> text;
        for (int i = 0; i < count; ++i)
            text.push_back(static_cast<uint16_t>(0x100 + first + i));
        return font.RequestCharactersForText(text.data(), count, 0, 0, {});
    }
};

TEST_F(FullTextureTest, FirstDropsEarlierFramesThenGrowsThenStopsAtTheLimit)
{
    Font* font = SquaresFont();
    AdvanceFontFrameCount();
    ASSERT_TRUE(RequestCodes(*font, 0, 200));
    EXPECT_EQ(200u, font->GetCharacterRects().size());

    // The next frame's 100 new glyphs overflow; after the rebuild only they are there, at the same size.
    AdvanceFontFrameCount();
    ASSERT_TRUE(RequestCodes(*font, 200, 100));
    EXPECT_EQ(100u, font->GetCharacterRects().size());
    EXPECT_FALSE(font->IsCharacterCached(0x100, 0, 0));
    EXPECT_TRUE(font->IsCharacterCached(0x100 + 299, 0, 0));
    EXPECT_EQ(256u, font->GetGlyphTextureWidth());
    EXPECT_EQ(256u, font->GetGlyphTextureHeight());

    // 300 used in one frame cannot fit: the texture grows in height first.
    AdvanceFontFrameCount();
    ASSERT_TRUE(RequestCodes(*font, 0, 300));
    EXPECT_EQ(256u, font->GetGlyphTextureWidth());
    EXPECT_EQ(512u, font->GetGlyphTextureHeight());
    EXPECT_EQ(300u, font->GetCharacterRects().size());
    EXPECT_FALSE(log.Contains("Failed to generate dynamic font texture"));
}

TEST_F(FullTextureTest, GrowthStopsAtTheDeviceLimitWithTheMessage)
{
    GetDeviceCaps().maxTextureSize = 256;
    Font* font = SquaresFont();
    AdvanceFontFrameCount();
    EXPECT_FALSE(RequestCodes(*font, 0, 300));
    EXPECT_TRUE(log.Contains("Failed to generate dynamic font texture, because all the needed characters do not fit "
                             "onto a single texture. Try using less text or a smaller font size."));
    EXPECT_EQ(256u, font->GetGlyphTextureWidth());
    EXPECT_EQ(256u, font->GetGlyphTextureHeight());
}

// Stored padding and spacing are any int: a cell no texture can hold is refused,
// with no overflow on the way, and the glyph is not recorded.
TEST_F(FullTextureTest, CellsTooLargeForAnyTextureAreRefused)
{
    const struct
    {
        int32_t padding, spacing;
    } cases[] = {{INT32_MAX, 1}, {INT32_MIN, 1}, {0, INT32_MAX}, {0, INT32_MIN}, {2049, 0}};
    GetDeviceCaps().maxTextureSize = 256;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "padding " << c.padding << ", spacing " << c.spacing);
        Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, Letters())), 16);
        font->SetCharacterPadding(c.padding);
        font->SetCharacterSpacing(c.spacing);
        EXPECT_FALSE(Request(*font, "A"));
        EXPECT_FALSE(font->IsCharacterCached('A', 16, 0));
        EXPECT_TRUE(log.Contains("Failed to generate dynamic font texture"));
    }
}

// Stored start offsets are any int: the recorded index wraps as the lookup's does.
TEST_F(DynamicFontTest, ExtremeStartOffsetsFindTheirGlyphs)
{
    for (int32_t offset : {INT32_MIN, INT32_MAX})
    {
        SCOPED_TRACE(offset);
        Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, Letters())), 16);
        font->SetAsciiStartOffset(offset);
        ASSERT_TRUE(Request(*font, "A"));
        EXPECT_TRUE(font->IsCharacterCached('A', 16, 0));
    }
}

TEST_F(FullTextureTest, ReRequestAfterARebuildRendersCodesNotIndices)
{
    Font* font = SquaresFont();
    font->SetAsciiStartOffset(0x80);
    AdvanceFontFrameCount();
    ASSERT_TRUE(RequestCodes(*font, 0, 200));
    AdvanceFontFrameCount();
    ASSERT_TRUE(RequestCodes(*font, 0, 10));
    // Overflow in this frame: the ten used glyphs are requested again under their own codes.
    ASSERT_TRUE(RequestCodes(*font, 200, 100));
    EXPECT_EQ(110u, font->GetCharacterRects().size());
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(16.0f, font->GetCharacterAdvance(0x100 + i, 0, 0)) << i;
    // Their indices read as codes would name glyphs the font lacks.
    EXPECT_FALSE(font->IsCharacterCached(0x100 - 0x80, 0, 0));
}

TEST_F(FullTextureTest, EachRebuildTellsTheScriptFontOnce)
{
    texttest::StartTextScriptingOnce();
    using ScriptFont = ZelvoEngine::Font;
    Font* font = SquaresFont();
    managed::Ref<ScriptFont> wrapper(static_cast<ScriptFont*>(ObjectToScriptingWrapper(font)));
    static const int s_Key = 0;
    int heard = 0;
    wrapper->textureRebuildCallback = ScriptFont::TextureRebuildCallback::FromCallable(&s_Key, [&heard] { ++heard; });
    AdvanceFontFrameCount();
    ASSERT_TRUE(RequestCodes(*font, 0, 200));
    EXPECT_EQ(heard, 0);
    // The next frame's glyphs overflow the texture: one rebuild, one call.
    AdvanceFontFrameCount();
    ASSERT_TRUE(RequestCodes(*font, 200, 100));
    EXPECT_EQ(heard, 1);
    wrapper->textureRebuildCallback = {};
}

TEST_F(DynamicFontTest, CharactersNoFaceHasComeFromTheBuiltInFont)
{
    Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, Letters())), 16, {"Wanted"});
    // The built-in font's own face is found among the global fallback names.
    Font* builtin = Dynamic(WriteBoxFont(Face("Arial", "Regular", false, false, {Box('Z', 8, 8, 9)})), 16, {"Arial"});
    Font::GlyphBitmap glyph;
    EXPECT_FALSE(font->RasterizeGlyph('Z', 16, 0, glyph));
    OverrideDefaultTextFont(builtin);
    ASSERT_TRUE(font->RasterizeGlyph('Z', 16, 0, glyph));
    EXPECT_EQ(8u, glyph.width);
    EXPECT_EQ(9.0f, glyph.advance);
    // Its own characters still come from its own face; what neither has stays absent.
    ASSERT_TRUE(font->RasterizeGlyph('A', 16, 0, glyph));
    EXPECT_EQ(10.0f, glyph.advance);
    EXPECT_FALSE(font->RasterizeGlyph('Y', 16, 0, glyph));
    OverrideDefaultTextFont(nullptr);
}

TEST_F(DynamicFontTest, SyntheticBoldWidensOnlyFacesWithoutBold)
{
    Font* plain = Dynamic(WriteBoxFont(Face("Plain", "Regular", false, false, {Box('A', 16, 16, 16)})), 16);
    Font* bold = Dynamic(WriteBoxFont(Face("Heavy", "Bold", true, false, {Box('A', 16, 16, 16)})), 16);
    Font::GlyphBitmap glyph;
    ASSERT_TRUE(plain->RasterizeGlyph('A', 16, 1, glyph));
    EXPECT_EQ(20u, glyph.width);
    ASSERT_TRUE(plain->RasterizeGlyph('A', 16, 0, glyph));
    EXPECT_EQ(16u, glyph.width);
    ASSERT_TRUE(bold->RasterizeGlyph('A', 16, 1, glyph));
    EXPECT_EQ(16u, glyph.width);
    // A bold-only memory font serves the plain style too.
    ASSERT_TRUE(bold->RasterizeGlyph('A', 16, 0, glyph));
    EXPECT_EQ(16u, glyph.width);
}

TEST_F(DynamicFontTest, HugeSizesAreClampedAndStayBounded)
{
    Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, Letters())), 16);
    Font::GlyphBitmap glyph;
    ASSERT_TRUE(font->RasterizeGlyph('x', 32767, 0, glyph));
    // 'x' is a quarter em wide: 250 pixels at the largest size of 1000.
    EXPECT_EQ(250u, glyph.width);
    // A size tag of 30000 renders at 1000 and the texture grows to hold it.
    const std::u16string text = U16("<size=30000>x</size>");
    std::vector<TextFormatChange> changes(2);
    changes[0].length = 12;
    changes[0].flags = kFormatSize;
    changes[0].format.size = 30000;
    changes[1].position = 13;
    changes[1].length = 7;
    ASSERT_TRUE(font->RequestCharactersForText(reinterpret_cast<const uint16_t*>(text.data()),
                                               static_cast<int32_t>(text.size()), 0, 0, changes));
    EXPECT_TRUE(font->IsCharacterCached('x', 1000, 0));
    EXPECT_LE(font->GetGlyphTextureHeight(), 4096u);
}

TEST_F(DynamicFontTest, MonochromeModeGivesOnlyFullOrEmptyCoverage)
{
    const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no DejaVu Sans";
    g_Folders = {std::filesystem::path(path).parent_path().string()};
    Font* font = Dynamic({}, 24, {"DejaVu Sans"});
    font->SetFontRenderingMode(2);
    Font::GlyphBitmap glyph;
    ASSERT_TRUE(font->RasterizeGlyph('g', 24, 0, glyph));
    ASSERT_FALSE(glyph.pixels.empty());
    for (uint8_t value : glyph.pixels)
        ASSERT_TRUE(value == 0 || value == 255) << int(value);
    font->SetFontRenderingMode(0);
    ASSERT_TRUE(Request(*font, "Hello"));
    EXPECT_GT(font->GetCharacterAdvance('H', 0, 0), 0.0f);
}

// Text meshes of one dynamic font, without the device keeping pixels (every reset clears the
// whole texture).
class TextMeshGlyphsTest : public DynamicFontTest
{
protected:
    void SetUp() override
    {
        DynamicFontTest::SetUp();
        texttest::StartTextScriptingOnce();
        DestroyRendererScene();
        CreateRendererScene();
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        texttest::DestroyTextMeshObjects(made);
        DynamicFontTest::TearDown();
    }
    TextMesh& MakeText(Font* font, const std::string& text)
    {
        GameObject& gameObject = CreateGameObjectWithComponents("label", {"Transform"});
        made.push_back(&gameObject);
        auto* mesh = static_cast<TextMesh*>(texttest::AddComponentOrFail(gameObject, kTextMeshClassID));
        mesh->SetFont(font);
        mesh->SetText(text);
        return *mesh;
    }
    static bool AllCached(Font& font, const std::string& text)
    {
        for (char c : text)
            if (!font.IsCharacterCached(static_cast<unsigned char>(c), 0, 0))
                return false;
        return true;
    }
    std::vector<GameObject*> made;
};

// Each text fits the texture at its size limit alone, both together do not. The frame must end,
// with a bounded number of failure messages and the glyphs of one text in the texture.
TEST_F(TextMeshGlyphsTest, TwoTextsThatFitOnlyAloneEndTheFrameWithTheGlyphsThatFit)
{
    const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no DejaVu Sans";
    g_Folders = {std::filesystem::path(path).parent_path().string()};
    GetDeviceCaps().maxTextureSize = 512;
    const int size = 125;
    const std::string first = "ABCDEFGHKMNOQRSUVWXY", second = "Z0234568&%@#$?wmabdq";
    for (const std::string& text : {first, second})
        ASSERT_TRUE(Request(*Dynamic({}, size, {"DejaVu Sans"}), text.c_str())) << text;
    ASSERT_FALSE(Request(*Dynamic({}, size, {"DejaVu Sans"}), (first + second).c_str()));
    log.Clear();

    Font* font = Dynamic({}, size, {"DejaVu Sans"});
    AdvanceFontFrameCount();
    MakeText(font, first);
    // Beside the first the second does not fit, and the texture cannot grow: the glyphs placed
    // when that was found stay.
    MakeText(font, second);
    EXPECT_TRUE(AllCached(*font, first) || AllCached(*font, second));
    // Laid out again, each asks for what it lacks: a rebuild for one refreshes the other's mesh,
    // which must not rebuild for itself in turn without end.
    Request(*font, second.c_str());
    Request(*font, first.c_str());
    const size_t failures = log.CountContaining("do not fit onto a single texture");
    EXPECT_GE(failures, 1u);
    EXPECT_LE(failures, 4u);
    EXPECT_EQ(512u, font->GetGlyphTextureWidth());
    EXPECT_EQ(512u, font->GetGlyphTextureHeight());
    EXPECT_TRUE(AllCached(*font, first) || AllCached(*font, second));
}

class FaceLookupTest : public DynamicFontTest
{
protected:
    void Write(const std::string& name, const std::vector<char>& bytes)
    {
        ASSERT_TRUE(WriteFileBytes(folder.Path() + "/" + name, bytes));
    }
    testsupport::TempDirectory folder;
};

TEST_F(FaceLookupTest, StyleSuffixesNextNamesAndCanonicalStyleNames)
{
    std::filesystem::create_directories(folder.Path() + "/sub");
    Write("plain.ttf", WriteBoxFont(Face("Serif", "Regular", false, false, {Box('A', 8, 8, 9)})));
    Write("sub/bolditalic.TTF", WriteBoxFont(Face("Serif", "Bold Italic", true, true, {Box('A', 12, 8, 13)})));
    Write("a-heavy.ttf", WriteBoxFont(Face("Serif", "Heavy", true, false, {Box('A', 10, 8, 11)})));
    Write("b-bold.otf", WriteBoxFont(Face("Serif", "Bold", true, false, {Box('A', 11, 8, 12)})));
    Write("c-black.ttf", WriteBoxFont(Face("Serif", "Black", true, false, {Box('A', 9, 8, 10)})));
    Write("other.ttf", WriteBoxFont(Face("Sans", "Regular", false, false, {Box('B', 8, 8, 9)})));
    Write("notes.txt", {'x'});
    // A link back to the folder is walked once.
    std::filesystem::create_directory_symlink(folder.Path(), folder.Path() + "/sub/loop");
    g_Folders = {folder.Path()};
    ResetSystemFontLookup();

    const auto& map = GetSystemFontMap();
    ASSERT_EQ(4u, map.size());
    EXPECT_EQ(folder.Path() + "/b-bold.otf", map.at(FaceKey{"Serif", 1}).path);
    EXPECT_EQ(1u, map.count(FaceKey{"Serif", 3}));

    FontFaceCache cache;
    auto widthOf = [](FT_Face face)
    {
        FT_Set_Char_Size(face, 0, 16 * 64, 72, 72);
        FT_Load_Char(face, 'A', FT_LOAD_NO_HINTING);
        return face->glyph->metrics.width / 64;
    };
    // " Bold Italic" is tried unchanged first, then stripped with both bits.
    FT_Face face = FindFaceForCharacter(cache, {"Serif Bold Italic"}, {}, 0, 'A');
    ASSERT_NE(nullptr, face);
    EXPECT_EQ(12, widthOf(face));
    // " Bold" in the middle: "Serif" with bit 0, the canonical "Bold" face.
    face = FindFaceForCharacter(cache, {"Serif Bold"}, {}, 0, 'A');
    ASSERT_NE(nullptr, face);
    EXPECT_EQ(11, widthOf(face));
    // Missing from the first name's face: the next name.
    face = FindFaceForCharacter(cache, {"Serif", "Sans"}, {}, 0, 'B');
    ASSERT_NE(nullptr, face);
    EXPECT_STREQ("Sans", face->family_name);
    EXPECT_EQ(nullptr, FindFaceForCharacter(cache, {"Serif"}, {}, 0, 0x4E00));
}

TEST_F(FaceLookupTest, CollectionFacesAndGlobalFallbacks)
{
    Write("set.ttc", WriteBoxFontCollection({Face("Set Zero", "Regular", false, false, {Box('A', 8, 8, 9)}),
                                             Face("Set One", "Regular", false, false, {Box('A', 8, 8, 9)}),
                                             Face("Arial", "Regular", false, false, {Box('Q', 8, 8, 9)})}));
    g_Folders = {folder.Path()};
    ResetSystemFontLookup();
    const auto& map = GetSystemFontMap();
    ASSERT_EQ(3u, map.size());
    EXPECT_EQ(2, map.at(FaceKey{"Arial", 0}).faceIndex);
    // A name that no face has falls through to the global fallbacks ("Arial" first).
    FontFaceCache cache;
    FT_Face face = FindFaceForCharacter(cache, {"Nothing"}, {}, 0, 'Q');
    ASSERT_NE(nullptr, face);
    EXPECT_STREQ("Arial", face->family_name);
    EXPECT_EQ("LastResort", GetFallbackFontNames().back());
    EXPECT_TRUE((FaceKey{"Arial", 1} < FaceKey{"Arial", 2}));
    EXPECT_TRUE((FaceKey{"Arial", 2} < FaceKey{"Arial Black", 0}));
}

TEST_F(FaceLookupTest, FallbackFontFacesAreFoundOnceItHasLoadedThem)
{
    Font* fallback = Make<Font>();
    fallback->SetConvertCase(Font::kDynamicConvertCase);
    fallback->GetFontNames() = {"Spare"};
    Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, Letters())), 16, {"Spare"});
    font->GetFallbackFontIDs().push_back(fallback->GetInstanceID());
    EXPECT_EQ(nullptr, FindFaceForCharacter(font->GetFaceCache(), {"Spare"}, font->GetFallbackFontIDs(), 0, 'k'));
    fallback->GetFontData() = WriteBoxFont(Face("Spare", "Regular", false, false, {Box('k', 4, 4, 5)}));
    fallback->LoadFaceFromFontData();
    EXPECT_NE(nullptr, FindFaceForCharacter(font->GetFaceCache(), {"Spare"}, font->GetFallbackFontIDs(), 0, 'k'));
}

TEST_F(DynamicFontTest, StoppingFreeTypeClosesOpenFacesOnceAndItStartsAgain)
{
    const std::vector<char> data = WriteBoxFont(Face("Boxes", "Regular", false, false, Letters()));
    Font* before = Dynamic(data, 16);
    StopFontServices();
    EXPECT_EQ(nullptr, GetFreeTypeLibrary());
    Font::GlyphBitmap glyph;
    EXPECT_FALSE(before->RasterizeGlyph('A', 16, 0, glyph));
    StartFontServices();
    ASSERT_NE(nullptr, GetFreeTypeLibrary());
    Font* after = Dynamic(data, 16);
    EXPECT_TRUE(after->RasterizeGlyph('A', 16, 0, glyph));
    // The font made before keeps no face of the stopped library; destroying it closes nothing twice.
    EXPECT_FALSE(before->RasterizeGlyph('A', 16, 0, glyph));
}

TEST_F(DynamicFontTest, UnreadableFontDataIsReportedAndRendersNothing)
{
    Font* font = Dynamic({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, 16);
    EXPECT_TRUE(log.Contains("Failed to load font from memory"));
    EXPECT_TRUE(Request(*font, "AB"));
    EXPECT_EQ(0.0f, font->GetCharacterAdvance('A', 0, 0));
}
}  // namespace
namespace
{
TEST_F(DynamicFontTest, AStoredSizeOfZeroDrawsNoDefaultSizeTextAndBlocksGrowToTheGlyphs)
{
    Font* font = Dynamic(WriteBoxFont(Face("Boxes", "Regular", false, false, Letters())), 0);
    EXPECT_TRUE(log.Contains("has font size 0: text of its default size is not drawn"));
    // Text of the default size makes no glyph, and packs nothing into blocks of the size's one pixel.
    EXPECT_TRUE(Request(*font, "AB"));
    EXPECT_TRUE(font->GetCharacterRects().empty());
    EXPECT_EQ(256u, font->GetGlyphTextureWidth());
    EXPECT_EQ(256u, font->GetGlyphTextureHeight());
    // A size given with the text still draws: the blocks grow to hold its cells.
    ASSERT_TRUE(Request(*font, "AB", 16));
    EXPECT_TRUE(font->IsCharacterCached('A', 16, 0));
    EXPECT_TRUE(font->IsCharacterCached('B', 16, 0));
    EXPECT_GE(font->GetGlyphBlockSize(), 17u) << "B's cell is 17 pixels wide";
    EXPECT_LE(font->GetGlyphTextureHeight(), 512u);
}
}  // namespace
