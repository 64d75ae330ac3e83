// The sprite mesh components in the player: the atlas quad and its UVs, the sliced grid and the
// textured sheet quad, fed sprite records directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Game/Framework/RendererMaterials.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/AtlasSprite.h"
#include "Game/Utility/SlicedAtlasSprite.h"
#include "Game/Utility/TexturedQuad.h"
#include "Platform/Managed/StandardExceptions.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "TestSupport/ManagedExceptions.h"

namespace spritemeshplayertests
{
using managed::Ref;
using ZelvoEngine::Rect;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// Width and height are passed twice, once for the sprite's size and once for its rectangle, so the
// two agree unless a test changes a field afterwards. The UV rectangle is set directly, since no
// atlas is involved that could work it out.
Ref<Game::SpriteDef> Sprite(int32_t width, int32_t height, Rect uv, int32_t border = 0)
{
    Ref<Game::SpriteDef> sprite = managed::New<Game::SpriteDef>(
        managed::String::FromUtf8("s"), managed::String::FromUtf8("n"), managed::String::FromUtf8(""), nullptr, 0, 0, width,
        height, 0, 0, 0, 0, width, height, 0, border);
    sprite->uvRect = uv;
    return sprite;
}

// A main texture of a given size on every renderer.
class SheetMaterials final : public Game::RendererMaterials
{
public:
    // The renderer stands for its own material, and GetMainTexture below hands the material on as
    // the texture. Any existing renderer therefore ends up with a texture, and GetTextureSize only
    // has to tell null from not null.
    Ref<ZelvoEngine::Object> GetSharedMaterial(const Ref<ZelvoEngine::Renderer>& renderer) override { return renderer; }
    void SetSharedMaterial(const Ref<ZelvoEngine::Renderer>&, const Ref<ZelvoEngine::Object>&) override {}
    void DestroySharedMaterials(const Ref<ZelvoEngine::Renderer>&) override {}
    Ref<ZelvoEngine::Object> CreateMaterial(const Ref<managed::String>&, const Ref<ZelvoEngine::Object>&) override { return {}; }
    Ref<ZelvoEngine::Object> GetMainTexture(const Ref<ZelvoEngine::Object>& material) override { return material; }
    ZelvoEngine::Color GetColor(const Ref<ZelvoEngine::Renderer>&) override { return {}; }
    void SetColor(const Ref<ZelvoEngine::Renderer>&, ZelvoEngine::Color) override {}
    void GetTextureSize(const Ref<ZelvoEngine::Object>& texture, int32_t& width, int32_t& height) override
    {
        // No texture reports a size of 0 by 0, so both outputs are set in either case.
        width = texture ? textureSize : 0;
        height = texture ? textureSize : 0;
    }
    // A square sheet of 1024 pixels, so one texel is 1/1024 in UV units and half a texel 1/2048,
    // the numbers the textured quad's test is written in.
    int32_t textureSize = 1024;
};

class SpriteMeshPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The components are driven by the test: disabled, so that their own Start stays out.
        const std::string mesh = R"({"class": "MeshFilter"}, {"class": "MeshRenderer"})";
        // The collider starts with a depth of 7, a value no sprite size here would give, so the
        // test can see that fitting changes only width and height. The sliced object also carries
        // a disabled AtlasSprite.
        const std::string level =
            gametest::ScriptObject("Quad", "AtlasSprite", R"("m_Enabled": 0)", mesh + R"(, {"class": "BoxCollider", "fields": {"m_Size": {"x": 1, "y": 1, "z": 7}}})") + ", " +
            gametest::ScriptObject("Sliced", "SlicedAtlasSprite", R"("m_Enabled": 0)",
                                   mesh + R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "AtlasSprite.script"}, "m_Enabled": 0}})") +
            ", " + gametest::ScriptObject("Sheet", "TexturedQuad", R"("m_Enabled": 0)", mesh);
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"AtlasSprite", "SlicedAtlasSprite", "TexturedQuad"}, level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // Install returns the materials that were active before. They are kept for TearDown,
        // because the fixture's own object must not stay installed once the fixture is gone.
        previous = Game::RendererMaterials::Install(&materials);
    }
    void TearDown() override { Game::RendererMaterials::Install(previous); }

    static Ref<ZelvoEngine::Mesh> MeshOf(const Ref<ZelvoEngine::Component>& component)
    {
        return component->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
    }

    SheetMaterials materials;
    Game::RendererMaterials* previous = nullptr;
};
}  // namespace spritemeshplayertests

using namespace spritemeshplayertests;

TEST_F(SpriteMeshPlayerTest, AnAtlasQuadIsSizedFromItsSpriteAndRebuiltOnlyWhenItsSizeChanges)
{
    Ref<Game::AtlasSprite> quad = Find<Game::AtlasSprite>("Quad");
    ASSERT_TRUE(quad);
    // A pixel is 20/768 units: 128 pixels are 3.3333 wide and 64 are 1.6667 high. Centred on the
    // origin, that puts the corners at 1.6667 and 0.8333 either side. Vertex 0 is the lower left
    // corner and vertex 2 the upper right one.
    quad->SetSprite(Sprite(128, 64, Rect(0, 0, 0.5f, 0.25f)), false);
    Ref<ZelvoEngine::Mesh> mesh = MeshOf(quad);
    ASSERT_TRUE(mesh);
    Ref<managed::Array<Vector3>> vertices = mesh->get_vertices();
    ASSERT_EQ(vertices->GetLength(), 4);
    EXPECT_NEAR((*vertices)[0].x, -1.6667f, 1e-4);
    EXPECT_NEAR((*vertices)[0].y, -0.8333f, 1e-4);
    EXPECT_NEAR((*vertices)[2].x, 1.6667f, 1e-4);
    EXPECT_NEAR((*vertices)[2].y, 0.8333f, 1e-4);
    Ref<ZelvoEngine::BoxCollider> box = quad->GetComponent<ZelvoEngine::BoxCollider>();
    EXPECT_NEAR(box->get_size().x, 3.3333f, 1e-3) << "the box collider is fitted";
    EXPECT_EQ(box->get_size().z, 7.0f) << "and keeps its depth";

    // This is a new record with equal values, so the check for changes goes by the values and not
    // by which record is passed.
    quad->SetSprite(Sprite(128, 64, Rect(0, 0, 0.5f, 0.25f)), false);
    EXPECT_TRUE(MeshOf(quad) == mesh) << "no change: nothing rebuilt";
    quad->SetSprite(Sprite(128, 64, Rect(0.25f, 0, 0.5f, 0.25f)), false);
    EXPECT_TRUE(MeshOf(quad) == mesh) << "a new UV rectangle keeps the mesh";
    EXPECT_FLOAT_EQ((*mesh->get_uv())[0].x, 0.25f) << "and rewrites its UVs";

    // The border is turned into UV units by its share of the sprite: 4 / 64 * 0.25 = 0.015625,
    // taken off at both sides, so U runs from 0.015625 to 0.234375.
    quad->SetSprite(Sprite(64, 64, Rect(0, 0, 0.25f, 0.25f), 4), false);
    Ref<managed::Array<Vector2>> uvs = MeshOf(quad)->get_uv();
    EXPECT_FLOAT_EQ((*uvs)[0].x, 0.015625f) << "a border of 4 of 64 pixels on a UV width of 0.25";
    EXPECT_FLOAT_EQ((*uvs)[2].x, 0.25f - 0.015625f);
    EXPECT_FALSE(MeshOf(quad) == mesh) << "a new size builds a new mesh";
    // A null sprite is an error and not a way to clear the quad.
    EXPECT_MANAGED_THROW(quad->SetSprite(nullptr, false), managed::NullReferenceException);
}

// A copy of a built quad (as the run's copy of a contraption or a tray icon is made) holds its
// original's mesh only until it is given its sprite (at the latest when it wakes in a scene with the
// atlas, which the demo's engine test plays): then it builds a mesh of its own, and destroying the
// original leaves that mesh alone.
TEST_F(SpriteMeshPlayerTest, ACopiedAtlasQuadBuildsItsOwnMeshAndOutlivesItsOriginal)
{
    Ref<Game::AtlasSprite> quad = Find<Game::AtlasSprite>("Quad");
    ASSERT_TRUE(quad);
    // One record serves both objects, so neither its values nor its identity can be the reason why
    // the copy builds a mesh.
    const Ref<Game::SpriteDef> sprite = Sprite(128, 64, Rect(0, 0, 0.5f, 0.25f));
    quad->SetSprite(sprite, false);
    const Ref<ZelvoEngine::Mesh> original = MeshOf(quad);
    // Instantiate copies the mesh filter with its reference, so at this point two objects show one
    // mesh, which is destroyed with the original.
    Ref<ZelvoEngine::GameObject> copy =
        managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(quad->get_gameObject().Get()));
    Ref<Game::AtlasSprite> copied = copy->GetComponent<Game::AtlasSprite>();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(MeshOf(copied) == original) << "without an atlas the copy keeps its original's mesh";
    // Equal values alone would mean "nothing to rebuild", as for the original. The copy has to
    // build all the same, because the mesh it shows is not its own.
    copied->SetSprite(sprite, false);
    const Ref<ZelvoEngine::Mesh> own = MeshOf(copied);
    ASSERT_TRUE(own);
    EXPECT_FALSE(own == original) << "the same sprite builds the copy a mesh of its own";
    EXPECT_EQ(own->get_vertices()->GetLength(), 4);
    copied->SetSprite(sprite, false);
    EXPECT_TRUE(MeshOf(copied) == own) << "which it keeps for the same sprite";
    // Destroy takes effect at the end of the frame, so the state of the meshes can only be checked
    // after a frame has run.
    ZelvoEngine::Object::Destroy(quad->get_gameObject().Get());
    RunFrames(1);
    // The reference itself stays non-null after the object is destroyed. op_Implicit asks the
    // engine whether the object behind it is still alive.
    EXPECT_FALSE(ZelvoEngine::Object::op_Implicit(original.Get())) << "the original's mesh went with it";
    EXPECT_TRUE(ZelvoEngine::Object::op_Implicit(own.Get())) << "the copy's stays";
    ZelvoEngine::Object::Destroy(copy.Get());
    RunFrames(1);
    // The copy owns the mesh it built, so that mesh goes with the copy and nothing is left over.
    EXPECT_FALSE(ZelvoEngine::Object::op_Implicit(own.Get()));
}

TEST_F(SpriteMeshPlayerTest, ASlicedSpriteRepeatsTheCentreThird)
{
    Ref<Game::SlicedAtlasSprite> sliced = Find<Game::SlicedAtlasSprite>("Sliced");
    ASSERT_TRUE(sliced);
    // A third of the sprite is 32 by 16 pixels and 0.1 by 0.2 in UV units. These cells are what
    // the grid is made of.
    sliced->sprite = Sprite(96, 48, Rect(0.0f, 0.0f, 0.3f, 0.6f));
    sliced->Rebuild(sliced->sprite);
    // Five columns of 32 pixels give 160, three rows of 16 give 48. With four vertices for each of
    // the 15 cells the mesh has 60, as no corner is shared between neighbours.
    EXPECT_EQ(sliced->builtWidth, 160);
    EXPECT_EQ(sliced->builtHeight, 48);
    Ref<ZelvoEngine::Mesh> mesh = MeshOf(sliced);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->get_vertexCount(), 60);
    Ref<managed::Array<Vector2>> uvs = mesh->get_uv();
    Ref<managed::Array<Vector3>> vertices = mesh->get_vertices();
    // One column in world units: 32 pixels at 20/768 each, 0.8333. Half of the five columns lies
    // left of the origin, so the first vertex is at -2.0833.
    const float cell = 32 * 20.0f / 768.0f;
    EXPECT_NEAR((*vertices)[0].x, -2.5f * cell, 1e-5) << "the grid is centred";
    // Cells are stored row by row from the bottom, four vertices each, so vertex 4 * column is the
    // lower left corner of that column in the bottom row. The three middle columns all start at
    // the same U, 0.1.
    for (int32_t column = 1; column <= 3; ++column)
        EXPECT_NEAR((*uvs)[4 * column].x, 0.1f, 1e-6) << "middle column " << column;
    EXPECT_NEAR((*uvs)[16].x, 0.2f, 1e-6) << "the last column shows the last third";
    // The third row starts after two rows of five cells, at vertex 40. Its vertex 1 is an upper
    // corner, so this is the top edge of the whole grid.
    EXPECT_NEAR((*uvs)[4 * 5 * 2 + 1].y, 0.6f, 1e-6) << "the top row reaches the top";

    sliced->SetColumns(0);
    sliced->SetColumns(5);
    EXPECT_TRUE(MeshOf(sliced) == mesh) << "0 or the same count changes nothing";
    // Three columns and three rows are 9 cells with 36 vertices: only the number of columns
    // changes, the rows stay at three.
    sliced->SetColumns(3);
    EXPECT_EQ(MeshOf(sliced)->get_vertexCount(), 36);
}

TEST_F(SpriteMeshPlayerTest, ATexturedQuadInsetsHalfATexelPlusItsBorder)
{
    Ref<Game::TexturedQuad> sheet = Find<Game::TexturedQuad>("Sheet");
    ASSERT_TRUE(sheet);
    // A cell is 1/16 of the sheet, 64 pixels. 4 by 2 cells are 256 by 128 pixels, and a border of
    // 3 on every side leaves 250 by 122.
    sheet->cellX = 2;
    sheet->cellY = 1;
    sheet->cellsWide = 4;
    sheet->cellsHigh = 2;
    sheet->border = 3;
    sheet->RefreshFromTexture();
    EXPECT_EQ(sheet->pixelWidth, 256);
    EXPECT_EQ(sheet->quadWidth, 250);
    EXPECT_EQ(sheet->quadHeight, 122);
    Ref<managed::Array<Vector2>> uvs = MeshOf(sheet)->get_uv();
    // The border in UV units. Each edge moves inwards by this and half a texel, so the left edge
    // is at 0.125 + 0.00049 + 0.00293, about 0.1284. The width loses both amounts twice, once for
    // each side.
    const float g = 3.0f / 1024;
    EXPECT_FLOAT_EQ((*uvs)[0].x, 2.0f / 16 + 1.0f / 2048 + g);
    EXPECT_FLOAT_EQ((*uvs)[2].x, (*uvs)[0].x + 4.0f / 16 - 1.0f / 1024 - 2 * g);
    EXPECT_FLOAT_EQ((*uvs)[1].y, 1.0f / 16 + 1.0f / 2048 + g + 2.0f / 16 - 1.0f / 1024 - 2 * g);

    // Both ways of setting the UVs divide by the number of grid divisions, so each is tried with 0
    // and has to raise the script error instead of crashing the process.
    sheet->gridDivisions = 0;
    EXPECT_MANAGED_THROW(sheet->RefreshFromTexture(), managed::DivideByZeroException);
    EXPECT_MANAGED_THROW(sheet->SetUvRect(0, 0, 1, 1), managed::DivideByZeroException);
}

// Numbers from a downloaded sprite table may be as large as the parser allows: pixel sums wrap as
// script integers do, and a float size past the integer range saturates.
TEST_F(SpriteMeshPlayerTest, HugeTableNumbersWrapOrSaturateInsteadOfOverflowing)
{
    Ref<Game::AtlasSprite> quad = Find<Game::AtlasSprite>("Quad");
    ASSERT_TRUE(quad);
    quad->fitCollider = false;
    // The width given here is replaced below. With x at the largest integer, a rectangle width of
    // 2 and a width of 0, the sum is INT32_MAX + 1 and wraps to INT32_MIN.
    Ref<Game::SpriteDef> huge = Sprite(INT32_MAX, 64, Rect(0, 0, 1, 1));
    huge->x = INT32_MAX;
    huge->rectWidth = 2;
    huge->width = 0;
    quad->SetSprite(huge, false);
    EXPECT_EQ(quad->builtX, INT32_MIN) << "x + rectWidth / 2 wraps";
    EXPECT_EQ(quad->builtWidth, 0);
    // INT32_MAX has no exact float and rounds up to 2^31, one past the integer range, which is why
    // the size has to saturate. The position is 0 + 1 - 2^30, and floats that large are too coarse
    // to keep the 1.
    huge->width = INT32_MAX;
    huge->x = 0;
    quad->SetSprite(huge, false);
    EXPECT_EQ(quad->builtWidth, INT32_MAX) << "2^31 as a float saturates";
    EXPECT_EQ(quad->builtX, -1073741824) << "1 - (2^31 - 1) / 2 in float precision";
    // In C++ the conversion of a NaN to an integer is undefined, so the expected 0 has to come
    // from an explicit rule in the conversion and not from the processor.
    quad->scaleY = std::numeric_limits<float>::quiet_NaN();
    quad->SetSprite(huge, false);
    EXPECT_EQ(quad->builtHeight, 0) << "not a number truncates to 0";
    ASSERT_TRUE(MeshOf(quad));

    Ref<Game::SlicedAtlasSprite> sliced = Find<Game::SlicedAtlasSprite>("Sliced");
    ASSERT_TRUE(sliced);
    sliced->Rebuild(Sprite(INT32_MAX, INT32_MAX, Rect(0, 0, 1, 1)));
    // Computed in float as the component does it: 2^31 / 3 rounds to 715827904, not to the exact
    // third.
    const float third = static_cast<float>(INT32_MAX) / 3;
    const int64_t cell = static_cast<int64_t>(third);
    // The product is formed in 64 bits and then cut to 32, so the test itself has no signed
    // overflow. 715827904 * 5 = 3579139520, which wraps to -715827776. Three rows give 2147483712,
    // which wraps to -2147483584.
    EXPECT_EQ(sliced->builtWidth, static_cast<int32_t>(static_cast<uint32_t>(cell * 5))) << "cell width x columns wraps";
    EXPECT_EQ(sliced->builtHeight, static_cast<int32_t>(static_cast<uint32_t>(cell * 3)));
    // The number of cells does not depend on the sprite's size, so even these sizes give the usual
    // 5 by 3 grid.
    EXPECT_EQ(MeshOf(sliced)->get_vertexCount(), 60);
}
