#include "Classes/UI/ViewPresenter.h"

#include <GLES2/gl2.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "Classes/EngineEntryPoints.h"
#include "Classes/UI/ModalPanelView.h"
#include "Classes/UI/SceneCover.h"
#include "Classes/UI/ViewBackdropGLES.h"
#include "Classes/UI/ViewRendererGLES.h"
#include "Classes/UI/ViewSceneBuilder.h"
#include "Classes/Zelvo/DisplayConnection.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Classes/Zelvo/MetalHelper.h"
#include "Platform/GLES/Context.h"
#include "Platform/Metal/GL/ExecutingBackend.h"
#include "Platform/UIKit/Application.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Screenshot/Screenshot.h"

namespace viewpresenter_detail
{
// What a present does with the engine's frame under the views, decided on the main thread.
enum class Backdrop
{
    // A paused repaint: the frame kept before is drawn again.
    kLeave,
    // An engine frame while the engine is paused: a paused repaint shows it again later.
    kKeep,
    // An engine frame of a running engine: the one kept before is out of date.
    kForget,
};

struct DisplayViews
{
    // The main thread's.
    ViewSceneBuilder builder;
    ViewScene gathered;
    // With a render thread, what the main thread hands over to it.
    std::mutex mutex;
    ViewScene pending;
    Backdrop pendingBackdrop = Backdrop::kLeave;
    bool pendingFresh = false;
    bool pendingHides = false;
    // The main thread's: whether the scene it handed over last hides the whole frame.
    bool handedHides = false;
    // The thread that presents (the render thread's when there is one).
    ViewScene drawing;
    ViewRendererGLES renderer;
    ViewBackdropGLES backdrop;
    // Whether the frame presented last had views over it (a paused repaint then takes them away);
    // set by the thread that presents.
    std::atomic<bool> shownViews{false};
    // Without a render thread: whether the views hid the engine's frame to come, which is then not
    // drawn (nor kept for a paused repaint).
    bool frameHidden = false;
};

bool ViewsDrawnOnRenderThread() { return GetGfxThreadingMode() == kGfxThreadingModeThreaded; }

// The pending screenshot from the framebuffer the views were just drawn into.
void CaptureScreenshotOver(unsigned framebuffer, int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    CaptureScreenshotFromPixels(pixels.data(), width, height);
}

// The framebuffer the engine rendered the display's frame into, and its size.
bool EngineTarget(const DisplayConnection& display, uint32_t& framebuffer, int& width, int& height)
{
    const ZelvoDisplaySurfaceGLES* surface = display.GetSurfaceMTL() == nullptr ? display.GetSurfaceGLES() : nullptr;
    if (surface == nullptr || surface->context == nullptr || surface->systemFB == 0)
        return false;
    framebuffer = EngineFramebufferGLES(*surface);
    const bool separate = surface->msaaFB != 0 || surface->targetFB != 0;
    width = static_cast<int>(separate ? surface->targetWidth : surface->systemWidth);
    height = static_cast<int>(separate ? surface->targetHeight : surface->systemHeight);
    return width > 0 && height > 0;
}
}  // namespace viewpresenter_detail

using namespace viewpresenter_detail;

// A scene on its way to a layer's next drawable, and whether the frame's screenshot is taken
// from that drawable once the views are drawn over it.
struct MetalHandOver
{
    ViewScene scene;
    bool screenshot = false;
};

// What the Metal device's drawables get drawn over them: scenes handed over by the layer they go
// to, drawn when the device presents (on whichever thread replays its commands).
struct MetalViews
{
    std::mutex mutex;
    std::map<const mtl::MetalLayer*, MetalHandOver> pending;
    // The main thread's: whether the layer's last scene handed over had anything, and the layer
    // whose drawable this frame's screenshot is taken from.
    std::map<const mtl::MetalLayer*, bool> handedViews;
    const mtl::MetalLayer* screenshotLayer = nullptr;
    // The overlay's own, on the replaying thread.
    ViewScene drawing;
    ViewRendererGLES renderer;
};

struct ViewPresenter::Displays
{
    MetalViews metal;
    // Grown on the main thread as displays are first gathered, looked up on the render thread as
    // they present, emptied of a display as it goes: every use holds viewsMutex. An entry, once
    // made, stays where it is until its display goes, and its fields say which thread uses them.
    std::mutex viewsMutex;
    std::map<const DisplayConnection*, std::unique_ptr<DisplayViews>> views;
    // The alert or sheet on screen, in front of the main display's window.
    std::unique_ptr<ModalPanelView> panels;
    // The paused repaint draws the kept frame: it is not kept again.
    bool repainting = false;
};

ViewPresenter& ViewPresenter::Instance()
{
    // Never destroyed: displays that go at exit, after the statics, still find it.
    static ViewPresenter* presenter = new ViewPresenter();
    return *presenter;
}

ViewPresenter::ViewPresenter() : m_Displays(std::make_unique<Displays>())
{
    mtl::SetPresentOverlay([this](mtl::MetalLayer& layer, unsigned framebuffer, int width, int height) {
        DrawOverMetalDrawable(layer, framebuffer, width, height);
    });
}

ViewPresenter::~ViewPresenter() { mtl::SetPresentOverlay(nullptr); }

DisplayViews& ViewPresenter::ViewsOf(DisplayConnection& display)
{
    std::lock_guard<std::mutex> lock(m_Displays->viewsMutex);
    std::unique_ptr<DisplayViews>& views = m_Displays->views[&display];
    if (!views)
        views = std::make_unique<DisplayViews>();
    return *views;
}

void ViewPresenter::ReadClock()
{
    // One clock with the media and the page timers: headless, and with a fixed step, the run loop's
    // moves with the player's frames, so that a scripted run draws the same every time.
    if (uikit::Application* application = uikit::Application::Shared())
        m_Clock = application->GetRunLoop().Now();
}

void ViewPresenter::Gather(DisplayConnection& display, DisplayViews& views)
{
    uint32_t framebuffer = 0;
    int width = 0;
    int height = 0;
    uikit::Window* window = display.GetWindow();
    if (window == nullptr || !EngineTarget(display, framebuffer, width, height))
    {
        views.gathered.Clear();
        return;
    }
    ReadClock();
    views.builder.Build(*window, display.GetView(), width, height, m_Clock, views.gathered);
}

Backdrop ViewPresenter::BackdropOfThisPresent() const
{
    if (m_Displays->repainting)
        return Backdrop::kLeave;
    return IsEnginePaused() ? Backdrop::kKeep : Backdrop::kForget;
}

void ViewPresenter::FollowPanels()
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    uikit::Window* window = main != nullptr ? main->GetWindow() : nullptr;
    if (window == nullptr)
        return;
    if (!m_Displays->panels)
        m_Displays->panels = std::make_unique<ModalPanelView>();
    m_Displays->panels->Follow(*window);
}

const ModalPanelView* ViewPresenter::GetPanels() const { return m_Displays->panels.get(); }

bool ViewPresenter::PressBack() { return m_Displays->panels && m_Displays->panels->PressBack(); }

void ViewPresenter::GatherForRenderThread()
{
    if (!m_Enabled)
        return;
    HandOverToRenderThread();
}

void ViewPresenter::HandOverToRenderThread()
{
    const Backdrop backdrop = BackdropOfThisPresent();
    DisplayManager::Instance().EnumerateDisplays([this, backdrop](DisplayConnection& display) {
        DisplayViews& views = ViewsOf(display);
        Gather(display, views);
        views.handedHides = HidesWholeTarget(views.gathered);
        std::lock_guard<std::mutex> lock(views.mutex);
        views.pending.quads.swap(views.gathered.quads);
        views.pending.width = views.gathered.width;
        views.pending.height = views.gathered.height;
        views.pendingBackdrop = backdrop;
        views.pendingFresh = true;
        views.pendingHides = views.handedHides;
    });
}

void ViewPresenter::DrawBeforePresent(DisplayConnection& display)
{
    uint32_t framebuffer = 0;
    int width = 0;
    int height = 0;
    if (!m_Enabled || !EngineTarget(display, framebuffer, width, height))
        return;
    DisplayViews& views = ViewsOf(display);
    ViewScene* scene = &views.gathered;
    Backdrop backdrop = Backdrop::kLeave;
    bool frameHidden = false;
    if (ViewsDrawnOnRenderThread())
    {
        std::lock_guard<std::mutex> lock(views.mutex);
        if (views.pendingFresh)
        {
            views.drawing.quads.swap(views.pending.quads);
            views.drawing.width = views.pending.width;
            views.drawing.height = views.pending.height;
            backdrop = views.pendingBackdrop;
            frameHidden = views.pendingHides;
            views.pendingFresh = false;
        }
        scene = &views.drawing;
    }
    else
    {
        backdrop = BackdropOfThisPresent();
        frameHidden = views.frameHidden;
        Gather(display, views);
    }
    views.shownViews = !scene->IsEmpty();
    const bool fits = scene->width == width && scene->height == height;
    // The engine's frame is kept only where a paused repaint may need it: copying it stalls the
    // renderer until the frame is done. A frame the views hid was not drawn, so there is none.
    const bool keep = backdrop == Backdrop::kKeep && !scene->IsEmpty() && fits && !frameHidden;
    if (backdrop != Backdrop::kLeave && !keep)
        views.backdrop.Forget();
    // Nothing shows and nothing is left from a frame before: not a single GL call.
    if (scene->IsEmpty() && views.renderer.GetTextureCount() == 0)
        return;
    CurrentContextGuard guard(display.GetSurfaceGLES()->context.get());
    // A frame not drawn may still owe its framebuffer what binding it does (a discard made as a
    // clear): it is done before the views go on, as the cameras' first draw would have.
    if (frameHidden)
        InvalidateGraphicsState();
    if (keep)
        views.backdrop.Save(framebuffer, width, height);
    if (fits)
        views.renderer.Draw(*scene, framebuffer);
    else
        views.renderer.Draw(ViewScene(), framebuffer);
    InvalidateGraphicsState();
}

bool ViewPresenter::HidesEngineFrame()
{
    if (!m_Enabled)
        return false;
    bool displays = false;
    bool hidden = true;
    DisplayManager::Instance().EnumerateDisplays([this, &displays, &hidden](DisplayConnection& display) {
        displays = true;
        const bool hides = HidesFrameOf(display);
        hidden = hidden && hides;
    });
    return displays && hidden;
}

bool ViewPresenter::HidesFrameOf(DisplayConnection& display)
{
    // Under Metal the views are gathered as the display presents: its frame is always drawn.
    if (display.GetSurfaceMTL() != nullptr)
        return false;
    DisplayViews& views = ViewsOf(display);
    // With a render thread, the views drawn over the frame are those handed over at its start.
    if (ViewsDrawnOnRenderThread())
        return views.handedHides;
    // Only views that showed over the last frame are gathered again here: a frame without views
    // costs nothing more, and one where a covering view first shows is drawn under it.
    views.frameHidden = false;
    if (!views.shownViews)
        return false;
    Gather(display, views);
    views.frameHidden = HidesWholeTarget(views.gathered);
    return views.frameHidden;
}

void ViewPresenter::GatherForMetal(DisplayConnection& display)
{
    m_Displays->metal.screenshotLayer = nullptr;
    HandOverToMetal(display);
}

bool ViewPresenter::TakesScreenshotOf(const mtl::MetalLayer* layer) const
{
    return layer != nullptr && m_Displays->metal.screenshotLayer == layer;
}

bool ViewPresenter::HandOverToMetal(DisplayConnection& display)
{
    const ZelvoDisplaySurfaceMTL* surface = display.GetSurfaceMTL();
    uikit::Window* window = display.GetWindow();
    if (!m_Enabled || surface == nullptr || surface->layer == nullptr || window == nullptr)
        return false;
    DisplayViews& views = ViewsOf(display);
    ReadClock();
    views.builder.Build(*window, display.GetView(), static_cast<int>(surface->systemWidth),
                        static_cast<int>(surface->systemHeight), m_Clock, views.gathered);
    MetalViews& metal = m_Displays->metal;
    // Nothing to hand over, and the last frame's was nothing too: the drawable is left alone.
    bool& handedViews = metal.handedViews[surface->layer];
    if (views.gathered.IsEmpty() && !handedViews)
        return false;
    handedViews = !views.gathered.IsEmpty();
    // The device's copy of the frame lacks the views: the shot is read once they are drawn.
    const bool screenshot = handedViews && surface->screenshotAllowed != 0 && IsScreenshotRequested();
    if (screenshot)
        metal.screenshotLayer = surface->layer;
    std::lock_guard<std::mutex> lock(metal.mutex);
    MetalHandOver& pending = metal.pending[surface->layer];
    pending.scene.quads.swap(views.gathered.quads);
    pending.scene.width = views.gathered.width;
    pending.scene.height = views.gathered.height;
    pending.screenshot = screenshot;
    return true;
}

void ViewPresenter::DrawOverMetalDrawable(mtl::MetalLayer& layer, unsigned framebuffer, int width, int height)
{
    MetalViews& metal = m_Displays->metal;
    bool screenshot = false;
    {
        std::lock_guard<std::mutex> lock(metal.mutex);
        auto found = metal.pending.find(&layer);
        if (found == metal.pending.end())
            return;
        ViewScene& scene = found->second.scene;
        metal.drawing.quads.swap(scene.quads);
        metal.drawing.width = scene.width;
        metal.drawing.height = scene.height;
        scene.Clear();
        screenshot = found->second.screenshot;
        found->second.screenshot = false;
    }
    if (metal.drawing.width == width && metal.drawing.height == height)
        metal.renderer.Draw(metal.drawing, framebuffer);
    else
        metal.renderer.Draw(ViewScene(), framebuffer);
    if (screenshot)
        CaptureScreenshotOver(framebuffer, width, height);
}

bool ViewPresenter::RepaintPausedFrame()
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    if (!m_Enabled || main == nullptr)
        return false;
    if (ZelvoDisplaySurfaceMTL* surface = main->GetSurfaceMTL())
    {
        // The layer's last drawable is the engine's frame as it was, without the views.
        return HandOverToMetal(*main) && PresentLastFrameAgainMTL(surface);
    }
    uint32_t framebuffer = 0;
    int width = 0;
    int height = 0;
    if (!EngineTarget(*main, framebuffer, width, height))
        return false;
    DisplayViews& views = ViewsOf(*main);
    Gather(*main, views);
    // Views that have gone leave with one more repaint.
    if (views.gathered.IsEmpty() && !views.shownViews)
        return false;
    if (!views.backdrop.IsSaved())
        return PresentEngineFrameUnderViews();
    {
        CurrentContextGuard guard(main->GetSurfaceGLES()->context.get());
        const bool restored = views.backdrop.Restore(framebuffer, width, height);
        InvalidateGraphicsState();
        if (!restored)
            return false;
    }
    m_Displays->repainting = true;
    if (ViewsDrawnOnRenderThread())
        HandOverToRenderThread();
    DisplayManager::Instance().Present();
    m_Displays->repainting = false;
    return true;
}

bool ViewPresenter::PresentEngineFrameUnderViews()
{
    // The engine paused between two frames, after the last one was presented with the views drawn
    // into it: it renders that frame once more (nothing of a frame runs, only the drawing), which is
    // kept as it is presented under the views, for the repaints that follow.
    if (!IsGfxDeviceCreated())
        return false;
    DisplayManager& displays = DisplayManager::Instance();
    displays.PrepareFrameRendering();
    RenderFrame(true);
    displays.TeardownRendering();
    return true;
}

void ViewPresenter::ForgetDisplay(DisplayConnection& display)
{
    std::unique_ptr<DisplayViews> views;
    {
        std::lock_guard<std::mutex> lock(m_Displays->viewsMutex);
        auto found = m_Displays->views.find(&display);
        if (found == m_Displays->views.end())
            return;
        views = std::move(found->second);
        m_Displays->views.erase(found);
    }
    const ZelvoDisplaySurfaceGLES* surface = display.GetSurfaceMTL() == nullptr ? display.GetSurfaceGLES() : nullptr;
    if (surface != nullptr && surface->context != nullptr)
    {
        CurrentContextGuard guard(surface->context.get());
        views->renderer.Release();
        views->backdrop.Release();
    }
}
