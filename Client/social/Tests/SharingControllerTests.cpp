/*
 * Tests the sharing dialog from its controller up to the pixel-based bridge: the slides, the order
 * of delegate calls, the result banners and what happens when either is destroyed early. Scripted
 * networks answer at once or on release, and the driver's clock is moved by hand. The slide-out
 * takes 0.3 seconds and holds back the delegate's calls, so tests advance 0.31 before looking at
 * them. Answers are reported per network to the delegate, while the banner sums them up by rules
 * of its own.
 */
#include <gtest/gtest.h>

#include "Client/social/SharingBannerView.h"
#include "Client/social/SharingView.h"
#include "Client/social/SharingViewController.h"
#include "Client/social/SharingViewControllerDelegate.h"
#include "Client/social/SocialSharingView.h"
#include "Client/social/SocialImageLoader.h"
#include "Client/social/SocialSharingViewImpl.h"
#include "Client/social/Tests/SharingViewsFixture.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/ViewController.h"

using svc::Social;
using svc::SharingBannerView;
using svc::SharingViewController;

// Keeps the names of the calls in order, so that a test can check that the start comes before the
// answers, and the responses of the latest share.
class RecordingControllerDelegate : public svc::SharingViewControllerDelegate
{
public:
    void sharingViewDidClose() override { calls.push_back("close"); }
    void sharingViewStartSharing() override { calls.push_back("start"); }
    void sharingViewDidShare(const std::vector<Social::SharingResponse>& values) override
    {
        calls.push_back("shared");
        responses = values;
    }

    std::vector<std::string> calls;
    std::vector<Social::SharingResponse> responses;
};

class SharingController : public socialtest::SharingViewsTest
{
protected:
    // Puts the dialog up in the order its users need: the delegate first, then the view into the
    // window, then the slide-in. The controller does not add its view by itself, so the test does
    // it here.
    std::unique_ptr<SharingViewController> show()
    {
        Social::SharingRequest request;
        request.text = "Run";
        auto controller = std::make_unique<SharingViewController>(driver->GetRootView().GetBounds(), request);
        controller->setDelegate(&delegate);
        driver->GetRootView().AddSubview(&controller->sharingView());
        controller->animateViewWillAppear();
        return controller;
    }

    // The pointer leads into the list of started animations and may not outlive the next
    // animation, so tests call this anew each time. Null when nothing has been animated.
    static const uikit::AnimationRecord* lastAnimation()
    {
        const auto& started = uikit::GetStartedAnimations();
        return started.empty() ? nullptr : &started.back();
    }

    // The last banner in the list of those shown, or null when there is none.
    static SharingBannerView* banner()
    {
        const auto shown = SharingBannerView::shownBanners();
        return shown.empty() ? nullptr : shown.back();
    }

    // A member of the fixture, so it outlives the controllers, which are local to the test bodies
    // and hold a plain pointer to it.
    RecordingControllerDelegate delegate;
};

TEST_F(SharingController, TheDialogSlidesInAndOutAndClosesAfterTheSlide)
{
    const auto controller = show();
    ASSERT_NE(lastAnimation(), nullptr);
    EXPECT_EQ(lastAnimation()->name, "SharingViewSlideIn");
    EXPECT_EQ(lastAnimation()->duration, 0.3);
    svc::SharingView& view = controller->sharingView();
    EXPECT_EQ(view.sharingContentView().GetFrame(), view.GetBounds());
    EXPECT_EQ(view.dimView().GetBackgroundColor(), uikit::Color::Black().WithAlpha(0.7));

    driver->Tap(view.cancelButton());
    EXPECT_EQ(lastAnimation()->name, "SharingViewSlideOut");
    // The frame takes its final value as soon as the animation starts: 568 puts the content just
    // below the screen although no time has passed.
    EXPECT_EQ(view.sharingContentView().GetFrame().y, 568);
    EXPECT_EQ(view.dimView().GetBackgroundColor(), uikit::Color::Clear());
    // 0.29 falls just short of the 0.3-second slide, and the further 0.02 brings it to 0.31. The
    // view stays in the window and the delegate hears nothing until the slide has ended.
    driver->Advance(0.29);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(view.GetSuperview(), &driver->GetRootView());
    driver->Advance(0.02);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"close"});
    EXPECT_EQ(view.GetSuperview(), nullptr);
    // Cancelling is not a result worth a message, so no banner appears.
    EXPECT_TRUE(SharingBannerView::shownBanners().empty());
}

// The back key closes the dialog as its close button does; while it slides away the key is the
// game's again.
TEST_F(SharingController, TheBackKeyClosesTheDialogAsItsCloseButtonDoes)
{
    const auto controller = show();
    EXPECT_TRUE(uikit::TakeBackKey(true));
    // The dialog takes both halves of the key, the call with true and the one with false, and the
    // slide-out has begun after them.
    EXPECT_TRUE(uikit::TakeBackKey(false));
    EXPECT_EQ(lastAnimation()->name, "SharingViewSlideOut");
    EXPECT_FALSE(uikit::TakeBackKey(true));
    EXPECT_FALSE(uikit::TakeBackKey(false));
    driver->Advance(0.31);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"close"});
}

TEST_F(SharingController, ADuplicatePostCountsAsSuccess)
{
    const auto facebook = addNetwork("Facebook", "FacebookService");
    const auto twitter = addNetwork("Twitter", "TwitterService");
    facebook->loggedIn = true;
    twitter->loggedIn = true;
    auto posted = std::make_shared<svc::SocialSharingResult>();
    posted->sharedPostId = "fb-1";
    facebook->result = posted;
    // A duplicate means the post is already on the network, so the banner below is the green one.
    twitter->error = svc::SocialError("Twitter", svc::kSocialErrorDuplicatePost);
    const auto controller = show();
    driver->Tap(controller->sharingView().shareButton());
    EXPECT_TRUE(uikit::Application::Shared()->IsNetworkActivityIndicatorVisible());
    // The answers came at once; they wait for the slide-out, after the start.
    EXPECT_TRUE(delegate.calls.empty());
    driver->Advance(0.31);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"start", "shared"}));
    EXPECT_FALSE(uikit::Application::Shared()->IsNetworkActivityIndicatorVisible());
    ASSERT_EQ(delegate.responses.size(), 2u);
    // The responses follow the order of the networks in the dialog, Facebook before Twitter.
    EXPECT_EQ(delegate.responses[0].service, Social::FACEBOOK);
    EXPECT_EQ(delegate.responses[0].result, Social::Response::SUCCESS);
    EXPECT_EQ(delegate.responses[0].sharedPostId, "fb-1");
    EXPECT_EQ(delegate.responses[1].service, Social::TWITTER);
    // The leniency ends at the banner: the delegate still gets the duplicate as a FAILURE, so a
    // caller that counts successes sees one of two.
    EXPECT_EQ(delegate.responses[1].result, Social::Response::FAILURE);

    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->label().GetText(), "Sharing was successful!");
    EXPECT_EQ(banner()->GetBackgroundColor(), SharingViewController::confirmationColor());
    // A plain success stays for 1.5 seconds; an error, or a success with a remark, stays for 4.
    EXPECT_EQ(banner()->duration(), 1.5);
}

// A post shared while the preview had no picture (its address failed, or it had not come): the
// green banner says so beside the success, for as long as an error's would stay.
TEST_F(SharingController, AShareWithoutThePreviewsPictureSaysItCouldNotBeLoaded)
{
    const auto facebook = addNetwork("Facebook", "FacebookService");
    facebook->loggedIn = true;
    Social::SharingRequest request;
    request.text = "Run";
    request.imageURL = "http://127.0.0.1:1/preview.png";
    // No delegate is set on this controller, and sharing works without one.
    SharingViewController controller(driver->GetRootView().GetBounds(), request);
    driver->GetRootView().AddSubview(&controller.sharingView());
    controller.animateViewWillAppear();
    // Tapped before any picture can have come, which is what adds the second sentence to the
    // banner.
    driver->Tap(controller.sharingView().shareButton());
    driver->Advance(0.31);
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->label().GetText(), "Sharing was successful! The picture could not be loaded.");
    EXPECT_EQ(banner()->GetBackgroundColor(), SharingViewController::confirmationColor());
    EXPECT_EQ(banner()->duration(), 4);
    // The refused load ends before the dialog goes.
    svc::SocialImageLoader::waitUntilIdle();
    // Delivers what the finished load has posted while the controller, a local of this test, still
    // exists.
    runPostedTasks();
}

TEST_F(SharingController, FailuresNameTheNetworksOnARedBannerForFourSeconds)
{
    const auto facebook = addNetwork("Facebook", "FacebookService");
    const auto twitter = addNetwork("Twitter", "TwitterService");
    facebook->loggedIn = twitter->loggedIn = true;
    // Both networks count as logged in, so both are asked to share; the failures come from the
    // scripted answers alone.
    facebook->error = svc::SocialError("Facebook", svc::kSocialErrorPostFailed);
    twitter->error = svc::SocialError("Twitter", svc::kSocialErrorNotLoggedIn);
    const auto controller = show();
    driver->Tap(controller->sharingView().shareButton());
    driver->Advance(0.31);
    ASSERT_NE(banner(), nullptr);
    // The failed networks are named in the dialog's order and joined by joinedNames(). The wording
    // speaks of a video whatever was shared.
    EXPECT_EQ(banner()->label().GetText(),
              "Sorry, there was an error while sharing the video to Facebook and Twitter. Please try again!");
    EXPECT_EQ(banner()->GetBackgroundColor(), SharingViewController::errorColor());
    EXPECT_EQ(banner()->duration(), 4);
    EXPECT_EQ(banner()->GetAlpha(), 1);
    SharingBannerView* shown = banner();
    EXPECT_EQ(shown->GetSuperview(), &driver->GetRootView());
    // The banner takes about 0.5 to appear, 4 to stay and 0.5 to leave, 5.0 in all. At 4.4 it is
    // still there; 0.7 later, at 5.1, it is gone.
    driver->Advance(0.5 + 3.9);
    EXPECT_EQ(SharingBannerView::shownBanners().size(), 1u);
    driver->Advance(0.2 + 0.5);
    EXPECT_TRUE(SharingBannerView::shownBanners().empty());
}

TEST_F(SharingController, NamesJoinWithCommasAndAnd)
{
    EXPECT_EQ(SharingViewController::joinedNames({}), "");
    EXPECT_EQ(SharingViewController::joinedNames({"A"}), "A");
    EXPECT_EQ(SharingViewController::joinedNames({"A", "B"}), "A and B");
    EXPECT_EQ(SharingViewController::joinedNames({"A", "B", "C"}), "A, B and C");
    const auto controller = show();
    // An empty list of names shows no banner at all, instead of a sentence with a hole in it.
    controller->showErrorView({});
    EXPECT_TRUE(SharingBannerView::shownBanners().empty());
}

TEST_F(SharingController, AFailureOfAnUnregisteredNetworkShowsTheConfirmation)
{
    const auto facebook = addNetwork("Facebook", "FacebookService");
    facebook->loggedIn = true;
    const auto controller = show();
    auto gone = std::make_shared<svc::SocialServiceResponse>();
    gone->serviceName = "Weibo";
    gone->error = svc::SocialError("Weibo", svc::kSocialErrorNoService);
    // Called directly, as the view would after a share, because the dialog has no button for a
    // network that is not registered.
    controller->sharingViewDidShare(controller->sharingView(), {gone});
    ASSERT_NE(banner(), nullptr);
    // A failure from an unregistered network has no name to show and does not turn the banner red.
    // The delegate still receives its FAILURE.
    EXPECT_EQ(banner()->label().GetText(), "Sharing was successful!");
    ASSERT_EQ(delegate.responses.size(), 1u);
    EXPECT_EQ(delegate.responses[0].result, Social::Response::FAILURE);
}

TEST_F(SharingController, TheBannerSitsBelowAVisibleStatusBar)
{
    uikit::Application& application = driver->GetApplication();
    application.SetStatusBarHidden(true);
    driver->GetRootController().SetWantsFullScreenLayout(true);
    SharingBannerView* hidden = SharingBannerView::showWithWidth(320, "One line", uikit::Color::Red(), 1);
    // One line of 15 plus 18 of padding makes 33. The two-line banner below has 30 + 18 = 48.
    EXPECT_EQ(hidden->GetFrame(), (uikit::Rect{0, 0, 320, 33}));
    application.SetStatusBarHidden(false);
    // The banner moves down by 20 just when both hold: the status bar is visible and the root
    // controller lays out under it. Without full-screen layout the view already starts below the
    // bar, so the banner goes back to 0.
    EXPECT_EQ(SharingBannerView::showWithWidth(320, "One line", uikit::Color::Red(), 1)->GetFrame().y, 20);
    driver->GetRootController().SetWantsFullScreenLayout(false);
    EXPECT_EQ(SharingBannerView::showWithWidth(320, "One line", uikit::Color::Red(), 1)->GetFrame().y, 0);
    // Two lines of 15 in 60 points: 6 characters of 6 points fit on a line.
    EXPECT_EQ(SharingBannerView::showWithWidth(40, "abcdef ghijkl", uikit::Color::Red(), 1)->GetFrame().height, 48);
    // Zero lines means no limit, as in UIKit, which lets long messages wrap and the banner grow.
    EXPECT_EQ(hidden->label().GetNumberOfLines(), 0);
    EXPECT_EQ(hidden->label().GetFrame(), hidden->GetBounds());
}

TEST_F(SharingController, ADestroyedControllerHearsNothingMore)
{
    const auto twitter = addNetwork("Twitter", "TwitterService");
    twitter->loggedIn = true;
    // Registered by hand because this network has to hold its answer, while Twitter answers at
    // once. The share is then half answered when the controller goes.
    auto held = std::make_shared<socialtest::ScriptedService>("Facebook", socialtest::ScriptedService::Hold);
    socialtest::ScriptedService::registerAs("FacebookService", held);
    svc::SocialServiceManager::sharedInstance().createService("FacebookService");
    held->loggedIn = true;
    auto controller = show();
    driver->Tap(controller->sharingView().shareButton());
    // Destroyed in the middle of the slide-out, with one answer still outstanding.
    controller.reset();
    // Goes past the end of the slide first and releases the late answer after it, so that both
    // ways back into the destroyed controller are tried.
    driver->Advance(0.5);
    held->releaseHeld();
    runPostedTasks();
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_TRUE(SharingBannerView::shownBanners().empty());
}

// Tests the bridge on a screen of scale 2, where pixels and points differ.
class SharingBridge : public socialtest::SharingViewsTest
{
protected:
    // Overrides the fixture's device with one of 320 by 568 points at scale 2, which is 640 by
    // 1136 pixels.
    void prepareDevice() override { setDevice(0, 320.0, 568.0, 2.0); }
};

TEST_F(SharingBridge, TheRectangleIsInPixelsAndClosingCancelsEveryNetwork)
{
    addNetwork("Twitter", "TwitterService");
    addNetwork("Facebook", "FacebookService");
    Social::SharingRequest request;
    request.title = "Video";
    svc::SocialSharingView bridge(0, 0, 640, 1136, request);
    std::vector<Social::SharingResponse> finished;
    int started = 0;
    bridge.setCallbacks([&started]() { ++started; },
                        [&finished](const std::vector<Social::SharingResponse>& r) { finished = r; });
    svc::SharingView& view = bridge.impl().controller().sharingView();
    // The bridge is given pixels and divides by the scale: 640 / 2 = 320 and 1136 / 2 = 568.
    EXPECT_EQ(view.GetFrame(), (uikit::Rect{0, 0, 320, 568}));
    // Unlike the bare controller, the bridge puts its view into the root controller's view by
    // itself.
    EXPECT_EQ(view.GetSuperview(), driver->GetRootController().GetView());
    EXPECT_EQ(view.titleLabel().GetText(), "Share Video");

    driver->Tap(view.cancelButton());
    driver->Advance(0.31);
    ASSERT_EQ(finished.size(), 2u);
    // Closing makes up one response per registered network, in the dialog's order and not the
    // order of adding. Each is CANCELLED, with the same return code and no post id.
    EXPECT_EQ(finished[0].service, Social::FACEBOOK);
    EXPECT_EQ(finished[1].service, Social::TWITTER);
    for (const Social::SharingResponse& response : finished)
    {
        EXPECT_EQ(response.result, Social::Response::CANCELLED);
        EXPECT_EQ(response.socialNetworkReturnCode, -32767);
        EXPECT_EQ(response.sharedPostId, "");
    }
    // The start callback belongs to sharing and is not called when the dialog is merely closed.
    EXPECT_EQ(started, 0);
}

TEST_F(SharingBridge, SharingReportsTheStartThenTheAnswers)
{
    const auto twitter = addNetwork("Twitter", "TwitterService");
    twitter->loggedIn = true;
    std::vector<std::string> calls;
    svc::SocialSharingView bridge(0, 0, 640, 1136, Social::SharingRequest());
    // No callbacks yet: the dialog works all the same.
    bridge.setCallbacks([&calls]() { calls.push_back("started"); },
                        [&calls](const std::vector<Social::SharingResponse>& r) {
                            calls.push_back("finished " + std::to_string(r.size()));
                        });
    driver->Tap(bridge.impl().controller().sharingView().shareButton());
    driver->Advance(0.31);
    // The start is reported before the answers even though the scripted network answered during
    // the tap.
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "finished 1"}));
}

TEST_F(SharingBridge, DestroyingTheBridgeTakesTheDialogAwayAtOnce)
{
    auto held = std::make_shared<socialtest::ScriptedService>("Twitter", socialtest::ScriptedService::Hold);
    socialtest::ScriptedService::registerAs("TwitterService", held);
    svc::SocialServiceManager::sharedInstance().createService("TwitterService");
    held->loggedIn = true;
    // One counter serves both callbacks, so zero at the end proves that neither ran.
    int callbacks = 0;
    auto bridge = std::make_unique<svc::SocialSharingView>(0, 0, 640, 1136, Social::SharingRequest());
    bridge->setCallbacks([&callbacks]() { ++callbacks; },
                         [&callbacks](const std::vector<Social::SharingResponse>&) { ++callbacks; });
    uikit::View& root = *driver->GetRootController().GetView();
    // Counted with the dialog in the window, so the check after the reset expects exactly one view
    // fewer, with no time advanced for a slide.
    const size_t before = root.GetSubviews().size();
    driver->Tap(bridge->impl().controller().sharingView().shareButton());
    bridge.reset();
    EXPECT_EQ(root.GetSubviews().size(), before - 1);
    // Runs past the end of the slide and then releases the held answer; neither may reach
    // callbacks whose bridge is gone.
    driver->Advance(0.5);
    held->releaseHeld();
    runPostedTasks();
    EXPECT_EQ(callbacks, 0);

    // With no network registered, closing reports an empty list.
    svc::SocialServiceManager::sharedInstance().reset();
    // Starts with one element, so finding it empty proves that the callback ran and delivered an
    // empty list.
    std::vector<Social::SharingResponse> finished(1);
    svc::SocialSharingView empty(0, 0, 640, 1136, Social::SharingRequest());
    // The start callback may be left null here, since closing the dialog does not call it.
    empty.setCallbacks(nullptr, [&finished](const std::vector<Social::SharingResponse>& r) { finished = r; });
    driver->Tap(empty.impl().controller().sharingView().cancelButton());
    driver->Advance(0.31);
    EXPECT_TRUE(finished.empty());
}
