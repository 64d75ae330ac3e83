/*
 * Exercises the vertex-lit loop through a recording device and checks which passes draw, in what
 * order and with what state. A test gives TestRenderer objects materials, adds them to the cull
 * output with AddEntry and calls RenderVertexLitScene; the results are then read from draws,
 * device.calls and the global shader keywords. Those records add up across renders, so a test that
 * renders again or counts device calls clears them first. Device caps and the lightmap manager are
 * global too, which is why the fixture sets the former up and takes the latter down.
 */
#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"

#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/RenderLoop/VertexLitRenderLoop.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/DefaultTextures.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture.h"

using namespace renderlooptest;

namespace
{
// The red value serves as a label for the pass: it comes back as passRed in the recorded draw and
// tells which pass ran. std::to_string writes six decimals, so 0.1f becomes "0.100000" and the
// tests compare with a tolerance. The leading space lets several passes be joined with +.
std::string LitPass(const char* lightMode, float red)
{
    return std::string(" Pass { Tags { \"LightMode\" = \"") + lightMode + "\" } Lighting Off Color (" +
           std::to_string(red) + ", 0, 0, 1) }";
}

class VertexLitRenderLoopTest : public ForwardRenderLoopTest
{
protected:
    void SetUp() override
    {
        ForwardRenderLoopTest::SetUp();
        // RGBM lightmaps need both this flag and at least three texture units. With eight units
        // granted here, a test can switch to the RGBM pass by turning on the flag alone.
        GetDeviceCaps().renderLoopFlagB = false;
        GetDeviceCaps().maxTextureUnits = 8;
    }
    void TearDown() override
    {
        // Both pointers stay null in tests that never call MakeLightmaps. The manager leaves the
        // context before it is destroyed, so the context is not left pointing at a deleted object.
        if (m_Lightmaps != nullptr)
        {
            SetManagerInContext(ManagerContext::kLightmapSettings, nullptr);
            DestroySingleObject(m_Lightmaps);
        }
        if (m_Texture != nullptr)
        {
            // The built-in lightmap environment must not keep the texture.
            BindBuiltinTextureProperties();
            DestroySingleObject(m_Texture);
        }
        ForwardRenderLoopTest::TearDown();
    }

    // Lightmap entry 0 without a texture, entry 1 with one.
    void MakeLightmaps()
    {
        m_Lightmaps = static_cast<LightmapSettings*>(CreateManagerFromCode(kLightmapSettingsClassID));
        SetManagerInContext(ManagerContext::kLightmapSettings, m_Lightmaps);
        m_Texture = Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault);
        LightmapData withTexture;
        // The entry refers to the texture by instance ID, not by pointer, so the texture object
        // has to exist first.
        withTexture.m_Lightmap = m_Texture->GetInstanceID();
        m_Lightmaps->SetLightmaps({LightmapData(), withTexture});
    }

    // Keywords are global, so this reports what the last pass set-up left behind and is meaningful
    // only after a render.
    static bool KeywordOn(const char* name)
    {
        return GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex(name));
    }

    Object* m_Texture = nullptr;

private:
    LightmapSettings* m_Lightmaps = nullptr;
};

TEST_F(VertexLitRenderLoopTest, PassesFollowTheLightmapStateAndShadersWithoutVertexLitSubShaderDrawNothing)
{
    MakeLightmaps();
    // One material carries a pass for each lightmap state, each with its own red value, so a
    // single number in the draw shows the choice the loop made.
    const int32_t vertexLit =
        MakeMaterialWithPasses(2000, LitPass("Vertex", 0.1f) + LitPass("VertexLM", 0.2f) + LitPass("VertexLMRGBM", 0.3f))
            ->GetInstanceID();
    TestRenderer forwardOnly(1, draws), noTexture(2, draws), lightmapped(3, draws);
    forwardOnly.materials = {MakeMaterialWithPasses(2000, LitPass("ForwardBase", 0.5f))->GetInstanceID()};
    noTexture.materials = {vertexLit};
    noTexture.SetLightmapIndexInt(0);
    lightmapped.materials = {vertexLit};
    lightmapped.SetLightmapIndexInt(1);
    lightmapped.SetLightmapTilingOffset(Vector4f(0.5f, 0.25f, 0.125f, 0.75f));
    // Renderer 2 is expected before renderer 3 because lightmap index 0 sorts before 1; the
    // distances, 2 and 3, agree with that order.
    AddEntry(forwardOnly, Vector3f(0, 0, 1));
    AddEntry(noTexture, Vector3f(0, 0, 2));
    AddEntry(lightmapped, Vector3f(0, 0, 3));

    RenderVertexLitScene(ViewAlongZ(false), output);
    // An ASSERT rather than an EXPECT: the lines below index draws[0] and draws[1], which must
    // exist.
    ASSERT_EQ(draws.size(), 2u) << "the forward-only shader draws nothing on this path";
    EXPECT_EQ(draws[0].renderer, 2);
    EXPECT_NEAR(draws[0].passRed, 0.1f, 1e-5f) << "an entry without its first texture draws unlightmapped";
    EXPECT_EQ(draws[1].renderer, 3);
    EXPECT_NEAR(draws[1].passRed, 0.2f, 1e-5f);
    // The lightmapped item is drawn last, so its keywords are the ones still set.
    EXPECT_TRUE(KeywordOn("LIGHTMAP_ON"));
    EXPECT_FALSE(KeywordOn("LIGHTMAP_OFF"));
    // Reused by each lookup below, which overwrites it with the slot of the named built-in.
    int index = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("zelvo_LightmapST", index));
    const Vector4f st = device.GetBuiltinParamValues().GetVectorParam(index);
    // The tiling and offset values are binary fractions, which floats hold exactly, so plain
    // equality works here.
    EXPECT_EQ(st.x, 0.5f);
    EXPECT_EQ(st.w, 0.75f);
    ASSERT_TRUE(FindBuiltinTextureProperty("zelvo_Lightmap", index));
    EXPECT_EQ(Tintforge::GetBuiltinTexEnv(index)->GetAssignedTexture(), static_cast<Texture*>(m_Texture)->GetTextureID());
    ASSERT_TRUE(FindBuiltinMatrixParam("zelvo_LightmapMatrix", index));
    // The lightmap matrix carries the same y offset, 0.75, as the w component checked above.
    EXPECT_EQ(device.GetBuiltinParamValues().GetMatrixParam(index).Get(1, 3), 0.75f);

    // With the device's RGBM-lightmap flag the RGBM pass draws instead.
    draws.clear();
    GetDeviceCaps().renderLoopFlagB = true;
    RenderVertexLitScene(ViewAlongZ(false), output);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NEAR(draws[1].passRed, 0.3f, 1e-5f);

    // The unlightmapped draw alone: the keywords say so.
    draws.clear();
    // Entry 2 is the lightmapped renderer, the third one added. The forward-only one stays but
    // still draws nothing, which leaves one draw.
    output.visibleEntries.erase(output.visibleEntries.begin() + 2);
    RenderVertexLitScene(ViewAlongZ(false), output);
    ASSERT_EQ(draws.size(), 1u);
    // The previous render left LIGHTMAP_ON enabled, so this also proves that an unlightmapped
    // set-up switches it off again.
    EXPECT_TRUE(KeywordOn("LIGHTMAP_OFF"));
    EXPECT_TRUE(KeywordOn("DIRLIGHTMAP_OFF"));
    EXPECT_FALSE(KeywordOn("LIGHTMAP_ON"));
}

TEST_F(VertexLitRenderLoopTest, TwoPassItemsDrawTwiceAndNeverShareASetUpWithNeighbours)
{
    const int32_t twoPass = MakeMaterialWithPasses(2000, LitPass("Always", 0.1f) + LitPass("Vertex", 0.2f))->GetInstanceID();
    const int32_t onePass = MakeMaterialWithPasses(2000, LitPass("Vertex", 0.3f))->GetInstanceID();
    TestRenderer a(1, draws), b(2, draws), c(3, draws), d(4, draws);
    a.materials = {twoPass};
    b.materials = {twoPass};
    c.materials = {onePass};
    d.materials = {onePass};
    AddEntry(a, Vector3f(0, 0, 1));
    AddEntry(b, Vector3f(0, 0, 2));
    AddEntry(c, Vector3f(0, 0, 3));
    AddEntry(d, Vector3f(0, 0, 4));

    // Drops calls recorded before the render, so the SetShaders count below covers this scene
    // alone.
    device.calls.clear();
    RenderVertexLitScene(ViewAlongZ(false), output);
    // Two passes each for a and b, one each for c and d: 2 + 2 + 1 + 1 = 6.
    ASSERT_EQ(draws.size(), 6u);
    int drawsOfA = 0;
    for (const Draw& draw : draws)
        drawsOfA += draw.renderer == 1;
    EXPECT_EQ(drawsOfA, 2) << "the \"Always\" and the \"Vertex\" pass";
    // Four set-ups for the two-pass items (one per pass each), one shared by the two one-pass items.
    EXPECT_EQ(device.CallsNamed("SetShaders").size(), 5u);
    // Every item's first pass comes before any second pass.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_GT(std::fabs(draws[i].passRed - 0.2f), 0.05f) << i;
    // The single passes of c and d count as first passes as well, so draws 0 to 3 are the 0.1 and
    // 0.3 ones, each 0.1 away from 0.2. The second passes of a and b fill the last two places.
    EXPECT_NEAR(draws[4].passRed, 0.2f, 1e-5f);
    EXPECT_NEAR(draws[5].passRed, 0.2f, 1e-5f);
}

TEST_F(VertexLitRenderLoopTest, VertexLightsReachTheDeviceAndTheLODFadeKeywordStaysOffWhenNotFading)
{
    GetDeviceCaps().maxLights = 8;
    TestRenderer renderer(1, draws);
    renderer.materials = {MakeMaterialWithPasses(2000, LitPass("Vertex", 0.1f))->GetInstanceID()};
    AddEntry(renderer, Vector3f(0, 0, 5));
    // Just short of 1: a fade this close to full must be treated as not fading.
    output.visibleEntries[0].lodFade = 0.999f;
    Light light;
    ActiveLightList active;
    AddActivePointLight(light, Vector3f(0, 0, 5), active);
    ObjectLightLists lists;
    // The light indices of entry 0 run from offsets[0] = 0 up to offsets[1] = 1, which is the
    // single index 0: the point light added above.
    lists.offsets = {0, 1};
    lists.indices = {0};
    RenderView view = ViewAlongZ(false);
    // The view stores plain pointers, so both lists must outlive the render call.
    view.activeLights = &active;
    view.objectLights = &lists;

    device.calls.clear();
    RenderVertexLitScene(view, output);
    ASSERT_EQ(draws.size(), 1u);
    const auto counts = device.CallsNamed("SetLightCount");
    ASSERT_FALSE(counts.empty());
    // Later calls override earlier ones, so the last recorded count is the one the draw used.
    EXPECT_EQ(counts.back().ints[0], 1);
    EXPECT_FALSE(GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex("ENABLE_LOD_FADE")));
}

// Needs no fixture, since the rule takes its whole input as arguments and touches no device.
TEST(VertexLitPassUsable, ByLightModeLightmapStateAndOptions)
{
    struct Case
    {
        // The last two rows of the table differ only in options: with required bit 1, even an
        // "Always" pass is refused under options 0 and accepted under options 1.
        uint32_t options, required;
        int type;
        bool lightmapped, rgbm, usable;
    } cases[] = {
        {0, 0, Tintforge::kLightModeAlways, true, false, true},
        {0, 0, Tintforge::kLightModeVertex, false, false, true},
        {0, 0, Tintforge::kLightModeVertex, true, false, false},
        {0, 0, Tintforge::kLightModeVertexLM, true, false, true},
        {0, 0, Tintforge::kLightModeVertexLM, true, true, false},
        {0, 0, Tintforge::kLightModeVertexLMRGBM, true, true, true},
        {0, 0, Tintforge::kLightModeVertexLMRGBM, false, true, false},
        {0, 0, Tintforge::kLightModeForwardBase, false, false, false},
        {0, 1, Tintforge::kLightModeAlways, false, false, false},
        {1, 1, Tintforge::kLightModeAlways, false, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVertexLitPassUsable(c.options, c.required, c.type, c.lightmapped, c.rgbm), c.usable)
            << "type " << c.type << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm << " required " << c.required;
}
TEST_F(VertexLitRenderLoopTest, ACustomRenderableAt3000DrawsBeforeTheFirstTransparentItemFromThatQueue)
{
    // The renderable is registered with the camera manager, which may not be running yet at this
    // point.
    if (GetCameraManager() == nullptr)
        StartCameraServices();
    TestRenderer wall(1, draws), early(2, draws), glass(3, draws);
    wall.materials = {MakeMaterialWithPasses(2000, LitPass("Vertex", 0.1f))->GetInstanceID()};
    early.materials = {MakeMaterialWithPasses(2900, LitPass("Vertex", 0.1f))->GetInstanceID()};
    glass.materials = {MakeMaterialWithPasses(3000, LitPass("Vertex", 0.1f))->GetInstanceID()};
    // Equal distances leave the queue as the key that decides the order.
    for (TestRenderer* renderer : {&wall, &early, &glass})
        AddEntry(*renderer, Vector3f(0, 0, 5));
    // Notes itself in draws as 100, so its place among the ordinary draws can be read from the
    // same list.
    NotingRenderable halos(100, draws);
    GetCameraManager()->AddCustomRenderable(&halos, 3000);

    RenderVertexLitScene(ViewAlongZ(false), output);
    std::vector<int> order;
    for (const Draw& draw : draws)
        order.push_back(draw.renderer);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 100, 3}));
    // The manager holds a pointer to this local object, so it must be removed before the scope
    // ends. The check above is an EXPECT, so a mismatch there does not skip this line.
    GetCameraManager()->RemoveCustomRenderable(&halos);
}

TEST_F(VertexLitRenderLoopTest, BlocksOfEqualValuesUnderOtherNamesSetThePassUpAgain)
{
    TestRenderer tinted(1, draws), other(2, draws);
    // The blocks belong to the test and must stay alive through the render, because the loop
    // compares their entries and not just their hashes.
    CustomPropertyBlock tintedBlock, otherBlock;
    AddRenderersWithEqualValueBlocks("Tags { \"LightMode\" = \"Vertex\" }", tinted, other, tintedBlock, otherBlock);
    RenderVertexLitScene(ViewAlongZ(false), output);
    EndEqualValueBlocks(tinted, other);
}
}  // namespace
