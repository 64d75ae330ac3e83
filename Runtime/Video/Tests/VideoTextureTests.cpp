// Video textures on a recording device: sizing to powers of two with the spare row and column, the
// edge repeat and uploads, refused sizes; the webcam over the scripted cameras: unique device names,
// missing devices, frames bound to the texture ID, one CPU read a frame, pause, stop and clean-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Platform/Camera/CameraCapture.h"
#include "Platform/Camera/ScriptedCameras.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/Video/VideoTextures.h"
#include "Runtime/Video/WebCamTexture.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/RequireGL.h"

namespace videotexturetests
{
namespace
{
// Also records the two calls the base device leaves out.
class VideoRecordingDevice : public RecordingGfxDevice
{
public:
    void SetTextureName(TextureID texture, uint64_t nativeObject) override
    {
        Call call{"SetTextureName"};
        call.ints[0] = int(texture);
        call.ints[1] = int(nativeObject);
        calls.push_back(call);
    }
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y, int width,
                                int height, int format, int) override
    {
        Call call{"UploadTextureSubData2D"};
        call.ints[0] = int(texture);
        call.ints[1] = mipLevel;
        call.ints[2] = x;
        call.ints[3] = y;
        call.ints[4] = width;
        call.ints[5] = height;
        call.ints[6] = format;
        call.data.assign(data, data + size_t(width) * size_t(height) * 4);
        calls.push_back(call);
    }
};

class VideoTextureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        static bool started = [] {
            SetMainThreadID();
            RegisterObjectModelClasses();
            RegisterTextureClasses();
            RegisterWebCamTextureClass();
            CallClassRegisterCallbacks();
            return true;
        }();
        (void)started;
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().npotSupport = 0;
        SetGfxDevice(&device);
        camera::RemoveAllScriptedCameras();
    }

    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        camera::RemoveAllScriptedCameras();
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
    }

    WebCamTexture* MakeWebCam()
    {
        auto* texture = static_cast<WebCamTexture*>(
            Object::CreateByClassID(kWebCamTextureClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(texture);
        return texture;
    }

    std::vector<RecordingGfxDevice::Call> CallsFor(const char* name, const Texture& texture) const
    {
        std::vector<RecordingGfxDevice::Call> found;
        for (const RecordingGfxDevice::Call& call : device.CallsNamed(name))
            if (call.ints[0] == int(texture.GetTextureID()))
                found.push_back(call);
        return found;
    }

    VideoRecordingDevice device;
    LogMessageCapture log;
    std::vector<Object*> m_Objects;

private:
    DeviceCaps m_SavedCaps;
};

TEST_F(VideoTextureTest, TheClassIsRegisteredUnderItsNameAsATexture)
{
    EXPECT_EQ(Object::StringToClassID("WebCamTexture"), kWebCamTextureClassID);
    WebCamTexture* texture = MakeWebCam();
    EXPECT_TRUE(texture->IsDerivedFrom(kTextureClassID));
    EXPECT_EQ(texture->GetClassIDVirtual(), 158);
    EXPECT_EQ(BaseVideoTexture::GetVideoTextures().back(), texture);
}

TEST_F(VideoTextureTest, PicturesAreSizedToTheDeviceWithASpareRowAndColumn)
{
    struct Case
    {
        int npot, width, height, textureWidth, textureHeight, bufferWidth, bufferHeight;
        float scaleX, scaleY;
    };
    const Case cases[] = {{0, 480, 360, 512, 512, 481, 361, 0.9375f, 0.703125f},
                          {0, 512, 512, 512, 512, 512, 512, 1.0f, 1.0f},
                          {0, 3, 3, 4, 4, 4, 4, 0.75f, 0.75f},
                          {1, 480, 360, 480, 360, 480, 360, 1.0f, 1.0f}};
    for (const Case& c : cases)
    {
        GetDeviceCaps().npotSupport = c.npot;
        WebCamTexture* texture = MakeWebCam();
        device.calls.clear();
        texture->InitVideoMemory(c.width, c.height);
        EXPECT_EQ(texture->GetDataWidth(), c.width);
        EXPECT_EQ(texture->GetTextureWidth(), c.textureWidth) << c.width;
        EXPECT_EQ(texture->GetTextureHeight(), c.textureHeight) << c.height;
        EXPECT_EQ(texture->GetBufferWidth(), c.bufferWidth) << c.width;
        EXPECT_EQ(texture->GetBufferHeight(), c.bufferHeight) << c.height;
        EXPECT_EQ(texture->GetUVScaleX(), c.scaleX);
        EXPECT_EQ(texture->GetUVScaleY(), c.scaleY);
        EXPECT_EQ(texture->GetRuntimeMemorySize(), size_t(c.textureWidth) * size_t(c.textureHeight) * 4);
        EXPECT_TRUE(texture->DidUpdateThisFrame());
        // The whole texture goes up once, filled with 255 where no picture is yet.
        const auto uploads = CallsFor("UploadTexture2D", *texture);
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].ints[3], c.textureWidth);
        EXPECT_EQ(uploads[0].ints[4], c.textureHeight);
        EXPECT_EQ(uploads[0].ints[5], 14) << "the webcam's B, G, R, A";
        ASSERT_GE(uploads[0].data.size(), 4u);
        EXPECT_EQ(uploads[0].data[0], 255);
        EXPECT_EQ(uploads[0].data[1], 0);
        const auto params = CallsFor("SetTextureParams", *texture);
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0].ints[2], 1);  // bilinear
        EXPECT_EQ(params[0].ints[3], 1);  // clamped
        EXPECT_EQ(params[0].ints[5], 0);  // no mip maps
    }
}

TEST_F(VideoTextureTest, UploadingThePictureRepeatsItsLastColumnAndRow)
{
    WebCamTexture* texture = MakeWebCam();
    texture->InitVideoMemory(3, 2);  // texture 4 x 2, buffer 4 x 2: a spare column only
    ASSERT_EQ(texture->GetBufferWidth(), 4);
    ASSERT_EQ(texture->GetBufferHeight(), 2);
    auto* pixels = reinterpret_cast<uint32_t*>(texture->GetImageBuffer());
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pixels[i], 255u) << i;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pixels[y * 4 + x] = uint32_t(10 * y + x + 1);
    device.calls.clear();
    texture->ClearDidUpdateThisFrame();
    texture->UploadPicture();
    const auto uploads = CallsFor("UploadTextureSubData2D", *texture);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].ints[4], 4);
    EXPECT_EQ(uploads[0].ints[5], 2);
    std::vector<uint32_t> sent(8);
    std::memcpy(sent.data(), uploads[0].data.data(), 32);
    EXPECT_EQ(sent, (std::vector<uint32_t>{1, 2, 3, 3, 11, 12, 13, 13}));
    EXPECT_TRUE(texture->DidUpdateThisFrame());

    // With a spare row too: 3 x 3 in a 4 x 4 texture.
    texture->InitVideoMemory(3, 3);
    pixels = reinterpret_cast<uint32_t*>(texture->GetImageBuffer());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            pixels[y * 4 + x] = uint32_t(10 * y + x + 1);
    texture->UploadPicture();
    std::memcpy(sent.data(), pixels + 12, 16);
    sent.resize(4);
    EXPECT_EQ(sent, (std::vector<uint32_t>{21, 22, 23, 23}));
}

TEST_F(VideoTextureTest, ExtractingAnImageCopiesThePictureWithoutTheSpareColumn)
{
    WebCamTexture* texture = MakeWebCam();
    OwnedImageBuffer image(3, 2, kTexFormatBGRA32);
    EXPECT_FALSE(texture->ExtractScaledImage(image, 0)) << "no picture yet";
    texture->InitVideoMemory(3, 2);
    auto* pixels = reinterpret_cast<uint32_t*>(texture->GetImageBuffer());
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            pixels[y * 4 + x] = x < 3 ? 0xFF000000u | uint32_t(10 * y + x + 1) : 0xFFFFFFFFu;
    ASSERT_TRUE(texture->ExtractScaledImage(image, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            uint32_t pixel = 0;
            std::memcpy(&pixel, image.GetRow(y) + x * 4, 4);
            EXPECT_EQ(pixel, 0xFF000000u | uint32_t(10 * y + x + 1)) << x << ", " << y;
        }
}

TEST_F(VideoTextureTest, SizesOutsideTheRangeAreRefusedAndChangeNothing)
{
    WebCamTexture* texture = MakeWebCam();
    const int sizes[][2] = {{0, 10}, {10, 0}, {-1, 10}, {8193, 10}, {std::numeric_limits<int>::max(), 1},
                            {10, std::numeric_limits<int>::min()}};
    for (const auto& size : sizes)
    {
        log.Clear();
        device.calls.clear();
        texture->InitVideoMemory(size[0], size[1]);
        EXPECT_TRUE(log.Contains("is outside 1 to 8192 a side")) << size[0] << " x " << size[1];
        EXPECT_TRUE(CallsFor("UploadTexture2D", *texture).empty());
        EXPECT_EQ(texture->GetImageBuffer(), nullptr);
        EXPECT_EQ(texture->GetDataWidth(), 16);
        EXPECT_EQ(texture->GetTextureWidth(), 16);
    }
}

TEST_F(VideoTextureTest, RepeatedDeviceNamesAreMadeUniqueByAppendingToThePreviousAttempt)
{
    camera::AddScriptedCamera("Camera", false);
    camera::AddScriptedCamera("Camera", true);
    camera::AddScriptedCamera("Camera", false);
    camera::AddScriptedCamera("Other", false);
    const std::vector<WebCamDeviceRecord> devices = WebCamTexture::EnumerateDevices();
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].name, "Camera");
    EXPECT_EQ(devices[1].name, "Camera 1");
    EXPECT_TRUE(devices[1].frontFacing);
    EXPECT_EQ(devices[2].name, "Camera 1 2");
    EXPECT_EQ(devices[3].name, "Other");
    EXPECT_EQ(WebCamTexture::FindDevice("Camera 1 2"), 2);
    EXPECT_EQ(WebCamTexture::FindDevice(""), 0);
    EXPECT_EQ(WebCamTexture::FindDevice("Camera 2"), -1);
    EXPECT_TRUE(log.Contains("Cannot find webcam device Camera 2."));
}

TEST_F(VideoTextureTest, WithoutTheDevicePlayOnlyMarksThePictureAsPlaying)
{
    WebCamTexture* texture = MakeWebCam();
    texture->SetDevice("Nowhere");
    texture->Play();
    EXPECT_TRUE(log.Contains("Cannot find webcam device Nowhere."));
    EXPECT_TRUE(texture->IsPlaying());
    EXPECT_FALSE(texture->IsCaptureOpen());
    EXPECT_EQ(camera::OpenCameraCaptureCount(), 0);
    UpdateVideoTextures();
    EXPECT_FALSE(texture->DidUpdateThisFrame());
    EXPECT_EQ(texture->GetImageBuffer(), nullptr);

    WebCamTexture* any = MakeWebCam();
    log.Clear();
    any->Play();
    EXPECT_TRUE(log.Contains("No available webcams are found."));
    EXPECT_FALSE(any->IsCaptureOpen());
}

TEST_F(VideoTextureTest, AWebCamBindsEachFrameReadsItOnceAFrameAndStopsItsCapture)
{
    testsupport::HeadlessGLContext context;
    if (!context.IsValid())
        STOP_WITHOUT_GL() << context.Error();
    camera::AddScriptedCamera("Back", false);
    camera::AddScriptedCamera("Front", true);
    WebCamTexture* texture = MakeWebCam();
    texture->SetDevice("Front");
    texture->SetRequestedFPS(std::nanf(""));
    texture->Play();
    ASSERT_TRUE(texture->IsCaptureOpen());
    EXPECT_FALSE(texture->IsReadable());
    ASSERT_EQ(camera::OpenCameraCaptureCount(), 1);
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 0) << "the back camera is not open";
    ASSERT_EQ(camera::DeliverScriptedFrame(1), 1);

    const auto named = CallsFor("SetTextureName", *texture);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_NE(named[0].ints[1], 0) << "the frame's GL texture";
    UpdateVideoTextures();
    EXPECT_TRUE(texture->DidUpdateThisFrame());
    EXPECT_EQ(texture->GetDataWidth(), 352);
    EXPECT_EQ(texture->GetDataHeight(), 288);
    EXPECT_EQ(texture->GetTextureWidth(), 352) << "a bound frame keeps its own size";
    const auto bound = device.CallsNamed("SetTexture");
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0].ints[0], kShaderFragment);
    EXPECT_EQ(bound[0].ints[3], int(texture->GetTextureID()));
    EXPECT_EQ(bound[0].value, std::numeric_limits<float>::infinity());
    EXPECT_EQ(CallsFor("SetTextureParams", *texture).size(), 1u);
    UpdateVideoTextures();
    EXPECT_FALSE(texture->DidUpdateThisFrame()) << "no new frame";

    // The CPU copy: bottom row first, read from the capture once per frame.
    const camera::Frame frame = camera::KnownFrame(352, 288, 1);
    uint8_t* pixels = texture->GetImageBuffer();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(texture->GetImageBuffer(), pixels);
    EXPECT_EQ(std::memcmp(pixels, frame.bgra.data() + size_t(287) * 352 * 4, 352 * 4), 0);
    EXPECT_EQ(std::memcmp(pixels + size_t(287) * 352 * 4, frame.bgra.data(), 352 * 4), 0);
    // A new frame of another size is read again, into a buffer of its size.
    const std::vector<uint8_t> small(2 * 1 * 4, 9);
    std::string error;
    ASSERT_TRUE(camera::SetScriptedPicture(1, 2, 1, small.data(), small.size(), error)) << error;
    camera::DeliverScriptedFrame(1);
    pixels = texture->GetImageBuffer();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(texture->GetBufferWidth(), 2);
    EXPECT_EQ(texture->GetDataHeight(), 1);
    EXPECT_EQ(pixels[7], 9);

    // Readability cannot change while playing.
    log.Clear();
    texture->SetReadable(true);
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(log.Contains("Can't change readable state while already playing."));

    PauseVideoTextures();
    EXPECT_FALSE(texture->IsPlaying());
    EXPECT_TRUE(texture->IsCaptureOpen());
    EXPECT_EQ(camera::DeliverScriptedFrame(1), 0);
    texture->Play();
    EXPECT_EQ(camera::DeliverScriptedFrame(1), 1);

    device.calls.clear();
    StopVideoTextures();
    EXPECT_FALSE(texture->IsPlaying());
    EXPECT_FALSE(texture->IsCaptureOpen());
    EXPECT_EQ(camera::OpenCameraCaptureCount(), 0);
    EXPECT_EQ(texture->GetImageBuffer(), nullptr);
    // The ID forgets the capture's GL texture before the capture deletes it.
    const auto unbound = CallsFor("SetTextureName", *texture);
    ASSERT_EQ(unbound.size(), 1u);
    EXPECT_EQ(unbound[0].ints[1], 0);
}

TEST_F(VideoTextureTest, WithoutATextureCacheAStoppedWebCamStaysReadable)
{
    WebCamTexture* texture = MakeWebCam();
    ASSERT_TRUE(texture->IsReadable());
    texture->SetReadable(false);
    EXPECT_TRUE(texture->IsReadable());
    EXPECT_TRUE(log.Contains("Can't change readable state because CVOpenGLESTextureCache is not supported."));
    log.Clear();
    texture->SetReadable(true);
    EXPECT_TRUE(texture->IsReadable());
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(VideoTextureTest, GetImageBufferTwiceInAFrameReadsTheCameraOnce)
{
    camera::AddScriptedCamera("Camera", false);
    WebCamTexture* texture = MakeWebCam();
    texture->Play();
    camera::DeliverScriptedFrame(0);
    texture->GetImageBuffer();
    texture->GetImageBuffer();
    EXPECT_EQ(camera::ScriptedCameraReadCount(0), 1);
    UpdateVideoTextures();
    texture->GetImageBuffer();
    EXPECT_EQ(camera::ScriptedCameraReadCount(0), 1) << "still the same frame";
    camera::DeliverScriptedFrame(0);
    texture->GetImageBuffer();
    const uint8_t* pixels = texture->GetImageBuffer();
    EXPECT_EQ(camera::ScriptedCameraReadCount(0), 2);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[2], 2) << "red holds the second frame's counter";
}

TEST_F(VideoTextureTest, DestroyingAnOpenWebCamStopsItsCapture)
{
    camera::AddScriptedCamera("Camera", false);
    WebCamTexture* texture = MakeWebCam();
    texture->Play();
    camera::DeliverScriptedFrame(0);
    ASSERT_EQ(camera::OpenCameraCaptureCount(), 1);
    const size_t listed = BaseVideoTexture::GetVideoTextures().size();
    m_Objects.pop_back();
    DestroySingleObject(texture);
    EXPECT_EQ(camera::OpenCameraCaptureCount(), 0);
    EXPECT_EQ(BaseVideoTexture::GetVideoTextures().size(), listed - 1);
    EXPECT_EQ(camera::DeliverScriptedFrame(0), 0);
}

TEST_F(VideoTextureTest, ReleasingTheDeviceResourcesUnbindsTheFrameBeforeDeletingAnything)
{
    testsupport::HeadlessGLContext context;
    if (!context.IsValid())
        STOP_WITHOUT_GL() << context.Error();
    camera::AddScriptedCamera("Camera", false);
    WebCamTexture* texture = MakeWebCam();
    const TextureID id = texture->GetTextureID();
    texture->Play();
    camera::DeliverScriptedFrame(0);
    device.calls.clear();
    texture->ReleaseMainThreadResources();
    EXPECT_EQ(camera::OpenCameraCaptureCount(), 0);
    EXPECT_FALSE(texture->IsPlaying());
    const std::vector<std::string> names = device.CallNames();
    const auto unbind = std::find(names.begin(), names.end(), "SetTextureName");
    const auto deleted = std::find(names.begin(), names.end(), "DeleteTexture");
    ASSERT_NE(unbind, names.end());
    ASSERT_NE(deleted, names.end());
    EXPECT_LT(unbind - names.begin(), deleted - names.begin());
    EXPECT_EQ(device.CallsNamed("DeleteTexture")[0].ints[0], int(id));
}
}  // namespace
}  // namespace videotexturetests
