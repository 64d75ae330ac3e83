#include "Platform/Camera/ScriptedCameras.h"

#include "Platform/Camera/CameraFrameTexture.h"
#include "Platform/Camera/CameraState.h"

namespace camera
{
namespace scripted_detail
{
bool IsDevice(int deviceIndex)
{
    return deviceIndex >= 0 && deviceIndex < static_cast<int>(GetCameraState().devices.size());
}

// The capture keeps the frame, uploads it and tells its owner.
void Deliver(CameraCapture& capture, Frame frame)
{
    capture.latest = std::move(frame);
    capture.glTexture = UploadFrameTexture(capture.glTexture, capture.latest);
    if (FrameCallback callback = GetCameraState().frameCallback)
        callback(capture.glTexture, capture.userData);
}
}  // namespace scripted_detail

using namespace scripted_detail;

Frame KnownFrame(int width, int height, uint64_t counter)
{
    Frame frame;
    if (width <= 0 || height <= 0 || width > kMaxScriptedFrameSide || height > kMaxScriptedFrameSide)
        return frame;
    frame.width = width;
    frame.height = height;
    frame.counter = counter;
    frame.bgra.resize(size_t(width) * size_t(height) * 4);
    uint8_t* pixel = frame.bgra.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, pixel += 4)
        {
            pixel[0] = uint8_t(x & 255);
            pixel[1] = uint8_t(y & 255);
            pixel[2] = uint8_t(counter & 255);
            pixel[3] = 255;
        }
    return frame;
}

int AddScriptedCamera(const std::string& name, bool frontFacing)
{
    auto& devices = GetCameraState().devices;
    ScriptedDevice device;
    device.name = name;
    device.frontFacing = frontFacing;
    devices.push_back(std::move(device));
    return static_cast<int>(devices.size()) - 1;
}

void RemoveAllScriptedCameras()
{
    CameraState& state = GetCameraState();
    while (!state.captures.empty())
        StopCameraCapture(state.captures.back().get());
    state.devices.clear();
}

int ScriptedCameraCount()
{
    return static_cast<int>(GetCameraState().devices.size());
}

int ScriptedCameraReadCount(int deviceIndex)
{
    return IsDevice(deviceIndex) ? GetCameraState().devices[size_t(deviceIndex)].reads : 0;
}

bool SetScriptedPicture(int deviceIndex, int width, int height, const uint8_t* bgra, size_t byteCount,
                        std::string& error)
{
    if (!IsDevice(deviceIndex))
    {
        error = "no camera device " + std::to_string(deviceIndex);
        return false;
    }
    if (width < 1 || height < 1 || width > kMaxScriptedFrameSide || height > kMaxScriptedFrameSide)
    {
        error = "a camera picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is outside 1 to " + std::to_string(kMaxScriptedFrameSide) + " a side";
        return false;
    }
    const size_t expected = size_t(width) * size_t(height) * 4;
    if (bgra == nullptr || byteCount != expected)
    {
        error = "a camera picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs " +
                std::to_string(expected) + " bytes, not " + std::to_string(bgra == nullptr ? 0 : byteCount);
        return false;
    }
    ScriptedDevice& device = GetCameraState().devices[size_t(deviceIndex)];
    device.picture.width = width;
    device.picture.height = height;
    device.picture.bgra.assign(bgra, bgra + byteCount);
    device.hasPicture = true;
    return true;
}

int DeliverScriptedFrame(int deviceIndex)
{
    if (!IsDevice(deviceIndex))
        return 0;
    CameraState& state = GetCameraState();
    const uint64_t counter = ++state.devices[size_t(deviceIndex)].delivered;
    // The callback may stop captures: walk a snapshot and skip those gone meanwhile.
    std::vector<CameraCapture*> running;
    for (const auto& capture : state.captures)
        if (capture->running && capture->deviceIndex == deviceIndex)
            running.push_back(capture.get());
    int reached = 0;
    for (CameraCapture* capture : running)
    {
        if (!IsOpenCapture(capture) || !IsDevice(deviceIndex))
            continue;
        const ScriptedDevice& device = state.devices[size_t(deviceIndex)];
        Frame frame = device.hasPicture ? device.picture : KnownFrame(capture->presetWidth, capture->presetHeight, counter);
        frame.counter = counter;
        Deliver(*capture, std::move(frame));
        ++reached;
    }
    return reached;
}

int CameraCaptureFrameRate(const CameraCapture* capture)
{
    return IsOpenCapture(capture) ? capture->frameRate : 0;
}

int CameraCaptureDeviceIndex(const CameraCapture* capture)
{
    return IsOpenCapture(capture) ? capture->deviceIndex : -1;
}

bool IsCameraCaptureRunning(const CameraCapture* capture)
{
    return IsOpenCapture(capture) && capture->running;
}

uint64_t CameraCaptureFrameCounter(const CameraCapture* capture)
{
    return IsOpenCapture(capture) ? capture->latest.counter : 0;
}

int OpenCameraCaptureCount()
{
    return static_cast<int>(GetCameraState().captures.size());
}
}  // namespace camera
