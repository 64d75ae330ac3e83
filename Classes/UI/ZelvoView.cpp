/*
 * Turns layout and rotation into size reports and rebuilds of the main display's surface.
 * LayoutSubviews notes a size change in m_RecreateView, DidRotate or RecreateGLESSurfaceIfNeeded
 * acts on it later, and RecreateGLESSurface clears it. For a rotation, WillRotateTo has to come
 * before the layout, so that the new size is reported with the new orientation. The layer factory
 * is a single choice shared by all rendering views, and the last call of InitializeForAPI decides
 * it.
 */
#include "Classes/GLESContextHooks.h"
#include "Classes/UI/ZelvoView.h"

#include "Classes/EngineCalls.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/RenderingAPIChoice.h"
#include "Classes/ShellState.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/OrientationRules.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/Screen.h"

namespace
{
uikit::LayerFactory g_LayerClass = nullptr;
}

uikit::LayerFactory ZelvoRenderingView::GetLayerFactory() const
{
    return g_LayerClass != nullptr ? g_LayerClass : uikit::View::GetLayerFactory();
}

void ZelvoRenderingView::InitializeForAPI(int api)
{
    if (api == kAPIOpenGLES2 || api == kAPIOpenGLES3)
        g_LayerClass = &gles::DrawableLayer::Make;
    else if (api == kAPIMetal)
        g_LayerClass = &mtl::MetalLayer::Make;
    else
        g_LayerClass = nullptr;
}

uikit::LayerFactory ZelvoRenderingView::GetLayerClass() { return g_LayerClass; }

ZelvoView::ZelvoView(uikit::Rect frame, double scale) : ZelvoRenderingView(frame)
{
    SetMultipleTouchEnabled(true);
    SetExclusiveTouch(true);
    SetContentScaleFactor(scale);
    // Needs the scale set above, since pixels are computed from it. Recording the size here also
    // means that a first layout with the same bounds does not ask for a rebuild.
    OnUpdateSurfaceSize(frame.GetSize());
}

std::unique_ptr<ZelvoView> ZelvoView::InitFromMainScreen()
{
    const uikit::Screen& screen = uikit::Screen::Main();
    return std::make_unique<ZelvoView>(screen.GetBounds(), screen.GetNativeScale());
}

void ZelvoView::OnUpdateSurfaceSize(uikit::Size size)
{
    m_SurfaceSize = size;
    const double scale = GetContentScaleFactor();
    // Points times scale, so 375 points at scale 2 give 750 pixels. The cast to int cuts off the
    // fraction; going through float first rounds a product such as 1079.9999999999998 to 1080,
    // where a direct cast would give 1079.
    const int width = static_cast<int>(static_cast<float>(scale * size.width));
    const int height = static_cast<int>(static_cast<float>(scale * size.height));
    SetMainViewSurfaceSize(width, height, ConvertToEngineOrientation(m_CurrentOrientation).orientation);
}

void ZelvoView::LayoutSubviews()
{
    const uikit::Size bounds = GetBounds().GetSize();
    // Has to be compared before OnUpdateSurfaceSize overwrites m_SurfaceSize. The flag is only
    // ever set here, so a second layout with unchanged bounds does not lose a change that is still
    // waiting.
    if (bounds.width != m_SurfaceSize.width || bounds.height != m_SurfaceSize.height)
        m_RecreateView = true;
    OnUpdateSurfaceSize(bounds);
}

void ZelvoView::TouchesBegan(const uikit::TouchList& touches, const uikit::TouchEvent& event)
{
    TouchInput::ProcessTouchEvents(touches, event);
}

void ZelvoView::TouchesMoved(const uikit::TouchList& touches, const uikit::TouchEvent& event)
{
    TouchInput::ProcessTouchEvents(touches, event);
}

void ZelvoView::TouchesEnded(const uikit::TouchList& touches, const uikit::TouchEvent& event)
{
    TouchInput::ProcessTouchEvents(touches, event);
}

void ZelvoView::TouchesCancelled(const uikit::TouchList& touches, const uikit::TouchEvent& event)
{
    TouchInput::ProcessTouchEvents(touches, event);
}

void ZelvoView::WillRotateTo(int orientation)
{
    // Stored before anyone is told, so that the delegate and the observers already read the new
    // value from ContentOrientation.
    m_CurrentOrientation = orientation;
    if (RenderPluginDelegate* delegate = GetRenderDelegate())
        delegate->OnOrientationChange(orientation);
    uikit::NotificationCenter::Default().Post("kZelvoViewWillRotate", this);
}

void ZelvoView::DidRotate()
{
    // Set only if the layout found other bounds; a half turn keeps the size and so keeps the
    // surface.
    if (m_RecreateView)
    {
        RecreateGLESSurface();
        ZelvoAppController* controller = GetAppController();
        // RecreateGLESSurface has already repainted once, but with presenting suppressed. This
        // repaint runs with the flag cleared again.
        if (GetShellState().engineReady && controller != nullptr && !controller->GetEngine().IsEnginePaused())
            controller->RepaintFrame(false);
    }
    uikit::NotificationCenter::Default().Post("kZelvoViewDidRotate", this);
}

void ZelvoView::RecreateGLESSurfaceIfNeeded()
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    const ZelvoDisplaySurfaceBase* surface = main != nullptr ? main->GetSurface() : nullptr;
    // A missing surface or a waiting layout change is enough for a rebuild, whatever the
    // comparisons below find.
    bool differs = m_RecreateView || surface == nullptr;
    if (surface != nullptr)
    {
        int requestedWidth = 0, requestedHeight = 0, viewWidth = 0, viewHeight = 0;
        GetRequestedRenderingSize(&requestedWidth, &requestedHeight);
        GetMainViewSurfaceSize(&viewWidth, &viewHeight);
        // The target size is what the engine renders at and the system size is the view in pixels,
        // so each is compared with its own source. A 750 wide view rendered at 375 matches when
        // targetWidth is 375 and systemWidth is 750.
        differs = differs || (surface->use32bitColor != 0) != Use32BitDisplayBuffer() ||
                  (surface->use24bitDepth != 0) != Use24BitDepthBuffer() ||
                  static_cast<int>(surface->targetWidth) != requestedWidth ||
                  static_cast<int>(surface->targetHeight) != requestedHeight ||
                  static_cast<int>(surface->systemWidth) != viewWidth ||
                  static_cast<int>(surface->systemHeight) != viewHeight;
        // Compared only where multisampling exists; elsewhere a requested sample count could
        // differ from the surface's on every check and rebuild it each time.
        if (GetGLESCapabilities().multisampleSupported)
            differs = differs || surface->msaaSamples != GetDisplayMSAASamples(0);
    }
    if (differs)
        RecreateGLESSurface();
}

void ZelvoView::RecreateGLESSurface()
{
    ShellState& state = GetShellState();
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    if (state.graphicsInitialized && main != nullptr)
    {
        RenderingSurfaceParams params;
        params.msaaSampleCount = GetDisplayMSAASamples(0);
        GetRequestedRenderingSize(&params.renderW, &params.renderH);
        params.use32bitColor = Use32BitDisplayBuffer();
        params.use24bitDepth = Use24BitDepthBuffer();
        params.useCVTextureCache = false;
        RenderPluginDelegate* delegate = GetRenderDelegate();
        // The delegate gets the parameters by pointer before they are used, so what it changes
        // there goes into the rebuild.
        if (delegate != nullptr)
            delegate->OnBeforeMainDisplaySurfaceRecreate(&params);
        main->RecreateSurface(params);
        // The rebuild may have replaced the engine's buffers, so the back buffer must point at the
        // current ones before anything is repainted.
        if (ZelvoDisplaySurfaceBase* surface = main->GetSurface())
            SetBackBufferSurfaces(surface->engineColorBuffer, surface->engineDepthBuffer);
        if (delegate != nullptr)
            delegate->OnAfterMainDisplaySurfaceRecreate();
        ZelvoAppController* controller = GetAppController();
        if (state.engineReady && controller != nullptr)
        {
            // Covers the repaint into the new buffers. The wait for the render thread has to come
            // before the flag is cleared, or that thread could still be busy with this frame when
            // presenting is allowed again. A paused engine gets no repaint, only the wait.
            state.presentSuppressed = true;
            if (!controller->GetEngine().IsEnginePaused())
                controller->RepaintFrame(false);
            WaitForRenderThread();
            state.presentSuppressed = false;
        }
    }
    m_RecreateView = false;
}
