#pragma once
// The script of the camera capture layer: the devices it lists, what the platform answers about
// them and the frames they deliver. A test, or the headless player, adds devices, may give a
// device a picture, its supported frame-rate ranges and the presets it can use, sets the camera
// permission, and delivers frames one at a time on the main thread. Without a picture a device
// delivers the known frame of its capture's size (KnownFrame). Each delivery counts a frame; a
// capture's latest frame keeps its count.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Video/MediaTime.h"

namespace camera
{
struct CameraCapture;

struct Frame
{
    int width = 0;
    int height = 0;
    uint64_t counter = 0;
    // B, G, R, A; top row first.
    std::vector<uint8_t> bgra;
};

// The largest side of a scripted picture.
constexpr int kMaxScriptedFrameSide = 4096;

// The frame a device without a picture delivers: pixel (x, y), y from the top, has blue x & 255,
// green y & 255, red the low byte of the counter and alpha 255.
Frame KnownFrame(int width, int height, uint64_t counter);

// Adds a device at the end of the list; its index. A new device supports 1 to 60 frames a second
// in one range, can use every preset and can be locked for configuration.
int AddScriptedCamera(const std::string& name, bool frontFacing);
// Empties the device list, stops every capture still open (their owners must not use them) and
// puts the permission back to authorized.
void RemoveAllScriptedCameras();
int ScriptedCameraCount();
// How many CPU copies of the device's frames its captures made; 0 for an unknown device.
int ScriptedCameraReadCount(int deviceIndex);
// Gives the device a picture: width x height pixels, B, G, R, A, top row first. False with the
// reason in error for an unknown device, a side below 1 or above kMaxScriptedFrameSide, or a byte
// count that is not width x height x 4; the device keeps what it had.
bool SetScriptedPicture(int deviceIndex, int width, int height, const uint8_t* bgra, size_t byteCount,
                        std::string& error);
// Delivers one frame to every running capture of the device: its picture, or its known frame. The
// number of captures reached; 0 for an unknown device.
int DeliverScriptedFrame(int deviceIndex);

// ---- what the platform answers ----

// The platform's permission statuses, as it numbers them.
enum AuthorizationStatus
{
    kAuthorizationNotDetermined = 0,
    kAuthorizationRestricted = 1,
    kAuthorizationDenied = 2,
    kAuthorizationAuthorized = 3,
};
// The permission for a media kind (1 video, 2 audio); both start authorized.
void SetScriptedAuthorization(int kind, AuthorizationStatus status);
// False: the platform has no permission status to ask (older systems).
void SetScriptedAuthorizationQueryAvailable(bool available);

// Frames a second a device's active format supports, from the minimum to the maximum.
struct FrameRateRange
{
    int minFrameRate = 0;
    int maxFrameRate = 0;
};
constexpr int kMaxScriptedFrameRate = 1000;
// The device's active format lists these ranges (none: the format lists no range). False with the
// reason in error for an unknown device or a range outside 1 to kMaxScriptedFrameRate or
// backwards; the device keeps what it had.
bool SetScriptedFrameRateRanges(int deviceIndex, const std::vector<FrameRateRange>& ranges, std::string& error);
// False: the device has no active format at all.
void SetScriptedActiveFormat(int deviceIndex, bool hasActiveFormat);
// Bit i: the device can use preset i of 352 x 288, 640 x 480, 1280 x 720, 1920 x 1080.
void SetScriptedPresets(int deviceIndex, unsigned presetMask);
// False: the device refuses to be locked for configuration and keeps its own frame rate.
void SetScriptedLockable(int deviceIndex, bool lockable);

// ---- what a capture was opened with ----

struct CaptureConfiguration
{
    int presetWidth = 0;
    int presetHeight = 0;
    // The chosen range's index, -1 for none.
    int frameRateRange = -1;
    // The device's frame durations from the chosen range (invalid when none was set), and the
    // output's minimum frame duration (1 / the rate) when no range was chosen.
    video::MediaTime deviceMinFrameDuration;
    video::MediaTime deviceMaxFrameDuration;
    video::MediaTime outputMinFrameDuration;
};
// Zeroes for a capture that is not open.
CaptureConfiguration GetCaptureConfiguration(const CameraCapture* capture);
int CameraCaptureDeviceIndex(const CameraCapture* capture);
bool IsCameraCaptureRunning(const CameraCapture* capture);
uint64_t CameraCaptureFrameCounter(const CameraCapture* capture);
// Captures made and not yet stopped.
int OpenCameraCaptureCount();
}  // namespace camera
