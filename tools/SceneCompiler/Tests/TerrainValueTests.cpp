// The description's terrain forms: the fixtures' heightmaps, alpha maps, images and shader texts
// in place of the forms, and errors with lines.
#include <gtest/gtest.h>

#include "tools/Writers/Terrain/ProceduralTerrain.h"
#include "tools/SceneCompiler/TerrainValue.h"

namespace terrainvaluetests
{
// Parsing is expected to succeed for every input, malformed forms included, because they are valid
// JSON; only the resolving step may refuse them.
bool ResolveTerrain(const std::string& text, SceneValue& root, std::string& error)
{
    EXPECT_TRUE(ParseSceneValue(text, "terrain.json", root, error)) << error;
    return ResolveTerrainValues(root, "terrain.json", error);
}

// Reads two digits at a time, so "0a14" gives 10 and 20. A single digit left at the end is
// ignored, and std::stoi throws when a pair does not start with a hexadecimal digit.
std::vector<uint8_t> HexBytes(const std::string& text)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}
}  // namespace terrainvaluetests

using namespace terrainvaluetests;

TEST(TerrainValueTest, AHeightmapBecomesTheStoredRecordOfTheFixture)
{
    SceneValue root;
    std::string error;
    ASSERT_TRUE(ResolveTerrain(R"({"m_Heightmap": {"terrainHeightmap": {"levels": 1, "shape": "ramp", "low": 0, "high": 3200,
        "scale": [1, 10, 2], "material": null}}, "m_Name": "ground"})", root, error)) << error;

    // Only the values that differ from the spec's defaults are set. The form's levels of 1, low of
    // 0 and first scale of 1 are not repeated, so the comparison also relies on those defaults
    // matching the form.
    proceduralterrain::HeightmapSpec spec;
    spec.shape = proceduralterrain::HeightShape::kRamp;
    spec.high = 3200;
    spec.scale[1] = 10.0f;
    spec.scale[2] = 2.0f;
    const proceduralterrain::HeightmapData expected = proceduralterrain::MakeHeightmap(spec);
    const SceneValue* record = root.Find("m_Heightmap");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->kind, SceneValue::kObject);
    const SceneValue* heights = record->Find("m_Heights");
    // The sizes are asserted before the loop because it indexes the stored list by the expected
    // length.
    ASSERT_EQ(heights->items.size(), expected.heights.size());
    for (size_t i = 0; i < expected.heights.size(); ++i)
        ASSERT_EQ(heights->items[i].integer, expected.heights[i]) << i;
    ASSERT_EQ(record->Find("m_PrecomputedError")->items.size(), expected.errors.size());
    // The description holds numbers as double, so each is narrowed back to float before it is
    // compared with the fixture's error.
    for (size_t i = 0; i < expected.errors.size(); ++i)
        EXPECT_FLOAT_EQ(float(record->Find("m_PrecomputedError")->items[i].number), expected.errors[i]) << i;
    // Only the number of patch heights is compared, not their values.
    EXPECT_EQ(record->Find("m_MinMaxPatchHeights")->items.size(), expected.minMax.size());
    EXPECT_EQ(record->Find("m_Width")->integer, 33);
    EXPECT_EQ(record->Find("m_Height")->integer, 33);
    EXPECT_EQ(record->Find("m_Levels")->integer, 1);
    EXPECT_EQ(record->Find("m_Scale")->items[1].number, 10.0);
    EXPECT_EQ(record->Find("m_DefaultPhysicMaterial")->kind, SceneValue::kNull) << "the material is passed on";
    EXPECT_EQ(root.Find("m_Name")->text, "ground") << "the rest stays";
}

TEST(TerrainValueTest, AlphaMapsAndImagesBecomeHexBytes)
{
    SceneValue root;
    std::string error;
    ASSERT_TRUE(ResolveTerrain(R"([{"terrainAlphamap": {"resolution": 4, "base": [255, 0, 0, 0], "square": [0, 255, 0, 0],
        "rect": [1, 1, 3, 2]}}, {"solidImage": {"size": 2, "rgba": [10, 20, 30, 40], "argb": true}},
        {"solidImage": {"size": 1, "rgba": [10, 20, 30, 40]}}])", root, error)) << error;
    ASSERT_EQ(root.items.size(), 3u);

    // Base and square are left at the spec's defaults, which therefore have to agree with the
    // form's [255, 0, 0, 0] and [0, 255, 0, 0]. The form's rect lists x0, y0, x1 and y1 in that
    // order.
    proceduralterrain::AlphaMapSpec spec;
    spec.resolution = 4;
    spec.x0 = 1, spec.y0 = 1, spec.x1 = 3, spec.y1 = 2;
    const std::vector<uint8_t> rgba = proceduralterrain::MakeAlphaMapRGBA(spec);
    std::vector<uint8_t> argb;
    // An alpha map is stored with alpha first, while the fixture makes RGBA, so the fourth byte of
    // each pixel moves to the front: 10, 20, 30, 40 becomes 40, 10, 20, 30.
    for (size_t t = 0; t < rgba.size(); t += 4)
        argb.insert(argb.end(), {rgba[t + 3], rgba[t], rgba[t + 1], rgba[t + 2]});
    ASSERT_EQ(root.items[0].kind, SceneValue::kString);
    EXPECT_EQ(HexBytes(root.items[0].text), argb);
    // Size 2 means 2 x 2, so the reordered pixel appears four times. The last image leaves out
    // "argb" and keeps its RGBA order.
    EXPECT_EQ(HexBytes(root.items[1].text), std::vector<uint8_t>({40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30}));
    EXPECT_EQ(HexBytes(root.items[2].text), std::vector<uint8_t>({10, 20, 30, 40}));
}

TEST(TerrainValueTest, AShaderNameBecomesItsText)
{
    SceneValue root;
    std::string error;
    ASSERT_TRUE(ResolveTerrain(R"({"m_Script": {"terrainShader": "Test/Tree Flat Color"}})", root, error)) << error;
    EXPECT_EQ(root.Find("m_Script")->text, proceduralterrain::TerrainShaderText("Test/Tree Flat Color"));
    // Without this check the comparison above would also pass if the name were unknown to both
    // sides and each gave an empty text.
    EXPECT_FALSE(root.Find("m_Script")->text.empty());
}

TEST(TerrainValueTest, MalformedFormsNameTheirLine)
{
    struct Case
    {
        const char* form;
        const char* message;
    };
    const Case cases[] = {
        {R"({"terrainHeightmap": {"levels": 7}})", "terrain.json:1: 'levels' must be an integer from 0 to 6"},
        {R"({"terrainHeightmap": {"shape": "cliff"}})", "shape 'cliff' is none of flat, ramp and bump"},
        {R"({"terrainHeightmap": {"scale": [1, 2]}})", "'scale' must be a list of 3 numbers"},
        {R"({"terrainAlphamap": {"base": [256, 0, 0, 0]}})", "'base' must hold integers from 0 to 255"},
        {R"({"solidImage": {"size": 2}})", "'rgba' is missing"},
        {R"({"solidImage": 3})", "expected an object, found"},
        {"{\"terrainShader\":\n \"Nope\"}", "terrain.json:2: 'terrainShader' names none of the terrain test shaders"},
    };
    for (const Case& bad : cases)
    {
        SceneValue root;
        std::string error;
        EXPECT_FALSE(ResolveTerrain(bad.form, root, error)) << bad.form;
        // Only part of the message has to match, so most rows leave out the file and line prefix.
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}
