// The view-handling part of the application controller: the main view, the
// root view and its controller, the window, and turning the engine's
// orientation requests into root-controller changes.

#include <optional>

#include "Classes/GLESContextHooks.h"
#include "Classes/EngineCalls.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/ShellState.h"
#include "Classes/UI/OrientationRules.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/UI/ZelvoViewControllers.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Window.h"

namespace
{
constexpr const char* kViewHandlingFile = "Classes/UI/ZelvoAppController+ViewHandling";

// The information dictionary's activity indicator style, -1 without one.
int ActivityIndicatorStyle()
{
    const std::optional<uikit::PropertyValue> style =
        uikit::Bundle::Main().GetInfoValue("Zelvo_LoadingActivityIndicatorStyle");
    // A value of another type counts as missing; std::get on it would throw.
    if (style && std::holds_alternative<int64_t>(*style))
        return static_cast<int>(std::get<int64_t>(*style));
    return -1;
}
}  // namespace

std::unique_ptr<ZelvoView> ZelvoAppController::InitZelvoViewImpl() { return ZelvoView::InitFromMainScreen(); }

ZelvoView* ZelvoAppController::InitZelvoView()
{
    // The controller owns the view, and callers get a borrowed pointer.
    m_ZelvoView = InitZelvoViewImpl();
    m_ZelvoView->SetContentScaleFactor(uikit::Screen::Main().GetNativeScale());
    m_ZelvoView->SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth | uikit::kAutoresizingFlexibleHeight);
    return m_ZelvoView.get();
}

void ZelvoAppController::CreateViewHierarchyImpl()
{
    // The engine's view is itself the root view, held here as a plain pointer beside the owning
    // m_ZelvoView. The controller may come out null, which CreateViewHierarchy checks for.
    m_RootView = m_ZelvoView.get();
    m_RootController = CreateRootViewController();
}

std::unique_ptr<uikit::ViewController> ZelvoAppController::CreateAutorotatingZelvoViewController()
{
    auto controller = std::make_unique<ZelvoDefaultViewController>();
    controller->AssignZelvoView(m_ZelvoView.get());
    return controller;
}

std::unique_ptr<uikit::ViewController> ZelvoAppController::CreateZelvoViewControllerForOrientation(int orientation)
{
    // A null result, here or for a code outside 1 to 4, means that there is no controller to
    // install; TransitionToViewController then keeps the one in place.
    if (!GetShellState().systemVersionAtLeast80)
        return nullptr;
    std::unique_ptr<ZelvoViewControllerBase> controller;
    switch (orientation)
    {
    case 1: controller = std::make_unique<ZelvoPortraitOnlyViewController>(); break;
    case 2: controller = std::make_unique<ZelvoPortraitUpsideDownOnlyViewController>(); break;
    case 3: controller = std::make_unique<ZelvoLandscapeLeftOnlyViewController>(); break;
    case 4: controller = std::make_unique<ZelvoLandscapeRightOnlyViewController>(); break;
    default:
        ReportShellAssertion("-[ZelvoAppController createZelvoViewControllerForOrientation:]", kViewHandlingFile, 53,
                             "bad ScreenOrientation provided");
        return nullptr;
    }
    controller->AssignZelvoView(m_ZelvoView.get());
    return controller;
}

std::unique_ptr<uikit::ViewController> ZelvoAppController::CreateRootViewController()
{
    // Request 5 stands for autorotation. From system version 8.0, request 3 gives the
    // landscape-left controller; before that every request gets the autorotating one.
    const int requested = GetRequestedOrientation();
    if (!GetShellState().systemVersionAtLeast80 || requested == 5)
        return CreateAutorotatingZelvoViewController();
    return CreateZelvoViewControllerForOrientation(requested);
}

void ZelvoAppController::CreateViewHierarchy()
{
    if (!m_ZelvoView)
        ReportShellAssertion("-[ZelvoAppController createViewHierarchy]", kViewHandlingFile, 68,
                             "_zelvoView should be inited at this point");
    if (m_Window == nullptr)
        ReportShellAssertion("-[ZelvoAppController createViewHierarchy]", kViewHandlingFile, 69,
                             "_window should be inited at this point");
    CreateViewHierarchyImpl();
    if (m_RootView == nullptr)
        ReportShellAssertion("-[ZelvoAppController createViewHierarchy]", kViewHandlingFile, 72,
                             "createViewHierarchyImpl must assign _rootView");
    if (!m_RootController)
        ReportShellAssertion("-[ZelvoAppController createViewHierarchy]", kViewHandlingFile, 73,
                             "createViewHierarchyImpl must assign _rootController");
    // The conditions are tested again because the reports above do not themselves leave the
    // method.
    if (m_RootView == nullptr || !m_RootController || m_Window == nullptr)
        return;

    m_RootView->SetContentScaleFactor(uikit::Screen::Main().GetNativeScale());
    m_RootView->SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth | uikit::kAutoresizingFlexibleHeight);
    m_RootController->SetWantsFullScreenLayout(true);
    m_RootController->SetView(m_RootView);
    // CreateRootViewController hands back the general controller type, so the cast finds out
    // whether this one takes the engine's view.
    if (auto* base = dynamic_cast<ZelvoViewControllerBase*>(m_RootController.get()))
        base->AssignZelvoView(m_ZelvoView.get());

    m_Window->MakeKeyAndVisible();
    // Animations stay off from here until the end of ShowGameUI. The root view is not yet in the
    // window either; ShowGameUI adds it.
    uikit::View::SetAnimationsEnabled(false);
    CallShellPart(GetShellPartHooks().createSplashScreen);
    // This hook takes an argument and is called directly, so it is tested for being set first.
    if (GetShellPartHooks().showActivityIndicator)
        GetShellPartHooks().showActivityIndicator(ActivityIndicatorStyle());
}

void ZelvoAppController::ShowGameUI()
{
    CallShellPart(GetShellPartHooks().hideActivityIndicator);
    CallShellPart(GetShellPartHooks().destroySplashScreen);
    // This runs before engineReady is raised, so OrientZelvo does not call FinishGraphicsWork. It
    // can also replace m_RootController, which is why the pointer is fetched anew for the window
    // below.
    UpdateOrientationFromController(m_RootController.get());
    if (m_ZelvoView)
        m_ZelvoView->RecreateGLESSurface();
    if (m_Window != nullptr && m_RootView != nullptr)
    {
        m_Window->AddSubview(m_RootView);
        m_RootView->SetFrame(m_Window->GetBounds());
        m_Window->SetRootViewController(m_RootController.get());
        m_Window->BringSubviewToFront(m_RootView);
    }
    ShellState& state = GetShellState();
    state.engineReady = true;
    // The first frame is drawn with presentSuppressed raised, and the render thread is waited for
    // before it is lowered; lowering it sooner could let that frame still be at work with the flag
    // down. A paused engine skips this frame and goes straight to the Repaint below.
    state.presentSuppressed = true;
    if (!m_Engine.IsEnginePaused())
        RepaintFrame(false);
    WaitForRenderThread();
    state.presentSuppressed = false;
    Repaint();
    uikit::View::SetAnimationsEnabled(true);
}

void ZelvoAppController::ReleaseViewHierarchy()
{
    // Takes down the loading screens, for the case where ShowGameUI has not done so. The view, the
    // controller and the window pointer are left as they are.
    CallShellPart(GetShellPartHooks().hideActivityIndicator);
    CallShellPart(GetShellPartHooks().destroySplashScreen);
}

void ZelvoAppController::UpdateOrientationFromController(uikit::ViewController* controller)
{
    if (controller == nullptr)
        return;
    // The controller may be the root controller itself, which OrientZelvo can replace and destroy.
    // The orientation is therefore read first and the controller not touched afterwards.
    const int orientation = ConvertToEngineOrientation(controller->GetInterfaceOrientation()).orientation;
    if (RenderPluginDelegate* delegate = ::GetRenderDelegate())
        delegate->OnOrientationChange(orientation);
    OrientZelvo(orientation);
}

void ZelvoAppController::OrientZelvo(int orientation)
{
    // Before the engine is ready, as in the first turn made by ShowGameUI, this step is passed
    // over.
    if (GetShellState().engineReady)
        FinishGraphicsWork();
    CallShellPart(GetShellPartHooks().startReorientation);
    OnForcedOrientation(orientation);
    // The status bar follows once the new root controller is in place, still between the two
    // reorientation hooks.
    if (uikit::Application* application = uikit::Application::Shared())
        application->SetStatusBarOrientation(ToInterfaceOrientation(orientation));
    CallShellPart(GetShellPartHooks().finishReorientation);
}

void ZelvoAppController::OnForcedOrientation(int orientation)
{
    if (m_ZelvoView)
        m_ZelvoView->WillRotateTo(orientation);
    // The controller is chosen by the requested orientation, not by the argument: turning to 3
    // while the request is 5 installs the autorotating controller. The view is told before and
    // after, so its two calls must stay around this one.
    TransitionToViewController(CreateRootViewController());
    if (m_ZelvoView)
        m_ZelvoView->DidRotate();
}

void ZelvoAppController::TransitionToViewController(std::unique_ptr<uikit::ViewController> controller)
{
    // A request no controller fits keeps the current one.
    if (!controller)
        return;
    // The old controller is kept alive until the method returns, so the window has been given the
    // new one before the old is destroyed. It lets go of the view first, so that two controllers
    // do not hold the same view.
    std::unique_ptr<uikit::ViewController> previous = std::move(m_RootController);
    if (previous)
        previous->SetView(nullptr);
    controller->SetView(m_RootView);
    m_RootController = std::move(controller);
    if (m_Window != nullptr)
        m_Window->SetRootViewController(m_RootController.get());
    if (m_RootView != nullptr)
        m_RootView->LayoutSubviews();
}

void ZelvoAppController::CheckOrientationRequest()
{
    ShellState& state = GetShellState();
    const int requested = GetRequestedOrientation();
    if (requested == 5)
    {
        // Only the first check after a fixed orientation swaps the controller; while the request
        // stays 5, later checks change nothing. The new controller goes in before the rotation
        // attempt, so that it is the one in place when the device orientation is tried.
        if (!state.autorotationActive)
        {
            TransitionToViewController(CreateRootViewController());
            uikit::ViewController::AttemptRotationToDeviceOrientation();
        }
        state.autorotationActive = true;
        return;
    }
    // Turns only on a difference: request 3 with content at 1 calls OrientZelvo(3), and once the
    // content is at 3 later checks do nothing.
    if (m_ZelvoView && requested != m_ZelvoView->ContentOrientation())
        OrientZelvo(requested);
    // Lowered so that the next request for 5 installs the autorotating controller again.
    state.autorotationActive = false;
}
