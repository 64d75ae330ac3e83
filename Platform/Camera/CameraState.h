#pragma once
// The layer's own state, shared by the capture interface and its script: the permission, the
// device list, the open captures and the installed callbacks. Not for callers of the layer.
#include <memory>
#include <string>
#include <vector>

#include "Platform/Camera/CameraCapture.h"
#include "Platform/Camera/ScriptedCameras.h"
#include "Platform/Video/CMVideoSampling.h"

namespace camera
{
constexpr unsigned kAllPresets = 15;

struct ScriptedDevice
{
    std::string name;
    bool frontFacing = false;
    bool hasPicture = false;
    Frame picture;
    uint64_t delivered = 0;
    int reads = 0;
    bool hasActiveFormat = true;
    std::vector<FrameRateRange> frameRateRanges{{1, 60}};
    unsigned presetMask = kAllPresets;
    bool lockable = true;
};

struct CameraCapture
{
    int deviceIndex = 0;
    void* userData = nullptr;
    bool running = false;
    CaptureConfiguration configuration;
    // The latest frame's picture and textures.
    video::CMVideoSampling sampling;
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t frameCounter = 0;
};

struct CameraState
{
    AuthorizationStatus videoAuthorization = kAuthorizationAuthorized;
    AuthorizationStatus audioAuthorization = kAuthorizationAuthorized;
    bool authorizationQueryAvailable = true;
    std::vector<ScriptedDevice> devices;
    std::vector<std::unique_ptr<CameraCapture>> captures;
    FrameCallback frameCallback = nullptr;
    OrientationQuery orientationQuery = nullptr;
};

CameraState& GetCameraState();
bool IsOpenCapture(const CameraCapture* capture);
}  // namespace camera
