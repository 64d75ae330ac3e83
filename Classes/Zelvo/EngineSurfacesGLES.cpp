/*
 * Forwards each surface call to the OpenGL ES 3.0 or 2.0 device's display functions, according to
 * the rendering API in the shell state. The two differ in how they update a wrapper: the 3.0 path
 * makes a new one and frees the old, while the 2.0 path hands the existing one on to be reused.
 * The API must not change while wrappers exist, because the casts and the free functions rely on
 * each wrapper being of the current device's kind.
 */
#include "Classes/Zelvo/EngineSurfacesGLES.h"

#include "Classes/ShellState.h"
#include "Platform/GLES/Context.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES30.h"
#include "Runtime/GfxDevice/GLES/RenderTargetsGLES20.h"

namespace
{
// The display operations follow the interface the shell chose: the OpenGL ES
// 3.0 device keeps its own kind of surfaces.
bool UsesGLES3()
{
    return GetShellState().renderingAPI == gles::kAPIOpenGLES3;
}
}  // namespace

// Callers must store the returned pointer, since under 3.0 the one passed in has been freed. A
// texture wins over a renderbuffer: texture 7 with renderbuffer 3 is forwarded as 7 and 0.
RenderSurfaceBase* CreateColorSurfaceGLES(RenderSurfaceBase* surface, uint32_t texture, uint32_t renderbuffer,
                                          int width, int height, bool use32bitColor, int samples, bool backBuffer)
{
    if (UsesGLES3())
    {
        // A new wrapper each time; the old one lends its texture ID and goes.
        RenderSurfaceBase* made = CreateDisplayColorSurfaceGLES3(surface, texture, texture != 0 ? 0 : renderbuffer,
                                                                 width, height, use32bitColor, samples, backBuffer);
        FreeDisplaySurfaceGLES3(surface);
        return made;
    }
    return CreateDisplayColorSurfaceGLES2(static_cast<RenderColorSurfaceGLES20*>(surface), texture,
                                          texture != 0 ? 0 : renderbuffer, width, height, use32bitColor, samples,
                                          backBuffer);
}

RenderSurfaceBase* CreateDepthSurfaceGLES(RenderSurfaceBase* surface, uint32_t renderbuffer, int width, int height,
                                          bool use24bitDepth, int samples, bool backBuffer)
{
    if (UsesGLES3())
    {
        RenderSurfaceBase* made = CreateDisplayDepthSurfaceGLES3(surface, 0, renderbuffer, width, height, use24bitDepth,
                                                                 samples, backBuffer);
        // Freed only after the new wrapper is made, because the old one is an input to making it.
        FreeDisplaySurfaceGLES3(surface);
        return made;
    }
    return CreateDisplayDepthSurfaceGLES2(static_cast<RenderDepthSurfaceGLES20*>(surface), 0, renderbuffer, width,
                                          height, use24bitDepth, samples, backBuffer);
}

void DestroyColorSurfaceGLES(RenderSurfaceBase*& surface)
{
    if (UsesGLES3())
        FreeDisplaySurfaceGLES3(surface);
    else
        FreeDisplaySurfaceGLES2(surface);
    // The argument is a reference, so the caller's own pointer is cleared and a second destroy
    // finds null.
    surface = nullptr;
}

void DestroyDepthSurfaceGLES(RenderSurfaceBase*& surface)
{
    // Colour and depth wrappers are freed by the same device functions, which take the base type.
    DestroyColorSurfaceGLES(surface);
}

void BindSurfacesToFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    if (UsesGLES3())
        RegisterDisplayFramebufferGLES3(color, depth, framebuffer);
    else
        RegisterDisplayFramebufferGLES2(color, depth, framebuffer);
}

void SetBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // The 3.0 call here leaves out the third argument, which SetRenderTargetAndBackBufferGLES
    // passes as true to activate the pair as well.
    if (UsesGLES3())
        SetBackBufferGLES3(color, depth);
    else
        SetBackBufferGLES2(static_cast<RenderColorSurfaceGLES20*>(color), static_cast<RenderDepthSurfaceGLES20*>(depth));
}

void SetRenderTargetAndBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Adopting a back buffer also makes it the active render target.
    if (UsesGLES3())
        SetBackBufferGLES3(color, depth, true);
    else
        SetBackBufferGLES(color, depth);
}
