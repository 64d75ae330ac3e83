// The camera's depth texture drawn headless on Mesa through the OpenGL ES 2.0
// device: two quads at known distances before an orthographic camera, the
// texture shown on the screen by a program that writes its depth as grey, read
// back and compared with the depths worked out by hand.

#include <cstdlib>

#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderLoop/Tests/DepthTextureTestFixture.h"
#include "Runtime/RenderLoop/Tests/GLQuadRenderer.h"
#include "Runtime/RenderLoop/Tests/HeadlessFrameDevice.h"
#include "TestSupport/RequireGL.h"

using namespace renderlooptest;

namespace
{
constexpr int kDepthFrameSize = 32;

// Shows the global depth texture over the whole target as grey.
const char kShowDepth[] = R"(SubShader { Pass { ZTest Always ZWrite Off Cull Off
    Program "vp" { SubProgram "gles " { "!!GLES
varying highp vec2 vUV;
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() { vUV = _glesVertex.xy * 0.5 + 0.5; gl_Position = vec4(_glesVertex.xy, 0.0, 1.0); }
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
void main() { gl_FragColor = vec4(vec3(texture2D(_CameraDepthTexture, vUV).r), 1.0); }
#endif
" SetTexture [_CameraDepthTexture] 2D } } } })";

class CameraDepthTextureGLFrameTest : public DepthTextureTest
{
protected:
    void PrepareDevice() override
    {
        const std::string failure = m_Frame.Start(kDepthFrameSize);
        if (!failure.empty())
            STOP_WITHOUT_GL() << failure;
        m_Gles = m_Frame.device;
        m_Context = m_Frame.context.get();
        if (!GetDeviceCaps().hasDepthTexture)
            GTEST_SKIP() << "the context has no depth textures";
    }
    void SetUp() override
    {
        DepthTextureTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            GetCameraManager()->SetWindowRect(Rectf(0, 0, kDepthFrameSize, kDepthFrameSize));
    }
    void TearDown() override
    {
        DepthTextureTest::TearDown();
        m_Frame.Stop();
    }

    void AddQuad(QuadRenderer& quad, float distance)
    {
        Matrix4x4f world;
        world.SetTranslate(Vector3f(0, 0, distance));
        CulledRendererEntry entry;
        entry.worldMatrix = world;
        entry.worldBounds = AABB(Vector3f(0, 0, distance), Vector3f(1, 1, 0.01f));
        entry.renderer = &quad;
        entry.inverseScale = 1.0f;
        output.visibleEntries.push_back(entry);
    }

    HeadlessFrameDevice m_Frame;
    testsupport::HeadlessGLContext* m_Context = nullptr;
    GfxDevice* m_Gles = nullptr;
};

TEST_F(CameraDepthTextureGLFrameTest, TheDepthTextureOfTwoQuadsHoldsTheirDepthsWorkedOutByHand)
{
    // Orthographic, two units high over the 32 × 32 target; near 0.3, far 1000, so that the depth
    // of a point d in front of the camera is (d − 0.3) / 999.7.
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1);
    camera->SetDepthTextureMode(Camera::kDepthTextureDepth);
    const float nearClip = camera->GetNear(), range = camera->GetFar() - camera->GetNear();
    Material* opaque = MakeMaterialFromText(2000, "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } }");
    // Both from y −1 to 0.5.
    QuadRenderer left(-1, 0, -1, 0.5f), right(0, 1, -1, 0.5f);
    left.material = right.material = opaque->GetInstanceID();
    AddQuad(left, nearClip + 0.2f * range);
    AddQuad(right, nearClip + 0.6f * range);

    CameraDepthTextures textures;
    ASSERT_TRUE(RenderCameraDepthTextures(*camera, output, textures));
    ASSERT_NE(textures.depth, nullptr);
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    m_Gles->SetViewport(0, 0, kDepthFrameSize, kDepthFrameSize);
    m_Gles->Clear(kClearAll, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    Material* show = MakeMaterialFromText(2000, kShowDepth);
    const VertexChannelBinding* channels = show->SetPassWithShader(0, show->GetShader(), 0);
    ASSERT_NE(channels, nullptr);
    DrawRectangle(-1, 1, -1, 1, *channels);

    // By hand: rows 0 to 23 (y from −1 to 0.5) hold the left quad's 0.2 (51 of 255) in columns 0 to
    // 15 and the right quad's 0.6 (153) in columns 16 to 31; the top eight rows keep the cleared 1.
    const std::vector<uint8_t> frame = m_Context->ReadPixels(0, 0, kDepthFrameSize, kDepthFrameSize);
    ASSERT_EQ(frame.size(), size_t(kDepthFrameSize * kDepthFrameSize * 4));
    int mismatches = 0;
    for (int y = 0; y < kDepthFrameSize; ++y)
        for (int x = 0; x < kDepthFrameSize; ++x)
        {
            const int expected = y >= 24 ? 255 : (x < 16 ? 51 : 153);
            const int grey = frame[(size_t(y) * kDepthFrameSize + size_t(x)) * 4];
            if (std::abs(grey - expected) > 1 && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << grey << ", expected " << expected;
        }
    EXPECT_EQ(mismatches, 0);
    ReleaseCameraDepthTextures(textures);
}
}  // namespace
