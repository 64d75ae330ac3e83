#pragma once
// The layer's own state, shared by the capture interface and its script: the device list, the open
// captures and the installed frame callback. Not for callers of the layer.
#include <memory>
#include <string>
#include <vector>

#include "Platform/Camera/CameraCapture.h"
#include "Platform/Camera/ScriptedCameras.h"

namespace camera
{
struct ScriptedDevice
{
    std::string name;
    bool frontFacing = false;
    bool hasPicture = false;
    Frame picture;
    uint64_t delivered = 0;
    int reads = 0;
};

struct CameraCapture
{
    int deviceIndex = 0;
    int presetWidth = 0;
    int presetHeight = 0;
    int frameRate = 0;
    void* userData = nullptr;
    bool running = false;
    // The latest frame, and the GL texture it was uploaded into (0 without one).
    Frame latest;
    unsigned glTexture = 0;
};

struct CameraState
{
    std::vector<ScriptedDevice> devices;
    std::vector<std::unique_ptr<CameraCapture>> captures;
    FrameCallback frameCallback = nullptr;
};

CameraState& GetCameraState();
bool IsOpenCapture(const CameraCapture* capture);
}  // namespace camera
