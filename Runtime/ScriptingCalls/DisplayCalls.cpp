// Display: the rendering size, buffers and resolution of a display's surface, through the shell.
#include <cstdint>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/ScriptingCalls/ScriptDisplayHooks.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace displaycalls_detail
{
ScriptDisplayHooks g_Hooks;

void Display_GetRenderingSize(void* screen, int32_t* width, int32_t* height)
{
    int w = 0, h = 0;
    if (g_Hooks.getRenderingSize != nullptr)
        g_Hooks.getRenderingSize(screen, &w, &h);
    *width = w;
    *height = h;
}

void Display_GetRenderingBuffers(void* screen, ScriptRenderBuffer* color, ScriptRenderBuffer* depth)
{
    void* colorBuffer = nullptr;
    void* depthBuffer = nullptr;
    if (g_Hooks.getRenderBuffers != nullptr)
        g_Hooks.getRenderBuffers(screen, &colorBuffer, &depthBuffer);
    color->buffer = colorBuffer;
    depth->buffer = depthBuffer;
}

void Display_SetRenderingResolution(void* screen, int32_t width, int32_t height)
{
    if (g_Hooks.setRenderingResolution != nullptr)
        g_Hooks.setRenderingResolution(screen, width, height);
}

void Display_Activate(void*) {}
}  // namespace displaycalls_detail

using namespace displaycalls_detail;

void SetScriptDisplayHooks(const ScriptDisplayHooks& hooks)
{
    g_Hooks = hooks;
}

void RegisterDisplayCalls()
{
    // The system size and the rendering size are both the surface's.
    RegisterInternalCall("ZelvoEngine.Display::GetSystemExtImpl", &Display_GetRenderingSize);
    RegisterInternalCall("ZelvoEngine.Display::GetRenderingExtImpl", &Display_GetRenderingSize);
    RegisterInternalCall("ZelvoEngine.Display::GetRenderingBuffersImpl", &Display_GetRenderingBuffers);
    RegisterInternalCall("ZelvoEngine.Display::SetRenderingResolutionImpl", &Display_SetRenderingResolution);
    RegisterInternalCall("ZelvoEngine.Display::ActivateDisplayImpl", &Display_Activate);
}
