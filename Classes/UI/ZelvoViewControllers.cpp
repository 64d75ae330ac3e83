/*
 * Links the window's view controllers to the main view and to listeners for main-view events. A
 * rotation comes as a pair of calls: the first hands the view its new orientation, the second lays
 * it out and lets it rebuild its surface. Appearing and disappearing are posted under four fixed
 * names, and the listener functions at the end subscribe to the same names.
 */
#include "Classes/UI/ZelvoViewControllers.h"

#include <optional>

#include "Classes/EngineEntryPoints.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/UI/OrientationRules.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/View.h"

namespace
{
constexpr const char* kWillAppear = "kZelvoMainViewWillAppear";
constexpr const char* kDidAppear = "kZelvoMainViewDidAppear";
constexpr const char* kWillDisappear = "kZelvoMainViewWillDisappear";
constexpr const char* kDidDisappear = "kZelvoMainViewDidDisappear";

// An empty handler is not subscribed, because calling an empty std::function throws. The handler
// is captured by copy, so the caller's struct need not outlive the registration.
void ObserveIfHandled(const void* listener, const char* name, const std::function<void()>& handler)
{
    if (handler)
        uikit::NotificationCenter::Default().AddObserver(listener, name,
                                                         [handler](const uikit::Notification&) { handler(); });
}
}  // namespace

int AllowedAutorotationBits()
{
    int bits = 0;
    // The engine is asked about one bit at a time; if it allows 1 and 4, the result is 5.
    for (int bit : {1, 2, 4, 8})
        if (IsAutorotationAllowed(bit))
            bits |= bit;
    return bits;
}

void ZelvoViewControllerBase::WillRotateToInterfaceOrientation(int orientation, double)
{
    // Animations stay on during the turn only when the system's own auto-rotation is used;
    // DidRotateFromInterfaceOrientation switches them on again in either case.
    uikit::View::SetAnimationsEnabled(UseOSAutorotation());
    if (m_ZelvoView != nullptr)
        m_ZelvoView->WillRotateTo(ConvertToEngineOrientation(orientation).orientation);
    CallShellPart(GetShellPartHooks().startReorientation);
}

void ZelvoViewControllerBase::DidRotateFromInterfaceOrientation(int)
{
    // The layout must come first: it is where the main view notices changed bounds and sets the
    // flag that DidRotate reads.
    if (GetView() != nullptr)
        GetView()->LayoutSubviews();
    if (m_ZelvoView != nullptr)
        m_ZelvoView->DidRotate();
    uikit::View::SetAnimationsEnabled(true);
    CallShellPart(GetShellPartHooks().finishReorientation);
}

void ZelvoViewControllerBase::ViewWillAppear(bool) { PostMainViewNotification(kWillAppear); }
void ZelvoViewControllerBase::ViewDidAppear(bool) { PostMainViewNotification(kDidAppear); }
void ZelvoViewControllerBase::ViewWillDisappear(bool) { PostMainViewNotification(kWillDisappear); }
void ZelvoViewControllerBase::ViewDidDisappear(bool) { PostMainViewNotification(kDidDisappear); }

bool ZelvoViewControllerBase::PrefersStatusBarHidden() const
{
    static const bool hidden = StatusBarHiddenFromInfo(uikit::Bundle::Main().GetInfoValue("UIStatusBarHidden"));
    return hidden;
}

int ZelvoViewControllerBase::PreferredStatusBarStyle() const
{
    static const int style = StatusBarStyleFromInfo(uikit::Bundle::Main().GetInfoValue("UIStatusBarStyle"));
    return style;
}

int ZelvoDefaultViewController::SupportedInterfaceOrientations() const
{
    return SupportedOrientationsForRequest(GetRequestedOrientation(), AllowedAutorotationBits());
}

bool ZelvoDefaultViewController::ShouldAutorotateToInterfaceOrientation(int orientation) const
{
    return ShouldAutorotateForRequest(GetRequestedOrientation(), AllowedAutorotationBits(), orientation);
}

void RegisterMainViewControllerListener(const void* listener, const MainViewControllerListener& handlers)
{
    ObserveIfHandled(listener, kDidDisappear, handlers.viewDidDisappear);
    ObserveIfHandled(listener, kWillDisappear, handlers.viewWillDisappear);
    ObserveIfHandled(listener, kDidAppear, handlers.viewDidAppear);
    ObserveIfHandled(listener, kWillAppear, handlers.viewWillAppear);
}

void UnregisterMainViewControllerListener(const void* listener)
{
    // Removed name by name, so other notifications the same listener observes stay subscribed.
    for (const char* name : {kDidDisappear, kWillDisappear, kDidAppear, kWillAppear})
        uikit::NotificationCenter::Default().RemoveObserver(listener, name);
}
