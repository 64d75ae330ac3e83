#include "Classes/UI/ViewPresenter.h"

#include <GLES2/gl2.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "Classes/EngineEntryPoints.h"
#include "Classes/UI/ModalPanelView.h"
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
#include "Runtime/Screenshot/Screenshot.h"
#include "Runtime/Settings/TimeManager.h"

namespace viewpresenter_detail
{
struct DisplayViews
{
    ViewSceneBuilder builder;
    // Gathered on the main thread; with a render thread handed over through pending.
    ViewScene gathered;
    std::mutex mutex;
    ViewScene pending;
    bool pendingFresh = false;
    ViewScene drawing;
    ViewRendererGLES renderer;
    ViewBackdropGLES backdrop;
    // Whether the frame presented last had views over it (a paused repaint then takes them away);
    // set by the thread that presents.
    std::atomic<bool> shownViews{false};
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
    std::unique_ptr<DisplayViews>& views = m_Displays->views[&display];
    if (!views)
        views = std::make_unique<DisplayViews>();
    return *views;
}

void ViewPresenter::AdvanceClock()
{
    // Fixed steps follow the engine's, so that a scripted run draws the same every time.
    const TimeManager* time = GetTimeManager();
    if (time != nullptr && time->IsFixedDeltaMode())
        m_Clock += time->GetFixedDeltaStep();
    else if (uikit::Application* application = uikit::Application::Shared())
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
    views.builder.Build(*window, display.GetView(), width, height, m_Clock, views.gathered);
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
    AdvanceClock();
    HandOverToRenderThread();
}

void ViewPresenter::HandOverToRenderThread()
{
    DisplayManager::Instance().EnumerateDisplays([this](DisplayConnection& display) {
        DisplayViews& views = ViewsOf(display);
        Gather(display, views);
        std::lock_guard<std::mutex> lock(views.mutex);
        views.pending.quads.swap(views.gathered.quads);
        views.pending.width = views.gathered.width;
        views.pending.height = views.gathered.height;
        views.pendingFresh = true;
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
    if (ViewsDrawnOnRenderThread())
    {
        std::lock_guard<std::mutex> lock(views.mutex);
        if (views.pendingFresh)
        {
            views.drawing.quads.swap(views.pending.quads);
            views.drawing.width = views.pending.width;
            views.drawing.height = views.pending.height;
            views.pendingFresh = false;
        }
        scene = &views.drawing;
    }
    else
    {
        if (&display == DisplayManager::Instance().GetMainDisplay() && !m_Displays->repainting)
            AdvanceClock();
        Gather(display, views);
    }
    views.shownViews = !scene->IsEmpty();
    // Nothing shows and nothing is left from a frame before: not a single GL call.
    if (scene->IsEmpty() && views.renderer.GetTextureCount() == 0)
        return;
    CurrentContextGuard guard(display.GetSurfaceGLES()->context.get());
    if (!scene->IsEmpty() && !m_Displays->repainting && (scene->width == width && scene->height == height))
        views.backdrop.Save(framebuffer, width, height);
    if (scene->width == width && scene->height == height)
        views.renderer.Draw(*scene, framebuffer);
    else
        views.renderer.Draw(ViewScene(), framebuffer);
    InvalidateGraphicsState();
}

void ViewPresenter::GatherForMetal(DisplayConnection& display)
{
    m_Displays->metal.screenshotLayer = nullptr;
    if (&display == DisplayManager::Instance().GetMainDisplay())
        AdvanceClock();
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
        AdvanceClock();
        // The layer's last drawable is the engine's frame as it was, without the views.
        return HandOverToMetal(*main) && PresentLastFrameAgainMTL(surface);
    }
    uint32_t framebuffer = 0;
    int width = 0;
    int height = 0;
    if (!EngineTarget(*main, framebuffer, width, height))
        return false;
    DisplayViews& views = ViewsOf(*main);
    if (!views.backdrop.IsSaved())
        return false;
    AdvanceClock();
    Gather(*main, views);
    // Views that have gone leave with one more repaint.
    if (views.gathered.IsEmpty() && !views.shownViews)
        return false;
    {
        CurrentContextGuard guard(main->GetSurfaceGLES()->context.get());
        const bool restored = views.backdrop.Restore(framebuffer, width, height);
        InvalidateGraphicsState();
        if (!restored)
            return false;
    }
    if (ViewsDrawnOnRenderThread())
        HandOverToRenderThread();
    m_Displays->repainting = true;
    DisplayManager::Instance().Present();
    m_Displays->repainting = false;
    return true;
}

void ViewPresenter::ForgetDisplay(DisplayConnection& display)
{
    auto found = m_Displays->views.find(&display);
    if (found == m_Displays->views.end())
        return;
    const ZelvoDisplaySurfaceGLES* surface = display.GetSurfaceMTL() == nullptr ? display.GetSurfaceGLES() : nullptr;
    if (surface != nullptr && surface->context != nullptr)
    {
        CurrentContextGuard guard(surface->context.get());
        found->second->renderer.Release();
        found->second->backdrop.Release();
    }
    m_Displays->views.erase(found);
}
