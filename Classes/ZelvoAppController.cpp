/*
 * Turns application events into engine calls and holds the shell's main objects. Launching
 * prepares what does not need the engine's graphics, the first activation queues StartZelvo, and
 * later activations and resignations switch focus and pause. The shared ShellState tells these
 * stages apart through engineReady, startScheduled and applicationInactive. The free functions at
 * the end reach the registered controller through g_Controller and answer null or 0 when there is
 * none.
 */
#include "Classes/ZelvoAppController.h"

#include <cstdio>

#include "Classes/EngineCalls.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/RenderingAPIChoice.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/ShellState.h"
#include "Classes/SystemKeyInput.h"
#include "Classes/GameplayRecording.h"
#include "Classes/UI/ViewPresenter.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Platform/GLES/Context.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/DisplayLink.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"

namespace
{
// Not owned: the constructor stores the newest controller here and the destructor clears it.
ZelvoAppController* g_Controller = nullptr;
}

ZelvoAppController* GetAppController() { return g_Controller; }

ZelvoAppController::ZelvoAppController(EngineCalls& engine) : m_Engine(engine) { g_Controller = this; }

ZelvoAppController::~ZelvoAppController()
{
    CallShellPart(GetShellPartHooks().stopMotionSensors);
    CallShellPart(GetShellPartHooks().releaseKeyboard);
    ReleaseViewHierarchy();
    m_DisplayLink.reset();
    // The window belongs to the display, so the root controller is taken off it while it still
    // exists, before both the controller and the display go.
    if (m_Window != nullptr)
        m_Window->SetRootViewController(nullptr);
    m_RootController.reset();
    // The display's surface and window go before the views and contexts they use.
    DisplayManager::Destroy();
    m_ZelvoView.reset();
    // Lets go of the current context before the selection context is destroyed, so that a
    // destroyed one does not stay current.
    gles::Context::SetCurrent(nullptr);
    m_SelectionContext.reset();
    // A controller made later may have taken this place, and then it must stay.
    if (g_Controller == this)
        g_Controller = nullptr;
}

// The leading :: picks the free function; without it the method would call itself without end. The
// setter below needs it likewise.
RenderPluginDelegate* ZelvoAppController::GetRenderDelegate() const { return ::GetRenderDelegate(); }

void ZelvoAppController::SetRenderDelegate(RenderPluginDelegate* delegate) { ::SetRenderDelegate(delegate); }

bool ZelvoAppController::IsPaused() const { return m_Engine.IsEnginePaused(); }

void ZelvoAppController::SetPaused(bool paused) { m_Engine.SetEnginePaused(paused); }

bool ZelvoAppController::DidFinishLaunching(uikit::Application&)
{
    std::puts("-> applicationDidFinishLaunching()");
    if (!uikit::IsGeneratingDeviceOrientationNotifications())
        uikit::BeginGeneratingDeviceOrientationNotifications();
    m_Engine.InitEngineWithoutGraphics(uikit::Bundle::Main().GetPath());
    // The order matters: the view class is set up for the interface chosen here, and the main
    // display is fetched from the manager after it is initialised.
    SelectRenderingAPI();
    ZelvoRenderingView::InitializeForAPI(GetRenderingAPI());
    DisplayManager::Initialize();
    m_MainDisplay = DisplayManager::Instance().GetMainDisplay()->CreateView(true, false);
    m_Window = m_MainDisplay->GetWindow();
    CallShellPart(GetShellPartHooks().initializeKeyboard);
    CreateViewHierarchy();
    PreStartZelvo();
    return true;
}

void ZelvoAppController::DidBecomeActive(uikit::Application& application)
{
    std::puts("-> applicationDidBecomeActive()");
    ShellState& state = GetShellState();
    if (!state.engineReady)
    {
        // A second activation can come before the queued start has run; the flag keeps StartZelvo
        // from being queued twice.
        if (!state.startScheduled)
        {
            state.startScheduled = true;
            application.GetRunLoop().PerformAfterDelay([this] { StartZelvo(); }, 0.0);
        }
    }
    else
    {
        // The pause is lifted after a resignation; an activation without one leaves a pause set
        // through SetPaused alone. The flag is read here, so it is cleared at the very end.
        if (state.applicationInactive)
            m_Engine.SetEnginePaused(false);
        m_Engine.SetEngineFocus(true);
    }
    state.applicationInactive = false;
}

void ZelvoAppController::WillResignActive(uikit::Application&)
{
    std::puts("-> applicationWillResignActive()");
    ShellState& state = GetShellState();
    // Set first, so that the forced frame below is rendered but not presented.
    state.applicationInactive = true;
    if (!state.engineReady)
        return;
    m_Engine.SetEngineFocus(false);
    m_Engine.SetEnginePaused(true);
    CallShellPart(GetShellPartHooks().stopFullScreenMovie);
    RepaintFrame(true);
}

void ZelvoAppController::WillEnterForeground(uikit::Application&)
{
    std::puts("-> applicationWillEnterForeground()");
    if (GetShellState().engineReady && m_ZelvoView)
        m_ZelvoView->RecreateGLESSurfaceIfNeeded();
}

void ZelvoAppController::DidEnterBackground(uikit::Application&) { std::puts("-> applicationDidEnterBackground()"); }

void ZelvoAppController::DidReceiveMemoryWarning(uikit::Application&)
{
    std::puts("WARNING -> applicationDidReceiveMemoryWarning()");
}

void ZelvoAppController::WillTerminate(uikit::Application&)
{
    std::puts("-> applicationWillTerminate()");
    m_Engine.CleanupEngine();
}

void ZelvoAppController::DidChangeSystemKey(uikit::Application&, uikit::SystemKey key, bool pressed)
{
    // An alert or sheet on screen, or the recording's replay, takes the back key, down and up, from
    // the game beneath it.
    if (key == uikit::kSystemKeyBack)
    {
        if (pressed && (ViewPresenter::Instance().PressBack() || PressBackOnGameplayReplay()))
        {
            m_BackKeyTaken = true;
            return;
        }
        // A release follows its press. If the game got the press and an alert opened before the
        // release, m_BackKeyTaken is false and the release still reaches the game, which sees a
        // matched pair.
        if (!pressed && m_BackKeyTaken)
        {
            m_BackKeyTaken = false;
            return;
        }
    }
    ReportSystemKey(key, pressed);
}

void ZelvoAppController::StartZelvo()
{
    ShellState& state = GetShellState();
    if (state.engineReady)
    {
        ReportShellAssertion("-[ZelvoAppController startZelvo:]", "Classes/ZelvoAppController", 92,
                             "[ZelvoAppController startZelvo:] called after Zelvo has been initialized");
        // Going on would start the graphics and load the first level a second time.
        return;
    }
    m_Engine.StartEngineGraphics();
    DisplayManager::Instance().UpdateDisplayListInZelvo();
    // The splash screen's orientation is taken here once a splash screen exists.
    m_Engine.LoadFirstLevel();
    ShowGameUI();
    // Made after the level and the interface, so that the link drives no frame before both are in
    // place.
    CreateDisplayLink();
    m_Engine.SetEngineFocus(true);
}

// ---- functions for plug-ins and the other parts ----

void PostMainViewNotification(const char* name)
{
    // The root view controller is the sender, so observers can filter by it; it is null without an
    // application controller.
    uikit::NotificationCenter::Default().Post(name, GetRootViewController());
}

uikit::ViewController* GetRootViewController()
{
    return g_Controller != nullptr ? g_Controller->GetRootViewController() : nullptr;
}

ZelvoView* GetMainView() { return g_Controller != nullptr ? g_Controller->GetZelvoView() : nullptr; }

uikit::View* GetRootView() { return g_Controller != nullptr ? g_Controller->GetRootView() : nullptr; }

int ZelvoCurrentOrientation()
{
    ZelvoView* view = GetMainView();
    return view != nullptr ? view->ContentOrientation() : 0;
}
