#include "Platform/Camera/CameraCapture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Platform/Camera/CameraFrameTexture.h"
#include "Platform/Camera/CameraState.h"

namespace camera
{
namespace capture_detail
{
struct Preset
{
    int width;
    int height;
};
constexpr Preset kPresets[] = {{352, 288}, {640, 480}, {1280, 720}, {1920, 1080}};
constexpr int kMinFrameRate = 1;
constexpr int kMaxFrameRate = 60;

// Only the width counts; the nearest preset wins, the smaller on ties.
Preset PickPreset(int width)
{
    Preset best = kPresets[0];
    long long bestDistance = -1;
    for (const Preset& preset : kPresets)
    {
        const long long distance = std::llabs(static_cast<long long>(width) - preset.width);
        if (bestDistance < 0 || distance < bestDistance)
        {
            best = preset;
            bestDistance = distance;
        }
    }
    return best;
}
}  // namespace capture_detail

using namespace capture_detail;

CameraState& GetCameraState()
{
    static CameraState s_State;
    return s_State;
}

bool IsOpenCapture(const CameraCapture* capture)
{
    if (capture == nullptr)
        return false;
    for (const auto& open : GetCameraState().captures)
        if (open.get() == capture)
            return true;
    return false;
}

void EnumerateCaptureDevices(DeviceCallback callback, void* context)
{
    if (callback == nullptr)
        return;
    // A copy: the callback may script the list.
    const std::vector<ScriptedDevice> devices = GetCameraState().devices;
    for (const ScriptedDevice& device : devices)
        callback(context, device.name.c_str(), device.frontFacing);
}

CameraCapture* InitCameraCapture(int deviceIndex, int width, int height, int frameRate, void* userData)
{
    CameraState& state = GetCameraState();
    if (deviceIndex < 0 || deviceIndex >= static_cast<int>(state.devices.size()))
        return nullptr;
    (void)height;  // a camera picks its preset by the width alone
    auto capture = std::make_unique<CameraCapture>();
    const Preset preset = PickPreset(width);
    capture->deviceIndex = deviceIndex;
    capture->presetWidth = preset.width;
    capture->presetHeight = preset.height;
    capture->frameRate = std::clamp(frameRate, kMinFrameRate, kMaxFrameRate);
    capture->userData = userData;
    state.captures.push_back(std::move(capture));
    return state.captures.back().get();
}

void StartCameraCapture(CameraCapture* capture)
{
    if (IsOpenCapture(capture))
        capture->running = true;
}

void PauseCameraCapture(CameraCapture* capture)
{
    if (IsOpenCapture(capture))
        capture->running = false;
}

void StopCameraCapture(CameraCapture* capture)
{
    auto& captures = GetCameraState().captures;
    for (auto it = captures.begin(); it != captures.end(); ++it)
        if (it->get() == capture)
        {
            DeleteFrameTexture(capture->glTexture);
            captures.erase(it);
            return;
        }
}

void CameraCaptureGetSize(const CameraCapture* capture, int* width, int* height)
{
    const bool open = IsOpenCapture(capture);
    if (width != nullptr)
        *width = open ? capture->latest.width : 0;
    if (height != nullptr)
        *height = open ? capture->latest.height : 0;
}

bool ZelvoCameraCaptureReadToMemory(const CameraCapture* capture, void* destination, int width, int height)
{
    if (!IsOpenCapture(capture) || destination == nullptr)
        return false;
    const Frame& frame = capture->latest;
    if (frame.width <= 0 || width != frame.width || height != frame.height)
        return false;
    ++GetCameraState().devices[size_t(capture->deviceIndex)].reads;
    const size_t rowBytes = size_t(width) * 4;
    auto* out = static_cast<uint8_t*>(destination);
    for (int y = 0; y < height; ++y)
        std::memcpy(out + size_t(y) * rowBytes, frame.bgra.data() + size_t(height - 1 - y) * rowBytes, rowBytes);
    return true;
}

int ZelvoCameraCaptureVideoRotationDeg(const CameraCapture*)
{
    return 0;
}

bool IsCameraCaptureTextureFlipped(const CameraCapture*)
{
    return false;
}

bool IsTextureCacheSupported()
{
    return true;
}

void SetCameraFrameCallback(FrameCallback callback)
{
    GetCameraState().frameCallback = callback;
}
}  // namespace camera
