// SVG drawings rasterised into an atlas: each sprite's pixels where its UV row says, its edges
// repeated into the padding, the two tables in the sprite atlas's row forms, the same bytes on
// every build, and errors that name the sprite.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/SvgAtlas/SvgAtlas.h"

namespace svgatlastests
{
// The tests build small sprite specs in memory, hand them to BuildSvgAtlas, and check the pixels
// and the two text tables it fills. This helper draws a rectangle that fills its whole viewBox, so
// a sprite made at the same size is one flat colour up to its edges. At reads pixels with y
// counted from the top, and Rows cuts a table into fields for comparison. TwoSprites is the shared
// valid spec, which the later tests take and change in one respect.
std::string Rect(const char* fill, int width, int height)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" + std::to_string(height) +
           "' viewBox='0 0 " + std::to_string(width) + " " + std::to_string(height) + "'><rect width='" + std::to_string(width) +
           "' height='" + std::to_string(height) + "' fill='" + fill + "'/></svg>";
}

// RGBA of the atlas pixel in column x of row y counted from the top.
std::vector<int> At(const SvgAtlasImage& atlas, int x, int y)
{
    // The pixel rows are stored bottom first, so row y from the top is stored row height - 1 - y.
    // In the 32 x 16 atlas, (2, 2) is stored row 13, and its red byte is at (13 * 32 + 2) * 4 =
    // 1672. Nothing checks the range here, so the caller keeps x and y inside the atlas.
    const size_t at = (size_t(atlas.height - 1 - y) * atlas.width + x) * 4;
    return {atlas.rgba[at], atlas.rgba[at + 1], atlas.rgba[at + 2], atlas.rgba[at + 3]};
}

// An empty field between two tabs comes back as "", but one after the last tab is lost, because
// getline finds nothing more to read. A newline at the end of the table adds no row.
std::vector<std::vector<std::string>> Rows(const std::string& table)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);)
    {
        rows.emplace_back();
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            rows.back().push_back(field);
    }
    return rows;
}

SvgAtlasSpec TwoSprites()
{
    SvgAtlasSpec spec;
    spec.width = 32;
    spec.height = 16;
    spec.padding = 2;
    // Red has an empty note and blue has one, which covers both ways of writing that column. The
    // last number of each sprite comes back as the last field of its table row, 0 for red and 1
    // for blue.
    spec.sprites = {{"red", "Red", "", Rect("#ff0000", 8, 4), 8, 4, 0}, {"blue", "Blue", "icon", Rect("#0000ff", 6, 6), 6, 6, 1}};
    return spec;
}
}  // namespace svgatlastests

using namespace svgatlastests;

TEST(SvgAtlasTest, SpritesLandWhereTheirRowsSayWithTheirEdgesRepeatedIntoThePadding)
{
    SvgAtlasImage atlas;
    std::string error;
    ASSERT_TRUE(BuildSvgAtlas(TwoSprites(), atlas, error)) << error;
    ASSERT_EQ(atlas.width, 32);
    ASSERT_EQ(atlas.height, 16);
    // These size checks are ASSERTs because At indexes the bytes without a check of its own.
    ASSERT_EQ(atlas.rgba.size(), 32u * 16u * 4u);
    // Red at (2, 2)-(10, 6), blue 2 pixels right of it, both on the first row.
    const std::vector<int> red{255, 0, 0, 255}, blue{0, 0, 255, 255}, empty{0, 0, 0, 0};
    EXPECT_EQ(At(atlas, 2, 2), red);
    EXPECT_EQ(At(atlas, 9, 5), red);
    // Blue starts at 10 + 2 = 12, the end of red plus the padding, and covers columns 12 to 17 and
    // rows 2 to 7. The 2 pixels between the sprites are shared: column 10 repeats red and column
    // 11 repeats blue.
    EXPECT_EQ(At(atlas, 12, 2), blue);
    EXPECT_EQ(At(atlas, 17, 7), blue);
    EXPECT_EQ(At(atlas, 1, 1), red) << "one pixel of the padding repeats the edge";
    EXPECT_EQ(At(atlas, 10, 3), red);
    EXPECT_EQ(At(atlas, 11, 3), blue) << "and the neighbour's on its own side";
    EXPECT_EQ(At(atlas, 0, 0), empty);
    EXPECT_EQ(At(atlas, 5, 7), empty) << "below the red one's repeated row";
    EXPECT_EQ(At(atlas, 25, 4), empty);

    const auto sprites = Rows(atlas.spriteTable);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0], (std::vector<std::string>{"red", "\"Red\"", "-", "0", "0", "8", "4", "0", "0", "0", "0", "8", "4", "0", "0"}))
        << "an empty note is written as a dash so that no field goes missing";
    EXPECT_EQ(sprites[1], (std::vector<std::string>{"blue", "\"Blue\"", "icon", "0", "0", "6", "6", "0", "0", "0", "0", "6", "6", "0", "1"}));
    const auto uvs = Rows(atlas.uvTable);
    ASSERT_EQ(uvs.size(), 2u);
    // UV y measures from the bottom: red's bottom edge is row 6 from the top of 16, 10 from the bottom.
    EXPECT_EQ(uvs[0], (std::vector<std::string>{"red", "0.0625", "0.625", "0.25", "0.25"}));
    // Blue starts at 12 / 32 = 0.375. Its bottom edge is row 8 from the top, so 8 / 16 = 0.5 from
    // the bottom, and its size is 6 / 32 by 6 / 16.
    EXPECT_EQ(uvs[1], (std::vector<std::string>{"blue", "0.375", "0.5", "0.1875", "0.375"}));
}

TEST(SvgAtlasTest, ASpriteThatEndsTheRowStartsANewOneAndSeeThroughPixelsArePremultiplied)
{
    SvgAtlasSpec spec;
    spec.width = 16;
    spec.height = 16;
    spec.padding = 2;
    // The first sprite ends at column 12, so the second would start at 14 and reach 18 in an atlas
    // 16 wide. It moves to a new row at 2 + 3 + 2 = 7.
    spec.sprites = {{"a", "A", "", Rect("#00ff00", 10, 3), 10, 3, 0}, {"b", "B", "", Rect("rgba(255,255,255,0.5)", 4, 4), 4, 4, 0}};
    SvgAtlasImage atlas;
    std::string error;
    ASSERT_TRUE(BuildSvgAtlas(spec, atlas, error)) << error;
    const std::vector<int> b = At(atlas, 2, 7);
    // Half of 255 is 127.5, rounded to 128. White makes the premultiplied check simple: red must
    // equal alpha, where a plain colour would still be 255.
    EXPECT_EQ(b[3], 128);
    EXPECT_EQ(b[0], b[3]) << "colour times alpha";
    EXPECT_EQ(Rows(atlas.uvTable)[1], (std::vector<std::string>{"b", "0.125", "0.3125", "0.25", "0.25"}));
}

TEST(SvgAtlasTest, EveryBuildGivesTheSameBytes)
{
    SvgAtlasSpec spec = TwoSprites();
    // Curves, fractional stroke widths and a 10 x 10 viewBox drawn into 6 x 6 pixels give partly
    // covered edge pixels, where a build that varied would show it; flat rectangles would hardly
    // test this.
    spec.sprites[1].svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><circle cx='5' cy='5' r='4.3' "
                          "fill='#3a6' stroke='#123' stroke-width='0.7'/><path d='M2 3 L5 8 L8 2' fill='none' stroke='#fff' "
                          "stroke-linecap='round' stroke-width='1.3'/></svg>";
    SvgAtlasImage first, second;
    std::string error;
    ASSERT_TRUE(BuildSvgAtlas(spec, first, error)) << error;
    ASSERT_TRUE(BuildSvgAtlas(spec, second, error)) << error;
    EXPECT_EQ(first.rgba, second.rgba);
    EXPECT_EQ(first.spriteTable, second.spriteTable);
    EXPECT_EQ(first.uvTable, second.uvTable);
}

TEST(SvgAtlasTest, BadSpritesAreRefusedWithTheirNames)
{
    // For "no room left", blue at 20 x 12 would need 12 + 20 + 2 = 34 columns beside red, and a
    // row of its own would run to 8 + 12 = 20 of 16 rows.
    const struct
    {
        const char* what;
        // A plain function pointer is enough as long as the lambdas capture nothing.
        void (*change)(SvgAtlasSpec&);
        const char* message;
    } cases[] = {
        {"not a drawing", [](SvgAtlasSpec& s) { s.sprites[1].svg = "<svg"; }, "sprite 'blue'"},
        {"an ID twice", [](SvgAtlasSpec& s) { s.sprites[1].id = "red"; }, "sprite 'red' is given twice"},
        {"no ID", [](SvgAtlasSpec& s) { s.sprites[0].id = ""; }, "needs an ID"},
        {"a tab in the name", [](SvgAtlasSpec& s) { s.sprites[0].name = "a\tb"; }, "sprite 'red': its name"},
        {"no size", [](SvgAtlasSpec& s) { s.sprites[0].height = 0; }, "sprite 'red' needs a size"},
        {"too wide", [](SvgAtlasSpec& s) { s.sprites[1].width = 40; }, "sprite 'blue' does not fit the 32 x 16 atlas"},
        {"no room left", [](SvgAtlasSpec& s) { s.sprites[1].width = 20, s.sprites[1].height = 12; }, "sprite 'blue' does not fit"},
        // Thin shapes: past the bounds, yet small enough to build at once without them.
        {"an atlas past 16384", [](SvgAtlasSpec& s) { s.width = 16385, s.height = 1, s.padding = 0, s.sprites.resize(1), s.sprites[0].height = 1; },
         "the atlas may be at most 16384 x 16384 pixels"},
        {"a sprite past 4096", [](SvgAtlasSpec& s) { s.width = 4100, s.padding = 0, s.sprites[0].width = 4097, s.sprites[0].height = 1; },
         "sprite 'red' is 4097 x 1 pixels; a sprite may be at most 4096 x 4096"},
    };
    for (const auto& c : cases)
    {
        SvgAtlasSpec spec = TwoSprites();
        c.change(spec);
        SvgAtlasImage atlas;
        // The 7 is a marker that no case could produce as a width, so finding it afterwards shows
        // that a failed build left the output alone.
        atlas.width = 7;
        std::string error;
        EXPECT_FALSE(BuildSvgAtlas(spec, atlas, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(atlas.width, 7) << c.what << ": the output stays as it was";
    }
}
