// The screen-space shadow blur on a recording device: the kernel the material
// gets, the blur values, the full-screen pass into a new texture of the
// camera's size, the source's return to the pool, and the fallbacks.

#include "Runtime/RenderLoop/ShadowScreenBlur.h"
#include "Runtime/RenderLoop/Tests/DepthTextureTestFixture.h"
#include "Runtime/Shaders/PropertySheet.h"

using namespace renderlooptest;

namespace
{
class ShadowScreenBlurTest : public DepthTextureTest
{
protected:
    // The width and height differ so that a mix-up of the horizontal and vertical texel size shows
    // in the offsets. Callers still assert on null, since the check here does not stop the test.
    RenderTexture* MakeSource()
    {
        RenderTexture* source = GetTemporaryRenderTexturePool()->Get(64, 32, 0, 0, 0, kRTReadWriteLinear, 1);
        EXPECT_NE(source, nullptr);
        return source;
    }
    // Searches the loaded materials for one with the named shader, because the blur returns just a
    // texture. It gives the first match, or null if there is none.
    static Material* LastBlurMaterial(const char* shaderName)
    {
        Shader* shader = GetScriptMapper()->FindShader(shaderName);
        std::vector<Object*> materials;
        Object::FindObjectsOfType(kMaterialClassID, &materials, false);
        for (Object* object : materials)
            if (static_cast<Material*>(object)->GetShader() == shader)
                return static_cast<Material*>(object);
        return nullptr;
    }
};

TEST_F(ShadowScreenBlurTest, TheRotatedBlurTakesFourFifthsOfTheSoftnessOverTheSourceTexels)
{
    AddShader(kBlurShaderText, "Hidden/Shadow-ScreenBlur");
    AddShader(kRotatedBlurShaderText, "Hidden/Shadow-ScreenBlurRotated");
    RenderTexture* source = MakeSource();
    ASSERT_NE(source, nullptr);
    // Starts from a mode other than 0, so the later check for 0 proves that the blur changed it.
    source->SetFilterMode(1);

    RenderTexture* blurred = BlurScreenShadows(*source, 50.0f, 2.0f, 0.5f);
    ASSERT_NE(blurred, source);
    ASSERT_NE(blurred, nullptr);
    EXPECT_EQ(blurred->GetDataWidth(), 100) << "the camera's size";
    EXPECT_EQ(source->GetFilterMode(), 0);
    // Source and result were both taken from the pool, so a count of one means the source was
    // released inside the call. The test must therefore release just the result.
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 1u) << "the source went back";
    const Vector4f params = Tintforge::GetGlobalProperties().GetVector(Tintforge::GetPropertyID("zelvo_ShadowBlurParams"));
    // With 50 as the second argument this is 0.004. The last argument, 0.5, scales y alone: 0.08 ×
    // 0.5 = 0.04.
    EXPECT_FLOAT_EQ(params.x, 0.2f / 50.0f);
    EXPECT_FLOAT_EQ(params.y, 4.0f / 50.0f * 0.5f);

    // A 100 × 100 viewport keeps the screen factor at 1: offset 0 = 1.6 × texel × (−0.957152, −0.387798).
    Material* material = LastBlurMaterial("Hidden/Shadow-ScreenBlurRotated");
    ASSERT_NE(material, nullptr);
    const ColorRGBA first = material->GetColor(Tintforge::GetPropertyID("_BlurOffsets0"));
    // Four fifths of 2.0 is 1.6, and 1.6 / 64 = 0.025, so the expected value is about -0.02393.
    EXPECT_NEAR(first.r, 1.6f / 64.0f * -0.957152f, 1e-6f);
    EXPECT_NEAR(first.g, 1.6f / 32.0f * -0.387798f, 1e-6f);
    const auto clears = chunks.CallsNamed("Clear");
    ASSERT_FALSE(clears.empty());
    EXPECT_EQ(clears.back().color, ColorRGBA(1, 0, 1, 0));
    EXPECT_EQ(chunks.CallsNamed("ImmediateEnd").size(), 1u) << "one full-screen quad";
    // Moves the render target off the blurred texture before the pool can hand it out again.
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    GetTemporaryRenderTexturePool()->Release(blurred);
}

TEST_F(ShadowScreenBlurTest, WithoutTheRotatedShaderThePlainBlurTakesTheFullSoftnessAndWithoutEitherNothingIsBlurred)
{
    RenderTexture* source = MakeSource();
    ASSERT_NE(source, nullptr);
    // Neither shader is registered yet, so the source itself comes back, still owned by the caller
    // and usable for the second call below.
    EXPECT_EQ(BlurScreenShadows(*source, 50.0f, 2.0f, 1.0f), source);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 1u) << "kept for the caller";

    AddShader(kBlurShaderText, "Hidden/Shadow-ScreenBlur");
    RenderTexture* blurred = BlurScreenShadows(*source, 50.0f, 2.0f, 1.0f);
    ASSERT_NE(blurred, source);
    Material* material = LastBlurMaterial("Hidden/Shadow-ScreenBlur");
    ASSERT_NE(material, nullptr);
    // The full softness of 2.0 gives 2 / 64 = 0.03125, so about -0.02991, against a factor of 1.6
    // with the rotated shader.
    EXPECT_NEAR(material->GetColor(Tintforge::GetPropertyID("_BlurOffsets0")).r, 2.0f / 64.0f * -0.957152f, 1e-6f);
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    GetTemporaryRenderTexturePool()->Release(blurred);
}
}  // namespace
