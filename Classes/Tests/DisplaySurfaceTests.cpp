// A display's OpenGL ES surface on Mesa: which buffers a rebuild makes, and
// what a present shows (read back from the view's drawable layer).

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "Classes/Plugins/Snapshot.h"
#include "Classes/RenderingAPIChoice.h"
#include "Classes/ShellScreen.h"
#include "Classes/ShellState.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/Zelvo/DisplayConnection.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Platform/GLES/Context.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/GLES/EGLConnection.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Player/PlayerScreenshotRenderer.h"
#include "Runtime/Screenshot/Screenshot.h"
#include "Runtime/Settings/ScreenManager.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/RequireGL.h"
#include "TestSupport/TempDirectory.h"

namespace
{
// A screen of its own (not the main one), 8 by 4 pixels.
class DisplaySurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!gles::GetEGLConnection().IsValid())
            STOP_WITHOUT_GL() << "no EGL display: " << gles::GetEGLConnection().error;
        ResetShellState();
        // At scale 1 the surface is 8 by 4 pixels, small enough for the tests to name single
        // pixels.
        m_Screen.SetSize(uikit::Size{8, 4});
        m_Screen.SetScale(1.0);
        GetGLESCapabilities() = GLESCapabilities();
    }

    void TearDown() override
    {
        // A screenshot may still be on its way to a file in m_Folder, so it is finished before the
        // renderer and the display go.
        WaitForScreenshotStore();
        RequestScreenshot(nullptr, 0);
        RemovePlayerScreenshotRenderer();
        ReleaseScreenManager();
        ResetShellScreen();
        // The display goes while the device still exists, because the device owns the wrappers of
        // the surface's buffers.
        m_Display.reset();
        // Null when the test ended before MakeDisplay, for example for want of an EGL display. The
        // folder root and the saved capabilities are then left alone, since nothing changed them.
        if (m_Device != nullptr)
        {
            // Unset before the deletion, so the global device never points at a deleted object.
            SetGfxDevice(nullptr);
            DeleteObject(m_Device, kMemGfxDevice);
            SetUserFoldersRoot("");
            GetDeviceCaps() = m_SavedCaps;
        }
        // Released only now, since destroying the display and the device may still need a current
        // context.
        gles::Context::SetCurrent(nullptr);
        ZelvoRenderingView::InitializeForAPI(0);
        GetGLESCapabilities() = GLESCapabilities();
        ResetShellState();
    }

    // The display, made for the interface with the capabilities given.
    void MakeDisplay(int api, bool multisample, bool packedDepthStencil)
    {
        ShellState& state = GetShellState();
        state.renderingAPI = api;
        state.systemVersionAtLeast70 = api == kAPIOpenGLES3;
        // The API is chosen for the view class as a whole, so this comes before CreateView makes a
        // view.
        ZelvoRenderingView::InitializeForAPI(api);
        GLESCapabilities& caps = GetGLESCapabilities();
        // Set by hand whatever the driver offers, so that one machine can take the paths with and
        // without multisampling or packed depth and stencil.
        caps.multisampleSupported = multisample;
        caps.packedDepthStencilSupported = packedDepthStencil;
        caps.discardSupported = true;
        m_Display = std::make_unique<DisplayConnection>(&m_Screen);
        m_Display->CreateView(true);
        m_Display->InitRendering();
        // The engine's device on the display's context owns the buffers' wrappers.
        m_SavedCaps = GetDeviceCaps();
        SetUserFoldersRoot(m_Folder.Path());
        SetGfxDeviceShellHooks(GfxDeviceShellHooks());
        // GL calls go to the current context, so the display's own must be current when the device
        // is created.
        gles::Context::SetCurrent(Surface().context.get());
        // A raw pointer that the fixture owns; TearDown deletes it with DeleteObject.
        m_Device = CreateGfxDeviceGLES20();
        SetGfxDevice(m_Device);
    }

    // With width and height left at -1 the target takes the size of the screen, here 8 by 4.
    RenderingSurfaceParams Params(int samples = 0, int width = -1, int height = -1) const
    {
        RenderingSurfaceParams params;
        params.msaaSampleCount = samples;
        params.renderW = width;
        params.renderH = height;
        return params;
    }

    ZelvoDisplaySurfaceGLES& Surface() { return *m_Display->GetSurfaceGLES(); }

    // Clears the rectangle of the framebuffer the engine renders into.
    void ClearEngineTarget(int x, int y, int width, int height, float r, float g, float b)
    {
        // Framebuffer names belong to a context, so the right one is made current before the bind.
        gles::Context::SetCurrent(Surface().context.get());
        glBindFramebuffer(GL_FRAMEBUFFER, EngineFramebufferGLES(Surface()));
        // glClear ignores the viewport but respects the scissor rectangle, which is what allows
        // clearing a part. The test is switched off again so that it cannot clip later drawing.
        // The y coordinate counts from the bottom row.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, width, height);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    // The result refers to the layer's own image and is not a copy, so read it before presenting
    // again.
    const gles::DrawableLayer::Image& PresentAndRead()
    {
        m_Display->Present();
        return static_cast<gles::DrawableLayer&>(m_Display->GetView()->GetLayer()).GetPresentedImage();
    }

    static const uint8_t* Pixel(const gles::DrawableLayer::Image& image, int x, int y)
    {
        // Four bytes per pixel, rows without padding: pixel (3, 2) of an image 8 wide starts at (2
        // * 8 + 3) * 4 = 76.
        return image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    }

    // A screenshot requested before the present, with the player's renderer
    // and a screen of the engine's rendering size.
    testsupport::DecodedPNG ScreenshotOfThePresent(int width, int height)
    {
        InitScreenManager();
        SetRenderingScreenSize(width, height);
        InstallPlayerScreenshotRenderer();
        Surface().screenshotAllowed = 1;
        const std::string path = m_Folder.File("shot.png");
        // The request only waits here; the present below serves it and clears it, which the next
        // check confirms.
        RequestScreenshot(path.c_str(), 1);
        m_Display->Present();
        EXPECT_FALSE(IsScreenshotRequested());
        // The file is stored apart from the present, so decoding must wait until that has
        // finished.
        WaitForScreenshotStore();
        testsupport::DecodedPNG png;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(path, png, &error)) << error;
        return png;
    }

    // Declared before m_Display, which is given a pointer to it, so the screen is destroyed later.
    uikit::Screen m_Screen;
    testsupport::TempDirectory m_Folder;
    DeviceCaps m_SavedCaps;
    GfxDevice* m_Device = nullptr;
    std::unique_ptr<DisplayConnection> m_Display;
};

TEST_F(DisplaySurfaceTest, AScreenSizedTargetRendersStraightIntoTheScreenBuffer)
{
    MakeDisplay(kAPIOpenGLES2, false, true);
    m_Display->RecreateSurface(Params());
    ZelvoDisplaySurfaceGLES& surface = Surface();
    // A target as large as the screen needs no buffer of its own, so the offscreen and multisample
    // framebuffers stay 0 and the engine draws into the system one.
    EXPECT_NE(surface.systemFB, 0u);
    EXPECT_EQ(surface.targetFB, 0u);
    EXPECT_EQ(surface.msaaFB, 0u);
    EXPECT_EQ(surface.systemColorBuffer, nullptr) << "no system wrappers without a target";
    EXPECT_EQ(surface.engineColorBuffer->width, 8);
    EXPECT_EQ(surface.depthFormat, static_cast<uint32_t>(GL_DEPTH24_STENCIL8));
    EXPECT_EQ(EngineFramebufferGLES(surface), surface.systemFB);

    ClearEngineTarget(0, 0, 8, 4, 1.0f, 0.0f, 0.0f);
    const gles::DrawableLayer::Image& image = PresentAndRead();
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 4);
    EXPECT_EQ(Pixel(image, 3, 2)[0], 255);
    EXPECT_EQ(Pixel(image, 3, 2)[1], 0);
}

TEST_F(DisplaySurfaceTest, TheSameRequestAgainRebuildsNothingAndTheColourFormatAloneNeither)
{
    MakeDisplay(kAPIOpenGLES2, false, true);
    m_Display->RecreateSurface(Params());
    // The renderbuffer names serve as identity: if they are unchanged after two more requests,
    // nothing was recreated.
    const uint32_t screen = Surface().systemColorRB;
    const uint32_t depth = Surface().depthRB;
    m_Display->RecreateSurface(Params());
    RenderingSurfaceParams sixteenBit = Params();
    sixteenBit.use32bitColor = false;
    m_Display->RecreateSurface(sixteenBit);
    EXPECT_EQ(Surface().systemColorRB, screen);
    EXPECT_EQ(Surface().depthRB, depth);
    EXPECT_EQ(Surface().colorFormat, static_cast<uint32_t>(GL_RGBA8)) << "the old buffer keeps its format";
}

TEST_F(DisplaySurfaceTest, ASmallerTargetIsScaledOntoTheScreenWithBilinearFiltering)
{
    MakeDisplay(kAPIOpenGLES2, false, true);
    // Half the screen in each direction, so a separate target is made and the present has to
    // enlarge it.
    m_Display->RecreateSurface(Params(0, 4, 2));
    ZelvoDisplaySurfaceGLES& surface = Surface();
    ASSERT_NE(surface.targetFB, 0u);
    EXPECT_EQ(surface.targetWidth, 4u);
    EXPECT_EQ(surface.systemWidth, 8u);
    ASSERT_NE(surface.systemColorBuffer, nullptr);
    EXPECT_EQ(surface.systemColorBuffer->width, 8);
    EXPECT_EQ(surface.engineColorBuffer->width, 4);

    // Left half red, right half green, at the target's size.
    ClearEngineTarget(0, 0, 2, 2, 1.0f, 0.0f, 0.0f);
    ClearEngineTarget(2, 0, 2, 2, 0.0f, 1.0f, 0.0f);
    const gles::DrawableLayer::Image& image = PresentAndRead();
    ASSERT_EQ(image.width, 8);
    // The centre of screen pixel 0 falls at 0.25 in the target, outside the first texel centre at
    // 0.5. Pure red there shows that the edge is not mixed with the opposite side.
    EXPECT_EQ(Pixel(image, 0, 1)[0], 255);
    EXPECT_EQ(Pixel(image, 0, 1)[1], 0);
    EXPECT_EQ(Pixel(image, 7, 1)[0], 0);
    EXPECT_EQ(Pixel(image, 7, 1)[1], 255);
    // Where the halves meet, filtering mixes them.
    EXPECT_GT(Pixel(image, 4, 1)[0], 0);
    // The centre of screen pixel 4 falls at 4.5 / 2 = 2.25 in the target, between the red texel
    // centre 1.5 and the green one 2.5: about a quarter red and three quarters green.
    EXPECT_GT(Pixel(image, 4, 1)[1], 0);
}

TEST_F(DisplaySurfaceTest, MultisampledFramesAreResolvedBeforeThePresent)
{
    MakeDisplay(kAPIOpenGLES3, true, true);
    // Makes sure that a version-3 context was really created before the multisample path is
    // judged.
    ASSERT_EQ(Surface().context->GetAPI(), gles::kAPIOpenGLES3);
    m_Display->RecreateSurface(Params(4));
    ZelvoDisplaySurfaceGLES& surface = Surface();
    ASSERT_NE(surface.msaaFB, 0u);
    EXPECT_EQ(surface.msaaSamples, 4);
    EXPECT_EQ(surface.engineColorBuffer->samples, 4);
    ASSERT_NE(surface.systemColorBuffer, nullptr);
    // The engine draws into four samples per pixel, while the buffer that goes to the screen holds
    // one.
    EXPECT_EQ(surface.systemColorBuffer->samples, 1);

    ClearEngineTarget(0, 0, 8, 4, 0.0f, 0.0f, 1.0f);
    const gles::DrawableLayer::Image& image = PresentAndRead();
    ASSERT_EQ(image.width, 8);
    EXPECT_EQ(Pixel(image, 5, 3)[2], 255);
    EXPECT_EQ(Pixel(image, 5, 3)[0], 0);
}

TEST_F(DisplaySurfaceTest, AScreenshotAtPresentReadsTheOffscreenTargetAtItsOwnSize)
{
    MakeDisplay(kAPIOpenGLES2, false, true);
    m_Display->RecreateSurface(Params(0, 4, 2));
    ASSERT_NE(Surface().targetFB, 0u);
    // Left half red, right half green, and a white bottom-left pixel.
    ClearEngineTarget(0, 0, 2, 2, 1.0f, 0.0f, 0.0f);
    ClearEngineTarget(2, 0, 2, 2, 0.0f, 1.0f, 0.0f);
    // Cleared last, as it overwrites a pixel of the red half.
    ClearEngineTarget(0, 0, 1, 1, 1.0f, 1.0f, 1.0f);

    const testsupport::DecodedPNG png = ScreenshotOfThePresent(4, 2);
    ASSERT_EQ(png.width, 4);
    ASSERT_EQ(png.height, 2);
    // Framebuffer rows count from the bottom and PNG rows from the top, so framebuffer pixel (0,
    // 0) is PNG pixel (0, 1) in an image two rows high.
    EXPECT_EQ(png.Pixel(0, 1), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(png.Pixel(0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(png.Pixel(1, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(png.Pixel(3, 0), (std::vector<uint8_t>{0, 255, 0, 255}));
}

TEST_F(DisplaySurfaceTest, AScreenshotOfAMultisampledFrameShowsTheResolvedPixelsThatArePresented)
{
    MakeDisplay(kAPIOpenGLES3, true, true);
    m_Display->RecreateSurface(Params(4));
    ASSERT_NE(Surface().msaaFB, 0u);
    ClearEngineTarget(0, 0, 8, 4, 0.0f, 0.0f, 1.0f);
    // Columns 6 and 7 of the two upper rows, so yellow ends up in the top right corner of the
    // file.
    ClearEngineTarget(6, 2, 2, 2, 1.0f, 1.0f, 0.0f);

    const testsupport::DecodedPNG png = ScreenshotOfThePresent(8, 4);
    // The image left by the same present that served the screenshot; no second one is made, so
    // both show one frame.
    const gles::DrawableLayer::Image& presented =
        static_cast<gles::DrawableLayer&>(m_Display->GetView()->GetLayer()).GetPresentedImage();
    ASSERT_EQ(png.width, presented.width);
    ASSERT_EQ(png.height, presented.height);
    EXPECT_EQ(png.Pixel(7, 0), (std::vector<uint8_t>{255, 255, 0, 255}));
    EXPECT_EQ(png.Pixel(0, 3), (std::vector<uint8_t>{0, 0, 255, 255}));
    // Both top row first.
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            ASSERT_EQ(png.Pixel(x, y), std::vector<uint8_t>(Pixel(presented, x, y), Pixel(presented, x, y) + 4))
                << x << "," << y;
}

TEST_F(DisplaySurfaceTest, ASnapshotIsTheFrameAtItsOwnSizeTopRowFirstInTheDocumentsFolderHeadless)
{
    MakeDisplay(kAPIOpenGLES2, false, true);
    m_Display->RecreateSurface(Params());
    ClearEngineTarget(0, 0, 8, 4, 0.0f, 0.0f, 1.0f);
    // The top left pixel (the last row of the framebuffer).
    ClearEngineTarget(0, 3, 1, 1, 1.0f, 1.0f, 1.0f);
    InitScreenManager();
    SetRenderingScreenSize(8, 4);
    InstallPlayerScreenshotRenderer();
    Surface().screenshotAllowed = 1;
    // Needed only while the path is built, so the home folder is set around this single call.
    uikit::SetApplicationHome(m_Folder.Path());
    // The path comes back at once, but the file is written only after the next present.
    const std::string path = SaveSnapshotToCameraRoll(nullptr);
    uikit::SetApplicationHome("");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(path.rfind(m_Folder.File("Documents/Snapshot-"), 0), 0u) << path;
    m_Display->Present();
    WaitForScreenshotStore();
    testsupport::DecodedPNG png;
    std::string error;
    ASSERT_TRUE(testsupport::DecodePNGFile(path, png, &error)) << error;
    EXPECT_EQ(png.width, 8) << "the framebuffer's own width, not the view's height";
    EXPECT_EQ(png.height, 4);
    EXPECT_EQ(png.Pixel(0, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(png.Pixel(0, 3), (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST_F(DisplaySurfaceTest, WithoutMultisamplingTheSampleCountIsStoredAsZero)
{
    MakeDisplay(kAPIOpenGLES2, false, true);
    // Four samples are asked for although the capabilities rule them out; the stored count becomes
    // 0, not merely the framebuffer left out.
    m_Display->RecreateSurface(Params(4));
    EXPECT_EQ(Surface().msaaSamples, 0);
    EXPECT_EQ(Surface().msaaFB, 0u);
}

TEST_F(DisplaySurfaceTest, DepthWithoutPackedDepthStencilHasNoStencil)
{
    MakeDisplay(kAPIOpenGLES2, false, false);
    m_Display->RecreateSurface(Params());
    EXPECT_EQ(Surface().depthFormat, static_cast<uint32_t>(GL_DEPTH_COMPONENT24));
    gles::Context::SetCurrent(Surface().context.get());
    glBindFramebuffer(GL_FRAMEBUFFER, Surface().systemFB);
    // GL_NONE is 0, so the start value -1 keeps a query that wrote nothing from passing as "no
    // stencil".
    GLint stencil = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencil);
    EXPECT_EQ(stencil, GL_NONE);
    RenderingSurfaceParams sixteen = Params();
    // Unlike the colour format alone, a change of depth precision does replace the depth buffer.
    sixteen.use24bitDepth = false;
    m_Display->RecreateSurface(sixteen);
    EXPECT_EQ(Surface().depthFormat, static_cast<uint32_t>(GL_DEPTH_COMPONENT16));
}

TEST_F(DisplaySurfaceTest, ARequestedResolutionTakesEffectAfterTheNextPresent)
{
    MakeDisplay(kAPIOpenGLES2, false, true);
    m_Display->RecreateSurface(Params());
    m_Display->RequestRenderingResolution(uikit::Size{4, 2});
    // The request is only noted; the present below still shows the old surface and then rebuilds
    // it.
    EXPECT_EQ(Surface().targetWidth, 8u);
    m_Display->Present();
    EXPECT_EQ(Surface().targetWidth, 4u);
    EXPECT_EQ(Surface().targetHeight, 2u);
    // 4 by 2 no longer matches the screen, so the engine now has an offscreen target.
    EXPECT_NE(Surface().targetFB, 0u);
    // Destroying the target twice leaves nothing behind and does no harm.
    DestroyOffscreenTargetGLES(&Surface());
    // The first call has already set the names to 0, so this one finds nothing to delete.
    DestroyOffscreenTargetGLES(&Surface());
    EXPECT_EQ(Surface().targetColorRT, 0u);
}
}  // namespace
