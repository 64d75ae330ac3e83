#pragma once
// ZelvoEngine.WebCamDevice: one video capture device as the platform's device list shows it, its
// name and whether it sits on the front of the machine. Declared with the audio classes.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace ZelvoEngine
{
struct WebCamDevice
{
    MANAGED_VALUE_TYPE(WebCamDevice)
    static constexpr int32_t kFrontFacingFlag = 1;

    managed::Ref<managed::String> deviceName;
    int32_t deviceFlags = 0;

    managed::Ref<managed::String> get_name() const { return deviceName; }
    bool get_isFrontCamera() const { return (deviceFlags & kFrontFacingFlag) != 0; }
};
}  // namespace ZelvoEngine
