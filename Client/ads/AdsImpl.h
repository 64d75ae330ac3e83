#pragma once
// The ads service's implementation: one record per placement (svc::ads::Ad),
// the requesters' results, the reload rules and sessions (AdsImpl.cpp), and
// the display side: showing by priority, the display timer, the views'
// reports, links, tracking and rewards (AdsDisplay.cpp). Everything runs on
// the thread that pumps the event queue, so nothing here takes a lock; the
// requests run on the dispatcher's worker and come back as posted events.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/ads/Ad.h"
#include "Client/ads/Ads.h"
#include "Client/ads/Config.h"
#include "Client/ads/View.h"
#include "Quillon/source/lang/EventLink.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class ContentCache;
class TaskDispatcher;

namespace ads {
class EmbeddedBrowser;
class TrackingEventSender;
}

class Ads::Impl final : public ads::ViewListener
{
public:
    static const char* const ContentCacheName;  // "tamberAdsCache"
    static const size_t ContentCacheBytes = 10485760;
    static const char* const ActionLinkPrefix;  // "tamber://"

    explicit Impl(Identity* identity);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The forms of Ads::load.
    void load(const std::string& placement);
    void load(const std::string& placement, const Renderer& renderer);
    void load(const std::string& placement, int x, int y, int width, int height);
    void load(const std::string& placement, float x, float y, float width, float height);
    // A fraction of a screen side as pixels: floor(screen × fraction + 0.5),
    // in single precision with one fused multiply-add.
    static int screenPixels(int screen, float fraction);
    void startSession();
    bool show(const std::string& placement);
    void hide(const std::string& placement);
    void setCustomParameters(const Parameters& values) { config.setCustomParameters(values); }
    void setPlacementParameters(const std::string& placement, const Parameters& values);
    void setStateChangedCallback(const StateChangedCallback& callback) { stateChangedCallback = callback; }
    void setSizeChangedCallback(const SizeChangedCallback& callback) { sizeChangedCallback = callback; }
    void addLinkHandler(const LinkHandler& handler) { linkHandlers.push_back(handler); }
    void setRewardCallback(const RewardCallback& callback) { rewardCallback = callback; }
    State getState(const std::string& placement);
    void handleClick(const std::string& placement);
    void trackEvent(const std::string& placement, int event, const std::string& id);
    void refresh(const std::string& placement);
    void setTrackingParameters(const std::string& placement, const Parameters& values);

    // The views' reports.
    void onViewStateChanged(ads::View* view, Ads::State state) override;
    void onViewSizeChanged(ads::View* view, int width, int height) override;
    void onViewClicked(ads::View* view, const std::string& linkId) override;
    void onVideoClicked(ads::View* view, int percent, const std::string& linkId) override;
    void onViewImpression(ads::View* view, const std::string& adId) override;
    void onVideoCompleted(ads::View* view, int percent, const std::string& adId) override;
    void onThirdPartyTracking(ads::View* view, const std::string& url) override;
    void onOpenUrl(ads::View* view, const std::string& url, bool embeddable) override;

    // The placement's record; null for an unknown placement.
    const ads::Ad* findAd(const std::string& placement) const;

    void fetch(ads::Ad& ad);
    void reloadIfExpired(const std::string& placement);
    void scheduleNextAvailable(ads::Ad& ad);
    ContentCache* getContentCache();

private:
    // Where every load ends: a new placement is created, set up and fetched.
    void load(const std::string& placement, const std::function<void(ads::Ad& ad)>& setUp);
    ads::Ad& createAd(const std::string& placement);
    void onRequesterStateChanged(const std::string& placement, ads::AdRequester::State state,
                                 const ads::AdParameters& response);
    void onRequesterReady(const std::string& placement, ads::Ad& ad);
    void onRequesterFailed(const std::string& placement, ads::Ad& ad, const ads::AdParameters& response);
    void updateConfigCounter(ads::Ad& ad);
    void parse3rdPartyTrackingLinks(ads::Ad& ad);
    // A reload as after a failed fetch: after "nextAvailableSeconds", 60 when absent.
    void scheduleRetry(ads::Ad& ad, const ads::AdParameters& parameters);
    // Sets the state and tells the application when it changed.
    void setState(const std::string& placement, ads::Ad& ad, Ads::State state);
    // Sets Unavailable and tells the application, also when it was Unavailable already.
    void reportUnavailable(const std::string& placement, ads::Ad& ad);
    void refreshStale();
    void refreshNow(const std::string& placement);
    ads::Ad* find(const std::string& placement);

    bool checkPriority(const ads::AdParameters& params);
    bool showAd(ads::Ad& ad);
    bool scheduleDisplayTimer(ads::Ad& ad);
    void onDisplayTimer(ads::Ad& ad, int interval, int display);
    void onViewHiddenOrUnavailable(const std::string& placement, ads::Ad& ad, Ads::State state);
    std::string getPlacement(ads::View* view);
    ads::AdRequester* getRequester(ads::View* view);
    std::string getViewParameter(ads::View* view, const std::string& key);
    void handleLink(const std::string& placement, const std::string& url, bool embeddable);
    bool callLinkHandlers(const std::string& placement, const std::string& action);
    void openUrl(const std::string& url, bool embeddable);
    void onTrackingEventSent(const std::string& placement, const std::string& path, bool success,
                             const std::string& voucher);
    // Tracking calls of a placement's requester run as jobs on the dispatcher;
    // those whose answer may settle a reward are counted.
    void postTracking(ads::Ad& ad, const std::string& id, bool answersReward,
                      const std::function<void(ads::AdRequester&)>& call);
    void sendThirdParty(const std::vector<std::string>& urls);

    ads::Config config;
    std::map<std::string, ads::Ad> ads;
    lang::Ptr<TaskDispatcher> dispatcher;
    StateChangedCallback stateChangedCallback;
    SizeChangedCallback sizeChangedCallback;
    std::vector<LinkHandler> linkHandlers;
    RewardCallback rewardCallback;
    lang::Ptr<ads::EmbeddedBrowser> browser;
    int64_t lastHiddenAt;
    int64_t suspendedAt;
    lang::Ptr<lang::event::Link> suspendLink;
    lang::Ptr<lang::event::Link> resumeLink;
    lang::Ptr<ContentCache> contentCache;
    lang::Ptr<ads::TrackingEventSender> trackingEventSender;
    // What calls posted for later hold instead of the Impl: empty once it is gone.
    std::shared_ptr<Impl*> self;
};

}
