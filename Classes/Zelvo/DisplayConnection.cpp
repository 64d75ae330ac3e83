/*
 * Holds the window, view and rendering surface of one screen from creation to teardown. CreateView
 * has to come before InitRendering, which takes the layer from the view and makes either a Metal
 * or an OpenGL ES record, never both. RecreateSurface calls InitRendering itself, then plans which
 * buffers to replace and rebuilds only those. Present shows the frame and afterwards carries out a
 * resolution change that RequestRenderingResolution has noted.
 */
#include "Classes/Zelvo/DisplayConnection.h"

#include "Classes/EngineEntryPoints.h"
#include "Classes/RenderingAPIChoice.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellState.h"
#include "Classes/UI/ViewPresenter.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/CopyBlitGLES.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Classes/Zelvo/MetalHelper.h"
#include "Classes/Zelvo/SurfaceRebuildRules.h"
#include "Platform/GLES/Context.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Window.h"

namespace
{
constexpr const char* kDisplayManagerFile = "Classes/Zelvo/DisplayManager";
}

ZelvoDisplaySurfaceGLES::ZelvoDisplaySurfaceGLES() = default;
ZelvoDisplaySurfaceGLES::~ZelvoDisplaySurfaceGLES() = default;

DisplayConnection::DisplayConnection(uikit::Screen* screen) : m_Screen(screen)
{
    // This machine's screens have one mode and nothing to compensate.
    screen->SetOverscanCompensation(2);
    // Stands until there is a view; from then on UpdateScreenSize takes the size from the view.
    m_ScreenSize = screen->GetCurrentModeSize();
}

DisplayConnection::~DisplayConnection()
{
    // Done first, while the view and surfaces still exist, so that the presenter does not keep a
    // display that is going away.
    ViewPresenter::Instance().ForgetDisplay(*this);
    if (m_SurfaceMTL)
    {
        ZelvoDisplaySurfaceMTL* surface = m_SurfaceMTL.get();
        DestroyScreenBuffersMTL(surface);
        DestroyOffscreenTargetMTL(surface);
        DestroyDepthBufferMTL(surface);
        ReleaseEngineWrappersMTL(surface);
        m_SurfaceMTL.reset();
    }
    if (m_Surface)
    {
        ZelvoDisplaySurfaceGLES* surface = m_Surface.get();
        DestroyScreenBuffersGLES(surface);
        DestroyOffscreenTargetGLES(surface);
        DestroyDepthBufferGLES(surface);
        ReleaseEngineWrappersGLES(surface);
        if (surface->copyBlitProgram != 0)
        {
            // glDeleteProgram works on the current context, so the surface's own is made current
            // for this block, before the record that holds it is released.
            CurrentContextGuard guard(surface->context.get());
            DeleteCopyBlitProgramGLES(surface->copyBlitProgram);
        }
        surface->layer = nullptr;
        m_Surface.reset();
    }
    // The main screen's view can come from the app controller and outlive this object, so it is
    // taken out of the window before the window is destroyed. In that case m_OwnedView is empty
    // and its reset does nothing.
    if (m_View != nullptr)
        m_View->RemoveFromSuperview();
    m_OwnedView.reset();
    m_Window.reset();
}

ZelvoDisplaySurfaceGLES* DisplayConnection::GetSurfaceGLES() const
{
    if (m_Surface && m_Surface->api == kAPIMetal)
        ReportShellAssertion("-[DisplayConnection surfaceGLES]", kDisplayManagerFile, 0, "_surface->api != apiMetal");
    return m_Surface.get();
}

bool DisplayConnection::HasScreenBuffers() const
{
    // A color format other than 0 marks built Metal buffers, a framebuffer name other than 0 built
    // OpenGL ES ones. RecreateSurface hands the answer to the rebuild plan.
    if (m_SurfaceMTL)
        return m_SurfaceMTL->colorFormat != 0;
    return m_Surface && m_Surface->systemFB != 0;
}

DisplayConnection* DisplayConnection::CreateView(bool asEngineView, bool showRightAway)
{
    // A repeated call keeps the window and view it finds and ignores both arguments, showRightAway
    // included.
    if (m_View != nullptr)
        return this;
    m_Window = std::make_unique<uikit::Window>(m_Screen->GetBounds());
    m_Window->SetScreen(m_Screen);
    if (m_Screen == &uikit::Screen::Main())
    {
        ZelvoAppController* controller = GetAppController();
        // On the main screen asEngineView plays no part: the app controller supplies the view, and
        // if it gives none, a ZelvoView owned here takes its place.
        m_View = controller != nullptr ? controller->InitZelvoView() : nullptr;
        if (m_View == nullptr)
        {
            ReportShellAssertion("-[DisplayConnection createView:showRightAway:]", kDisplayManagerFile, 92,
                                 "You MUST use ZelvoView subclass as zelvo view");
            m_OwnedView = std::make_unique<ZelvoView>(m_Screen->GetBounds(), m_Screen->GetNativeScale());
            m_View = m_OwnedView.get();
        }
    }
    else
    {
        // Only a rendering view has the layer of the chosen rendering interface, which
        // InitRendering looks for; a plain view keeps the default layer.
        if (asEngineView)
            m_OwnedView = std::make_unique<ZelvoRenderingView>(m_Screen->GetBounds());
        else
            m_OwnedView = std::make_unique<uikit::View>(m_Screen->GetBounds());
        m_View = m_OwnedView.get();
    }
    m_View->SetContentScaleFactor(m_Screen->GetNativeScale());
    UpdateScreenSize();
    if (showRightAway)
    {
        m_Window->AddSubview(m_View);
        m_Window->MakeKeyAndVisible();
    }
    return this;
}

void DisplayConnection::ShouldShowWindow(bool show)
{
    if (!m_Window)
        return;
    m_Window->SetHidden(!show);
    // A hidden window also lets go of its screen, and showing it again gives the screen back.
    m_Window->SetScreen(show ? m_Screen : nullptr);
}

void DisplayConnection::UpdateScreenSize()
{
    if (m_View == nullptr)
        return;
    const uikit::Size points = m_View->GetBounds().GetSize();
    const double scale = m_Screen->GetNativeScale();
    // Pixels, not points: a view of 375 by 667 points at scale 2 gives 750 by 1334.
    m_ScreenSize = uikit::Size{points.width * scale, points.height * scale};
}

void DisplayConnection::InitRendering()
{
    // An existing record is kept, so RecreateSurface can call this every time. Without a view
    // there is no layer to take, and nothing is made.
    if (m_Surface || m_SurfaceMTL || m_View == nullptr)
        return;
    if (ZelvoSelectedRenderingAPI() == kAPIMetal)
    {
        m_SurfaceMTL = std::make_unique<ZelvoDisplaySurfaceMTL>();
        // The cast gives null if the view's layer is of another kind, so the layer class has to be
        // chosen before the view's layer is made.
        m_SurfaceMTL->layer = dynamic_cast<mtl::MetalLayer*>(&m_View->GetLayer());
        m_SurfaceMTL->device = GetShellMetalDevice();
        m_SurfaceMTL->commandQueue = m_SurfaceMTL->device.NewCommandQueue();
        m_SurfaceMTL->api = kAPIMetal;
        return;
    }
    m_Surface = std::make_unique<ZelvoDisplaySurfaceGLES>();
    m_Surface->layer = dynamic_cast<gles::DrawableLayer*>(&m_View->GetLayer());
    m_Surface->context = CreateContextGLES(GetSelectionContextGLES());
    m_Surface->api = ZelvoSelectedRenderingAPI();
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    InitRendering();
    UpdateScreenSize();
    if (m_SurfaceMTL)
    {
        ZelvoDisplaySurfaceMTL* surface = m_SurfaceMTL.get();
        // The plan compares the record with the wanted parameters, so it has to be made before
        // ApplySurfacePlan changes the record.
        const SurfaceRebuildPlan plan = PlanSurfaceRebuild(*surface, HasScreenBuffers(), m_ScreenSize.width,
                                                           m_ScreenSize.height, params, true);
        ApplySurfacePlan(*surface, plan, params);
        if (plan.rebuildScreen)
            CreateScreenBuffersMTL(surface);
        if (plan.rebuildTarget)
            CreateOffscreenTargetMTL(surface);
        if (plan.rebuildDepth)
            CreateDepthBufferMTL(surface);
        // Wrapping comes last, so that the engine gets the buffers made by the steps above. The
        // OpenGL ES path below keeps the same order.
        if (plan.rewrapForEngine)
            WrapBuffersForEngineMTL(surface);
        return;
    }
    if (!m_Surface || !m_Surface->context)
        return;
    ZelvoDisplaySurfaceGLES* surface = m_Surface.get();
    const SurfaceRebuildPlan plan = PlanSurfaceRebuild(*surface, HasScreenBuffers(), m_ScreenSize.width,
                                                       m_ScreenSize.height, params,
                                                       GetGLESCapabilities().multisampleSupported);
    ApplySurfacePlan(*surface, plan, params);
    if (plan.rebuildScreen)
        CreateScreenBuffersGLES(surface);
    if (plan.rebuildTarget)
        CreateOffscreenTargetGLES(surface);
    if (plan.rebuildDepth)
        CreateDepthBufferGLES(surface);
    if (plan.rewrapForEngine)
        WrapBuffersForEngineGLES(surface);
}

void DisplayConnection::RequestRenderingResolution(uikit::Size size)
{
    // Only noted here. Present applies it after the frame is shown, so the buffers are not
    // replaced while a frame is being drawn into them; of several requests before that, the last
    // one counts.
    m_RequestedRenderingSize = size;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::Present()
{
    ZelvoDisplaySurfaceBase* record = GetSurface();
    if (record == nullptr)
        return;
    if (m_SurfaceMTL)
    {
        ViewPresenter::Instance().GatherForMetal(*this);
        PreparePresentMTL(m_SurfaceMTL.get());
        PresentScreenMTL(m_SurfaceMTL.get());
    }
    else
    {
        // The views go into the engine's frame, so that everything that reads it holds them.
        ViewPresenter::Instance().DrawBeforePresent(*this);
        PreparePresentGLES(m_Surface.get());
        PresentScreenGLES(m_Surface.get());
    }
    if (!m_NeedRecreateSurface)
        return;
    // All but the resolution is copied from the current record, so a resolution request leaves
    // color, depth and sample settings as they are.
    RenderingSurfaceParams params;
    params.msaaSampleCount = record->msaaSamples;
    params.renderW = static_cast<int32_t>(m_RequestedRenderingSize.width);
    params.renderH = static_cast<int32_t>(m_RequestedRenderingSize.height);
    params.use32bitColor = record->use32bitColor != 0;
    params.use24bitDepth = record->use24bitDepth != 0;
    params.useCVTextureCache = record->textureCache != nullptr;
    // InitRendering keeps the existing record, so the pointer taken at the top stays valid and can
    // be read again below.
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    // Takes over the target size the record now holds, so the stored request matches the surface.
    m_RequestedRenderingSize = uikit::Size{static_cast<double>(record->targetWidth),
                                           static_cast<double>(record->targetHeight)};
}
