// A video layer's picture drawn from the decoder's planes by the view renderer on a headless
// OpenGL ES context: converted on the GPU as the CPU converts them, turned as the track header says,
// scaled into its view, and converted once a frame of the video.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <memory>
#include <vector>

#include "Classes/UI/ViewRendererGLES.h"
#include "Classes/UI/ViewSceneBuilder.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/VideoPictures.h"
#include "Platform/UIKit/Window.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"
#include "tools/Writers/Video/FrameBarCode.h"

namespace
{
class ViewVideoPictureTest : public ::testing::Test
{
protected:
    void Open(int width, int height)
    {
        testsupport::HeadlessGLContext::Options options;
        options.width = width;
        options.height = height;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        m_Width = width;
        m_Height = height;
        m_Window = std::make_unique<uikit::Window>(uikit::Rect{0, 0, double(width), double(height)});
        m_Window->SetHidden(false);
    }

    void TearDown() override
    {
        if (m_Context && m_Context->IsValid())
            m_Renderer.Release();
    }

    // The window's views over a black frame; the frame's pixels, RGBA rows bottom first.
    void Present()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_Context->Framebuffer());
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_Builder.Build(*m_Window, nullptr, m_Width, m_Height, 0.0, m_Scene);
        m_Renderer.Draw(m_Scene, m_Context->Framebuffer());
        glBindFramebuffer(GL_FRAMEBUFFER, m_Context->Framebuffer());
        m_Pixels = m_Context->ReadPixels(0, 0, m_Width, m_Height);
    }

    // The frame's brightness at (x, y) from the top left.
    int Luma(int x, int y) const
    {
        const uint8_t* p = &m_Pixels[(size_t(m_Height - 1 - y) * size_t(m_Width) + size_t(x)) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    int m_Width = 0, m_Height = 0;
    std::unique_ptr<uikit::Window> m_Window;
    ViewSceneBuilder m_Builder;
    ViewRendererGLES m_Renderer;
    ViewScene m_Scene;
    std::vector<uint8_t> m_Pixels;
};

// A portrait phone's clip, 192 x 108 as decoded and turned a quarter clockwise by its track header
// (and, its matrix patched, a half and three quarters): drawn turned, its bar code (the decoded top
// row) where the turn puts it, each pixel within a level of the CPU's conversion turned the same way.
TEST_F(ViewVideoPictureTest, AVideoPictureIsConvertedAndTurnedAsItIsShown)
{
    std::ifstream file(testsupport::EncodedVideoPath("rotate-90"), std::ios::binary);
    const std::vector<uint8_t> original((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t matrix = 0;
    for (size_t i = 40; i + 4 <= original.size() && matrix == 0; ++i)
        if (std::memcmp(&original[i], "tkhd", 4) == 0)
            matrix = i + 4 + 40;
    ASSERT_NE(matrix, 0u);
    for (const int turns : {1, 2, 3})
    {
        SCOPED_TRACE(std::to_string(turns * 90) + " degrees");
        std::vector<uint8_t> bytes = original;
        const int32_t one = 0x10000, values[4][4] = {{one, 0, 0, one}, {0, one, -one, 0}, {-one, 0, 0, -one}, {0, -one, one, 0}};
        for (int field = 0; field < 4; ++field)
            for (int i = 0; i < 4; ++i)
                bytes[matrix + size_t(field == 2 ? 12 : field == 3 ? 16 : field * 4) + size_t(i)] =
                    uint8_t(uint32_t(values[turns][field]) >> (24 - 8 * i));
        const bool across = turns % 2 != 0;
        const int width = across ? 108 : 192, height = across ? 192 : 108;
        m_Renderer.Release();
        m_Context.reset();
        Open(width, height);
        if (!m_Context->IsValid())
            STOP_WITHOUT_GL() << m_Context->Error();
        media::VideoPictures pictures(media::ReadMovieFile(media::MakeMemorySource("turned.mp4", bytes)),
                                      media::PictureForm::kPlanes);
        bool failed = false;
        const std::shared_ptr<const uikit::LayerImage> picture = pictures.PictureAt(0.28, failed);
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->IsVideo());
        EXPECT_EQ(picture->width, width);
        EXPECT_EQ(picture->height, height);
        uikit::View view(uikit::Rect{0, 0, double(width), double(height)});
        view.GetLayer().SetContents(picture);
        m_Window->AddSubview(&view);
        Present();
        // Where the decoded picture's (x, y) is shown.
        const auto shownLuma = [&](int x, int y) {
            return turns == 1 ? Luma(107 - y, x) : turns == 2 ? Luma(191 - x, 107 - y) : Luma(y, 191 - x);
        };
        EXPECT_EQ(videofiles::ReadFrameBarCode(shownLuma, 0, 0, 192, 108), 7);
        std::vector<uint8_t> shown;
        media::ShownPixels(*picture, shown);
        int largest = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    const int cpu = shown[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(2 - c)];
                    const int gpu = m_Pixels[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4 + size_t(c)];
                    largest = std::max(largest, std::abs(cpu - gpu));
                }
        EXPECT_LE(largest, 1) << "the CPU's colours";
        view.RemoveFromSuperview();
    }
}

// Scaled into a bigger view, each frame's number still reads; a frame is converted once however
// often it is drawn, and the next frame once more.
TEST_F(ViewVideoPictureTest, AScaledVideoShowsEachFrameAndUploadsItOnce)
{
    Open(384, 216);
    if (!m_Context->IsValid())
        STOP_WITHOUT_GL() << m_Context->Error();
    media::VideoPictures pictures(media::ReadMovieFile(testsupport::EncodedVideoPath("high-bframes")), media::PictureForm::kPlanes);
    uikit::View view(uikit::Rect{0, 0, 384, 216});
    m_Window->AddSubview(&view);
    bool failed = false;
    uint64_t uploads = m_Renderer.GetVideoUploadCount();
    for (const int frame : {0, 1, 2, 39})
    {
        view.GetLayer().SetContents(pictures.PictureAt(frame / 25.0, failed));
        Present();
        Present();
        EXPECT_EQ(videofiles::ReadFrameBarCode([&](int x, int y) { return Luma(x, y); }, 0, 0, 384, 216), frame);
        EXPECT_EQ(m_Renderer.GetVideoUploadCount(), ++uploads) << "frame " << frame << " converted once";
    }
    EXPECT_EQ(m_Renderer.GetUploadCount(), 0u) << "no BGRA picture";
    view.RemoveFromSuperview();
    Present();
    EXPECT_EQ(m_Renderer.GetTextureCount(), 0u);
}
}  // namespace
