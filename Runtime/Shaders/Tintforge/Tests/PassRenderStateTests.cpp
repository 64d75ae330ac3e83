/*
 * Exercises a pass's render state from shader text to device calls. Most tests convert a small
 * shader under a DeviceScope, then look at the cached state objects, the support verdict or the
 * calls the device recorded. Fog mode, stencil switch, error shader and device capabilities are
 * process-wide, so the tests that change them reset or restore them. The remaining tests cover
 * light mode parsing, the byte count of referenced properties and the counting of unsupported
 * shadow passes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DeviceStateObjects.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/Program.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TintforgeTestSupport.h"

using namespace Tintforge;
using namespace TintforgeTest;

namespace
{
Pass& FirstPass(IntShader& shader, int pass = 0)
{
    return *shader.GetSubShader(0).GetPass(pass);
}

// Device capabilities changed for one test and restored after it.
class CapsScope
{
public:
    // Copies the whole capability record, so a test may change any field; the destructor also
    // restores it when a failed ASSERT leaves the test early.
    CapsScope() : m_Saved(GetDeviceCaps()) {}
    ~CapsScope() { GetDeviceCaps() = m_Saved; }

private:
    DeviceCaps m_Saved;
};
}

TEST(PassRenderState, ResolvedValuesAreClampedAndNaNCountsAsZero)
{
    DeviceScope device;
    ShaderErrorList errors;
    // _Units is missing from the Properties block, so its value comes only from the SetFloat call
    // in the loop.
    auto shader = Convert(R"(Shader "B" { Properties { _Src ("s", Float) = 1 }
        SubShader { Pass { Blend [_Src] Zero Offset 0, [_Units] } } })",
                          errors);
    ASSERT_NE(shader, nullptr);
    PassRenderState& state = FirstPass(*shader).renderState;
    const FastPropertyName src = GetPropertyID("_Src");
    const FastPropertyName units = GetPropertyID("_Units");
    struct Case
    {
        float value;
        int factor;
    };
    // 5.7 is cut to 5, -3 is raised to 0, 99 is held at the top factor 10, and NaN becomes 0.
    const Case cases[] = {{5.7f, 5}, {-3.0f, 0}, {99.0f, 10}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    int key = 1;
    for (const Case& c : cases)
    {
        PropertySheet* sheet = shader->MakeProperties();
        sheet->SetFloat(src, c.value);
        // The 99 case also sends units far beyond the int range, to reach the upper clamp of the
        // depth bias.
        sheet->SetFloat(units, c.value > 50 ? 1e20f : c.value);
        state.CreateDeviceStates(key, sheet);
        // The key is new in each round, so the newest entry, at the back, is the one just created.
        const PassRenderState::CacheEntry& entry = state.GetCache().back();
        EXPECT_EQ(entry.key, key);
        EXPECT_EQ(entry.blend->sourceState.srcBlend, c.factor) << c.value;
        if (c.value > 50)
        {
            // As a float this literal rounds to 2147483648, the same value the largest int takes
            // when converted to float.
            EXPECT_EQ(entry.raster->sourceState.depthBias, 2147483647.0f);
        }
        sheet->Release();
        ++key;
    }
}

// The single Comp setting lands on the faces that are drawn: culling the front leaves it to the
// back, culling nothing gives it to both.
TEST(PassRenderState, StencilSidesFollowTheCullMode)
{
    DeviceScope device;
    ShaderErrorList errors;
    auto shader = Convert(R"(Shader "St" { SubShader {
        Pass { Cull Front Stencil { Ref 1 Comp Equal } }
        Pass { Cull Off Stencil { Comp Equal } }
        Pass { Stencil { Ref 3 ReadMask 7 } } } })",
                          errors);
    ASSERT_NE(shader, nullptr);
    // The cache already has an entry here, straight after conversion, because these states depend
    // on no property.
    const GfxStencilState& frontCull = FirstPass(*shader, 0).renderState.GetCache()[0].stencil->sourceState;
    EXPECT_EQ(frontCull.stencilEnable, 1);
    EXPECT_EQ(frontCull.stencilFuncBack, kFuncEqual);
    EXPECT_EQ(frontCull.stencilFuncFront, kFuncAlways);
    const GfxStencilState& noCull = FirstPass(*shader, 1).renderState.GetCache()[0].stencil->sourceState;
    EXPECT_EQ(noCull.stencilFuncFront, kFuncEqual);
    EXPECT_EQ(noCull.stencilFuncBack, kFuncEqual);
    const GfxStencilState& defaults = FirstPass(*shader, 2).renderState.GetCache()[0].stencil->sourceState;
    // Ref and ReadMask alone do not turn the stencil test on while the comparison is left at its
    // default.
    EXPECT_EQ(defaults.stencilEnable, 0);
}

// The key is a hash of the values of the properties the states depend on, not of the sheet's
// identity, so two sheets with equal values lead to the same cache entry.
TEST(PassRenderState, EqualValuesShareOneCacheEntry)
{
    DeviceScope device;
    ShaderErrorList errors;
    auto shader = Convert(R"(Shader "K" { Properties { _Z ("z", Float) = 4 }
        SubShader { Pass { ZTest [_Z] } } })",
                          errors);
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->GetStateDependencyIDs().size(), 1u);
    PropertySheet* first = shader->MakeProperties();
    PropertySheet* second = shader->MakeProperties();
    const int32_t firstKey = HashStateProperties(shader->GetStateDependencyIDs(), first);
    const int32_t secondKey = HashStateProperties(shader->GetStateDependencyIDs(), second);
    EXPECT_EQ(firstKey, secondKey);
    shader->UpdatePassStates(firstKey, first);
    // Measured after the first update, so the check does not depend on how many entries conversion
    // itself made.
    const size_t entries = FirstPass(*shader).renderState.GetCache().size();
    shader->UpdatePassStates(secondKey, second);
    EXPECT_EQ(FirstPass(*shader).renderState.GetCache().size(), entries);
    second->SetFloat(GetPropertyID("_Z"), 8);
    EXPECT_NE(HashStateProperties(shader->GetStateDependencyIDs(), second), firstKey);
    // With no dependencies the key is 0 whatever the sheet holds.
    EXPECT_EQ(HashStateProperties({}, second), 0);
    first->Release();
    second->Release();
}

TEST(PassRenderState, BlendCapabilitiesDecideSupport)
{
    DeviceScope device;
    CapsScope caps;
    struct Case
    {
        const char* state;
        // A pointer to member lets one loop switch a different capability off for each row.
        bool DeviceCaps::*missing;
        bool supported;
    };
    const Case cases[] = {
        {"Blend SrcColor Zero", &DeviceCaps::hasBlendColorFactors, false},
        {"Blend One Zero, One One", &DeviceCaps::hasSeparateAlphaBlend, false},
        {"BlendOp Sub", &DeviceCaps::hasBlendSubtract, false},
        {"BlendOp Max", &DeviceCaps::hasBlendMinMax, false},
        {"BlendOp LogicalClear", &DeviceCaps::hasBlendLogicOps, false},
        {"BlendOp Add, LogicalClear", &DeviceCaps::hasBlendLogicOps, true},
    };
    for (const Case& c : cases)
    {
        // Held on for each row so that a separate alpha setting is not what decides the result;
        // the row that tests this capability switches it off afterwards.
        GetDeviceCaps().hasSeparateAlphaBlend = true;
        GetDeviceCaps().*c.missing = true;
        ShaderErrorList errors;
        auto shader = Convert(std::string("Shader \"C\" { SubShader { Pass { ") + c.state + " } } }", errors);
        ASSERT_NE(shader, nullptr) << c.state;
        // The control half: with the capability present the state must be supported, so a refusal
        // below can only come from the one flag.
        EXPECT_TRUE(FirstPass(*shader).renderState.IsSupported()) << c.state;
        GetDeviceCaps().*c.missing = false;
        EXPECT_EQ(FirstPass(*shader).renderState.IsSupported(), c.supported) << c.state;
        // Put back before the next round, as CapsScope restores the record only when the test
        // ends.
        GetDeviceCaps().*c.missing = true;
    }
}

TEST(PassRenderState, ApplyFollowsTheGlobalFogModeAndTheStencilSwitch)
{
    DeviceScope device;
    // The values outlive a single test, so the counts below need a known start: fog 0 and the
    // stencil switch on.
    ResetShaderRuntimeState();
    ShaderErrorList errors;
    auto shader = Convert(R"(Shader "F" { SubShader { Pass { Fog { Mode Global } } } })", errors);
    ASSERT_NE(shader, nullptr);
    Pass& pass = FirstPass(*shader);
    pass.ApplyPass(0, &GetGlobalProperties(), 1);
    EXPECT_TRUE(device.device.CallsNamed("SetFog").empty());
    SetGlobalFogMode(2);
    pass.ApplyPass(0, &GetGlobalProperties(), 1);
    ASSERT_EQ(device.device.CallsNamed("SetFog").size(), 1u);
    EXPECT_EQ(device.device.CallsNamed("SetFog")[0].ints[0], 2);
    // One call from each of the two applies so far; the next apply, with the switch off, must
    // leave the count at 2.
    EXPECT_EQ(device.device.CallsNamed("SetStencilState").size(), 2u);
    SetPassStencilSwitch(false);
    pass.ApplyPass(0, &GetGlobalProperties(), 1);
    EXPECT_EQ(device.device.CallsNamed("SetStencilState").size(), 2u);
    // The reset brings back no fog and the stencil switch on.
    const size_t fogs = device.device.CallsNamed("SetFog").size();
    ResetShaderRuntimeState();
    pass.ApplyPass(0, &GetGlobalProperties(), 1);
    EXPECT_EQ(device.device.CallsNamed("SetFog").size(), fogs);
    // The apply after the reset adds the third call, while the fog count stays where it was.
    EXPECT_EQ(device.device.CallsNamed("SetStencilState").size(), 3u);
}

TEST(PassRenderState, AFragmentProgramWithoutVertexHalfDrawsWithTheErrorShader)
{
    DeviceScope device;
    ResetShaderRuntimeState();
    ShaderErrorList errors;
    auto errorShader = Convert(R"(Shader "E" { SubShader { Pass {
        Program "vp" { SubProgram { "!!GLES error" } } Program "fp" { SubProgram { "!!GLES error" } } } } })",
                               errors);
    ASSERT_NE(errorShader, nullptr);
    // The error shader is loaded before it is registered, since the failing pass below draws with
    // its programs.
    errorShader->PostLoad();
    SetErrorShaderRuntime(errorShader.get());
    auto shader = Convert(R"(Shader "Half" { SubShader { Pass { Program "fp" { SubProgram { "!!GLES f" } } } } })",
                          errors);
    ASSERT_NE(shader, nullptr);
    // 77 is the instance ID that the list of fallen-back shaders must report further down.
    FirstPass(*shader).ApplyPass(0, &GetGlobalProperties(), 77);
    const auto calls = device.device.CallsNamed("SetShaders");
    ASSERT_EQ(calls.size(), 1u);
    // The expected program is taken from the error shader's own pass, so the check proves whose
    // vertex program was bound.
    const SubProgram* errorVertex = FirstPass(*errorShader).renderState.GetProgram(1)->GetVariantAt(0);
    EXPECT_EQ(calls[0].pointers[0], errorVertex->GetGpuProgram());
    EXPECT_EQ(TakeShadersDrawnWithErrorShader(), std::vector<int32_t>{77});
    // Drops the registered raw pointer before errorShader, which owns the object, goes out of
    // scope.
    ResetShaderRuntimeState();
}

// Three ways to a light mode: a known name in any letter case, an unknown name, which logs a
// message and falls back to Always, and no tag at all, where fixed-function lighting leads to
// Vertex.
TEST(PassRenderState, LightModesParseIgnoringCase)
{
    DeviceScope device;
    LogMessageCapture log;
    ShaderErrorList errors;
    auto shader = Convert(R"(Shader "L" { SubShader {
        Pass { Tags { "LightMode" = "forwardbase" "RequireOptions" = "softvegetation" } }
        Pass { Tags { "LightMode" = "Forward" } }
        Pass { Lighting On } } })",
                          errors);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(FirstPass(*shader, 0).ComputeLightMode(), kLightModeForwardBase);
    // The word carries two values, 4 in the upper 16 bits and 1 in the lower: 262145 in all.
    EXPECT_EQ(FirstPass(*shader, 0).GetLightModeWord(), (4u << 16) | 1u);
    EXPECT_EQ(FirstPass(*shader, 1).ComputeLightMode(), kLightModeAlways);
    EXPECT_TRUE(log.Contains("Invalid lightMode: Forward"));
    EXPECT_EQ(FirstPass(*shader, 2).ComputeLightMode(), kLightModeVertex);
}

TEST(PassRenderState, ReferencedPropertiesAreCountedBySize)
{
    DeviceScope device;
    ShaderErrorList errors;
    auto shader = Convert(R"(Shader "R" { SubShader { Pass {
        Material { Shininess [_Shine] Diffuse [_Diffuse] } Color ([_R], 0, [_G], 1)
        SetTexture [_MainTex] { Matrix [_TexMatrix] } } } })",
                          errors);
    ASSERT_NE(shader, nullptr);
    const Pass& pass = FirstPass(*shader);
    // In the order of the shader text: shininess 4, diffuse colour 16, _R and _G 4 each, the
    // texture 88 and its matrix 64, 180 bytes in all. The constants 0 and 1 in Color add nothing.
    EXPECT_EQ(pass.referencedPropertyIDs.byteCount, 4 + 16 + 4 + 4 + 88 + 64);
    // The subshader lists each of the six property names once.
    EXPECT_EQ(shader->GetSubShader(0).referencedPropertyIDs.size(), 6u);
}

TEST(PassRenderState, UnsupportedShadowPassesStayUncounted)
{
    DeviceScope device;
    CapsScope caps;
    // Switched off before conversion, because the support test runs while the shader is being
    // converted.
    GetDeviceCaps().hasBlendLogicOps = false;
    ShaderErrorList errors;
    auto shader = Convert(R"(Shader "Sh" { SubShader {
        Pass { }
        Pass { Tags { "LightMode" = "ShadowCaster" } BlendOp LogicalClear } } })",
                          errors);
    ASSERT_NE(shader, nullptr);
    // The caster stays in the list although it is not counted, so the two numbers differ by one.
    EXPECT_EQ(shader->GetSubShader(0).GetPassCount(), 2);
    EXPECT_EQ(shader->GetSubShader(0).countedPasses, 1);

    ShaderErrorList dropped;
    // The same unsupported blend without a shadow tag costs the shader its only subshader, so
    // conversion returns null and reports a single error.
    EXPECT_EQ(Convert(R"(Shader "U" { SubShader { Pass { BlendOp LogicalClear } } })", dropped), nullptr);
    ASSERT_EQ(dropped.Size(), 1u);
    EXPECT_EQ(dropped.GetEntries().begin()->message, "No subshaders can run on this graphics card");
}
