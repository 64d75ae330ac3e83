/*
 * Checks when grab passes copy the screen and how many pooled textures they hold, by converting
 * small shaders and applying their passes against a recording device. The fixture supplies a fake
 * camera and a fresh temporary texture pool, and each test reads the device's call count and the
 * pool's taken count after applying. Clearing the camera's present flag covers the case without a
 * camera.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"
#include "TintforgeTestSupport.h"

using namespace Tintforge;

class GrabCamera : public CurrentCameraSource
{
public:
    bool GetCurrentCamera(CurrentCameraState& state) override
    {
        state.pixelRect = Rectf(0, 0, 64, 32);
        state.projection.SetIdentity();
        // A y scale other than 1 makes the projection's share visible in the texture matrix
        // checked later.
        state.projection.Get(1, 1) = 2.0f;
        return present;
    }
    RectInt GetWindowViewport() override { return RectInt(0, 0, 64, 32); }

    bool present = true;
};

class GrabPasses : public texturetest::TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        CreateTemporaryRenderTexturePool();
        SetCurrentCameraSource(&m_Camera);
    }

    void TearDown() override
    {
        // Grab textures come from the pool, so they are let go before it is destroyed; the camera
        // pointer is cleared while m_Camera still exists.
        ResetGrabTextures();
        SetCurrentCameraSource(nullptr);
        GetTemporaryRenderTexturePool()->DestroyAll();
        DestroyTemporaryRenderTexturePool();
        TextureTest::TearDown();
    }

    GrabCamera m_Camera;
};

TEST_F(GrabPasses, NamedGrabsOncePerCameraAndDefaultGrabsEveryTime)
{
    ShaderErrorList errors;
    auto shader = TintforgeTest::Convert(R"(Shader "G" { SubShader {
        GrabPass { "_Named" } GrabPass { "_Named" } GrabPass { } GrabPass { } } })",
                                         errors);
    ASSERT_NE(shader, nullptr);
    SubShader& sub = shader->GetSubShader(0);
    // Both passes use the same name, so the second finds the grab already done and the count stays
    // at 1.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(sub.GetPass(i)->ApplyPass(0, nullptr, 1), nullptr);
    EXPECT_EQ(Count("GrabIntoRenderTexture"), 1u);
    sub.GetPass(2)->ApplyPass(0, nullptr, 1);
    // One named texture plus one default texture.
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 2u);
    sub.GetPass(3)->ApplyPass(0, nullptr, 1);
    // One named grab and two default ones: 1 + 1 + 1.
    EXPECT_EQ(Count("GrabIntoRenderTexture"), 3u);
    // The first default texture went back to the pool before the second was taken.
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 2u);

    // T x P: the y row is scaled by -0.5 on a device that keeps the top-left origin.
    const TexEnv* env = GetGlobalProperties().GetTexEnv(GetPropertyID("_GrabTexture"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->GetTexGenMode(), 3);
    // The projection is the identity except for 2 at (1,1). The x scale is 0.5 x 1 = 0.5, the y
    // scale -0.5 x 2 = -1, and the y offset stays 0.5.
    EXPECT_FLOAT_EQ(env->GetMatrix().Get(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(env->GetMatrix().Get(1, 1), -1.0f);
    EXPECT_FLOAT_EQ(env->GetMatrix().Get(1, 3), 0.5f);

    ReleaseGrabTextures();
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 0u);
}

TEST_F(GrabPasses, NoCameraDrawsNothing)
{
    m_Camera.present = false;
    ShaderErrorList errors;
    auto shader = TintforgeTest::Convert(R"(Shader "G" { SubShader { GrabPass { } } })", errors);
    ASSERT_NE(shader, nullptr);
    // Null is also what a successful grab returns, so the call count below is what tells the two
    // apart.
    EXPECT_EQ(shader->GetSubShader(0).GetPass(0)->ApplyPass(0, nullptr, 1), nullptr);
    EXPECT_EQ(Count("GrabIntoRenderTexture"), 0u);
}
