// Render settings: the fog values handed to the device and the global fog
// mode, the clamps of stored values, the fog factor and the ambient colour.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/RenderLoop/RenderSettingsInternalCalls.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestClasses.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Tests/LinearColorSpaceScope.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

using namespace renderlooptest;

namespace
{
class RenderSettingsTest : public ::testing::Test
{
protected:
    // The settings object also goes into the manager context, because the script call under test
    // has to find it there and not through the fixture's pointer.
    void SetUp() override
    {
        StartRenderLoopTestClasses();
        GetManagerContext().InitializeClassIDs();
        // Device capabilities are a global, copied here and put back in TearDown, so that a change
        // made during a test does not reach the next one.
        m_SavedCaps = GetDeviceCaps();
        SetGfxDevice(&device);
        settings = static_cast<RenderSettings*>(CreateManagerFromCode(kRenderSettingsClassID));
        ASSERT_NE(settings, nullptr);
        settings->Reset();
        SetManagerInContext(ManagerContext::kRenderSettings, settings);
    }

    void TearDown() override
    {
        // The slot is emptied before the object is destroyed, so the context does not point at a
        // dead manager.
        SetManagerInContext(ManagerContext::kRenderSettings, nullptr);
        DestroySingleObject(settings);
        m_Linear.reset();
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
        // ApplyFog writes this global, and it outlives the fixture; without the reset the next
        // test would begin with the last test's fog mode.
        Tintforge::SetGlobalFogMode(0);
    }

    // The scope object lives in the fixture, so linear colour holds from this call until TearDown
    // resets it, not just to the end of a block.
    void UseLinearColorSpace() { m_Linear = std::make_unique<LinearColorSpaceScope>(); }

    Vector4f Builtin(const char* name) { return BuiltinVectorOf(device, name); }

    RecordingGfxDevice device;
    RenderSettings* settings = nullptr;

private:
    DeviceCaps m_SavedCaps;
    std::unique_ptr<LinearColorSpaceScope> m_Linear;
};

TEST_F(RenderSettingsTest, FogOffSendsTheFarDefaultsAndKeepsTheColour)
{
    settings->SetFog(false);
    settings->SetFogMode(2);
    settings->SetFogDensity(0.3f);
    settings->SetLinearFogRange(5, 50);
    settings->SetFogColor(ColorRGBA(0.25f, 0.5f, 0.75f, 1));
    // A mode other than the expected 0 is planted first, so that the check below passes only if
    // ApplyFog itself wrote it.
    Tintforge::SetGlobalFogMode(3);
    settings->ApplyFog();

    EXPECT_EQ(Tintforge::GetGlobalFogMode(), 0);
    // Range and density are replaced by 10000, 20000 and 0 although 5, 50 and 0.3 are stored; the
    // colour is sent as set.
    EXPECT_EQ(Builtin("zelvo_FogStart").x, 10000.0f);
    EXPECT_EQ(Builtin("zelvo_FogEnd").w, 20000.0f);
    EXPECT_EQ(Builtin("zelvo_FogDensity").y, 0.0f);
    const Vector4f color = Builtin("zelvo_FogColor");
    EXPECT_FLOAT_EQ(color.x, 0.25f);
    EXPECT_FLOAT_EQ(color.z, 0.75f);
}

TEST_F(RenderSettingsTest, LinearFogSendsItsRangeAndDensity)
{
    settings->SetFog(true);
    settings->SetFogMode(1);
    settings->SetFogDensity(0.3f);
    settings->SetLinearFogRange(5, 50);
    settings->ApplyFog();

    EXPECT_EQ(Tintforge::GetGlobalFogMode(), 1);
    EXPECT_EQ(Builtin("zelvo_FogStart").z, 5.0f);
    EXPECT_EQ(Builtin("zelvo_FogEnd").x, 50.0f);
    EXPECT_FLOAT_EQ(Builtin("zelvo_FogDensity").w, 0.3f);
}

TEST_F(RenderSettingsTest, ConsistencyClampsDensityAndHaloButNotFlareAndRepairsNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    settings->SetFogDensity(1.5f);
    settings->SetHaloStrength(-0.2f);
    settings->SetFlareStrength(7.0f);
    settings->SetLinearFogRange(nan, std::numeric_limits<float>::infinity());
    settings->SetFogColor(ColorRGBA(nan, 0, 0, 1));
    // One call handles both kinds of bad value: out of range goes to the nearest limit (1.5 to 1,
    // −0.2 to 0), while NaN or infinity goes to a fixed value (0, 300, red 0.5). Flare strength 7
    // passes through.
    settings->CheckConsistency();
    EXPECT_EQ(settings->GetFogDensity(), 1.0f);
    EXPECT_EQ(settings->GetHaloStrength(), 0.0f);
    EXPECT_EQ(settings->GetFlareStrength(), 7.0f);
    EXPECT_EQ(settings->GetLinearFogStart(), 0.0f);
    EXPECT_EQ(settings->GetLinearFogEnd(), 300.0f);
    EXPECT_EQ(settings->GetFogColor().r, 0.5f);

    // NaN has no nearest limit, so the density falls back to 0.01 instead of 0 or 1.
    settings->SetFogDensity(nan);
    settings->CheckConsistency();
    EXPECT_FLOAT_EQ(settings->GetFogDensity(), 0.01f);
}

TEST_F(RenderSettingsTest, FogFactorIsExponentialSquaredWhateverTheMode)
{
    settings->SetFogDensity(0.01f);
    settings->SetFogMode(1);
    EXPECT_EQ(settings->CalcFogFactor(100), 0.0f) << "no fog";
    settings->SetFog(true);
    // Density times distance is 0.01 × 100 = 1, so the factor is 1 − e^−1, about 0.632, though the
    // stored mode is 1.
    EXPECT_NEAR(settings->CalcFogFactor(100), 1.0f - std::exp(-1.0f), 1e-6f);
}

TEST_F(RenderSettingsTest, SettingTheAmbientAppliesTheFogAgain)
{
    // Sends a density of 0 while fog is still off; the setters that follow only store, which the
    // check before SetAmbientLight relies on.
    settings->ApplyFog();
    settings->SetFog(true);
    settings->SetFogMode(2);
    settings->SetFogDensity(0.5f);
    EXPECT_EQ(Builtin("zelvo_FogDensity").x, 0.0f) << "not applied yet";

    settings->SetAmbientLight(ColorRGBA(0.4f, 0.6f, 0.8f, 1));
    EXPECT_EQ(Tintforge::GetGlobalFogMode(), 2);
    EXPECT_EQ(Builtin("zelvo_FogDensity").x, 0.5f);
    EXPECT_FLOAT_EQ(settings->GetAmbientLight().g, 0.6f);
}

TEST_F(RenderSettingsTest, AmbientSetFromScriptReachesTheLevelsSettings)
{
    // Has to come before the first set_ambientLight, which reaches the native settings through
    // these calls.
    RegisterRenderSettingsInternalCalls();
    settings->SetFog(true);
    settings->SetFogMode(2);
    settings->SetFogDensity(0.5f);
    ZelvoEngine::RenderSettings::set_ambientLight(ZelvoEngine::Color(0.1f, 0.3f, 0.7f, 0.9f));
    const ColorRGBA& ambient = settings->GetAmbientLight();
    EXPECT_FLOAT_EQ(ambient.r, 0.1f);
    EXPECT_FLOAT_EQ(ambient.g, 0.3f);
    EXPECT_FLOAT_EQ(ambient.b, 0.7f);
    EXPECT_FLOAT_EQ(ambient.a, 0.9f);
    EXPECT_EQ(Builtin("zelvo_FogDensity").x, 0.5f) << "the fog goes to the device with it";

    // A level without render settings takes the call and changes nothing.
    SetManagerInContext(ManagerContext::kRenderSettings, nullptr);
    ZelvoEngine::RenderSettings::set_ambientLight(ZelvoEngine::Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(settings->GetAmbientLight().r, 0.1f);
}

TEST_F(RenderSettingsTest, AmbientIsHalvedAndLinearisedInLinearSpace)
{
    settings->SetAmbientLight(ColorRGBA(0.5f, 0.2f, 1.0f, 1.0f));
    settings->SetupAmbient();
    // Colour and alpha are both halved: 0.5 gives 0.25 and alpha 1 gives 0.5.
    auto ambient = device.CallsNamed("SetAmbient");
    ASSERT_EQ(ambient.size(), 1u);
    EXPECT_FLOAT_EQ(ambient[0].color.r, 0.25f);
    EXPECT_FLOAT_EQ(ambient[0].color.a, 0.5f);

    UseLinearColorSpace();
    settings->SetFogColor(ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
    settings->ApplyFog();
    settings->SetupAmbient();
    ambient = device.CallsNamed("SetAmbient");
    // The recorder still holds the gamma-space call, so the linear one is at index 1. Its red is
    // converted and then halved: 0.5 becomes 0.214, then 0.107.
    ASSERT_EQ(ambient.size(), 2u);
    EXPECT_NEAR(ambient[1].color.r, 0.2140411f * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(ambient[1].color.b, 0.5f) << "1 stays 1";
    EXPECT_FLOAT_EQ(ambient[1].color.a, 0.5f) << "alpha is not converted";
    // Fog colour takes the same conversion but no halving.
    EXPECT_NEAR(Builtin("zelvo_FogColor").x, 0.2140411f, 1e-5f);
    EXPECT_FLOAT_EQ(Builtin("zelvo_FogColor").w, 0.5f);
}

TEST_F(RenderSettingsTest, LoadingAppliesFogAndTurnsTheDeviceLightsOff)
{
    settings->SetFog(true);
    settings->SetFogMode(3);
    settings->AwakeFromLoad(kSceneLoadAwakeFromLoad);
    EXPECT_EQ(Tintforge::GetGlobalFogMode(), 3);
    const auto lightCounts = device.CallsNamed("SetLightCount");
    ASSERT_FALSE(lightCounts.empty());
    EXPECT_EQ(lightCounts.back().ints[0], 0);
}
}  // namespace
