#include "Classes/DeferredPlatformEvents.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvoke.h"

namespace
{
struct DeferredEvent
{
    ScriptingMethodRef CommonScriptingClasses::*method;
    bool posted;
};

// In the order of delivery.
DeferredEvent g_Events[] = {
    {&CommonScriptingClasses::fireDisplaysUpdated, false},
    {&CommonScriptingClasses::fireBannerWasClicked, false},
    {&CommonScriptingClasses::fireBannerWasLoaded, false},
    {&CommonScriptingClasses::fireInterstitialWasLoaded, false},
};
}  // namespace

void PostDisplaysUpdatedEvent() { g_Events[0].posted = true; }
void PostBannerClickedEvent() { g_Events[1].posted = true; }
void PostBannerLoadedEvent() { g_Events[2].posted = true; }
void PostInterstitialLoadedEvent() { g_Events[3].posted = true; }

void ProcessDeferredPlatformEvents()
{
    ProcessDeferredPlatformEvents(HasLoadedMonoManager() ? &GetCommonScriptingClasses() : nullptr);
}

void ProcessDeferredPlatformEvents(const CommonScriptingClasses* common)
{
    for (DeferredEvent& event : g_Events)
    {
        if (event.posted && common != nullptr && !(common->*event.method).IsNull())
            ScriptingInvocationNoArgs(common->*event.method).Invoke();
        // Cleared after the call: posting the same event from inside its own method is lost.
        event.posted = false;
    }
}

void ResetDeferredPlatformEvents()
{
    for (DeferredEvent& event : g_Events)
        event.posted = false;
}
