// AssetBundle, AssetBundleCreateRequest, LayerMask, SystemInfo and the device generation: assets of a
// bundle by name, the bundle of a creation request, and a few facts about the device.
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleCreateRequest.h"
#include "Runtime/AssetBundles/AssetBundleScriptCalls.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"
#include "Runtime/ScriptingCalls/SystemInfoCalls.h"
#include "Runtime/Settings/ShellSystemInfo.h"

namespace assetbundlecalls_detail
{
// The native request of a script-level AssetBundleCreateRequest sits in its first field.
constexpr size_t kNativePointerOffset = 16;
// Null until SetDeviceIdentifierHook is called, and again after it is called with null.
std::string (*g_DeviceIdentifierHook)() = nullptr;

// Reads the native pointer out of the script object. A null object and an object whose field is
// still empty both raise a null reference exception, and the code after each raise relies on the
// call not returning.
AssetBundleCreateRequest* GetCreateRequest(managed::Object* self)
{
    if (self == nullptr)
        RaiseNullReferenceException();
    void* native = nullptr;
    // Copies the pointer's bytes out of the object. They must have been stored as an
    // AsyncOperation pointer, because the way back from void* goes through that type before the
    // downcast.
    std::memcpy(&native, reinterpret_cast<char*>(self) + kNativePointerOffset, sizeof(native));
    if (native == nullptr)
        RaiseNullReferenceException();
    // Only bundle creation requests are stored in this class's objects.
    return static_cast<AssetBundleCreateRequest*>(static_cast<AsyncOperation*>(native));
}

// The downcast is unchecked and relies on the class ID given to ResolveObject matching the type.
AssetBundle& ResolveBundle(managed::Object* self)
{
    return static_cast<AssetBundle&>(ResolveObject(self, kAssetBundleClassID));
}

// The wrapper is put in a Ref for the return to script code. A missing request raises inside
// GetCreateRequest before anything is asked of it.
managed::Ref<managed::Object> AssetBundleCreateRequest_GetAssetBundle(managed::Object* self)
{
    return managed::Ref<managed::Object>(GetCreateRequest(self)->GetAssetBundleWrapper());
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(managed::Object* self)
{
    GetCreateRequest(self)->DisableCompatibilityChecks();
}

managed::Ref<managed::Object> AssetBundle_GetMainAsset(managed::Object* self)
{
    return managed::Ref<managed::Object>(AssetBundleGetMainAsset(ResolveBundle(self)));
}

managed::Ref<managed::Object> AssetBundle_Load(managed::Object* self, managed::String* name, managed::Object* systemType)
{
    // The bundle is resolved before the type is checked, so when both are bad the bundle's error
    // is the one raised. The name is not checked for null here.
    AssetBundle& bundle = ResolveBundle(self);
    RaiseNullReferenceIfNull(systemType);
    return managed::Ref<managed::Object>(AssetBundleLoad(bundle, ScriptingStringToCpp(name), systemType));
}

// The flag goes on unchanged. Only the bundle is resolved here.
void AssetBundle_Unload(managed::Object* self, bool unloadAllLoadedObjects)
{
    AssetBundleUnload(ResolveBundle(self), unloadAllLoadedObjects);
}

managed::Ref<managed::String> SystemInfo_GetOperatingSystem()
{
    return CreateScriptingString(GetOperatingSystemString());
}

// This and the next getter read the device capabilities at the time of the call and keep no copy.
managed::Ref<managed::String> SystemInfo_GetGraphicsDeviceVersion()
{
    return CreateScriptingString(GetDeviceCaps().fullVersionString);
}

int32_t SystemInfo_GetNpotSupport()
{
    return GetDeviceCaps().npotSupport;
}

// Asks the hook on every call without caching. With no hook the script gets an empty string, so an
// empty result does not identify a device.
managed::Ref<managed::String> SystemInfo_GetDeviceUniqueIdentifier()
{
    return CreateScriptingString(g_DeviceIdentifierHook != nullptr ? g_DeviceIdentifierHook() : std::string());
}

int32_t iPhone_GetGeneration()
{
    return GetDeviceGeneration();
}
}  // namespace assetbundlecalls_detail

using namespace assetbundlecalls_detail;

// Stores a plain function pointer, so a hook cannot carry state of its own. Setting it again
// replaces the one before.
void SetDeviceIdentifierHook(std::string (*hook)())
{
    g_DeviceIdentifierHook = hook;
}

// The functions take the script object as their first parameter because the managed methods are
// instance methods. The system information getters below are static and take none.
void RegisterAssetBundleCalls()
{
    RegisterInternalCall("ZelvoEngine.AssetBundleCreateRequest::get_assetBundle",
                         &AssetBundleCreateRequest_GetAssetBundle);
    RegisterInternalCall("ZelvoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks",
                         &AssetBundleCreateRequest_DisableCompatibilityChecks);
    RegisterInternalCall("ZelvoEngine.AssetBundle::get_mainAsset", &AssetBundle_GetMainAsset);
    RegisterInternalCall("ZelvoEngine.AssetBundle::Load", &AssetBundle_Load);
    RegisterInternalCall("ZelvoEngine.AssetBundle::Unload", &AssetBundle_Unload);
}

// Separate from the bundle calls, so both functions must run before scripts use the two groups.
// The device generation is registered here although its managed class is not SystemInfo.
void RegisterSystemInfoCalls()
{
    RegisterInternalCall("ZelvoEngine.SystemInfo::get_operatingSystem", &SystemInfo_GetOperatingSystem);
    RegisterInternalCall("ZelvoEngine.SystemInfo::get_graphicsDeviceVersion", &SystemInfo_GetGraphicsDeviceVersion);
    RegisterInternalCall("ZelvoEngine.SystemInfo::get_npotSupport", &SystemInfo_GetNpotSupport);
    RegisterInternalCall("ZelvoEngine.SystemInfo::get_deviceUniqueIdentifier", &SystemInfo_GetDeviceUniqueIdentifier);
    RegisterInternalCall("ZelvoEngine.iPhone::get_generation", &iPhone_GetGeneration);
}
