// GUI texture drawing: pixel snapping, the nine-slice grid, and the draw of
// one chunk per material pass.

#include <cstring>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

namespace texttest
{
namespace
{
const ColorRGBA32 kTint(10, 20, 30, 40);
}

TEST(GUITextureGeometry, RectanglesSnapToWholePixels)
{
    std::vector<GUIQuadVertex> vertices;
    std::vector<uint16_t> indices;
    // The edges are rounded, not the size: 10.4 becomes 10 and 10.4 + 20.2 = 30.6 becomes 31, so
    // the quad is 21 wide. Rounding the width by itself would give 20.
    BuildGUITextureGeometry(Rectf(10.4f, 5, 20.2f, 10), Rectf(0, 0, 1, 1), GUITextureBorders(), 64, 64, kTint, vertices,
                            indices);
    ASSERT_EQ(vertices.size(), 4u);
    // The first two vertices lie on the larger y, 5 + 10 = 15, left before right; the other two
    // follow on the smaller y.
    EXPECT_EQ(vertices[0].position, Vector3f(10, 15, 0));
    EXPECT_EQ(vertices[1].position, Vector3f(31, 15, 0));
    // The larger y carries the bottom of the image: upright in y-down space.
    EXPECT_EQ(vertices[0].uv, Vector2f(0, 0));
    EXPECT_EQ(vertices[3].uv, Vector2f(1, 1));
    // Both triangles share the edge between vertices 1 and 2.
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(vertices[2].color.a, 40);

    // The same vectors are passed again, and vertex 0 must belong to the new rectangle: the
    // builder replaces what they held.
    BuildGUITextureGeometry(Rectf(-0.6f, 0, 4, 4), Rectf(0, 0, 1, 1), GUITextureBorders(), 64, 64, kTint, vertices,
                            indices);
    // Negative edges go to the nearest pixel too: -0.6 becomes -1, where cutting off the fraction
    // would give 0.
    EXPECT_EQ(vertices[0].position.x, -1);
}

TEST(GUITextureGeometry, AnyBorderGivesTheNineSliceGrid)
{
    std::vector<GUIQuadVertex> vertices;
    std::vector<uint16_t> indices;
    GUITextureBorders borders;
    // A single border is enough for the full grid of 4 x 4 = 16 vertices and 9 quads of 6 indices
    // = 54. Columns of zero width are still present, so the index pattern is the same for any
    // borders.
    borders.top = 4;
    BuildGUITextureGeometry(Rectf(0, 0, 100, 50), Rectf(0, 0, 1, 1), borders, 64, 32, kTint, vertices, indices);
    ASSERT_EQ(vertices.size(), 16u);
    EXPECT_EQ(indices.size(), 54u);
    // Row 2 is the top border: 4 pixels below the top edge, 4 texels below the image's top.
    EXPECT_EQ(vertices[8].position, Vector3f(0, 4, 0));
    // Borders are in texels of the image: 4 of 32 is 0.125, so v is 0.875 here.
    EXPECT_FLOAT_EQ(vertices[8].uv.y, 1 - 4.0f / 32);
    // A row has four vertices, so the quad's other row starts at index 4.
    EXPECT_EQ((std::vector<uint16_t>(indices.begin(), indices.begin() + 6)), (std::vector<uint16_t>{0, 4, 1, 1, 4, 5}));
    EXPECT_EQ(indices.back(), 15);
}

class GUITextureDrawTest : public GUIDrawTest
{
protected:
    void TearDown() override
    {
        // The shader exists only in tests that asked for a material, hence the null check.
        if (shader != nullptr)
            DestroySingleObject(shader);
        GUIDrawTest::TearDown();
    }

    // The fixture keeps the shader and destroys it in TearDown; the caller owns the material and
    // destroys it before that.
    Material* TwoPassMaterial()
    {
        shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript("Shader \"Test/GUI\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
                          "SubShader { Pass { Lighting Off } Pass { Lighting Off } } }");
        return Material::CreateMaterial(*shader, 0);
    }

    Shader* shader = nullptr;
};

TEST_F(GUITextureDrawTest, OneChunkIsDrawnOncePerPass)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(32, 32, kTexFormatRGBA32, 0, 1, 0));
    Material* material = TwoPassMaterial();
    DrawGUITexture(Rectf(0, 0, 16, 16), texture, Rectf(0, 0, 1, 1), GUITextureBorders(), kTint, material);
    EXPECT_EQ(chunks.vbo.mask, 13u);
    // A quad without borders has 4 vertices and 6 indices. They are released once, while the two
    // passes give two draws from the same chunk.
    EXPECT_EQ(chunks.vbo.releasedVertices, 4u);
    EXPECT_EQ(chunks.vbo.releasedIndices, 6u);
    EXPECT_EQ(chunks.vbo.draws, 2);
    GUIQuadVertex second;
    std::memcpy(&second, chunks.vbo.vertices.data() + sizeof(GUIQuadVertex), sizeof(second));
    // Vertex 1 is the right end of the larger-y row, so it lies at (16, 16).
    EXPECT_EQ(second.position, Vector3f(16, 16, 0));
    EXPECT_EQ(material->GetTexture(Tintforge::GetPropertyID("_MainTex")), texture);

    DrawGUITexture(Rectf(0, 0, 16, 16), nullptr, Rectf(0, 0, 1, 1), GUITextureBorders(), kTint, material);
    EXPECT_TRUE(log.Contains("DrawGUITexture: texture is null"));
    // The null texture is logged and nothing is drawn: the count is still 2 from the call before.
    EXPECT_EQ(chunks.vbo.draws, 2);
    DestroySingleObject(material);
}
}

namespace texttest
{
// A device without non-power-of-two textures stores 48 × 24 padded to 64 × 32.
TEST_F(GUITextureDrawTest, PaddedNonPowerOfTwoTexturesDrawWithTheCoveredShare)
{
    // The capabilities are shared by the whole process, so they are changed only while the
    // textures are created and restored before any drawing. The padded size stays with the
    // texture.
    const DeviceCaps saved = GetDeviceCaps();
    GetDeviceCaps().npotSupport = 0;
    Texture2D* padded = Make<Texture2D>();
    ASSERT_TRUE(padded->InitTexture(48, 24, kTexFormatRGBA32, 0, 1, 0));
    Texture2D* square = Make<Texture2D>();
    ASSERT_TRUE(square->InitTexture(32, 32, kTexFormatRGBA32, 0, 1, 0));
    GetDeviceCaps() = saved;
    ASSERT_EQ(padded->GetGLWidth(), 64);
    // The image covers 48 / 64 = 0.75 of the width and 24 / 32 = 0.75 of the height; sampling up
    // to 1 would show the padding.
    EXPECT_EQ(GetGUITextureUVScale(*padded), Vector2f(0.75f, 0.75f));
    EXPECT_EQ(GetGUITextureUVScale(*square), Vector2f(1, 1));

    Material* material = TwoPassMaterial();
    DrawGUITexture(Rectf(0, 0, 48, 24), padded, Rectf(0, 0, 1, 1), GUITextureBorders(), kTint, material);
    EXPECT_EQ(material->GetTextureScale(Tintforge::GetPropertyID("_MainTex")), Vector2f(0.75f, 0.75f));
    // The material is the one just used with 0.75. The scale has to be set for every texture, or
    // this one would show only three quarters of its image.
    DrawGUITexture(Rectf(0, 0, 32, 32), square, Rectf(0, 0, 1, 1), GUITextureBorders(), kTint, material);
    EXPECT_EQ(material->GetTextureScale(Tintforge::GetPropertyID("_MainTex")), Vector2f(1, 1));
    DestroySingleObject(material);
}
}  // namespace texttest

namespace texttest
{
// The clip materials cut by the clip texture, whichever material stands for them: a material with
// its property's default texture would draw every control at half alpha.
TEST_F(GUITextureDrawTest, TheClipMaterialsCarryTheClipTexture)
{
    shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript("Shader \"Test/GUI Clip\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} "
                      "_GUIClipTexture (\"Clip\", 2D) = \"\" {} } SubShader { Pass { Lighting Off } } }");
    // Two separate materials let the checks below tell the clip material from the clip text
    // material.
    Material* clip = Material::CreateMaterial(*shader, 0);
    Material* clipText = Material::CreateMaterial(*shader, 0);
    OverrideGUIClipMaterials(clip, clipText);
    const FastPropertyName clipTexture = Tintforge::GetPropertyID("_GUIClipTexture");
    EXPECT_EQ(GetGUIClipMaterial(), clip);
    EXPECT_EQ(GetGUIClipTextMaterial(), clipText);
    // Stops the test on a null clip texture; otherwise the two comparisons below could pass with
    // null on both sides.
    ASSERT_NE(GetGUIClipTexture(), nullptr);
    EXPECT_EQ(clip->GetTexture(clipTexture), GetGUIClipTexture());
    EXPECT_EQ(clipText->GetTexture(clipTexture), GetGUIClipTexture());
    // The overrides are lifted while both materials still exist, so no pointer to a destroyed one
    // is left behind.
    OverrideGUIClipMaterials(nullptr, nullptr);
    DestroySingleObject(clipText);
    DestroySingleObject(clip);
}
}  // namespace texttest
