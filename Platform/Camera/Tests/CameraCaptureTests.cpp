// The scripted camera layer: devices in list order, the preset and frame rate a capture is opened
// with, frames only while running, the CPU copy bottom row first, refused bad pictures and reads,
// and the frame's GL texture.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Camera/CameraCapture.h"
#include "Platform/Camera/ScriptedCameras.h"
#include "TestSupport/GL/HeadlessGLContext.h"

namespace cameratests
{
namespace
{
struct Delivered
{
    std::vector<std::pair<uint64_t, void*>> frames;
};
Delivered* g_Delivered = nullptr;

void RecordFrame(uint64_t nativeTexture, void* userData)
{
    if (g_Delivered != nullptr)
        g_Delivered->frames.emplace_back(nativeTexture, userData);
}

class CameraCaptureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        camera::RemoveAllScriptedCameras();
        g_Delivered = &m_Delivered;
        camera::SetCameraFrameCallback(&RecordFrame);
    }
    void TearDown() override
    {
        camera::RemoveAllScriptedCameras();
        camera::SetCameraFrameCallback(nullptr);
        g_Delivered = nullptr;
    }
    Delivered m_Delivered;
};

void CollectDevice(void* context, const char* name, bool frontFacing)
{
    static_cast<std::vector<std::pair<std::string, bool>>*>(context)->emplace_back(name, frontFacing);
}

TEST_F(CameraCaptureTest, DevicesAreListedInOrderAndOnlyListedOnesOpen)
{
    camera::AddScriptedCamera("Back", false);
    camera::AddScriptedCamera("Front", true);
    std::vector<std::pair<std::string, bool>> listed;
    camera::EnumerateCaptureDevices(&CollectDevice, &listed);
    const std::vector<std::pair<std::string, bool>> expected = {{"Back", false}, {"Front", true}};
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(camera::InitCameraCapture(2, 640, 480, 30, nullptr), nullptr);
    EXPECT_EQ(camera::InitCameraCapture(-1, 640, 480, 30, nullptr), nullptr);
    EXPECT_EQ(camera::OpenCameraCaptureCount(), 0);
}

TEST_F(CameraCaptureTest, TheFrameSizeFollowsTheRequestedWidthAndTheRateIsClamped)
{
    camera::AddScriptedCamera("Camera", false);
    struct Case
    {
        int width, frameRate, expectedWidth, expectedHeight, expectedRate;
    };
    const int huge = std::numeric_limits<int>::max(), lowest = std::numeric_limits<int>::min();
    const Case cases[] = {{0, 0, 352, 288, 1},           {496, 30, 352, 288, 30},     {497, 30, 640, 480, 30},
                          {1280, 61, 1280, 720, 60},     {huge, huge, 1920, 1080, 60}, {lowest, lowest, 352, 288, 1},
                          {-5, 15, 352, 288, 15}};
    for (const Case& c : cases)
    {
        camera::CameraCapture* capture = camera::InitCameraCapture(0, c.width, 1, c.frameRate, nullptr);
        ASSERT_NE(capture, nullptr);
        camera::StartCameraCapture(capture);
        ASSERT_EQ(camera::DeliverScriptedFrame(0), 1);
        int width = 0, height = 0;
        camera::CameraCaptureGetSize(capture, &width, &height);
        EXPECT_EQ(width, c.expectedWidth) << "requested " << c.width;
        EXPECT_EQ(height, c.expectedHeight) << "requested " << c.width;
        EXPECT_EQ(camera::CameraCaptureFrameRate(capture), c.expectedRate) << "requested " << c.frameRate;
        camera::StopCameraCapture(capture);
    }
    EXPECT_EQ(camera::OpenCameraCaptureCount(), 0);
}

TEST_F(CameraCaptureTest, FramesArriveOnlyWhileRunningAndCountUp)
{
    camera::AddScriptedCamera("Camera", false);
    int user = 0;
    camera::CameraCapture* capture = camera::InitCameraCapture(0, 352, 288, 30, &user);
    int width = -1, height = -1;
    camera::CameraCaptureGetSize(capture, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 0);
    camera::StartCameraCapture(capture);
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 1);
    camera::PauseCameraCapture(capture);
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 0);
    camera::StartCameraCapture(capture);
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 1);
    EXPECT_EQ(camera::DeliverScriptedFrame(1), 0);
    ASSERT_EQ(m_Delivered.frames.size(), 2u);
    EXPECT_EQ(m_Delivered.frames[1].second, &user);
    // The device counted every delivery, also the one no capture took.
    EXPECT_EQ(camera::CameraCaptureFrameCounter(capture), 4u);
    camera::StopCameraCapture(capture);
    EXPECT_FALSE(camera::IsCameraCaptureRunning(capture));
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 0);
}

TEST_F(CameraCaptureTest, TheCpuCopyHoldsThePictureBottomRowFirstAndRefusesOtherSizes)
{
    camera::AddScriptedCamera("Camera", false);
    // 2 x 3 pixels, top row first; every byte differs.
    std::vector<uint8_t> picture(2 * 3 * 4);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint8_t(10 + i);
    std::string error;
    ASSERT_TRUE(camera::SetScriptedPicture(0, 2, 3, picture.data(), picture.size(), error)) << error;
    camera::CameraCapture* capture = camera::InitCameraCapture(0, 640, 480, 30, nullptr);
    std::vector<uint8_t> copy(picture.size(), 0);
    EXPECT_FALSE(camera::ZelvoCameraCaptureReadToMemory(capture, copy.data(), 2, 3)) << "no frame yet";
    camera::StartCameraCapture(capture);
    camera::DeliverScriptedFrame(0);
    EXPECT_FALSE(camera::ZelvoCameraCaptureReadToMemory(capture, copy.data(), 3, 2));
    EXPECT_EQ(copy, std::vector<uint8_t>(picture.size(), 0));
    ASSERT_TRUE(camera::ZelvoCameraCaptureReadToMemory(capture, copy.data(), 2, 3));
    for (int row = 0; row < 3; ++row)
        for (int byte = 0; byte < 8; ++byte)
            EXPECT_EQ(copy[size_t(row * 8 + byte)], picture[size_t((2 - row) * 8 + byte)]) << row << "," << byte;
}

TEST_F(CameraCaptureTest, BadPicturesAreRefusedWithTheReasonAndTheOldPictureStays)
{
    camera::AddScriptedCamera("Camera", false);
    const std::vector<uint8_t> good(4 * 4, 7);
    std::string error;
    ASSERT_TRUE(camera::SetScriptedPicture(0, 2, 2, good.data(), good.size(), error));
    struct Case
    {
        int device, width, height;
        size_t bytes;
        const char* reason;
    };
    const Case cases[] = {{1, 2, 2, 16, "no camera device 1"},
                          {0, 0, 2, 16, "outside 1 to 4096"},
                          {0, 5000, 1, 20000, "outside 1 to 4096"},
                          {0, 2, 2, 15, "needs 16 bytes, not 15"},
                          {0, 2, 3, 16, "needs 24 bytes, not 16"}};
    for (const Case& c : cases)
    {
        error.clear();
        EXPECT_FALSE(camera::SetScriptedPicture(c.device, c.width, c.height, good.data(), c.bytes, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    camera::CameraCapture* capture = camera::InitCameraCapture(0, 0, 0, 30, nullptr);
    camera::StartCameraCapture(capture);
    camera::DeliverScriptedFrame(0);
    int width = 0, height = 0;
    camera::CameraCaptureGetSize(capture, &width, &height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
}

camera::CameraCapture* g_StopInCallback = nullptr;
void StopOnFrame(uint64_t, void*)
{
    camera::StopCameraCapture(g_StopInCallback);
    g_StopInCallback = nullptr;
}

TEST_F(CameraCaptureTest, ACaptureStoppedByTheCallbackIsNotReachedAgain)
{
    camera::AddScriptedCamera("Camera", false);
    camera::CameraCapture* first = camera::InitCameraCapture(0, 352, 288, 30, nullptr);
    camera::CameraCapture* second = camera::InitCameraCapture(0, 352, 288, 30, nullptr);
    camera::StartCameraCapture(first);
    camera::StartCameraCapture(second);
    g_StopInCallback = second;
    camera::SetCameraFrameCallback(&StopOnFrame);
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 1);
    EXPECT_EQ(camera::OpenCameraCaptureCount(), 1);
    EXPECT_TRUE(camera::IsCameraCaptureRunning(first));
}

TEST_F(CameraCaptureTest, TheKnownFrameCarriesPositionAndCounter)
{
    const camera::Frame frame = camera::KnownFrame(300, 2, 258);
    ASSERT_EQ(frame.bgra.size(), 300u * 2u * 4u);
    const uint8_t* pixel = frame.bgra.data() + (size_t(1) * 300 + 299) * 4;
    EXPECT_EQ(pixel[0], 299 & 255);
    EXPECT_EQ(pixel[1], 1);
    EXPECT_EQ(pixel[2], 2);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_TRUE(camera::KnownFrame(0, 5, 1).bgra.empty());
    EXPECT_TRUE(camera::KnownFrame(5, camera::kMaxScriptedFrameSide + 1, 1).bgra.empty());
}

TEST_F(CameraCaptureTest, EachFrameGoesIntoTheCapturesGlTextureBottomRowFirst)
{
    testsupport::HeadlessGLContext context;
    if (!context.IsValid())
        GTEST_SKIP() << context.Error();
    camera::AddScriptedCamera("Camera", false);
    // 1 x 2: top pixel red, bottom pixel blue (B, G, R, A).
    const std::vector<uint8_t> picture = {0, 0, 255, 255, 255, 0, 0, 255};
    std::string error;
    ASSERT_TRUE(camera::SetScriptedPicture(0, 1, 2, picture.data(), picture.size(), error)) << error;
    camera::CameraCapture* capture = camera::InitCameraCapture(0, 0, 0, 30, nullptr);
    camera::StartCameraCapture(capture);
    GLuint bound = 0;
    glGenTextures(1, &bound);
    glBindTexture(GL_TEXTURE_2D, bound);
    camera::DeliverScriptedFrame(0);
    camera::DeliverScriptedFrame(0);
    ASSERT_EQ(m_Delivered.frames.size(), 2u);
    const GLuint texture = GLuint(m_Delivered.frames[0].first);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(m_Delivered.frames[1].first, texture) << "one texture per capture";
    GLint stillBound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &stillBound);
    EXPECT_EQ(GLuint(stillBound), bound);

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    uint8_t rows[8] = {};
    glReadPixels(0, 0, 1, 2, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    const uint8_t expected[8] = {0, 0, 255, 255, 255, 0, 0, 255};  // bottom blue, then top red
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rows[i], expected[i]) << i;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    camera::StopCameraCapture(capture);
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
    glDeleteTextures(1, &bound);
}
}  // namespace
}  // namespace cameratests
