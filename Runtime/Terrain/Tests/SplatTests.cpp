// Splat maps: the alpha maps made after load, the base map blended from the
// splats by their weights, and the pass materials built from the shaders.

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Terrain/SplatMaterialSet.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tests/TerrainTestEnvironment.h"
#include "Runtime/Textures/Texture2D.h"
#include "TestSupport/Terrain/TerrainObjects.h"

namespace terraintest
{
namespace
{
using proceduralterrain::HeightShape;

// Fills a terrain's splat database with solid-colour textures and alpha maps whose weights are
// known, then compares blended texels and pass materials with values worked out by hand. The
// database holds the splats, the alpha maps with four weights per texel, and the base map made
// from both. SplatMaterialSet finds the same data through its instance ID and builds one material
// per pass of four splats. Splats are therefore added before the alpha maps, the base map or the
// materials are asked for.
class SplatTest : public TerrainTest
{
protected:
    // Both maps are 16 x 16, so a test can walk all 256 texels and index them as row * 16 +
    // column.
    TerrainData& Data()
    {
        TerrainData& data = *Keep(CreateTerrainData(MakeHeightmap(0, HeightShape::kFlat, 0, 0, Vector3f(1, 1, 1))));
        data.GetSplatDatabase().SetAlphamapResolution(16);
        data.GetSplatDatabase().SetBaseMapResolution(16);
        return data;
    }
    // The order of the calls gives the splat index, and so the alpha map channel that weights it.
    void AddSplat(TerrainData& data, uint8_t r, uint8_t g, uint8_t b)
    {
        const uint8_t rgba[4] = {r, g, b, 255};
        SplatPrototype splat;
        splat.texture = PPtr<Texture2D>(Keep(CreateSolidTexture(4, rgba)));
        data.GetSplatDatabase().GetSplatPrototypes().push_back(splat);
    }
    // Reads four bytes as one integer, so the texture must use 32-bit texels. In the base map red
    // is the lowest byte and alpha the highest.
    static uint32_t Texel(Texture2D& texture, int index)
    {
        return reinterpret_cast<const uint32_t*>(texture.GetRawImageData())[index];
    }
    static FastPropertyName ID(const char* name) { return Tintforge::GetPropertyID(name); }
};

TEST_F(SplatTest, NoSplatsGiveAWhiteBaseMapAndOnePassWithoutControl)
{
    TerrainData& data = Data();
    data.GetSplatDatabase().RecalculateBasemap(true);
    Texture2D& baseMap = *data.GetSplatDatabase().GetBasemap();
    EXPECT_NE(baseMap.GetInstanceID(), 0);
    EXPECT_EQ(baseMap.GetHideFlags(), 13);
    for (int t = 0; t < 16 * 16; ++t)
        ASSERT_EQ(Texel(baseMap, t), 0xFFFFFFFFu);
    SplatMaterialSet set(data.GetInstanceID());
    int passes = 0;
    Material** materials = set.GetSplatMaterials(nullptr, passes);
    // Zero splats still give one pass, so the ground has a material to be drawn with.
    ASSERT_EQ(passes, 1);
    EXPECT_EQ(materials[0]->GetTexture(ID("_Control")), nullptr);
    EXPECT_EQ(materials[0]->GetHideFlags(), 13);
}

TEST_F(SplatTest, MissingAlphaMapsAreMadeTheFirstRedTheRestBlack)
{
    TerrainData& data = Data();
    for (int i = 0; i < 5; ++i)
        AddSplat(data, 10, 20, 30);
    data.GetSplatDatabase().CreateMissingAlphaTextures(kPersistentManagerAwakeFromLoad);
    // One alpha map carries the weights of four splats, so five splats need two maps.
    ASSERT_EQ(data.GetSplatDatabase().GetAlphaTextures().size(), 2u);
    Texture2D* first = data.GetSplatDatabase().GetAlphaTexture(0);
    Texture2D* second = data.GetSplatDatabase().GetAlphaTexture(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The database made these textures, not the fixture, so they are handed to Keep here.
    Keep(first);
    Keep(second);
    const uint8_t* red = first->GetRawImageData();
    // Byte 1 is red, the weight of splat 0. Red in the first map and black in the second give
    // splat 0 full weight everywhere and the other four none.
    EXPECT_EQ(std::vector<uint8_t>(red, red + 4), (std::vector<uint8_t>{0, 255, 0, 0})) << "ARGB";
    EXPECT_EQ(second->GetRawImageData()[1], 0);
    EXPECT_EQ(first->GetDataWidth(), 16);
    // New weights make an existing base map out of date, so it has to be blended again.
    EXPECT_TRUE(data.GetSplatDatabase().IsBasemapDirty());
}

TEST_F(SplatTest, TheBaseMapIsTheWeightedSumOfTheSplatsWithoutAlphaAndSaturates)
{
    TerrainData& data = Data();
    AddSplat(data, 200, 0, 0);
    AddSplat(data, 100, 200, 40);
    proceduralterrain::AlphaMapSpec spec;
    spec.resolution = 16;
    spec.base[0] = 255;  // splat 0 everywhere
    spec.base[1] = 0;
    spec.square[0] = 255;  // both at full weight inside the square: more than 255 in all
    spec.square[1] = 255;
    spec.x0 = 4, spec.x1 = 8, spec.y0 = 2, spec.y1 = 6;
    data.GetSplatDatabase().GetAlphaTextures() = {PPtr<Texture2D>(Keep(CreateAlphaMap(spec)))};
    data.GetSplatDatabase().RecalculateBasemap(true);
    Texture2D& baseMap = *data.GetSplatDatabase().GetBasemap();
    const uint32_t outside = Texel(baseMap, 0);
    // A weight of 255 is applied as a multiplication and a shift by 8, so 200 becomes 51000 >> 8 =
    // 199, not 200. The splat's own alpha of 255 does not reach the base map.
    EXPECT_EQ(outside, uint32_t((200 * 255) >> 8)) << "red only, alpha 0";
    // Column 5, row 3 lies inside the square. Red adds up to 199 + 99 = 298 and is held at 255;
    // summed in a packed integer without that limit, it would leave 42 and carry 1 into green.
    const uint32_t inside = Texel(baseMap, 3 * 16 + 5);
    EXPECT_EQ(inside & 0xFF, 255u) << "199 + 99 saturates";
    EXPECT_EQ((inside >> 8) & 0xFF, uint32_t((200 * 255) >> 8)) << "green does not take red's carry";
    EXPECT_EQ((inside >> 16) & 0xFF, uint32_t((40 * 255) >> 8));
    EXPECT_EQ(inside >> 24, 0u);
}

TEST_F(SplatTest, AnAlphaMapOfAnotherSizeAtIndexZeroSetsTheResolution)
{
    TerrainData& data = Data();
    AddSplat(data, 255, 255, 255);
    proceduralterrain::AlphaMapSpec spec;
    spec.resolution = 8;
    data.GetSplatDatabase().GetAlphaTextures() = {PPtr<Texture2D>(Keep(CreateAlphaMap(spec)))};
    std::vector<uint8_t> weights;
    // Messages from the setup are dropped, so the check below sees what GetSplatWeights itself
    // logs.
    log.Clear();
    data.GetSplatDatabase().GetSplatWeights(weights);
    EXPECT_EQ(data.GetSplatDatabase().GetAlphamapResolution(), 8);
    // One byte per texel and splat: 8 * 8 * 1. The resolution of 16 set in Data() gives way to the
    // size of the map.
    EXPECT_EQ(weights.size(), 64u);
    EXPECT_EQ(weights[0], 255);
    EXPECT_TRUE(log.Contains("please resave the terrain asset"));
}

TEST_F(SplatTest, PassMaterialsTakeTheSplatsAndATemplateWithoutSplatCountGivesOnePass)
{
    TerrainData& data = Data();
    for (int i = 0; i < 5; ++i)
        AddSplat(data, uint8_t(i * 40), 0, 0);
    data.GetSplatDatabase().CreateMissingAlphaTextures(0);
    for (PPtr<Texture2D>& alpha : data.GetSplatDatabase().GetAlphaTextures())
        Keep(alpha.Get());
    SplatMaterialSet set(data.GetInstanceID());
    int passes = 0;
    Material** materials = set.GetSplatMaterials(nullptr, passes);
    // The first pass takes splats 0 to 3 and the second takes splat 4 in its slot 0, so its slot 1
    // stays empty.
    ASSERT_EQ(passes, 2);
    EXPECT_EQ(materials[0]->GetTexture(ID("_Control")), data.GetSplatDatabase().GetAlphaTexture(0));
    EXPECT_EQ(materials[1]->GetTexture(ID("_Control")), data.GetSplatDatabase().GetAlphaTexture(1));
    EXPECT_EQ(materials[1]->GetTexture(ID("_Splat0")), data.GetSplatDatabase().GetSplatPrototypes()[4].texture.Get());
    EXPECT_EQ(materials[1]->GetTexture(ID("_Splat1")), nullptr);
    EXPECT_EQ(materials[1]->GetRenderQueue(), materials[0]->GetRenderQueue() + 2) << "add pass: queue + 1 + pass";
    EXPECT_STREQ(materials[1]->GetShader()->GetName(), "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");

    Material* plain = Keep(Material::CreateMaterial(*TestShader("Diffuse"), 0));
    Material* previous = materials[0];
    // The returned array belongs to the set, so both the pointer and the pass count are taken
    // again after each call.
    materials = set.GetSplatMaterials(plain, passes);
    EXPECT_EQ(passes, 1) << "no \"SplatCount\" 4";
    EXPECT_NE(materials[0], previous) << "another template rebuilds the materials";
    EXPECT_FALSE(materials[0]->HasProperty(ID("_Splat0")));
    EXPECT_STREQ(set.GetBasemapMaterial(plain)->GetShader()->GetName(), "Diffuse");
}
}  // namespace
}  // namespace terraintest
