/*
 * Runs Application on a headless backend with queued events and compares the recorded delegate
 * calls with the expected order; further tests cover the window's rotation and the routing of the
 * mouse wheel. The default notification center and the device profile are shared by the whole
 * process, so a test that changes either puts it back at its end.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"

namespace
{
using uikit::BackendEvent;

// All calls go into one list, so a test checks their order across the different kinds and not just
// how often each came.
class RecordingDelegate : public uikit::ApplicationDelegate
{
public:
    bool DidFinishLaunching(uikit::Application&) override
    {
        calls.push_back("launch");
        return true;
    }
    void DidBecomeActive(uikit::Application&) override { calls.push_back("active"); }
    void WillResignActive(uikit::Application&) override { calls.push_back("resign"); }
    void DidEnterBackground(uikit::Application&) override { calls.push_back("background"); }
    void WillEnterForeground(uikit::Application&) override { calls.push_back("foreground"); }
    void WillTerminate(uikit::Application&) override { calls.push_back("terminate"); }

    std::vector<std::string> calls;
};

// Signal handling is on only for the test that raises signals itself.
uikit::HeadlessBackend::Options TestOptions(bool signals)
{
    uikit::HeadlessBackend::Options options;
    options.virtualTime = true;
    options.handleSignals = signals;
    return options;
}

BackendEvent Event(BackendEvent::Type type)
{
    BackendEvent event;
    event.type = type;
    return event;
}

// The second focus loss adds nothing, because the application has already resigned. Minimizing an
// active application gives "resign" and "background", and restoring it gives "foreground" and
// "active". Quitting while active passes through "resign" and "background" before "terminate".
// That makes three resignations, the number of notifications expected at the end.
TEST(Application, SystemEventsBecomeLifeCycleCallsInOrder)
{
    uikit::HeadlessBackend backend(TestOptions(false));
    std::string error;
    ASSERT_TRUE(backend.Start(error));
    RecordingDelegate delegate;
    uikit::Application application(backend, delegate);
    std::vector<std::string> notifications;
    // The vector's address serves as the observer's identity, and the same address removes it
    // below. The handler refers to this local vector, so it must not stay registered after the
    // test.
    uikit::NotificationCenter::Default().AddObserver(&notifications, uikit::kApplicationWillResignActiveNotification,
                                                     [&](const uikit::Notification& n) { notifications.push_back(n.name); });
    application.Launch();
    for (BackendEvent::Type type : {BackendEvent::kFocusLost, BackendEvent::kFocusLost, BackendEvent::kFocusGained,
                                    BackendEvent::kMinimized, BackendEvent::kRestored, BackendEvent::kQuitRequested})
        backend.QueueEvent(Event(type));
    // Launch was already called above, and "launch" is expected only once: Run does not launch a
    // second time. The tests that skip the call rely on Run to launch.
    EXPECT_EQ(application.Run(), 0);
    uikit::NotificationCenter::Default().RemoveObserver(&notifications);
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"launch", "active", "resign", "active", "resign", "background", "foreground",
                                        "active", "resign", "background", "terminate"}));
    EXPECT_EQ(notifications.size(), 3u);
}

TEST(Application, ExitEndsWithItsCodeAndNoMoreCalls)
{
    uikit::HeadlessBackend backend(TestOptions(false));
    std::string error;
    ASSERT_TRUE(backend.Start(error));
    RecordingDelegate delegate;
    uikit::Application application(backend, delegate);
    // Posted before Run, so the exit is asked for from inside the loop, and Run must return the
    // code given to Exit.
    application.GetRunLoop().Post([&] { application.Exit(3); });
    backend.QueueEvent(Event(BackendEvent::kFocusLost));
    EXPECT_EQ(application.Run(), 3);
    // The focus event arrived in the same turn as the exit task: it came first.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "active", "resign"}));
    // Handed in directly, as the loop has ended. A live application would add "background" and
    // "terminate"; after Exit the last call has to stay "resign".
    application.HandleEvent(Event(BackendEvent::kQuitRequested));
    EXPECT_EQ(delegate.calls.back(), "resign");
}

// Each signal gets its own backend, delegate and application, so the second pass does not start
// from an application that has already ended.
TEST(Application, SigtermAndSigintEndTheLifeCycle)
{
    for (int signal : {SIGTERM, SIGINT})
    {
        uikit::HeadlessBackend backend(TestOptions(true));
        std::string error;
        ASSERT_TRUE(backend.Start(error));
        RecordingDelegate delegate;
        uikit::Application application(backend, delegate);
        // Raised from a task inside Run, after Start has set the backend up. Without a handler in
        // place the signal's default action would end the whole test process.
        application.GetRunLoop().Post([signal] { raise(signal); });
        EXPECT_EQ(application.Run(), 0);
        EXPECT_EQ(delegate.calls.back(), "terminate") << signal;
        backend.Stop();
    }
}

// A root controller whose allowed orientations are set by the test. It records each turn it is
// told of, the target before the turn and the former orientation after it.
class FixedController : public uikit::ViewController
{
public:
    explicit FixedController(int mask) : m_Mask(mask) {}
    int SupportedInterfaceOrientations() const override { return m_Mask; }
    void WillRotateToInterfaceOrientation(int orientation, double) override
    {
        rotations.push_back("will " + std::to_string(orientation));
    }
    void DidRotateFromInterfaceOrientation(int from) override { rotations.push_back("did from " + std::to_string(from)); }

    std::vector<std::string> rotations;

private:
    int m_Mask;
};

TEST(Window, TurnsItsShapeToAnOrientationItsRootControllerTakes)
{
    // A changed copy is installed for the whole process, and the last line of the test puts the
    // default back. The checks here are all EXPECT, which carry on after a failure, so that line
    // is still reached.
    uikit::DeviceProfile profile = uikit::GetDeviceProfile();
    profile.orientation = uikit::kInterfaceOrientationLandscapeRight;
    uikit::SetDeviceProfile(profile);
    uikit::Window window(uikit::Rect{0, 0, 960, 640});
    // Starts at 1 by 1, so the sizes checked later can only come from the window stretching its
    // content.
    uikit::View content(uikit::Rect{0, 0, 1, 1});
    content.SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth | uikit::kAutoresizingFlexibleHeight);
    EXPECT_EQ(window.GetInterfaceOrientation(), uikit::kInterfaceOrientationLandscapeRight);

    FixedController portrait(uikit::kInterfaceOrientationMaskPortrait);
    portrait.SetView(&content);
    // The mask leaves out the landscape orientation the window has, so taking this root turns the
    // window at once and swaps 960 by 640 into 640 by 960. The controller hears no rotation calls
    // for this, hence the empty list below.
    window.SetRootViewController(&portrait);
    EXPECT_EQ(window.GetInterfaceOrientation(), uikit::kInterfaceOrientationPortrait);
    EXPECT_EQ(window.GetFrame().GetSize(), (uikit::Size{640, 960}));
    EXPECT_EQ(content.GetFrame().GetSize(), (uikit::Size{640, 960})) << "the content fills the window";
    EXPECT_TRUE(portrait.rotations.empty());

    // An auto-rotating root turns the interface to the device's orientation, telling the controller.
    FixedController any(uikit::kInterfaceOrientationMaskAll);
    any.SetView(&content);
    window.SetRootViewController(&any);
    // This root accepts portrait as well, so setting it turns nothing; the turn comes only with
    // the explicit attempt that follows.
    EXPECT_EQ(window.GetInterfaceOrientation(), uikit::kInterfaceOrientationPortrait);
    uikit::ViewController::AttemptRotationToDeviceOrientation();
    EXPECT_EQ(window.GetInterfaceOrientation(), uikit::kInterfaceOrientationLandscapeRight);
    EXPECT_EQ(content.GetFrame().GetSize(), (uikit::Size{960, 640}));
    // The first entry names the target, landscape right (3), the second the orientation left
    // behind, portrait (1).
    EXPECT_EQ(any.rotations, (std::vector<std::string>{"will 3", "did from 1"}));
    uikit::SetDeviceProfile(uikit::MakeDefaultDeviceProfile());
}
}  // namespace

namespace
{
// Stands for a view that scrolls: it keeps the wheel turns that reach it.
class WheelView : public uikit::View
{
public:
    using uikit::View::View;
    void ScrollWheel(double dx, double dy) override { turns.push_back(uikit::Point{dx, dy}); }
    std::vector<uikit::Point> turns;
};
}

TEST(Application, TheMouseWheelReachesTheViewUnderThePointerOrTheOneAboveThatScrolls)
{
    uikit::HeadlessBackend backend(TestOptions(false));
    std::string error;
    ASSERT_TRUE(backend.Start(error));
    RecordingDelegate delegate;
    uikit::Application application(backend, delegate);
    application.Launch();
    uikit::Window window(uikit::Rect{0, 0, 300, 200});
    window.MakeKeyAndVisible();
    WheelView scrolling(uikit::Rect{0, 0, 300, 100});
    uikit::View label(uikit::Rect{10, 10, 50, 20});
    window.AddSubview(&scrolling);
    scrolling.AddSubview(&label);
    BackendEvent wheel;
    wheel.type = BackendEvent::kScrollWheel;
    // Lies on the label, which covers x 10 to 60 and y 10 to 30. The label is a plain view, so the
    // turn has to move up to its superview.
    wheel.location = uikit::Point{20, 15};
    wheel.wheel = uikit::Point{0, -2};
    backend.QueueEvent(wheel);
    // Lies below the scrolling view, which ends at y = 100, so only the window is under the
    // pointer and no turn may be recorded.
    wheel.location = uikit::Point{20, 150};
    backend.QueueEvent(wheel);
    // One turn of the loop has to deliver both queued events.
    application.GetRunLoop().RunOnce();
    ASSERT_EQ(scrolling.turns.size(), 1u) << "over the label it reaches the view that scrolls; below it, nothing";
    EXPECT_EQ(scrolling.turns[0].y, -2.0);
    // The views are locals, so they are taken out of the tree, the inner one first, before they
    // are destroyed.
    label.RemoveFromSuperview();
    scrolling.RemoveFromSuperview();
}
