/*
 * Tests the promotion overlay by loading element images over HTTPS from a loopback server and
 * sending touches to the elements. The fixture's callbacks write shown, clicked and closed into
 * one list, so a test can compare both what happened and in which order. Analytics actions and
 * opened addresses are recorded separately. Images arrive asynchronously, so most tests wait for
 * the shown report, which also runs the event queue, before they look at timers, frames or images.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/channel/ChannelPromoUIView.h"
#include "Client/channel/ChannelPromoView.h"
#include "Client/channel/ChannelPromoViewController.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/URLOpener.h"
#include "Quillon/source/lang/Analytics.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/net/HttpRequest.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/LoopbackServer/TestCertificates.h"
#include "tools/Writers/Images/ImageFileWriters.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "TestSupport/WaitFor.h"

using channel::ChannelPromoButton;
using channel::ChannelPromoView;
using channel::PromoViewParams;
using testsupport::LoopbackReply;
using Texts = std::vector<std::string>;

namespace channelpromoviewtest {

// Each of the four rows has 16 bytes, which is four pixels of four bytes; with every byte 0xff the
// image is plain opaque white.
std::string pngBytes()
{
    imagefiles::PNGFileDescription png;
    png.width = 4;
    png.height = 4;
    png.rows.assign(4, std::vector<uint8_t>(16, 0xff));
    const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(png);
    return std::string(bytes.begin(), bytes.end());
}

struct PromoEvents : lang::analytics::Listener
{
    void onEvent(const lang::analytics::Event& event) override
    {
        if (event.name == "Reel_playing_video_promo")
            actions.push_back(event.parameters.at("event_name") + " " + event.parameters.at("action"));
    }
    Texts actions;
};

// A finger down on an element at a window point, released at another.
class Finger
{
public:
    // Constructing a Finger is already the press: the button gets TouchesBegan here. The button is
    // held by reference and must outlive the finger.
    Finger(ChannelPromoButton& button, uikit::Point down) : m_button(button)
    {
        m_touch.SetView(&button);
        m_touch.SetTapCount(1);
        m_touch.SetLocations(down, down);
        const uikit::TouchList touches{&m_touch};
        m_button.TouchesBegan(touches, uikit::TouchEvent(0.0, touches));
    }
    // Uses the same touch object that began. Its position and phase are updated before the button
    // is told, because the button reads them from the touch. The point is in window coordinates.
    void release(uikit::Point up)
    {
        m_touch.MoveTo(up);
        m_touch.SetPhase(uikit::kTouchPhaseEnded);
        const uikit::TouchList touches{&m_touch};
        m_button.TouchesEnded(touches, uikit::TouchEvent(0.0, touches));
    }

private:
    ChannelPromoButton& m_button;
    uikit::Touch m_touch;
};

// Runs a touch on an element as a finger would, ending inside or outside it.
void press(ChannelPromoButton& button, bool releaseInside, bool release = true)
{
    // Converted to window coordinates before the press, because pressing changes the button's
    // frame.
    const uikit::Point inside = button.ConvertPoint(uikit::Point{1.0, 1.0}, nullptr);
    // Without a release the finger simply goes out of scope. No end of the touch is sent, so the
    // button stays pressed.
    Finger finger(button, inside);
    if (release)
        finger.release(releaseInside ? inside : uikit::Point{-500.0, -500.0});
}

}

using namespace channelpromoviewtest;

class ChannelPromoViewTest : public ::testing::Test
{
protected:
    ChannelPromoViewTest()
    {
        // The trusted certificate file is a setting of the whole process. The old value is kept
        // for the destructor, and the test certificate must be trusted before an image is fetched
        // from the HTTPS server.
        savedCA = net::getExtraTrustedCAFile();
        net::setExtraTrustedCAFile(testsupport::TestCertificates::instance().caFile());
        server.route("GET", "/e.png", {LoopbackReply::text(200, pngBytes())});
        server.route("GET", "/not.png", {LoopbackReply::text(200, "not an image")});
        lang::analytics::addListener(&events);
        uikit::URLOpener::ClearRecordedURLs();
        main.name = "mainView";
    }
    ~ChannelPromoViewTest() override
    {
        // The overlay's callbacks capture the fixture, so it is destroyed while the reports and
        // the event listener still exist. Events it leaves behind are processed afterwards.
        overlay.reset();
        lang::analytics::removeListener(&events);
        lang::event::process(0.0f);
        net::setExtraTrustedCAFile(savedCA);
    }

    // All three resolutions get the same address, so the result does not depend on which one the
    // overlay picks. The pressed size, 0.3, is larger than the normal 0.25, and the press tests
    // rely on that difference.
    PromoViewParams element(const std::string& name, const std::string& image, float duration)
    {
        PromoViewParams params;
        params.name = name;
        params.lowResImageUrl = params.mediumResImageUrl = params.highResImageUrl = server.url(image);
        params.durationInSeconds = duration;
        params.normalWidth = params.normalHeight = 0.25f;
        params.pressedWidth = params.pressedHeight = 0.3f;
        params.positionX = "left";
        params.positionY = "top";
        return params;
    }
    // When called again, the new overlay is built before reset destroys the old one, so for a
    // moment both exist.
    void makeOverlay()
    {
        overlay.reset(new ChannelPromoView(
            main, nullptr, [this](const std::string& name) { reports.push_back("shown " + name); },
            [this](const std::string& name) { reports.push_back("clicked " + name); },
            [this]() { reports.push_back("closed"); }, "v1", "One", "reelcast"));
    }
    // Needs makeOverlay first. The view can still be reached after the overlay has closed, which
    // the tests use to check that it left its superview.
    channel::ChannelPromoUIView& view() { return *overlay->getController()->getPromoView(); }
    // Each poll first processes the event queue, since the report is delivered from there. It
    // looks through all reports, so one that arrived earlier also counts.
    bool shown(const std::string& name)
    {
        return testsupport::WaitFor([this, name]() {
            lang::event::process(0.0f);
            for (const std::string& report : reports)
                if (report == "shown " + name)
                    return true;
            return false;
        });
    }

    testsupport::UIDriver driver;
    testsupport::LoopbackServer server{testsupport::LoopbackServer::Https};
    std::string savedCA;
    PromoEvents events;
    PromoViewParams main;
    std::unique_ptr<ChannelPromoView> overlay;
    Texts reports;
};

TEST_F(ChannelPromoViewTest, AnElementShowsWhenItsImageArrivesAndLeavesWhenItsTimeIsUp)
{
    makeOverlay();
    ASSERT_NE(view().GetSuperview(), nullptr);
    PromoViewParams slide = element("e1", "/e.png", 5.0f);
    slide.animationType = "slide";
    slide.animationFromDirection = "left";
    overlay->addPromoElement(slide);
    ChannelPromoButton* button = view().getElement("e1");
    ASSERT_NE(button, nullptr);
    // The element exists as soon as it is added, but has no picture until its download has been
    // handled.
    EXPECT_EQ(button->GetBackgroundImage(uikit::kControlStateNormal), nullptr);
    const uikit::Rect atRest = button->GetFrame();

    // Forgets animations started while the overlay was built, so that exactly one, the element's
    // slide, is counted below.
    uikit::ClearStartedAnimations();
    ASSERT_TRUE(shown("e1"));
    EXPECT_NE(button->GetBackgroundImage(uikit::kControlStateNormal), nullptr);
    ASSERT_EQ(uikit::GetStartedAnimations().size(), 1u);
    EXPECT_EQ(uikit::GetStartedAnimations()[0].duration, 0.5);
    // The frame already holds the resting position while the slide runs; only the drawing moves.
    EXPECT_EQ(button->GetFrame().x, atRest.x);
    EXPECT_TRUE(view().hasTimer("e1"));

    // At 5.1 seconds the 5 second timer has fired, but the element is still attached while it
    // animates out. By 5.7 seconds it is gone, and the overlay itself remains.
    driver.Advance(5.1);
    EXPECT_FALSE(view().hasTimer("e1"));
    EXPECT_NE(button->GetSuperview(), nullptr);
    driver.Advance(0.6);
    EXPECT_EQ(button->GetSuperview(), nullptr);
    EXPECT_NE(view().GetSuperview(), nullptr);
    // An element that leaves because its time is up reports neither a click nor a close.
    EXPECT_EQ(reports, (Texts{"shown e1"}));
}

TEST_F(ChannelPromoViewTest, ElementsWithoutADurationHaveNoTimerAndFadeIgnoresTheDirection)
{
    makeOverlay();
    // A negative duration and a duration of zero both mean that the element stays until something
    // else removes it.
    PromoViewParams stays = element("stays", "/e.png", -1.0f);
    stays.animationType = "fade";
    stays.animationFromDirection = "left";
    overlay->addPromoElement(stays);
    overlay->addPromoElement(element("zero", "/e.png", 0.0f));
    const uikit::Rect atRest = view().getElement("stays")->GetFrame();
    ASSERT_TRUE(shown("stays"));
    ASSERT_TRUE(shown("zero"));
    EXPECT_FALSE(view().hasTimer("stays"));
    EXPECT_FALSE(view().hasTimer("zero"));
    // The direction is set as it was for the slide, yet a fade must not shift the element
    // sideways.
    EXPECT_EQ(view().getElement("stays")->GetFrame().x, atRest.x);
    EXPECT_EQ(view().getElement("stays")->GetAlpha(), 1.0);
}

TEST_F(ChannelPromoViewTest, PressingShowsThePressedFrameAndAnyReleaseRestoresIt)
{
    makeOverlay();
    overlay->addPromoElement(element("e1", "/e.png", 0.0f));
    ChannelPromoButton& button = *view().getElement("e1");
    const uikit::Rect atRest = button.GetFrame();
    // Pressed and not released, so the larger frame can be measured.
    press(button, true, false);
    EXPECT_GT(button.GetFrame().width, atRest.width);
    // A second finger goes down on the button that is still pressed and lifts far outside it. The
    // frame must return to its size at rest, not to the pressed size seen at the second press.
    press(button, false);
    EXPECT_EQ(button.GetFrame().width, atRest.width);
    EXPECT_TRUE(reports.empty());
}

// While the finger is down the element sits at its larger pressed frame: a release inside that
// frame is a tap, also where it lies outside the frame at rest.
TEST_F(ChannelPromoViewTest, AReleaseInsideThePressedFrameClicksAlsoOutsideTheFrameAtRest)
{
    // The first pass lifts the finger 2 points inside the left edge of the pressed frame, the
    // second 2 points outside it. Both points lie outside the frame at rest, so only the pressed
    // frame can explain the different results.
    for (const bool inPressedMargin : {true, false})
    {
        makeOverlay();
        PromoViewParams centred = element("e1", "/e.png", 0.0f);
        // Centred, the element grows to both sides when pressed, so its left edge moves outwards
        // and leaves a margin to release in.
        centred.positionX = centred.positionY = "centre";
        centred.redirectUrl = "https://promo.example/go";
        overlay->addPromoElement(centred);
        ASSERT_TRUE(shown("e1"));
        // Drops the shown report of this pass and whatever the previous pass recorded, because the
        // checks below compare whole lists.
        reports.clear();
        events.actions.clear();
        uikit::URLOpener::ClearRecordedURLs();
        ChannelPromoButton& button = *view().getElement("e1");
        const uikit::Rect atRest = button.GetFrame();
        // Worked out before the finger goes down, while the frame is still the one at rest.
        const uikit::Point centre = button.ConvertPoint(uikit::Point{atRest.width / 2.0, atRest.height / 2.0}, nullptr);
        Finger finger(button, centre);
        const uikit::Rect pressed = button.GetFrame();
        ASSERT_LT(pressed.x + 2.0, atRest.x) << "the pressed frame reaches further left";
        const double x = inPressedMargin ? pressed.x + 2.0 : pressed.x - 2.0;
        // Frames are given in the content view's coordinates and touches in the window's, so the
        // point is converted through the content view.
        const uikit::Point release = view().getContentView().ConvertPoint(uikit::Point{x, pressed.y + pressed.height / 2.0}, nullptr);
        finger.release(release);
        EXPECT_EQ(button.GetFrame(), atRest);
        if (inPressedMargin)
        {
            EXPECT_EQ(reports, (Texts{"clicked e1", "closed"}));
            EXPECT_EQ(events.actions, (Texts{"e1 https://promo.example/go"}));
            EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(), (Texts{"https://promo.example/go"}));
        }
        else
        {
            EXPECT_TRUE(reports.empty());
            EXPECT_TRUE(events.actions.empty());
            EXPECT_TRUE(uikit::URLOpener::GetRecordedURLs().empty());
        }
    }
}

TEST_F(ChannelPromoViewTest, ATapOnTheEmptyOverlayClosesItWithoutAnEvent)
{
    makeOverlay();
    overlay->addPromoElement(element("e1", "/e.png", 0.0f));
    const uikit::Rect bounds = view().GetBounds();
    // The element sits at the top left with a quarter of the size, so a point 2 in from the bottom
    // right corner hits only the overlay.
    ASSERT_TRUE(driver.TapAt(view(), uikit::Point{bounds.width - 2.0, bounds.height - 2.0}));
    // The test never waits for the image, so no shown report comes before the close.
    EXPECT_EQ(reports, (Texts{"closed"}));
    EXPECT_EQ(view().GetSuperview(), nullptr);
    EXPECT_TRUE(events.actions.empty());
    EXPECT_TRUE(uikit::URLOpener::GetRecordedURLs().empty());
}

TEST_F(ChannelPromoViewTest, ATapOnAnElementOpensTheRedirectLogsAndCloses)
{
    makeOverlay();
    PromoViewParams linked = element("e1", "/e.png", 5.0f);
    // With both addresses set, the redirect is the one that is opened and logged; the store
    // address is not used.
    linked.appStoreUrl = "https://store.example/app";
    linked.redirectUrl = "https://promo.example/go";
    overlay->addPromoElement(linked);
    ASSERT_TRUE(shown("e1"));
    ASSERT_TRUE(driver.Tap(*view().getElement("e1")));
    EXPECT_EQ(reports, (Texts{"shown e1", "clicked e1", "closed"}));
    EXPECT_EQ(events.actions, (Texts{"e1 https://promo.example/go"}));
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(), (Texts{"https://promo.example/go"}));
    // The element still had most of its 5 seconds left, so closing must have removed its timer.
    EXPECT_FALSE(view().hasTimer("e1"));
}

TEST_F(ChannelPromoViewTest, ImagesThatDoNotLoadOrDecodeLeaveTheirElementHidden)
{
    testsupport::LogCollector log;
    makeOverlay();
    overlay->addPromoElement(element("missing", "/none.png", 5.0f));
    overlay->addPromoElement(element("broken", "/not.png", 5.0f));
    PromoViewParams noImage = element("none", "/e.png", 5.0f);
    // Without an address no element is made at all. An element whose download or decoding fails
    // does exist, but stays without a picture and without a timer.
    noImage.lowResImageUrl = noImage.mediumResImageUrl = noImage.highResImageUrl = "";
    overlay->addPromoElement(noImage);
    EXPECT_EQ(view().getElement("none"), nullptr);
    // A failed image makes no report, so the log is the only thing to wait on.
    ASSERT_TRUE(testsupport::WaitFor([&log]() {
        return log.contains("the image of missing did not load") && log.contains("the image of broken is not a PNG or JPEG image");
    }));
    // Gives a wrongly queued shown report the chance to arrive before the list is checked.
    lang::event::process(0.0f);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(view().getElement("broken")->GetBackgroundImage(uikit::kControlStateNormal), nullptr);
    EXPECT_FALSE(view().hasTimer("missing"));
}
