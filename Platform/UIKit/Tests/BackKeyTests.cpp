// The back key over the game: the screen activated last answers a press, an alert or an action
// sheet on screen before any screen (as its cancel button), the release of a taken press is taken
// too, and with nothing up the key is the game's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/ActionSheet.h"
#include "Platform/UIKit/AlertView.h"
#include "Platform/UIKit/BackKey.h"

namespace
{
TEST(BackKeyTest, TheScreenActivatedLastAnswersAndWithNoneUpTheKeyIsTheGames)
{
    std::vector<std::string> heard;
    uikit::BackKeyResponder below([&]() { heard.push_back("below"); });
    uikit::BackKeyResponder above([&]() { heard.push_back("above"); });
    EXPECT_FALSE(uikit::TakeBackKey(true));
    EXPECT_FALSE(uikit::TakeBackKey(false));

    below.SetActive(true);
    above.SetActive(true);
    EXPECT_TRUE(uikit::TakeBackKey(true));
    EXPECT_TRUE(uikit::TakeBackKey(false));
    above.SetActive(false);
    EXPECT_TRUE(uikit::TakeBackKey(true));
    EXPECT_TRUE(uikit::TakeBackKey(false));
    EXPECT_EQ(heard, (std::vector<std::string>{"above", "below"}));

    // Activated again, a screen comes back on top.
    above.SetActive(true);
    below.SetActive(true);
    uikit::TakeBackKey(true);
    uikit::TakeBackKey(false);
    EXPECT_EQ(heard.back(), "below");
    below.SetActive(false);
    above.SetActive(false);
    EXPECT_FALSE(uikit::TakeBackKey(true));
}

// A screen that closes on the key lets its responder go from within the answer; the key's release
// still does not reach the game, and the next press does.
TEST(BackKeyTest, AScreenThatGoesWhileItAnswersTakesTheWholePress)
{
    int closed = 0;
    std::unique_ptr<uikit::BackKeyResponder> screen;
    screen = std::make_unique<uikit::BackKeyResponder>([&]() {
        ++closed;
        screen.reset();
    });
    screen->SetActive(true);
    EXPECT_TRUE(uikit::TakeBackKey(true));
    EXPECT_EQ(screen, nullptr);
    EXPECT_TRUE(uikit::TakeBackKey(false));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(uikit::TakeBackKey(true));
    EXPECT_FALSE(uikit::TakeBackKey(false));
}

TEST(BackKeyTest, AnAlertOrASheetOnScreenIsCancelledBeforeTheScreenUnderIt)
{
    int screenHeard = 0;
    uikit::BackKeyResponder screen([&]() { ++screenHeard; });
    screen.SetActive(true);

    std::vector<int> pressed;
    uikit::AlertView alert("Error", "The page did not load.", "OK", {"Retry"});
    alert.SetDismissHandler([&](uikit::AlertView&, int index) { pressed.push_back(index); });
    alert.Show();
    // A tablet's sheet has no cancel button: the key dismisses it with an index no button has.
    uikit::ActionSheet sheet("Select an Account", {}, "");
    sheet.AddButtonWithTitle("@ada");
    sheet.SetDismissHandler([&](uikit::ActionSheet&, int index) { pressed.push_back(100 + index); });
    sheet.ShowFromRect(uikit::Rect{}, nullptr, false);

    for (int press = 0; press < 3; ++press)
    {
        EXPECT_TRUE(uikit::TakeBackKey(true));
        EXPECT_TRUE(uikit::TakeBackKey(false));
    }
    EXPECT_EQ(pressed, (std::vector<int>{alert.GetCancelButtonIndex(), 99}));
    EXPECT_FALSE(alert.IsVisible());
    EXPECT_FALSE(sheet.IsVisible());
    EXPECT_EQ(screenHeard, 1);
}
}  // namespace
