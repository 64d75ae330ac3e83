#include "Classes/Zelvo/EngineSurfacesGLES.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/RenderTargetsGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"

namespace
{
// The OpenGL ES 2.0 device when it is the one installed.
GfxDeviceGLES20* GetDeviceGLES20()
{
    GfxDevice* device = GetRealGfxDevice();
    if (device == nullptr || device->GetRenderer() != kGfxRendererOpenGLES20)
        return nullptr;
    return static_cast<GfxDeviceGLES20*>(device);
}
}  // namespace

RenderSurfaceBase* CreateColorSurfaceGLES(RenderSurfaceBase* surface, uint32_t texture, uint32_t renderbuffer,
                                          int width, int height, bool use32bitColor, int samples, bool backBuffer)
{
    RenderColorSurfaceGLES20* color =
        surface != nullptr ? static_cast<RenderColorSurfaceGLES20*>(surface) : new RenderColorSurfaceGLES20();
    color->isColor = true;
    color->width = width;
    color->height = height;
    color->samples = samples > 1 ? samples : 1;
    color->backBuffer = backBuffer;
    // The texture is the display's own and has no engine texture ID.
    color->renderbuffer = texture != 0 ? 0 : renderbuffer;
    color->format = use32bitColor ? kRTFormatARGB32 : kRTFormatRGB565;
    return color;
}

RenderSurfaceBase* CreateDepthSurfaceGLES(RenderSurfaceBase* surface, uint32_t renderbuffer, int width, int height,
                                          bool use24bitDepth, int samples, bool backBuffer)
{
    RenderDepthSurfaceGLES20* depth =
        surface != nullptr ? static_cast<RenderDepthSurfaceGLES20*>(surface) : new RenderDepthSurfaceGLES20();
    depth->isColor = false;
    depth->width = width;
    depth->height = height;
    depth->samples = samples > 1 ? samples : 1;
    depth->backBuffer = backBuffer;
    depth->renderbuffer = renderbuffer;
    depth->depthFormat = renderbuffer == 0 ? kDepthFormatNone : (use24bitDepth ? kDepthFormat24 : kDepthFormat16);
    depth->hasStencil = renderbuffer != 0 && use24bitDepth;
    return depth;
}

void DestroyColorSurfaceGLES(RenderSurfaceBase*& surface)
{
    delete static_cast<RenderColorSurfaceGLES20*>(surface);
    surface = nullptr;
}

void DestroyDepthSurfaceGLES(RenderSurfaceBase*& surface)
{
    delete static_cast<RenderDepthSurfaceGLES20*>(surface);
    surface = nullptr;
}

void BindSurfacesToFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    if (GfxDeviceGLES20* device = GetDeviceGLES20())
        device->GetRenderTargets().RegisterDisplayFramebuffer(color, depth, framebuffer);
}

void SetBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDeviceGLES20* device = GetDeviceGLES20();
    if (device == nullptr || color == nullptr || depth == nullptr)
        return;
    device->GetRenderTargets().SetBackBuffer(*static_cast<RenderColorSurfaceGLES20*>(color),
                                             *static_cast<RenderDepthSurfaceGLES20*>(depth));
}

void SetRenderTargetAndBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Adopting a back buffer also makes it the pending render target.
    SetBackBufferGLES(color, depth);
}
