/*
 * Opens, runs and closes captures of the scripted cameras and answers questions about them, all on
 * one process-wide CameraState. InitCameraCapture checks the index and the permission, chooses a
 * frame-rate range and a preset, and puts the new capture in the state's list. That list owns the
 * capture; the caller holds a plain pointer to it, and later calls look the pointer up in the list
 * before they use it. StopCameraCapture removes the entry and ends the handle's life.
 */
#include "Platform/Camera/CameraCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "Platform/Camera/CameraState.h"
#include "Platform/Video/VideoLog.h"

namespace camera
{
namespace capture_detail
{
struct Preset
{
    int width;
    int height;
};
// Entry i is switched by bit i of a device's presetMask, so the order is part of the mask's
// meaning. It must also stay ascending in width for ties to go to the smaller preset.
constexpr Preset kPresets[] = {{352, 288}, {640, 480}, {1280, 720}, {1920, 1080}};
// What the session falls back to when no preset of the table can be used.
constexpr Preset kHighPreset = {1280, 720};

enum MediaKind
{
    kMediaVideo = 1,
    kMediaAudio = 2,
};

// Only the width counts: the first usable preset, then a nearer usable one; ties keep the earlier,
// smaller one. (The best width starts far below any preset; the first usable preset wins against
// it even for a request far below zero, so the error is only for a device that can use none.)
bool PickPreset(const ScriptedDevice& device, int width, Preset& picked)
{
    long long bestWidth = -10000;
    bool found = false;
    for (size_t i = 0; i < std::size(kPresets); ++i)
    {
        // 64-bit arithmetic keeps the difference from overflowing for extreme widths.
        const long long distance = std::llabs(static_cast<long long>(width) - kPresets[i].width);
        const long long bestDistance = std::llabs(static_cast<long long>(width) - bestWidth);
        // For 1000 the distances are 648, 360, 280 and 920, so 1280 x 720 wins. For 960 both 640
        // and 1280 are 320 away and the strict comparison keeps 640.
        if ((!found || distance < bestDistance) && (device.presetMask & (1u << i)) != 0)
        {
            bestWidth = kPresets[i].width;
            picked = kPresets[i];
            found = true;
        }
    }
    // picked is untouched when nothing was found, so the caller's default stands.
    return found;
}

// The range whose rate nearest to fps is nearest, the first on ties; -1 for none.
int PickFrameRateRange(const ScriptedDevice& device, float fps)
{
    // No active format is a silent -1; only an empty list is logged.
    if (!device.hasActiveFormat)
        return -1;
    if (device.frameRateRanges.empty())
    {
        video::VideoLog(video::kVideoLogError, "Cannot pick frame rate range");
        return -1;
    }
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < device.frameRateRanges.size(); ++i)
    {
        const FrameRateRange& range = device.frameRateRanges[i];
        // The clamp gives the closest rate the range can do, and a rate inside it has distance 0.
        // For 50 fps, ranges 1-30 and 60-60 give 30 and 60, distances 20 and 10, so the second is
        // picked.
        const float candidate = std::clamp(fps, float(range.minFrameRate), float(range.maxFrameRate));
        const float distance = std::fabs(fps - candidate);
        if (distance < bestDistance)
        {
            best = int(i);
            bestDistance = distance;
        }
    }
    return best;
}

void ConfigureFrameRate(const ScriptedDevice& device, int frameRate, CaptureConfiguration& configuration)
{
    // A device that cannot be locked keeps the default configuration, with no output limit either.
    if (!device.lockable)
        return;
    configuration.frameRateRange = PickFrameRateRange(device, float(frameRate));
    if (configuration.frameRateRange >= 0)
    {
        const FrameRateRange& range = device.frameRateRanges[size_t(configuration.frameRateRange)];
        // Durations are the inverse of rates, so the highest rate gives the shortest duration: a
        // range of 1-60 gives 1/60 to 1 second. The limits are those of the whole range, not of
        // the requested rate.
        configuration.deviceMinFrameDuration = video::MakeTime(1, range.maxFrameRate);
        configuration.deviceMaxFrameDuration = video::MakeTime(1, range.minFrameRate);
    }
    else if (frameRate > 0)
    {
        // A rate of 0 or less asks for no limit: 1/0 is no duration.
        configuration.outputMinFrameDuration = video::MakeTime(1, frameRate);
    }
}

bool IsFrontFacing(const CameraCapture* capture)
{
    // Indexes the list unchecked: call it only with an open capture, whose index was tested on
    // opening.
    return GetCameraState().devices[size_t(capture->deviceIndex)].frontFacing;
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
    // Compares addresses and never reads through the argument, so a handle that was already
    // stopped can be asked about.
    for (const auto& open : GetCameraState().captures)
        if (open.get() == capture)
            return true;
    return false;
}

int QueryCaptureAuthorization(int kind)
{
    const CameraState& state = GetCameraState();
    // Comes before the availability test, so an unknown kind answers 2 even when there is no
    // status to ask.
    if (kind != kMediaVideo && kind != kMediaAudio)
        return 2;
    if (!state.authorizationQueryAvailable)
        return 1;
    const AuthorizationStatus status = kind == kMediaVideo ? state.videoAuthorization : state.audioAuthorization;
    if (status == kAuthorizationNotDetermined)
        return 0;
    return status == kAuthorizationAuthorized ? 1 : 2;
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
    // Only a refusal stops the opening; a permission not yet determined (0) lets it go on.
    if (QueryCaptureAuthorization(kMediaVideo) == 2)
        return nullptr;
    (void)height;  // a camera picks its preset by the width alone
    const ScriptedDevice& device = state.devices[size_t(deviceIndex)];
    auto capture = std::make_unique<CameraCapture>();
    capture->deviceIndex = deviceIndex;
    capture->userData = userData;
    ConfigureFrameRate(device, frameRate, capture->configuration);
    // Set before the search so that a device without a usable preset still gets a size, with the
    // error logged.
    Preset preset = kHighPreset;
    if (!PickPreset(device, width, preset))
        video::VideoLog(video::kVideoLogError, "Cannot pick capture preset");
    capture->configuration.presetWidth = preset.width;
    capture->configuration.presetHeight = preset.height;
    video::VideoSamplingInit(&capture->sampling);
    // The list holds pointers, so the capture stays at its address when the list grows or other
    // entries are erased, and the returned handle stays valid.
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
            // The sampling must be released first, as the erase destroys the capture. It also
            // invalidates the iterator, hence the immediate return.
            video::VideoSamplingRelease(&capture->sampling);
            captures.erase(it);
            return;
        }
}

void CameraCaptureGetSize(const CameraCapture* capture, int* width, int* height)
{
    // Both outputs are optional, and a handle that is not open reports 0 by 0.
    const bool open = IsOpenCapture(capture);
    if (width != nullptr)
        *width = open ? int(capture->width) : 0;
    if (height != nullptr)
        *height = open ? int(capture->height) : 0;
}

bool ZelvoCameraCaptureReadToMemory(const CameraCapture* capture, void* destination, int width, int height)
{
    if (!IsOpenCapture(capture) || destination == nullptr)
        return false;
    // Null while there is no picture to copy. A negative height needs no test of its own below: as
    // an unsigned 64-bit number it is far larger than any frame's height.
    video::ImageBuffer* image = capture->sampling.cvImageBuffer.get();
    // A size that is not the frame's would copy past the destination's end.
    if (image == nullptr || width <= 0 || uint64_t(width) != capture->width || uint64_t(height) != capture->height)
        return false;
    // Counts only the reads that passed every check.
    ++GetCameraState().devices[size_t(capture->deviceIndex)].reads;
    // Row i of the destination is the picture's row h - 1 - i, counted from the top.
    const size_t rowBytes = size_t(width) * 4;
    auto* out = static_cast<uint8_t*>(destination);
    // The rows are fetched only between lock and unlock. In a picture 480 rows high, destination
    // row 0 comes from row 479.
    image->LockBaseAddress();
    for (int y = 0; y < height; ++y)
        std::memcpy(out + size_t(y) * rowBytes, image->GetRow(height - 1 - y), rowBytes);
    image->UnlockBaseAddress();
    return true;
}

int ZelvoCameraCaptureVideoRotationDeg(const CameraCapture* capture)
{
    if (!IsOpenCapture(capture))
        return 0;
    const OrientationQuery query = GetCameraState().orientationQuery;
    const bool front = IsFrontFacing(capture);
    // Portrait angles are the same for both sides, while the landscape ones swap between front and
    // back. Without an installed query the value is 0, which ends in the default branch and is
    // logged too.
    switch (query != nullptr ? query() : 0)
    {
    case 1:
        return 90;
    case 2:
        return 270;
    case 3:
        return front ? 180 : 0;
    case 4:
        return front ? 0 : 180;
    default:
        video::VideoLog(video::kVideoLogError, "bad orientation returned from ZelvoCurrentOrientation()");
        return 0;
    }
}

bool IsCameraCaptureTextureFlipped(const CameraCapture* capture)
{
    // The open test must stay first, since the sampling is read through the handle.
    return IsOpenCapture(capture) && video::IsCacheTextureFlipped(capture->sampling.cvTextureCacheTexture);
}

bool IsTextureCacheSupported()
{
    // The qualifier is needed: the bare name would call this function again without end.
    return video::IsTextureCacheSupported();
}

void SetCameraFrameCallback(FrameCallback callback)
{
    GetCameraState().frameCallback = callback;
}

void SetOrientationQuery(OrientationQuery query)
{
    GetCameraState().orientationQuery = query;
}
}  // namespace camera
