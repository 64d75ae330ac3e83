// Shader assets: parsing into runtime shaders or falling back to the error
// shader, the stored form, shadow passes, fallbacks at draw time, reloads,
// and shader texts that name each other in a cycle or by overlong names.

#include <cstring>
#include <memory>

#include "Runtime/GfxDevice/ReloadGraphicsResources.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Shaders/Materials/Tests/MaterialTestEnvironment.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"

namespace materialtest
{
// Shader texts go in as strings, and the tests check whether the asset gets a runtime shader of
// its own or shares the error shader's, and what a parse, a save or a reload leaves behind. Small
// texts come from this helper, which wraps a name and an optional extra, such as a Fallback line,
// round one white pass; the name is pasted in unescaped, so a quote in it would end the string
// early. Some tests swap process-wide state, such as the device or the runtime hooks, and put it
// back when they are done with it.
std::string FlatShader(const std::string& name, const std::string& extra = "")
{
    return "Shader \"" + name + "\" { SubShader { Pass { Color (1,1,1,1) } } " + extra + " }";
}

class ShaderAssetTest : public MaterialTest
{
};

TEST_F(ShaderAssetTest, TheRuntimeCleanUpDropsTheGlobalValuesWithTheirPointersIntoTheDevice)
{
    // "_GUIClipTexture_TexelSize" is a built-in vector: the global sheet keeps the texture's size in
    // the device's own block.
    auto first = std::make_unique<CombinerRecordingDevice>();
    // A device owned by the test replaces the fixture's, so that it can be destroyed while the
    // test goes on.
    SetGfxDevice(first.get());
    Tintforge::GetGlobalProperties().SetTextureWithSize(Tintforge::GetPropertyID("_GUIClipTexture"), 7, 32, 16,
                                                        1 / 32.0f, 1 / 16.0f, 1, 1);
    Tintforge::GetGlobalProperties().SetFloat(Tintforge::GetPropertyID("_GlobalTint"), 3);

    // The engine stops and starts again with a new device.
    CleanupShaderRuntime();
    auto second = std::make_unique<CombinerRecordingDevice>();
    SetGfxDevice(second.get());
    // Order matters: the clean-up ran while the first device was alive, and the second took the
    // slot before the first is freed, so the slot does not point at a destroyed device when the
    // runtime starts again.
    first.reset();
    InitializeShaderRuntime();

    Tintforge::PropertySheet& global = Tintforge::GetGlobalProperties();
    EXPECT_TRUE(global.GetFloats().empty());
    EXPECT_TRUE(global.GetTextureProperties().empty());
    // Size and ID differ from the first call, so a leftover 32 or 16 could not pass for the new
    // values.
    global.SetTextureWithSize(Tintforge::GetPropertyID("_GUIClipTexture"), 9, 64, 8, 1 / 64.0f, 1 / 8.0f, 1, 1);
    const FastPropertyName texelSize = Tintforge::GetPropertyID("_GUIClipTexture_TexelSize");
    ASSERT_TRUE(texelSize.IsBuiltinVector());
    // The size vector holds 1/width, 1/height, width, height, so z is 64 and w is 8. Finding them
    // in the second device's block shows that the write went to the new device.
    const Vector4f& kept = second->GetBuiltinParamValues().GetVectorParam(texelSize.BuiltinIndex());
    EXPECT_EQ(kept.z, 64);
    EXPECT_EQ(kept.w, 8);
    // The second device goes with the test.
    Tintforge::ResetGlobalProperties();
    // The second device is a local and dies when the body returns, before TearDown frees the
    // shaders, so the fixture's device must be back in the slot by then.
    SetGfxDevice(&device);
}

TEST_F(ShaderAssetTest, UnusableTextsKeepTheErrorShaderAndSayWhy)
{
    ASSERT_TRUE(errorShader->IsSupported() || errorShader->GetRuntimeShader() != nullptr);
    // Has to exist before the broken text is made, since the warning is printed while MakeShader
    // parses it.
    ConsoleCapture console;
    Shader* broken = MakeShader("Shader \"Test/Broken\" { SubShader { Passs { } } }");
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(broken->GetRuntimeShader(), errorShader->GetRuntimeShader());
    EXPECT_NE(console.Get().find("WARNING: Shader Unsupported: 'Test/Broken' - Setting to default shader.\n"),
              std::string::npos)
        << console.Get();

    Shader* shader = MakeShader(FlatShader("Test/First"));
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_STREQ(shader->GetName(), "Test/First");
    EXPECT_TRUE(shader->SetScript(FlatShader("Test/Second")));
    EXPECT_STREQ(shader->GetName(), "Test/Second");
    // A failed parse does not keep the last good shader: the runtime of Test/Second gives way to
    // the shared error one.
    EXPECT_FALSE(shader->SetScript("not a shader at all"));
    EXPECT_EQ(shader->GetRuntimeShader(), errorShader->GetRuntimeShader());
}

TEST_F(ShaderAssetTest, StoredShadersAreAlwaysBakedAndKeepTheirDependencies)
{
    Shader* shader = MakeShader(FlatShader("Test/Stored"));
    shader->GetDependencies() = { 4242, 4244 };
    EXPECT_FALSE(shader->IsBaked());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*shader, bytes, 0));
    ASSERT_GE(bytes.size(), 4u);
    // The last four bytes hold the baked flag, its value in the first of them. It is written as 1
    // although the asset itself reports false.
    EXPECT_EQ(bytes[bytes.size() - 4], 1);

    Shader* read =
        Keep(static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault)));
    ASSERT_TRUE(ReadObjectFromVector(*read, bytes, 0));
    EXPECT_TRUE(read->IsBaked());
    EXPECT_EQ(read->GetDependencies(), (std::vector<int32_t>{ 4242, 4244 }));
    EXPECT_EQ(read->GetScript(), shader->GetScript());

    // A dependency count past the end is refused without sizing the list.
    bytes.resize(bytes.size() - 4 - 16);
    // The cut removed the flag (4 bytes) and two dependencies of 8 bytes each, so the data now
    // ends with their count. The bytes 02 00 00 00 become FF 00 00 7F, which reads in
    // little-endian order as 0x7F0000FF, a huge positive count with nothing behind it.
    bytes[bytes.size() - 4] = 0xFF;
    bytes[bytes.size() - 1] = 0x7F;
    Shader* hostile =
        Keep(static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault)));
    EXPECT_FALSE(ReadObjectFromVector(*hostile, bytes, 0));
    EXPECT_TRUE(hostile->GetDependencies().empty());
}

TEST_F(ShaderAssetTest, ShadowCasterPassesFollowTheSubShaderFlag)
{
    Shader* shader = MakeShader(R"(Shader "Test/Shadows" {
        SubShader { Tags { "ForceNoShadowCasting"="True" }
            Pass { Color (1,1,1,1) }
            Pass { Tags { "LightMode"="ShadowCaster" } Color (0,0,0,1) } }
        SubShader {
            Pass { Color (1,1,1,1) }
            Pass { Tags { "LightMode"="ShadowCaster" } Color (0,0,0,1) } }
    })");
    ASSERT_TRUE(shader->IsSupported());
    // A caster pass exists in the shader, so the null for subshader 0 comes from its
    // ForceNoShadowCasting tag. Subshader 1 has the same two passes without that tag.
    Tintforge::Pass* caster = shader->FindPassWithLightMode(Tintforge::kLightModeShadowCaster);
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(shader->GetShadowCasterPass(0), nullptr);
    EXPECT_NE(shader->GetShadowCasterPass(1), nullptr);
}

TEST_F(ShaderAssetTest, FallenBackShadersSwitchOnceAndDestroyedOnesAreSkipped)
{
    Shader* shader = MakeShader(FlatShader("Test/FallsBack"));
    Shader* destroyed = MakeShader(FlatShader("Test/Destroyed"));
    Material* material = MakeMaterial(*shader);
    // Marks the material as changed; the flag being cleared later shows that ApplyFallbacks also
    // reaches the materials using the shader.
    material->SetFloat(Tintforge::GetPropertyID("_Anything"), 1.0f);
    ASSERT_TRUE(material->IsChanged());
    Shader::RecordFallback(shader);
    Shader::RecordFallback(shader);
    Shader::RecordFallback(destroyed);
    // Forget reads the instance ID, so it must run while the object is alive. Without it, TearDown
    // would try to destroy the same ID again.
    Forget(destroyed);
    DestroySingleObject(destroyed);
    Shader::ApplyFallbacks();
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_FALSE(material->IsChanged());
    Shader::ApplyFallbacks(); // nothing left to do
    EXPECT_FALSE(shader->IsSupported());
}

TEST_F(ShaderAssetTest, DeviceReloadReparsesEveryShaderButTheErrorShader)
{
    InstallShaderRuntimeHooks();
    // Shaders that failed to parse share this runtime shader, so a reload that replaced it would
    // leave them pointing at the old one.
    Tintforge::IntShader* errorRuntime = errorShader->GetRuntimeShader();
    Shader* shader = MakeShader(FlatShader("Test/Before"));
    // The stored text changes without a parse; the reload reads it.
    shader->SetScriptText(FlatShader("Test/After"));
    ReloadGraphicsResources(kReloadShaders);
    UninstallShaderRuntimeHooks();
    EXPECT_EQ(errorShader->GetRuntimeShader(), errorRuntime);
    EXPECT_STREQ(shader->GetName(), "Test/After");
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_FALSE(shader->NeedsParse());
}

TEST_F(ShaderAssetTest, FallbackCyclesAndOverlongNamesAreNotFound)
{
    Shader* a = MakeShader(FlatShader("Test/A", "Fallback \"Test/B\""));
    Shader* b = MakeShader(FlatShader("Test/B", "Fallback \"Test/A\""));
    // Both texts were parsed before either name was registered, so neither found its fallback.
    // From here on the names resolve to each other, and the next parse meets the cycle.
    mapper->AddShader(a, "Test/A");
    mapper->AddShader(b, "Test/B");
    // Every shader waits to be parsed; parsing one parses the other, which finds the first mid-parse.
    Shader::ReloadAll();
    // A shader met in mid-parse counts as not found, which ends the recursion; each keeps its own
    // subshader and stays supported.
    EXPECT_TRUE(a->IsSupported());
    EXPECT_TRUE(b->IsSupported());
    EXPECT_FALSE(a->IsBeingParsed());
    EXPECT_FALSE(b->IsBeingParsed());

    const std::string longName(300, 'x');
    Shader* target = MakeShader(FlatShader(longName));
    // The target is registered under its full 300 characters, so the failed lookup is due to the
    // length and not to a missing name.
    mapper->AddShader(target, longName);
    Shader* referrer = MakeShader(FlatShader("Test/Long", "Fallback \"" + longName + "\""));
    ASSERT_TRUE(referrer->IsSupported());
    // The one subshader is the referrer's own. A fallback that was found would have added the
    // target's, making 2, and put its ID in the dependencies.
    EXPECT_EQ(referrer->GetRuntimeShader()->GetSubShaderCount(), 1);
    EXPECT_TRUE(referrer->GetDependencies().empty());
}
}
