/*
 * Renders shadow maps on a recording device and checks which casters are drawn, with which pass
 * and values, and what the lit passes receive. Casters are scene nodes handed over through
 * Scene(), while receivers are visible entries of the forward loop; both append to the shared
 * draws list, which the tests read back. The first fixture calls the map renderer or the caster
 * culling directly, and the second drives the whole forward loop and looks at the ForwardShadows
 * it fills. Maps come from the temporary texture pool, so several tests also count what is still
 * taken.
 */
#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"

#include "Runtime/Camera/OcclusionRuntime.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/RenderLoop/ForwardShadows.h"
#include "Runtime/RenderLoop/ShadowCulling.h"
#include "Runtime/RenderLoop/ShadowMapRenderer.h"
#include "Runtime/RenderLoop/Tests/FixedCameraSource.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/Tintforge/ShaderTagRegistry.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "TestSupport/Occlusion/ScriptedOcclusionRuntime.h"

using namespace renderlooptest;

namespace
{
// Sets up a fixed camera, a receiver box and a growing list of caster nodes. A test adds its nodes
// first, then passes Scene() with a light to the code under test.
class ShadowMapRendererTest : public ForwardRenderLoopTest
{
protected:
    void SetUp() override
    {
        ForwardRenderLoopTest::SetUp();
        DeviceCaps& caps = GetDeviceCaps();
        caps.hasRenderTextures = true;
        caps.npotRenderTextureSupport = 2;
        caps.videoMemoryMB = 512.0f;
        caps.maxRenderBufferSize = 4096;
        caps.maxCubeMapSize = 2048;
        caps.hasNativeShadowMaps = false;
        caps.hasRenderToCubemap = true;
        caps.renderLoopFlagA = false;
        for (bool& supported : caps.renderTargetFormatSupported)
            supported = true;
        ::CreateTemporaryRenderTexturePool();
        m_Caster = MakeMaterialWithPasses(2000, " Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Lighting Off }")
                       ->GetInstanceID();
        // This pass has no LightMode tag, so a node with this material is a shadow-casting
        // renderer that still has nothing to draw into a map.
        m_NoCaster = MakeMaterialWithPasses(2000, " Pass { Lighting Off }")->GetInstanceID();
        // A camera at (0, 1, 0) looking down +z; shadows out to 15.
        ShadowCameraInfo camera;
        Matrix4x4f view, translate;
        camera.projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        // View space looks down -z, hence the flip. Moving by -1 in y first puts the camera at the
        // origin, so the world point (0, 1, 5) becomes (0, 0, -5).
        view.SetScale(Vector3f(1, 1, -1));
        translate.SetTranslate(Vector3f(0, -1, 0));
        view *= translate;
        view.Invert(camera.cameraToWorld);
        MultiplyMatrices4x4(camera.projection, view, camera.worldToClip);
        // Position, forward and the clip planes repeat what the matrices already hold, so a change
        // to one must be made to the other as well.
        camera.position = Vector3f(0, 1, 0);
        camera.forward = Vector3f(0, 0, 1);
        camera.nearClip = 0.3f;
        camera.farClip = 100.0f;
        camera.qualityShadowDistance = 15.0f;
        camera.pixelWidth = 640;
        camera.pixelHeight = 480;
        SetupShadowCullData(camera, data);
        // A thin floor slab with its top at y = 0. It runs to z = 20, past the shadow distance of
        // 15.
        receivers = MinMaxAABB(Vector3f(-10, -0.1f, 0), Vector3f(10, 0, 20));
    }
    void TearDown() override
    {
        // The active target is dropped before the pool destroys its textures, so no destroyed
        // texture stays bound. The base fixture, set up first, is torn down last.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        GetTemporaryRenderTexturePool()->DestroyAll();
        ::DestroyTemporaryRenderTexturePool();
        ForwardRenderLoopTest::TearDown();
    }

    // A shadow-casting renderer with the given material at a position, as a scene node.
    TestRenderer& AddNode(int id, const Vector3f& position, bool casterMaterial = true)
    {
        // Held by pointer so that the renderer's address survives growth of the vector: the scene
        // nodes and the returned references point at it.
        m_Renderers.emplace_back(new TestRenderer(id, draws));
        TestRenderer& renderer = *m_Renderers.back();
        renderer.materials = {casterMaterial ? m_Caster : m_NoCaster};
        renderer.SetCastShadows(true);
        SceneNode node;
        node.renderer = &renderer;
        m_Nodes.push_back(node);
        // Nodes and bounds grow together: element i of one belongs to element i of the other, and
        // Scene() passes a single count for both.
        m_Bounds.push_back(AABB(position, Vector3f(0.5f, 0.5f, 0.5f)));
        Matrix4x4f world;
        world.SetTranslate(position);
        // The local box sits at the origin and the matrix only moves it, so it agrees with the
        // world box stored above.
        renderer.SetTransformInfo(world, AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
        return renderer;
    }
    // A node whose renderer's own box, turned and placed by its world matrix, has the given world box.
    TestRenderer& AddTurnedNode(int id, const Matrix4x4f& world, const AABB& local)
    {
        // AddNode records an unturned box of half size 0.5 first; the renderer's transform and the
        // last bounds entry are then both replaced, which keeps them in step.
        TestRenderer& renderer = AddNode(id, world.GetPosition());
        renderer.SetTransformInfo(world, local);
        AABB bounds;
        TransformAABB(local, world, bounds);
        m_Bounds.back() = bounds;
        return renderer;
    }
    SceneCullingParameters Scene()
    {
        // The returned parameters borrow the vectors' storage. Adding a node may reallocate it, so
        // fetch the scene after the last AddNode.
        SceneCullingParameters scene;
        scene.nodeGroups[0].nodes = m_Nodes.data();
        scene.nodeGroups[0].bounds = m_Bounds.data();
        scene.nodeGroups[0].count = static_cast<int32_t>(m_Nodes.size());
        return scene;
    }
    static Light MakeLight(int type, const Vector3f& position, const Vector3f& forward)
    {
        Light light;
        light.type = type;
        light.position = position;
        light.forward = forward;
        light.shadowType = kShadowHard;
        // Range 10 and a spot angle of 60 degrees decide which casters and receivers the local
        // lights of these tests can reach.
        light.range = 10.0f;
        light.spotAngle = 60.0f;
        light.Refresh();
        return light;
    }
    static ActiveLight Active(Light& light)
    {
        ActiveLight active;
        // Stores a pointer to the caller's light, which must outlive the result.
        active.light = &light;
        active.type = light.type;
        active.screenRect = Rectf(0, 0, 0.5f, 0.5f);
        return active;
    }
    std::vector<int> DrawnRenderers() const
    {
        std::vector<int> ids;
        for (const Draw& draw : draws)
            ids.push_back(draw.renderer);
        // Sorted so the expectations don't depend on draw order. Duplicates stay, so a caster
        // drawn twice appears twice.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    ShadowCullData data;
    MinMaxAABB receivers;

    // In the order of the AddNode calls, which lets tests recognise a culled candidate by
    // comparing addresses.
    std::vector<std::unique_ptr<TestRenderer>> m_Renderers;

private:
    int32_t m_Caster = 0;
    int32_t m_NoCaster = 0;
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
};

TEST_F(ShadowMapRendererTest, ADirectionalMapDrawsTheCastersThatReachTheViewWithTheirCasterPass)
{
    AddNode(1, Vector3f(0, 0.5f, 5));           // in view
    AddNode(2, Vector3f(0, 8, 5));              // above the view, up-light of it
    AddNode(3, Vector3f(60, 0.5f, 5));          // far to the side
    AddNode(4, Vector3f(1, 0.5f, 6), false);    // no shadow caster pass
    // The light drops 1 for each 0.01 it moves forward, so the caster at height 8 throws its
    // shadow to about z = 5.08, within the shadow distance.
    Light light = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.01f));
    Matrix4x4f matrices[4];
    RenderTexture* map = RenderShadowMap(data, Active(light), receivers, Scene(), ~0u, matrices);
    ASSERT_NE(map, nullptr);
    // 640 * 3.8 is 2432, and the next power of two is 4096; the 512 expected here is an eighth of
    // that.
    EXPECT_EQ(map->GetDataWidth(), 512) << "640 x 3.8 rounds up to 4096; without a quality level, low resolution";
    EXPECT_EQ(DrawnRenderers(), (std::vector<int>{1, 2}));
    // The floor under the first caster lands inside the map.
    const Vector3f texture = matrices[0].MultiplyPoint3(Vector3f(0, 0, 5));
    EXPECT_GT(texture.x, 0.0f);
    EXPECT_LT(texture.x, 1.0f);
    EXPECT_GT(texture.y, 0.0f);
    EXPECT_LT(texture.y, 1.0f);
    // One cascade keeps a one-texel border.
    const auto viewports = device.CallsNamed("SetViewport");
    ASSERT_FALSE(viewports.empty());
    // The viewport starts at texel 1 and is two narrower than the map, 510 of 512, which leaves
    // one texel free on either side.
    EXPECT_EQ(viewports.back().ints[0], 1);
    EXPECT_EQ(viewports.back().ints[2], map->GetDataWidth() - 2);
}

TEST_F(ShadowMapRendererTest, EachCastersOwnValuesReachOnlyItsDrawsAndEndWithTheMap)
{
    // The material's own red is 1, unlike either block's value, so a draw that missed its block
    // would show up.
    Material* tinted = MakeMaterialFromText(
        2000, "Properties { _Color (\"Color\", Color) = (1, 0, 0, 1) } SubShader { Pass { Tags { \"LightMode\" = "
              "\"ShadowCaster\" } Lighting Off Color [_Color] } }");
    const float reds[2] = {0.25f, 0.5f};
    CustomPropertyBlock blocks[2];
    for (int i = 0; i < 2; ++i)
    {
        TestRenderer& renderer = AddNode(i + 1, Vector3f(float(i), 0.5f, 5.0f + float(i)));
        renderer.materials = {tinted->GetInstanceID()};
        const float color[4] = {reds[i], 0, 0, 1};
        blocks[i].AddVector(Tintforge::GetPropertyID("_Color"), color);
        renderer.SetCustomProperties(&blocks[i]);
        // Refreshed once the block is filled and attached, so the hash belongs to the values the
        // renderer will draw with.
        renderer.UpdateCustomPropertiesHash();
    }
    Light light = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.01f));
    Matrix4x4f matrices[4];
    ASSERT_NE(RenderShadowMap(data, Active(light), receivers, Scene(), ~0u, matrices), nullptr);
    ASSERT_EQ(DrawnRenderers(), (std::vector<int>{1, 2}));
    for (const Draw& draw : draws)
        EXPECT_FLOAT_EQ(draw.passRed, reds[draw.renderer - 1]) << "renderer " << draw.renderer;
    EXPECT_FALSE(device.HasMaterialPropertyOverrides()) << "nothing carries over past the map";
    EXPECT_FLOAT_EQ(tinted->GetColor(Tintforge::GetPropertyID("_Color")).r, 1.0f) << "the material is unchanged";
    // The blocks are locals and die with this test, while the renderers live on in the fixture, so
    // the pointers are cleared first.
    for (auto& renderer : m_Renderers)
        renderer->SetCustomProperties(nullptr);
}

TEST_F(ShadowMapRendererTest, CastersWithBlocksOfEqualValuesUnderOtherNamesSetThePassUpAgain)
{
    TestRenderer& tinted = AddNode(1, Vector3f(0, 0.5f, 5));
    TestRenderer& other = AddNode(2, Vector3f(1, 0.5f, 6));
    CustomPropertyBlock tintedBlock, otherBlock;
    // The blocks hold equal values under different property names. If pass setup were reused on
    // the values alone, the second caster would keep the first one's red of 0 and not show 1.
    GiveEqualValueBlocks("Tags { \"LightMode\" = \"ShadowCaster\" }", tinted, other, tintedBlock, otherBlock);
    Light light = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.01f));
    Matrix4x4f matrices[4];
    ASSERT_NE(RenderShadowMap(data, Active(light), receivers, Scene(), ~0u, matrices), nullptr);
    ASSERT_EQ(DrawnRenderers(), (std::vector<int>{1, 2}));
    for (const Draw& draw : draws)
        EXPECT_EQ(draw.passRed, draw.renderer == 1 ? 0.0f : 1.0f)
            << "renderer " << draw.renderer << ": its block's colour, else the material's own";
    tinted.SetCustomProperties(nullptr);
    other.SetCustomProperties(nullptr);
}

TEST_F(ShadowMapRendererTest, NoCastersNoReceiversOrADegenerateLightGiveNoMap)
{
    Light light = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0));
    Matrix4x4f matrices[4];
    EXPECT_EQ(RenderShadowMap(data, Active(light), receivers, Scene(), ~0u, matrices), nullptr) << "no casters";
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 0u) << "the texture went back to the pool";
    // From here on there is a caster in view, so a null result comes from the receivers or the
    // light and not from an empty scene.
    AddNode(1, Vector3f(0, 0.5f, 5));
    EXPECT_EQ(RenderShadowMap(data, Active(light), MinMaxAABB(), Scene(), ~0u, matrices), nullptr) << "no receivers";
    Light zeroRange = MakeLight(kLightPoint, Vector3f(0, 3, 5), Vector3f(0, 0, 1));
    // A point light without range encloses nothing, and the NaN position below yields no usable
    // bounds; both have to end in a null map and not in a broken projection.
    zeroRange.range = 0.0f;
    EXPECT_EQ(RenderShadowMap(data, Active(zeroRange), receivers, Scene(), ~0u, matrices), nullptr);
    Light nan = MakeLight(kLightSpot, Vector3f(0, 3, 5), Vector3f(0, -1, 0));
    nan.position.x = std::nanf("");
    EXPECT_EQ(RenderShadowMap(data, Active(nan), receivers, Scene(), ~0u, matrices), nullptr);
    // Covers all four calls above: none of them drew a caster before giving up.
    EXPECT_TRUE(draws.empty());
}

TEST_F(ShadowMapRendererTest, APointLightDrawsSixFacesAndEachCasterOnlyWhereItReaches)
{
    // The box spans x from 1.5 to 2.5 off the light but just 0.5 to either side in y and z, so it
    // fits wholly in the 90 degree view of one face. The second caster is 35 away, against a range
    // of 10.
    AddNode(1, Vector3f(2, 1, 5));   // +x of the light
    AddNode(2, Vector3f(0, 1, 40));  // beyond the range
    Light light = MakeLight(kLightPoint, Vector3f(0, 1, 5), Vector3f(0, 0, 1));
    Matrix4x4f matrices[4];
    // Drops the calls recorded so far, so the count of clears below belongs to this map alone: one
    // per face, including the five faces without a caster.
    device.calls.clear();
    RenderTexture* map = RenderShadowMap(data, Active(light), receivers, Scene(), ~0u, matrices);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(device.CallsNamed("Clear").size(), 6u);
    EXPECT_EQ(DrawnRenderers(), (std::vector<int>{1})) << "once, into the +x face";
    EXPECT_EQ(map->GetDataWidth(), map->GetDataHeight());
}

TEST_F(ShadowMapRendererTest, ASpotLightDrawsTheCastersInsideItsCone)
{
    AddNode(1, Vector3f(0, 1, 5));   // below the light
    AddNode(2, Vector3f(0, 8, 5));   // above it
    Light light = MakeLight(kLightSpot, Vector3f(0, 5, 5), Vector3f(0, -1, 0));
    Matrix4x4f matrices[4];
    RenderTexture* map = RenderShadowMap(data, Active(light), receivers, Scene(), ~0u, matrices);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(DrawnRenderers(), (std::vector<int>{1}));
    // The point under the light is the centre of the map, deeper than the caster.
    Vector3f floor, caster;
    ASSERT_TRUE(matrices[0].PerspectiveMultiplyPoint3(Vector3f(0, 0, 5), floor));
    // 1.5 is the top of the caster: its centre at 1 plus the half size of 0.5. The floor below it
    // must come out with the larger depth.
    ASSERT_TRUE(matrices[0].PerspectiveMultiplyPoint3(Vector3f(0, 1.5f, 5), caster));
    EXPECT_NEAR(floor.x, 0.5f, 1e-4f);
    EXPECT_NEAR(floor.y, 0.5f, 1e-4f);
    EXPECT_GT(floor.z, caster.z);
}

TEST_F(ShadowMapRendererTest, ASpotLightLeavesOutATurnedCasterWhoseWorldBoxAloneReachesItsCone)
{
    // A plank turned 45 degrees beside the cone: its world box crosses the cone, the plank does not.
    Matrix4x4f turned;
    // The plank's upper end lies near (1.67, 3.83). There the cone, 1.17 below the light, is about
    // 0.68 wide to each side, so the plank stays outside. Its world box also has a corner near
    // (1.6, -1.9), where the cone is almost 4 wide.
    turned.SetTRS(Vector3f(4.5f, 1, 5), AxisAngleToQuaternion(Vector3f(0, 0, 1), -0.78539816f), Vector3f(1, 1, 1));
    AddTurnedNode(1, turned, AABB(Vector3f(0, 0, 0), Vector3f(4, 0.1f, 0.1f)));
    // The same plank turned the other way reaches into the cone.
    Matrix4x4f reaching;
    // Turned this way the lower end lies near (-0.33, -1.83), almost under the light and well
    // inside the cone.
    reaching.SetTRS(Vector3f(2.5f, 1, 5), AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.78539816f), Vector3f(1, 1, 1));
    AddTurnedNode(2, reaching, AABB(Vector3f(0, 0, 0), Vector3f(4, 0.1f, 0.1f)));
    AddNode(3, Vector3f(0, 1, 5));
    Light light = MakeLight(kLightSpot, Vector3f(0, 5, 5), Vector3f(0, -1, 0));
    std::vector<ShadowCasterCandidate> candidates;
    CullShadowCasters(light, data, Scene(), false, ~0u, candidates);
    std::vector<int> kept;
    for (const ShadowCasterCandidate& candidate : candidates)
        kept.push_back(static_cast<const TestRenderer*>(candidate.node->renderer) == m_Renderers[0].get()   ? 1
                       : static_cast<const TestRenderer*>(candidate.node->renderer) == m_Renderers[1].get() ? 2
                                                                                                           : 3);
    // Compared unsorted, so the candidates are also expected in the order of their nodes.
    EXPECT_EQ(kept, (std::vector<int>{2, 3}));
}

TEST_F(ShadowMapRendererTest, WithOcclusionDataADirectionalLightCastsOnlyWhatTheOcclusionQueryKeeps)
{
    AddNode(1, Vector3f(0, 0.5f, 5));
    AddNode(2, Vector3f(1, 0.5f, 6));
    AddNode(3, Vector3f(-1, 0.5f, 6));
    ScriptedOcclusionRuntime runtime;
    // The scripted runtime is a local of this test, so the previous one must be back in place
    // before it goes out of scope.
    OcclusionRuntime* saved = GetOcclusionRuntime();
    SetOcclusionRuntime(&runtime);
    // These are node indices, not renderer ids: 0 and 2 are the renderers with ids 1 and 3.
    runtime.staticShadowCasters = {0, 2};
    CameraCullOutput cameraOutput;
    // No OcclusionQuery is constructed behind these bytes; they just provide an aligned, non-null
    // pointer, so nothing on this path may read it as a real query.
    alignas(16) unsigned char queryStorage[16] = {};
    SceneCullingParameters scene = Scene();
    scene.cullingMask = ~0u;
    scene.useOcclusionForShadowCasters = true;
    scene.cullOutput = &cameraOutput;
    scene.occlusionQuery = reinterpret_cast<OcclusionQuery*>(queryStorage);
    Light light = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.01f));
    std::vector<ShadowCasterCandidate> candidates;
    CullShadowCasters(light, data, scene, false, ~0u, candidates);
    std::vector<int> kept;
    for (const ShadowCasterCandidate& candidate : candidates)
        kept.push_back(static_cast<const TestRenderer*>(candidate.node->renderer) == m_Renderers[0].get() ? 1
                       : static_cast<const TestRenderer*>(candidate.node->renderer) == m_Renderers[2].get() ? 3
                                                                                                           : 2);
    EXPECT_EQ(kept, (std::vector<int>{1, 3}));
    // The runtime receives the light's forward negated: (0, -1, 0.01) becomes (0, 1, -0.01).
    EXPECT_EQ(runtime.lastLightDirection, Vector3f(0, 1, -0.01f)) << "toward the light";

    // Without occlusion for the casters every caster within the planes casts.
    scene.useOcclusionForShadowCasters = false;
    // The vector still holds two candidates from the first call. A size of 3 and not 5 shows that
    // culling replaces its contents.
    CullShadowCasters(light, data, scene, false, ~0u, candidates);
    EXPECT_EQ(candidates.size(), 3u);
    SetOcclusionRuntime(saved);
}

TEST_F(ShadowMapRendererTest, CastersDrawTheCasterPassOfTheReplacementSubshaderTheirTagValuePicks)
{
    // The Opaque subshader comes second and has its own red, so 0.7 shows a choice by tag value,
    // and 0.6 shows the first subshader being taken.
    Material* replacementMaterial = MakeMaterialFromText(
        2000, "SubShader { Tags { \"RenderType\" = \"Transparent\" } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } "
              "Lighting Off Color (0.6, 0, 0, 1) } } "
              "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } "
              "Lighting Off Color (0.7, 0, 0, 1) } }");
    // Materials that cast nothing of their own.
    const int32_t opaque = MakeMaterialFromText(
        2000, "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Lighting Off } }")->GetInstanceID();
    const int32_t other = MakeMaterialFromText(
        2000, "SubShader { Tags { \"RenderType\" = \"Cutout\" } Pass { Lighting Off } }")->GetInstanceID();
    const int32_t untagged = MakeMaterialFromText(2000, "SubShader { Pass { Lighting Off } }")->GetInstanceID();
    AddNode(1, Vector3f(0, 0.5f, 5)).materials = {opaque};
    AddNode(2, Vector3f(1, 0.5f, 5)).materials = {other};
    AddNode(3, Vector3f(-1, 0.5f, 5)).materials = {untagged};
    Light light = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.01f));
    Matrix4x4f matrices[4];
    data.replacementShader = replacementMaterial->GetShader();
    data.hasReplacementTag = true;
    data.replacementTag = GetShaderTagID("RenderType");
    RenderTexture* map = RenderShadowMap(data, Active(light), receivers, Scene(), ~0u, matrices);
    ASSERT_NE(map, nullptr);
    // The map is the caller's to return. Other tests leave that to DestroyAll in TearDown.
    GetTemporaryRenderTexturePool()->Release(map);
    ASSERT_EQ(DrawnRenderers(), (std::vector<int>{1})) << "only a tag value the replacement carries casts";
    EXPECT_NEAR(draws[0].passRed, 0.7f, 1e-5f);

    // Without a tag every material casts with the replacement's first subshader.
    draws.clear();
    data.hasReplacementTag = false;
    map = RenderShadowMap(data, Active(light), receivers, Scene(), ~0u, matrices);
    ASSERT_NE(map, nullptr);
    GetTemporaryRenderTexturePool()->Release(map);
    EXPECT_EQ(DrawnRenderers(), (std::vector<int>{1, 2, 3}));
    for (const Draw& draw : draws)
        EXPECT_NEAR(draw.passRed, 0.6f, 1e-5f) << "renderer " << draw.renderer;
}

// The forward loop's opaque receivers: which lights render maps, over which bounds, and what their
// passes are given.
class ForwardShadowsTest : public ShadowMapRendererTest
{
protected:
    void SetUp() override
    {
        // The base fixture must run first, because it fills the cull data that is copied into the
        // shadows below. A test that edits data later has to copy it again.
        ShadowMapRendererTest::SetUp();
        m_SavedSource = GetCurrentCameraSource();
        SetCurrentCameraSource(&m_Camera);
        shadows.cull = data;
        shadows.farClip = 100.0f;
        // The two passes have different reds, 0.1 and 0.2, so a draw's colour tells the base pass
        // from the additive one.
        m_Lit = MakeMaterialWithPasses(2000, " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Lighting Off Color (0.1, 0, 0, 1) }"
                                             " Pass { Tags { \"LightMode\" = \"ForwardAdd\" \"ShadowSupport\" = \"true\" } Lighting Off Color (0.2, 0, 0, 1) }")
                    ->GetInstanceID();
    }

    // A visible receiver of the lit material, lit by every active light.
    TestRenderer& AddReceiver(int id, const Vector3f& position, int32_t material = 0)
    {
        // Kept apart from m_Renderers: a receiver becomes a visible entry but not a scene node, so
        // Scene() never offers it as a caster.
        m_Receivers.emplace_back(new TestRenderer(id, draws));
        TestRenderer& renderer = *m_Receivers.back();
        renderer.materials = {material != 0 ? material : m_Lit};
        AddEntry(renderer, position);
        return renderer;
    }
    // The returned reference points into active.lights, and another push may move the list. Tests
    // that keep it, or compare addresses later, reserve room first.
    ActiveLight& AddLight(Light& light, bool main)
    {
        ActiveLight entry = Active(light);
        entry.shadows = true;
        entry.onScreen = true;
        entry.cullingMask = ~0u;
        light.renderMode = kLightRenderImportant;
        // The render mode changed after MakeLight had refreshed the light, so it is refreshed
        // again.
        light.Refresh();
        active.lights.push_back(entry);
        active.hasMainLight = active.hasMainLight || main;
        return active.lights.back();
    }
    void Render()
    {
        // Gives each visible entry all the active lights. Entry i owns the indices from offsets[i]
        // up to offsets[i + 1]; with one entry and two lights the offsets are 0, 2 and the indices
        // 0, 1.
        lists.offsets.clear();
        lists.indices.clear();
        for (size_t i = 0; i < output.visibleEntries.size(); ++i)
        {
            lists.offsets.push_back(static_cast<int32_t>(lists.indices.size()));
            for (size_t k = 0; k < active.lights.size(); ++k)
                lists.indices.push_back(static_cast<int32_t>(k));
        }
        // The closing offset ends the last entry's range, so there is always one offset more than
        // there are entries.
        lists.offsets.push_back(static_cast<int32_t>(lists.indices.size()));
        RenderView view = ViewAlongZ(false);
        view.activeLights = &active;
        view.objectLights = &lists;
        view.shadows = &shadows;
        // Counts how often the loop asks for its own target back, which it has to do after drawing
        // into a shadow map. The lambda captures nothing, so the counter travels through
        // rebindData.
        view.rebindTarget = [](void* count) { ++*static_cast<int*>(count); };
        view.rebindData = &rebinds;
        output.sceneCullParameters = Scene();
        RenderForwardScene(view, output);
    }

    void TearDown() override
    {
        SetCurrentCameraSource(m_SavedSource);
        ShadowMapRendererTest::TearDown();
    }

    ForwardShadows shadows;
    ActiveLightList active;
    ObjectLightLists lists;
    int rebinds = 0;

private:
    // The 100 is the size the collector test expects of the screen shadow texture.
    FixedCameraSource m_Camera{100};
    CurrentCameraSource* m_SavedSource = nullptr;
    int32_t m_Lit = 0;
    std::vector<std::unique_ptr<TestRenderer>> m_Receivers;
};

TEST_F(ForwardShadowsTest, TheMainLightsMapCoversItsReceiversAndReachesTheirBasePasses)
{
    AddNode(1, Vector3f(0, 0.5f, 5));
    AddReceiver(10, Vector3f(0, 0, 5));
    AddReceiver(11, Vector3f(3, 0, 5)).SetReceiveShadows(false);
    AddReceiver(12, Vector3f(0, 0, 50));  // beyond the shadow distance
    Light sun = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.01f));
    // Without the reserve, a further AddLight could move the list and leave main dangling.
    active.lights.reserve(4);
    const ActiveLight& main = AddLight(sun, true);

    Render();
    ASSERT_EQ(shadows.main.light, &main);
    ASSERT_NE(shadows.main.texture, nullptr);
    EXPECT_EQ(rebinds, 1);
    // Only the receiving entry in range, grown by 0.01.
    EXPECT_NEAR(shadows.main.receiverBounds.min.x, -0.51f, 1e-5f);
    // The receiver at 0 reaches 0.5, plus 0.01. Had the entry at x = 3 been counted although it
    // takes no shadows, this would be 3.51.
    EXPECT_NEAR(shadows.main.receiverBounds.max.x, 0.51f, 1e-5f);
    EXPECT_NEAR(shadows.main.receiverBounds.max.z, 5.51f, 1e-5f);
    // The caster into the map first, then the scene.
    ASSERT_EQ(draws.size(), 4u);
    // The four draws are one caster and three base passes: entries that take no shadow or lie
    // beyond the distance are still drawn in the scene.
    EXPECT_EQ(draws[0].renderer, 1);
    const Tintforge::TexEnv* map =
        Tintforge::GetGlobalProperties().GetTexEnv(Tintforge::GetPropertyID("_ShadowMapTexture"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetAttachedTexture(), shadows.main.texture);
    // The property's index carries tag bits that mark it as built in; masking them off leaves the
    // slot in the device's matrix parameters.
    const unsigned world2Shadow =
        Tintforge::GetPropertyID("_World2Shadow").index & ~static_cast<unsigned>(kShaderPropertyBuiltinTagMask);
    const Matrix4x4f& bound = device.GetBuiltinParamValues().GetMatrixParam(static_cast<int>(world2Shadow));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bound.m_Data[i], shadows.main.worldToShadow[0].m_Data[i]);
    EXPECT_TRUE(GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex("SHADOWS_OFF")))
        << "the shadow keywords end off";

    // The map has to stay taken while the scene is drawn, since its passes sample it, so giving it
    // back is a separate step after rendering.
    ReleaseForwardShadowMaps(shadows);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 0u);
}

TEST_F(ForwardShadowsTest, WithTheScreenSpaceCollectorTheMainLightEndsAsAScreenTextureOfItsReceivers)
{
    GetDeviceCaps().renderLoopFlagA = true;
    shadows.screenSpace = true;
    AddNode(1, Vector3f(0, 0.5f, 5));
    const int32_t collecting =
        MakeMaterialWithPasses(2000, " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Lighting Off Color (0.1, 0, 0, 1) }"
                                     " Pass { Tags { \"LightMode\" = \"ShadowCollector\" } Lighting Off Color (0.7, 0, 0, 1) }")
            ->GetInstanceID();
    AddReceiver(10, Vector3f(0, 0, 5), collecting);
    AddReceiver(11, Vector3f(3, 0, 5), collecting).SetReceiveShadows(false);
    Light sun = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0.01f));
    active.lights.reserve(4);
    AddLight(sun, true);

    Render();
    ASSERT_NE(shadows.main.texture, nullptr);
    EXPECT_EQ(shadows.main.texture->GetDataWidth(), 100) << "the camera's size, not the map's";
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 1u) << "the map went back";
    // The caster into the map, both receivers in range into the screen texture (a receiver that
    // takes no shadows still hides what is behind it), then the scene.
    std::vector<std::pair<int, float>> passes;
    // Rounding to one decimal lets the reds be compared exactly as part of a pair.
    for (const Draw& draw : draws)
        passes.emplace_back(draw.renderer, std::round(draw.passRed * 10.0f) / 10.0f);
    ASSERT_EQ(passes.size(), 5u);
    EXPECT_EQ(passes[0].first, 1);
    EXPECT_EQ(passes[1], std::make_pair(10, 0.7f));
    EXPECT_EQ(passes[2], std::make_pair(11, 0.7f));
    // Just the colour is checked here, so the order of the two receivers in the scene stays open.
    EXPECT_FLOAT_EQ(passes[3].second, 0.1f);
    const Tintforge::TexEnv* map =
        Tintforge::GetGlobalProperties().GetTexEnv(Tintforge::GetPropertyID("_ShadowMapTexture"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetAttachedTexture(), shadows.main.texture);
    ReleaseForwardShadowMaps(shadows);
}

TEST_F(ForwardShadowsTest, LocalLightsCastForAdditivePassesWithinTheShadowDistanceOnly)
{
    AddNode(1, Vector3f(0, 1, 5));
    AddReceiver(10, Vector3f(0, 0, 5));
    Light spot = MakeLight(kLightSpot, Vector3f(0, 5, 5), Vector3f(0, -1, 0));
    Light distant = MakeLight(kLightSpot, Vector3f(0, 5, 40), Vector3f(0, -1, 0));
    active.lights.reserve(4);
    const ActiveLight& near = AddLight(spot, false);
    AddLight(distant, false);

    Render();
    ASSERT_EQ(shadows.locals.size(), 1u) << "the light 40 ahead with range 10 is beyond the distance of 15";
    EXPECT_EQ(shadows.locals[0].light, &near);
    ASSERT_NE(shadows.locals[0].texture, nullptr);
    EXPECT_EQ(shadows.main.light, nullptr);
    // The caster, then the receiver's base pass and one additive pass per light.
    std::vector<int> renderers;
    for (const Draw& draw : draws)
        renderers.push_back(draw.renderer);
    // The distant light still gets its additive pass, without a map: one caster, one base pass and
    // two additive passes.
    EXPECT_EQ(renderers, (std::vector<int>{1, 10, 10, 10}));
    ReleaseForwardShadowMaps(shadows);
}

TEST_F(ForwardShadowsTest, TransparentItemsAndPassesWithoutShadowSupportRenderNoMap)
{
    AddNode(1, Vector3f(0, 1, 5));
    // Each receiver lacks a different condition: this one supports shadows but is in the
    // transparent queue at 3000, the next is opaque but its additive pass has no ShadowSupport
    // tag.
    const int32_t transparent =
        MakeMaterialWithPasses(3000, " Pass { Tags { \"LightMode\" = \"ForwardAdd\" \"ShadowSupport\" = \"true\" } }")
            ->GetInstanceID();
    const int32_t plainAdditive =
        MakeMaterialWithPasses(2000, " Pass { Tags { \"LightMode\" = \"ForwardAdd\" } }")->GetInstanceID();
    AddReceiver(10, Vector3f(0, 0, 5), transparent);
    AddReceiver(11, Vector3f(1, 0, 5), plainAdditive);
    Light spot = MakeLight(kLightSpot, Vector3f(0, 5, 5), Vector3f(0, -1, 0));
    active.lights.reserve(4);
    AddLight(spot, false);

    Render();
    EXPECT_FALSE(shadows.IsRequested());
    // With no map drawn the loop never left its target, so it has no reason to bind it again.
    EXPECT_EQ(rebinds, 0);
    for (const Draw& draw : draws)
        EXPECT_NE(draw.renderer, 1) << "no caster drawn";
}
}  // namespace

namespace
{
TEST_F(ShadowMapRendererTest, WithTheCollectorThePrepassScreenShadowsStandInForTheMainLightsMap)
{
    AddNode(1, Vector3f(0, 1, 5));
    Light sun = MakeLight(kLightDirectional, Vector3f(0, 10, 0), Vector3f(0, -1, 0));
    const ActiveLight active = Active(sun);
    TemporaryRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    // Taken by the test itself, so the pool's count starts at 1 and should be back at 1 after each
    // round.
    RenderTexture* collected = pool.Get(64, 64, 0, kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
    ASSERT_NE(collected, nullptr);
    const SceneCullingParameters scene = Scene();
    for (const bool collector : {true, false})
    {
        SCOPED_TRACE(collector);
        // Cleared per round, so whether draws is empty speaks for this round alone.
        draws.clear();
        ForwardShadows shadows;
        shadows.cull = data;
        shadows.screenSpace = collector;
        shadows.screenShadow = collected;
        shadows.main.light = &active;
        shadows.main.receiverBounds = receivers;
        RenderForwardShadowMaps(shadows, scene);
        // With the collector no map is rendered; without it the loop renders the light's own.
        EXPECT_EQ(shadows.main.texture == collected, collector);
        EXPECT_EQ(draws.empty(), collector);
        // In the collector round the main texture is the collected one, and releasing must leave
        // it alone; in the other round the light's own map goes back. Either way the count returns
        // to 1.
        ReleaseForwardShadowMaps(shadows);
        EXPECT_EQ(pool.GetTakenCount(), 1u) << "the pre-pass's texture stays taken for it to release";
    }
    pool.Release(collected);
}
}  // namespace
