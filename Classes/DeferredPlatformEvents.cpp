#include "Classes/DeferredPlatformEvents.h"

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvoke.h"

namespace
{
struct DeferredEvent
{
    const char* className;
    const char* methodName;
    bool posted;
};

// In the order of delivery.
DeferredEvent g_Events[] = {
    {"Display", "FireDisplaysUpdated", false},
    {"ADBannerView", "FireBannerWasClicked", false},
    {"ADBannerView", "FireBannerWasLoaded", false},
    {"ADInterstitialAd", "FireInterstitialWasLoaded", false},
};

void CallInEngineImage(const char* className, const char* methodName)
{
    CallStaticScriptMethod(GetEngineImage(), className, methodName);
}

StaticScriptMethodCall g_Call = &CallInEngineImage;
}  // namespace

void PostDisplaysUpdatedEvent() { g_Events[0].posted = true; }
void PostBannerClickedEvent() { g_Events[1].posted = true; }
void PostBannerLoadedEvent() { g_Events[2].posted = true; }
void PostInterstitialLoadedEvent() { g_Events[3].posted = true; }

void ProcessDeferredPlatformEvents()
{
    for (DeferredEvent& event : g_Events)
    {
        if (event.posted)
            g_Call(event.className, event.methodName);
        // Cleared after the call: posting the same event from inside its own method is lost.
        event.posted = false;
    }
}

void SetStaticScriptMethodCall(StaticScriptMethodCall call) { g_Call = call != nullptr ? call : &CallInEngineImage; }

void CallStaticScriptMethod(managed::Image* image, const char* className, const char* methodName)
{
    managed::Class* klass = ScriptingClassFromName(image, "ZelvoEngine", className);
    if (klass == nullptr)
        return;
    const ScriptingMethodRef method =
        ScriptingFindMethod(klass, methodName, 0, kScriptingMethodStaticOnly | kScriptingMethodNoArguments);
    if (!method)
        return;
    ScriptingInvocationNoArgs(method).Invoke();
}

void ResetDeferredPlatformEvents()
{
    for (DeferredEvent& event : g_Events)
        event.posted = false;
}
