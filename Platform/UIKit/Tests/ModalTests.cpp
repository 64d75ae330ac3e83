// Modal presentation over time (animated transitions on the run loop's
// clock, completions, controllers going mid-transition) and the records of
// alerts, action sheets and the pasteboard that tests answer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/ActionSheet.h"
#include "Platform/UIKit/ActivityIndicatorView.h"
#include "Platform/UIKit/AlertView.h"
#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/Pasteboard.h"
#include "Platform/UIKit/ProgressView.h"
#include "Platform/UIKit/TapGestureRecognizer.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace
{
// A controller that writes each appearance call it gets into a list owned by the test. The list is
// held by reference and must outlive the controller; several controllers may share one list.
class Recording : public uikit::ViewController
{
public:
    explicit Recording(std::vector<std::string>& calls) : m_Calls(calls) { SetView(&m_View); }
    // The view is a member and is destroyed before the base class, so the base must let go of it
    // here, while it still exists.
    ~Recording() override { SetView(nullptr); }
    void ViewWillAppear(bool) override { m_Calls.push_back("willAppear"); }
    void ViewDidAppear(bool) override { m_Calls.push_back("didAppear"); }
    void ViewWillDisappear(bool) override { m_Calls.push_back("willDisappear"); }
    void ViewDidDisappear(bool) override { m_Calls.push_back("didDisappear"); }
    uikit::View m_View;

private:
    std::vector<std::string>& m_Calls;
};

class ModalTest : public ::testing::Test
{
protected:
    // The transition length is one setting for all controllers. These tests need time to pass, so
    // it is raised to 0.3 seconds here and set back to 0 in the destructor, where other tests
    // expect transitions to take no time.
    ModalTest() { uikit::ViewController::SetTransitionDuration(0.3); }
    ~ModalTest() override { uikit::ViewController::SetTransitionDuration(0.0); }
    testsupport::UIDriver driver;
    std::vector<std::string> calls;
};

TEST_F(ModalTest, AnimatedTransitionsEndOnTheClockAndIgnoreDismissalsMeanwhile)
{
    Recording presented(calls);
    int completions = 0;
    driver.GetRootController().PresentViewController(&presented, true, [&]() { ++completions; });
    // Presenting with animation does its first half at once: the view is in the window and
    // willAppear has been sent. The second half, didAppear and the completion, waits for the
    // clock.
    EXPECT_EQ(calls, (std::vector<std::string>{"willAppear"}));
    EXPECT_TRUE(presented.IsInTransition());
    EXPECT_EQ(presented.m_View.GetSuperview(), &driver.GetWindow());
    // This request arrives mid-transition and is dropped, not kept for later: once the transition
    // has ended the controller is still presented and no disappearing call was recorded.
    presented.DismissViewController(true);
    driver.Advance(0.29);
    EXPECT_EQ(completions, 0);
    driver.Advance(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"willAppear", "didAppear"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), &presented);

    presented.DismissViewController(true, [&]() { ++completions; });
    EXPECT_EQ(calls.back(), "willDisappear");
    // While it is being dismissed the view stays in the window. It is taken out, and the presenter
    // forgets the controller, only when the 0.3 seconds are over.
    EXPECT_EQ(presented.m_View.GetSuperview(), &driver.GetWindow());
    driver.Advance(0.31);
    EXPECT_EQ(calls.back(), "didDisappear");
    EXPECT_EQ(presented.m_View.GetSuperview(), nullptr);
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    EXPECT_EQ(completions, 2);

    // The presenter is covered meanwhile.
    std::vector<std::string> below;
    // A separate list for the presenter keeps its calls apart from those of the controller that
    // covers it.
    Recording presenter(below);
    driver.GetRootController().PresentViewController(&presenter, false);
    presenter.PresentViewController(&presented, true);
    driver.Advance(0.3);
    EXPECT_EQ(below, (std::vector<std::string>{"willAppear", "didAppear", "willDisappear", "didDisappear"}));
    // Called on the presenter, this dismisses the controller on top of it and not the presenter
    // itself, which then appears again and records two more calls.
    presenter.DismissViewController(true);
    driver.Advance(0.3);
    EXPECT_EQ(below, (std::vector<std::string>{"willAppear", "didAppear", "willDisappear", "didDisappear",
                                               "willAppear", "didAppear"}));
    driver.GetRootController().DismissViewController(false);

    // Without animation both ends come at once.
    calls.clear();
    driver.GetRootController().PresentViewController(&presented, false);
    driver.GetRootController().DismissViewController(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"willAppear", "didAppear", "willDisappear", "didDisappear"}));
}

TEST_F(ModalTest, AControllerGoingMidTransitionEndsIt)
{
    auto presented = std::make_unique<Recording>(calls);
    driver.GetRootController().PresentViewController(presented.get(), true);
    // The controller is destroyed with its transition still running. The root must forget it
    // straight away, and moving the clock past the planned end must not reach the deleted object.
    presented.reset();
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    driver.Advance(1.0);

    Recording survivor(calls);
    {
        // The list is declared before the presenter so that it is destroyed after it and can still
        // take calls made while the presenter goes.
        std::vector<std::string> own;
        Recording presenter(own);
        driver.GetRootController().PresentViewController(&presenter, false);
        presenter.PresentViewController(&survivor, true);
        presenter.DismissViewController(false);
        // Dismissing mid-transition is ignored; the presenter going ends the transition.
    }
    // The controller on top outlives its presenter. It must be left with no pointer to it and with
    // its view out of the window, and its last call must be didDisappear, with nothing added when
    // the clock runs on.
    EXPECT_EQ(survivor.GetPresentingViewController(), nullptr);
    EXPECT_EQ(survivor.m_View.GetSuperview(), nullptr);
    driver.Advance(1.0);
    EXPECT_EQ(calls.back(), "didDisappear");
}

// A presented controller's view is modal while it is presented: a tap beside what it shows never
// reaches the root's view, and the back key, which no screen of it answers, stays from the game.
TEST_F(ModalTest, APresentedViewIsModalUntilDismissedAndKeepsTheBackKeyFromTheGame)
{
    Recording presented(calls);
    int rootTaps = 0;
    uikit::TapGestureRecognizer rootTapped([&](uikit::TapGestureRecognizer&) { ++rootTaps; });
    rootTapped.AttachTo(&driver.GetRootView());
    // With interaction off the view cannot take the tap itself, so only its being modal can keep
    // the touch from falling through to the root.
    presented.m_View.SetUserInteractionEnabled(false);
    driver.GetRootController().PresentViewController(&presented, false);
    EXPECT_TRUE(presented.m_View.IsModal());
    driver.Tap(uikit::Point{10, 10});
    EXPECT_EQ(rootTaps, 0);
    // Press and release are both taken although no back key responder is active; the presented
    // view alone is enough.
    EXPECT_TRUE(uikit::TakeBackKey(true));
    EXPECT_TRUE(uikit::TakeBackKey(false));

    driver.GetRootController().DismissViewController(false);
    EXPECT_FALSE(presented.m_View.IsModal());
    // The same point as before now reaches the root, so it was the presented view that held the
    // first tap back.
    driver.Tap(uikit::Point{10, 10});
    EXPECT_EQ(rootTaps, 1);
    EXPECT_FALSE(uikit::TakeBackKey(true));
    EXPECT_FALSE(uikit::TakeBackKey(false));
    rootTapped.AttachTo(nullptr);
}

TEST(AlertRecords, APressedButtonDismissesTheAlertAndReachesItsHandler)
{
    // In an alert the cancel button comes first, at index 0, and the others follow from 1. A title
    // asked for beyond the last button is empty.
    auto alert = std::make_unique<uikit::AlertView>("Error", "offline", "OK", std::vector<std::string>{"Retry"});
    EXPECT_EQ(alert->GetNumberOfButtons(), 2);
    EXPECT_EQ(alert->GetButtonTitle(0), "OK");
    EXPECT_EQ(alert->GetButtonTitle(1), "Retry");
    EXPECT_EQ(alert->GetButtonTitle(2), "");
    EXPECT_EQ(alert->GetCancelButtonIndex(), 0);
    int pressed = -1;
    // The handler may delete the alert.
    alert->SetDismissHandler([&](uikit::AlertView&, int index) {
        pressed = index;
        alert.reset();
    });
    alert->Show();
    // Showing an alert that is already up adds no second entry to the visible list.
    alert->Show();
    ASSERT_EQ(uikit::AlertView::GetVisibleAlerts().size(), 1u);
    uikit::AlertView::GetVisibleAlerts().front()->DismissWithClickedButtonIndex(1, true);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(alert, nullptr);
    EXPECT_TRUE(uikit::AlertView::GetVisibleAlerts().empty());

    // An empty cancel title means no cancel button, reported as -1.
    uikit::AlertView plain("t", "m", "", {});
    EXPECT_EQ(plain.GetCancelButtonIndex(), -1);
    {
        // An alert destroyed while shown takes itself off the visible list, which would otherwise
        // hold a dangling pointer.
        uikit::AlertView gone("t", "m", "", {"a"});
        gone.Show();
    }
    EXPECT_TRUE(uikit::AlertView::GetVisibleAlerts().empty());
}

TEST(AlertRecords, SheetsKeepWhereTheyWereShownFromAndTheCancelButtonLast)
{
    uikit::View from;
    // Unlike in an alert, the cancel button comes after the titles given here, at index 2. A
    // button added later goes behind it, so the cancel index does not move.
    uikit::ActionSheet sheet("", {"Open", "Copy"}, "Cancel");
    sheet.SetStyle(uikit::kActionSheetStyleBlackTranslucent);
    EXPECT_EQ(sheet.GetCancelButtonIndex(), 2);
    EXPECT_EQ(sheet.GetButtonTitle(0), "Open");
    EXPECT_EQ(sheet.GetButtonTitle(2), "Cancel");
    EXPECT_EQ(sheet.AddButtonWithTitle("Share"), 3) << "added after the cancel button";
    EXPECT_EQ(sheet.GetButtonTitle(3), "Share");
    EXPECT_EQ(sheet.GetCancelButtonIndex(), 2);
    int pressed = -1;
    sheet.SetDismissHandler([&](uikit::ActionSheet&, int index) { pressed = index; });
    sheet.ShowFromRect(uikit::Rect{1, 2, 3, 4}, &from, true);
    ASSERT_EQ(uikit::ActionSheet::GetVisibleSheets().size(), 1u);
    EXPECT_EQ(sheet.GetShownFromRect(), (uikit::Rect{1, 2, 3, 4}));
    EXPECT_EQ(sheet.GetShownInView(), &from);
    sheet.DismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(pressed, 0);
    EXPECT_FALSE(sheet.IsVisible());
    EXPECT_TRUE(uikit::ActionSheet::GetVisibleSheets().empty());
    // The sheet is already gone, so this second dismissal is ignored and the handler's value stays
    // 0.
    sheet.DismissWithClickedButtonIndex(1, true);
    EXPECT_EQ(pressed, 0);

    uikit::Pasteboard::General().SetString("copied");
    EXPECT_EQ(uikit::Pasteboard::General().GetString(), "copied");
    // The general pasteboard is shared, so it is emptied again for the tests that follow.
    uikit::Pasteboard::General().SetString("");
}

TEST(AlertRecords, SpinnersHideWhenStoppedAndBarsClampTheirProgress)
{
    uikit::ActivityIndicatorView spinner(uikit::kActivityIndicatorStyleWhite);
    EXPECT_TRUE(spinner.IsHidden());
    spinner.StartAnimating();
    EXPECT_TRUE(spinner.IsAnimating());
    EXPECT_FALSE(spinner.IsHidden());
    spinner.StopAnimating();
    EXPECT_TRUE(spinner.IsHidden());
    // The spinner is stopped and hidden at this point; turning the setting off shows it right
    // away, without another start.
    spinner.SetHidesWhenStopped(false);
    EXPECT_FALSE(spinner.IsHidden());

    uikit::ProgressView bar;
    // Progress is held between 0 and 1. NaN needs care of its own, since it compares false with
    // both limits and could slip through a plain clamp; it counts as 0.
    for (const auto& [given, kept] : std::vector<std::pair<double, double>>{{0.5, 0.5}, {-1.0, 0.0}, {2.0, 1.0},
                                                                            {std::nan(""), 0.0}})
    {
        bar.SetProgress(given);
        EXPECT_EQ(bar.GetProgress(), kept) << given;
    }
}
}  // namespace
