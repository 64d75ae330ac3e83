/*
 * Shows camera frames in a texture and copies their pixels to memory on request. Play opens the
 * device when no capture is open, creating a CaptureRecord that the capture layer hands back to
 * OnFrame with each frame. OnFrame marks the record; Update consumes the newFrame mark and
 * GetImageBuffer the separate pixelsRead mark, so drawing and reading pixels do not depend on each
 * other. m_CaptureOpen is true only while the record holds a controller, and the other methods
 * test it before using one. Stop frees the record, so the next Play opens the device again.
 */
#include "Runtime/Video/WebCamTexture.h"

#include <cmath>
#include <limits>

#include "Platform/Camera/CameraCapture.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace webcamtexture_detail
{

void RegisterClass()
{
    // The base class goes first, because the registration below names it as the parent.
    RegisterBaseClassIfMissing(kTextureClassID);
    Object::RegisterClass(kWebCamTextureClassID, kTextureClassID, "WebCamTexture", sizeof(WebCamTexture),
                          ProduceObject<WebCamTexture>, false);
}

// Enumeration callback: context is the vector that EnumerateDevices is filling, and a null name
// counts as an empty one.
void CollectDevice(void* context, const char* name, bool frontFacing)
{
    auto& devices = *static_cast<std::vector<WebCamDeviceRecord>*>(context);
    std::string unique = name != nullptr ? name : "";
    auto taken = [&devices](const std::string& candidate) {
        for (const WebCamDeviceRecord& device : devices)
            if (device.name == candidate)
                return true;
        return false;
    };
    // The suffix is added to the last attempt, not to the original name: three devices called
    // "Cam" become "Cam", "Cam 1" and "Cam 1 2".
    for (int suffix = 1; taken(unique); ++suffix)
        unique.append(1, ' ').append(std::to_string(suffix));
    devices.push_back({unique, frontFacing});
}

// The capture layer takes whole frames a second; not-a-number and negative rates ask for none.
int FrameRateAsInteger(float fps)
{
    // Written as a negated comparison so that not-a-number, which fails every comparison, ends up
    // here as well.
    if (!(fps > 0))
        return 0;
    // Converting a float beyond the range of int is undefined, so such rates are capped first.
    // Below the cap the fraction is dropped: 29.97 asks for 29.
    if (fps >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(fps);
}
}  // namespace webcamtexture_detail

using namespace webcamtexture_detail;

WebCamTexture::WebCamTexture(MemoryLabel label) : BaseWebCamTexture(label) {}

WebCamTexture::~WebCamTexture()
{
    // Does nothing when Stop has already freed the record.
    CloseCapture();
}

int WebCamTexture::ReleaseMainThreadResources()
{
    Stop();
    return BaseWebCamTexture::ReleaseMainThreadResources();
}

std::vector<WebCamDeviceRecord> WebCamTexture::EnumerateDevices()
{
    std::vector<WebCamDeviceRecord> devices;
    camera::EnumerateCaptureDevices(&CollectDevice, &devices);
    return devices;
}

int WebCamTexture::FindDevice(const std::string& name)
{
    // The devices are enumerated afresh on each call, so an index belongs to the device list of
    // that moment. Names in the list are unique, so at most one entry matches.
    const std::vector<WebCamDeviceRecord> devices = EnumerateDevices();
    if (name.empty())
    {
        if (!devices.empty())
            return 0;
        ErrorString("No available webcams are found. Either there is no webcam connected, or they are all in use by "
                    "other applications (like Skype).");
        return -1;
    }
    for (size_t i = 0; i < devices.size(); ++i)
        if (devices[i].name == name)
            return int(i);
    std::string message = "Cannot find webcam device ";
    message.append(name).append(1, '.');
    ErrorString(message);
    return -1;
}

// Leaves either an open capture or no record at all. A missing device returns before the record
// exists, and a controller that fails to start is cleaned up by Stop.
void WebCamTexture::Open()
{
    m_IsReadable = false;
    const int index = FindDevice(m_DeviceName);
    if (index == -1)
        return;
    // The callback is set before the capture starts, and the record's texture ID is filled in
    // before the record is handed over, so a frame finds both ready.
    camera::SetCameraFrameCallback(&WebCamTexture::OnFrame);
    m_Capture = new CaptureRecord();
    m_Capture->textureID = m_TexID;
    m_Capture->controller = camera::InitCameraCapture(index, m_RequestedWidth, m_RequestedHeight,
                                                      FrameRateAsInteger(m_RequestedFPS), m_Capture);
    m_CaptureOpen = m_Capture->controller != nullptr;
    if (!m_CaptureOpen)
        Stop();
}

// May be called repeatedly: the null test makes a second call do nothing. The controller is
// stopped before the record is deleted, because the record is the context its frame callback
// writes to.
void WebCamTexture::CloseCapture()
{
    if (m_Capture == nullptr)
        return;
    // The capture deletes its GL texture: the ID must not draw it any more.
    if (m_Capture->nativeTexture != 0)
        if (GfxDevice* device = GetGfxDevice())
            device->SetTextureName(m_Capture->textureID, 0);
    if (m_Capture->controller != nullptr)
        camera::StopCameraCapture(m_Capture->controller);
    delete m_Capture;
    m_Capture = nullptr;
    m_CaptureOpen = false;
}

void WebCamTexture::Play()
{
    if (!m_CaptureOpen)
        Open();
    if (m_CaptureOpen)
        camera::StartCameraCapture(m_Capture->controller);
    // Runs even when Open failed, and after the Stop inside Open, which has just cleared the
    // playing state.
    SetPlaying(true);
}

void WebCamTexture::Pause()
{
    // The capture is kept open, so a later Play resumes it without looking up the device again.
    if (m_CaptureOpen)
        camera::PauseCameraCapture(m_Capture->controller);
    SetPlaying(false);
}

void WebCamTexture::Stop()
{
    // A record whose controller failed to start is freed too.
    if (m_Capture != nullptr)
    {
        CloseCapture();
        ReleaseVideoMemory();
    }
    SetPlaying(false);
}

void WebCamTexture::OnFrame(uint64_t nativeTexture, void* record)
{
    auto* capture = static_cast<CaptureRecord*>(record);
    if (capture == nullptr)
        return;
    // Both marks are set anew for each frame. If several frames arrive between two updates, Update
    // handles them as one and sees the latest texture.
    capture->nativeTexture = nativeTexture;
    capture->newFrame = true;
    capture->pixelsRead = false;
    if (GfxDevice* device = GetGfxDevice())
        device->SetTextureName(capture->textureID, nativeTexture);
}

void WebCamTexture::Update()
{
    // Without a new frame the updated-this-frame flag stays cleared.
    if (!m_CaptureOpen || !m_Capture->newFrame)
        return;
    camera::CameraCaptureGetSize(m_Capture->controller, &m_VideoWidth, &m_VideoHeight);
    // Only a texture with no size yet takes over the camera's; a size set earlier, here or by
    // GetImageBuffer, is kept.
    if (m_BufferWidth == 0 && m_BufferHeight == 0)
    {
        m_TextureWidth = m_BufferWidth = m_VideoWidth;
        m_TextureHeight = m_BufferHeight = m_VideoHeight;
    }
    if (GfxDevice* device = GetGfxDevice())
    {
        device->SetTexture(kShaderFragment, 0, 0, m_TexID, kTexDim2D, std::numeric_limits<float>::infinity());
        device->SetTextureParams(m_TexID, kTexDim2D, kVideoFilterMode, kVideoWrapMode, 1, false);
    }
    SetDidUpdateThisFrame();
    m_Capture->newFrame = false;
}

uint8_t* WebCamTexture::GetImageBuffer()
{
    // The pixels of the current frame are read at most once; until OnFrame clears the mark,
    // further calls return the buffer already filled.
    if (!m_CaptureOpen || m_Capture->pixelsRead)
        return BaseVideoTexture::GetImageBuffer();
    int width = 0, height = 0;
    camera::CameraCaptureGetSize(m_Capture->controller, &width, &height);
    // Rejects an unusable size before anything is freed, so the existing buffer stays as it was.
    if (width <= 0 || height <= 0 || width > kMaxVideoSide || height > kMaxVideoSide)
        return BaseVideoTexture::GetImageBuffer();
    // The read below fills width by height pixels, so a buffer of another size has to be replaced
    // first.
    if (m_ImageBuffer == nullptr || m_TextureWidth != width || m_TextureHeight != height)
    {
        FreeImageBuffer();
        m_VideoWidth = m_TextureWidth = m_BufferWidth = width;
        m_VideoHeight = m_TextureHeight = m_BufferHeight = height;
        // pixelsRead is still false on this way out, so a failed allocation does not count the
        // frame as read.
        if (!AllocateImageBuffer(width, height))
            return nullptr;
    }
    camera::ZelvoCameraCaptureReadToMemory(m_Capture->controller, m_ImageBuffer, width, height);
    m_Capture->pixelsRead = true;
    return BaseVideoTexture::GetImageBuffer();
}

int WebCamTexture::GetVideoRotationAngle() const
{
    return m_CaptureOpen ? camera::ZelvoCameraCaptureVideoRotationDeg(m_Capture->controller) : 0;
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    return m_CaptureOpen && camera::IsCameraCaptureTextureFlipped(m_Capture->controller);
}

int WebCamTexture::GetBufferTextureFormat() const
{
    return kTexFormatBGRA32;
}

bool WebCamTexture::CanChangeReadable(bool readable) const
{
    // The playing test comes first and refuses both directions. When not playing, a texture may
    // become readable on any machine, but giving up readability needs the texture cache.
    if (IsPlaying())
    {
        ErrorString("Can't change readable state while already playing.");
        return false;
    }
    if (readable || camera::IsTextureCacheSupported())
        return true;
    WarningString("Can't change readable state because CVOpenGLESTextureCache is not supported.");
    return false;
}

void RegisterWebCamTextureClass()
{
    RegisterClassCallbacks(kWebCamTextureClassID, webcamtexture_detail::RegisterClass, nullptr, nullptr, nullptr);
}
