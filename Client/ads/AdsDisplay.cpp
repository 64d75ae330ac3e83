// The display side of the ads service: showing by priority, the display timer
// and banner rotation, the views' reports, links, tracking and rewards.

#include "Client/ads/AdsImpl.h"

#include "Client/ads/AdRequester.h"
#include "Client/ads/EmbeddedBrowser.h"
#include "Client/ads/TrackingEventSender.h"
#include "Client/core/TaskDispatcher.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/pf/Launcher.h"

namespace svc {

namespace {

const char* const DisplayTag = "Ads/Manager";
const int32_t DefaultVideoCompletePercentage = 96;

// A text shorter than the prefix simply does not match: compare() clips its range to the text and
// throws nothing at position 0.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

}

// Returns true only when view->show() succeeded within this call. A placement without a view keeps
// the request in showPending, which a later Ready report picks up in onViewStateChanged.
bool Ads::Impl::show(const std::string& placement)
{
    ads::Ad* ad = find(placement);
    if (ad == nullptr || !checkPriority(ad->params))
        return false;
    if (ad->view != nullptr)
        return showAd(*ad);
    ad->showPending = true;
    return false;
}

// The first record in placement order that is visible, rotating or waiting decides alone. The
// placement's own record counts too, so one already visible is refused. Priority 5 against 3 makes
// the other view give way, while 3 against 3 leaves it in place.
bool Ads::Impl::checkPriority(const ads::AdParameters& params)
{
    const int32_t mine = ads::intParameter(params, "priority");
    for (auto& entry : ads)
    {
        ads::Ad& other = entry.second;
        const bool occupies = (other.view != nullptr && other.view->isVisible()) || other.rotating || other.showPending;
        if (!occupies)
            continue;
        const int32_t theirs = ads::intParameter(other.params, "priority");
        // With no view there is nothing on screen, so such a record gives way whatever its
        // priority, and hide() just clears its timer and flags.
        if (other.view == nullptr)
        {
            hide(entry.first);
            return true;
        }
        // The view is asked to hide only once the priority is won, and its refusal keeps the
        // newcomer off.
        if (mine <= theirs || !other.view->hide())
            return false;
        // The view is hidden already; this call ends its timer and rotation, which would otherwise
        // bring it back.
        hide(entry.first);
        return true;
    }
    return true;
}

bool Ads::Impl::showAd(ads::Ad& ad)
{
    // Must run first, because it sets ad.rotating, which the lines below depend on.
    const bool waiting = scheduleDisplayTimer(ad);
    bool shown = false;
    // A pending request of an ad that does not rotate is dropped here without calling show(); only
    // a rotating one is shown from it.
    if (!waiting && !(ad.showPending && !ad.rotating))
        shown = ad.view->show();
    // A rotating ad stays pending, so that the Ready report of its next load shows it again.
    ad.showPending = ad.rotating;
    if (!ad.rotating && !shown)
        ad.displayTimer.stop();
    return shown;
}

// Returns true when the ad has to wait before it may appear; the timer then runs for the rest of
// the pause and onDisplayTimer shows the view. False means the caller may show it now, with the
// timer, if the ad has a display time, already counting that time.
bool Ads::Impl::scheduleDisplayTimer(ads::Ad& ad)
{
    if (ads::textParameter(ad.params, "contentType") == "video")
        return false;
    const int32_t display = ads::intParameter(ad.params, "adDisplaySeconds");
    if (display < 1)
        return false;
    int32_t interval = 0;
    if (ads::textParameter(ad.params, "adType") == "banner")
    {
        interval = ads::intParameter(ad.params, "adDisplayIntervalSeconds");
        ad.rotating = interval > 0;
    }
    // The pointer outlives this call: std::map keeps its elements in place when other placements
    // are added.
    ads::Ad* record = &ad;
    ad.displayTimer.setCallback([this, record, interval, display]() { onDisplayTimer(*record, interval, display); });
    int64_t wait = 0;
    // lastHiddenAt is shared by all placements, so the pause counts from whichever view was hidden
    // last, and -1 means none was yet. With an interval of 30 and a view hidden 12.9 seconds ago,
    // the division gives 12 and the wait is 18.
    if (interval >= 1 && lastHiddenAt != -1)
        wait = interval - (lang::getMonotonicMillis() - lastHiddenAt) / 1000;
    if (wait > 0)
    {
        ad.displayTimer.start(static_cast<int>(wait));
        return true;
    }
    ad.displayTimer.start(display);
    return false;
}

// Alternates between the two times: a display of 20 and an interval of 40 keep the view up for 20
// seconds and away for 40. An interval of 0 hides it without starting the timer again.
void Ads::Impl::onDisplayTimer(ads::Ad& ad, int interval, int display)
{
    if (ad.view == nullptr)
        return;
    if (ad.view->isVisible())
    {
        ad.view->hide();
        if (interval >= 1)
            ad.displayTimer.start(interval);
    }
    else if (ad.view->show())
    {
        ad.displayTimer.start(display);
    }
}

// Besides hiding the view, this withdraws a pending request and ends the rotation, so it also
// matters for a placement that has no view yet.
void Ads::Impl::hide(const std::string& placement)
{
    ads::Ad* ad = find(placement);
    if (ad == nullptr)
        return;
    if (ad->view != nullptr)
        ad->view->hide();
    ad->displayTimer.stop();
    ad->rotating = false;
    ad->showPending = false;
}

void Ads::Impl::onViewStateChanged(ads::View* view, Ads::State state)
{
    // A view that no record holds is ignored, as when it reports before createView() has returned
    // it.
    const std::string placement = getPlacement(view);
    if (placement.empty())
        return;
    ads::Ad& ad = *find(placement);
    if (state == Hidden)
    {
        lastHiddenAt = lang::getMonotonicMillis();
        if (ad.deferredImpression)
        {
            // Copied and cleared before the call, so one impression is sent once even if another
            // report comes in meanwhile.
            const std::function<void()> impression = ad.deferredImpression;
            ad.deferredImpression = nullptr;
            impression();
            if (rewardCallback)
                rewardCallback(placement, Completed, "");
            // Setting this after the tracking job was queued is early enough, because the answer
            // arrives as a posted event.
            ad.awaitingRewardVerification = true;
        }
    }
    if (state == Unavailable)
        reportUnavailable(placement, ad);
    else
        setState(placement, ad, state);
    switch (state)
    {
    // The display timer must not hide an ad while it is expanded.
    case Expanded:
        if (ad.displayTimer.isActive())
            ad.displayTimer.stop();
        return;
    case Ready:
        if (ad.showPending && ad.requester->getState() == ads::AdRequester::Ready)
            showAd(ad);
        return;
    case Shown:
        return;
    case Hidden:
    case Unavailable:
        onViewHiddenOrUnavailable(placement, ad, state);
        return;
    }
}

// Decides what follows a showing: an immediate reload, a timed one or none. A rotating ad keeps
// its timer and flags, so its cycle goes on through the Hidden reports it causes itself.
void Ads::Impl::onViewHiddenOrUnavailable(const std::string& placement, ads::Ad& ad, Ads::State state)
{
    if (!ad.rotating)
    {
        ad.displayTimer.stop();
        ad.rotating = false;
        ad.showPending = false;
    }
    ad.wasShown = state == Hidden;
    bool reloadNow = false;
    if (state == Unavailable)
    {
        ad.configCounter = 0;
        ad.remainingShows = 0;
        reloadNow = ads::hasParameter(ad.params, "passback");
    }
    else if (ad.configCounter >= 1)
    {
        // Counts down the showings allowed by configCounter. From 3, the first two hides leave 2
        // and 1, and the third finds 1, which is below 2, and reloads.
        reloadNow = ad.remainingShows-- < 2;
    }
    if (reloadNow)
    {
        ad.consumed = true;
        ad.expired = true;
        ad.usePassback = true;
    }
    else if (!ad.consumed)
    {
        // Marked once per loaded ad, so further hides do not start the refresh timer over again.
        ad.consumed = true;
        // A view that could not show its ad is tried again as after a failed fetch.
        if (state == Unavailable)
            scheduleRetry(ad, ad.params);
        else
            scheduleNextAvailable(ad);
    }
    // Also catches an ad whose refresh timer ran out while it was visible: it was marked expired
    // then, and can be replaced now.
    reloadIfExpired(placement);
    // Holds for this one reload; fetch() has already copied the value into its job.
    ad.usePassback = false;
}

void Ads::Impl::onViewSizeChanged(ads::View* view, int width, int height)
{
    if (!sizeChangedCallback)
        return;
    const std::string placement = getPlacement(view);
    if (!placement.empty())
        sizeChangedCallback(placement, width, height);
}

// Third-party links are called at once, but the service's own tracking of a rewardable ad is held
// back until the view reports Hidden. The id is fixed now, since a later response replaces the
// parameters.
void Ads::Impl::onViewImpression(ads::View* view, const std::string& adId)
{
    ads::AdRequester* requester = getRequester(view);
    if (requester == nullptr)
        return;
    const std::string id = adId.empty() ? getViewParameter(view, "adId") : adId;
    ads::Ad& ad = *find(requester->getPlacement());
    sendThirdParty(ad.impressionLinks);
    std::function<void()> impression = [this, &ad, id]() {
        postTracking(ad, id, true, [id](ads::AdRequester& r) { r.trackImage(id); });
    };
    if (ads::textParameter(ad.params, "rewardable") == "true")
        ad.deferredImpression = impression;
    else
        impression();
}

void Ads::Impl::onViewClicked(ads::View* view, const std::string& linkId)
{
    ads::AdRequester* requester = getRequester(view);
    if (requester == nullptr)
        return;
    const std::string id = linkId.empty() ? getViewParameter(view, "linkId") : linkId;
    ads::Ad& ad = *find(requester->getPlacement());
    // Link tracking is not counted towards a reward, matching onTrackingEventSent, which skips the
    // answers to it.
    postTracking(ad, id, false, [id](ads::AdRequester& r) { r.trackLink(id); });
    sendThirdParty(ad.clickLinks);
}

// No third-party click links are sent here; parse3rdPartyTrackingLinks collects none for video
// content.
void Ads::Impl::onVideoClicked(ads::View* view, int percent, const std::string& linkId)
{
    ads::AdRequester* requester = getRequester(view);
    if (requester == nullptr)
        return;
    const std::string id = linkId.empty() ? getViewParameter(view, "linkId") : linkId;
    postTracking(*find(requester->getPlacement()), id, false,
                 [id, percent](ads::AdRequester& r) { r.trackLink(id, percent); });
}

void Ads::Impl::onVideoCompleted(ads::View* view, int percent, const std::string& adId)
{
    ads::AdRequester* requester = getRequester(view);
    if (requester == nullptr)
        return;
    const std::string placement = requester->getPlacement();
    ads::Ad& ad = *find(placement);
    const std::string id = adId.empty() ? getViewParameter(view, "adId") : adId;
    postTracking(ad, id, true, [id, percent](ads::AdRequester& r) { r.trackVideo(id, percent); });
    if (ads::textParameter(ad.params, "rewardable") != "true")
        return;
    const std::string given = ads::textParameter(ad.params, "videoCompletePercentage");
    const int32_t threshold = given.empty() ? DefaultVideoCompletePercentage : ads::parseIntParameter(given);
    // A negative percentage counts as completed. With the default of 96, a report of 95 is
    // NotCompleted and 96 is Completed.
    const bool completed = percent < 0 || percent >= threshold;
    ad.awaitingRewardVerification = completed;
    if (rewardCallback)
        rewardCallback(placement, completed ? Completed : NotCompleted, "");
}

void Ads::Impl::onThirdPartyTracking(ads::View*, const std::string& url)
{
    trackingEventSender->track3rdParty(url);
}

void Ads::Impl::onOpenUrl(ads::View* view, const std::string& url, bool embeddable)
{
    handleLink(getPlacement(view), url, embeddable);
}

// Splits an action link at its first semicolon: after the prefix, "shop;page" gives the action
// "shop" and the fallback "page". The fallback is opened when no handler takes the action, and
// without a semicolon it is empty and openUrl does nothing.
void Ads::Impl::handleLink(const std::string& placement, const std::string& url, bool embeddable)
{
    const std::string prefix = ActionLinkPrefix;
    if (!startsWith(url, prefix))
    {
        openUrl(url, embeddable);
        return;
    }
    const std::string rest = url.substr(prefix.size());
    const size_t separator = rest.find(';');
    const std::string action = rest.substr(0, separator);
    const std::string fallback = separator == std::string::npos ? std::string() : rest.substr(separator + 1);
    if (!action.empty() && callLinkHandlers(placement, action))
        hide(placement);
    else
        openUrl(fallback, embeddable);
}

bool Ads::Impl::callLinkHandlers(const std::string& placement, const std::string& action)
{
    if (placement.empty())
        return false;
    // Handlers are asked in the order they were added until one returns true. The index and the
    // copy keep the loop valid if a handler adds another one, which may move the vector's storage.
    for (size_t i = 0; i < linkHandlers.size(); ++i)
    {
        const LinkHandler handler = linkHandlers[i];
        if (handler(placement, action))
            return true;
    }
    return false;
}

void Ads::Impl::openUrl(const std::string& url, bool embeddable)
{
    if (url.empty())
        return;
    // The prefix matches https as well; other schemes go to the platform's launcher even when
    // embeddable.
    if (embeddable && startsWith(url, "http"))
    {
        // One browser serves successive links until its callback leads to its release; the next
        // link then creates a new one.
        if (browser == nullptr)
        {
            // Released on the next pump: the browser is still inside this call when it makes it.
            const std::weak_ptr<Impl*> weak = self;
            browser = new ads::EmbeddedBrowser([weak]() {
                const std::function<void()> release = [weak]() {
                    const std::shared_ptr<Impl*> impl = weak.lock();
                    if (impl != nullptr && *impl != nullptr)
                        (*impl)->browser = nullptr;
                };
                lang::event::post(lang::event::processEvent, release);
            });
        }
        browser->load(url);
        browser->show();
        return;
    }
    pf::Launcher().openURL(url);
}

// The click path for placements with a renderer. Without a "link" parameter the click is neither
// followed nor tracked.
void Ads::Impl::handleClick(const std::string& placement)
{
    ads::Ad* ad = find(placement);
    if (ad == nullptr)
    {
        lang::log::write(DisplayTag, lang::log::Error, "handleClick() called for an unknown placement");
        return;
    }
    if (!ad->hasRenderer())
    {
        lang::log::write(DisplayTag, lang::log::Error, "handleClick() called for a placement w/o a renderer");
        return;
    }
    const std::string link = ads::textParameter(ad->params, "link");
    if (link.empty())
        return;
    handleLink(placement, link, ads::textParameter(ad->params, "linkEmbeddable") == "true");
    // The empty id makes trackEvent use the "linkId" parameter.
    trackEvent(placement, 1, "");
}

// Event 1 is a click and 0 an impression; other values do nothing. An empty id is replaced by the
// one in the ad's parameters.
void Ads::Impl::trackEvent(const std::string& placement, int event, const std::string& id)
{
    ads::Ad* ad = find(placement);
    if (ad == nullptr)
    {
        lang::log::write(DisplayTag, lang::log::Error, "trackEvent() called for an unknown placement");
        return;
    }
    if (!ad->hasRenderer())
    {
        lang::log::write(DisplayTag, lang::log::Error, "trackEvent() called for a placement w/o a renderer");
        return;
    }
    if (event == 1)
    {
        const std::string linkId = id.empty() ? ads::textParameter(ad->params, "linkId") : id;
        postTracking(*ad, linkId, false, [linkId](ads::AdRequester& r) { r.trackLink(linkId); });
        sendThirdParty(ad->clickLinks);
    }
    else if (event == 0)
    {
        const std::string adId = id.empty() ? ads::textParameter(ad->params, "adId") : id;
        postTracking(*ad, adId, true, [adId](ads::AdRequester& r) { r.trackImage(adId); });
        sendThirdParty(ad->impressionLinks);
        // The first impression uses the ad up and may start the refresh timer; repeated ones are
        // tracked without moving it.
        if (!ad->consumed)
        {
            ad->consumed = true;
            scheduleNextAvailable(*ad);
        }
    }
}

void Ads::Impl::onTrackingEventSent(const std::string& placement, const std::string& path, bool success,
                                    const std::string& voucher)
{
    ads::Ad* ad = find(placement);
    if (ad == nullptr || path == "track/link")
        return;
    // Counted before the check below, even when no reward is waiting, so that the tally keeps up
    // with trackingPosted. With two requests out, the first answer makes 1 against 2 and is passed
    // over; the second makes 2 and settles the reward.
    ++ad->trackingAnswered;
    // An older answer still arriving after a newer request went out settles nothing.
    if (!ad->awaitingRewardVerification || ad->trackingAnswered != ad->trackingPosted)
        return;
    ad->awaitingRewardVerification = false;
    // Only a voucher proves the reward: an answer without one did not verify it.
    const RewardResult result = success && !voucher.empty() ? Verified : VerificationFailed;
    if (rewardCallback)
        rewardCallback(placement, result, voucher);
}

void Ads::Impl::postTracking(ads::Ad& ad, const std::string& id, bool answersReward,
                             const std::function<void(ads::AdRequester&)>& call)
{
    // A call without an id is refused by the requester and answered by no event.
    if (answersReward && !id.empty())
        ++ad.trackingPosted;
    // The job holds the requester itself rather than the record, which belongs to the event
    // thread. Counting before enqueue() means no answer can arrive uncounted.
    const lang::Ptr<ads::AdRequester> requester = ad.requester;
    dispatcher->enqueue([requester, call]() { call(*requester); });
}

void Ads::Impl::sendThirdParty(const std::vector<std::string>& urls)
{
    for (const std::string& url : urls)
        trackingEventSender->track3rdParty(url);
}

// An empty result clearly means no match, since load() refuses an empty placement name.
std::string Ads::Impl::getPlacement(ads::View* view)
{
    for (const auto& entry : ads)
        if (entry.second.view.get() == view)
            return entry.first;
    return "";
}

ads::AdRequester* Ads::Impl::getRequester(ads::View* view)
{
    for (const auto& entry : ads)
        if (entry.second.view.get() == view)
            return entry.second.requester.get();
    return nullptr;
}

std::string Ads::Impl::getViewParameter(ads::View* view, const std::string& key)
{
    for (const auto& entry : ads)
        if (entry.second.view.get() == view)
            return ads::textParameter(entry.second.params, key);
    return "";
}

}
