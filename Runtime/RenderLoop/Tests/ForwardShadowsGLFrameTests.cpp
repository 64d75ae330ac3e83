// Forward shadows drawn headless on Mesa through the OpenGL ES 2.0 device,
// which has no native shadow sampling: the receiver's program compares the
// depth map by hand. A box before a wall throws a directional light's shadow
// where worked out by hand; a wall beyond the shadow distance is lit fully.

#include <cmath>

#include "Runtime/Camera/SceneNode.h"
#include "Runtime/RenderLoop/ForwardShadows.h"
#include "Runtime/RenderLoop/Tests/GLQuadRenderer.h"
#include "Runtime/RenderLoop/Tests/HeadlessFrameDevice.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"

using namespace renderlooptest;

namespace
{
constexpr int kFrameSize = 32;

// White where lit, black where the map holds something nearer the light; white throughout in the
// variant without shadows.
const char kReceiver[] = R"(SubShader { Pass { Tags { "LightMode" = "ForwardBase" }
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
" SetTexture [_ShadowMapTexture] 2D } } } })";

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
            GTEST_SKIP() << failure;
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

    HeadlessFrameDevice m_Frame;
    testsupport::HeadlessGLContext* m_Context = nullptr;
    GfxDevice* m_Gles = nullptr;
};

TEST_F(ForwardShadowsGLFrameTest, ABoxThrowsADirectionalShadowOnAWallWhereWorkedOutByHandWithinTheShadowDistance)
{
    // The player's shell reports the memory the map budget reads; tests have no shell.
    GetDeviceCaps().videoMemoryMB = 512.0f;
    // A wall over the whole view at z 10 and a box face half a unit before it.
    QuadRenderer wall(-1, 1, -1, 1), box(-0.5f, 0, -0.5f, 0.5f);
    wall.material = MakeMaterialFromText(2000, kReceiver)->GetInstanceID();
    box.material = MakeMaterialFromText(2000, kCaster)->GetInstanceID();
    box.SetCastShadows(true);
    box.SetWorldTranslation(Vector3f(0, 0, 9.5f));
    box.SetReceiveShadows(false);
    AddEntryAt(wall, 10.0f, AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 0.01f)));
    AddEntryAt(box, 9.5f, AABB(Vector3f(-0.25f, 0, 9.5f), Vector3f(0.25f, 0.5f, 0.01f)));
    SceneNode node;
    node.renderer = &box;
    AABB boxBounds = output.visibleEntries[1].worldBounds;
    output.sceneCullParameters.nodeGroups[0].nodes = &node;
    output.sceneCullParameters.nodeGroups[0].bounds = &boxBounds;
    output.sceneCullParameters.nodeGroups[0].count = 1;

    // The light travels along (1, 0, 1): the box's shadow lands half a unit to its right.
    Light sun;
    sun.type = kLightDirectional;
    sun.forward = Vector3f(1, 0, 1) / std::sqrt(2.0f);
    sun.shadowType = kShadowHard;
    sun.shadowBias = 0.0f;
    sun.renderMode = kLightRenderImportant;
    sun.Refresh();
    ActiveLightList active;
    ActiveLight entry;
    entry.light = &sun;
    entry.type = kLightDirectional;
    entry.shadows = true;
    entry.onScreen = true;
    entry.cullingMask = ~0u;
    entry.screenRect = Rectf(0, 0, 1, 1);
    active.lights.push_back(entry);
    active.hasMainLight = true;
    active.directionalCount = 1;
    ObjectLightLists lists;
    lists.offsets = {0, 1, 2};
    lists.indices = {0, 0};

    // Shadows out to 11 reach the wall at 10; out to 9 they do not, and the wall is lit throughout.
    for (const float distance : {11.0f, 9.0f})
    {
        SCOPED_TRACE(distance);
        const bool inRange = distance > 10.0f;
        ForwardShadows shadows;
        shadows.cull = MakeCullData(distance);
        shadows.farClip = 100.0f;
        RenderView view;
        view.worldToCamera.SetScale(Vector3f(1, 1, -1));
        view.sortByViewDepth = true;
        view.activeLights = &active;
        view.objectLights = &lists;
        view.shadows = &shadows;
        view.rebindTarget = Rebind;
        view.rebindData = m_Gles;
        SetCamera(*m_Gles);
        m_Gles->Clear(kClearAll, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
        RenderForwardScene(view, output);
        EXPECT_EQ(shadows.main.texture != nullptr, inRange);

        // By hand, 16 pixels a unit: the box covers columns 8 to 15 and rows 8 to 23 (grey); its
        // shadow the same rows in columns 16 to 23 (black); the rest of the wall is lit (white).
        // Pixels on the shadow's left and right edges may go either way with the map's texels.
        const std::vector<uint8_t> frame = m_Context->ReadPixels(0, 0, kFrameSize, kFrameSize);
        ASSERT_EQ(frame.size(), size_t(kFrameSize * kFrameSize * 4));
        int mismatches = 0;
        for (int y = 0; y < kFrameSize; ++y)
            for (int x = 0; x < kFrameSize; ++x)
            {
                const bool rows = y >= 8 && y < 24;
                const bool isBox = rows && x >= 8 && x < 16;
                const bool isShadow = inRange && rows && x >= 16 && x < 24;
                if (inRange && rows && (x == 16 || x == 23 || x == 24))
                    continue;
                const int expected = isBox ? 128 : isShadow ? 0 : 255;
                const int red = frame[(size_t(y) * kFrameSize + size_t(x)) * 4];
                if (std::abs(red - expected) > 2 && ++mismatches <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << red << ", expected " << expected;
            }
        EXPECT_EQ(mismatches, 0);
        ReleaseForwardShadowMaps(shadows);
    }
}
}  // namespace
