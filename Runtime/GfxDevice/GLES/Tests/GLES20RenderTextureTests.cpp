/*
 * Follows render surfaces from creation to destruction, first as calls recorded from a fake GL and
 * then as real pixels. Setting targets just notes the new setup; its framebuffer is made and bound
 * later by ApplyRenderTargets, and several tests clear the call log between the two steps to tell
 * their calls apart. Surfaces are raw handles that the tests release themselves, while those of
 * the display belong to the display and are freed through its own functions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace gles20rendertexturetests
{
using glestests::MesaDeviceTest;
using glestests::RecordingDeviceTest;
using Strings = std::vector<std::string>;

class GLES20RenderTextures : public RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        // Added before the base SetUp runs, so that the extension is already listed when the
        // device is set up; the discard test relies on it. The leading space separates it from the
        // names before it.
        m_ExtraExtensions = " GL_EXT_discard_framebuffer";
        RecordingDeviceTest::SetUp();
        DeviceCaps& caps = GetDeviceCaps();
        // The limit of 1024 is what makes the 2048-wide surface fail below. kRTFormatARGBHalf is
        // left out of the enabled formats because a test expects it to be refused.
        caps.maxRenderBufferSize = 1024;
        for (int format : { kRTFormatARGB32, kRTFormatRGB565, kRTFormatARGB4444, kRTFormatARGB1555, kRTFormatDepth })
            caps.renderTargetFormatSupported[format] = true;
        m_Device->GetRenderTargets().InitializeBackBuffer();
        m_GL.ClearCalls();
    }
    bool Has(const std::string& call) const
    {
        // Compares the full text of a call, so a single differing argument makes the result false.
        const Strings calls = m_GL.Texts();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    RenderSurfaceHandle Color(int format, TextureDimension dimension = kTexDim2D)
    {
        // The sides differ, 16 by 8, so swapped width and height would show in the recorded calls.
        return m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 16, 8, 1, 0, dimension, format, 0);
    }
    RenderSurfaceHandle Depth(int format)
    {
        // Texture ID 0 gives the surface a renderbuffer instead of a texture, as the storage
        // checks below show.
        return m_Device->CreateRenderDepthSurface(0, 16, 8, 1, kTexDim2D, format, 0);
    }
    // Returns whether the setup differs from the current one. It does not bind anything, so a test
    // that looks for framebuffer calls has to call ApplyRenderTargets as well.
    bool Target(RenderSurfaceHandle color, RenderSurfaceHandle depth, int face = -1)
    {
        return m_Device->SetRenderTargets(1, &color, depth, 0, face);
    }
    // The handle is passed by value, so the null that DestroyRenderSurface writes stays in this
    // copy. The caller's variable keeps its old value and must not be used afterwards.
    void Destroy(RenderSurfaceHandle surface) { m_Device->DestroyRenderSurface(surface); }
};

TEST_F(GLES20RenderTextures, ColourAndDepthSurfacesGetTheirStorage)
{
    struct Case
    {
        int format;
        const char* texImage;
    };
    // ARGB4444 and ARGB1555 share their formats and differ just in the packed type, 32819 against
    // 32820. A mix-up would still make a texture, so the whole call is compared.
    const Case table[] = {
        { kRTFormatARGB32, "glTexImage2D(3553, 0, 6408, 16, 8, 0, 6408, 5121, 0)" },
        { kRTFormatRGB565, "glTexImage2D(3553, 0, 6407, 16, 8, 0, 6407, 33635, 0)" },
        { kRTFormatARGB4444, "glTexImage2D(3553, 0, 6408, 16, 8, 0, 6408, 32819, 0)" },
        { kRTFormatARGB1555, "glTexImage2D(3553, 0, 6408, 16, 8, 0, 6408, 32820, 0)" },
    };
    for (const Case& c : table)
    {
        // Cleared for each row, or a call left by an earlier row could satisfy the checks.
        m_GL.ClearCalls();
        RenderSurfaceHandle surface = Color(c.format);
        ASSERT_NE(surface, nullptr) << c.format;
        EXPECT_TRUE(Has(c.texImage)) << c.format;
        EXPECT_TRUE(Has("glTexParameteri(3553, 10241, 9728)")) << "nearest filtering";
        Destroy(surface);
    }
    m_GL.ClearCalls();
    RenderSurfaceHandle cube = Color(kRTFormatARGB32, kTexDimCube);
    EXPECT_EQ(m_GL.Count("glTexImage2D"), 6u);
    // The log is not cleared after the cube's six faces, so an unchanged count of 6 means that
    // this surface made no glTexImage2D call.
    RenderSurfaceHandle depthColor = Color(kRTFormatDepth);
    ASSERT_NE(depthColor, nullptr);
    EXPECT_EQ(m_GL.Count("glTexImage2D"), 6u) << "a depth colour format keeps its texture without colour storage";

    EXPECT_EQ(Color(kRTFormatARGBHalf), nullptr) << "format not supported";
    EXPECT_EQ(m_Device->CreateRenderColorSurface(1, 2048, 8, 1, 0, kTexDim2D, kRTFormatARGB32, 0), nullptr) << "too large";

    m_GL.ClearCalls();
    // The 24-bit format comes with stencil in the same renderbuffer, the 16-bit one without;
    // hasStencil has to agree with the storage that was chosen.
    RenderSurfaceHandle packed = Depth(kDepthFormat24);
    EXPECT_TRUE(Has("glRenderbufferStorage(36161, 35056, 16, 8)"));
    EXPECT_TRUE(static_cast<RenderDepthSurfaceGLES20*>(packed)->hasStencil);
    RenderSurfaceHandle shallow = Depth(kDepthFormat16);
    EXPECT_TRUE(Has("glRenderbufferStorage(36161, 33189, 16, 8)"));
    EXPECT_FALSE(static_cast<RenderDepthSurfaceGLES20*>(shallow)->hasStencil);

    // Cube faces outside 0..5 attach the nearest face.
    m_GL.ClearCalls();
    // Face 7 becomes 5, the negative Z target, and the -1 further down becomes 0, the positive X
    // target. Argument 2 of the attach call is that target.
    Target(cube, packed, 7);
    m_Device->ApplyRenderTargets();
    EXPECT_EQ(m_GL.CallsNamed("glFramebufferTexture2D")[0].args[2], double(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z));
    m_GL.ClearCalls();
    Target(cube, packed, -1);
    m_Device->ApplyRenderTargets();
    EXPECT_EQ(m_GL.CallsNamed("glFramebufferTexture2D")[0].args[2], double(GL_TEXTURE_CUBE_MAP_POSITIVE_X));
    for (RenderSurfaceHandle surface : { cube, depthColor, packed, shallow })
        Destroy(surface);
}

TEST_F(GLES20RenderTextures, FramebuffersAreMadeOnceAndBoundLazily)
{
    RenderSurfaceHandle a = Color(kRTFormatARGB32), b = Color(kRTFormatRGB565), depth = Depth(kDepthFormat24);
    // Setting up the back buffer may already have counted changes, so the test compares with this
    // base. The first switch to a and the one to b add 2; the repeated a adds none.
    const int changes = m_Device->GetFrameStats().counters.renderTargetChanges;
    m_GL.ClearCalls();
    EXPECT_TRUE(Target(a, depth));
    EXPECT_FALSE(Target(a, depth)) << "the same setup again changes nothing";
    EXPECT_TRUE(Target(b, depth));
    EXPECT_EQ(m_Device->GetFrameStats().counters.renderTargetChanges, changes + 2);
    EXPECT_EQ(m_GL.Count("glBindFramebuffer"), 0u) << "nothing is bound before a draw";
    m_Device->ApplyRenderTargets();
    EXPECT_EQ(m_GL.Count("glGenFramebuffers"), 1u) << "only the setup drawn into is made";

    Target(a, depth);
    m_Device->ApplyRenderTargets();
    // The framebuffer of a is the one bound in the GL while these three switches run. Just the
    // last setup, b, is applied, so one bind is enough.
    Target(b, depth);
    Target(a, depth);
    Target(b, depth);
    m_GL.ClearCalls();
    m_Device->ApplyRenderTargets();
    EXPECT_EQ(m_GL.Count("glGenFramebuffers"), 0u) << "each setup keeps its framebuffer";
    EXPECT_EQ(m_GL.Count("glBindFramebuffer"), 1u) << "switching back and forth binds once";
    for (RenderSurfaceHandle surface : { a, b, depth })
        Destroy(surface);
}

TEST_F(GLES20RenderTextures, DiscardAndClearHints)
{
    RenderSurfaceHandle a = Color(kRTFormatARGB32), b = Color(kRTFormatARGB32);
    Target(a, nullptr);
    m_Device->ApplyRenderTargets();
    // No drawing goes to b at this point, so there is nothing to discard in the GL, and the hint
    // is kept as a clear for its next use.
    m_Device->DiscardContents(b);
    EXPECT_FALSE(b->shouldDiscard) << "not current: only cleared next time";
    EXPECT_TRUE(b->shouldClear);
    m_Device->DiscardContents(a);
    EXPECT_TRUE(a->shouldDiscard);
    m_GL.ClearCalls();
    // A discard acts on the framebuffer that is bound. It has to go out here, while a is still
    // bound, because b is bound by the ApplyRenderTargets that follows.
    Target(b, nullptr);
    EXPECT_EQ(m_GL.Texts(), (Strings{ "glDiscardFramebufferEXT(36160, 1, 0)" }));
    m_GL.ClearCalls();
    m_Device->ApplyRenderTargets();
    EXPECT_EQ(m_GL.Count("glClear"), 1u) << "the hinted surface is cleared when bound";
    Destroy(a);
    Destroy(b);
}

TEST_F(GLES20RenderTextures, DestroyingASurfaceInUseFallsBackToTheBackBuffer)
{
    m_GL.integers[GL_FRAMEBUFFER_BINDING] = 0;
    RenderSurfaceHandle pending = Color(kRTFormatARGB32), bound = Color(kRTFormatARGB32);
    LogMessageCapture log;
    Target(pending, nullptr);
    m_Device->ApplyRenderTargets();
    m_GL.ClearCalls();
    // This surface is both the current target and the one bound in the GL. Destroying it has to
    // warn, make the back buffer current, and bind that in place of the deleted framebuffer.
    Destroy(pending);
    EXPECT_EQ(log.CountContaining("Destroying active render texture"), 1u);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), m_Device->GetBackBufferColorSurface());
    EXPECT_EQ(m_GL.Count("glDeleteFramebuffers"), 1u);
    EXPECT_TRUE(Has("glBindFramebuffer(36160, 0)")) << "the back buffer is bound";

    // Only bound: the switch is silent.
    Target(bound, nullptr);
    m_Device->ApplyRenderTargets();
    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    // Not applied on purpose: the back buffer is current while the GL still has the framebuffer of
    // the other surface bound.
    Target(back, m_Device->GetBackBufferDepthSurface());
    log.Clear();
    Destroy(bound);
    EXPECT_EQ(log.CountContaining("Destroying active render texture"), 0u);
    m_GL.ClearCalls();
    // A new surface may get the address of one just freed. Target returning true shows that it is
    // not mistaken for the old setup.
    RenderSurfaceHandle fresh = Color(kRTFormatARGB32);
    EXPECT_TRUE(Target(fresh, nullptr));
    m_Device->ApplyRenderTargets();
    Destroy(fresh);
}

TEST_F(GLES20RenderTextures, AnIncompleteFramebufferIsReportedOnceWithItsStatus)
{
    m_GL.framebufferStatus = GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
    RenderSurfaceHandle a = Color(kRTFormatARGB32);
    LogMessageCapture log;
    Target(a, nullptr);
    m_Device->ApplyRenderTargets();
    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    // Going by way of the back buffer makes the return to a a real change; setting a twice in a
    // row would change nothing and prove nothing about the second report.
    Target(back, m_Device->GetBackBufferDepthSurface());
    m_Device->ApplyRenderTargets();
    Target(a, nullptr);
    m_Device->ApplyRenderTargets();
    EXPECT_EQ(log.CountContaining("framebuffer is incomplete (status 0x8CD6)"), 1u);
    Destroy(a);
}

TEST_F(GLES20RenderTextures, GrabCopiesARectangleIntoTheTexture)
{
    RenderSurfaceHandle target = Color(kRTFormatARGB32);
    m_GL.ClearCalls();
    m_Device->GrabIntoRenderTexture(target, nullptr, 2, 3, 8, 4);
    // The rectangle at 2, 3 of size 8 by 4 is read from the source and lands at 0, 0 of level 0.
    EXPECT_TRUE(Has("glCopyTexSubImage2D(3553, 0, 0, 0, 2, 3, 8, 4)"));
    LogMessageCapture log;
    m_Device->ResolveColorSurface(target, Depth(kDepthFormat16));
    EXPECT_TRUE(log.Contains("RenderTexture: Resolving non-color surfaces."));
    m_Device->ResolveColorSurface(target, target);
    EXPECT_TRUE(log.Contains("RenderTexture: Resolving NULL buffers."));
    Destroy(target);
}

TEST_F(GLES20RenderTextures, TheDisplayHandsOverItsSurfacesAndFramebuffer)
{
    RenderColorSurfaceGLES20* color = CreateDisplayColorSurfaceGLES2(nullptr, 21, 22, 320, 480, false, 1, true);
    RenderDepthSurfaceGLES20* depth = CreateDisplayDepthSurfaceGLES2(nullptr, 0, 23, 320, 480, true, 1, true);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(color->format, kRTFormatRGB565);
    EXPECT_EQ(depth->depthFormat, kDepthFormat24);
    EXPECT_EQ(TextureNameMap::Lookup(color->textureID), 21u);
    // The display's framebuffer 77 is registered for this pair before the pair becomes the back
    // buffer, so that ApplyRenderTargets finds it and binds 77.
    RegisterDisplayFramebufferGLES2(color, depth, 77);
    SetBackBufferGLES2(color, depth);
    EXPECT_TRUE(m_GL.Calls().empty()) << "adopting the display's surfaces makes no GL objects";
    m_Device->ApplyRenderTargets();
    EXPECT_TRUE(Has("glBindFramebuffer(36160, 77)"));
    EXPECT_EQ(m_GL.Count("glClear"), 1u) << "the adopted back buffer is cleared on first use";
    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    // For an ordinary surface this call nulls the handle. Here the handle survives, and the
    // surfaces are released by the two calls at the end.
    m_Device->DestroyRenderSurface(back);
    EXPECT_NE(back, nullptr) << "back-buffer surfaces are the display's";
    FreeDisplaySurfaceGLES2(color);
    FreeDisplaySurfaceGLES2(depth);
}

// Adds nothing to its base; it gives the tests that need really drawn pixels a suite of their own.
class GLES20RenderTexturePixels : public MesaDeviceTest
{
};

TEST_F(GLES20RenderTexturePixels, RenderIntoATextureSampleItAndReadBack)
{
    UseClipSpace();
    const TextureID texture = m_Device->CreateTextureID();
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(texture, 16, 16, 1, 0, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, 16, 16, 1, kTexDim2D, kDepthFormat24, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    m_Device->SetRenderTargets(1, &color, depth, 0, -1);
    m_Device->SetViewport(0, 0, 16, 16);
    m_Device->Clear(kClearColor | kClearDepth, ColorRGBA(0, 1, 0, 1), 1.0f, 0);
    // The left half red, with no texture stage.
    Tintforge::PropertySheet sheet;
    TextureCombiners* none = m_Device->CreateTextureCombiners(0, nullptr, &sheet, true, false);
    m_Device->SetTextureCombiners(none, &sheet);
    // The quad spans clip x from -1 to 0, so columns 0 to 7 of the 16 turn red and 8 to 15 keep
    // the green of the clear.
    m_Device->ImmediateBegin(kImmediateQuads);
    m_Device->ImmediateColor(1, 0, 0, 1);
    for (const float* v : { (const float[]) { -1, -1 }, (const float[]) { -1, 1 }, (const float[]) { 0, 1 },
                            (const float[]) { 0, -1 } })
        m_Device->ImmediateVertex(v[0], v[1], 0);
    m_Device->ImmediateEnd();

    // Read back from the render texture into each image format.
    struct Case
    {
        int format;
        std::vector<uint8_t> red, green;
    };
    // Bytes are in memory order: red in RGB565 is 0xF800 and green 0x07E0, both stored low byte
    // first. Alpha8 is 255 on both sides, as the two colours are opaque.
    const Case table[] = { { kTexFormatRGBA32, { 255, 0, 0, 255 }, { 0, 255, 0, 255 } },
                           { kTexFormatARGB32, { 255, 255, 0, 0 }, { 255, 0, 255, 0 } },
                           { kTexFormatRGB24, { 255, 0, 0 }, { 0, 255, 0 } },
                           { kTexFormatRGB565, { 0x00, 0xF8 }, { 0xE0, 0x07 } },
                           { kTexFormatAlpha8, { 255 }, { 255 } } };
    for (const Case& c : table)
    {
        const size_t bytes = c.red.size();
        std::vector<uint8_t> pixels(4 * bytes, 0);
        ImageBuffer image(4, 1, int(4 * bytes), c.format, pixels.data());
        // Four pixels starting at column 6 straddle the edge at 8: two red, then two green. The
        // first and last pixel of the image therefore show one colour each.
        ASSERT_TRUE(m_Device->ReadbackImageBuffer(image, 6, 5, 4, 1, 0, 0)) << c.format;
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + long(bytes)), c.red) << c.format;
        EXPECT_EQ(std::vector<uint8_t>(pixels.end() - long(bytes), pixels.end()), c.green) << c.format;
    }
    std::vector<uint8_t> unused(64);
    ImageBuffer float16(4, 1, 64, kTexFormatRGBAHalf, unused.data());
    EXPECT_FALSE(m_Device->ReadbackImageBuffer(float16, 0, 0, 4, 1, 0, 0));
    // An image 2 pixels wide cannot take a read of 4, so the call has to fail rather than write
    // past it.
    ImageBuffer tooSmall(2, 1, 8, kTexFormatRGBA32, unused.data());
    EXPECT_FALSE(m_Device->ReadbackImageBuffer(tooSmall, 0, 0, 4, 1, 0, 0));

    // Back on the display, the render texture samples as a texture stage.
    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    // The texture must stop being the render target before it is sampled; GL leaves the result of
    // reading and writing the same texture undefined.
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    m_Device->SetViewport(0, 0, kSize, kSize);
    // The texture has a single level. A mipmap filter would make it incomplete in GL, and it would
    // sample as black.
    m_Device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false);
    Tintforge::ParserTextureStage stage;
    stage.textureProperty = Tintforge::GetPropertyID("_RenderTexture");
    stage.colorCombiner = stage.alphaCombiner = 0x01010000u; // the texture alone
    Tintforge::TexEnv& rendered = sheet.GetOrCreateTexEnv(stage.textureProperty);
    rendered.SetTexture(texture, kTexDim2D, nullptr, nullptr);
    TextureCombiners* sampled = m_Device->CreateTextureCombiners(1, &stage, &sheet, true, false);
    m_Device->SetTextureCombiners(sampled, &sheet);
    m_Device->ImmediateBegin(kImmediateQuads);
    const float corners[4][4] = { { -1, -1, 0, 0 }, { -1, 1, 0, 1 }, { 1, 1, 1, 1 }, { 1, -1, 1, 0 } };
    for (const auto& corner : corners)
    {
        // A vertex takes the texture coordinate that is current when it is issued, so the
        // coordinate has to be set first.
        m_Device->ImmediateTexCoordAll(corner[2], corner[3], 0);
        m_Device->ImmediateVertex(corner[0], corner[1], 0);
    }
    m_Device->ImmediateEnd();
    // The texture now fills the viewport, and the two probes lie in its left and right halves,
    // away from the edge between them.
    EXPECT_EQ(Pixel(4, 16), (std::vector<uint8_t>{ 255, 0, 0, 255 }));
    EXPECT_EQ(Pixel(28, 16), (std::vector<uint8_t>{ 0, 255, 0, 255 }));

    m_Device->DeleteTextureCombiners(none);
    m_Device->DeleteTextureCombiners(sampled);
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
    EXPECT_EQ(color, nullptr);
    // Destroying the colour surface also drops the GL name of the texture that was passed in when
    // it was created.
    EXPECT_EQ(TextureNameMap::Lookup(texture), 0u);
}
}
