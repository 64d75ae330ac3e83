// The rendering part of the application controller: the interface choice,
// the graphics-initialised callback, the display link and the frames it
// drives, and presenting what the engine rendered.

#include "Classes/EngineCalls.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/FrameInterval.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/RenderingAPIChoice.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/ShellState.h"
#include "Classes/UI/ViewPresenter.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/Zelvo/FullScreenMovie.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Classes/Zelvo/MetalHelper.h"
#include "Platform/GLES/Context.h"
#include "Platform/UIKit/DisplayLink.h"

namespace
{
constexpr const char* kRenderingFile = "Classes/ZelvoAppController+Rendering";
}  // namespace

// Fills a choice with two version flags and two callbacks and leaves the decision to
// ChooseRenderingAPI. In the stored result 0 means that nothing is chosen yet; CallbackGfxInited
// and GetRenderingAPI read it, so this has to run before them.
void ZelvoAppController::SelectRenderingAPI()
{
    ShellState& state = GetShellState();
    if (state.renderingAPI != 0)
        ReportShellAssertion("-[ZelvoAppController selectRenderingAPI]", kRenderingFile, 109,
                             "[ZelvoAppController selectRenderingApi] called twice");
    RenderingAPIChoice choice;
    choice.systemVersionAtLeast70 = state.systemVersionAtLeast70;
    choice.systemVersionAtLeast80 = state.systemVersionAtLeast80;
    choice.isAllowed = [](int api) { return IsRenderingAPIAllowed(api); };
    // Trying an interface really creates its device or context, so a try of a GLES version also
    // fills m_SelectionContext.
    choice.initialize = [this](int api) { return api == kAPIMetal ? InitMetalAPI() : InitGLESContextAPI(api); };
    state.renderingAPI = ChooseRenderingAPI(choice);
}

int ZelvoAppController::GetRenderingAPI() const
{
    const int api = GetShellState().renderingAPI;
    if (api == 0)
        ReportShellAssertion("-[ZelvoAppController renderingAPI]", kRenderingFile, 115,
                             "[ZelvoAppController renderingAPI] called before [ZelvoAppController selectRenderingApi]");
    return api;
}

bool ZelvoAppController::InitMetalAPI()
{
    // Offered only when the run asks for it; the device runs on OpenGL ES underneath.
    return CreateShellMetalDevice();
}

// Each try replaces the context of the try before, so the member holds the latest one, or null
// when that could not be created.
bool ZelvoAppController::InitGLESContextAPI(int api)
{
    m_SelectionContext = gles::Context::Create(api);
    return m_SelectionContext != nullptr;
}

// The order counts: the GLES setup, which Metal skips, precedes the graphicsInitialized flag, and
// ShouldAttachRenderDelegate runs before the delegate is looked up, so that a delegate attached
// there still hears of the main display.
void ZelvoAppController::CallbackGfxInited()
{
    ShellState& state = GetShellState();
    if (state.renderingAPI != kAPIMetal)
        InitRenderingGLES(state.renderingAPI);
    state.graphicsInitialized = true;
    ShouldAttachRenderDelegate();
    // Without a main display the delegate is called all the same and gets a null surface.
    ZelvoDisplaySurfaceBase* surface = m_MainDisplay != nullptr ? m_MainDisplay->GetSurface() : nullptr;
    if (RenderPluginDelegate* delegate = ::GetRenderDelegate())
        delegate->MainDisplayInited(surface);
    if (m_ZelvoView)
        m_ZelvoView->RecreateGLESSurface();
    // Asks the display again instead of using the pointer taken before RecreateGLESSurface ran, so
    // the flag lands on the surface the display holds now.
    if (m_MainDisplay != nullptr && m_MainDisplay->GetSurface() != nullptr)
        m_MainDisplay->GetSurface()->screenshotAllowed = 1;
}

// The link calls back through a captured this, so it must not fire after the controller is gone.
// Without an application it is still created, with a refresh rate of 0.0, but joins no run loop.
void ZelvoAppController::CreateDisplayLink()
{
    uikit::Application* application = uikit::Application::Shared();
    const int interval = FrameIntervalForStartup(GetDisplayLinkTargetFrameRate());
    SHELL_ABORT_UNLESS(interval >= 1, kRenderingFile, 38);
    const double refreshRate = application != nullptr ? application->GetBackend().GetRefreshRate() : 0.0;
    m_DisplayLink = std::make_unique<uikit::DisplayLink>([this] { RepaintDisplayLink(); }, refreshRate);
    m_DisplayLink->SetFrameInterval(interval);
    if (application != nullptr)
        m_DisplayLink->AddToRunLoop(application->GetRunLoop());
}

void ZelvoAppController::CallbackFramerateChange(int rate)
{
    // A rate that arrives before the link exists is dropped here; CreateDisplayLink asks for the
    // target rate itself.
    if (m_DisplayLink)
        m_DisplayLink->SetFrameInterval(FrameIntervalForRateChange(rate));
}

// Runs on a tick of the link but draws nothing itself: it pauses the link, posts the frame to the
// run loop and resumes the link after the frame. A frame that takes longer than one interval thus
// does not pile up further posted frames.
void ZelvoAppController::RepaintDisplayLink()
{
    uikit::Application* application = uikit::Application::Shared();
    if (application == nullptr || !m_DisplayLink)
        return;
    m_DisplayLink->SetPaused(true);
    application->GetRunLoop().Post([this] {
        // Checked when the posted work runs, not at the tick, so an application that became
        // inactive in between skips the frame while the link still resumes.
        if (!GetShellState().applicationInactive)
            Repaint();
        // Tested again because the link may have been released between the tick and this point.
        if (m_DisplayLink)
            m_DisplayLink->SetPaused(false);
    });
}

// Settles the orientation and the surface before drawing, so that the engine's frame meets the
// current surface. A paused engine runs no frame; then just the movie hook and the views above the
// engine are served.
void ZelvoAppController::Repaint()
{
    CheckOrientationRequest();
    if (m_ZelvoView)
        m_ZelvoView->RecreateGLESSurfaceIfNeeded();
    if (!m_Engine.IsEnginePaused())
        RepaintFrame(false);
    else
    {
        CallShellPart(GetShellPartHooks().presentFullScreenMovie);
        // Views shown over the paused engine (an ad, a screen of the cloud client) still change.
        ViewPresenter::Instance().FollowPanels();
        // The paused frame is redrawn only while no movie is playing.
        if (MoviePlayerContext::CurrentPlayingContext() == nullptr)
            ViewPresenter::Instance().RepaintPausedFrame();
    }
}

void ZelvoAppController::RepaintFrame(bool forced)
{
    // After the engine quit nothing of it may run again.
    if (m_EngineQuit)
        return;
    ViewPresenter::Instance().FollowPanels();
    m_Engine.UpdateInputForFrame();
    DisplayManager::Instance().PrepareFrameRendering();
    bool quit = false;
    if (forced)
        m_Engine.RunEngineFrameForced();
    else
        quit = m_Engine.RunEngineFrame();
    // Runs before quit is examined, so PrepareFrameRendering is matched by a teardown in the
    // engine's last frame too.
    DisplayManager::Instance().TeardownRendering();
    if (!quit)
        return;
    // Set before Exit, so that a repaint arriving during or after the exit returns at the top of
    // this method.
    m_EngineQuit = true;
    if (uikit::Application* application = uikit::Application::Shared())
        application->Exit(0);
}

void ZelvoAppController::CallbackPresent(const ZelvoFrameStats*)
{
    const ShellState& state = GetShellState();
    if (state.presentSuppressed || state.applicationInactive)
        return;
    DisplayManager::Instance().Present();
}
