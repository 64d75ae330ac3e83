/*
 * Runs the modal presentation of one controller by another and answers orientation questions for
 * windows. Presenting and dismissing share one shape: link or mark the pair, send the
 * will-callbacks, then let AfterTransition run the finishing step, at once or from the main run
 * loop. The pair is joined by m_Presented and m_Presenting, which are set and cleared together.
 * Since a delayed step may outlive either controller, each has an alive flag that the step checks
 * before it touches anything.
 */
#include "Platform/UIKit/ViewController.h"

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Window.h"

namespace uikit
{
namespace
{
double g_TransitionDuration = 0.0;
}  // namespace

void ViewController::SetTransitionDuration(double seconds) { g_TransitionDuration = seconds > 0.0 ? seconds : 0.0; }

double ViewController::GetTransitionDuration() { return g_TransitionDuration; }

ViewController::~ViewController()
{
    *m_Alive = false;
    if (m_Presented != nullptr)
    {
        ViewController* presented = m_Presented;
        presented->ViewWillDisappear(false);
        // Finishes directly instead of through AfterTransition, so the link is gone before this
        // object is.
        FinishDismissal(presented, false, {});
    }
    if (m_Presenting != nullptr)
        m_Presenting->DismissViewController(false);
    if (m_Window != nullptr && m_Window->GetRootViewController() == this)
        m_Window->SetRootViewController(nullptr);
}

int ViewController::GetInterfaceOrientation() const
{
    if (m_Window != nullptr)
        return m_Window->GetInterfaceOrientation();
    // Outside a window: the orientation the application's interface has.
    Application* application = Application::Shared();
    const int orientation = application != nullptr ? application->GetStatusBarOrientation() : kInterfaceOrientationUnknown;
    return orientation != kInterfaceOrientationUnknown ? orientation : kInterfaceOrientationPortrait;
}

void ViewController::AfterTransition(bool animated, std::function<void()> step)
{
    RunLoop* loop = GetMainRunLoop();
    // Without a delay the step runs inside this call, so the did-callbacks and the completion come
    // before PresentViewController or DismissViewController returns.
    if (!animated || g_TransitionDuration <= 0.0 || loop == nullptr)
    {
        step();
        return;
    }
    // Holds the flag weakly: once the controller is gone the lock gives null, and while it is
    // being destroyed the flag reads false.
    const std::weak_ptr<bool> alive = m_Alive;
    loop->PerformAfterDelay(
        [alive, step]() {
            const std::shared_ptr<bool> living = alive.lock();
            if (living != nullptr && *living)
                step();
        },
        g_TransitionDuration);
}

void ViewController::PresentViewController(ViewController* controller, bool animated, std::function<void()> completion)
{
    // A controller presents one other at a time and has one presenter. A refused request does not
    // run its completion.
    if (controller == nullptr || controller == this || m_Presented != nullptr || controller->m_Presenting != nullptr)
        return;
    m_Presented = controller;
    controller->m_Presenting = this;
    controller->m_InTransition = true;
    ViewWillDisappear(animated);
    controller->ViewWillAppear(animated);
    if (m_View != nullptr && controller->m_View != nullptr)
    {
        // Full screen: over everything in the window, as a window's own content.
        View* container = m_View->GetWindow() != nullptr ? m_View->GetWindow() : m_View;
        controller->m_View->SetFrame(container->GetBounds());
        controller->m_View->SetModal(true);
        container->AddSubview(controller->m_View);
    }
    // The step belongs to the presented controller, which may go before it runs.
    const std::weak_ptr<bool> presenter = m_Alive;
    // AfterTransition guards the presented controller; the check inside the step guards the
    // presenter, so both must be alive for the finish to run.
    controller->AfterTransition(animated, [this, presenter, controller, animated, completion]() {
        const std::shared_ptr<bool> living = presenter.lock();
        if (living != nullptr && *living)
            FinishPresentation(controller, animated, completion);
    });
}

void ViewController::FinishPresentation(ViewController* controller, bool animated, const std::function<void()>& completion)
{
    // The pair may have been parted while the step waited; a late step then does nothing and its
    // completion is dropped.
    if (m_Presented != controller)
        return;
    // Cleared before the callbacks, so a dismissal asked for from ViewDidAppear is not ignored as
    // one in mid-transition.
    controller->m_InTransition = false;
    controller->ViewDidAppear(animated);
    ViewDidDisappear(animated);
    if (completion)
        completion();
}

void ViewController::DismissViewController(bool animated, std::function<void()> completion)
{
    if (m_Presented == nullptr)
    {
        // A presented controller that presents nothing asks its presenter to dismiss it. With
        // neither link set, nothing happens and the completion does not run.
        if (m_Presenting != nullptr)
            m_Presenting->DismissViewController(animated, std::move(completion));
        return;
    }
    ViewController* presented = m_Presented;
    if (presented->m_InTransition)
    {
        // Going away ends a transition at once.
        if (*m_Alive && *presented->m_Alive)
            return;
        animated = false;
    }
    presented->m_InTransition = true;
    presented->ViewWillDisappear(animated);
    ViewWillAppear(animated);
    const std::weak_ptr<bool> presenter = m_Alive;
    presented->AfterTransition(animated, [this, presenter, presented, animated, completion]() {
        const std::shared_ptr<bool> living = presenter.lock();
        if (living != nullptr && *living)
            FinishDismissal(presented, animated, completion);
    });
}

void ViewController::FinishDismissal(ViewController* presented, bool animated, const std::function<void()>& completion)
{
    // Also stops the step of an animated dismissal when a destructor has already ended the
    // presentation.
    if (m_Presented != presented)
        return;
    if (presented->m_View != nullptr)
    {
        presented->m_View->SetModal(false);
        presented->m_View->RemoveFromSuperview();
    }
    // Both links are cleared before the callbacks, so either controller can present again from
    // ViewDidDisappear, ViewDidAppear or the completion.
    m_Presented = nullptr;
    presented->m_Presenting = nullptr;
    presented->m_InTransition = false;
    presented->ViewDidDisappear(animated);
    ViewDidAppear(animated);
    if (completion)
        completion();
}

bool ViewController::SupportsOrientation(int orientation) const
{
    // The range test comes first, so the shift only sees known orientations; a value of 3 tests
    // mask bit 1 << 3, which is 8.
    return orientation >= kInterfaceOrientationPortrait && orientation <= kInterfaceOrientationLandscapeLeft &&
           (SupportedInterfaceOrientations() & (1 << orientation)) != 0;
}

void ViewController::AttemptRotationToDeviceOrientation()
{
    const int device = GetDeviceProfile().orientation;
    for (Window* window : Window::GetAllWindows())
    {
        ViewController* root = window->GetRootViewController();
        // ShouldAutorotate is asked here, for turns that follow the device; a window taking a new
        // root controller checks only the supported orientations.
        if (root == nullptr || !root->ShouldAutorotate() || !root->SupportsOrientation(device))
            continue;
        window->RotateToInterfaceOrientation(device);
    }
}
}  // namespace uikit
