#pragma once
// ZelvoEngine.SystemInfo: a few facts about the device. Every member is an internal call.
#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
class SystemInfo final : public managed::Object
{
    MANAGED_CLASS(SystemInfo, managed::Object)
public:
    // The system's name and version, joined by one space.
    static managed::Ref<managed::String> get_operatingSystem();
    static managed::Ref<managed::String> get_graphicsDeviceVersion();
    // Support for textures whose sides are not powers of two: 0 none, 1 restricted, 2 full.
    static int32_t get_npotSupport();
    static managed::Ref<managed::String> get_deviceUniqueIdentifier();
};
}  // namespace ZelvoEngine
