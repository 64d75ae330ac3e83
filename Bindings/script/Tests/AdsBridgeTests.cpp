// Svc.Ads and its bridge Svc.ServiceAds at the script level: argument errors and unknown
// placements, the placement forms and parameters as the fake's ads service sees them, the
// handlers (replaced, appended, renderers) with their handles, and a placement the game renders
// itself from its creation to its impression, every callback on the main thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bindings/generated/script/ByteList.h"
#include "Bindings/generated/script/ServiceAds.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Client/ads/DeferredCall.h"
#include "Client/ads/View.h"
#include "Client/ads/ViewFactory.h"
#include "Platform/UIKit/Screen.h"
#include "Quillon/source/lang/Ptr.h"
#include "TestSupport/CloudFake/FakeAdsService.h"

namespace adsbridge {

using accounttest::Text;
using accounttest::Utf8;
using containertest::Thrown;
using managed::New;
using managed::Ref;
using testsupport::formValue;

// A rich-media view of the test's own: it loads, shows and hides as one on screen does, reporting
// each later, and the test opens a link from it as a tap of the user would.
class TappableView final : public svc::ads::View {
public:
    // canLoad answers true whatever the parameters are, so the view never turns an ad down.
    explicit TappableView(svc::ads::ViewListener* listener) : View(listener) {
        canLoad = [](const Parameters&) { return true; };
    }
    // Nothing is fetched here. Ready is posted instead of reported from inside the call, so the
    // caller gets back from load before it hears of the state.
    void load(const Parameters&) override { ReportLater(svc::Ads::Ready); }
    // The flag changes at once while Shown follows later, so a second show before the report
    // arrives already answers false and posts no second Shown.
    bool show() override {
        if (visible) return false;
        visible = true;
        ReportLater(svc::Ads::Shown);
        return true;
    }
    // The flag is tested before it is cleared: Hidden is reported just for a view that was on
    // screen. Hiding one that is not visible still answers true, without a report.
    bool hide() override {
        if (visible) ReportLater(svc::Ads::Hidden);
        visible = false;
        return true;
    }
    bool isVisible() override { return visible; }
    void unload() override {}
    bool isLoading() override { return false; }
    // Calls the listener directly, not through ReportLater, so whatever the service does with the
    // link inside onOpenUrl is done when Tap returns.
    void Tap(const std::string& url) { listener->onOpenUrl(this, url, false); }

    bool visible = false;

private:
    void ReportLater(svc::Ads::State state) {
        // The lambda holds a bare this, which is why the post is tied to the view through its
        // first argument and not left to run on its own.
        svc::ads::postWhileAlive(*this, [this, state] { listener->onViewStateChanged(this, state); });
    }
};

// Fixture for a running game with one bridge over the manager's ads service. Tests first put an ad
// on hosted, then create the placement through ads and pump frames until the callbacks have come
// in.
class AdsBridge : public accounttest::AccountGame {
protected:
    // The order matters: the screen size and the creative's route are in place before Start, and
    // the bridge comes last because it needs the native manager of the started game. savedScreen,
    // a member, was filled before this body ran, so it still has the old size.
    AdsBridge() {
        // A screen whose fractions show the rounding: the ads take its size when they are made.
        uikit::Screen::Main().SetSize(uikit::Size{640, 3});
        accounttest::MarkAdsInstallationReported();
        // The body "png bytes" is nine bytes long, which is the count a renderer writes down for
        // this creative.
        fake.server().route("GET", "/creative.png",
                            std::vector<testsupport::LoopbackReply>{testsupport::LoopbackReply::text(200, "png bytes")});
        Start();
        ads = NewBridge();
    }
    // The bridge is disposed here because the base fixture's destructor runs after this body. The
    // screen is shared by the whole process, so its old size has to be put back for later tests.
    ~AdsBridge() override {
        ads->Dispose();
        uikit::Screen::Main().SetSize(savedScreen);
    }

    // The false leaves the service with the manager: disposing a bridge does not delete it, and
    // several bridges can stand over the same native service.
    Ref<Svc::ServiceAds> NewBridge() { return New<Svc::ServiceAds>(SvcNative::ServiceManager_getAds(NativeManager()), false); }

    // A banner the game draws itself, with the creative on the fake and the link given.
    void ServeRendered(const std::string& placement, const std::string& link = "") {
        // The object is left open so that the link can still be added; the closing brace comes
        // with setAd. The link goes in unescaped, so it must hold no quotes or backslashes.
        std::string body = "{\"type\":\"ad\",\"adType\":\"banner\",\"contentType\":\"image\",\"width\":\"320\",\"height\":\"50\","
                           "\"content\":\"" + fake.url("/creative.png") + "\"";
        if (!link.empty()) body += ",\"link\":\"" + link + "\"";
        hosted.setAd(placement, body + "}");
    }
    // The answer is copied but seen is held by reference, so the vector must still exist whenever
    // the handler runs. The answer tells the service whether the game has drawn the creative.
    Ref<Svc::ServiceAds::RenderContentHandler> Renderer(bool answer, std::vector<std::string>& seen) {
        return Svc::ServiceAds::RenderContentHandler::FromCallable(
            this, [answer, &seen](Ref<managed::String> placement, Ref<managed::String> mime, Ref<Svc::ByteList> content) {
                // One entry holds placement, mime type and byte count, such as "drawn image/png
                // 9".
                seen.push_back(Utf8(placement) + " " + Utf8(mime) + " " + std::to_string(content->get_Count()));
                return answer;
            });
    }
    // Both arguments are captured by reference and must outlive every state report. The states
    // keep their order of arrival, and outcomes lets a test check the thread on which they came.
    Ref<Svc::ServiceAds::StateChangedHandler> States(std::vector<int32_t>& states, accounttest::Outcomes& outcomes) {
        return Svc::ServiceAds::StateChangedHandler::FromCallable(this, [&](Ref<managed::String>, Svc::Ads_State state) {
            states.push_back(static_cast<int32_t>(state));
            outcomes.add("state");
        });
    }
    // An empty list gives an empty dictionary, not a null one; the two are treated differently by
    // setCustomParams.
    Ref<Svc::StringDict> Dict(const std::vector<std::pair<std::string, std::string>>& entries) {
        Ref<Svc::StringDict> dict = New<Svc::StringDict>();
        for (const auto& entry : entries) dict->set_Item(Text(entry.first), Text(entry.second));
        return dict;
    }

    // As a const member it is initialised before the constructor's body changes the screen, so it
    // must not be turned into an assignment after SetSize.
    const uikit::Size savedScreen{uikit::Screen::Main().GetBounds().width, uikit::Screen::Main().GetBounds().height};
    // Built from the base's fake, which exists by then because bases are constructed before
    // members.
    testsupport::FakeAdsService hosted{fake};
    // Empty until the constructor has called Start; tests can rely on it being set.
    Ref<Svc::ServiceAds> ads;
};

TEST_F(AdsBridge, NullPlacementsRaiseAndUnknownPlacementsAnswerQuietly) {
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { ads->show({}); }), "null string"));
    // The native entry called directly has no wrapper around it to throw: it returns false and
    // leaves the exception pending, where the next line fetches it.
    EXPECT_FALSE(SvcNative::Ads_show(Svc::Ads::getNativePtr(ads), {}));
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(), "null string"));
    // An unknown placement is not an error: the answer is false, and the check below finds no
    // exception pending. The retrieval above has already emptied the store, so nothing older can
    // confuse that check.
    EXPECT_FALSE(ads->show(Text("never-added")));
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    EXPECT_EQ(ads->getState(Text("never-added")), static_cast<int32_t>(Svc::Ads_State::Unavailable));
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { ads->createAd({}); }), "null string"));
    // A null map is reported with the native map type in its message, unlike a null string.
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { ads->setCustomParams(Ref<Svc::StringDict>()); }),
                                              "std::map< std::string,std::string,std::less< std::string > > const & type is null"));
    // The placement is looked at before the map.
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { ads->setCustomParams({}, Ref<Svc::StringDict>()); }), "null string"));
    // These two have no result to compare. The test passes if neither raises, as an exception
    // would fail it.
    ads->trackEvent(Text("never-added"), 0);
    ads->handleClick(Text("never-added"));
}

TEST_F(AdsBridge, PlacementFormsReachTheAdRequestOnceEach) {
    // An empty placement raises nothing, yet it must not lead to a request, as checked below.
    ads->createAd(Text(""));
    // The float arguments select the fraction form and the integers of the next call the pixel
    // form. Both name the same placement, so just the first may count.
    ads->createAd(Text("relative"), 0.0f, 0.0f, 0.25f, 0.5f);
    ads->createAd(Text("relative"), 10, 10, 300, 300);
    ads->createAd(Text("pixels"), 1, 2, 300, 50);
    ASSERT_TRUE(Frames([&] { return !hosted.adRequestsOf("relative").empty() && !hosted.adRequestsOf("pixels").empty(); }));
    // Absence can only be checked after giving a wrong request time to arrive. Without these
    // frames a late duplicate, or a request for the empty placement, would go unnoticed.
    MoreFrames();
    EXPECT_TRUE(hosted.adRequestsOf("").empty());
    ASSERT_EQ(hosted.adRequestsOf("relative").size(), 1u) << "a second creation changes nothing";
    // Fractions of the 640 by 3 screen, rounded: 0.25 of 640 is 160, 0.5 of 3 (1.5 + 0.5) is 2.
    EXPECT_EQ(formValue(hosted.adRequestsOf("relative")[0], "vw"), "160");
    EXPECT_EQ(formValue(hosted.adRequestsOf("relative")[0], "vh"), "2");
    // Pixel sizes are sent as given, without regard to the 640 wide screen: 300 stays 300.
    EXPECT_EQ(formValue(hosted.adRequestsOf("pixels")[0], "vw"), "300");
}

TEST_F(AdsBridge, CustomParametersAddOnlyNewKeys) {
    ads->setCustomParams(Dict({{"level", "3"}}));
    // An empty map is accepted and clears nothing: "level" is still there in the request below.
    ads->setCustomParams(Dict({}));
    // "level" already has the value 3, so the 9 is dropped, while "mode" is new and is added.
    ads->setCustomParams(Dict({{"level", "9"}, {"mode", "duel"}}));
    ads->createAd(Text("p"));
    ASSERT_TRUE(Frames([&] { return !hosted.adRequestsOf("p").empty(); }));
    // The parameters travel as JSON text in one form field. Searching for each pair on its own
    // keeps the test independent of their order.
    const std::string custom = formValue(hosted.adRequestsOf("p")[0], "cs");
    EXPECT_NE(custom.find("\"level\":\"3\""), std::string::npos) << custom;
    EXPECT_NE(custom.find("\"mode\":\"duel\""), std::string::npos) << custom;
}

TEST_F(AdsBridge, ARenderedPlacementGoesReadyIsShownAndCountsItsImpressionOnTheMainThread) {
    ServeRendered("drawn");
    std::vector<std::string> rendered;
    std::vector<int32_t> states;
    accounttest::Outcomes stateCalls;
    // Set before createAd, so that the first state of the placement cannot be missed.
    ads->setStateChangedHandler(States(states, stateCalls));
    ads->createAd(Text("drawn"), Renderer(true, rendered));
    ASSERT_TRUE(Frames([&] { return !states.empty(); }));
    // Exactly one state has come, and the renderer has already run by then: Ready follows the
    // renderer's true.
    EXPECT_EQ(states, (std::vector<int32_t>{static_cast<int32_t>(Svc::Ads_State::Ready)}));
    EXPECT_EQ(rendered, (std::vector<std::string>{"drawn image/png 9"}));
    EXPECT_TRUE(stateCalls.allOn(mainThread));

    // The game puts a creative it draws on screen itself: the manager has nothing to show.
    EXPECT_FALSE(ads->show(Text("drawn")));
    // Event 0 is the impression. The game has to report it because it draws the creative itself,
    // and the request that follows carries the placement in "ctx".
    ads->trackEvent(Text("drawn"), 0, Text("ad-7"));
    ASSERT_TRUE(Frames([&] { return !hosted.formsTo(testsupport::FakeAdsService::TrackImagePath).empty(); }));
    EXPECT_EQ(formValue(hosted.formsTo(testsupport::FakeAdsService::TrackImagePath)[0], "ctx"), "drawn");
    // Checked again because more frames have run since the first check, and a state could have
    // come in during them.
    EXPECT_TRUE(stateCalls.allOn(mainThread));
}

TEST_F(AdsBridge, ARendererThatRefusesLeavesThePlacementUnavailableAndASecondRendererIsNeverCalled) {
    ServeRendered("refused");
    std::vector<std::string> first, second;
    std::vector<int32_t> states;
    accounttest::Outcomes stateCalls;
    ads->setStateChangedHandler(States(states, stateCalls));
    ads->createAd(Text("refused"), Renderer(false, first));
    // The placement exists already, so this creation is ignored together with its renderer. That
    // renderer would answer true, so its use would show in the state as well as in second.
    ads->createAd(Text("refused"), Renderer(true, second));
    ASSERT_TRUE(Frames([&] { return !states.empty(); }));
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());
    // The first state reported is Unavailable, so no Ready came before the refusal.
    EXPECT_EQ(states[0], static_cast<int32_t>(Svc::Ads_State::Unavailable));
}

TEST_F(AdsBridge, LinkHandlersAreAskedInOrderUntilOneTakesTheAction) {
    // The link lists two targets separated by a semicolon. Handlers see the name after the scheme,
    // here "openStore"; the web address after it is not offered to them as an action.
    ServeRendered("linked", "tamber://openStore;http://fallback.test/");
    std::vector<std::string> asked, rendered;
    ads->addLinkActionHandler(Svc::ServiceAds::LinkActionHandler::FromCallable(this, [&](Ref<managed::String>, Ref<managed::String> action) {
        asked.push_back("first " + Utf8(action));
        return false;
    }));
    ads->addLinkActionHandler(Svc::ServiceAds::LinkActionHandler::FromCallable(this, [&](Ref<managed::String>, Ref<managed::String> action) {
        asked.push_back("second " + Utf8(action));
        return true;
    }));
    std::vector<int32_t> states;
    accounttest::Outcomes stateCalls;
    ads->setStateChangedHandler(States(states, stateCalls));
    ads->createAd(Text("linked"), Renderer(true, rendered));
    // The click has to wait for the first state, since the link is known only once the ad has been
    // answered.
    ASSERT_TRUE(Frames([&] { return !states.empty(); }));
    // The handlers run inside this call, so the list can be compared without pumping frames. The
    // first answers false and the second true, hence one entry from each.
    ads->handleClick(Text("linked"));
    EXPECT_EQ(asked, (std::vector<std::string>{"first openStore", "second openStore"}));
}

TEST_F(AdsBridge, ALinkActionTakenByAHandlerHidesTheShownAd) {
    // Keeps a reference of the test's own, so the view can be tapped and inspected whatever the
    // service does with its own.
    lang::Ptr<TappableView> view;
    // The maker is global and writes to the local view through a reference, so it must be removed
    // before view goes out of scope.
    svc::ads::ViewFactory::setRichMediaViewMaker([&view](svc::ads::ViewListener* listener, int, int, int, int, float) {
        view = new TappableView(listener);
        return view.get();
    });
    // A destructor does the reset because a failing ASSERT returns early. Declared after view, it
    // runs before view is destroyed.
    struct MakerReset {
        ~MakerReset() { svc::ads::ViewFactory::setRichMediaViewMaker(nullptr); }
    } makerReset;
    hosted.setAd("linked", "{\"type\":\"ad\",\"adType\":\"interstitial\",\"contentType\":\"rich-media\",\"width\":\"320\","
                           "\"height\":\"50\"}");
    std::vector<std::string> asked;
    // The refusing handler is registered first, then the taking one. takes is copied into each
    // lambda because the loop variable is gone when the handler runs.
    for (bool takes : {false, true})
        ads->addLinkActionHandler(Svc::ServiceAds::LinkActionHandler::FromCallable(
            this, [&asked, takes](Ref<managed::String> placement, Ref<managed::String> action) {
                asked.push_back(Utf8(placement) + " " + Utf8(action) + (takes ? " taken" : " passed"));
                return takes;
            }));
    std::vector<int32_t> states;
    accounttest::Outcomes stateCalls;
    ads->setStateChangedHandler(States(states, stateCalls));
    ads->createAd(Text("linked"));
    ASSERT_TRUE(Frames([&] { return !states.empty(); }));
    ASSERT_EQ(states.back(), static_cast<int32_t>(Svc::Ads_State::Ready));
    // The maker was called while the ad loaded, so the view must exist by the time Ready is
    // reported.
    ASSERT_TRUE(view);
    // Unlike a creative drawn by the game, this ad has a view to put on screen, so show answers
    // true. The Shown state follows in a later frame.
    ASSERT_TRUE(ads->show(Text("linked")));
    ASSERT_TRUE(Frames([&] { return states.back() == static_cast<int32_t>(Svc::Ads_State::Shown); }));

    view->Tap("tamber://openStore;http://fallback.test/");
    // Both handlers were asked during the tap, in order of registration, and each just once.
    EXPECT_EQ(asked, (std::vector<std::string>{"linked openStore passed", "linked openStore taken"}));
    // Once a handler has taken the action the ad is hidden. The view posts Hidden, so frames are
    // needed before the state arrives.
    ASSERT_TRUE(Frames([&] { return states.back() == static_cast<int32_t>(Svc::Ads_State::Hidden); }));
    EXPECT_FALSE(view->visible);
    EXPECT_EQ(ads->getState(Text("linked")), static_cast<int32_t>(Svc::Ads_State::Hidden));
}

TEST_F(AdsBridge, AReplacedHandlerIsNoLongerCalledAndItsHandleIsFreed) {
    // The count covers the whole process, so the test compares differences from this starting
    // value and never absolute numbers.
    const int32_t before = managed::GCHandles::GetCount();
    std::vector<int32_t> first, second;
    accounttest::Outcomes calls;
    ads->setStateChangedHandler(States(first, calls));
    EXPECT_EQ(managed::GCHandles::GetCount() - before, 1);
    ads->setStateChangedHandler(States(second, calls));
    EXPECT_EQ(managed::GCHandles::GetCount() - before, 1) << "the replaced handler's handle went with it";
    // Appended handlers are kept: one handle per registration, also for the same delegate.
    auto link = Svc::ServiceAds::LinkActionHandler::FromCallable(this, [](Ref<managed::String>, Ref<managed::String>) { return false; });
    // Registering the same delegate twice takes two handles: 1 for the state handler and 2 here
    // make the 3 expected below.
    ads->addLinkActionHandler(link);
    ads->addLinkActionHandler(link);
    EXPECT_EQ(managed::GCHandles::GetCount() - before, 3);
    ServeRendered("p");
    std::vector<std::string> rendered;
    // Created after the handle counts have been checked, because a renderer is one more registered
    // delegate.
    ads->createAd(Text("p"), Renderer(true, rendered));
    ASSERT_TRUE(Frames([&] { return !second.empty(); }));
    EXPECT_TRUE(first.empty());
    // Another bridge over the same service shares its handlers.
    Ref<Svc::ServiceAds> other = NewBridge();
    // Disposing the second bridge must leave the service and its placement alone: the first bridge
    // still reads the state that was last reported.
    other->Dispose();
    EXPECT_EQ(ads->getState(Text("p")), second.back());
}

TEST_F(AdsBridge, TheServiceSlotsAnswerAsTheBaseWithoutHandlers) {
    void* service = Svc::ServiceAds::getNativePtr(ads);
    std::vector<uint8_t> bytes{1, 2};
    // The _base entries answer without asking a game handler. False means not rendered here and
    // not taken for the link action below.
    EXPECT_FALSE(SvcNative::ServiceAds_onRenderContent_base(service, nullptr, Text("p"), Text("image/png"), &bytes));
    EXPECT_FALSE(SvcNative::ServiceAds_onLinkAction_base(service, nullptr, Text("p"), Text("act")));
    // A null byte list is an argument error: the call answers false and leaves an exception naming
    // the vector type, which the next line fetches.
    EXPECT_FALSE(SvcNative::ServiceAds_onRenderContent(service, nullptr, Text("p"), Text("image/png"), nullptr));
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(),
                                              "std::vector< unsigned char > const & type is null"));
}

}  // namespace adsbridge
