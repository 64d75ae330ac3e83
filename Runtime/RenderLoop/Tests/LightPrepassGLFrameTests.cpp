// The light pre-pass drawn headless on Mesa through the OpenGL ES 2.0 device:
// a wall and a box face before a perspective camera write their normals, depth
// and stencil marks, a directional light and a point light kept to the left
// half of the screen are accumulated by the built-in lighting shader, and the
// final pass shows the light buffer; read back and compared with the light
// worked out by hand at every pixel.

#include <cmath>
#include <cstdlib>

#include "Runtime/RenderLoop/LightPrepassRenderLoop.h"
#include "Runtime/RenderLoop/Tests/DepthTextureTestFixture.h"
#include "Runtime/RenderLoop/Tests/GLQuadRenderer.h"
#include "Runtime/RenderLoop/Tests/HeadlessFrameDevice.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"

using namespace renderlooptest;

namespace
{
constexpr int kFrameSize = 32;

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
        const std::string failure = m_Frame.Start(kFrameSize);
        if (!failure.empty())
            GTEST_SKIP() << failure;
        m_Context = m_Frame.context.get();
        if (!GetDeviceCaps().hasDepthTexture || !GetDeviceCaps().hasStencilWithDepthTexture)
            GTEST_SKIP() << "the context has no depth textures with stencil";
    }
    void SetUp() override
    {
        DepthTextureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GetCameraManager()->SetWindowRect(Rectf(0, 0, kFrameSize, kFrameSize));
        // The pre-pass's camera-size textures match the frame.
        m_Fixture = GetCurrentCameraSource();
        SetCurrentCameraSource(&m_Source);
        AddShader(kPrepassLightingShaderText, "Hidden/Internal-PrePassLighting");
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

    HeadlessFrameDevice m_Frame;
    testsupport::HeadlessGLContext* m_Context = nullptr;

private:
    FixedCameraSource m_Source{kFrameSize};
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

    TemporaryRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    RenderTexture* target = pool.Get(kFrameSize, kFrameSize, 2, kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->Create());
    RenderTexture::SetActive(target, 0, -1, 0);
    GfxDevice& device = *GetGfxDevice();
    device.Clear(kClearAll, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    device.SetProjectionMatrix(camera->GetProjectionMatrix());
    device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    camera->SetClearFlags(Camera::kClearNothing);
    const RenderView view = GetRenderView(*camera);
    std::vector<RenderItem> opaque, transparent, leftovers;
    BuildRenderItems(view, output, opaque, transparent);
    LightPrepassOutput result;
    RenderLightPrepass(*camera, target, view, opaque, leftovers, &lights, result);
    EXPECT_TRUE(leftovers.empty());
    RenderTexture::SetActive(target, 0, -1, 0);
    const std::vector<uint8_t> frame = m_Context->ReadPixels(0, 0, kFrameSize, kFrameSize);
    ASSERT_EQ(frame.size(), size_t(kFrameSize * kFrameSize * 4));

    // By hand: a pixel's ray through its centre meets the box face (|x|, |y| ≤ 1 at z 5) or the wall
    // at z 10; both face the camera, normal (0, 0, −1). The sun gives 2 × 0.1 everywhere; the lamp
    // 2 × 0.1 × cos, cos = (z − 2) / distance to the lamp, over the left half. Pixels within a
    // twentieth of a pixel of the box's edge may show either face.
    const float tangent = std::tan(30.0f * 3.14159265f / 180.0f);
    const float boxEdge = 1.0f / (5.0f * tangent);
    int mismatches = 0;
    for (int y = 0; y < kFrameSize; ++y)
        for (int x = 0; x < kFrameSize; ++x)
        {
            const float nx = (x + 0.5f) / 16.0f - 1.0f, ny = (y + 0.5f) / 16.0f - 1.0f;
            const float edge = std::max(std::fabs(nx), std::fabs(ny));
            if (std::fabs(edge - boxEdge) < 0.05f / 16.0f)
                continue;
            const float z = edge <= boxEdge ? 5.0f : 10.0f;
            const float wx = nx * z * tangent, wy = ny * z * tangent;
            float light = 0.2f;
            if (x < 16)
                light += 0.2f * (z - 2.0f) / std::sqrt(wx * wx + wy * wy + (z - 2.0f) * (z - 2.0f));
            const int expected = int(std::lround(light * 255.0f));
            const int red = frame[(size_t(y) * kFrameSize + size_t(x)) * 4];
            if (std::abs(red - expected) > 4 && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << red << ", expected " << expected;
        }
    EXPECT_EQ(mismatches, 0);
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    ReleaseLightPrepassTextures(result);
    pool.Release(target);
}
}  // namespace
