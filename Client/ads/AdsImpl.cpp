/*
 * Keeps one record per placement and takes it through load, fetch, answer and reload. A load
 * creates the record and queues a fetch on the dispatcher; the answer comes back through
 * onRequesterStateChanged, which hands the parameters to a view or schedules a retry. The refresh
 * timer, a finished showing or refresh() marks a record expired, and reloadIfExpired then decides
 * whether it may be fetched again. The consumed and expired flags carry that decision between this
 * code and the display side. Starting a session asks for a refresh of failed and outdated
 * placements.
 */
#include "Client/ads/AdsImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Client/ads/AdRequester.h"
#include "Client/ads/ConversionTracker.h"
#include "Client/ads/EmbeddedBrowser.h"
#include "Client/ads/TrackingEventSender.h"
#include "Client/ads/ViewFactory.h"
#include "Client/core/Cloud.h"
#include "Client/core/ContentCache.h"
#include "Client/core/TaskDispatcher.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const char* const ManagerTag = "Ads/Manager";
// One hour; an ad older than this is refreshed when a session starts.
const int64_t StaleAfterMillis = 3600000;
// Ten minutes; a resume after a longer pause starts a new session.
const int64_t NewSessionAfterMillis = 600000;
const int32_t DefaultRetrySeconds = 60;

}

const char* const Ads::Impl::ContentCacheName = "tamberAdsCache";
const char* const Ads::Impl::ActionLinkPrefix = "tamber://";

// The value -1 in both times means that no view was hidden and no pause seen yet. The pointer
// inside self is what posted calls look up before they touch this object.
Ads::Impl::Impl(Identity* identity)
    : config(identity), dispatcher(new TaskDispatcher(true, false)), lastHiddenAt(-1), suspendedAt(-1),
      trackingEventSender(new ads::DefaultTrackingEventSender()), self(std::make_shared<Impl*>(this))
{
    ads::ConversionTracker::track(config.getIdentity());
}

Ads::Impl::~Impl()
{
    *self = nullptr;
    // The views go while the shared cache they were given still exists.
    for (auto& entry : ads)
        entry.second.view = nullptr;
}

// A placement is loaded once: a repeated or empty name changes nothing. setUp has to run before
// fetch(), which copies the size out of the record.
void Ads::Impl::load(const std::string& placement, const std::function<void(ads::Ad& ad)>& setUp)
{
    if (placement.empty() || ads.count(placement) != 0)
        return;
    ads::Ad& ad = createAd(placement);
    if (setUp)
        setUp(ad);
    fetch(ad);
}

void Ads::Impl::load(const std::string& placement)
{
    load(placement, std::function<void(ads::Ad&)>());
}

void Ads::Impl::load(const std::string& placement, const Renderer& renderer)
{
    // Capturing by reference is enough, because setUp runs before load() returns.
    load(placement, [&renderer](ads::Ad& ad) { ad.renderer = renderer; });
}

void Ads::Impl::load(const std::string& placement, int x, int y, int width, int height)
{
    load(placement, [x, y, width, height](ads::Ad& ad) {
        ad.x = x;
        ad.y = y;
        ad.width = width;
        ad.height = height;
    });
}

// The fractions are turned into pixels once, with the screen size at the time of the call.
void Ads::Impl::load(const std::string& placement, float x, float y, float width, float height)
{
    const int screenWidth = config.getScreenWidth();
    const int screenHeight = config.getScreenHeight();
    load(placement, screenPixels(screenWidth, x), screenPixels(screenHeight, y), screenPixels(screenWidth, width),
         screenPixels(screenHeight, height));
}

int Ads::Impl::screenPixels(int screen, float fraction)
{
    const float pixels = std::floor(std::fmaf(static_cast<float>(screen), fraction, 0.5f));
    // Written as a negated range so that NaN also fails it and gives 0. The upper limit becomes
    // 2147483648 as a float, one more than an int holds, hence the strict comparison. A side of
    // 320 with 0.33 gives floor(106.1), which is 106.
    if (!(pixels >= static_cast<float>(std::numeric_limits<int32_t>::min()) &&
          pixels < static_cast<float>(std::numeric_limits<int32_t>::max())))
        return 0;
    return static_cast<int>(pixels);
}

ads::Ad& Ads::Impl::createAd(const std::string& placement)
{
    ads::Ad& ad = ads[placement];
    ad.state = Unavailable;
    ad.requester = new ads::AdRequester(placement, &config);
    ad.stateLink = lang::event::listen(
        ad.requester->stateChanged,
        [this](const std::string& name, ads::AdRequester::State state, const ads::AdParameters& response) {
            onRequesterStateChanged(name, state, response);
        });
    ad.trackingLink = lang::event::listen(ad.requester->trackingEventSent,
                                          [this](const std::string& name, const std::string& path, bool success,
                                                 std::string voucher) {
                                              onTrackingEventSent(name, path, success, voucher);
                                          });
    // Running out only marks the ad expired. One still visible stays until its Hidden report leads
    // to reloadIfExpired again.
    ad.refreshTimer.setCallback([this, placement]() {
        ads::Ad* expiring = find(placement);
        if (expiring == nullptr)
            return;
        expiring->expired = true;
        reloadIfExpired(placement);
    });
    return ad;
}

// The values are copied here, on the event thread, so the worker never reads a record that may be
// changing.
void Ads::Impl::fetch(ads::Ad& ad)
{
    const lang::Ptr<ads::AdRequester> requester = ad.requester;
    const int width = ad.width;
    const int height = ad.height;
    const bool usePassback = ad.usePassback;
    const bool wasShown = ad.wasShown;
    dispatcher->enqueue([requester, width, height, usePassback, wasShown]() {
        requester->fetch(width, height, usePassback, wasShown);
    });
}

void Ads::Impl::onRequesterStateChanged(const std::string& placement, ads::AdRequester::State state,
                                        const ads::AdParameters& response)
{
    ads::Ad* ad = find(placement);
    if (ad == nullptr)
        return;
    // The response replaces the old parameters for a failure as well. The link lists are emptied
    // because parse3rdPartyTrackingLinks appends to them.
    ad->params = response;
    ad->wasShown = false;
    ad->impressionLinks.clear();
    ad->clickLinks.clear();
    if (state == ads::AdRequester::Ready)
        onRequesterReady(placement, *ad);
    else if (state == ads::AdRequester::Failed)
        onRequesterFailed(placement, *ad, response);
}

void Ads::Impl::onRequesterReady(const std::string& placement, ads::Ad& ad)
{
    // The present view is kept only if it has a canLoad check and that accepts the new parameters.
    const bool reuse = ad.view != nullptr && ad.view->canLoad && ad.view->canLoad(ad.params);
    if (!reuse)
    {
        if (ad.view != nullptr)
        {
            // A replaced view takes its countdown with it, so updateConfigCounter starts the new
            // one at the full count.
            ad.configCounter = 0;
            ad.remainingShows = 0;
        }
        ad.view = ads::ViewFactory::createView(placement, this, ad, config, getContentCache());
    }
    if (ad.view == nullptr)
    {
        ad.configCounter = 0;
        ad.remainingShows = 0;
        // No view can show it: the placement says so and tries again later.
        reportUnavailable(placement, ad);
        scheduleRetry(ad, ad.params);
    }
    else
    {
        updateConfigCounter(ad);
        // The flags are reset, and the view is already in the record, before load(), so a report
        // made during that call finds its placement and a fresh state.
        ad.consumed = false;
        ad.expired = false;
        ad.view->load(ad.params);
    }
    parse3rdPartyTrackingLinks(ad);
    // Set even without a view, since refreshStale measures the age by the requester's Ready state.
    ad.loadedAt = lang::getMonotonicMillis();
}

void Ads::Impl::onRequesterFailed(const std::string& placement, ads::Ad& ad, const ads::AdParameters& response)
{
    if (ad.view != nullptr)
    {
        // hide() clears showPending, so it is saved and put back: the request to show outlives the
        // failed fetch and the view that is dropped.
        const bool showPending = ad.showPending;
        hide(placement);
        ad.view = nullptr;
        ad.showPending = showPending;
    }
    scheduleRetry(ad, response);
    setState(placement, ad, Unavailable);
}

// A given value below 1 means no retry at all; the default applies only when the parameter is
// absent.
void Ads::Impl::scheduleRetry(ads::Ad& ad, const ads::AdParameters& parameters)
{
    const int32_t seconds = ads::hasParameter(parameters, "nextAvailableSeconds")
                                ? ads::intParameter(parameters, "nextAvailableSeconds")
                                : DefaultRetrySeconds;
    if (seconds >= 1)
        ad.refreshTimer.start(seconds);
}

void Ads::Impl::updateConfigCounter(ads::Ad& ad)
{
    const int32_t counter = ads::intParameter(ad.params, "configCounter");
    if (!ads::hasParameter(ad.params, "configCounter") || counter < 1)
    {
        ad.configCounter = 0;
        ad.remainingShows = 0;
        return;
    }
    ad.configCounter = counter;
    // A running countdown goes on across reloads but never exceeds the new counter: 2 left with a
    // counter of 5 stays 2, 4 left with a counter of 1 becomes 1, and 0 left starts at the
    // counter.
    ad.remainingShows = ad.remainingShows <= 0 ? counter : std::min(counter, ad.remainingShows);
}

void Ads::Impl::parse3rdPartyTrackingLinks(ads::Ad& ad)
{
    if (ads::textParameter(ad.params, "contentType") == "video" || !ads::hasParameter(ad.params, "trackingLinks"))
        return;
    // Bad tracking data costs only the links: the error is logged, the ad stays usable, and links
    // added before the exception are kept.
    try
    {
        util::JSON links;
        links.parse(ads::textParameter(ad.params, "trackingLinks"));
        links.checkType(util::JSON::Type::Object);
        if (links.hasKey("impression"))
            for (const util::JSON& link : links.getArray("impression"))
                ad.impressionLinks.push_back(link.getString());
        if (links.hasKey("click"))
            for (const util::JSON& link : links.getArray("click"))
                ad.clickLinks.push_back(link.getString());
    }
    catch (const std::exception& e)
    {
        lang::log::write(ManagerTag, lang::log::Error, "Error parsing tracking links: %s", e.what());
    }
}

// An ad that is visible or not yet used up is left alone with expired still set, so a later call
// can complete the reload. A record without a view is fetched straight away.
void Ads::Impl::reloadIfExpired(const std::string& placement)
{
    ads::Ad* ad = find(placement);
    if (ad == nullptr || !ad->expired)
        return;
    if (ad->view != nullptr)
    {
        if (ad->view->isVisible() || !ad->consumed)
            return;
        ad->view->unload();
    }
    // Stopped so that an earlier schedule does not trigger a second fetch on top of this one.
    ad->refreshTimer.stop();
    setState(placement, *ad, Unavailable);
    fetch(*ad);
}

// Unlike scheduleRetry, there is no default here: without a positive value no timer is started.
void Ads::Impl::scheduleNextAvailable(ads::Ad& ad)
{
    const int32_t seconds = ads::intParameter(ad.params, "nextAvailableSeconds");
    if (seconds > 0)
        ad.refreshTimer.start(seconds);
}

void Ads::Impl::refresh(const std::string& placement)
{
    // Runs on the next pump, and not at all once this service is gone.
    const std::weak_ptr<Impl*> weak = self;
    const std::function<void()> call = [weak, placement]() {
        const std::shared_ptr<Impl*> impl = weak.lock();
        if (impl != nullptr && *impl != nullptr)
            (*impl)->refreshNow(placement);
    };
    lang::event::post(lang::event::processEvent, call);
}

// Does nothing while a fetch or a view's load is under way. Marking the ad consumed lets even one
// that was never shown be replaced, though a visible one still waits until it is hidden.
void Ads::Impl::refreshNow(const std::string& placement)
{
    ads::Ad* ad = find(placement);
    if (ad == nullptr || ad->requester->getState() == ads::AdRequester::Fetching ||
        (ad->view != nullptr && ad->view->isLoading()))
        return;
    ad->consumed = true;
    ad->expired = true;
    reloadIfExpired(placement);
}

// Failed placements qualify at any age, Ready ones after more than an hour. refresh() only posts
// the work, so no reload runs inside this loop.
void Ads::Impl::refreshStale()
{
    const int64_t now = lang::getMonotonicMillis();
    for (auto& entry : ads)
    {
        const ads::AdRequester::State state = entry.second.requester->getState();
        if (state == ads::AdRequester::Failed ||
            (state == ads::AdRequester::Ready && now - entry.second.loadedAt > StaleAfterMillis))
            refresh(entry.first);
    }
}

void Ads::Impl::startSession()
{
    // Asked before config.startSession(), so the listeners are attached for the first session and
    // a restart from the resume listener leaves them in place.
    if (!config.hasSession())
    {
        suspendLink = lang::event::listen(Cloud::pauseEvent, [this]() { suspendedAt = lang::getMonotonicMillis(); });
        resumeLink = lang::event::listen(Cloud::resumeEvent, [this]() {
            // A pause of 11 minutes is 660000 milliseconds and starts a new session; one of
            // exactly 10 does not.
            if (suspendedAt != -1 && lang::getMonotonicMillis() - suspendedAt > NewSessionAfterMillis)
                startSession();
        });
    }
    config.startSession();
    refreshStale();
    ads::ConversionTracker::track(config.getIdentity());
}

// Needs no record, so the values can be given before the placement is loaded.
void Ads::Impl::setPlacementParameters(const std::string& placement, const Parameters& values)
{
    if (!placement.empty())
        config.setPlacementParameters(placement, values);
}

Ads::State Ads::Impl::getState(const std::string& placement)
{
    const ads::Ad* ad = find(placement);
    if (ad == nullptr)
    {
        lang::log::write(ManagerTag, lang::log::Error, "getState() called for an unknown placement");
        return Unavailable;
    }
    return ad->state;
}

void Ads::Impl::setTrackingParameters(const std::string& placement, const Parameters& values)
{
    ads::Ad* ad = find(placement);
    if (ad != nullptr)
        ad->requester->setTrackingParameters(values);
}

// Created on first use and shared by the views; the caller gets a plain pointer while this object
// keeps the cache.
ContentCache* Ads::Impl::getContentCache()
{
    if (contentCache == nullptr)
    {
        contentCache = new ContentCache(ContentCacheName, ContentCacheBytes);
        const std::string userAgent = ads::AdRequester::userAgentHeader();
        contentCache->setHeaders(userAgent.empty() ? std::vector<std::string>() : std::vector<std::string>{userAgent});
    }
    return contentCache.get();
}

void Ads::Impl::setState(const std::string& placement, ads::Ad& ad, Ads::State state)
{
    if (ad.state == state)
        return;
    // Stored before the callback, so an application that calls getState() from it sees the new
    // state.
    ad.state = state;
    if (stateChangedCallback)
        stateChangedCallback(placement, state);
}

void Ads::Impl::reportUnavailable(const std::string& placement, ads::Ad& ad)
{
    ad.state = Unavailable;
    if (stateChangedCallback)
        stateChangedCallback(placement, Unavailable);
}

const ads::Ad* Ads::Impl::findAd(const std::string& placement) const
{
    const auto found = ads.find(placement);
    return found == ads.end() ? nullptr : &found->second;
}

ads::Ad* Ads::Impl::find(const std::string& placement)
{
    const auto found = ads.find(placement);
    return found == ads.end() ? nullptr : &found->second;
}

}
