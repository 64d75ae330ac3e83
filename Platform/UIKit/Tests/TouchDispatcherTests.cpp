// Touch batches from the backend to the views: hit testing, the passing on of
// unhandled batches, phase grouping, stationary touches, tap counting, controls
// that keep their touches and the injector of the headless backend.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/TapGestureRecognizer.h"
#include "Platform/UIKit/TouchDispatcher.h"
#include "Platform/UIKit/Window.h"

namespace
{
using uikit::Point;
using uikit::Rect;
using uikit::TouchInput;

struct Delivery
{
    std::string what;
    std::vector<int> phases;
    std::vector<Point> locations;
    std::vector<int> tapCounts;
    // Phases of every touch of the event, in its order.
    std::vector<int> allPhases;
};

class RecordingView : public uikit::View
{
public:
    RecordingView(Rect frame, std::vector<Delivery>& log, std::string name, bool handles = true)
        : uikit::View(frame), m_Log(log), m_Name(std::move(name)), m_Handles(handles)
    {
    }

    void TouchesBegan(const uikit::TouchList& t, const uikit::TouchEvent& e) override { Record("began", t, e, 0); }
    void TouchesMoved(const uikit::TouchList& t, const uikit::TouchEvent& e) override { Record("moved", t, e, 1); }
    void TouchesEnded(const uikit::TouchList& t, const uikit::TouchEvent& e) override { Record("ended", t, e, 3); }
    void TouchesCancelled(const uikit::TouchList& t, const uikit::TouchEvent& e) override
    {
        Record("cancelled", t, e, 4);
    }

private:
    void Record(const char* kind, const uikit::TouchList& touches, const uikit::TouchEvent& event, int phase)
    {
        if (!m_Handles)
        {
            PassOn(phase, touches, event);
            return;
        }
        Delivery delivery;
        delivery.what = m_Name + " " + kind;
        for (const uikit::Touch* touch : touches)
        {
            delivery.phases.push_back(touch->GetPhase());
            delivery.locations.push_back(touch->LocationInView(this));
            delivery.tapCounts.push_back(touch->GetTapCount());
        }
        for (const uikit::Touch* touch : event.GetAllTouches())
            delivery.allPhases.push_back(touch->GetPhase());
        m_Log.push_back(delivery);
    }

    void PassOn(int phase, const uikit::TouchList& touches, const uikit::TouchEvent& event)
    {
        switch (phase)
        {
        case 0: uikit::View::TouchesBegan(touches, event); break;
        case 1: uikit::View::TouchesMoved(touches, event); break;
        case 3: uikit::View::TouchesEnded(touches, event); break;
        default: uikit::View::TouchesCancelled(touches, event); break;
        }
    }

    std::vector<Delivery>& m_Log;
    std::string m_Name;
    bool m_Handles;
};

TouchInput Input(int64_t source, int phase, double x, double y)
{
    TouchInput input;
    input.source = source;
    input.phase = phase;
    input.location = Point{x, y};
    return input;
}

class TouchDispatcherTest : public ::testing::Test
{
protected:
    TouchDispatcherTest()
        : m_Window(Rect{0, 0, 320, 480}), m_Main(Rect{0, 0, 320, 480}, m_Log, "main"),
          m_Bar(Rect{20, 400, 200, 40}, m_Log, "bar", false)
    {
        m_Window.SetHidden(false);
        m_Window.AddSubview(&m_Main);
        m_Main.AddSubview(&m_Bar);
    }

    void Dispatch(std::vector<TouchInput> inputs, double time) { m_Dispatcher.Dispatch(inputs, time, &m_Window); }

    std::vector<Delivery> m_Log;
    uikit::Window m_Window;
    RecordingView m_Main;
    RecordingView m_Bar;
    uikit::TouchDispatcher m_Dispatcher;
};

TEST_F(TouchDispatcherTest, BatchesGoToTheHitViewAndClimbToTheFirstThatHandlesThem)
{
    Dispatch({Input(1, 0, 30, 410), Input(2, 0, 100, 100)}, 1.0);
    ASSERT_EQ(m_Log.size(), 2u);
    // The bar passes its touch on; its location is still measured where asked.
    EXPECT_EQ(m_Log[0].what, "main began");
    EXPECT_EQ(m_Log[1].what, "main began");
    EXPECT_EQ(m_Log[0].locations[0], (Point{30, 410}));
    EXPECT_EQ(m_Log[1].locations[0], (Point{100, 100}));

    m_Log.clear();
    Dispatch({Input(2, 3, 100, 100), Input(1, 1, 40, 415)}, 1.1);
    // Moved before ended, whatever the order inside the backend's batch; the event holds both.
    ASSERT_EQ(m_Log.size(), 2u);
    EXPECT_EQ(m_Log[0].what, "main moved");
    EXPECT_EQ(m_Log[1].what, "main ended");
    EXPECT_EQ(m_Log[1].allPhases, (std::vector<int>{1, 3}));
    EXPECT_EQ(m_Dispatcher.GetActiveTouchCount(), 1u);

    m_Log.clear();
    Dispatch({Input(3, 0, 300, 10)}, 1.2);
    ASSERT_EQ(m_Log.size(), 1u);
    // The touch that did not change is stationary in the event.
    EXPECT_EQ(m_Log[0].allPhases, (std::vector<int>{2, 0}));
}

// An overlay faded to nothing but not yet taken away leaves its touches to the view under it.
TEST_F(TouchDispatcherTest, AViewFadedOutOfSightTakesNoTouch)
{
    RecordingView overlay(Rect{0, 0, 320, 480}, m_Log, "overlay");
    m_Window.AddSubview(&overlay);
    for (const double alpha : {1.0, 0.005})
    {
        overlay.SetAlpha(alpha);
        m_Log.clear();
        Dispatch({Input(alpha == 1.0 ? 1 : 2, 0, 100, 100)}, 1.0);
        ASSERT_EQ(m_Log.size(), 1u);
        EXPECT_EQ(m_Log[0].what, alpha == 1.0 ? "overlay began" : "main began");
    }
    overlay.RemoveFromSuperview();
}

TEST_F(TouchDispatcherTest, InputWithoutATouchOrOutsideTheWindowIsDropped)
{
    Dispatch({Input(7, 1, 10, 10), Input(8, 3, 10, 10), Input(9, 0, 500, 10), Input(10, 2, 10, 10)}, 1.0);
    EXPECT_TRUE(m_Log.empty());
    // A touch outside every view is kept (it has no view) and ends quietly.
    Dispatch({Input(9, 3, 500, 10)}, 1.1);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(m_Dispatcher.GetActiveTouchCount(), 0u);

    Dispatch({Input(1, 0, 10, 10)}, 2.0);
    m_Dispatcher.Dispatch({}, 2.1, nullptr);
    EXPECT_EQ(m_Dispatcher.GetActiveTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, ATouchWhoseViewLeftTheWindowIsNotDeliveredAnyMore)
{
    auto floating = std::make_unique<RecordingView>(Rect{0, 0, 50, 50}, m_Log, "floating");
    m_Main.AddSubview(floating.get());
    Dispatch({Input(1, 0, 10, 10)}, 1.0);
    ASSERT_EQ(m_Log.size(), 1u);
    floating.reset();
    Dispatch({Input(1, 1, 12, 12)}, 1.1);
    Dispatch({Input(1, 3, 12, 12)}, 1.2);
    EXPECT_EQ(m_Log.size(), 1u);
    EXPECT_EQ(m_Dispatcher.GetActiveTouchCount(), 0u);
}

// A control over the main view: a tap lifted over it acts once, one lifted off it (after a drag away)
// does not, and neither reaches the view below; a disabled control passes its touches on.
TEST_F(TouchDispatcherTest, AControlActsOnATapLiftedOverItAndKeepsItsTouches)
{
    uikit::Control control(Rect{100, 100, 80, 40});
    m_Main.AddSubview(&control);
    int taps = 0;
    control.AddTarget(uikit::kControlEventTouchUpInside, [&taps]() { ++taps; });

    Dispatch({Input(1, 0, 120, 110)}, 1.0);
    EXPECT_TRUE(control.IsHighlighted());
    Dispatch({Input(1, 3, 125, 112)}, 1.1);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(control.IsHighlighted());

    Dispatch({Input(2, 0, 120, 110)}, 2.0);
    Dispatch({Input(2, 1, 300, 300)}, 2.1);
    EXPECT_FALSE(control.IsHighlighted()) << "dragged off";
    Dispatch({Input(2, 3, 300, 300)}, 2.2);
    EXPECT_EQ(taps, 1) << "lifted off the control";
    EXPECT_TRUE(m_Log.empty()) << "the control kept its touches";

    control.SetEnabled(false);
    Dispatch({Input(3, 0, 120, 110)}, 3.0);
    Dispatch({Input(3, 3, 120, 110)}, 3.1);
    EXPECT_EQ(taps, 1);
    ASSERT_EQ(m_Log.size(), 2u);
    EXPECT_EQ(m_Log[0].what, "main began");
    EXPECT_EQ(m_Log[1].what, "main ended");
}

TEST_F(TouchDispatcherTest, ATapRecognizerTakesTapsOnItsViewButNotDragsAndLeavesRefusedControlsTheirs)
{
    RecordingView panel(Rect{0, 0, 200, 200}, m_Log, "panel");
    uikit::Control control(Rect{100, 100, 80, 40});
    m_Main.AddSubview(&panel);
    panel.AddSubview(&control);
    std::vector<Point> recognized;
    uikit::TapGestureRecognizer recognizer(
        [&](uikit::TapGestureRecognizer& r) { recognized.push_back(r.LocationInView(&panel)); });
    recognizer.SetReceiveCheck([&](uikit::TapGestureRecognizer&, uikit::View& touched) { return &touched != &control; });
    recognizer.AttachTo(&panel);
    int taps = 0;
    control.AddTarget(uikit::kControlEventTouchUpInside, [&taps]() { ++taps; });

    Dispatch({Input(1, 0, 20, 30)}, 1.0);
    Dispatch({Input(1, 3, 24, 33)}, 1.1);
    EXPECT_EQ(recognized, (std::vector<Point>{Point{24, 33}}));
    // A drag is no tap, and the recognizer's touches never reach the view.
    Dispatch({Input(2, 0, 20, 30)}, 2.0);
    Dispatch({Input(2, 1, 80, 30)}, 2.1);
    Dispatch({Input(2, 3, 80, 30)}, 2.2);
    EXPECT_EQ(recognized.size(), 1u);
    EXPECT_TRUE(m_Log.empty());
    Dispatch({Input(3, 0, 120, 110)}, 3.0);
    Dispatch({Input(3, 3, 120, 110)}, 3.1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(recognized.size(), 1u);

    // The view goes away with the finger down: nothing is recognised.
    Dispatch({Input(4, 0, 20, 30)}, 4.0);
    panel.RemoveFromSuperview();
    Dispatch({Input(4, 3, 20, 30)}, 4.1);
    EXPECT_EQ(recognized.size(), 1u);
    recognizer.AttachTo(nullptr);
}

// A modal panel over the main view (a dialog over the game): a touch beside it, or on a view under
// it, is the panel's and goes no further, inside its bounds or not; its own controls and a view in
// front of it keep theirs; hidden or faded out, it leaves the views under it their touches again.
TEST_F(TouchDispatcherTest, AModalViewTakesEveryTouchBehindItAndTheViewsInFrontOfItKeepTheirs)
{
    RecordingView panel(Rect{60, 100, 200, 200}, m_Log, "panel", false);
    panel.SetModal(true);
    uikit::Control button(Rect{20, 20, 80, 40});
    panel.AddSubview(&button);
    int pressed = 0;
    button.AddTarget(uikit::kControlEventTouchUpInside, [&pressed]() { ++pressed; });
    m_Main.AddSubview(&panel);
    RecordingView banner(Rect{0, 440, 320, 40}, m_Log, "banner");
    m_Window.AddSubview(&banner);
    uikit::TapGestureRecognizer recognizer([&](uikit::TapGestureRecognizer&) { m_Log.push_back(Delivery{"main's taps"}); });
    recognizer.AttachTo(&m_Main);

    const auto tap = [&](int64_t finger, double x, double y) {
        m_Log.clear();
        Dispatch({Input(finger, 0, x, y)}, finger);
        Dispatch({Input(finger, 3, x, y)}, finger + 0.1);
        std::vector<std::string> heard;
        for (const Delivery& delivery : m_Log)
            heard.push_back(delivery.what);
        return heard;
    };
    EXPECT_TRUE(tap(1, 10, 10).empty()) << "beside the panel, over the main view";
    EXPECT_TRUE(tap(2, 30, 410).empty()) << "on the main view's bar, behind the panel";
    EXPECT_TRUE(tap(3, 150, 250).empty()) << "on the panel itself, which passes nothing on";
    EXPECT_EQ(tap(4, 100, 130), std::vector<std::string>{}) << "the panel's button";
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(tap(5, 10, 460), (std::vector<std::string>{"banner began", "banner ended"})) << "a view in front of the panel";

    for (const bool hidden : {true, false})
    {
        panel.SetHidden(hidden);
        panel.SetAlpha(hidden ? 1.0 : 0.005);
        EXPECT_EQ(tap(6, 10, 10), (std::vector<std::string>{"main's taps"})) << (hidden ? "hidden" : "faded out");
    }
    recognizer.AttachTo(nullptr);
}

TEST(TapCounter, CountsQuickTapsCloseTogether)
{
    struct Case
    {
        const char* name;
        double pause;
        double distance;
        double wander;
        int secondCount;
    };
    const Case cases[] = {
        {"quick and close", 0.2, 5.0, 0.0, 2},
        {"too slow", 0.5, 5.0, 0.0, 1},
        {"too far", 0.2, 60.0, 0.0, 1},
        {"first one dragged", 0.2, 5.0, 80.0, 1},
    };
    for (const Case& c : cases)
    {
        uikit::TapCounter taps;
        const int first = taps.Began(Point{100, 100}, 1.0);
        taps.Ended(Point{100, 100}, Point{100 + c.wander, 100}, 1.05, first);
        EXPECT_EQ(first, 1) << c.name;
        EXPECT_EQ(taps.Began(Point{100 + c.distance, 100}, 1.05 + c.pause), c.secondCount) << c.name;
    }
}

TEST(TouchInjection, AHeadlessBatchReachesTheKeyWindowsViewsWithTheNextTurn)
{
    uikit::HeadlessBackend::Options options;
    options.virtualTime = true;
    options.handleSignals = false;
    uikit::HeadlessBackend backend(options);
    std::string error;
    ASSERT_TRUE(backend.Start(error)) << error;
    struct NoDelegate : uikit::ApplicationDelegate
    {
        bool DidFinishLaunching(uikit::Application&) override { return true; }
    } delegate;
    uikit::Application application(backend, delegate);
    std::vector<Delivery> log;
    uikit::Window window(Rect{0, 0, 200, 200});
    window.SetHidden(false);
    RecordingView view(Rect{50, 50, 100, 100}, log, "view");
    window.AddSubview(&view);
    application.SetKeyWindow(&window);

    backend.InjectTouches({Input(1, 0, 60, 70), Input(2, 0, 10, 10)}, 4.0);
    EXPECT_TRUE(log.empty());
    application.GetRunLoop().RunOnce();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].what, "view began");
    EXPECT_EQ(log[0].locations, (std::vector<Point>{Point{10, 20}}));
    EXPECT_EQ(log[0].tapCounts, (std::vector<int>{1}));
    application.SetKeyWindow(nullptr);
}
}  // namespace
