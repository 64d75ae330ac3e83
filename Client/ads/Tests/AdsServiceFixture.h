/*
 * Lets a test run the ads service step by step: queue an answer, load a placement, and pump until
 * its requester has reported. Reports from a scripted view go to the service at once through
 * report and close, or on a later pump through reportLater, and come back into `states` and
 * `rewards` by the service's callbacks. The fixture keeps a reference to each view it makes, so
 * one the service has dropped can still be looked at. The makers are set through static calls and
 * hold on to the fixture, so they are cleared when it ends.
 */
#pragma once
// Tests of the ads service: its implementation over the cloud fake, with the
// views above this library stood in for by scripted views that the tests
// drive, a recording in-app browser, and recorders of the service's callbacks.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/ads/AdParameters.h"
#include "Client/ads/AdsImpl.h"
#include "Client/ads/DeferredCall.h"
#include "Client/ads/Tests/RecordingBrowserController.h"
#include "Client/ads/Tests/AdsFixture.h"
#include "Client/ads/ViewAcceptance.h"
#include "Client/ads/ViewFactory.h"

namespace adstest {

// A view whose loads, shows and hides the test sees and whose reports the test makes.
class ScriptedView : public svc::ads::View
{
public:
    ScriptedView(svc::ads::ViewListener* listener, const std::string& kind) : View(listener), kind(kind)
    {
        // Evaluated at each call, so a test may change kind or acceptsAll later. `this->kind` is
        // needed because the plain name means the constructor's parameter.
        canLoad = [this](const Parameters& params) { return acceptsAll || svc::ads::textParameter(params, "kind") == this->kind; };
    }

    void load(const Parameters& params) override
    {
        loads.push_back(params);
        // Ready is posted and not reported from inside load; a test that wants silence clears
        // autoReady first.
        if (autoReady)
            reportLater(svc::Ads::Ready);
    }
    bool show() override
    {
        ++shows;
        // The attempt is counted even when it is refused, as a second show of a visible view is.
        if (!allowShow || visible)
            return false;
        // The view is visible at once, but Shown reaches the service with a later pump.
        visible = true;
        reportLater(svc::Ads::Shown);
        return true;
    }
    bool hide() override
    {
        ++hides;
        if (refuseHide)
            return false;
        // Hiding a view that isn't visible succeeds and reports nothing.
        if (visible)
        {
            visible = false;
            reportLater(svc::Ads::Hidden);
        }
        return true;
    }
    bool isVisible() override { return visible; }
    void unload() override { ++unloads; }
    bool isLoading() override { return loading; }

    void report(svc::Ads::State state) { listener->onViewStateChanged(this, state); }
    void reportLater(svc::Ads::State state)
    {
        // The lambda uses the view, so the call is posted tied to it.
        svc::ads::postWhileAlive(*this, [this, state]() { report(state); });
    }
    // The user closes the ad.
    void close()
    {
        // Unlike hide, this reports Hidden before it returns, and does so whether or not the view
        // was visible.
        visible = false;
        report(svc::Ads::Hidden);
    }

    std::string kind;
    std::vector<Parameters> loads;
    bool autoReady = true;
    bool allowShow = true;
    bool refuseHide = false;
    bool acceptsAll = false;
    bool visible = false;
    bool loading = false;
    int shows = 0;
    int hides = 0;
    int unloads = 0;
};

class AdsServiceFixture : public AdsFixture
{
protected:
    AdsServiceFixture()
    {
        svc::ads::ViewFactory::setRichMediaViewMaker([this](svc::ads::ViewListener* l, int, int, int, int, float) {
            return make(l, "rich-media");
        });
        svc::ads::ViewFactory::setVideoViewMaker([this](svc::ads::ViewListener* l, svc::ContentCache*) {
            return make(l, "video");
        });
        svc::ads::RecordingBrowserController::clear();
        svc::ads::EmbeddedBrowser::setControllerMaker([](const std::function<void()>& onHidden) {
            return new svc::ads::RecordingBrowserController(onHidden);
        });
        // Built after the makers are in place, so the first view it asks for is already a scripted
        // one.
        service = std::make_unique<svc::Ads::Impl>(identity.get());
        service->setStateChangedCallback([this](const std::string& placement, svc::Ads::State state) {
            states[placement].push_back(state);
        });
        service->setRewardCallback([this](const std::string& placement, svc::Ads::RewardResult result,
                                          const std::string& voucher) {
            rewards.push_back({placement, result, voucher});
        });
    }

    ~AdsServiceFixture() override
    {
        // The service goes first, while the views and the recorders its callbacks write to still
        // exist.
        service.reset();
        views.clear();
        svc::ads::ViewFactory::setRichMediaViewMaker(nullptr);
        svc::ads::ViewFactory::setVideoViewMaker(nullptr);
        svc::ads::EmbeddedBrowser::setControllerMaker(nullptr);
        svc::ads::RecordingBrowserController::clear();
    }

    ScriptedView* make(svc::ads::ViewListener* listener, const std::string& kind)
    {
        auto* view = new ScriptedView(listener, kind);
        // The list takes its reference before the plain pointer is handed out. Its size is the
        // number of views made, in order, not the number in use.
        views.push_back(view);
        return view;
    }

    // An ad answer: a banner or interstitial of the own server with the given members.
    static std::string adOf(svc::ads::AdParameters members)
    {
        // emplace leaves a key that is already there, so the test's members win over these
        // defaults: adOf({{"kind", "other"}}) keeps "other" and gets the rest.
        members.emplace("type", "ad");
        members.emplace("adType", "interstitial");
        members.emplace("contentType", "rich-media");
        members.emplace("kind", "rich-media");
        members.emplace("width", "320");
        members.emplace("height", "50");
        return svc::ads::jsonObjectText(members);
    }

    // Loads the placement and waits until its first answer was handled.
    void loadAndSettle(const std::string& placement)
    {
        service->load(placement);
        awaitAnswers(placement, 1);
    }

    // Waits until the placement's requester has reported `count` answers in all.
    void awaitAnswers(const std::string& placement, int count)
    {
        // Counting begins when the watch is attached, so the first wait for a placement must come
        // before its first answer is pumped.
        watch(placement);
        // A failed ASSERT leaves this helper but not the test, whose next lines still run.
        ASSERT_TRUE(pumpUntil([&]() { return answers[placement] >= count; })) << placement;
        settle();
    }

    // Runs what is due now, and what that posts, without moving any timer on.
    static void settle()
    {
        // Four rounds, since a posted call may itself post another, as a view's load does with its
        // report.
        for (int i = 0; i < 4; ++i)
            pump(0);
    }

    void watch(const std::string& placement)
    {
        // A second link would count each answer twice. An unknown placement is passed over, and a
        // wait for it then fails by its time limit.
        if (watches.count(placement) != 0 || service->findAd(placement) == nullptr)
            return;
        svc::ads::AdRequester* requester = service->findAd(placement)->requester.get();
        watches[placement] = lang::event::listen(
            requester->stateChanged,
            [this](const std::string& name, svc::ads::AdRequester::State state, const svc::ads::AdParameters&) {
                // Failures count as answers too; just the start of a fetch does not.
                if (state != svc::ads::AdRequester::Fetching)
                    ++answers[name];
            });
        trackingWatches[placement] = lang::event::listen(requester->trackingEventSent,
                                                         [this](const std::string& name, const std::string&, bool,
                                                                std::string) { ++trackingAnswers[name]; });
    }

    void awaitTracking(const std::string& placement, int count)
    {
        watch(placement);
        ASSERT_TRUE(pumpUntil([&]() { return trackingAnswers[placement] >= count; })) << placement;
        settle();
    }

    // The placement must have been loaded, as the result of findAd is not checked.
    const svc::ads::Ad& ad(const std::string& placement) { return *service->findAd(placement); }
    ScriptedView* viewOf(const std::string& placement)
    {
        // An unchecked cast, valid while the makers of this fixture supply the views.
        return static_cast<ScriptedView*>(service->findAd(placement)->view.get());
    }
    size_t fetches(const std::string& placement) const { return ads.adRequestsOf(placement).size(); }

    struct Reward
    {
        std::string placement;
        svc::Ads::RewardResult result;
        std::string voucher;
    };

    std::vector<lang::Ptr<ScriptedView>> views;
    std::unique_ptr<svc::Ads::Impl> service;
    std::map<std::string, std::vector<svc::Ads::State>> states;
    std::vector<Reward> rewards;
    // Totals that are never reset, so a test waits for 2 after a first refresh, not for 1.
    std::map<std::string, int> answers;
    std::map<std::string, int> trackingAnswers;
    std::map<std::string, lang::Ptr<lang::event::Link>> watches;
    std::map<std::string, lang::Ptr<lang::event::Link>> trackingWatches;
};

}
