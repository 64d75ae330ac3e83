/*
 * Fills the engine's hook slots with functions of the shell, so that script calls end up in shell
 * code. Some functions are installed by address as they are; others sit behind small adapters that
 * convert untyped screen and surface pointers or turn std::string arguments into C strings.
 * Related slots are gathered in a local struct, which is filled completely before its setter
 * receives it.
 */
#include "Classes/ScriptCallHooks.h"

#include "Classes/DeviceInfo.h"
#include "Classes/GameCenterShellOperations.h"
#include "Classes/PlatformUtilities.h"
#include "Classes/Plugins/Analytics.h"
#include "Classes/Plugins/AppLinks.h"
#include "Classes/Plugins/CrossAppReward.h"
#include "Classes/Plugins/RateAlert.h"
#include "Classes/Plugins/WebView.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "Runtime/ScriptingCalls/ScriptDisplayHooks.h"
#include "Runtime/ScriptingCalls/ShellPluginHooks.h"
#include "Runtime/ScriptingCalls/SystemInfoCalls.h"

namespace
{
// The hooks carry a screen as void*. The cast checks nothing, so it holds only for a pointer that
// started out as a uikit::Screen*.
uikit::Screen* ToScreen(void* screen)
{
    return static_cast<uikit::Screen*>(screen);
}

void GetRenderingSize(void* screen, int* width, int* height)
{
    GetDisplayRenderingSize(ToScreen(screen), width, height);
}

void GetRenderBuffers(void* screen, void** color, void** depth)
{
    // A void** cannot stand in for a RenderSurfaceBase**, so typed locals receive the surfaces
    // first. They start as null, and the caller gets null for any surface the call leaves unset.
    RenderSurfaceBase* colorSurface = nullptr;
    RenderSurfaceBase* depthSurface = nullptr;
    GetDisplayRenderBuffers(ToScreen(screen), &colorSurface, &depthSurface);
    *color = colorSurface;
    *depth = depthSurface;
}

void SetRenderingResolution(void* screen, int width, int height)
{
    SetDisplayRenderingResolution(ToScreen(screen), width, height);
}
}  // namespace

void InstallScriptCallHooks()
{
    SetInternetReachabilityHook(&PlatformUtilities::GetInternetReachability);
    SetSharedRewardQueryHook([](const std::string& receiverObject, const std::string& method) {
        // The C strings belong to the caller's std::string objects and are valid only while those
        // live, so they must be copied if needed after the call.
        CheckCrossAppReward(receiverObject.c_str(), method.c_str());
    });
    SetDeviceIdentifierHook([] {
        const char* identifier = DeviceInfo::GetVendorIdentifier();
        // Building a std::string from a null pointer is undefined behaviour, so a missing
        // identifier is given as an empty string.
        return std::string(identifier != nullptr ? identifier : "");
    });
    AppLinkHooks links;
    links.openStorePage = [](const std::string& storeId) { return OpenAppStorePage(storeId.c_str()); };
    links.canOpenApp = [](const std::string& scheme, const std::string& suffix) {
        return CanOpenApp(scheme.c_str(), suffix.c_str());
    };
    links.openApp = [](const std::string& scheme) { return OpenApp(scheme.c_str()); };
    SetAppLinkHooks(links);
    ScriptDisplayHooks hooks;
    hooks.getRenderingSize = &GetRenderingSize;
    hooks.getRenderBuffers = &GetRenderBuffers;
    hooks.setRenderingResolution = &SetRenderingResolution;
    SetScriptDisplayHooks(hooks);
    InstallGameCenterOperations();
    ShellPluginHooks plugins;
    plugins.webViewCreate = &WebViewCreate;
    plugins.webViewShow = &WebViewShow;
    plugins.webViewHide = &WebViewHide;
    plugins.webViewLoadUrl = &WebViewLoadURL;
    plugins.webViewDestroy = &WebViewDestroy;
    plugins.rateShowAlert = &ShowRateAlert;
    plugins.analyticsStartSession = &AnalyticsStartSession;
    plugins.analyticsEndSession = &AnalyticsEndSession;
    plugins.analyticsLogEvent = &AnalyticsLogEvent;
    plugins.analyticsLogEventWithParameters = &AnalyticsLogEventWithParameters;
    SetShellPluginHooks(plugins);
}
