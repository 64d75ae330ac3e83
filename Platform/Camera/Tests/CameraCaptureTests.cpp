// The scripted camera layer: devices in list order, the permission, the preset and frame-rate range
// a capture is opened with, the rotation, frames only while running, the CPU copy bottom row
// first, refused bad pictures and reads, and the frames' two alternating GL textures.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Camera/CameraCapture.h"
#include "Platform/Camera/ScriptedCameras.h"
#include "Platform/Video/VideoLog.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"

namespace cameratests
{
namespace
{
// Texture and user data of each callback, in order of arrival, so a test can check how many frames
// came, to whom and in which texture.
struct Delivered
{
    std::vector<std::pair<uint64_t, void*>> frames;
};
// The frame callback is a plain function pointer and can't carry the fixture, so it reaches the
// running test's record through this global. Null between tests.
Delivered* g_Delivered = nullptr;

void RecordFrame(uint64_t nativeTexture, void* userData)
{
    if (g_Delivered != nullptr)
        g_Delivered->frames.emplace_back(nativeTexture, userData);
}

// Same arrangement for log lines: points at the running test's m_Lines and is null between tests.
std::vector<std::string>* g_Lines = nullptr;
void CollectLine(int, const char* line)
{
    if (g_Lines != nullptr)
        g_Lines->push_back(line);
}

// Connects the global recorders to its own members for the length of one test. The camera state is
// global too, so it is emptied on both sides of a test, and device indexes start at 0 in each.
class CameraCaptureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Leftover captures are stopped before the recorders are connected, so nothing from that
        // cleanup can land in this test's records.
        camera::RemoveAllScriptedCameras();
        g_Delivered = &m_Delivered;
        g_Lines = &m_Lines;
        camera::SetCameraFrameCallback(&RecordFrame);
        video::SetVideoLogSink(&CollectLine);
    }
    void TearDown() override
    {
        // Stops captures that a test left open, which several tests here rely on.
        camera::RemoveAllScriptedCameras();
        camera::SetCameraFrameCallback(nullptr);
        // RemoveAllScriptedCameras doesn't reset the orientation query or the frame callback, so
        // they are cleared by hand.
        camera::SetOrientationQuery(nullptr);
        video::SetVideoLogSink(nullptr);
        // The members these point at die with the fixture, right after TearDown.
        g_Delivered = nullptr;
        g_Lines = nullptr;
    }
    Delivered m_Delivered;
    std::vector<std::string> m_Lines;
};

// The context is the caller's vector, passed through EnumerateCaptureDevices as a void pointer;
// the cast must name exactly that vector type.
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
    // With two devices the good indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(camera::InitCameraCapture(2, 640, 480, 30, nullptr), nullptr);
    EXPECT_EQ(camera::InitCameraCapture(-1, 640, 480, 30, nullptr), nullptr);
    EXPECT_EQ(camera::OpenCameraCaptureCount(), 0);
}

// Nearest is measured on width alone: the requested height is 1 throughout and changes nothing.
TEST_F(CameraCaptureTest, ThePresetIsTheUsableOneNearestInWidth)
{
    camera::AddScriptedCamera("Camera", false);
    struct Case
    {
        // Bit mask of usable presets: 15 is all four, 8 just 1920 x 1080, 5 the pair 352 x 288 and
        // 1280 x 720.
        unsigned presets;
        int width, expectedWidth, expectedHeight;
        bool logged;
    };
    // With the extreme widths, a difference such as 352 - lowest doesn't fit an int, so these
    // cases catch a distance computed in int.
    const int huge = std::numeric_limits<int>::max(), lowest = std::numeric_limits<int>::min();
    // 496 lies 144 from both 352 and 640, and the tie goes to the smaller; 500 is 148 from 352 but
    // 140 from 640. With mask 5, 1000 is 648 from 352 and 280 from 1280. With mask 0 nothing can
    // be picked, so the capture falls back to 1280 x 720 and logs a line.
    const Case cases[] = {{15, 0, 352, 288, false},      {15, 496, 352, 288, false},   {15, 500, 640, 480, false},
                          {15, 1280, 1280, 720, false},  {15, 4000, 1920, 1080, false}, {15, huge, 1920, 1080, false},
                          {15, lowest, 352, 288, false}, {15, -5, 352, 288, false},    {8, 352, 1920, 1080, false},
                          {5, 1000, 1280, 720, false},   {0, 640, 1280, 720, true}};
    for (const Case& c : cases)
    {
        // The mask is read when a capture opens, so it has to be set before InitCameraCapture.
        camera::SetScriptedPresets(0, c.presets);
        m_Lines.clear();
        camera::CameraCapture* capture = camera::InitCameraCapture(0, c.width, 1, 30, nullptr);
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(m_Lines.size(), c.logged ? 1u : 0u) << "requested " << c.width;
        if (c.logged && !m_Lines.empty())
        {
            EXPECT_EQ(m_Lines[0], "Cannot pick capture preset");
        }
        camera::StartCameraCapture(capture);
        // The size is known only once a frame has arrived. The device has no picture, so the frame
        // takes the preset's size and reveals which preset was picked.
        ASSERT_EQ(camera::DeliverScriptedFrame(0), 1);
        int width = 0, height = 0;
        camera::CameraCaptureGetSize(capture, &width, &height);
        EXPECT_EQ(width, c.expectedWidth) << "requested " << c.width << " of presets " << c.presets;
        EXPECT_EQ(height, c.expectedHeight) << "requested " << c.width << " of presets " << c.presets;
        camera::StopCameraCapture(capture);
    }
    EXPECT_EQ(camera::OpenCameraCaptureCount(), 0);
}

TEST_F(CameraCaptureTest, TheFrameRatePicksTheNearestSupportedRange)
{
    camera::AddScriptedCamera("Camera", false);
    std::string error;
    ASSERT_TRUE(camera::SetScriptedFrameRateRanges(0, {{2, 30}, {2, 60}}, error)) << error;
    struct Case
    {
        // Durations are the inverse of rates: the shortest duration comes from the range's highest
        // rate and the longest from its lowest, so 2 to 60 gives 1/60 and 1/2.
        int fps, range, minDurationRate, maxDurationRate;
    };
    // Both ranges start at 2, so the upper ends decide: 24 is 6 from 30 and 36 from 60, which
    // picks range 0, while 120 is nearest to 60. A rate of 1 or 0, below both ranges, takes range
    // 0.
    const Case cases[] = {{60, 1, 60, 2}, {120, 1, 60, 2}, {24, 0, 30, 2}, {1, 0, 30, 2}, {0, 0, 30, 2}};
    for (const Case& c : cases)
    {
        camera::CameraCapture* capture = camera::InitCameraCapture(0, 640, 480, c.fps, nullptr);
        const camera::CaptureConfiguration configuration = camera::GetCaptureConfiguration(capture);
        EXPECT_EQ(configuration.frameRateRange, c.range) << c.fps << " frames a second";
        EXPECT_EQ(configuration.deviceMinFrameDuration, video::MakeTime(1, c.minDurationRate)) << c.fps;
        EXPECT_EQ(configuration.deviceMaxFrameDuration, video::MakeTime(1, c.maxDurationRate)) << c.fps;
        // A chosen range sets the device's durations and leaves the output's limit unset; the two
        // ways exclude each other.
        EXPECT_FALSE(configuration.outputMinFrameDuration.IsValid()) << c.fps;
        camera::StopCameraCapture(capture);
    }
    EXPECT_TRUE(m_Lines.empty());

    // A format without ranges: the output's minimum frame duration is 1/fps instead.
    ASSERT_TRUE(camera::SetScriptedFrameRateRanges(0, {}, error));
    camera::CameraCapture* capture = camera::InitCameraCapture(0, 640, 480, 25, nullptr);
    ASSERT_EQ(m_Lines.size(), 1u);
    EXPECT_EQ(m_Lines[0], "Cannot pick frame rate range");
    camera::CaptureConfiguration configuration = camera::GetCaptureConfiguration(capture);
    EXPECT_EQ(configuration.frameRateRange, -1);
    EXPECT_EQ(configuration.outputMinFrameDuration, video::MakeTime(1, 25));
    EXPECT_FALSE(configuration.deviceMinFrameDuration.IsValid());
    camera::StopCameraCapture(capture);

    // No active format: no range and no line; a device that cannot be locked keeps its own rate.
    m_Lines.clear();
    camera::SetScriptedActiveFormat(0, false);
    capture = camera::InitCameraCapture(0, 640, 480, 0, nullptr);
    configuration = camera::GetCaptureConfiguration(capture);
    EXPECT_EQ(configuration.frameRateRange, -1);
    EXPECT_FALSE(configuration.outputMinFrameDuration.IsValid()) << "a rate of 0 sets no limit";
    camera::StopCameraCapture(capture);
    camera::SetScriptedActiveFormat(0, true);
    ASSERT_TRUE(camera::SetScriptedFrameRateRanges(0, {{2, 30}}, error));
    // The range 2 to 30 would suit the 15 frames a second asked for below, so the missing range
    // can come only from the refused lock.
    camera::SetScriptedLockable(0, false);
    capture = camera::InitCameraCapture(0, 640, 480, 15, nullptr);
    configuration = camera::GetCaptureConfiguration(capture);
    EXPECT_EQ(configuration.frameRateRange, -1);
    EXPECT_FALSE(configuration.deviceMinFrameDuration.IsValid());
    EXPECT_FALSE(configuration.outputMinFrameDuration.IsValid());
    EXPECT_TRUE(m_Lines.empty());

    // Three refusals in turn: low and high swapped, a minimum below 1, and a device that doesn't
    // exist.
    EXPECT_FALSE(camera::SetScriptedFrameRateRanges(0, {{30, 2}}, error));
    EXPECT_NE(error.find("from low to high"), std::string::npos) << error;
    EXPECT_FALSE(camera::SetScriptedFrameRateRanges(0, {{0, 30}}, error));
    EXPECT_FALSE(camera::SetScriptedFrameRateRanges(3, {{1, 30}}, error));
    EXPECT_EQ(error, "no camera device 3");
}

TEST_F(CameraCaptureTest, TheVideoPermissionDecidesWhetherACaptureOpens)
{
    camera::AddScriptedCamera("Camera", false);
    struct Case
    {
        camera::AuthorizationStatus status;
        // What QueryCaptureAuthorization returns: 0 undecided, 1 allowed, 2 refused. Denied and
        // restricted share the 2.
        int answer;
        bool opens;
    };
    // An undecided permission still lets a capture open. Restricted comes last on purpose: the
    // checks after the loop build on video being refused.
    const Case cases[] = {{camera::kAuthorizationNotDetermined, 0, true},
                          {camera::kAuthorizationAuthorized, 1, true},
                          {camera::kAuthorizationDenied, 2, false},
                          {camera::kAuthorizationRestricted, 2, false}};
    for (const Case& c : cases)
    {
        camera::SetScriptedAuthorization(1, c.status);
        EXPECT_EQ(camera::QueryCaptureAuthorization(1), c.answer) << c.status;
        camera::CameraCapture* capture = camera::InitCameraCapture(0, 640, 480, 30, nullptr);
        EXPECT_EQ(capture != nullptr, c.opens) << c.status;
        EXPECT_EQ(camera::OpenCameraCaptureCount(), c.opens ? 1 : 0) << "nothing kept for a refusal";
        // Called with null after a refusal, so stopping has to accept null.
        camera::StopCameraCapture(capture);
    }
    // Audio has a status of its own; other kinds are refused.
    camera::SetScriptedAuthorization(2, camera::kAuthorizationNotDetermined);
    EXPECT_EQ(camera::QueryCaptureAuthorization(2), 0);
    // Video still has the restricted status of the last case, so setting the audio status didn't
    // touch it.
    EXPECT_EQ(camera::QueryCaptureAuthorization(1), 2);
    EXPECT_EQ(camera::QueryCaptureAuthorization(3), 2);
    EXPECT_EQ(camera::QueryCaptureAuthorization(0), 2);
    // A platform without the status query lets the capture open.
    camera::SetScriptedAuthorizationQueryAvailable(false);
    // The stored status is still restricted, yet the answer is 1: without the query it isn't
    // consulted. An unknown kind is refused all the same.
    EXPECT_EQ(camera::QueryCaptureAuthorization(1), 1);
    EXPECT_EQ(camera::QueryCaptureAuthorization(3), 2);
    // The pointer isn't kept; TearDown stops this capture.
    EXPECT_NE(camera::InitCameraCapture(0, 640, 480, 30, nullptr), nullptr);
}

// What ScriptedOrientation answers; the test changes it between queries, which shows that the
// rotation is worked out at each call.
int g_Orientation = 0;
int ScriptedOrientation()
{
    return g_Orientation;
}

TEST_F(CameraCaptureTest, TheRotationFollowsTheContentOrientationAndTheCamerasSide)
{
    camera::AddScriptedCamera("Back", false);
    camera::AddScriptedCamera("Front", true);
    camera::CameraCapture* back = camera::InitCameraCapture(0, 640, 480, 30, nullptr);
    camera::CameraCapture* front = camera::InitCameraCapture(1, 640, 480, 30, nullptr);
    camera::SetOrientationQuery(&ScriptedOrientation);
    // Rows are orientations 1 to 4, columns back and front. The front value is 180 minus the back
    // value, modulo 360: 90 stays 90, 270 stays 270, and 0 and 180 swap.
    const int expected[4][2] = {{90, 90}, {270, 270}, {0, 180}, {180, 0}};
    for (int orientation = 1; orientation <= 4; ++orientation)
    {
        g_Orientation = orientation;
        EXPECT_EQ(camera::ZelvoCameraCaptureVideoRotationDeg(back), expected[orientation - 1][0]) << orientation;
        EXPECT_EQ(camera::ZelvoCameraCaptureVideoRotationDeg(front), expected[orientation - 1][1]) << orientation;
    }
    EXPECT_TRUE(m_Lines.empty());
    // Just outside 1 to 4 on both sides, and a negative value: each gives 0 degrees and exactly
    // one log line.
    for (int bad : {0, 5, -1})
    {
        g_Orientation = bad;
        m_Lines.clear();
        EXPECT_EQ(camera::ZelvoCameraCaptureVideoRotationDeg(back), 0);
        ASSERT_EQ(m_Lines.size(), 1u);
        EXPECT_EQ(m_Lines[0], "bad orientation returned from ZelvoCurrentOrientation()");
    }
    camera::SetOrientationQuery(nullptr);
    // A null capture gives 0 as well.
    EXPECT_EQ(camera::ZelvoCameraCaptureVideoRotationDeg(nullptr), 0);
    EXPECT_FALSE(camera::IsCameraCaptureTextureFlipped(front));
    EXPECT_FALSE(camera::IsTextureCacheSupported());
}

TEST_F(CameraCaptureTest, FramesArriveOnlyWhileRunningAndCountUp)
{
    camera::AddScriptedCamera("Camera", false);
    int user = 0;
    camera::CameraCapture* capture = camera::InitCameraCapture(0, 352, 288, 30, &user);
    int width = -1, height = -1;
    // Before the first frame the size is 0 x 0, not the preset; starting from -1 proves that both
    // values were written.
    camera::CameraCaptureGetSize(capture, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    // Delivery 1: the capture isn't started, so no one is reached, but the device counts it.
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 0);
    camera::StartCameraCapture(capture);
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 1);
    camera::PauseCameraCapture(capture);
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 0);
    camera::StartCameraCapture(capture);
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 1);
    // There is no device 1, so this reaches no one and leaves device 0's count alone.
    EXPECT_EQ(camera::DeliverScriptedFrame(1), 0);
    ASSERT_EQ(m_Delivered.frames.size(), 2u);
    // The user data given to InitCameraCapture comes back with each frame.
    EXPECT_EQ(m_Delivered.frames[1].second, &user);
    // The device counted every delivery, also the one no capture took.
    EXPECT_EQ(camera::CameraCaptureFrameCounter(capture), 4u);
    camera::StopCameraCapture(capture);
    // The pointer is passed on after the stop on purpose: the answer must come from the list of
    // open captures.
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
    // The size is right here, so the refusal is due to the missing frame.
    EXPECT_FALSE(camera::ZelvoCameraCaptureReadToMemory(capture, copy.data(), 2, 3)) << "no frame yet";
    camera::StartCameraCapture(capture);
    camera::DeliverScriptedFrame(0);
    // 3 x 2 needs the same 24 bytes as 2 x 3, so a check on byte count alone would let it pass.
    // The copy must stay untouched.
    EXPECT_FALSE(camera::ZelvoCameraCaptureReadToMemory(capture, copy.data(), 3, 2));
    EXPECT_EQ(copy, std::vector<uint8_t>(picture.size(), 0));
    ASSERT_TRUE(camera::ZelvoCameraCaptureReadToMemory(capture, copy.data(), 2, 3));
    // A row is 2 x 4 = 8 bytes. Row 0 of the copy is row 2 of the picture, so copy[0] is
    // picture[16], which holds 26.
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
    // Each case breaks one rule. 5000 x 1 comes with its matching 20000 bytes, so the side limit
    // alone refuses it; the refusal must come before any read, as good holds just 16 bytes.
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
    // 2 x 2 is the size of the first picture, so the refused calls changed nothing. The preset
    // doesn't matter once a device has a picture.
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
}

// The capture that StopOnFrame stops; cleared after the first use, so a stopped capture isn't
// stopped twice.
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
    // Both captures are running when the delivery starts. The first one's callback stops the
    // second, which the loop then skips, so 1 is reached instead of 2.
    g_StopInCallback = second;
    camera::SetCameraFrameCallback(&StopOnFrame);
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 1);
    EXPECT_EQ(camera::OpenCameraCaptureCount(), 1);
    EXPECT_TRUE(camera::IsCameraCaptureRunning(first));
}

TEST_F(CameraCaptureTest, TheKnownFrameCarriesPositionAndCounter)
{
    // 300 is above 255 and 258 above 255, so both the column and the counter have to wrap; 258 &
    // 255 is 2.
    const camera::Frame frame = camera::KnownFrame(300, 2, 258);
    ASSERT_EQ(frame.bgra.size(), 300u * 2u * 4u);
    // The last pixel, x = 299 and y = 1: (1 x 300 + 299) x 4 = byte 2396. Its blue is 299 & 255 =
    // 43.
    const uint8_t* pixel = frame.bgra.data() + (size_t(1) * 300 + 299) * 4;
    EXPECT_EQ(pixel[0], 299 & 255);
    EXPECT_EQ(pixel[1], 1);
    EXPECT_EQ(pixel[2], 2);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_TRUE(camera::KnownFrame(0, 5, 1).bgra.empty());
    EXPECT_TRUE(camera::KnownFrame(5, camera::kMaxScriptedFrameSide + 1, 1).bgra.empty());
}

TEST_F(CameraCaptureTest, FramesAlternateBetweenTwoUprightTexturesThatKeepTheirFrame)
{
    // Declared first so that it outlives the GL calls below, including the deletion of the
    // capture's textures.
    testsupport::HeadlessGLContext context;
    if (!context.IsValid())
        STOP_WITHOUT_GL() << context.Error();
    camera::AddScriptedCamera("Camera", false);
    // 1 x 2: top pixel red, bottom pixel blue (B, G, R, A); then the other way round.
    const std::vector<uint8_t> first = {0, 0, 255, 255, 255, 0, 0, 255};
    // The same two pixels swapped: blue on top, red below.
    const std::vector<uint8_t> second = {255, 0, 0, 255, 0, 0, 255, 255};
    std::string error;
    ASSERT_TRUE(camera::SetScriptedPicture(0, 1, 2, first.data(), first.size(), error)) << error;
    camera::CameraCapture* capture = camera::InitCameraCapture(0, 0, 0, 30, nullptr);
    camera::StartCameraCapture(capture);
    GLuint bound = 0;
    glGenTextures(1, &bound);
    // A texture of the test's own stays bound during the deliveries, to show that uploading a
    // frame restores the caller's binding.
    glBindTexture(GL_TEXTURE_2D, bound);
    camera::DeliverScriptedFrame(0);
    ASSERT_TRUE(camera::SetScriptedPicture(0, 1, 2, second.data(), second.size(), error)) << error;
    camera::DeliverScriptedFrame(0);
    ASSERT_EQ(m_Delivered.frames.size(), 2u);
    const GLuint firstTexture = GLuint(m_Delivered.frames[0].first);
    const GLuint secondTexture = GLuint(m_Delivered.frames[1].first);
    ASSERT_NE(firstTexture, 0u);
    ASSERT_NE(secondTexture, 0u);
    EXPECT_NE(firstTexture, secondTexture);
    GLint stillBound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &stillBound);
    EXPECT_EQ(GLuint(stillBound), bound);

    // GL reads from the bottom: the first frame is still in its texture, blue below red.
    auto read = [](GLuint texture, uint8_t (&rows)[8]) {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glReadPixels(0, 0, 1, 2, GL_RGBA, GL_UNSIGNED_BYTE, rows);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
    };
    uint8_t rows[8] = {};
    read(firstTexture, rows);
    // In R, G, B, A order: the bottom pixel blue, then the top pixel red. That is the first
    // picture upright.
    const uint8_t blueThenRed[8] = {0, 0, 255, 255, 255, 0, 0, 255};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rows[i], blueThenRed[i]) << i;
    read(secondTexture, rows);
    // Shifting by 4 bytes swaps the two pixels, which gives red then blue for the second picture.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rows[i], blueThenRed[(i + 4) % 8]) << i;
    camera::DeliverScriptedFrame(0);
    ASSERT_EQ(m_Delivered.frames.size(), 3u);
    EXPECT_EQ(GLuint(m_Delivered.frames[2].first), firstTexture) << "the third frame fills the first texture again";

    // Stopping deletes both of the capture's textures, so it has to happen while the context is
    // still there.
    camera::StopCameraCapture(capture);
    EXPECT_EQ(glIsTexture(firstTexture), GL_FALSE);
    EXPECT_EQ(glIsTexture(secondTexture), GL_FALSE);
    glDeleteTextures(1, &bound);
}
}  // namespace
}  // namespace cameratests
