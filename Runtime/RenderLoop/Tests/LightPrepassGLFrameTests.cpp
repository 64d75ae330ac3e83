// The light pre-pass drawn headless on Mesa through the OpenGL ES 2.0 device:
// a wall and a box face before a perspective camera write their normals, depth
// and stencil marks, a directional light and a point light kept to the left
// half of the screen are accumulated by the built-in lighting shader, and the
// final pass shows the light buffer; read back and compared with the light
// worked out by hand at every pixel.

#include <cmath>
#include <cstdlib>

#include "Runtime/Camera/SceneNode.h"
#include "Runtime/RenderLoop/ForwardShadows.h"
#include "Runtime/RenderLoop/LightPrepassRenderLoop.h"
#include "Runtime/RenderLoop/Tests/DepthTextureTestFixture.h"
#include "Runtime/RenderLoop/Tests/GLQuadRenderer.h"
#include "Runtime/RenderLoop/Tests/HeadlessFrameDevice.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "TestSupport/RequireGL.h"

using namespace renderlooptest;

namespace
{
constexpr int kPrepassFrameSize = 32;

// Base: the world normal of the quad's front face (local -z), encoded, with a specular power of 64.
// Final: the light buffer decoded from its low-dynamic-range encoding, as the colour.
const char kPrepassSurface[] = R"(SubShader {
    Pass { Tags { "LightMode" = "PrePassBase" }
        Program "vp" { SubProgram "gles " { "!!GLES
varying highp vec3 vNormal;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; vNormal = (_Object2World * vec4(0.0, 0.0, -1.0, 0.0)).xyz; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(normalize(vNormal) * 0.5 + 0.5, 0.5); }
#endif
" } } }
    Pass { Tags { "LightMode" = "PrePassFinal" }
        Program "vp" { SubProgram "gles " { "!!GLES
varying highp vec4 vScreen;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; vScreen = gl_Position; }
#endif
#ifdef FRAGMENT
uniform sampler2D _LightBuffer;
void main() {
    highp vec3 light = -log2(max(texture2D(_LightBuffer, vScreen.xy / vScreen.w * 0.5 + 0.5).rgb, vec3(1e-4)));
    gl_FragColor = vec4(light, 1.0);
}
#endif
" SetTexture [_LightBuffer] 2D } } } })";

class LightPrepassGLFrameTest : public DepthTextureTest
{
protected:
    void PrepareDevice() override
    {
        const std::string failure = m_Frame.Start(kPrepassFrameSize);
        if (!failure.empty())
            STOP_WITHOUT_GL() << failure;
        m_Context = m_Frame.context.get();
        if (!GetDeviceCaps().hasDepthTexture || !GetDeviceCaps().hasStencilWithDepthTexture)
            GTEST_SKIP() << "the context has no depth textures with stencil";
    }
    void SetUp() override
    {
        DepthTextureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GetCameraManager()->SetWindowRect(Rectf(0, 0, kPrepassFrameSize, kPrepassFrameSize));
        // The pre-pass's camera-size textures match the frame.
        m_Fixture = GetCurrentCameraSource();
        SetCurrentCameraSource(&m_Source);
        AddShader(kPrepassLightingShaderText, "Hidden/Internal-PrePassLighting");
        AddShader(kPrepassCollectShadowsShaderText, "Hidden/Internal-PrePassCollectShadows");
        GetDeviceCaps().prePassCapable = true;
    }
    void TearDown() override
    {
        Tintforge::SetPassStencilSwitch(true);
        if (m_Fixture != nullptr)
            SetCurrentCameraSource(m_Fixture);
        DepthTextureTest::TearDown();
        m_Frame.Stop();
    }

    void AddQuad(QuadRenderer& quad, float distance)
    {
        CulledRendererEntry entry;
        entry.worldMatrix.SetTranslate(Vector3f(0, 0, distance));
        entry.worldBounds = AABB(Vector3f(0, 0, distance), Vector3f(10, 10, 0.01f));
        entry.renderer = &quad;
        entry.inverseScale = 1.0f;
        entry.lodFade = 0.999f;
        output.visibleEntries.push_back(entry);
    }

    static ActiveLight Active(Light& light, const Rectf& screenRect)
    {
        light.color = ColorRGBA(0.1f, 0.1f, 0.1f, 1.0f);
        light.Refresh();
        ActiveLight active;
        active.light = &light;
        active.type = light.type;
        active.onScreen = true;
        active.cullingMask = 0xFFFFFFFFu;
        active.screenRect = screenRect;
        // Drawn as a quad over its rectangle.
        active.intersectsNear = active.intersectsFar = true;
        return active;
    }

    // One frame of the pre-pass into a target of the frame's size with depth and stencil, read back.
    std::vector<uint8_t> RenderFrame(const RenderView& view, const ActiveLightList& lights,
                                     const SceneCullingParameters* scene, LightPrepassOutput& result)
    {
        TemporaryRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
        RenderTexture* target = pool.Get(kPrepassFrameSize, kPrepassFrameSize, 2, kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
        if (target == nullptr || !target->Create())
            return {};
        RenderTexture::SetActive(target, 0, -1, 0);
        GfxDevice& device = *GetGfxDevice();
        device.Clear(kClearAll, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
        device.SetProjectionMatrix(camera->GetProjectionMatrix());
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
        camera->SetClearFlags(Camera::kClearNothing);
        std::vector<RenderItem> opaque, transparent, leftovers;
        BuildRenderItems(view, output, opaque, transparent);
        RenderLightPrepass(*camera, target, view, opaque, leftovers, &lights, result, scene);
        EXPECT_TRUE(leftovers.empty());
        RenderTexture::SetActive(target, 0, -1, 0);
        std::vector<uint8_t> frame = m_Context->ReadPixels(0, 0, kPrepassFrameSize, kPrepassFrameSize);
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        pool.Release(target);
        return frame;
    }

    // Red of every pixel against the expected value (−1: either way), within 4.
    template <class Expected>
    int CountMismatches(const std::vector<uint8_t>& frame, Expected expected)
    {
        int mismatches = 0;
        for (int y = 0; y < kPrepassFrameSize; ++y)
            for (int x = 0; x < kPrepassFrameSize; ++x)
            {
                const int value = expected(x, y);
                const int red = frame[(size_t(y) * kPrepassFrameSize + size_t(x)) * 4];
                if (value >= 0 && std::abs(red - value) > 4 && ++mismatches <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << red << ", expected " << value;
            }
        return mismatches;
    }

    HeadlessFrameDevice m_Frame;
    testsupport::HeadlessGLContext* m_Context = nullptr;

private:
    FixedCameraSource m_Source{kPrepassFrameSize};
    CurrentCameraSource* m_Fixture = nullptr;
};

TEST_F(LightPrepassGLFrameTest, AWallAndABoxLitByADirectionalAndAPointLightMatchTheLightWorkedOutByHand)
{
    // The fixture's camera: at the origin looking down +z, 60 degrees high.
    Material* surface = MakeMaterialFromText(2000, kPrepassSurface);
    QuadRenderer wall(-10, 10, -10, 10), box(-1, 1, -1, 1);
    wall.material = box.material = surface->GetInstanceID();
    AddQuad(wall, 10.0f);
    AddQuad(box, 5.0f);
    // A sun shining along +z onto both faces, and a point light at z 2 lighting the left half only.
    Light sun, lamp;
    sun.type = kLightDirectional;
    sun.keyword = kLightKeywordDirectional;
    sun.forward = Vector3f(0, 0, 1);
    lamp.type = kLightPoint;
    lamp.keyword = kLightKeywordPoint;
    lamp.position = Vector3f(0, 0, 2);
    lamp.range = 20.0f;
    ActiveLightList lights;
    lights.hasMainLight = true;
    lights.lights.push_back(Active(sun, Rectf(0, 0, 1, 1)));
    lights.lights.push_back(Active(lamp, Rectf(0, 0, 0.5f, 1)));

    LightPrepassOutput result;
    const std::vector<uint8_t> frame = RenderFrame(GetRenderView(*camera), lights, nullptr, result);
    ASSERT_EQ(frame.size(), size_t(kPrepassFrameSize * kPrepassFrameSize * 4));

    // By hand: a pixel's ray through its centre meets the box face (|x|, |y| ≤ 1 at z 5) or the wall
    // at z 10; both face the camera, normal (0, 0, −1). The sun gives 2 × 0.1 everywhere; the lamp
    // 2 × 0.1 × cos, cos = (z − 2) / distance to the lamp, over the left half. Pixels within a
    // twentieth of a pixel of the box's edge may show either face.
    const float tangent = std::tan(30.0f * 3.14159265f / 180.0f);
    const float boxEdge = 1.0f / (5.0f * tangent);
    EXPECT_EQ(CountMismatches(frame, [&](int x, int y) {
                  const float nx = (x + 0.5f) / 16.0f - 1.0f, ny = (y + 0.5f) / 16.0f - 1.0f;
                  const float edge = std::max(std::fabs(nx), std::fabs(ny));
                  if (std::fabs(edge - boxEdge) < 0.05f / 16.0f)
                      return -1;
                  const float z = edge <= boxEdge ? 5.0f : 10.0f;
                  const float wx = nx * z * tangent, wy = ny * z * tangent;
                  float light = 0.2f;
                  if (x < 16)
                      light += 0.2f * (z - 2.0f) / std::sqrt(wx * wx + wy * wy + (z - 2.0f) * (z - 2.0f));
                  return int(std::lround(light * 255.0f));
              }),
              0);
    ReleaseLightPrepassTextures(result);
}

TEST_F(LightPrepassGLFrameTest, TheMainLightsScreenSpaceShadowOfTheBoxDarkensTheWallWhereWorkedOutByHand)
{
    QualitySetting level;
    level.shadows = 1;
    level.shadowDistance = 50.0f;
    level.shadowProjection = 0;
    level.shadowCascades = 1;
    level.shadowResolution = 3;
    GetQualitySettings()->SetLevels({level});
    GetQualitySettings()->SetCurrentIndexUnchecked(0);
    GetDeviceCaps().videoMemoryMB = 512.0f;
    // The box face casts through its shadow caster pass; the wall only receives.
    Material* surface = MakeMaterialFromText(2000, kPrepassSurface);
    std::string casterText = kPrepassSurface;
    casterText.insert(casterText.rfind('}'), R"( Pass { Tags { "LightMode" = "ShadowCaster" } Lighting Off } )");
    Material* caster = MakeMaterialFromText(2000, casterText);
    QuadRenderer wall(-7, 7, -7, 7), box(-1, 1, -1, 1);
    wall.material = surface->GetInstanceID();
    box.material = caster->GetInstanceID();
    box.SetCastShadows(true);
    box.SetWorldTranslation(Vector3f(0, 0, 5));
    AddQuad(wall, 10.0f);
    AddQuad(box, 5.0f);
    output.visibleEntries[0].worldBounds = AABB(Vector3f(0, 0, 10), Vector3f(7, 7, 0.01f));
    output.visibleEntries[1].worldBounds = AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 0.01f));
    SceneNode node;
    node.renderer = &box;
    AABB nodeBounds = output.visibleEntries[1].worldBounds;
    SceneCullingParameters scene;
    scene.nodeGroups[0].nodes = &node;
    scene.nodeGroups[0].bounds = &nodeBounds;
    scene.nodeGroups[0].count = 1;
    // The sun travels along (1, 0, 1): the box's shadow lands five units to its right on the wall.
    Light sun;
    sun.type = kLightDirectional;
    sun.keyword = kLightKeywordDirectional;
    sun.forward = Vector3f(1, 0, 1) / std::sqrt(2.0f);
    sun.shadowType = kShadowHard;
    sun.shadowBias = 0.0f;
    ActiveLightList lights;
    lights.hasMainLight = true;
    lights.lights.push_back(Active(sun, Rectf(0, 0, 1, 1)));
    lights.lights[0].shadows = true;

    ForwardShadows shadows;
    ASSERT_TRUE(BeginForwardShadows(*camera, shadows));
    RenderView view = GetRenderView(*camera);
    view.shadows = &shadows;
    LightPrepassOutput result;
    const std::vector<uint8_t> frame = RenderFrame(view, lights, &scene, result);
    ASSERT_EQ(frame.size(), size_t(kPrepassFrameSize * kPrepassFrameSize * 4));
    EXPECT_NE(result.mainShadow, nullptr) << "handed back for the leftovers";

    // By hand: the sun lights both faces by 2 × 0.1 × cos 45° (36 of 255). The wall points whose path
    // to the sun crosses the box, x from 4 to 6 and y from −1 to 1 at z 10, are black: columns 27 to
    // 31 and rows 13 to 18. The pixels along the shadow's edges may go either way with the map's texels.
    EXPECT_EQ(CountMismatches(frame, [](int x, int y) {
                  const bool columns = x >= 27, rows = y >= 13 && y <= 18;
                  if ((x == 26 || x == 27) && (y >= 12 && y <= 19))
                      return -1;
                  if (x >= 26 && (y == 12 || y == 13 || y == 18 || y == 19))
                      return -1;
                  return columns && rows ? 0 : 36;
              }),
              0);
    ReleaseLightPrepassTextures(result);
}
}  // namespace
