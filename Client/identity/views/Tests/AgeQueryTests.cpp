// The age and gender dialog: its date checks, its layout on a phone, the
// pickers, DONE's rules and what it reports, its tablet metrics and the grey
// disabled DONE image.

#include <gtest/gtest.h>

#include <climits>

#include "Client/identity/SAgeQueryControllerDelegate.h"
#include "Client/identity/views/BirthDate.h"
#include "Client/identity/views/SAgeQueryController.h"
#include "Client/identity/views/SGenderView.h"
#include "Client/identity/views/SLinkLabel.h"
#include "Client/identity/views/Tests/AgeQueryFixture.h"
#include "Platform/UIKit/BackKey.h"


namespace {

using uikit::Rect;
using viewstest::AgeQueryTest;

// Writes each report as one string, "age date gender" or "cancelled", so a single comparison
// checks the values, the order and that nothing was reported twice.
struct RecordingDelegate : svc::SAgeQueryControllerDelegate
{
    void onCompletedWithAge(int32_t age, const std::string& date, int32_t gender) override
    {
        results.push_back(std::to_string(age) + " " + date + " " + std::to_string(gender));
    }
    void onCancelled() override { results.push_back("cancelled"); }
    std::vector<std::string> results;
};

TEST_F(AgeQueryTest, DatesMustExistAndNotLieAheadAndAgesCountLocalBirthdays)
{
    struct Case
    {
        int day, month, year;
        bool valid;
    };
    // The February cases cover the century rule: 2000 is divisible by 400 and has a 29th, 1900 is
    // not and has none. Today, 10 June 2015, is accepted and tomorrow refused. Zero, negative and
    // five-digit fields are refused too.
    for (const Case& c : {Case{29, 2, 2012, true}, Case{29, 2, 2013, false}, Case{29, 2, 2000, true},
                          Case{29, 2, 1900, false}, Case{31, 4, 2001, false}, Case{30, 4, 2001, true},
                          Case{10, 6, 2015, true}, Case{11, 6, 2015, false}, Case{0, 6, 2001, false},
                          Case{5, 0, 2001, false}, Case{5, 6, 0, false}, Case{5, 13, 2001, false},
                          Case{-1, 6, 2001, false}, Case{5, 6, 10000, false}})
        EXPECT_EQ(svc::validateBirthday(c.day, c.month, c.year), c.valid) << c.day << "." << c.month << "." << c.year;

    // Midnight of 10 June 2015 in Tokyo: a player born 10 June 2002 turns 13 now.
    setTimeZone("Asia/Tokyo");
    // 15:00 UTC on 9 June is 00:00 on 10 June in Tokyo, nine hours ahead. An age counted by the
    // UTC date would still be 12 in the first check.
    setNow(2015, 6, 9, 15);
    EXPECT_EQ(svc::ageFromBirthday(10, 6, 2002), 13);
    EXPECT_EQ(svc::ageFromBirthday(11, 6, 2002), 12);
    EXPECT_EQ(svc::localToday().day, 10);

    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    // Text without a number gives 0, which the date check refuses, and a number too large stops at
    // INT32_MAX instead of wrapping round.
    for (const auto& [text, number] : std::vector<std::pair<std::string, int32_t>>{
             {"   5", 5}, {"", 0}, {"May", 0}, {" -3x", -3}, {"99999999999", INT32_MAX}, {"\t2001\n", 2001}})
        EXPECT_EQ(svc::dateFieldNumber(text), number) << text;
}

// Shows a cancellable dialog as an overlay on the portrait phone, and enters dates by taps as a
// player would.
class ShownAgeQuery : public AgeQueryTest
{
protected:
    void SetUp() override
    {
        AgeQueryTest::SetUp();
        // The driver supplies the root view that the dialog is presented over, so it has to exist
        // before present.
        driver = std::make_unique<testsupport::UIDriver>();
        controller = std::make_unique<svc::SAgeQueryController>();
        controller->setDelegate(&delegate);
        controller->setCancellable(true);
        controller->present(false);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so without this reset the delegate would go
        // before the controller that points to it.
        controller.reset();
        driver.reset();
        AgeQueryTest::TearDown();
    }

    // Opens a date button's picker and turns it to a row.
    void pick(uikit::Button& button, uikit::PickerView& picker, int row)
    {
        driver->Tap(button);
        // An ASSERT in a helper ends only the helper. The test itself runs on after the failure is
        // recorded.
        ASSERT_FALSE(picker.IsHidden());
        picker.PickRow(row);
        // The panel's bottom-left corner, away from every control.
        driver->TapAt(controller->background(), uikit::Point{10.0, 390.0});
        ASSERT_TRUE(picker.IsHidden());
    }

    void enterDate(int day, int month, int year)
    {
        pick(controller->dayButton(), controller->dayPicker(), day);
        pick(controller->monthButton(), controller->monthPicker(), month);
        // Years run down from 2015 at row 1, so 2001 is row 15. Year 0 stands for the placeholder
        // in row 0.
        pick(controller->yearButton(), controller->yearPicker(), year == 0 ? 0 : 2015 - year + 1);
    }

    std::unique_ptr<testsupport::UIDriver> driver;
    std::unique_ptr<svc::SAgeQueryController> controller;
    RecordingDelegate delegate;
};

TEST_F(ShownAgeQuery, ThePanelIsLaidOutOnAPortraitPhone)
{
    ASSERT_NE(controller->overlay(), nullptr);
    EXPECT_EQ(controller->overlay()->GetFrame(), (Rect{0.0, 0.0, 320.0, 568.0}));
    // The 300 x 400 background is centred on the 320 x 568 screen: 20 / 2 = 10 and 168 / 2 = 84.
    // The frames below are relative to this panel.
    EXPECT_EQ(controller->background().GetFrame(), (Rect{10.0, 84.0, 300.0, 400.0}));
    EXPECT_EQ(controller->titleLabel().GetFrame(), (Rect{0.0, 114.0, 300.0, 34.0}));
    // Three buttons of 60 with gaps of 6 take 192 points, so the row starts at (300 - 192) / 2 =
    // 54 and each next button is 66 further on.
    EXPECT_EQ(controller->dayButton().GetFrame(), (Rect{54.0, 148.0, 60.0, 30.0}));
    EXPECT_EQ(controller->monthButton().GetFrame(), (Rect{120.0, 148.0, 60.0, 30.0}));
    EXPECT_EQ(controller->yearButton().GetFrame(), (Rect{186.0, 148.0, 60.0, 30.0}));
    EXPECT_EQ(controller->genderView().GetFrame(), (Rect{0.0, 186.0, 300.0, 22.0}));
    EXPECT_EQ(controller->doneButton().GetFrame(), (Rect{100.0, 218.0, 100.0, 40.0}));
    // "Terms of Service" and "Privacy Policy" at 6 points a character, 12 high.
    EXPECT_EQ(controller->termsLabel().GetFrame(), (Rect{102.0, 268.0, 96.0, 12.0}));
    // Fourteen characters make 84 points, centred at (300 - 84) / 2 = 108.
    EXPECT_EQ(controller->privacyLabel().GetFrame(), (Rect{108.0, 286.0, 84.0, 12.0}));
    // The button is larger than its 20 x 20 image to give a bigger target, and ends 6 points from
    // the panel's right edge: 300 - 6 - 30 = 264.
    EXPECT_EQ(controller->closeButton().GetFrame(), (Rect{264.0, 6.0, 30.0, 30.0}));
    // The close image sits in the button's top-right corner.
    EXPECT_EQ(controller->closeButton().GetImageEdgeInsets(), (uikit::EdgeInsets{0.0, 10.0, 10.0, 0.0}));
    // Gender title 36 x 12 ("Gender"), buttons 16 + 24 + 20 and 16 + 36 + 20 wide, spacing 10.
    controller->genderView().SetHidden(false);
    // The row is 36 + 10 + 60 + 10 + 72 = 188 wide and starts at (300 - 188) / 2 = 56. In its
    // height of 22 the title sits at (22 - 12) / 2 = 5 and the buttons at (22 - 16) / 2 = 3.
    EXPECT_EQ(controller->genderView().titleLabel().GetFrame(), (Rect{56.0, 5.0, 36.0, 12.0}));
    EXPECT_EQ(controller->genderView().maleButton().GetFrame(), (Rect{102.0, 3.0, 60.0, 16.0}));
    EXPECT_EQ(controller->genderView().femaleButton().GetFrame(), (Rect{172.0, 3.0, 72.0, 16.0}));
}

TEST_F(ShownAgeQuery, PickersOpenOneAtATimeAndBlockTheOtherControls)
{
    // The placeholder row plus the 116 years from 2015 down to 1900.
    EXPECT_EQ(controller->yearPicker().GetRowCount(), 117);
    EXPECT_EQ(controller->yearPicker().GetTitle(1), "2015");
    EXPECT_EQ(controller->yearPicker().GetTitle(116), "1900");
    EXPECT_EQ(controller->monthPicker().GetTitle(12), "Dec");
    // The placeholder row plus 31 days. A day that its month lacks can be picked, so the date
    // check has to catch it.
    EXPECT_EQ(controller->dayPicker().GetRowCount(), 32);

    driver->Tap(controller->dayButton());
    EXPECT_FALSE(controller->dayPicker().IsHidden());
    EXPECT_EQ(controller->dayPicker().GetFrame().width, 60.0);
    EXPECT_EQ(controller->dayPicker().GetCenter(), controller->dayButton().GetCenter());
    // An open picker blocks touches on DONE through interaction, which is separate from the
    // enabled state that depends on the date and gender.
    EXPECT_FALSE(controller->doneButton().IsUserInteractionEnabled());
    // Another date button switches pickers; a tap on the panel closes them.
    driver->Tap(controller->monthButton());
    EXPECT_TRUE(controller->dayPicker().IsHidden());
    EXPECT_FALSE(controller->monthPicker().IsHidden());
    // This is a screen point. The panel starts at (10, 84), so the tap lands at (10, 16) inside
    // it, clear of the controls.
    driver->Tap(uikit::Point{20.0, 100.0});
    EXPECT_TRUE(controller->monthPicker().IsHidden());
    EXPECT_TRUE(controller->doneButton().IsUserInteractionEnabled());
    // With every picker closed the panel's recognizer lets the links have their taps.
    EXPECT_TRUE(controller->termsLabel().IsUserInteractionEnabled());
}

TEST_F(ShownAgeQuery, AnAdultNeedsAGenderOnlyWhenOneIsRequired)
{
    // Born 5 March 2001, the player is 14 on the fixed date, which is old enough for the gender
    // row to appear.
    enterDate(5, 3, 2001);
    EXPECT_EQ(controller->dayButton().GetCurrentTitle(), "5");
    EXPECT_EQ(controller->monthButton().GetCurrentTitle(), "Mar");
    EXPECT_EQ(controller->yearButton().GetCurrentTitle(), "2001");
    EXPECT_FALSE(controller->genderView().IsHidden());
    EXPECT_TRUE(controller->doneButton().IsEnabled());
    // The rule takes effect at once on a dialog already shown, without another date entry.
    controller->setRequiresGender(true);
    EXPECT_FALSE(controller->doneButton().IsEnabled());
    driver->Tap(controller->doneButton());
    EXPECT_TRUE(delegate.results.empty());
    driver->Tap(controller->genderView().femaleButton());
    EXPECT_TRUE(controller->doneButton().IsEnabled());

    // Row 0 puts the placeholder back and disables DONE.
    pick(controller->dayButton(), controller->dayPicker(), 0);
    EXPECT_EQ(controller->dayButton().GetCurrentTitle(), "Day");
    EXPECT_TRUE(controller->genderView().IsHidden());
    EXPECT_FALSE(controller->doneButton().IsEnabled());
    pick(controller->dayButton(), controller->dayPicker(), 5);
    // The chosen gender survived its hiding.
    EXPECT_TRUE(controller->doneButton().IsEnabled());

    driver->Tap(controller->doneButton());
    // The report reaches the delegate on the tap, before the overlay has faded, and female is
    // reported as 2.
    EXPECT_EQ(delegate.results, std::vector<std::string>{"14 2001-03-05 2"});
    // The overlay fades out and goes once the animation ends.
    ASSERT_NE(controller->overlay()->GetSuperview(), nullptr);
    driver->Advance(0.3);
    EXPECT_EQ(controller->overlay()->GetSuperview(), nullptr);
}

TEST_F(ShownAgeQuery, AChildNeedsNoGenderAndReportsNone)
{
    controller->setRequiresGender(true);
    // The 13th birthday is today, the youngest age in these tests that shows the gender row.
    enterDate(10, 6, 2002);
    EXPECT_FALSE(controller->genderView().IsHidden());
    // Choosing a gender first shows that the report below gives 0 because of the age, and not
    // because nothing was ever chosen.
    driver->Tap(controller->genderView().maleButton());
    // One day younger: 12, no gender choice, DONE without one.
    pick(controller->dayButton(), controller->dayPicker(), 11);
    EXPECT_TRUE(controller->genderView().IsHidden());
    EXPECT_TRUE(controller->doneButton().IsEnabled());
    driver->Tap(controller->doneButton());
    EXPECT_EQ(delegate.results, std::vector<std::string>{"12 2002-06-11 0"});
}

TEST_F(ShownAgeQuery, ADateAheadOfTodayIsNeverReported)
{
    // One day after the fixed date. The date is complete, yet DONE stays disabled, while closing
    // still works.
    enterDate(11, 6, 2015);
    EXPECT_FALSE(controller->doneButton().IsEnabled());
    driver->Tap(controller->closeButton());
    EXPECT_EQ(delegate.results, std::vector<std::string>{"cancelled"});
}

// The back key closes an open picker first, then cancels the panel as its close button does; a
// query that cannot be cancelled takes the key and stays; a closed panel leaves the key alone.
TEST_F(ShownAgeQuery, TheBackKeyClosesAPickerThenCancelsUnlessTheQueryMustBeAnswered)
{
    // Makes the true and the false call as a pair and returns the answer to the first, which says
    // whether the key was taken.
    const auto back = [] {
        const bool taken = uikit::TakeBackKey(true);
        uikit::TakeBackKey(false);
        return taken;
    };
    driver->Tap(controller->monthButton());
    ASSERT_FALSE(controller->monthPicker().IsHidden());
    EXPECT_TRUE(back());
    EXPECT_TRUE(controller->monthPicker().IsHidden());
    EXPECT_TRUE(delegate.results.empty());

    controller->setCancellable(false);
    // The key is taken although nothing is cancelled, so it does not pass on to whatever lies
    // behind the dialog.
    EXPECT_TRUE(back());
    EXPECT_TRUE(delegate.results.empty());
    controller->setCancellable(true);
    EXPECT_TRUE(back());
    EXPECT_EQ(delegate.results, std::vector<std::string>{"cancelled"});
    // No time has been advanced since the cancel, so the dialog gives up the key at once and not
    // when its fade ends.
    EXPECT_FALSE(back());
}

TEST_F(AgeQueryTest, TabletMetricsAreScaledOnceAndTheDisabledImageIsGrey)
{
    // The device is set before the first controller is made, because constructing one is what
    // scales the metrics.
    setDevice(1, 768.0, 1024.0);
    // A 2 x 1 DONE image: opaque (200, 100, 0) and quarter-transparent (255, 255, 255, 64).
    writeImage("vantordata/images/agequery/agequery_done_button", 2, 1, {200, 100, 0, 255, 255, 255, 255, 64});
    svc::SAgeQueryController first;
    // The phone's title top of 114 and gender spacing of 10 grow by half to 171 and 15. Scaling
    // again for the second controller would give about 256.
    EXPECT_EQ(svc::ageQueryMetric(svc::kTitleTop), 171);
    EXPECT_EQ(svc::ageQueryMetric(svc::kGenderTitleInset), 12);
    EXPECT_EQ(svc::ageQueryMetric(svc::kGenderSpacing), 15);
    svc::SAgeQueryController second;
    EXPECT_EQ(svc::ageQueryMetric(svc::kTitleTop), 171);

    const uikit::ImagePtr grey = first.doneButton().GetBackgroundImage(uikit::kControlStateDisabled);
    ASSERT_NE(grey, nullptr);
    // 0.5 * (200/255) -> 100, 0.5 * (100/255) -> 50, 0.
    EXPECT_EQ(grey->Pixel(0, 0), (std::vector<uint8_t>{100, 50, 0, 255}));
    // 0.5 * (1 - a) + a * 0.5 = 0.5 for white: 128, alpha kept.
    EXPECT_EQ(grey->Pixel(1, 0), (std::vector<uint8_t>{128, 128, 128, 64}));
    // A new dialog has no date yet, so DONE starts disabled and shows the image made for that
    // state.
    EXPECT_FALSE(first.doneButton().IsEnabled());
    EXPECT_EQ(first.doneButton().GetCurrentBackgroundImage(), grey);
}

TEST_F(AgeQueryTest, AModalPanelCoversTheRootControllerUntilItCloses)
{
    testsupport::UIDriver driver;
    svc::SAgeQueryController controller;
    RecordingDelegate delegate;
    controller.setDelegate(&delegate);
    controller.setCancellable(true);
    // Presented modally, the dialog hangs on the root controller and makes no overlay of its own;
    // its view fills the screen instead.
    controller.present(true);
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), &controller);
    EXPECT_EQ(controller.overlay(), nullptr);
    EXPECT_EQ(controller.GetView()->GetFrame(), (Rect{0.0, 0.0, 320.0, 568.0}));
    // A presented controller takes part in deciding rotation, so it must allow the same
    // orientations as the root.
    EXPECT_EQ(controller.SupportedInterfaceOrientations(), driver.GetRootController().SupportedInterfaceOrientations());
    driver.Tap(controller.closeButton());
    // Both are gone straight after the tap, with no time advanced, unlike the overlay's fade.
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    EXPECT_EQ(controller.GetView()->GetSuperview(), nullptr);
    EXPECT_EQ(delegate.results, std::vector<std::string>{"cancelled"});
}

}
