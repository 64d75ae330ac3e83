/*
 * Pins down what shadow rendering feeds to shaders: the keywords a light switches on, when shadows
 * and soft shadows count as available, and the fade, blur and cascade values. The keyword and
 * capability tests write to global device caps, quality settings and keywords, so their fixture
 * saves the first two, puts them back afterwards and clears the third at the start. The other
 * tests use local inputs, and the cascade test reads its values back from a recording device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/RenderLoop/ShadowKeywords.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestClasses.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
class ShadowKeywordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartRenderLoopTestClasses();
        m_SavedCaps = GetDeviceCaps();
        m_SavedQuality = GetQualitySettings();
        GetGlobalShaderKeywords() = ShaderKeywordSet();
    }
    void TearDown() override
    {
        // The saved settings go back into the context before the test's own object is destroyed,
        // so the context never points at a dead manager.
        SetManagerInContext(ManagerContext::kQualitySettings, m_SavedQuality);
        if (m_Quality != nullptr)
            DestroySingleObject(m_Quality);
        GetDeviceCaps() = m_SavedCaps;
    }

    void UseQuality(int shadowProjection)
    {
        // Call this once per test: a second call would overwrite the pointer, and TearDown
        // destroys just the object it holds last.
        m_Quality = static_cast<QualitySettings*>(CreateManagerFromCode(kQualitySettingsClassID));
        QualitySetting level;
        level.shadowProjection = shadowProjection;
        m_Quality->SetLevels({level});
        m_Quality->SetCurrentIndexUnchecked(0);
        SetManagerInContext(ManagerContext::kQualitySettings, m_Quality);
    }

    // The shadow keywords that are on, in the order OFF DEPTH SCREEN CUBE SOFT SPLIT_SPHERES NATIVE.
    static std::string OnKeywords()
    {
        static const char* const names[] = {"SHADOWS_OFF",  "SHADOWS_DEPTH",         "SHADOWS_SCREEN", "SHADOWS_CUBE",
                                            "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"};
        std::string on;
        // Adding 8 skips the eight characters of "SHADOWS_", so SHADOWS_DEPTH and SHADOWS_SOFT
        // together give "DEPTH SOFT".
        for (const char* name : names)
            if (GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex(name)))
                on += std::string(on.empty() ? "" : " ") + (name + 8);
        return on;
    }

private:
    DeviceCaps m_SavedCaps;
    QualitySettings* m_SavedQuality = nullptr;
    QualitySettings* m_Quality = nullptr;
};

TEST_F(ShadowKeywordsTest, KeywordsByLightTypeScreenSpaceAndNativeMaps)
{
    UseQuality(1);
    struct Case
    {
        bool native;
        int lightType, shadowType;
        bool screen, soft;
        const char* expected;
    } cases[] = {
        {true, 1, 1, true, false, "SCREEN SPLIT_SPHERES NATIVE"},  // no screen-space collector: still native
        {false, 1, 1, true, false, "SCREEN SPLIT_SPHERES"},
        {true, 1, 2, false, true, "DEPTH SOFT SPLIT_SPHERES NATIVE"},
        {true, 1, 2, false, false, "DEPTH SPLIT_SPHERES NATIVE"},
        {true, 2, 1, false, false, "CUBE"},                         // point lights: never native, never spheres
        {true, 0, 2, false, true, "DEPTH SOFT NATIVE"},             // spot
        {true, 1, 0, false, false, "DEPTH NATIVE"},
    };
    for (const Case& c : cases)
    {
        GetDeviceCaps().hasNativeShadowMaps = c.native;
        GetDeviceCaps().renderLoopFlagA = false;
        // Resets between rows, so a keyword left on by the previous row can't satisfy this one.
        SetShadowsOffKeywords();
        EXPECT_EQ(OnKeywords(), "OFF");
        SetShadowKeywords(c.lightType, c.shadowType, c.screen, c.soft);
        EXPECT_EQ(OnKeywords(), c.expected) << "light " << c.lightType << " shadow " << c.shadowType << " screen "
                                            << c.screen << " native " << c.native;
    }
    // With the screen-space collector a screen-space light is not native.
    GetDeviceCaps().hasNativeShadowMaps = true;
    GetDeviceCaps().renderLoopFlagA = true;
    // No reset comes first: the last row left DEPTH and NATIVE on, so the exact match below also
    // shows that this call turns stale keywords off.
    SetShadowKeywords(1, 1, true, false);
    EXPECT_EQ(OnKeywords(), "SCREEN SPLIT_SPHERES");
}

TEST_F(ShadowKeywordsTest, TheCloseFitNeverSplitsBySpheres)
{
    UseQuality(0);
    GetDeviceCaps().hasNativeShadowMaps = false;
    SetShadowKeywords(1, 1, false, false);
    EXPECT_EQ(OnKeywords(), "DEPTH");
}

TEST_F(ShadowKeywordsTest, SupportNeedsEveryCapabilityAndSoftShadowsTheQualityLevel)
{
    DeviceCaps& caps = GetDeviceCaps();
    caps.shaderLevel = 30;
    caps.hasRenderTextures = true;
    caps.renderTargetFormatSupported[kRTFormatDepth] = true;
    caps.hasRenderToCubemap = true;
    caps.npotRenderTextureSupport = 1;
    EXPECT_TRUE(IsShadowRenderingSupported());
    caps.npotRenderTextureSupport = 0;
    EXPECT_FALSE(IsShadowRenderingSupported());
    caps.npotRenderTextureSupport = 1;
    caps.hasRenderToCubemap = false;
    EXPECT_FALSE(IsShadowRenderingSupported());

    UseQuality(1);
    caps.shadowFlagA = false;
    QualitySettings* quality = GetQualitySettings();
    QualitySetting level = quality->GetCurrent();
    // Soft shadows need shadows at 2 and a distance above zero; the later steps break one
    // condition each. The level is a local copy, so an edit counts once SetLevels has run.
    level.shadows = 2;
    level.shadowDistance = 20.0f;
    quality->SetLevels({level});
    EXPECT_TRUE(AreSoftShadowsEnabled());
    level.shadowDistance = 0.0f;
    quality->SetLevels({level});
    EXPECT_FALSE(AreSoftShadowsEnabled());
    level.shadowDistance = 20.0f;
    level.shadows = 1;
    quality->SetLevels({level});
    EXPECT_FALSE(AreSoftShadowsEnabled());
}

TEST(ShadowFade, FadeFromFourFifthsOfTheDistanceAndNoneAtZero)
{
    ShadowFadeInput input;
    input.farClip = 1000.0f;
    input.qualityShadowDistance = 50.0f;
    input.shadowProjection = 0;
    Vector4f data, center;
    EXPECT_FALSE(CalculateShadowFadeParams(input, 0.75f, data, center));
    EXPECT_FLOAT_EQ(data.x, 0.25f);
    // Far clip over shadow distance, 1000 / 50. The next two values form a ramp, distance * z + w:
    // fading starts at 0.8 * 50 = 40, so z is 1 / (50 - 40) and w is -40 / 10, giving 0 at 40 and
    // 1 at 50.
    EXPECT_FLOAT_EQ(data.y, 20.0f);
    EXPECT_FLOAT_EQ(data.z, 0.1f);
    EXPECT_FLOAT_EQ(data.w, -4.0f);
    EXPECT_EQ(center.w, 0.0f);

    // NaN fails every ordered comparison, so a plain check for distance <= 0 would let it through.
    // With z 0 and w 1 the ramp is 1 at any distance.
    for (float distance : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        input.qualityShadowDistance = distance;
        CalculateShadowFadeParams(input, 1.0f, data, center);
        EXPECT_EQ(data.y, std::numeric_limits<float>::infinity()) << distance;
        EXPECT_EQ(data.z, 0.0f);
        EXPECT_EQ(data.w, 1.0f);
    }

    // The stable fit fades round its sphere.
    input.qualityShadowDistance = 50.0f;
    input.shadowProjection = 1;
    input.cameraForward = Vector3f(0, 0, 1);
    input.fieldOfView = 90.0f;
    EXPECT_TRUE(CalculateShadowFadeParams(input, 1.0f, data, center));
    EXPECT_EQ(center.w, 1.0f);
    // The sphere's centre lies 10 ahead of the camera and its radius is 40, so the ramp runs from
    // 30 to 40: z is 1 / 10 and w is -30 / 10.
    EXPECT_NEAR(center.z, 0.2f * 50.0f, 1e-4f);
    EXPECT_NEAR(data.z, 0.1f, 1e-5f) << "radius 40 fades from 30";
    EXPECT_NEAR(data.w, -3.0f, 1e-4f);
}

TEST(ShadowBlur, TheScreenFactorIsClampedBetweenOneAndTwo)
{
    // The results match the pixel count over 640 * 480, clamped: 1280 x 960 gives 4 and is cut to
    // 2, 320 x 240 gives 0.25 and is raised to 1.
    EXPECT_EQ(GetShadowBlurScreenFactor(1280, 960), 2.0f);
    EXPECT_EQ(GetShadowBlurScreenFactor(320, 240), 1.0f);
    EXPECT_NEAR(GetShadowBlurScreenFactor(800, 600), 1.5625f, 1e-6f);
    Vector4f offsets[8];
    ComputeShadowBlurOffsets(2.0f, 1280, 960, 1.0f / 1280.0f, 1.0f / 960.0f, offsets);
    EXPECT_NEAR(offsets[0].x, 4.0f * -0.957152f / 1280.0f, 1e-9f);
    EXPECT_NEAR(offsets[7].y, 4.0f * 0.317178f / 960.0f, 1e-9f);
    EXPECT_EQ(offsets[3].z, 0.0f);
}

TEST(ShadowCascadeParams, SplitsSpheresAndMatricesReachTheBuiltIns)
{
    RecordingGfxDevice device;
    Matrix4x4f matrices[4];
    for (int i = 0; i < 4; ++i)
        matrices[i].SetScale(Vector3f(float(i + 1), 1, 1));
    // Five edges bound four cascades: the near vector takes elements 0 to 3 and the far vector 1
    // to 4, hence 0.3 in near x and 50 in far w.
    const float splits[5] = {0.3f, 5, 10, 20, 50};
    const Vector4f spheres[4] = {Vector4f(0, 0, 1, 4), Vector4f(0, 0, 2, 9), Vector4f(0, 0, 3, 16), Vector4f(0, 0, 4, 25)};
    SetCascadeShaderParams(device, matrices, splits, spheres);
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    int index = 0;
    ASSERT_TRUE(FindBuiltinMatrixParam("_World2Shadow3", index));
    EXPECT_EQ(values.GetMatrixParam(index).Get(0, 0), 4.0f);
    ASSERT_TRUE(FindBuiltinVectorParam("_LightSplitsNear", index));
    EXPECT_EQ(values.GetVectorParam(index).x, 0.3f);
    ASSERT_TRUE(FindBuiltinVectorParam("_LightSplitsFar", index));
    EXPECT_EQ(values.GetVectorParam(index).w, 50.0f);
    ASSERT_TRUE(FindBuiltinVectorParam("zelvo_ShadowSplitSqRadii", index));
    // A sphere's w arrives unchanged, 16 for the third one, so callers pass the radius already
    // squared.
    EXPECT_EQ(values.GetVectorParam(index).z, 16.0f);
    ASSERT_TRUE(FindBuiltinVectorParam("zelvo_ShadowSplitSpheres1", index));
    EXPECT_EQ(values.GetVectorParam(index).z, 2.0f);
}
}  // namespace
