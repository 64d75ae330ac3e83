// Render targets, render surfaces, frame, presentation, context ownership and
// readback of the OpenGL ES 2.0 device.

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionProgram.h"
#include "Runtime/GfxDevice/GLES/GLES2TextureUpload.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"

bool GfxDeviceGLES20::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                       int mipLevel, int cubeFace)
{
    // The target object reports whether the request altered the binding. The cached blend state is
    // dropped on a real change alone, so repeating the same targets costs no state reapplication.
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
    // An index outside 0 to 3 gives null without asking the target object. The cast drops const
    // for the accessor call; nothing is changed by this query itself.
    return index >= 0 && index < 4 ? const_cast<RenderTargetsGLES20&>(m_RenderTargets).GetActiveColor(index) : nullptr;
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface() const
{
    return const_cast<RenderTargetsGLES20&>(m_RenderTargets).GetActiveDepth();
}

int GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const int format = const_cast<RenderTargetsGLES20&>(m_RenderTargets).GetCurrentColorFormat();
    // The current colour format indexes the caps table directly, so it has to be one of the
    // table's formats. A format the device can't render to is replaced by ARGB32.
    return GetDeviceCaps().renderTargetFormatSupported[format] ? format : kRTFormatARGB32;
}

int GfxDeviceGLES20::GetDefaultHDRRTFormat() const
{
    // Without half-float targets the request falls through to the ordinary default, so a caller
    // asking for HDR must accept a format of lower range.
    return GetDeviceCaps().renderTargetFormatSupported[kRTFormatARGBHalf] ? kRTFormatARGBHalf : GetDefaultRTFormat();
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                              int, TextureDimension dimension, int colorFormat,
                                                              uint32_t createFlags)
{
    return m_RenderTargets.CreateColorSurface(texture, width, height, samples, dimension, colorFormat, createFlags);
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                              TextureDimension, int depthFormat, uint32_t createFlags)
{
    return m_RenderTargets.CreateDepthSurface(texture, width, height, samples, depthFormat, createFlags);
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    // The cached GL state is thrown away just when the target object answers true; otherwise it
    // remains in use.
    if (m_RenderTargets.DestroySurface(surface))
        InvalidateState();
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    m_RenderTargets.ResolveColorSurface(source, destination);
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int x, int y, int width,
                                            int height)
{
    m_RenderTargets.GrabIntoTexture(color, x, y, width, height);
}

bool GfxDeviceGLES20::ReadbackImageBuffer(ImageBuffer& image, int left, int bottom, int width, int height, int destX,
                                          int destY)
{
    return ReadbackImageBufferGLES2(*this, image, left, bottom, width, height, destX, destY);
}

void GfxDeviceGLES20::BeginFrame()
{
    if (GetGfxDeviceShellHooks().beginFrame != nullptr)
        GetGfxDeviceShellHooks().beginFrame();
    m_InsideFrame = true;
    m_RenderTargets.BeginFrame();
}

void GfxDeviceGLES20::EndFrame()
{
    m_RenderTargets.EndFrame();
    // Rearms FinishBeforeReupload, which waits for the GPU at most once between two calls of
    // EndFrame.
    m_FinishedForReupload = false;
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
    // Starts as false so that a shell with no hook, or a hook that leaves it alone, costs a state
    // invalidation and not a full reload of resources. The result is true on both paths.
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
    // ReadPixels reads whatever framebuffer is bound, so the chosen targets have to be applied
    // first. The caller's buffer needs four bytes per pixel: a 16 x 16 read fills 1024 bytes.
    m_RenderTargets.Apply();
    GL().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

// Rebuilds what depends on the context. Vertex buffers are marked lost before the dynamic buffer
// and the resources are recreated, and the fixed-function caches and framebuffers are dropped
// after the reload. InvalidateState comes last so that nothing cached during these steps is taken
// for current GL state.
void GfxDeviceGLES20::ResetDynamicResources()
{
    MarkAllVBOsLost();
    GetDynamicVBO().RecreateBuffers();
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    ClearFixedFunctionCaches();
    m_RenderTargets.ForgetFramebuffers();
    m_FogParams.mode = 0;
    InvalidateState();
}
