// The camera's depth textures on a recording device: which renderers they draw,
// their formats, the global textures and keyword they set, the modes the light
// pre-pass path changes, and their return to the temporary pool after the frame.

#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/Tests/DepthTextureTestFixture.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

using namespace renderlooptest;

namespace
{
// Calls RenderCameraDepthTextures directly on a hand-filled cull output in three tests and goes
// through RenderCamera in the last, then compares the renderers' logged draws and the recorded
// device calls. The device capabilities and the camera's requested mode have to be set before each
// call, since the result depends on both. Tagged makes the materials whose render type decides who
// is drawn, and GlobalTexture reads what shaders would sample. Textures obtained directly are
// handed back with ReleaseCameraDepthTextures, while RenderCamera returns its own to the pool.
class CameraDepthTexturesTest : public DepthTextureTest
{
protected:
    Material* Tagged(const std::string& renderType)
    {
        // An empty type leaves the whole Tags block out, so the material has no render type at all
        // rather than an empty one.
        const std::string tags = renderType.empty() ? "" : "Tags { \"RenderType\" = \"" + renderType + "\" } ";
        // The red of 0.9 lets a test tell the scene's own draw from one made with a depth
        // texture's pass.
        return MakeMaterialFromText(2000, "SubShader { " + tags + "Pass { Lighting Off Color (0.9, 0, 0, 1) } }");
    }

    static Tintforge::TexEnvTexture* GlobalTexture(const char* name)
    {
        // Null covers both a name that has no global entry and an entry with no texture attached.
        const Tintforge::TexEnv* env = Tintforge::GetGlobalProperties().GetTexEnv(Tintforge::GetPropertyID(name));
        return env != nullptr ? env->GetAttachedTexture() : nullptr;
    }
};

TEST_F(CameraDepthTexturesTest, OnlyMaterialsWithAMatchingRenderTypeAreDrawnIntoBothTextures)
{
    TestRenderer opaque(1, draws), untagged(2, draws), transparent(3, draws);
    opaque.materials = {Tagged("Opaque")->GetInstanceID()};
    untagged.materials = {Tagged("")->GetInstanceID()};
    transparent.materials = {Tagged("Transparent")->GetInstanceID()};
    // The opaque entry lies between the other two, so being nearest or farthest cannot explain why
    // it alone is drawn.
    AddEntry(untagged, Vector3f(0, 0, 3));
    AddEntry(opaque, Vector3f(0, 0, 4));
    AddEntry(transparent, Vector3f(0, 0, 5));
    camera->SetDepthTextureMode(Camera::kDepthTextureDepth | Camera::kDepthTextureDepthNormals);
    SetSoftParticles(true);

    CameraDepthTextures textures;
    ASSERT_TRUE(RenderCameraDepthTextures(*camera, output, textures));
    // One matching renderer times two requested textures gives two draws; the assert stops the
    // test before the indexing below could run past the end.
    ASSERT_EQ(draws.size(), 2u) << "the opaque renderer once into each texture";
    EXPECT_EQ(draws[0].renderer, 1);
    EXPECT_EQ(draws[1].renderer, 1);
    ASSERT_NE(textures.depth, nullptr);
    ASSERT_NE(textures.depthNormals, nullptr);
    EXPECT_EQ(textures.depth->GetColorFormat(), kRTFormatDepth);
    EXPECT_EQ(textures.depthNormals->GetColorFormat(), kRTFormatARGB32);
    EXPECT_EQ(textures.depth->GetDataWidth(), 100);
    EXPECT_EQ(textures.depth->GetFilterMode(), 0);
    EXPECT_EQ(GlobalTexture("_CameraDepthTexture"), textures.depth);
    EXPECT_EQ(GlobalTexture("_CameraDepthNormalsTexture"), textures.depthNormals);
    EXPECT_TRUE(SoftParticlesOn()) << "soft particles read the depth texture";
    // Each cleared to its own colour before the draws.
    const auto clears = chunks.CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0].color, ColorRGBA(1, 1, 1, 1));
    EXPECT_EQ(clears[1].color, ColorRGBA(0.5f, 0.5f, 1, 1));

    // A depth texture may still be the active target, so the screen is made active before both
    // textures go back to the pool.
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    ReleaseCameraDepthTextures(textures);
    EXPECT_EQ(textures.depth, nullptr);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 0u);
}

TEST_F(CameraDepthTexturesTest, NothingIsDrawnWithoutARequestOrWithoutDepthRenderTextures)
{
    TestRenderer opaque(1, draws);
    opaque.materials = {Tagged("Opaque")->GetInstanceID()};
    AddEntry(opaque, Vector3f(0, 0, 4));
    SetSoftParticles(true);
    CameraDepthTextures textures;
    // The camera has asked for nothing yet, so the call returns false and takes no texture.
    EXPECT_FALSE(RenderCameraDepthTextures(*camera, output, textures));
    EXPECT_FALSE(SoftParticlesOn()) << "no depth texture in the forward path";

    camera->SetDepthTextureMode(Camera::kDepthTextureDepth);
    // The request is now in place, which leaves the unsupported depth format as the only reason
    // for the second refusal.
    GetDeviceCaps().renderTargetFormatSupported[kRTFormatDepth] = false;
    EXPECT_FALSE(RenderCameraDepthTextures(*camera, output, textures));
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(textures.depth, nullptr);
}

TEST_F(CameraDepthTexturesTest, TheLightPrePassPathGivesNormalsAndDepthWhereItCan)
{
    struct Case
    {
        unsigned requested;
        int path;
        bool stencilWithDepthTexture;
        unsigned expected;
    };
    const unsigned depth = Camera::kDepthTextureDepth, normals = Camera::kDepthTextureDepthNormals;
    // On the forward and vertex-lit paths the request passes through unchanged. On the pre-pass
    // path normals are dropped, and depth is asked for only when stencil cannot go with a depth
    // texture: normals alone becomes depth without that capability, and depth with normals becomes
    // 0 with it.
    const Case cases[] = {
        {depth | normals, kRenderPathForward, false, depth | normals},
        {normals, kRenderPathVertexLit, true, normals},
        {depth | normals, kRenderPathPrePass, true, 0},
        {normals, kRenderPathPrePass, false, depth},
        {0, kRenderPathPrePass, false, depth},
    };
    for (const Case& c : cases)
    {
        // Set again for each case, since the previous case's value would otherwise carry over.
        GetDeviceCaps().hasStencilWithDepthTexture = c.stencilWithDepthTexture;
        EXPECT_EQ(CalculateCameraDepthTextureMode(c.requested, c.path), c.expected)
            << "requested " << c.requested << " on path " << c.path;
    }

    // A pre-pass camera asking for normals gets no texture here; soft particles still take the
    // depth the pre-pass gives.
    GetDeviceCaps().hasStencilWithDepthTexture = true;
    GetDeviceCaps().prePassCapable = true;
    camera->SetRenderingPath(kRenderPathPrePass);
    camera->SetDepthTextureMode(normals);
    SetSoftParticles(true);
    CameraDepthTextures textures;
    // With the stencil capability on, the calculated mode is 0 as in the table's third case, so
    // nothing is drawn although normals were requested.
    EXPECT_FALSE(RenderCameraDepthTextures(*camera, output, textures));
    EXPECT_EQ(textures.depthNormals, nullptr);
    EXPECT_TRUE(SoftParticlesOn());
}

TEST_F(CameraDepthTexturesTest, TheCameraDrawsItsDepthTextureFirstAndGivesItBackAfterItsFrame)
{
    TestRenderer opaque(1, draws);
    opaque.materials = {Tagged("Opaque")->GetInstanceID()};
    AddEntry(opaque, Vector3f(0, 0, 4));
    camera->SetDepthTextureMode(Camera::kDepthTextureDepth);
    chunks.CreateBackBufferSurfaces(100, 100);
    // Taken before the frame, so the binding left after it can be compared with a known surface
    // that is not null.
    const RenderSurfaceHandle backBuffer = chunks.GetBackBufferColorSurface();
    ASSERT_NE(backBuffer, nullptr);

    RenderCamera(*camera, output, 0);
    ASSERT_EQ(draws.size(), 2u) << "the depth texture's draw, then the scene's";
    EXPECT_NE(draws[1].passRed, draws[0].passRed);
    EXPECT_NEAR(draws[1].passRed, 0.9f, 1e-5f);
    EXPECT_EQ(chunks.GetActiveRenderColorSurface(0), backBuffer) << "the camera's target is bound again";
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 0u);
    // The one depth texture taken was returned and is kept for reuse: none taken, one free.
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetFreeCount(), 1u);
}
}  // namespace
