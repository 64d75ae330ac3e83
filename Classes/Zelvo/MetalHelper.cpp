/*
 * Keeps a display's Metal textures, the render surfaces wrapped round them and the steps of a
 * frame. The textures come first, because WrapBuffersForEngineMTL picks its wrappers by which of
 * them are set, and after that the same choice steers BeginDisplayFrameMTL and PreparePresentMTL.
 * In a frame, BindMainBuffersForFrameMTL takes a new number, BeginDisplayFrameMTL puts the
 * drawable's texture behind a wrapper, PresentScreenMTL adds the present to the command buffer and
 * FinishFrameMTL commits it. The device and the frame counter are shared by the whole process,
 * while the rest lives in the surface record.
 */
#include "Classes/Zelvo/MetalHelper.h"

#include <atomic>
#include <set>
#include <string>

#include "Classes/EngineEntryPoints.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellState.h"
#include "Classes/UI/ViewPresenter.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Classes/Zelvo/RenderThreadBorrow.h"
#include "Platform/Metal/Bundle.h"
#include "Platform/Metal/GL/ExecutingBackend.h"
#include "Platform/Metal/Messages.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalFrame.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/Screenshot/Screenshot.h"

namespace
{
constexpr const char* kMetalHelperFile = "Classes/Zelvo/MetalHelper";

// CreateShellMetalDevice makes nothing until this is set, so the choice has to be made before that
// call.
bool g_MetalOffered = false;
// Kept for the life of the process, as the EGL display under it is: its GL
// context must not go in the static destruction at exit, after the GL layer's own.
mtl::Device& g_Device = *new mtl::Device();
// Raised by BindMainBuffersForFrameMTL and read by FinishFrameMTL, so the first frame is number 1.
std::atomic<int32_t> g_FrameCounter{0};

mtl::Class TextureDescriptorClass() { return mtl::Bundle::Framework().ClassNamed("MTLTextureDescriptor"); }

// The cast is not checked: a surface handed in must be a Metal one. Null stays null.
RenderSurfaceMetal* AsMetal(RenderSurfaceBase* surface) { return static_cast<RenderSurfaceMetal*>(surface); }

MetalSurfaceSize SystemSize(const ZelvoDisplaySurfaceMTL& surface)
{
    return MetalSurfaceSize{int(surface.systemWidth), int(surface.systemHeight), 1, true};
}

// The size the engine renders at, with a sample count of at least 1: a record with 0 or 1 samples
// gives 1, one with 4 gives 4.
MetalSurfaceSize TargetSize(const ZelvoDisplaySurfaceMTL& surface)
{
    return MetalSurfaceSize{int(surface.targetWidth), int(surface.targetHeight),
                            surface.msaaSamples > 1 ? surface.msaaSamples : 1, true};
}

// Takes the pointer by reference so that the record's field is cleared too: the choice between
// engine and system buffers rests on these fields being null once their wrapper is gone.
void DestroyWrapper(RenderSurfaceBase*& wrapper)
{
    DestroySurfaceMTL(AsMetal(wrapper));
    wrapper = nullptr;
}

// Null before the display manager exists, without a main display, or when that display has no
// Metal surface. Callers test for it.
ZelvoDisplaySurfaceMTL* MainSurface()
{
    DisplayConnection* main = DisplayManager::Exists() ? DisplayManager::Instance().GetMainDisplay() : nullptr;
    return main != nullptr ? main->GetSurfaceMTL() : nullptr;
}

mtl::Device ShellDevice() { return g_Device; }

// Without a main surface the hook answers with an empty queue.
mtl::CommandQueue MainCommandQueue()
{
    ZelvoDisplaySurfaceMTL* surface = MainSurface();
    return surface != nullptr ? surface->commandQueue : mtl::CommandQueue();
}

void InitMainDisplayRendering(int& width, int& height) { PrepareMainDisplayForGraphics(&width, &height); }

bool AtLeast81() { return GetShellState().systemVersionAtLeast81; }

void StartDisplaysFrameRendering() { StartFrameRendering(); }
}  // namespace

void SetMetalOffered(bool offered) { g_MetalOffered = offered; }
bool IsMetalOffered() { return g_MetalOffered; }

bool CreateShellMetalDevice()
{
    if (!g_MetalOffered)
        return false;
    // A second call keeps the device already made. After a failure g_Device is still empty, so a
    // later call tries again.
    if (g_Device)
        return true;
    std::string error;
    // The handler is set before the device is made, so that any message written during creation
    // reaches the console as well.
    mtl::SetMessageHandler([](const std::string& line) { ConsolePrintf("%s\n", line.c_str()); });
    g_Device = mtl::CreateExecutingDevice(error);
    if (!g_Device)
        ConsolePrintf("Metal: no device: %s\n", error.c_str());
    return static_cast<bool>(g_Device);
}

const mtl::Device& GetShellMetalDevice() { return g_Device; }


// Hands over plain functions. Each looks up the device or the main surface when it is called, so
// the hooks do not hold on to a surface that may be replaced.
void InstallMetalShellHooks()
{
    MetalShellHooks hooks;
    hooks.getMetalDevice = &ShellDevice;
    hooks.getMainCommandQueue = &MainCommandQueue;
    hooks.initMainDisplayRendering = &InitMainDisplayRendering;
    hooks.systemVersionAtLeast81 = &AtLeast81;
    hooks.startFrameRendering = &StartDisplaysFrameRendering;
    SetMetalShellHooks(hooks);
    SetMetalDeviceCreator(&CreateGfxDeviceMetal);
}

// The surface's textures and wrappers are made and dropped under a borrow of the render thread,
// as the frame's work below is: the Metal layer has one GL context, and while the render thread
// holds it another thread cannot bind it, so what that thread made would stay empty.
void CreateScreenBuffersMTL(ZelvoDisplaySurfaceMTL* surface)
{
    RenderThreadBorrow borrow;
    // DestroyScreenBuffersMTL borrows the render thread again while this borrow is still held, so
    // borrows have to stand being nested. The other Create functions do the same.
    DestroyScreenBuffersMTL(surface);
    if (mtl::MetalLayer* layer = surface->layer)
    {
        layer->SetPresentsWithTransaction(false);
        layer->SetDrawsAsynchronously(true);
        layer->SetOpaque(true);
        layer->SetDevice(surface->device);
        layer->SetPixelFormat(mtl::kPixelFormatBGRA8Unorm);
        // In Metal a framebuffer-only drawable can be rendered to but not read or sampled. Turning
        // that off allows both.
        layer->SetFramebufferOnly(false);
        // The drawable has the screen's size, which may differ from the target size the engine
        // renders at.
        layer->SetDrawableSize(surface->systemWidth, surface->systemHeight);
    }
    // Recorded even without a layer. The offscreen colour textures are made in this same format.
    surface->colorFormat = mtl::kPixelFormatBGRA8Unorm;
}

// Drops only the texture. The drawable it came from stays in the record until EndDisplayFrameMTL.
void DestroyScreenBuffersMTL(ZelvoDisplaySurfaceMTL* surface)
{
    RenderThreadBorrow borrow;
    surface->screenColorTexture = mtl::Texture();
}

// The engine's wrappers are not touched here: they are renewed by WrapBuffersForEngineMTL or
// dropped by ReleaseEngineWrappersMTL.
void DestroyOffscreenTargetMTL(ZelvoDisplaySurfaceMTL* surface)
{
    RenderThreadBorrow borrow;
    surface->targetColorTexture = mtl::Texture();
    surface->targetAAColorTexture = mtl::Texture();
}

// Makes up to two textures, each for its own reason. With a 2048x1536 screen and a 1024x768
// target, the colour texture is made. With equal sizes, no texture cache and one sample, neither
// is, and the engine draws straight onto the drawable.
void CreateOffscreenTargetMTL(ZelvoDisplaySurfaceMTL* surface)
{
    RenderThreadBorrow borrow;
    DestroyOffscreenTargetMTL(surface);
    const bool otherSize = surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight;
    // The texture cache asks for a target of its own even when the sizes are equal.
    if (otherSize || surface->useTextureCache)
    {
        mtl::TextureDescriptor descriptor = mtl::TextureDescriptor::Texture2D(
            TextureDescriptorClass(), mtl::kPixelFormatBGRA8Unorm, surface->targetWidth, surface->targetHeight, false);
        surface->targetColorTexture = surface->device.NewTexture(descriptor);
        surface->targetColorTexture.SetLabel("targetColorRT");
    }
    // Does not depend on the texture above: with multisampling at the screen's size this is the
    // only one made, and BeginDisplayFrameMTL pairs it with the drawable's texture.
    if (surface->msaaSamples > 1)
    {
        mtl::TextureDescriptor descriptor = mtl::TextureDescriptor::Texture2D(
            TextureDescriptorClass(), mtl::kPixelFormatBGRA8Unorm, surface->targetWidth, surface->targetHeight, false);
        descriptor.SetTextureType(mtl::kTextureType2DMultisample);
        descriptor.SetSampleCount(uint64_t(surface->msaaSamples));
        surface->targetAAColorTexture = surface->device.NewTexture(descriptor);
        surface->targetAAColorTexture.SetLabel("targetAAColorRT");
    }
}

void DestroyDepthBufferMTL(ZelvoDisplaySurfaceMTL* surface)
{
    RenderThreadBorrow borrow;
    surface->depthTexture = mtl::Texture();
    surface->stencilTexture = mtl::Texture();
}

void CreateDepthBufferMTL(ZelvoDisplaySurfaceMTL* surface)
{
    RenderThreadBorrow borrow;
    DestroyDepthBufferMTL(surface);
    // Depth and stencil are two separate textures, both at the target size, so that they match the
    // engine's colour buffer.
    for (uint32_t format : {uint32_t(mtl::kPixelFormatDepth32Float), uint32_t(mtl::kPixelFormatStencil8)})
    {
        mtl::TextureDescriptor descriptor = mtl::TextureDescriptor::Texture2D(
            TextureDescriptorClass(), format, surface->targetWidth, surface->targetHeight, false);
        // Metal wants one sample count for all attachments of a pass, so these follow the
        // multisample colour texture.
        if (surface->msaaSamples > 1)
        {
            descriptor.SetTextureType(mtl::kTextureType2DMultisample);
            descriptor.SetSampleCount(uint64_t(surface->msaaSamples));
        }
        (format == mtl::kPixelFormatDepth32Float ? surface->depthTexture : surface->stencilTexture) =
            surface->device.NewTexture(descriptor);
    }
}

// Run again after the textures are remade, or the engine keeps wrappers round the old ones. The
// multisample texture is preferred as the engine's colour buffer, then the offscreen one. With
// multisampling alone, targetColorTexture is empty here and its place is taken by the drawable's
// texture at the frame's start.
void WrapBuffersForEngineMTL(ZelvoDisplaySurfaceMTL* surface)
{
    RenderThreadBorrow borrow;
    const MetalSurfaceSize target = TargetSize(*surface);
    const MetalSurfaceSize system = SystemSize(*surface);
    if (surface->targetAAColorTexture)
        surface->engineColorBuffer = WrapColorTextureMTL(AsMetal(surface->engineColorBuffer),
                                                         surface->targetAAColorTexture, surface->targetColorTexture,
                                                         target);
    else if (surface->targetColorTexture)
        surface->engineColorBuffer =
            WrapColorTextureMTL(AsMetal(surface->engineColorBuffer), surface->targetColorTexture, mtl::Texture(), target);
    else
    {
        // The engine will draw onto the drawable, which is there only during a frame. An empty
        // surface of the screen's size stands in until BeginDisplayFrameMTL wraps the real
        // texture.
        DestroyWrapper(surface->engineColorBuffer);
        surface->engineColorBuffer = CreateEmptySurfaceMTL(true, system);
    }
    surface->engineDepthBuffer =
        WrapDepthTextureMTL(AsMetal(surface->engineDepthBuffer), surface->depthTexture, surface->stencilTexture, target);
    // The system pair exists only beside an offscreen colour texture. Otherwise both fields stay
    // null, and the engine pair is what reaches the screen.
    DestroyWrapper(surface->systemColorBuffer);
    DestroyWrapper(surface->systemDepthBuffer);
    if (surface->targetColorTexture)
    {
        surface->systemColorBuffer = CreateEmptySurfaceMTL(true, system);
        surface->systemDepthBuffer = CreatePlaceholderSurface(false, system);
    }
}

// Only the wrappers go. The textures stay in the record until their own Destroy functions run.
void ReleaseEngineWrappersMTL(ZelvoDisplaySurfaceMTL* surface)
{
    RenderThreadBorrow borrow;
    DestroyWrapper(surface->engineColorBuffer);
    DestroyWrapper(surface->systemColorBuffer);
    DestroyWrapper(surface->engineDepthBuffer);
    DestroyWrapper(surface->systemDepthBuffer);
}

void BindMainBuffersForFrameMTL()
{
    ZelvoDisplaySurfaceMTL* surface = MainSurface();
    if (surface == nullptr)
        return;
    RenderThreadBorrow borrow;
    // The number moves on only when there is a main surface to draw to.
    const int32_t frame = ++g_FrameCounter;
    // Colour and depth are taken from the same pair: if either engine wrapper is missing, both
    // come from the system pair. The same choice is made at the frame's start and for a
    // screenshot.
    const bool engine = surface->engineColorBuffer != nullptr && surface->engineDepthBuffer != nullptr;
    StartFrameMTL(AsMetal(engine ? surface->engineColorBuffer : surface->systemColorBuffer),
                  AsMetal(engine ? surface->engineDepthBuffer : surface->systemDepthBuffer), frame);
}

void BeginDisplayFrameMTL(ZelvoDisplaySurfaceMTL* surface)
{
    if (surface == nullptr || surface->layer == nullptr)
        return;
    RenderThreadBorrow borrow;
    surface->drawable = surface->layer->NextDrawable();
    // Without a drawable the wrappers stay as they were, and PresentScreenMTL later finds nothing
    // to present.
    if (!surface->drawable)
        return;
    surface->screenColorTexture = surface->drawable.GetTexture();
    // The drawable's texture goes to one of three places: behind the system colour buffer when the
    // engine renders offscreen, beside the multisample texture when only that one exists, or
    // directly behind the engine's colour buffer.
    if (surface->targetColorTexture)
        surface->systemColorBuffer =
            WrapColorTextureMTL(AsMetal(surface->systemColorBuffer), surface->screenColorTexture, mtl::Texture(),
                                SystemSize(*surface));
    else if (surface->targetAAColorTexture)
        surface->engineColorBuffer = WrapColorTextureMTL(AsMetal(surface->engineColorBuffer),
                                                         surface->targetAAColorTexture, surface->screenColorTexture,
                                                         TargetSize(*surface));
    else
        surface->engineColorBuffer = WrapColorTextureMTL(AsMetal(surface->engineColorBuffer),
                                                         surface->screenColorTexture, mtl::Texture(),
                                                         TargetSize(*surface));
    const bool engine = surface->engineColorBuffer != nullptr && surface->engineDepthBuffer != nullptr;
    // Wrapping may have returned another surface than the one BindMainBuffersForFrameMTL passed
    // on, so the device is told again.
    SetBackBufferMTL(AsMetal(engine ? surface->engineColorBuffer : surface->systemColorBuffer),
                     AsMetal(engine ? surface->engineDepthBuffer : surface->systemDepthBuffer));
}

// Call it after PresentScreenMTL, which needs the drawable. Metal layers have a small pool of
// drawables, and one held too long can make the next request wait.
void EndDisplayFrameMTL(ZelvoDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return;
    RenderThreadBorrow borrow;
    surface->screenColorTexture = mtl::Texture();
    surface->drawable = mtl::Drawable();
}

// What the layer refused during the frame, told once for each kind; the list starts again each frame.
void TellValidationErrors()
{
    // Messages are compared by their whole text and remembered for the life of the process.
    static std::set<std::string> s_Told;
    for (const std::string& error : g_Device.ValidationErrors())
        if (s_Told.insert(error).second)
            ConsolePrintf("Metal: %s\n", error.c_str());
    g_Device.ClearValidationErrors();
}

void FinishFrameMTL()
{
    // The render thread records into the frame's command buffer: committed once it has replayed the frame.
    RenderThreadBorrow borrow;
    mtl::CommandBuffer buffer = TakeCommandBufferMTL();
    // Comes before the test for a buffer, so the list is emptied even in a frame that recorded
    // nothing.
    TellValidationErrors();
    if (!buffer)
        return;
    // The number is copied into the handler, which may run after the next frame has begun: frame 7
    // still reports 7 when the counter is at 8. Metal takes completed handlers only before the
    // commit.
    const int32_t frame = g_FrameCounter.load();
    buffer.AddCompletedHandler([frame](mtl::CommandBuffer&) { FrameCompletedMTL(frame); });
    buffer.Commit();
}

void PreparePresentMTL(ZelvoDisplaySurfaceMTL* surface)
{
    // With views over the frame, the presenter reads the shot once it has drawn them.
    if (surface->screenshotAllowed != 0 && IsScreenshotRequested() &&
        !ViewPresenter::Instance().TakesScreenshotOf(surface->layer))
    {
        // The render target is set to the buffers the engine drew into, so the shot is taken of
        // those, at the target's size when the engine renders offscreen.
        const bool engine = surface->engineColorBuffer != nullptr && surface->engineDepthBuffer != nullptr;
        SetRenderTargetMTL(AsMetal(engine ? surface->engineColorBuffer : surface->systemColorBuffer),
                           AsMetal(engine ? surface->engineDepthBuffer : surface->systemDepthBuffer));
        CaptureScreenshot();
    }
    // The engine's image is already bound for the drawable, so the delegate only has to be told.
    if (!surface->targetColorTexture)
    {
        if (RenderPluginDelegate* delegate = GetRenderDelegate())
            delegate->OnFrameResolved();
        return;
    }
    // WrapBuffersForEngineMTL makes both system wrappers whenever the offscreen texture exists, so
    // a stop here means the textures changed without a new wrap.
    SHELL_ABORT_UNLESS(surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0, kMetalHelperFile, 203);
    SetBackBufferMTL(AsMetal(surface->systemColorBuffer), AsMetal(surface->systemDepthBuffer));
    SetRenderTargetMTL(AsMetal(surface->systemColorBuffer), AsMetal(surface->systemDepthBuffer));
    // Scaling the offscreen image onto the drawable samples it as a texture, which this device
    // does not yet draw: the frame shows the target's clear of the drawable.
    static bool s_Told = false;
    if (!s_Told)
    {
        s_Told = true;
        ConsolePrintf("Metal: an offscreen target of another size is not scaled onto the screen yet\n");
    }
    EndRenderEncodingMTL();
    if (RenderPluginDelegate* delegate = GetRenderDelegate())
        delegate->OnFrameResolved();
}

// Only adds the present to the current command buffer, so it must come before FinishFrameMTL takes
// that buffer and before EndDisplayFrameMTL clears the drawable.
void PresentScreenMTL(ZelvoDisplaySurfaceMTL* surface)
{
    if (surface->drawable)
        GetCurrentCommandBufferMTL().PresentDrawable(surface->drawable);
}

bool PresentLastFrameAgainMTL(ZelvoDisplaySurfaceMTL* surface)
{
    if (surface == nullptr || surface->layer == nullptr)
        return false;
    RenderThreadBorrow borrow;
    // The device is the one CreateScreenBuffersMTL gave the layer.
    return mtl::PresentLastDrawableAgain(surface->layer->GetDevice(), *surface->layer);
}
