// The description's svgAtlas form: the image, sprite table and UV table of the atlas in place of
// the forms, one rasterisation shared by forms of one atlas, and errors with lines.
#include <gtest/gtest.h>

#include "tools/SceneCompiler/SvgAtlasValue.h"
#include "tools/SvgAtlas/SvgAtlas.h"

namespace svgatlasvaluetests
{
// The attributes use single quotes so that the drawing can be placed inside a JSON string without
// escaping. The rectangle fills the whole 4 x 2 view, so every sprite pixel has the same opaque
// colour.
const char* const kSvg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 2'><rect width='4' height='2' fill='#80ff00'/></svg>";

// The extra sprites are pasted straight after the first one, so the argument must begin with a
// comma.
std::string Atlas(const std::string& sprites = "")
{
    return std::string(R"({"width": 8, "height": 4, "padding": 0, "sprites": [{"id": "bar", "name": "Bar", "svg": ")") + kSvg +
           R"(", "size": [4, 2], "border": 1})" + sprites + "]}";
}

// The parse has to succeed even in the error tests; the result returned is that of resolving the
// forms alone.
bool Resolve(const std::string& text, SceneValue& root, std::string& error)
{
    EXPECT_TRUE(ParseSceneValue(text, "atlas.json", root, error)) << error;
    return ResolveSvgAtlases(root, "atlas.json", error);
}
}  // namespace svgatlasvaluetests

using namespace svgatlasvaluetests;

TEST(SvgAtlasValueTest, TheFormsBecomeTheAtlasImageAndItsTwoTables)
{
    SceneValue root;
    std::string error;
    const std::string atlas = Atlas();
    ASSERT_TRUE(Resolve(R"({"image data": {"svgAtlas": )" + atlas + R"(, "output": "image"},
        "tables": [{"svgAtlas": )" + atlas + R"(, "output": "sprites"}, {"svgAtlas": )" + atlas + R"(, "output": "uvs"}],
        "m_Name": "Atlas"})", root, error)) << error;

    SvgAtlasSpec spec;
    spec.width = 8;
    spec.height = 4;
    spec.padding = 0;
    // Mirrors the form in Atlas(): no note is given there, so it is empty here, and the numbers
    // are width, height and border.
    spec.sprites = {{"bar", "Bar", "", kSvg, 4, 2, 1}};
    SvgAtlasImage expected;
    ASSERT_TRUE(BuildSvgAtlas(spec, expected, error)) << error;
    std::vector<uint8_t> bytes;
    std::string message;
    ASSERT_TRUE(GetSceneBytes(*root.Find("image data"), bytes, message)) << message;
    EXPECT_EQ(bytes, expected.rgba);
    // The sprite sits at the top left: its first pixel is in the third row from the bottom.
    EXPECT_EQ(bytes[2 * 8 * 4 + 0], 0x80);
    EXPECT_EQ(bytes[2 * 8 * 4 + 3], 0xff);
    const SceneValue* tables = root.Find("tables");
    // The empty note is written as "-", and the last field is the border of 1.
    EXPECT_EQ(tables->items[0].text, "bar\t\"Bar\"\t-\t0\t0\t4\t2\t0\t0\t0\t0\t4\t2\t0\t1\n");
    // u is 0 / 8, v is (4 - 0 - 2) / 4 = 0.5, and the size is 4 / 8 by 2 / 4.
    EXPECT_EQ(tables->items[1].text, "bar\t0\t0.5\t0.5\t0.5\n");
    EXPECT_EQ(root.Find("m_Name")->text, "Atlas") << "the rest stays";
}

TEST(SvgAtlasValueTest, MalformedFormsAndDrawingsAreErrorsWithTheirLines)
{
    // The 'late' drawing fits but does not parse, so its row stops at the sprite's name and leaves
    // out the SVG library's own wording. The 'big' sprite is 9 pixels wide in an atlas of 8 and
    // fails during placement, before its drawing is read. Its form starts on the second line,
    // hence atlas.json:2.
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {R"({"a": {"svgAtlas": )" + Atlas() + "}}", "atlas.json:1: 'svgAtlas' takes one other member, 'output'"},
        {R"({"a": {"svgAtlas": )" + Atlas() + R"(, "output": "png"}})", "'output': \"image\", \"sprites\" or \"uvs\""},
        {R"({"a": {"svgAtlas": {"height": 4, "sprites": []}, "output": "uvs"}})", "'width' is missing"},
        {R"({"a": {"svgAtlas": {"width": 8, "height": 4, "sprites": [{"id": "x", "svg": "<svg/>"}]}, "output": "uvs"}})",
         "sprite 'x': 'size' must be [width, height]"},
        {R"({"a": {"svgAtlas": )" + Atlas(R"(, {"id": "late", "svg": "<nope", "size": [1, 1]})") + R"(, "output": "uvs"}})",
         "svgAtlas: sprite 'late'"},
        {"{\"a\":\n {\"svgAtlas\": " + Atlas(R"(, {"id": "big", "svg": "<svg/>", "size": [9, 1]})") + R"(, "output": "uvs"}})",
         "atlas.json:2: svgAtlas: sprite 'big' does not fit the 8 x 4 atlas"},
    };
    for (const auto& c : cases)
    {
        SceneValue root;
        std::string error;
        EXPECT_FALSE(Resolve(c.text, root, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
