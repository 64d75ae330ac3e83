/*
 * Stores the hooks that higher layers install and hands them to the script calls, so this library
 * need not link against those layers. Each setter replaces its whole entry.
 */
#include "Runtime/ScriptingCalls/ScriptCallServices.h"

namespace
{
ScriptCallServices g_Services;
int (*g_Reachability)() = nullptr;
SharedRewardQueryHook g_RewardQuery = nullptr;
AppLinkHooks g_AppLinks;
}  // namespace

void SetScriptCallServices(const ScriptCallServices& services)
{
    g_Services = services;
}

// Refers to the stored set itself, so a later install shows through it; test each hook for null
// before calling.
const ScriptCallServices& GetScriptCallServices()
{
    return g_Services;
}

void SetInternetReachabilityHook(int (*hook)())
{
    g_Reachability = hook;
}

int GetInternetReachabilityForScripts()
{
    return g_Reachability != nullptr ? g_Reachability() : 0;
}

void SetSharedRewardQueryHook(SharedRewardQueryHook hook)
{
    g_RewardQuery = hook;
}

void RunSharedRewardQuery(const std::string& receiverObject, const std::string& method)
{
    if (g_RewardQuery != nullptr)
        g_RewardQuery(receiverObject, method);
}

void SetAppLinkHooks(const AppLinkHooks& hooks)
{
    g_AppLinks = hooks;
}

const AppLinkHooks& GetAppLinkHooks()
{
    return g_AppLinks;
}
