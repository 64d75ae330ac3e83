/*
 * Keeps a scripted device list in the shared CameraState and pushes frames from it into running
 * captures. The setters find a device by index and change its entry. DeliverScriptedFrame counts a
 * delivery, builds a frame for each running capture and hands it to Deliver, which samples it into
 * a texture and then calls the frame callback. That callback may call back into this code, so the
 * delivery loop checks captures and devices again before each frame.
 */
#include "Platform/Camera/ScriptedCameras.h"

#include "Platform/Camera/CameraState.h"

namespace camera
{
namespace scripted_detail
{
bool IsDevice(int deviceIndex)
{
    return deviceIndex >= 0 && deviceIndex < static_cast<int>(GetCameraState().devices.size());
}

// The pointer goes straight into the devices vector, so it holds until a device is added or the
// list is cleared; callers here use it at once and keep none.
ScriptedDevice* FindDevice(int deviceIndex)
{
    return IsDevice(deviceIndex) ? &GetCameraState().devices[size_t(deviceIndex)] : nullptr;
}

// The frame becomes a sample that the capture's video sampling shows; its owner hears of it.
void Deliver(CameraCapture& capture, const Frame& frame)
{
    video::SampleBuffer sample;
    sample.imageBuffer = video::ImageBuffer::FromPixels(frame.width, frame.height, frame.bgra.data(), frame.bgra.size());
    const uint64_t texture = video::VideoSamplingSampleBuffer(&capture.sampling, &sample, &capture.width, &capture.height);
    // Set before the callback, so an owner that asks for the counter there gets this frame's
    // number. Nothing touches the capture after the callback, which may have stopped it.
    capture.frameCounter = frame.counter;
    if (FrameCallback callback = GetCameraState().frameCallback)
        callback(texture, capture.userData);
}
}  // namespace scripted_detail

using namespace scripted_detail;

Frame KnownFrame(int width, int height, uint64_t counter)
{
    Frame frame;
    // A size out of range gives the default frame: 0 x 0, counter 0 and no bytes.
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
            // Coordinates wrap at 256: column 300 is written as 44.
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
    // Devices leave the list all at once, so an index stays good until RemoveAllScriptedCameras;
    // the first device gets 1 - 1 = 0.
    return static_cast<int>(devices.size()) - 1;
}

void RemoveAllScriptedCameras()
{
    CameraState& state = GetCameraState();
    // The loop ends because StopCameraCapture takes the capture off the list. Captures go before
    // the devices they refer to by index.
    while (!state.captures.empty())
        StopCameraCapture(state.captures.back().get());
    state.devices.clear();
    state.videoAuthorization = state.audioAuthorization = kAuthorizationAuthorized;
    state.authorizationQueryAvailable = true;
}

int ScriptedCameraCount()
{
    return static_cast<int>(GetCameraState().devices.size());
}

int ScriptedCameraReadCount(int deviceIndex)
{
    const ScriptedDevice* device = FindDevice(deviceIndex);
    return device != nullptr ? device->reads : 0;
}

bool SetScriptedPicture(int deviceIndex, int width, int height, const uint8_t* bgra, size_t byteCount,
                        std::string& error)
{
    ScriptedDevice* device = FindDevice(deviceIndex);
    if (device == nullptr)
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
    // The sides are checked first, so the product is at most 4096 x 4096 x 4 = 67,108,864 bytes.
    const size_t expected = size_t(width) * size_t(height) * 4;
    if (bgra == nullptr || byteCount != expected)
    {
        error = "a camera picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs " +
                std::to_string(expected) + " bytes, not " + std::to_string(bgra == nullptr ? 0 : byteCount);
        return false;
    }
    device->picture.width = width;
    device->picture.height = height;
    // The bytes are copied, so the caller may release its buffer. The picture's own counter stays
    // unset; each delivery stamps its copy.
    device->picture.bgra.assign(bgra, bgra + byteCount);
    device->hasPicture = true;
    return true;
}

int DeliverScriptedFrame(int deviceIndex)
{
    if (!IsDevice(deviceIndex))
        return 0;
    CameraState& state = GetCameraState();
    // Counted before captures are looked for, so a delivery that no capture takes still uses up a
    // number.
    const uint64_t counter = ++state.devices[size_t(deviceIndex)].delivered;
    // The callback may stop captures: walk a snapshot and skip those gone meanwhile.
    std::vector<CameraCapture*> running;
    for (const auto& capture : state.captures)
        if (capture->running && capture->deviceIndex == deviceIndex)
            running.push_back(capture.get());
    int reached = 0;
    for (CameraCapture* capture : running)
    {
        // The callback for an earlier capture may have stopped this one or emptied the device
        // list.
        if (!IsOpenCapture(capture) || !IsDevice(deviceIndex))
            continue;
        // Looked up anew for each capture, because a callback that adds a device can move the
        // vector's elements.
        const ScriptedDevice& device = state.devices[size_t(deviceIndex)];
        // A copy, so the callback may replace the picture meanwhile. A picture keeps its own size
        // whatever the preset; known frames follow each capture's preset.
        Frame frame = device.hasPicture ? device.picture
                                        : KnownFrame(capture->configuration.presetWidth,
                                                     capture->configuration.presetHeight, counter);
        frame.counter = counter;
        Deliver(*capture, frame);
        ++reached;
    }
    return reached;
}

void SetScriptedAuthorization(int kind, AuthorizationStatus status)
{
    CameraState& state = GetCameraState();
    if (kind == 1)
        state.videoAuthorization = status;
    else if (kind == 2)
        state.audioAuthorization = status;
}

void SetScriptedAuthorizationQueryAvailable(bool available)
{
    GetCameraState().authorizationQueryAvailable = available;
}

bool SetScriptedFrameRateRanges(int deviceIndex, const std::vector<FrameRateRange>& ranges, std::string& error)
{
    ScriptedDevice* device = FindDevice(deviceIndex);
    if (device == nullptr)
    {
        error = "no camera device " + std::to_string(deviceIndex);
        return false;
    }
    // All ranges are checked before the assignment below, so one bad range leaves the old list
    // whole.
    for (const FrameRateRange& range : ranges)
        if (range.minFrameRate < 1 || range.maxFrameRate > kMaxScriptedFrameRate ||
            range.minFrameRate > range.maxFrameRate)
        {
            error = "a frame-rate range of " + std::to_string(range.minFrameRate) + " to " +
                    std::to_string(range.maxFrameRate) + " is not within 1 to " +
                    std::to_string(kMaxScriptedFrameRate) + " from low to high";
            return false;
        }
    device->frameRateRanges = ranges;
    return true;
}

void SetScriptedActiveFormat(int deviceIndex, bool hasActiveFormat)
{
    if (ScriptedDevice* device = FindDevice(deviceIndex))
        device->hasActiveFormat = hasActiveFormat;
}

void SetScriptedPresets(int deviceIndex, unsigned presetMask)
{
    if (ScriptedDevice* device = FindDevice(deviceIndex))
        device->presetMask = presetMask & kAllPresets;
}

void SetScriptedLockable(int deviceIndex, bool lockable)
{
    if (ScriptedDevice* device = FindDevice(deviceIndex))
        device->lockable = lockable;
}

CaptureConfiguration GetCaptureConfiguration(const CameraCapture* capture)
{
    return IsOpenCapture(capture) ? capture->configuration : CaptureConfiguration();
}

int CameraCaptureDeviceIndex(const CameraCapture* capture)
{
    // -1, because 0 is the index of a real device.
    return IsOpenCapture(capture) ? capture->deviceIndex : -1;
}

bool IsCameraCaptureRunning(const CameraCapture* capture)
{
    return IsOpenCapture(capture) && capture->running;
}

uint64_t CameraCaptureFrameCounter(const CameraCapture* capture)
{
    // 0 also means that no frame has come yet, since a device's first delivery is number 1.
    return IsOpenCapture(capture) ? capture->frameCounter : 0;
}

int OpenCameraCaptureCount()
{
    return static_cast<int>(GetCameraState().captures.size());
}
}  // namespace camera
