// Forward shadows drawn headless on Mesa through the OpenGL ES 2.0 device,
// which has no native shadow sampling: the receiver's program compares the
// depth map by hand. A box before a wall throws a directional light's shadow
// where worked out by hand; a wall beyond the shadow distance is lit fully.

#include <cmath>
#include <string>

#include "Runtime/Camera/SceneNode.h"
#include "Runtime/RenderLoop/ForwardShadows.h"
#include "Runtime/RenderLoop/Tests/GLQuadRenderer.h"
#include "Runtime/RenderLoop/Tests/HeadlessFrameDevice.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "TestSupport/RequireGL.h"

using namespace renderlooptest;

namespace
{
constexpr int kFrameSize = 32;

// White where lit, black where the map holds something nearer the light; white throughout in the
// variant without shadows.
const std::string kShadowPrograms = R"(
    Program "vp" {
        SubProgram "gles " { Keywords { "SHADOWS_OFF" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0); }
#endif
" }
        SubProgram "gles " { Keywords { "SHADOWS_DEPTH" } "!!GLES
varying highp vec4 vShadow;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; vShadow = _World2Shadow * (_Object2World * _glesVertex); }
#endif
#ifdef FRAGMENT
uniform sampler2D _ShadowMapTexture;
void main() {
    highp vec3 coord = vShadow.xyz / vShadow.w;
    gl_FragColor = coord.z > texture2D(_ShadowMapTexture, coord.xy).r ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0);
}
#endif
" SetTexture [_ShadowMapTexture] 2D } })";

// The comparison in the base pass.
const std::string kReceiver = R"(SubShader { Pass { Tags { "LightMode" = "ForwardBase" } )" + kShadowPrograms + " } }";
// The comparison in an additive pass over a black base pass: white where the light reaches.
const std::string kAdditiveReceiver = R"(SubShader {
    Pass { Tags { "LightMode" = "ForwardBase" } Lighting Off Color (0, 0, 0, 1) }
    Pass { Tags { "LightMode" = "ForwardAdd" } Blend One One ZWrite Off )" + kShadowPrograms + " } }";

// Grey in the scene, depth only into the map.
const char kCaster[] = R"(SubShader {
    Pass { Tags { "LightMode" = "ForwardBase" } Lighting Off Color (0.5, 0.5, 0.5, 1) }
    Pass { Tags { "LightMode" = "ShadowCaster" } Lighting Off } })";

class ForwardShadowsGLFrameTest : public ForwardRenderLoopTest
{
protected:
    void SetUp() override
    {
        ForwardRenderLoopTest::SetUp();
        const std::string failure = m_Frame.Start(kFrameSize);
        if (!failure.empty())
            STOP_WITHOUT_GL() << failure;
        m_Gles = m_Frame.device;
        m_Context = m_Frame.context.get();
        if (!GetDeviceCaps().hasDepthTexture)
            GTEST_SKIP() << "the context has no depth textures";
        ::CreateTemporaryRenderTexturePool();
    }
    void TearDown() override
    {
        if (m_Gles != nullptr)
        {
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            GetTemporaryRenderTexturePool()->DestroyAll();
            ::DestroyTemporaryRenderTexturePool();
        }
        ForwardRenderLoopTest::TearDown();
        m_Frame.Stop();
    }

    void AddEntryAt(QuadRenderer& quad, float z, const AABB& bounds)
    {
        CulledRendererEntry entry;
        entry.worldMatrix.SetTranslate(Vector3f(0, 0, z));
        entry.worldBounds = bounds;
        entry.renderer = &quad;
        entry.inverseScale = 1.0f;
        output.visibleEntries.push_back(entry);
    }

    // The camera at the origin looking down +z, orthographic over [−1, 1] in x and y.
    static void SetCamera(GfxDevice& device)
    {
        Matrix4x4f projection, view;
        projection.SetOrtho(-1, 1, -1, 1, 0.3f, 100.0f);
        view.SetScale(Vector3f(1, 1, -1));
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view);
        device.SetViewport(0, 0, kFrameSize, kFrameSize);
    }
    static void Rebind(void* device)
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        SetCamera(*static_cast<GfxDevice*>(device));
    }
    static ShadowCullData MakeCullData(float shadowDistance)
    {
        ShadowCameraInfo camera;
        Matrix4x4f view;
        camera.projection.SetOrtho(-1, 1, -1, 1, 0.3f, 100.0f);
        camera.orthographic = true;
        view.SetScale(Vector3f(1, 1, -1));
        view.Invert(camera.cameraToWorld);
        MultiplyMatrices4x4(camera.projection, view, camera.worldToClip);
        camera.forward = Vector3f(0, 0, 1);
        camera.nearClip = 0.3f;
        camera.farClip = 100.0f;
        camera.qualityShadowDistance = shadowDistance;
        camera.shadowProjection = 0;
        // A large screen for a fine map.
        camera.pixelWidth = camera.pixelHeight = 512;
        ShadowCullData data;
        SetupShadowCullData(camera, data);
        return data;
    }

    // A wall over the whole view at z 10 receiving, and a grey box face [−0.5, 0] × [−0.5, 0.5] at boxZ
    // casting.
    void PlaceWallAndBox(const std::string& wallShader, float boxZ)
    {
        // The player's shell reports the memory the map budget reads; tests have no shell.
        GetDeviceCaps().videoMemoryMB = 512.0f;
        m_Wall.material = MakeMaterialFromText(2000, wallShader)->GetInstanceID();
        m_Box.material = MakeMaterialFromText(2000, kCaster)->GetInstanceID();
        m_Box.SetCastShadows(true);
        m_Box.SetReceiveShadows(false);
        m_Box.SetWorldTranslation(Vector3f(0, 0, boxZ));
        AddEntryAt(m_Wall, 10.0f, AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 0.01f)));
        AddEntryAt(m_Box, boxZ, AABB(Vector3f(-0.25f, 0, boxZ), Vector3f(0.25f, 0.5f, 0.01f)));
        m_Node.renderer = &m_Box;
        m_NodeBounds = output.visibleEntries[1].worldBounds;
        output.sceneCullParameters.nodeGroups[0].nodes = &m_Node;
        output.sceneCullParameters.nodeGroups[0].bounds = &m_NodeBounds;
        output.sceneCullParameters.nodeGroups[0].count = 1;
    }

    // One frame lit by the light, with shadows out to the distance; the maps stay in shadows.
    std::vector<uint8_t> RenderWith(Light& light, float shadowDistance, ForwardShadows& shadows)
    {
        light.shadowType = kShadowHard;
        light.shadowBias = 0.0f;
        light.renderMode = kLightRenderImportant;
        light.Refresh();
        ActiveLightList active;
        ActiveLight entry;
        entry.light = &light;
        entry.type = light.type;
        entry.shadows = true;
        entry.onScreen = true;
        entry.cullingMask = ~0u;
        entry.screenRect = Rectf(0, 0, 1, 1);
        active.lights.push_back(entry);
        active.hasMainLight = light.type == kLightDirectional;
        active.directionalCount = light.type == kLightDirectional ? 1 : 0;
        active.visibleSpotCount = light.type == kLightSpot ? 1 : 0;
        ObjectLightLists lists;
        lists.offsets = {0, 1, 2};
        lists.indices = {0, 0};

        shadows.cull = MakeCullData(shadowDistance);
        shadows.farClip = 100.0f;
        RenderView view;
        view.worldToCamera.SetScale(Vector3f(1, 1, -1));
        view.sortByViewDepth = true;
        view.cameraRect = Rectf(0, 0, float(kFrameSize), float(kFrameSize));
        view.activeLights = &active;
        view.objectLights = &lists;
        view.shadows = &shadows;
        view.rebindTarget = Rebind;
        view.rebindData = m_Gles;
        SetCamera(*m_Gles);
        m_Gles->Clear(kClearAll, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
        RenderForwardScene(view, output);
        return m_Context->ReadPixels(0, 0, kFrameSize, kFrameSize);
    }

    // Red of every pixel against the expected value (−1: either way), within 2.
    template <class Expected>
    int CountMismatches(const std::vector<uint8_t>& frame, Expected expected)
    {
        int mismatches = 0;
        for (int y = 0; y < kFrameSize; ++y)
            for (int x = 0; x < kFrameSize; ++x)
            {
                const int value = expected(x, y);
                const int red = frame[(size_t(y) * kFrameSize + size_t(x)) * 4];
                if (value >= 0 && std::abs(red - value) > 2 && ++mismatches <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << red << ", expected " << value;
            }
        return mismatches;
    }

    HeadlessFrameDevice m_Frame;
    testsupport::HeadlessGLContext* m_Context = nullptr;
    GfxDevice* m_Gles = nullptr;

private:
    QuadRenderer m_Wall{-1, 1, -1, 1};
    QuadRenderer m_Box{-0.5f, 0, -0.5f, 0.5f};
    SceneNode m_Node;
    AABB m_NodeBounds;
};

TEST_F(ForwardShadowsGLFrameTest, ABoxThrowsADirectionalShadowOnAWallWhereWorkedOutByHandWithinTheShadowDistance)
{
    PlaceWallAndBox(kReceiver, 9.5f);
    // The light travels along (1, 0, 1): the box's shadow lands half a unit to its right.
    Light sun;
    sun.type = kLightDirectional;
    sun.forward = Vector3f(1, 0, 1) / std::sqrt(2.0f);
    // Shadows out to 11 reach the wall at 10; out to 9 they do not, and the wall is lit throughout.
    for (const float distance : {11.0f, 9.0f})
    {
        SCOPED_TRACE(distance);
        const bool inRange = distance > 10.0f;
        ForwardShadows shadows;
        const std::vector<uint8_t> frame = RenderWith(sun, distance, shadows);
        EXPECT_EQ(shadows.main.texture != nullptr, inRange);
        ASSERT_EQ(frame.size(), size_t(kFrameSize * kFrameSize * 4));
        // By hand, 16 pixels a unit: the box covers columns 8 to 15 and rows 8 to 23 (grey); its
        // shadow the same rows in columns 16 to 23 (black); the rest of the wall is lit (white).
        // Pixels on the shadow's left and right edges may go either way with the map's texels.
        EXPECT_EQ(CountMismatches(frame, [inRange](int x, int y) {
                      const bool rows = y >= 8 && y < 24;
                      if (rows && x >= 8 && x < 16)
                          return 128;
                      if (inRange && rows && (x == 16 || x == 23 || x == 24))
                          return -1;
                      return inRange && rows && x >= 16 && x < 24 ? 0 : 255;
                  }),
                  0);
        ReleaseForwardShadowMaps(shadows);
    }
}

TEST_F(ForwardShadowsGLFrameTest, ASpotLightsShadowReachesTheAdditivePassWhereWorkedOutByHand)
{
    PlaceWallAndBox(kAdditiveReceiver, 8.0f);
    // A wide spot at z 6 shining down +z: the box two units from it throws a shadow twice its size
    // on the wall four units from it, over x from −1 to 0 and y from −1 to 1.
    Light spot;
    spot.type = kLightSpot;
    spot.position = Vector3f(0, 0, 6);
    spot.forward = Vector3f(0, 0, 1);
    spot.spotAngle = 120.0f;
    spot.range = 20.0f;
    ForwardShadows shadows;
    const std::vector<uint8_t> frame = RenderWith(spot, 30.0f, shadows);
    ASSERT_EQ(shadows.locals.size(), 1u);
    ASSERT_NE(shadows.locals[0].texture, nullptr);
    ASSERT_EQ(frame.size(), size_t(kFrameSize * kFrameSize * 4));
    // By hand: the grey box in columns 8 to 15, rows 8 to 23; the shadow black over columns 0 to 15
    // elsewhere; the right half lit white. Column 15 and 16 border the shadow.
    EXPECT_EQ(CountMismatches(frame, [](int x, int y) {
                  if (x >= 8 && x < 16 && y >= 8 && y < 24)
                      return 128;
                  if (x == 15 || x == 16)
                      return -1;
                  return x < 16 ? 0 : 255;
              }),
              0);
    ReleaseForwardShadowMaps(shadows);
}
}  // namespace
