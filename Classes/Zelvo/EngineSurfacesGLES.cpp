#include "Classes/Zelvo/EngineSurfacesGLES.h"

#include "Runtime/GfxDevice/GLES/RenderTargetsGLES20.h"

RenderSurfaceBase* CreateColorSurfaceGLES(RenderSurfaceBase* surface, uint32_t texture, uint32_t renderbuffer,
                                          int width, int height, bool use32bitColor, int samples, bool backBuffer)
{
    return CreateDisplayColorSurfaceGLES2(static_cast<RenderColorSurfaceGLES20*>(surface), texture,
                                          texture != 0 ? 0 : renderbuffer, width, height, use32bitColor, samples,
                                          backBuffer);
}

RenderSurfaceBase* CreateDepthSurfaceGLES(RenderSurfaceBase* surface, uint32_t renderbuffer, int width, int height,
                                          bool use24bitDepth, int samples, bool backBuffer)
{
    return CreateDisplayDepthSurfaceGLES2(static_cast<RenderDepthSurfaceGLES20*>(surface), 0, renderbuffer, width,
                                          height, use24bitDepth, samples, backBuffer);
}

void DestroyColorSurfaceGLES(RenderSurfaceBase*& surface)
{
    FreeDisplaySurfaceGLES2(surface);
    surface = nullptr;
}

void DestroyDepthSurfaceGLES(RenderSurfaceBase*& surface)
{
    FreeDisplaySurfaceGLES2(surface);
    surface = nullptr;
}

void BindSurfacesToFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    RegisterDisplayFramebufferGLES2(color, depth, framebuffer);
}

void SetBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    SetBackBufferGLES2(static_cast<RenderColorSurfaceGLES20*>(color), static_cast<RenderDepthSurfaceGLES20*>(depth));
}

void SetRenderTargetAndBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Adopting a back buffer also makes it the pending render target.
    SetBackBufferGLES(color, depth);
}
