// Render targets, frame, presentation, context ownership and readback of the
// OpenGL ES 2.0 device. Render surfaces of render textures (creation,
// destruction, resolve, grab) arrive with the render-texture code; until then
// no surface is made.

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"

bool GfxDeviceGLES20::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                       int mipLevel, int cubeFace)
{
    const bool changed = m_RenderTargets.SetRenderTargets(count, colors, depth, mipLevel, cubeFace);
    if (changed)
        m_Cache.currentBlendState = nullptr;
    return changed;
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle surface)
{
    m_RenderTargets.DiscardContents(surface);
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface(int index) const
{
    return index >= 0 && index < 4 ? const_cast<RenderTargetsGLES20&>(m_RenderTargets).GetActiveColor(index) : nullptr;
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface() const
{
    return const_cast<RenderTargetsGLES20&>(m_RenderTargets).GetActiveDepth();
}

int GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const int format = const_cast<RenderTargetsGLES20&>(m_RenderTargets).GetCurrentColorFormat();
    return GetDeviceCaps().renderTargetFormatSupported[format] ? format : kRTFormatARGB32;
}

int GfxDeviceGLES20::GetDefaultHDRRTFormat() const
{
    return GetDeviceCaps().renderTargetFormatSupported[kRTFormatARGBHalf] ? kRTFormatARGBHalf : GetDefaultRTFormat();
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID, int, int, int, int, TextureDimension, int,
                                                              uint32_t)
{
    return nullptr;
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID, int, int, int, TextureDimension, int,
                                                              uint32_t)
{
    return nullptr;
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle&)
{
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle)
{
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int)
{
}

bool GfxDeviceGLES20::ReadbackImageBuffer(ImageBuffer&, int, int, int, int, int, int)
{
    return false;
}

void GfxDeviceGLES20::BeginFrame()
{
    m_InsideFrame = true;
    m_RenderTargets.BeginFrame();
}

void GfxDeviceGLES20::EndFrame()
{
    m_RenderTargets.EndFrame();
    m_InsideFrame = false;
}

void GfxDeviceGLES20::PresentFrame()
{
    if (GetGfxDeviceShellHooks().presentFrame != nullptr)
        GetGfxDeviceShellHooks().presentFrame();
}

bool GfxDeviceGLES20::IsValidState()
{
    return true;
}

bool GfxDeviceGLES20::HandleInvalidState()
{
    const GfxDeviceShellHooks& hooks = GetGfxDeviceShellHooks();
    bool needsReset = false;
    if (hooks.handleGLESDeviceInvalidState != nullptr)
        hooks.handleGLESDeviceInvalidState(needsReset);
    if (needsReset)
        ResetDynamicResources();
    InvalidateState();
    return true;
}

void GfxDeviceGLES20::FinishRendering()
{
    GL().Finish();
}

void GfxDeviceGLES20::AcquireThreadOwnership()
{
    if (GetGfxDeviceShellHooks().acquireGLESContext != nullptr)
        GetGfxDeviceShellHooks().acquireGLESContext();
}

void GfxDeviceGLES20::ReleaseThreadOwnership()
{
    if (GetGfxDeviceShellHooks().releaseGLESContext != nullptr)
        GetGfxDeviceShellHooks().releaseGLESContext();
}

bool GfxDeviceGLES20::ReadbackImage(int x, int y, int width, int height, uint8_t* rgba)
{
    m_RenderTargets.Apply();
    GL().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

void GfxDeviceGLES20::ResetDynamicResources()
{
    MarkAllVBOsLost();
    GetDynamicVBO().RecreateBuffers();
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    m_RenderTargets.ForgetFramebuffers();
    m_FogParams.mode = 0;
    InvalidateState();
}
