/*
 * Answers questions about the device by asking the engine on each call, without keeping the
 * answers. The methods are static and take no arguments, so there is no object to pass along.
 * Three of them return managed strings and one returns a number.
 */
#include "ScriptApi/Rendering/SystemInfo.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"

namespace
{
using StringGetter = InternalCall<managed::Ref<managed::String>()>;
const StringGetter s_SystemInfoGetOperatingSystem("ZelvoEngine.SystemInfo::get_operatingSystem()");
const StringGetter s_SystemInfoGetGraphicsDeviceVersion("ZelvoEngine.SystemInfo::get_graphicsDeviceVersion()");
// The only getter here that is not a StringGetter: the support level comes back as a plain int32,
// without conversion to an enumeration.
const InternalCall<int32_t()> s_SystemInfoGetNpotSupport("ZelvoEngine.SystemInfo::get_npotSupport()");
const StringGetter s_SystemInfoGetDeviceUniqueIdentifier("ZelvoEngine.SystemInfo::get_deviceUniqueIdentifier()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::SystemInfo, ZelvoEngine::kEngineImage, "ZelvoEngine", "SystemInfo")
{
    builder.Sealed();
    MANAGED_METHOD(get_operatingSystem);
    MANAGED_METHOD(get_graphicsDeviceVersion);
    MANAGED_METHOD(get_npotSupport);
    MANAGED_METHOD(get_deviceUniqueIdentifier);
}

namespace ZelvoEngine
{
managed::Ref<managed::String> SystemInfo::get_operatingSystem() { return s_SystemInfoGetOperatingSystem(); }
managed::Ref<managed::String> SystemInfo::get_graphicsDeviceVersion() { return s_SystemInfoGetGraphicsDeviceVersion(); }
int32_t SystemInfo::get_npotSupport() { return s_SystemInfoGetNpotSupport(); }
// The string reference from the internal call is returned as it is; this layer neither checks nor
// changes the text.
managed::Ref<managed::String> SystemInfo::get_deviceUniqueIdentifier() { return s_SystemInfoGetDeviceUniqueIdentifier(); }
}  // namespace ZelvoEngine
