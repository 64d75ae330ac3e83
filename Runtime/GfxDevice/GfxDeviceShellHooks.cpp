/*
 * Holds the single process-wide hook record and answers the device's questions from it, testing
 * each pointer before the call so that an empty record still gives usable answers.
 */
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"

namespace shellhooks_detail
{
GfxDeviceShellHooks g_Hooks;
}

void SetGfxDeviceShellHooks(const GfxDeviceShellHooks& hooks)
{
    shellhooks_detail::g_Hooks = hooks;
}

// The reference is to the live record, so a later SetGfxDeviceShellHooks changes what a holder
// sees. Callers must test a hook for null themselves.
const GfxDeviceShellHooks& GetGfxDeviceShellHooks()
{
    return shellhooks_detail::g_Hooks;
}

int GetSelectedRenderingAPI()
{
    const GfxDeviceShellHooks& hooks = shellhooks_detail::g_Hooks;
    return hooks.getSelectedRenderingAPI != nullptr ? hooks.getSelectedRenderingAPI() : kRenderingAPINone;
}

int GetPhysicalMemoryMB()
{
    const GfxDeviceShellHooks& hooks = shellhooks_detail::g_Hooks;
    return hooks.getPhysicalMemoryMB != nullptr ? hooks.getPhysicalMemoryMB() : 0;
}

int GetDeviceGeneration()
{
    const GfxDeviceShellHooks& hooks = shellhooks_detail::g_Hooks;
    return hooks.getDeviceGeneration != nullptr ? hooks.getDeviceGeneration() : 0;
}

bool IsSystemVersionInRange(const char* from, const char* to)
{
    const GfxDeviceShellHooks& hooks = shellhooks_detail::g_Hooks;
    return hooks.isSystemVersionInRange != nullptr && hooks.isSystemVersionInRange(from, to);
}
