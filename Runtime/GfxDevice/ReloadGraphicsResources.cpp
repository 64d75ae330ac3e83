/*
 * Holds one process-wide table of reload callbacks and runs the ones a bit mask selects.
 */
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"

namespace reloadresources_detail
{
GraphicsResourceReloadHooks g_Hooks;

void Run(void (*hook)())
{
    if (hook != nullptr)
        hook();
}
}

void SetGraphicsResourceReloadHooks(const GraphicsResourceReloadHooks& hooks)
{
    // The whole table is replaced, so an owner adding one hook must copy the current table, change
    // it and pass it back.
    reloadresources_detail::g_Hooks = hooks;
}

const GraphicsResourceReloadHooks& GetGraphicsResourceReloadHooks()
{
    return reloadresources_detail::g_Hooks;
}

void ReloadGraphicsResources(int flags)
{
    using namespace reloadresources_detail;
    if (flags & kReloadTextures)
        Run(g_Hooks.reuploadAllTextures);
    if (flags & kReloadShaders)
        Run(g_Hooks.reloadAllShaders);
    if (flags & kReloadRenderTextures)
        Run(g_Hooks.recreateAllRenderTextures);
}
