/*
 * Keeps one process-wide copy of the shell's hooks; installing a set replaces all of them,
 * including those the new set leaves null.
 */
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"

namespace
{
MetalShellHooks g_Hooks;
}

void SetMetalShellHooks(const MetalShellHooks& hooks) { g_Hooks = hooks; }
const MetalShellHooks& GetMetalShellHooks() { return g_Hooks; }

mtl::Device GetMetalDevice() { return g_Hooks.getMetalDevice != nullptr ? g_Hooks.getMetalDevice() : mtl::Device(); }

mtl::CommandQueue GetMainCommandQueueMTL()
{
    return g_Hooks.getMainCommandQueue != nullptr ? g_Hooks.getMainCommandQueue() : mtl::CommandQueue();
}

bool IsSystemVersionAtLeast81()
{
    // A missing hook counts as a new enough system.
    return g_Hooks.systemVersionAtLeast81 == nullptr || g_Hooks.systemVersionAtLeast81();
}
