// The ad video overlay: its properties, the skip countdown, the remaining
// time, the layout on phones and tablets, and what taps do.

#include <string>
#include <vector>

#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/AdsVideoOverlay.h"
#include "Client/ads/ios/PatternLabel.h"
#include "Client/ads/ios/VideoProgressView.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/ProgressView.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

using svc::ads::AdsVideoOverlay;
using uikit::Rect;

// Both callbacks write to one list, so a test can check the order of the taps as well as their
// number.
class Taps : public svc::ads::AdsVideoOverlayDelegate
{
public:
    void onSkipped() override { heard.push_back("skipped"); }
    void onLinkTapped() override { heard.push_back("link"); }
    std::vector<std::string> heard;
};

class VideoOverlay : public ::testing::Test
{
protected:
    VideoOverlay()
    {
        // The idiom is remembered between calls, so a change of device profile has to be followed
        // by forgetting it. The destructor does both in that order, or a later test could lay out
        // for the tablet.
        svc::ads::AdsUtils::forgetInterfaceIdiom();
        overlay.setDelegate(&taps);
        overlay.setFrame(Rect{0, 0, 480, 320});
    }
    ~VideoOverlay() override
    {
        uikit::SetDeviceProfile(uikit::MakeDefaultDeviceProfile());
        svc::ads::AdsUtils::forgetInterfaceIdiom();
    }
    // A hidden label reads as "-", so one string tells both whether the countdown is visible and
    // what it shows.
    std::string countdown() { return overlay.skipLabel().IsHidden() ? "-" : overlay.skipLabel().GetText(); }

    // Declared before the overlay and so destroyed after it: the overlay holds a pointer to this
    // delegate.
    Taps taps;
    AdsVideoOverlay overlay;
};

TEST_F(VideoOverlay, TheCountdownNeverOutlastsTheVideo)
{
    overlay.setProperties("{\"minViewTimeSeconds\":5}");
    EXPECT_EQ(countdown(), "5");
    EXPECT_TRUE(overlay.skipButton().IsHidden());
    // The 5 seconds asked for exceed the 3.2 second video, so the countdown drops to 3. At 1.4
    // seconds 1.6 remain and the label shows 2; at 2.6 only 0.4 remain and the label has given way
    // to the skip button.
    overlay.onStart(3.2);
    EXPECT_EQ(overlay.skipCountdownSecs(), 3);
    overlay.onUpdate(1.4, 3.2);
    EXPECT_EQ(countdown(), "2");
    overlay.onUpdate(2.6, 3.2);
    EXPECT_EQ(countdown(), "-");
    EXPECT_FALSE(overlay.skipButton().IsHidden());
    EXPECT_FALSE(overlay.skipIsClose());

    // New properties replace the earlier ones entirely: the minimum view time is gone, so the
    // button is there without a countdown.
    overlay.setProperties("");
    EXPECT_EQ(countdown(), "-");
    EXPECT_FALSE(overlay.skipButton().IsHidden());
    EXPECT_TRUE(overlay.adsLabel().IsHidden());
    EXPECT_FALSE(overlay.linkButton().IsHidden());
}

TEST_F(VideoOverlay, PropertiesSetTheControlsUntilAWrongType)
{
    // A rewardable ad shows its label even though showAdsLabel asks for none, and its skip control
    // counts as a close.
    overlay.setProperties("{\"rewardable\":true,\"showAdsLabel\":false}");
    EXPECT_TRUE(overlay.skipIsClose());
    EXPECT_FALSE(overlay.adsLabel().IsHidden());
    EXPECT_EQ(overlay.adsLabel().GetText(), "ADVERTISEMENT");

    overlay.setProperties("{\"userClosable\":false,\"linkDisabled\":true}");
    EXPECT_TRUE(overlay.skipButton().IsHidden());
    EXPECT_TRUE(overlay.skipLabel().IsHidden());
    EXPECT_TRUE(overlay.linkButton().IsHidden());
    // Without the link the bar reaches under where the link button would be.
    EXPECT_EQ(overlay.progressView().GetFrame(), (Rect{15, 320, 450, 41}));
    // Playing on does not bring the button back for an ad that is not closable; it takes the
    // explicit call below.
    overlay.onStart(30.0);
    overlay.onUpdate(10.0, 30.0);
    EXPECT_TRUE(overlay.skipButton().IsHidden());
    overlay.enableSkipButton();
    EXPECT_FALSE(overlay.skipButton().IsHidden());

    // Not closable: the link's tap and a covering offer the way out.
    overlay.setProperties("{\"userClosable\":false}");
    // Being covered is not enough by itself. The same call after a tap on the link does show the
    // button, so the overlay has to remember that tap.
    overlay.onHidden();
    EXPECT_TRUE(overlay.skipButton().IsHidden());
    overlay.linkButton().SendActions(uikit::kControlEventTouchUpInside);
    overlay.onHidden();
    EXPECT_FALSE(overlay.skipButton().IsHidden());
    overlay.skipButton().SendActions(uikit::kControlEventTouchUpInside);
    EXPECT_EQ(taps.heard, (std::vector<std::string>{"link", "skipped"}));

    // The string where a boolean belongs ends the reading: userClosable keeps its default, and the
    // rewardable after it is not applied either.
    overlay.setProperties("{\"userClosable\":\"no\",\"rewardable\":true}");
    EXPECT_TRUE(overlay.isSkippable());
    EXPECT_FALSE(overlay.skipIsClose());
    overlay.setProperties("{not json");
    EXPECT_TRUE(overlay.isSkippable());
}

TEST_F(VideoOverlay, TheRemainingTimeShowsMinutesModuloAnHour)
{
    overlay.setProperties("");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the hour is dropped, which leaves 2:05.
    overlay.onUpdate(0.0, 3725.0);
    EXPECT_EQ(overlay.progressView().label().GetText(), "2:05");
    // A position past the end gives zero and not a negative time. The zero duration in the next
    // update must likewise give no progress instead of a division by zero.
    overlay.onUpdate(10.6, 10.0);
    EXPECT_EQ(overlay.progressView().label().GetText(), "0:00");
    overlay.onUpdate(1.0, 0.0);
    EXPECT_EQ(overlay.progressView().bar().GetProgress(), 0.0);
    overlay.onUpdate(1.0, 4.0);
    EXPECT_FLOAT_EQ(overlay.progressView().bar().GetProgress(), 0.25);
}

TEST_F(VideoOverlay, ATapWhilePlayingSlidesTheProgressInAndOut)
{
    testsupport::UIDriver driver;
    overlay.setProperties("");
    overlay.onTap(false);
    EXPECT_FALSE(overlay.progressShown());
    overlay.onTap(true);
    EXPECT_TRUE(overlay.progressShown());
    EXPECT_FALSE(overlay.progressView().IsHidden());
    EXPECT_EQ(overlay.progressView().GetFrame().y, 320 - 41);
    // The frame has its final position at once, while the view stays visible until the slide is
    // over. Hiding it straight away would cut the animation off.
    overlay.onTap(true);
    EXPECT_EQ(overlay.progressView().GetFrame().y, 320);
    EXPECT_FALSE(overlay.progressView().IsHidden());
    driver.Advance(0.6);
    EXPECT_TRUE(overlay.progressView().IsHidden());

    overlay.onTap(true);
    // The end hides everything immediately; the clock is not advanced before the checks.
    overlay.onEnd();
    EXPECT_FALSE(overlay.progressShown());
    EXPECT_TRUE(overlay.progressView().IsHidden());
    EXPECT_TRUE(overlay.skipButton().IsHidden());
    EXPECT_TRUE(overlay.linkButton().IsHidden());
}

TEST_F(VideoOverlay, ATabletLaysTheControlsOutLarger)
{
    uikit::DeviceProfile tablet = uikit::MakeDefaultDeviceProfile();
    tablet.userInterfaceIdiom = 1;
    uikit::SetDeviceProfile(tablet);
    // Must come before the new overlay is built and laid out, or that one would still get the
    // phone's sizes.
    svc::ads::AdsUtils::forgetInterfaceIdiom();
    AdsVideoOverlay large;
    large.setFrame(Rect{0, 0, 1024, 768});
    large.setProperties("");
    EXPECT_EQ(large.skipButton().GetFrame(), (Rect{1024 - 53, 0, 53, 59}));
    EXPECT_EQ(large.skipLabel().GetFrame(), (Rect{1024 - 53, 23, 30, 30}));
    EXPECT_EQ(large.linkButton().GetFrame(), (Rect{1024 - 105, 768 - 75, 98, 75}));
    EXPECT_EQ(large.adsLabel().GetFrame(), (Rect{0, 768 - 26, 1024, 26}));
    // The bar rests just below the bottom edge, at y 768. It runs from 23 to 889 and so stops 30
    // short of the link button, which starts at 919.
    EXPECT_EQ(large.progressView().GetFrame(), (Rect{23, 768, 1024 - 158, 62}));

    // The fixture's overlay was laid out before the profile changed and keeps the phone's
    // measures.
    EXPECT_EQ(overlay.skipButton().GetFrame(), (Rect{480 - 35, 0, 35, 39}));
    EXPECT_EQ(overlay.linkButton().GetFrame(), (Rect{480 - 70, 320 - 50, 65, 50}));
}

}
