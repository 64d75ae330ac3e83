/*
 * Checks screenshots from request to decoded PNG on a test graphics device, and the projection
 * shift by itself. FakeScreenRenderer works out the current tile from the shifted orthographic
 * projection and paints the window in a colour that encodes it, so a decoded pixel tells which
 * render it came from. The ScreenshotTest fixture installs the fake, and its CaptureAndDecode
 * requests, captures, waits for the store thread and decodes, in that order. Requests and the
 * installed renderer are global state, so the fixture resets both after a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Screenshot/Screenshot.h"
#include "Runtime/Screenshot/ScreenshotRenderer.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/TempDirectory.h"

namespace screenshottests_detail
{
// Stands in for the render loop: a window of kWidth x kHeight pixels at the
// framebuffer's origin, one orthographic camera (1) and one perspective camera
// (2), two textures, and a frame that clears the window in colours that tell
// which tile the cameras were shifted for.
class FakeScreenRenderer : public ScreenshotRenderer
{
public:
    // Width and height differ, so swapped axes would show up in the size checks. The even width
    // splits into two halves of 3 pixels.
    static constexpr int kWidth = 6;
    static constexpr int kHeight = 4;

    struct Camera
    {
        Rectf viewport{0, 0, 1, 1};
        Matrix4x4f projection;
        bool orthographic = false;
        // True while a shifted projection is in force. A finished capture must leave it false for
        // both cameras.
        bool explicitProjection = false;
    };

    FakeScreenRenderer()
    {
        // Indexing the map creates the camera. Camera 1 keeps the default matrix, and RenderFrame
        // relies on its translation entries starting at 0.
        m_Cameras[1].orthographic = true;
        m_Cameras[2].projection.SetPerspective(60.0f, 1.5f, 0.3f, 100.0f);
        // Texture 11 has mip maps and texture 12 has none. Their biases differ, so a mix-up on
        // restoring would be noticed.
        m_Textures = {{11, 0.5f, true}, {12, 0.25f, false}};
    }

    Rectf GetWindowRect() override { return Rectf(0, 0, kWidth, kHeight); }
    void GetLiveCameras(std::vector<int>& cameras) override
    {
        for (const auto& camera : m_Cameras)
            cameras.push_back(camera.first);
    }
    // Answers the camera's own projection, not the stored one, so a shift left from the tile
    // before cannot add to the next. An unknown ID returns false and leaves the view as it was.
    bool GetCameraView(int camera, ScreenshotCameraView& view) override
    {
        auto found = m_Cameras.find(camera);
        if (found == m_Cameras.end())
            return false;
        found->second.explicitProjection = false;
        view.pixelRect = Rectf(0, 0, kWidth, kHeight);
        view.projection = OwnProjection(camera);
        view.orthographic = found->second.orthographic;
        return true;
    }
    // Indexing would add an entry for an unknown ID, so this expects an ID from GetLiveCameras.
    void SetCameraProjection(int camera, const Matrix4x4f& projection) override
    {
        m_Cameras[camera].projection = projection;
        m_Cameras[camera].explicitProjection = true;
    }
    Rectf GetNormalizedViewportRect(int camera) override { return m_Cameras[camera].viewport; }
    // Puts back the own projection along with the rectangle, which undoes the last tile's shift.
    void RestoreNormalizedViewportRect(int camera, const Rectf& rect) override
    {
        m_Cameras[camera].viewport = rect;
        m_Cameras[camera].explicitProjection = false;
        m_Cameras[camera].projection = OwnProjection(camera);
    }
    void GetLiveTextures(std::vector<ScreenshotTextureBias>& textures) override { textures = m_Textures; }
    void SetTextureMipMapBias(int texture, float bias) override
    {
        for (ScreenshotTextureBias& entry : m_Textures)
            if (entry.instanceID == texture)
                entry.mipMapBias = bias;
    }
    void GetAnisoLimits(int& minimum, int& maximum) override
    {
        minimum = m_Aniso[0];
        maximum = m_Aniso[1];
    }
    void SetAnisoLimits(int minimum, int maximum) override
    {
        m_Aniso[0] = minimum;
        m_Aniso[1] = maximum;
    }

    // The tile is read from the orthographic camera's shift; its pixels give the
    // tile's column in red and its row in green, and the window's right half blue.
    void RenderFrame() override
    {
        const Camera& ortho = m_Cameras[1];
        // Inverts the tile shift. At width 6 and supersize 2, column 0 has the entry 1/6, so t is
        // -1/6, t * 6 * 0.5 + 0.5 is 0 and the column is 0. Column 1 has the entry 0, which gives
        // 0.5 * 2 = 1. Rounding absorbs the float error.
        const float t = -ortho.projection.Get(0, 3);
        const float u = -ortho.projection.Get(1, 3);
        const int column = int(std::lround((t * kWidth * 0.5f + 0.5f) * float(m_Supersize)));
        const int row = int(std::lround((u * kHeight * 0.5f + 0.5f) * float(m_Supersize)));
        m_Renders.push_back({column, row});
        // Recorded here because the capture has put both values back by the time the test can
        // look.
        m_BiasDuringRender = m_Textures[0].mipMapBias;
        m_AnisoDuringRender = m_Aniso[1];
        FillWindow(column, row);
    }

    // Red = 40 + 100 x column, green = 30 + 100 x row, blue 200 on the right half.
    static void FillWindow(int column, int row)
    {
        // With the scissor test on, a clear fills only the scissor rectangle, which paints the two
        // halves without any drawing. It is turned off at the end so that later clears are not
        // clipped.
        GL().Enable(GL_SCISSOR_TEST);
        GL().Scissor(0, 0, kWidth / 2, kHeight);
        // Columns and rows up to 2 stay in range: 40 + 200 = 240. A 3 would give 340 and be
        // clamped, and tiles could no longer be told apart by the formula.
        GL().ClearColor((40 + 100 * column) / 255.0f, (30 + 100 * row) / 255.0f, 0.0f, 1.0f);
        GL().Clear(GL_COLOR_BUFFER_BIT);
        GL().Scissor(kWidth / 2, 0, kWidth - kWidth / 2, kHeight);
        GL().ClearColor((40 + 100 * column) / 255.0f, (30 + 100 * row) / 255.0f, 200 / 255.0f, 1.0f);
        GL().Clear(GL_COLOR_BUFFER_BIT);
        GL().Disable(GL_SCISSOR_TEST);
    }

    // Must build the same matrices as the constructor, since restoring a camera goes through here.
    Matrix4x4f OwnProjection(int camera)
    {
        Matrix4x4f projection;
        if (camera == 2)
            projection.SetPerspective(60.0f, 1.5f, 0.3f, 100.0f);
        return projection;
    }

    std::map<int, Camera> m_Cameras;
    std::vector<ScreenshotTextureBias> m_Textures;
    // Minimum, then maximum. The starting maximum of 9 is an unusual value, so a restore to some
    // fixed default would fail the test.
    int m_Aniso[2] = {1, 9};
    // Must equal the factor of the request, or RenderFrame works out the wrong tile.
    // CaptureAndDecode sets it first.
    int m_Supersize = 1;
    // Column and row of the tiles in the order they were rendered. It stays empty when a shot only
    // reads the frame back.
    std::vector<std::pair<int, int>> m_Renders;
    float m_BiasDuringRender = 0.0f;
    int m_AnisoDuringRender = 0;
};

class ScreenshotTest : public glestests::MesaDeviceTest
{
protected:
    void SetUp() override
    {
        MesaDeviceTest::SetUp();
        SetScreenshotRenderer(&m_Renderer);
    }
    void TearDown() override
    {
        // Comes first so that no store is still writing or logging when the temporary folder and
        // the log capture are destroyed.
        WaitForScreenshotStore();
        SetScreenshotRenderer(nullptr);
        // Replaces a request that a failed test may have left pending.
        RequestScreenshot(nullptr, 0);
        MesaDeviceTest::TearDown();
    }

    testsupport::DecodedPNG CaptureAndDecode(int supersize)
    {
        m_Renderer.m_Supersize = supersize;
        const std::string path = m_Directory.File("shot.png");
        RequestScreenshot(path.c_str(), supersize);
        EXPECT_TRUE(IsScreenshotRequested());
        CaptureScreenshot();
        // The request is cleared by the capture itself, before the store has finished.
        EXPECT_FALSE(IsScreenshotRequested());
        // The file can be decoded only after this wait, as the store thread writes it.
        WaitForScreenshotStore();
        testsupport::DecodedPNG png;
        std::string error;
        // EXPECT rather than ASSERT, because an ASSERT needs a function returning void. After a
        // failure the callers' size checks stop the test.
        EXPECT_TRUE(testsupport::DecodePNGFile(path, png, &error)) << error;
        return png;
    }

    // The expected counterpart of FillWindow and must follow the same formula. Alpha is 255
    // because the file has no alpha channel.
    static std::vector<uint8_t> TileColor(int column, int row, bool rightHalf)
    {
        return {uint8_t(40 + 100 * column), uint8_t(30 + 100 * row), uint8_t(rightHalf ? 200 : 0), 255};
    }

    FakeScreenRenderer m_Renderer;
    testsupport::TempDirectory m_Directory;
    LogMessageCapture m_Log;
};
}  // namespace screenshottests_detail

using namespace screenshottests_detail;

TEST_F(ScreenshotTest, ScreenResolutionShotsReadTheFrameBackAsItIs)
{
    // Both factors are below 2, so both must take the plain readback without rendering a tile.
    for (int supersize : {0, 1})
    {
        FakeScreenRenderer::FillWindow(0, 0);
        // One pixel marks the bottom-left corner of the screen.
        GL().Enable(GL_SCISSOR_TEST);
        // GL counts scissor rows from the bottom, so this is the bottom-left pixel.
        GL().Scissor(0, 0, 1, 1);
        GL().ClearColor(1, 1, 1, 1);
        GL().Clear(GL_COLOR_BUFFER_BIT);
        GL().Disable(GL_SCISSOR_TEST);

        const testsupport::DecodedPNG png = CaptureAndDecode(supersize);
        ASSERT_EQ(png.width, FakeScreenRenderer::kWidth);
        ASSERT_EQ(png.height, FakeScreenRenderer::kHeight);
        EXPECT_FALSE(png.hasAlpha);
        // PNG rows run from the top, so the bottom row is y = 3 here. A white pixel at y = 0 would
        // mean the image is upside down.
        EXPECT_EQ(png.Pixel(0, FakeScreenRenderer::kHeight - 1), (std::vector<uint8_t>{255, 255, 255, 255}));
        EXPECT_EQ(png.Pixel(1, FakeScreenRenderer::kHeight - 1), TileColor(0, 0, false));
        EXPECT_EQ(png.Pixel(FakeScreenRenderer::kWidth - 1, 0), TileColor(0, 0, true));
        EXPECT_TRUE(m_Renderer.m_Renders.empty());
    }
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(ScreenshotTest, SupersizedShotsInterleaveShiftedRendersAndPutEverythingBack)
{
    const int s = 2;
    const testsupport::DecodedPNG png = CaptureAndDecode(s);
    ASSERT_EQ(png.width, FakeScreenRenderer::kWidth * s);
    ASSERT_EQ(png.height, FakeScreenRenderer::kHeight * s);

    // Row by row of tiles, column by column inside.
    EXPECT_EQ(m_Renderer.m_Renders, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    // Result pixel (c * s + i, r * s + m) comes from tile (i, m); the file's top row is the image's last.
    for (int y = 0; y < png.height; ++y)
    {
        // For example, file pixel (7, 0) is image row 7. 7 / 2 = 3 lies in the right half, and 7 %
        // 2 = 1 both ways gives tile (1, 1), so the colour is 140, 130, 200.
        const int imageRow = png.height - 1 - y;
        for (int x = 0; x < png.width; ++x)
        {
            const bool rightHalf = x / s >= FakeScreenRenderer::kWidth / 2;
            ASSERT_EQ(png.Pixel(x, y), TileColor(x % s, imageRow % s, rightHalf)) << x << "," << y;
        }
    }

    // Lowered bias and raised anisotropy while rendering; all restored afterwards.
    EXPECT_FLOAT_EQ(m_Renderer.m_BiasDuringRender, 0.5f - 2.0f);
    EXPECT_EQ(m_Renderer.m_AnisoDuringRender, 16);
    EXPECT_FLOAT_EQ(m_Renderer.m_Textures[0].mipMapBias, 0.5f);
    // This texture has no mip maps, and only its final value is checked.
    EXPECT_FLOAT_EQ(m_Renderer.m_Textures[1].mipMapBias, 0.25f);
    EXPECT_EQ(m_Renderer.m_Aniso[0], 1);
    EXPECT_EQ(m_Renderer.m_Aniso[1], 9);
    for (const auto& camera : m_Renderer.m_Cameras)
        EXPECT_FALSE(camera.second.explicitProjection) << camera.first;
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(ScreenshotTest, AFailedReadbackWritesNothingAndClearsTheRequest)
{
    const std::string path = m_Directory.File("never.png");
    // Without a device there is no frame to read back.
    SetGfxDevice(nullptr);
    RequestScreenshot(path.c_str(), 1);
    CaptureScreenshot();
    EXPECT_FALSE(IsScreenshotRequested());
    EXPECT_EQ(m_Log.CountContaining("Failed to capture screen shot"), 1u);

    // With the device back, the missing renderer is the only reason left for the second failure.
    SetGfxDevice(m_Device);
    SetScreenshotRenderer(nullptr);
    RequestScreenshot(path.c_str(), 3);
    CaptureScreenshot();
    EXPECT_EQ(m_Log.CountContaining("Failed to capture screen shot"), 2u);
    // Joins first, so that a store started by mistake could not create the file after the check.
    WaitForScreenshotStore();
    EXPECT_FALSE(IsFileCreated(path));

    // Without a request nothing happens.
    CaptureScreenshot();
    EXPECT_EQ(m_Log.Count(), 2u);
}

TEST_F(ScreenshotTest, AFileInAMissingFolderFailsOnTheStoreThread)
{
    // Nothing creates the folder. The capture itself succeeds, and the error is logged only by the
    // store, so the count is read after the wait.
    const std::string path = m_Directory.File("missing/shot.png");
    RequestScreenshot(path.c_str(), 1);
    CaptureScreenshot();
    WaitForScreenshotStore();
    EXPECT_EQ(m_Log.CountContaining("Failed to store screen shot"), 1u);
    EXPECT_EQ(m_Log.CountContaining("Failed to capture screen shot"), 0u);
}

TEST(ScreenshotProjectionTest, TilesShiftTheProjectionByFractionsOfAPixel)
{
    // A 320 x 480 screen at supersize 2: column 0 renders half a pixel further
    // right than column 1, row 0 half a pixel further up than row 1.
    const Rectf screen(0, 0, 320, 480);
    Matrix4x4f ortho;
    const Matrix4x4f column0 = ShiftProjectionForTile(ortho, true, screen, 0, 0, 2);
    const Matrix4x4f column1 = ShiftProjectionForTile(ortho, true, screen, 1, 0, 2);
    // Clip space spans 2 units over 320 pixels, so one pixel is 2/320 and the half-pixel shift is
    // 1/320.
    EXPECT_FLOAT_EQ(column0.Get(0, 3), 1.0f / 320.0f);
    EXPECT_FLOAT_EQ(column0.Get(1, 3), 1.0f / 480.0f);
    EXPECT_FLOAT_EQ(column1.Get(0, 3), 0.0f);
    EXPECT_FLOAT_EQ(ShiftProjectionForTile(ortho, true, screen, 0, 1, 2).Get(1, 3), 0.0f);
    EXPECT_FLOAT_EQ(column0.Get(0, 2), 0.0f);

    Matrix4x4f perspective;
    perspective.SetPerspective(60.0f, 320.0f / 480.0f, 0.3f, 1000.0f);
    const Matrix4x4f shifted = ShiftProjectionForTile(perspective, false, screen, 0, 0, 2);
    // A perspective projection divides by w = -z, so the shift goes into the z column with its
    // sign reversed. After the division it is the same 1/320 at any depth.
    EXPECT_FLOAT_EQ(shifted.Get(0, 2), perspective.Get(0, 2) - 1.0f / 320.0f);
    EXPECT_FLOAT_EQ(shifted.Get(1, 2), perspective.Get(1, 2) - 1.0f / 480.0f);
    // A shift in the translation column would be divided by depth and move near objects more than
    // far ones.
    EXPECT_FLOAT_EQ(shifted.Get(0, 3), perspective.Get(0, 3));
}
