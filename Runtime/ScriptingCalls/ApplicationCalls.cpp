// Application, Debug and UnhandledExceptionHandler: quitting, levels, paths, URLs, the frame rate, log
// forwarding, reachability, user authorization and script-level logging.
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/Managed/Managed.h"
#include "Platform/UIKit/Application.h"
#include "Runtime/Assets/AsyncOperation.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/ProcessState/UserAuthorization.h"
#include "Runtime/ScriptingCalls/LogForwarder.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/ShellSystemInfo.h"

namespace applicationcalls_detail
{
// Handed to scripts unchanged by Application_GetPlatform.
constexpr int32_t kPlatformNumber = 8;
// The native operation of a script-level AsyncOperation sits in its first field.
constexpr size_t kNativePointerOffset = 16;
// Where script-level log entries say they come from.
const char* const kDebugSourceFile = "ZelvoEngineDebug";
// A fixed pair with the name above: Debug_Log reports the same place whatever script line made the
// call.
constexpr int kDebugSourceLine = 56;
// Stored until the player installs its frame-rate service.
int g_TargetFrameRate = -1;

// Only sets a flag on the input manager and returns, so the calling script runs on. Without an
// input manager the request is dropped.
void Application_Quit()
{
    if (InputManager* input = GetInputManager())
        input->SetQuitRequested();
}

// Answers -1 while the player has not installed the level service, so scripts can tell this from
// level 0.
int32_t Application_GetLoadedLevel()
{
    const ScriptCallServices& services = GetScriptCallServices();
    return services.getLoadedLevelIndex != nullptr ? services.getLoadedLevelIndex() : -1;
}

// Gives an empty string, not null, while the service is not installed.
managed::Ref<managed::String> Application_GetLoadedLevelName()
{
    const ScriptCallServices& services = GetScriptCallServices();
    return CreateScriptingString(services.getLoadedLevelName != nullptr ? services.getLoadedLevelName() : std::string());
}

// Queues the load first and then wraps the returned operation in a script-level object. The result
// is null when the service is not installed, when the queue gives no operation or when the wrapper
// cannot be created.
managed::Ref<managed::Object> Application_LoadLevelAsync(managed::String* name, int32_t index, bool additive,
                                                         bool completeNextFrame)
{
    const ScriptCallServices& services = GetScriptCallServices();
    if (services.queueLevelLoad == nullptr)
        return {};
    // The operation comes with a reference that this function must either hand on or release.
    AsyncOperation* operation = services.queueLevelLoad(ScriptingStringToCpp(name), index, additive, completeNextFrame);
    if (operation == nullptr)
        return {};
    managed::Ref<managed::Object> wrapper = ScriptingObjectNew(GetCommonScriptingClasses().asyncOperation);
    if (wrapper.IsNull())
    {
        // No script object will ever finalise this operation, so its reference is given back here.
        // The call to the queue is not undone.
        operation->Release();
        return {};
    }
    // The script-level object owns the queue's reference until its finaliser releases it.
    std::memcpy(reinterpret_cast<char*>(wrapper.Get()) + kNativePointerOffset, &operation, sizeof(operation));
    return wrapper;
}

bool Application_GetIsPlaying()
{
    return IsPlayMode();
}

// One constant answer shared by get_isEditor and get_isWebPlayer. Changing it for one property
// would change the other too.
bool Application_GetFalse()
{
    return false;
}

int32_t Application_GetPlatform()
{
    return kPlatformNumber;
}

// This and the three path getters below look the folder up on each call and return a new managed
// string.
managed::Ref<managed::String> Application_GetDataPath()
{
    return CreateScriptingString(GetDataFolder());
}

managed::Ref<managed::String> Application_GetStreamingAssetsPath()
{
    return CreateScriptingString(GetStreamingAssetsFolder());
}

managed::Ref<managed::String> Application_GetPersistentDataPath()
{
    return CreateScriptingString(GetPersistentDataFolder());
}

managed::Ref<managed::String> Application_GetTemporaryCachePath()
{
    return CreateScriptingString(GetTemporaryCacheFolder());
}

// Does nothing when there is no shared application object, and scripts are not told.
void Application_OpenURL(managed::String* url)
{
    if (uikit::Application* application = uikit::Application::Shared())
        application->OpenURL(ScriptingStringToCpp(url));
}

// An installed service has the last word. Otherwise this answers the value last set by a script,
// or -1 before the first set.
int32_t Application_GetTargetFrameRate()
{
    const ScriptCallServices& services = GetScriptCallServices();
    return services.getTargetFrameRate != nullptr ? services.getTargetFrameRate() : g_TargetFrameRate;
}

void Application_SetTargetFrameRate(int32_t frameRate)
{
    // Stored whether or not a service is installed. With none, setting 30 makes the getter answer
    // 30.
    g_TargetFrameRate = frameRate;
    if (GetScriptCallServices().setTargetFrameRate != nullptr)
        GetScriptCallServices().setTargetFrameRate(frameRate);
}

int32_t Application_GetSystemLanguage()
{
    return GetSystemLanguage();
}

void Application_SetLogCallbackDefined(bool defined, bool threaded)
{
    SetLogForwarding(defined, threaded);
}

int32_t Application_GetInternetReachability()
{
    return GetInternetReachabilityForScripts();
}

void Application_ReplyToUserAuthorizationRequest(bool reply, bool remember)
{
    ReplyToUserAuthorization(reply, remember);
}

// Reports the kinds still waiting for an answer as a plain integer.
// ReplyToUserAuthorizationRequest gives that answer.
int32_t Application_GetUserAuthorizationRequestMode()
{
    return static_cast<int32_t>(GetUserAuthorizationState().pendingKinds);
}

// Registered with an empty body, so scripts that draw debug lines or call Debug.Break run on
// without effect.
void Debug_DrawLine(Vector3f*, Vector3f*, ColorRGBA*, float, bool) {}

void Debug_Break() {}

// The three modes share the bit 0x4000 and differ in one more: 0x400 for level 0, 0x200 for level
// 1 and 0x100 for the rest. Any other level, negative ones included, falls through to the last.
int LogModeOfLevel(int32_t level)
{
    if (level == 0)
        return 0x4400;
    if (level == 1)
        return 0x4200;
    return 0x4100;
}

void Debug_Log(int32_t level, managed::String* message, managed::Object* context)
{
    // The temporary string lives until the end of this statement, so the pointer from c_str() is
    // valid only during the call. The context object travels as an instance ID, not as a pointer.
    LogMessage(ScriptingStringToCpp(message).c_str(), 0, kDebugSourceFile, kDebugSourceLine, LogModeOfLevel(level),
               ScriptingWrapperToInstanceID(context), 0);
}

// The cast is not checked at run time, so the script side must pass an exception object.
void Debug_LogException(managed::Object* exception, managed::Object* context)
{
    LogScriptingException(static_cast<managed::Exception*>(exception), ScriptingWrapperToInstanceID(context), "");
}

// Counts as a release build while no build settings are loaded.
bool Debug_GetIsDebugBuild()
{
    BuildSettings* settings = GetBuildSettings();
    return settings != nullptr && settings->isDebugBuild;
}

// Kept as an empty function so that the managed handler's native call still resolves.
void UnhandledExceptionHandler_Native() {}

// Passes the two names on and returns nothing to the script.
void RewardQuery_CheckReward(managed::String* receiverObject, managed::String* method)
{
    RunSharedRewardQuery(ScriptingStringToCpp(receiverObject), ScriptingStringToCpp(method));
}
// The three app-link calls depend on optional hooks. A missing hook gives false, which a script
// cannot tell from a hook that answered false.
bool AppBridge_OpenAppStorePage(managed::String* storeId)
{
    const AppLinkHooks& hooks = GetAppLinkHooks();
    return hooks.openStorePage != nullptr && hooks.openStorePage(ScriptingStringToCpp(storeId));
}

bool AppBridge_CanOpenApp(managed::String* scheme, managed::String* suffix)
{
    const AppLinkHooks& hooks = GetAppLinkHooks();
    return hooks.canOpenApp != nullptr && hooks.canOpenApp(ScriptingStringToCpp(scheme), ScriptingStringToCpp(suffix));
}

bool AppBridge_OpenApp(managed::String* scheme)
{
    const AppLinkHooks& hooks = GetAppLinkHooks();
    return hooks.openApp != nullptr && hooks.openApp(ScriptingStringToCpp(scheme));
}
}  // namespace applicationcalls_detail

using namespace applicationcalls_detail;

// Binds functions to managed methods by full name. Name, parameters and return type must agree
// with the managed declaration, because the runtime calls through the bare pointer. A renamed C++
// function needs no change on the script side, but a changed string does.
void RegisterApplicationCalls()
{
    RegisterInternalCall("ZelvoEngine.Application::Quit", &Application_Quit);
    RegisterInternalCall("ZelvoEngine.Application::get_loadedLevel", &Application_GetLoadedLevel);
    RegisterInternalCall("ZelvoEngine.Application::get_loadedLevelName", &Application_GetLoadedLevelName);
    RegisterInternalCall("ZelvoEngine.Application::LoadLevelAsync", &Application_LoadLevelAsync);
    RegisterInternalCall("ZelvoEngine.Application::get_isPlaying", &Application_GetIsPlaying);
    RegisterInternalCall("ZelvoEngine.Application::get_isEditor", &Application_GetFalse);
    RegisterInternalCall("ZelvoEngine.Application::get_isWebPlayer", &Application_GetFalse);
    RegisterInternalCall("ZelvoEngine.Application::get_platform", &Application_GetPlatform);
    RegisterInternalCall("ZelvoEngine.Application::get_dataPath", &Application_GetDataPath);
    RegisterInternalCall("ZelvoEngine.Application::get_streamingAssetsPath", &Application_GetStreamingAssetsPath);
    RegisterInternalCall("ZelvoEngine.Application::get_persistentDataPath", &Application_GetPersistentDataPath);
    RegisterInternalCall("ZelvoEngine.Application::get_temporaryCachePath", &Application_GetTemporaryCachePath);
    RegisterInternalCall("ZelvoEngine.Application::OpenURL", &Application_OpenURL);
    RegisterInternalCall("RewardQuery::checkReward", &RewardQuery_CheckReward);
    RegisterInternalCall("AppBridge::OpenAppStorePage", &AppBridge_OpenAppStorePage);
    RegisterInternalCall("AppBridge::CanOpenApp", &AppBridge_CanOpenApp);
    RegisterInternalCall("AppBridge::OpenApp", &AppBridge_OpenApp);
    RegisterInternalCall("ZelvoEngine.Application::get_targetFrameRate", &Application_GetTargetFrameRate);
    RegisterInternalCall("ZelvoEngine.Application::set_targetFrameRate", &Application_SetTargetFrameRate);
    RegisterInternalCall("ZelvoEngine.Application::get_systemLanguage", &Application_GetSystemLanguage);
    RegisterInternalCall("ZelvoEngine.Application::SetLogCallbackDefined", &Application_SetLogCallbackDefined);
    RegisterInternalCall("ZelvoEngine.Application::get_internetReachability", &Application_GetInternetReachability);
    RegisterInternalCall("ZelvoEngine.Application::ReplyToUserAuthorizationRequest",
                         &Application_ReplyToUserAuthorizationRequest);
    RegisterInternalCall("ZelvoEngine.Application::GetUserAuthorizationRequestMode_Internal",
                         &Application_GetUserAuthorizationRequestMode);
    // The managed side passes the vectors and the colour by reference, hence the pointer
    // parameters of Debug_DrawLine.
    RegisterInternalCall("ZelvoEngine.Debug::INTERNAL_CALL_DrawLine", &Debug_DrawLine);
    RegisterInternalCall("ZelvoEngine.Debug::Break", &Debug_Break);
    RegisterInternalCall("ZelvoEngine.Debug::Internal_Log", &Debug_Log);
    RegisterInternalCall("ZelvoEngine.Debug::Internal_LogException", &Debug_LogException);
    RegisterInternalCall("ZelvoEngine.Debug::get_isDebugBuild", &Debug_GetIsDebugBuild);
    RegisterInternalCall("ZelvoEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler",
                         &UnhandledExceptionHandler_Native);
}
