/*
 * Builds, wraps, resolves, presents and tears down the OpenGL ES buffers kept in one display's
 * surface record. That record is the shared state: zero in a buffer field means the object does
 * not exist, and later steps choose their path from those zeros. Screen buffers come first,
 * because they set the colour format, then the offscreen and multisample buffers, then depth,
 * which attaches to whichever framebuffer results, and last the engine wrappers. In each frame
 * PreparePresentGLES brings the picture into the screen buffer and PresentScreenGLES shows it. The
 * capability flags are process-wide and have to be filled before buffers are made.
 */
#include "Classes/Zelvo/GlesHelper.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include "Classes/EngineEntryPoints.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/RenderingAPIChoice.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellState.h"
#include "Classes/Zelvo/CopyBlitGLES.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Classes/Zelvo/EngineSurfacesGLES.h"
#include "Classes/Zelvo/RenderThreadBorrow.h"
#include "Platform/GLES/Context.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/GfxDevice/DeviceStateObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GLES/RenderTargetsGLES20.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Textures/LowerResBlitTexture.h"
#include "Runtime/Screenshot/Screenshot.h"
#include "Runtime/Settings/ScreenManager.h"

// The do/while shell makes call and check one statement, so the macro can stand in the unbraced
// if/else branches below. File and line are those of the place where it is used.
#define GLES_CHK(call)                                                                                               \
    do                                                                                                               \
    {                                                                                                                \
        call;                                                                                                        \
        CheckGLESError(__FILE__, __LINE__);                                                                          \
    } while (0)

namespace
{
constexpr const char* kGlesHelperFile = "Classes/Zelvo/GlesHelper";

// All false until InitRenderingGLES runs. Buffers created before that would get no multisampling
// and no packed stencil, whatever the context supports.
GLESCapabilities g_Capabilities;

// The OpenGL ES 2 extension entry points the shell may use.
struct ExtensionEntryPoints
{
    PFNGLDISCARDFRAMEBUFFEREXTPROC discardFramebuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC renderbufferStorageMultisample = nullptr;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC resolveMultisampleFramebuffer = nullptr;
};

const ExtensionEntryPoints& Extensions()
{
    // Looked up once, on the first call, and kept for the life of the process. Callers test each
    // pointer for null before using it.
    static ExtensionEntryPoints entries = [] {
        ExtensionEntryPoints loaded;
        loaded.discardFramebuffer =
            reinterpret_cast<PFNGLDISCARDFRAMEBUFFEREXTPROC>(eglGetProcAddress("glDiscardFramebufferEXT"));
        loaded.renderbufferStorageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC>(
            eglGetProcAddress("glRenderbufferStorageMultisampleAPPLE"));
        loaded.resolveMultisampleFramebuffer = reinterpret_cast<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>(
            eglGetProcAddress("glResolveMultisampleFramebufferAPPLE"));
        return loaded;
    }();
    return entries;
}

bool IsES3(const ZelvoDisplaySurfaceGLES& surface)
{
    return surface.context != nullptr && surface.context->GetAPI() == gles::kAPIOpenGLES3;
}

bool UsesMultisampling(const ZelvoDisplaySurfaceGLES& surface)
{
    // A sample count of 0 or 1 means plain buffers; 4 gives multisample buffers when they are
    // supported. Colour and depth creation both ask here, which keeps their sample counts equal,
    // as a complete framebuffer requires.
    return g_Capabilities.multisampleSupported && surface.msaaSamples > 1;
}

void RenderbufferStorageMultisample(const ZelvoDisplaySurfaceGLES& surface, GLenum format)
{
    // Allocates for the renderbuffer that is bound, so callers bind theirs first. The size is the
    // target's, not the screen's, since multisampled rendering happens before any scaling.
    if (IsES3(surface))
        GLES_CHK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface.msaaSamples, format, surface.targetWidth,
                                                  surface.targetHeight));
    else if (Extensions().renderbufferStorageMultisample != nullptr)
        GLES_CHK(Extensions().renderbufferStorageMultisample(GL_RENDERBUFFER, surface.msaaSamples, format,
                                                             surface.targetWidth, surface.targetHeight));
}

// Drops the attachments' contents of the framebuffer bound to target.
void DiscardAttachments(const ZelvoDisplaySurfaceGLES& surface, GLenum target, const GLenum* attachments, int count)
{
    // OpenGL ES 3 has this in the core; version 2 needs the extension. Dropping contents is only
    // an optimisation, so with neither available the step is left out and the picture is the same.
    if (IsES3(surface))
        GLES_CHK(glInvalidateFramebuffer(target, count, attachments));
    else if (Extensions().discardFramebuffer != nullptr)
        GLES_CHK(Extensions().discardFramebuffer(target, count, attachments));
}

// Resolves and discards must not be clipped by a scissor the engine left on.
class ScissorOff
{
public:
    // The old setting is read before the test is switched off, so the destructor turns it on again
    // only if it was on. The object must live and die with the same context current.
    ScissorOff() : m_Enabled(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) { glDisable(GL_SCISSOR_TEST); }
    ~ScissorOff()
    {
        if (m_Enabled)
            glEnable(GL_SCISSOR_TEST);
    }
    ScissorOff(const ScissorOff&) = delete;
    ScissorOff& operator=(const ScissorOff&) = delete;

private:
    bool m_Enabled;
};

// After the shell drew or bound on its own, the device must set every state again.
void InvalidateDeviceState()
{
    // A thread that has no device has no cached state to drop, so nothing happens there.
    if (GfxDevice* device = GetGfxDeviceForCallingThread())
        device->InvalidateState();
}

bool IsMainDisplaySurface(const ZelvoDisplaySurfaceGLES* surface)
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    return main != nullptr && main->GetSurface() == surface;
}

// The cameras' window rectangle and the viewport made from it, for a blit to another size.
void SetCameraWindow(CameraManager& cameras, const Rectf& window)
{
    cameras.SetWindowRect(window);
    cameras.SetViewport(RoundRectToInt(window));
}

// Reads the resolved frame: the offscreen target when there is one, else the
// screen buffer. The device binds what it still has pending first, so that its
// readback finds the framebuffer bound here.
void CaptureScreenshotGLES(const ZelvoDisplaySurfaceGLES& surface)
{
    if (RenderTargetsGLES20* targets = GetRenderTargetsGLES2())
        targets->Apply();
    // The multisample framebuffer is never chosen here, because a plain read of pixels needs
    // single-sample storage. PreparePresentGLES has already resolved into the framebuffer bound
    // here.
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB != 0 ? surface.targetFB : surface.systemFB));
    CaptureScreenshot();
    // The framebuffer was bound behind the device's back; without this its cached binding would no
    // longer match GL.
    InvalidateDeviceState();
}

void BlitToScreenGLES(ZelvoDisplaySurfaceGLES& surface)
{
    // Draws the offscreen texture over the whole screen buffer, scaling it on the way. The caller
    // has already made the screen's wrappers the device's render target, so the device's clear
    // below lands on the screen.
    const int systemWidth = static_cast<int>(surface.systemWidth);
    const int systemHeight = static_cast<int>(surface.systemHeight);
    CameraManager* cameras = GetCameraManager();
    // Kept so that the cameras get their own window back at the end; the screen-sized one is meant
    // for this blit only.
    const Rectf savedWindow = cameras != nullptr ? cameras->GetWindowRect() : Rectf();
    if (cameras != nullptr)
        SetCameraWindow(*cameras, Rectf(0.0f, 0.0f, static_cast<float>(systemWidth), static_cast<float>(systemHeight)));
    if (ScreenManager* screen = GetScreenManager())
    {
        if (LowerResBlitTexture* blit = screen->GetLowerResBlitTexture())
        {
            // The texture ID is made once and then kept by the blit texture. Registering it each
            // time ties it to the current GL texture, whose name changes whenever the offscreen
            // target is created again.
            if (blit->GetTextureID() == 0 && GetGfxDeviceForCallingThread() != nullptr)
                blit->SetTextureID(GetGfxDeviceForCallingThread()->CreateTextureID());
            blit->width = static_cast<int>(surface.targetWidth);
            blit->height = static_cast<int>(surface.targetHeight);
            // One texel as a fraction of the texture: for a 960 by 640 target that is 1/960 across
            // and 1/640 down.
            blit->SetTexelSize(1.0f / static_cast<float>(surface.targetWidth),
                               1.0f / static_cast<float>(surface.targetHeight));
            if (blit->GetTextureID() != 0)
                TextureNameMap::Register(blit->GetTextureID(), surface.targetColorRT);
        }
    }

    if (GfxDevice* device = GetGfxDeviceForCallingThread())
    {
        // Only colour is cleared. The new raster state replaces whatever the engine's last draw
        // left, so that it does not carry over into the blit.
        device->Clear(kClearColor, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
        GfxRasterState zero;
        zero.cullMode = 0;
        device->SetRasterState(device->CreateRasterState(zero));
    }
    else
    {
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
        GLES_CHK(glClearColor(0.0f, 0.0f, 0.0f, 0.0f));
        GLES_CHK(glClear(GL_COLOR_BUFFER_BIT));
    }

    // Built at the first blit and stored in the record. If building fails the field stays 0, the
    // screen shows just the cleared colour, and the next frame tries again.
    if (surface.copyBlitProgram == 0)
        surface.copyBlitProgram = MakeCopyBlitProgramGLES();
    // The draw below goes straight to GL, so the screen framebuffer is bound explicitly, whichever
    // way the clear above was done.
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
    if (surface.copyBlitProgram != 0)
        DrawCopyBlitGLES(surface.copyBlitProgram, surface.targetColorRT, systemWidth, systemHeight);
    CheckGLESError(__FILE__, __LINE__);
    InvalidateDeviceState();
    if (cameras != nullptr)
        SetCameraWindow(*cameras, savedWindow);
}
}  // namespace

GLESCapabilities& GetGLESCapabilities() { return g_Capabilities; }

// The borrow is declared first in the class and therefore happens before the current context is
// read; the other way round, the context seen would be the one from before the device was taken
// over. A null context, or one already current, leaves m_Changed false, so nested guards on the
// same context switch nothing.
CurrentContextGuard::CurrentContextGuard(gles::Context* context)
    : m_Borrow(std::make_unique<RenderThreadBorrow>()), m_Previous(gles::Context::GetCurrent()),
      m_Changed(context != nullptr && context != m_Previous)
{
    if (m_Changed)
        gles::Context::SetCurrent(context);
}

CurrentContextGuard::~CurrentContextGuard()
{
    // The body runs before the members are destroyed, so the previous context is current again by
    // the time m_Borrow is released.
    if (m_Changed)
        gles::Context::SetCurrent(m_Previous);
}

void CheckGLESError(const char* file, int line)
{
    // glGetError reports and clears a flag set by any earlier call, so an error from an unchecked
    // call shows up at the next checked line.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        ConsolePrintf("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
}

uint32_t EngineFramebufferGLES(const ZelvoDisplaySurfaceGLES& surface)
{
    // The order follows the path of a frame: multisample, then target, then screen. Depth creation
    // and the engine wrappers both rely on this answer, so they always agree on the framebuffer.
    if (surface.msaaFB != 0)
        return surface.msaaFB;
    return surface.targetFB != 0 ? surface.targetFB : surface.systemFB;
}

void InitRenderingGLES(int api)
{
    SHELL_ABORT_UNLESS(api == kAPIOpenGLES2 || api == kAPIOpenGLES3, kGlesHelperFile, 48);
    // Discarding, multisampling and packed depth-stencil are core features of version 3, so no
    // extension is asked for. Under version 2 each one depends on its own extension.
    if (api == kAPIOpenGLES3)
    {
        g_Capabilities.discardSupported = true;
        g_Capabilities.multisampleSupported = true;
        g_Capabilities.packedDepthStencilSupported = true;
        return;
    }
    g_Capabilities.discardSupported = QueryGLExtension("GL_EXT_discard_framebuffer");
    g_Capabilities.multisampleSupported = QueryGLExtension("GL_APPLE_framebuffer_multisample");
    g_Capabilities.packedDepthStencilSupported = QueryGLExtension("GL_OES_packed_depth_stencil");
}

std::unique_ptr<gles::Context> CreateContextGLES(gles::Context* shared)
{
    // Contexts in one sharegroup must use the same interface version, so the shared context's
    // version is taken as it is, with no fallback.
    if (shared != nullptr)
        return gles::Context::Create(shared->GetAPI(), shared->GetSharegroup());
    std::unique_ptr<gles::Context> context;
    // Version 3 is tried only on a new enough system and when the settings allow it. If it is
    // ruled out or creation fails, version 2 follows when allowed. With both ruled out or failing,
    // the result is null.
    if (GetShellState().systemVersionAtLeast70 && IsRenderingAPIAllowed(kAPIOpenGLES3))
        context = gles::Context::Create(gles::kAPIOpenGLES3);
    if (!context && IsRenderingAPIAllowed(kAPIOpenGLES2))
        context = gles::Context::Create(gles::kAPIOpenGLES2);
    return context;
}

void DestroyScreenBuffersGLES(ZelvoDisplaySurfaceGLES* surface)
{
    // Each name is set to 0 after deletion, so a second call finds nothing left to delete.
    // CreateScreenBuffersGLES relies on this when it calls here first, even for a fresh record.
    CurrentContextGuard guard(surface->context.get());
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    if (surface->systemColorRB != 0)
    {
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
        // This works on the bound renderbuffer, hence the bind just before. Passing null detaches
        // the storage from the view's layer before the renderbuffer is deleted.
        surface->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr);
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
        GLES_CHK(glDeleteRenderbuffers(1, &surface->systemColorRB));
        surface->systemColorRB = 0;
    }
    // Without a target or multisample framebuffer the depth buffer hung on the screen's.
    if (surface->targetFB == 0 && surface->msaaFB == 0 && surface->depthRB != 0)
    {
        GLES_CHK(glDeleteRenderbuffers(1, &surface->depthRB));
        surface->depthRB = 0;
    }
    if (surface->systemFB != 0)
    {
        GLES_CHK(glDeleteFramebuffers(1, &surface->systemFB));
        surface->systemFB = 0;
    }
}

void CreateScreenBuffersGLES(ZelvoDisplaySurfaceGLES* surface)
{
    DestroyScreenBuffersGLES(surface);
    CurrentContextGuard guard(surface->context.get());
    // The layer's properties are set before storage is taken from it below, because that storage
    // is allocated in the format the layer has at that moment.
    if (surface->layer != nullptr)
    {
        surface->layer->SetOpaque(true);
        surface->layer->SetRetainedBacking(false);
        surface->layer->SetColorFormat(surface->use32bitColor ? gles::DrawableLayer::kColorFormatRGBA8
                                                              : gles::DrawableLayer::kColorFormatRGB565);
    }
    // Kept for CreateOffscreenTargetGLES, which gives the multisample colour buffer the same
    // format. This is why the screen buffers have to be created before it.
    surface->colorFormat = surface->use32bitColor ? GL_RGBA8 : GL_RGB565;
    GLES_CHK(glGenRenderbuffers(1, &surface->systemColorRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    // A failure is printed and creation goes on, leaving a framebuffer whose colour attachment has
    // no storage.
    if (!surface->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, surface->layer))
        ConsolePrintf("OpenGLES: the view's layer gave no storage to the screen buffer\n");
    GLES_CHK(glGenFramebuffers(1, &surface->systemFB));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->systemColorRB));
}

void DestroyOffscreenTargetGLES(ZelvoDisplaySurfaceGLES* surface)
{
    CurrentContextGuard guard(surface->context.get());
    if (surface->targetColorRT != 0)
    {
        GLES_CHK(glDeleteTextures(1, &surface->targetColorRT));
        surface->targetColorRT = 0;
    }
    surface->textureCache = surface->textureCacheTexture = surface->pixelBuffer = nullptr;
    if (surface->targetFB != 0)
    {
        GLES_CHK(glDeleteFramebuffers(1, &surface->targetFB));
        surface->targetFB = 0;
    }
    if (surface->msaaColorRB != 0)
    {
        GLES_CHK(glDeleteRenderbuffers(1, &surface->msaaColorRB));
        surface->msaaColorRB = 0;
    }
    if (surface->msaaFB != 0)
    {
        GLES_CHK(glDeleteFramebuffers(1, &surface->msaaFB));
        surface->msaaFB = 0;
    }
}

void CreateOffscreenTargetGLES(ZelvoDisplaySurfaceGLES* surface)
{
    DestroyOffscreenTargetGLES(surface);
    CurrentContextGuard guard(surface->context.get());
    // Equal sizes need no extra copy: the engine then draws, or resolves, directly into the screen
    // buffer. A 960 by 540 target on a 1920 by 1080 screen gets a texture, which BlitToScreenGLES
    // scales up.
    const bool otherSize = surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight;
    // No video texture cache exists here: a texture-cache target is an ordinary texture.
    if (otherSize || surface->useTextureCache)
    {
        GLES_CHK(glGenTextures(1, &surface->targetColorRT));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, surface->targetColorRT));
        // Linear filtering smooths the scaling. The minifying filter must be set in any case,
        // since GL's default expects mipmaps and this texture has a single level, which would make
        // it incomplete for sampling.
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        // OpenGL ES 2 samples textures whose sides are not powers of two only with clamped edges,
        // and target sizes are usually of that kind.
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        // The null pointer reserves storage without filling it. At 960 by 640 the 32-bit format
        // takes 2,457,600 bytes and the 16-bit one half of that.
        if (surface->use32bitColor)
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, surface->targetWidth, surface->targetHeight, 0, GL_RGBA,
                                  GL_UNSIGNED_BYTE, nullptr));
        else
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, surface->targetWidth, surface->targetHeight, 0, GL_RGB,
                                  GL_UNSIGNED_SHORT_5_6_5, nullptr));
        GLES_CHK(glGenFramebuffers(1, &surface->targetFB));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetColorRT, 0));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    // Independent of the texture above: with no target, the samples are resolved into the screen
    // framebuffer instead.
    if (UsesMultisampling(*surface))
    {
        GLES_CHK(glGenRenderbuffers(1, &surface->msaaColorRB));
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRB));
        GLES_CHK(glGenFramebuffers(1, &surface->msaaFB));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFB));
        RenderbufferStorageMultisample(*surface, surface->colorFormat);
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->msaaColorRB));
    }
}

void DestroyDepthBufferGLES(ZelvoDisplaySurfaceGLES* surface)
{
    CurrentContextGuard guard(surface->context.get());
    if (surface->depthRB != 0)
    {
        GLES_CHK(glDeleteRenderbuffers(1, &surface->depthRB));
        surface->depthRB = 0;
    }
}

void CreateDepthBufferGLES(ZelvoDisplaySurfaceGLES* surface)
{
    // Needs the screen, target and multisample framebuffers to be final already, because the new
    // buffer is attached to the one that EngineFramebufferGLES picks now. If those are rebuilt,
    // depth must be attached again.
    DestroyDepthBufferGLES(surface);
    CurrentContextGuard guard(surface->context.get());
    // Stencil exists only in the packed format, so asking for 16-bit depth, or lacking packed
    // support, leaves the engine without a stencil buffer.
    if (!surface->use24bitDepth)
        surface->depthFormat = GL_DEPTH_COMPONENT16;
    else
        surface->depthFormat = g_Capabilities.packedDepthStencilSupported ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    GLES_CHK(glGenRenderbuffers(1, &surface->depthRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRB));
    // Depth must have the same number of samples as the colour buffer, or the framebuffer is
    // incomplete.
    if (UsesMultisampling(*surface))
        RenderbufferStorageMultisample(*surface, surface->depthFormat);
    else
        GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, surface->targetWidth,
                                       surface->targetHeight));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, EngineFramebufferGLES(*surface)));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
    // OpenGL ES 2 has no combined attachment point, so the one packed renderbuffer is attached
    // twice, as depth and as stencil.
    if (surface->depthFormat == GL_DEPTH24_STENCIL8)
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
}

void WrapBuffersForEngineGLES(ZelvoDisplaySurfaceGLES* surface)
{
    const int width = static_cast<int>(surface->targetWidth);
    const int height = static_cast<int>(surface->targetHeight);
    const int samples = surface->msaaSamples;
    uint32_t texture = 0;
    uint32_t renderbuffer = surface->systemColorRB;
    // The choice follows the same order as EngineFramebufferGLES, so the wrapped colour buffer is
    // the one attached to the framebuffer bound to it below.
    if (surface->msaaFB != 0)
        renderbuffer = surface->msaaColorRB;
    else if (surface->targetFB != 0)
        texture = surface->targetColorRT;
    surface->engineColorBuffer = CreateColorSurfaceGLES(surface->engineColorBuffer, texture, renderbuffer, width,
                                                        height, surface->use32bitColor, samples, true);
    surface->engineDepthBuffer = CreateDepthSurfaceGLES(surface->engineDepthBuffer, surface->depthRB, width, height,
                                                        surface->use24bitDepth, samples, true);
    BindSurfacesToFramebufferGLES(surface->engineColorBuffer, surface->engineDepthBuffer,
                                  EngineFramebufferGLES(*surface));

    // When the engine does not draw directly into the screen buffer, the screen gets wrappers of
    // its own for the final blit. Its depth wrapper names renderbuffer 0, as the screen
    // framebuffer has no depth here, and it has one sample.
    if (surface->msaaFB != 0 || surface->targetFB != 0)
    {
        const int systemWidth = static_cast<int>(surface->systemWidth);
        const int systemHeight = static_cast<int>(surface->systemHeight);
        surface->systemColorBuffer = CreateColorSurfaceGLES(surface->systemColorBuffer, 0, surface->systemColorRB,
                                                            systemWidth, systemHeight, surface->use32bitColor, 1, true);
        surface->systemDepthBuffer = CreateDepthSurfaceGLES(surface->systemDepthBuffer, 0, systemWidth, systemHeight,
                                                            surface->use24bitDepth, 1, true);
        BindSurfacesToFramebufferGLES(surface->systemColorBuffer, surface->systemDepthBuffer, surface->systemFB);
    }
    else
    {
        // An earlier layout may have had a separate target; its screen wrappers are not needed
        // when the engine's wrappers already stand for the screen.
        DestroyColorSurfaceGLES(surface->systemColorBuffer);
        DestroyDepthSurfaceGLES(surface->systemDepthBuffer);
    }
    // The device forgets its state only once the buffers are complete, and with the main display's
    // new buffers as its back buffer: it binds its pending targets again (the OpenGL ES 2.0 device
    // also clears them in place of a discard), and the framebuffer the old buffers had is gone.
    CurrentContextGuard guard(surface->context.get());
    if (IsMainDisplaySurface(surface))
        SetRenderTargetAndBackBufferGLES(surface->engineColorBuffer, surface->engineDepthBuffer);
    InvalidateDeviceState();
}

void ReleaseEngineWrappersGLES(ZelvoDisplaySurfaceGLES* surface)
{
    DestroyColorSurfaceGLES(surface->engineColorBuffer);
    DestroyColorSurfaceGLES(surface->systemColorBuffer);
    DestroyDepthSurfaceGLES(surface->engineDepthBuffer);
    DestroyDepthSurfaceGLES(surface->systemDepthBuffer);
}

void PreparePresentGLES(ZelvoDisplaySurfaceGLES* surface)
{
    // The order matters: the resolve fills the framebuffer that the screenshot and the blit read,
    // the delegate is told after the resolve, and contents are discarded only when nothing reads
    // them any more.
    CurrentContextGuard guard(surface->context.get());
    const bool es3 = IsES3(*surface);
    if (UsesMultisampling(*surface) && surface->msaaFB != 0)
    {
        ScissorOff scissor;
        const GLenum depthAndStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        // Reading from the multisample framebuffer and drawing to the single-sample one is the
        // direction both resolve calls below expect.
        GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
        GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->targetFB != 0 ? surface->targetFB : surface->systemFB));
        // Only colour is resolved, so the depth and stencil samples can go before the resolve and
        // need not be written back to memory.
        if (es3 || g_Capabilities.discardSupported)
            DiscardAttachments(*surface, GL_READ_FRAMEBUFFER, depthAndStencil, 2);
        const GLint width = static_cast<GLint>(surface->targetWidth);
        const GLint height = static_cast<GLint>(surface->targetHeight);
        // Source and destination rectangles are identical because a multisample resolve cannot
        // scale. Fitting to the screen's size is left to BlitToScreenGLES.
        if (es3)
            GLES_CHK(glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
        else if (Extensions().resolveMultisampleFramebuffer != nullptr)
            GLES_CHK(Extensions().resolveMultisampleFramebuffer());
    }

    if (surface->screenshotAllowed != 0 && IsScreenshotRequested())
        CaptureScreenshotGLES(*surface);

    if (RenderPluginDelegate* delegate = GetRenderDelegate())
        delegate->OnFrameResolved();

    if (surface->targetColorRT != 0)
    {
        CurrentContextGuard mainContext(GetMainContextGLES());
        // WrapBuffersForEngineGLES makes both wrappers whenever a target exists, so reaching this
        // without them means that it was not run after the target was created.
        SHELL_ABORT_UNLESS(surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0, kGlesHelperFile, 322);
        // From here the device's back buffer is the screen. For the main display, the engine's own
        // buffers are put back when the next frame begins, by the functions at the end.
        SetRenderTargetAndBackBufferGLES(surface->systemColorBuffer, surface->systemDepthBuffer);
        BlitToScreenGLES(*surface);
    }

    if (g_Capabilities.discardSupported)
    {
        ScissorOff scissor;
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface->msaaFB != 0)
        {
            GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
            DiscardAttachments(*surface, GL_READ_FRAMEBUFFER, all, 3);
        }
        if (surface->targetFB != 0)
        {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
            DiscardAttachments(*surface, GL_FRAMEBUFFER, all, 3);
        }
        // The screen's colour is about to be shown and must survive. Starting at all + 1 with a
        // count of 2 skips the colour entry and drops depth and stencil only.
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
        DiscardAttachments(*surface, GL_FRAMEBUFFER, all + 1, 2);
    }
}

void PresentScreenGLES(ZelvoDisplaySurfaceGLES* surface)
{
    // A display whose context or screen buffer was never made, or is already destroyed, is quietly
    // skipped.
    if (surface->context == nullptr || surface->systemColorRB == 0)
        return;
    CurrentContextGuard guard(surface->context.get());
    // Presenting shows the renderbuffer that is bound, and creating depth or multisample buffers
    // may have left another one there.
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    surface->context->PresentRenderbuffer(GL_RENDERBUFFER);
}

namespace
{
void BindMainBuffersGLES()
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    ZelvoDisplaySurfaceBase* surface = main != nullptr ? main->GetSurface() : nullptr;
    // Undoes the switch to the screen's wrappers made during the last present. Without a main
    // display or a surface, the device keeps the targets it has.
    if (surface != nullptr)
        SetRenderTargetAndBackBufferGLES(surface->engineColorBuffer, surface->engineDepthBuffer);
}

bool DrawsOnRenderThread()
{
    return GetGfxThreadingMode() == kGfxThreadingModeThreaded;
}
}  // namespace

void BindMainBuffersForFrameGLES()
{
    // A render thread binds them itself as its frame begins: taking the device from it here would
    // wait for the frame before, every frame.
    if (!DrawsOnRenderThread())
        BindMainBuffersGLES();
}

void BindMainBuffersAtFrameStartGLES()
{
    // The opposite test to the function above, so in either threading mode exactly one of the two
    // does the binding.
    if (DrawsOnRenderThread())
        BindMainBuffersGLES();
}

void BeginDisplayFrameGLES(ZelvoDisplaySurfaceGLES*) {}
void EndDisplayFrameGLES(ZelvoDisplaySurfaceGLES*) {}
void FinishFrameGLES() {}
