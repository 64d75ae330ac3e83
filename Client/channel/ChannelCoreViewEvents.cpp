// What the core does with the channel view's reports: page loads and closes
// move its states; video events become analytics, tracking and saves; shares
// go through the sharing view.

#include <cmath>
#include <functional>

#include "Client/channel/ChannelAnalyticsLogger.h"
#include "Client/channel/ChannelConfig.h"
#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelCore.h"
#include "Client/channel/ChannelListener.h"
#include "Client/channel/ChannelModel.h"
#include "Client/channel/ChannelPromoView.h"
#include "Client/channel/ChannelRequests.h"
#include "Client/channel/ChannelStrings.h"
#include "Client/channel/ChannelView.h"
#include "Client/social/SocialSharingView.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/util/JSON.h"

namespace channel {

namespace {

// Answers the reports of the channel view, the sharing view and the promotion overlay. Page
// reports move the state, while video reports become analytics and tracking calls, timed from
// m_openTime. Promotions gather in m_promoParams: onPromotion fills it, onPromoViewClosed looks
// there for elements that should come back and starts a timer, and returnPermanentElements
// rebuilds the overlay from it. None of these views is deleted during its own call: the channel
// view waits for the release event, the other two for the next pump.
const char* const kSharingEntryPoint = "videoplayer";
const char* const kSharingText = "Say something about this...";
// The franchise's account on that network: "@" and five characters, 16 bytes.
const char* const kWeiboMention = "@\xE5\x8D\xA1\xE9\x80\x9A\xE8\xA7\x86\xE9\xA2\x91\xE5\x8F\xB0";

std::string sharingServiceName(svc::Social::Service service)
{
    switch (service)
    {
    case svc::Social::FACEBOOK: return "Facebook";
    case svc::Social::WEIBO: return "Weibo";
    case svc::Social::TWITTER: return "Twitter";
    case svc::Social::OTHERS: return "Others";
    case svc::Social::PLATFORM: return "Platform";
    case svc::Social::KAKAOTALK: return "KakaoTalk";
    case svc::Social::NONE: break;
    }
    // NONE, or a value outside the list, gives an empty name.
    return std::string();
}

}

void ChannelCore::onChannelViewLoaded(bool ok)
{
    if (ok)
    {
        // setState logs and reports the opening. A page that loads during suspension gets the bare
        // state instead, and activate makes up for the report on resuming.
        if (m_active)
            setState(Shown);
        else
            m_state = LoadedInactive;
        // Read before the next call, which may create the entry and so change the answer.
        const bool hadEntry = m_model->hasNewVideosEntry(m_groupId);
        m_model->setNewVideoCount(m_groupId, 0, !hadEntry);
        if (m_listener)
            m_listener->onNewContentCount(0);
        m_analytics->logPageVisited(m_config->getParams().entryPoint, m_groupId);
    }
    else
    {
        // Deferred through Closing because the view is the caller here.
        setState(Closing);
        report(&ChannelListener::onChannelFailed);
    }
    ChannelConfig::Params params = m_config->getParams();
    // The opening text serves one load. Cleared here, it is not carried along when playSingleVideo
    // builds on the stored parameters.
    params.opening.clear();
    m_config->setParams(params);
}

void ChannelCore::onShowCredits()
{
    report(&ChannelListener::onShowCredits);
}

void ChannelCore::onChannelViewClosed()
{
    // A failed load is already Closing and a second close finds the same state, so a shown page is
    // reported as closed once.
    if (m_state != Shown)
        return;
    // The state changes before the report: a listener that opens again from onChannelClosed sets
    // Loading, and Closing set after that would release the new page.
    setState(Closing);
    report(&ChannelListener::onChannelClosed);
}

void ChannelCore::onChannelViewData(const util::JSON& data)
{
    if (!data.hasString("lastOpenedTimestamp"))
        return;
    const std::string timestamp = data.getString("lastOpenedTimestamp");
    // An empty timestamp must not replace the stored one, which later goes into page loads and
    // new-content requests.
    if (!timestamp.empty())
        m_model->setLastOpenedTimestamp(m_groupId, timestamp);
}

void ChannelCore::onTargetChannelChanged(const std::string& channelId)
{
    m_analytics->logTargetChannelChange(channelId, m_groupId);
}

void ChannelCore::onVideoStarting(const VideoInfo&)
{
    // Reuses the page's start time: from here it measures how long the video takes to start.
    m_openTime = now();
}

void ChannelCore::onVideoStarted(const VideoInfo& video)
{
    m_videoPlaying = true;
    m_analytics->logVideoPlayStartTime(formatNumber(difftime(now(), m_openTime)), video.id, video.title, m_groupId);
    // The watched state is looked up under the video's own group, while the analytics name the
    // group that was opened.
    if (!m_model->isVideoWatched(video.groupId, video.id))
        m_analytics->logVideoFirstTimeStarted(video.title, m_groupId);
    // Tracking is sent and forgotten; a failed call does not disturb playback.
    if (!video.playbackStartUrl.empty())
        m_requests->callServiceUrl(video.playbackStartUrl, []() {}, []() {});
    // Elements remembered from an earlier video must not come back over this one.
    m_promoParams.clear();
}

void ChannelCore::onVideoEnded(const VideoInfo& video, bool interrupted, float position, float duration,
                               bool dailyView)
{
    // Cleared before the overlay goes, so that a close report arriving later starts no timer for
    // returning elements.
    m_videoPlaying = false;
    m_videoId.clear();
    m_videoName.clear();
    dropPromoView();
    // An interrupted video loses its overlay but counts as neither viewed nor completed, and its
    // end address is not called.
    if (interrupted)
        return;
    // No duration, no share of it watched (and no completion).
    const float ratio = duration > 0.0f ? std::fmin(position / duration, 1.0f) : 0.0f;
    // Half seconds round up, so position 12.5 is logged as 13. The ratio is capped: 61 of 60
    // seconds gives 1.
    m_analytics->logVideoViewed(video.title, static_cast<int32_t>(std::floor(position + 0.5f)), m_groupId, ratio);
    // Completion needs the full length: 59 of 60 seconds does not count here, although it is
    // enough for the END report below.
    if (!m_model->isVideoWatched(video.groupId, video.id) && ratio >= 1.0f)
        m_analytics->logVideoFirstTimeCompleted(video.title, m_groupId);
    if (dailyView)
        m_analytics->logVideoViewedDaily(video.title, m_groupId);
    saveState();
    if (!video.playbackEndUrl.empty())
        m_requests->callServiceUrl(video.playbackEndUrl, []() {}, []() {});
    // 58 of 60 seconds is about 96.7 percent and sends END; 54 of 60 is 90 and does not.
    if (ratio * 100.0f >= 95.0f)
        logQuartile(video, "END");
    m_promoParams.clear();
}

void ChannelCore::onVideoQuartile(const VideoInfo& video, const std::string& cuePointName)
{
    logQuartile(video, cuePointName);
}

void ChannelCore::logQuartile(const VideoInfo& video, const std::string& name)
{
    // Videos without a progress address are not tracked. The quartile reports and END both come
    // through here.
    if (!video.playbackProgressUrl.empty())
        m_requests->reportPlaybackEvent(video.playbackProgressUrl, name, []() {}, []() {});
}

void ChannelCore::onAllVideosViewed()
{
    m_analytics->logAllVideosViewed(m_groupId);
}

void ChannelCore::onAllEpisodesViewed()
{
    m_analytics->logAllEpisodesViewed(m_groupId);
}

void ChannelCore::logEvent(const std::string& name, const Parameters& parameters)
{
    m_analytics->logEvent(name, parameters);
}

void ChannelCore::onShareVideo(const VideoInfo& video)
{
    // One sharing view at a time: a second request is ignored until dropSharingView has emptied
    // the pointer.
    if (m_sharingView)
        return;
    m_sharingRequest.sharingType = 1;
    m_sharingRequest.title = video.marketingName;
    m_sharingRequest.text = kSharingText;
    m_sharingRequest.imageURL = video.thumbnailUrl;
    m_sharingRequest.url = video.sharingUrl;
    m_sharingRequest.weiboMention = kWeiboMention;
    // The sharing view takes the size the page was opened with.
    const ChannelConfig::Params params = m_config->getParams();
    m_sharingView = std::make_shared<svc::SocialSharingView>(0, 0, params.width, params.height, m_sharingRequest);
    // The view may outlive the core by one pump (its deletion is deferred).
    const std::weak_ptr<int> alive = m_alive;
    m_sharingView->setCallbacks(
        [this, alive]() {
            if (alive.lock())
                onSharingStarted();
        },
        [this, alive](const std::vector<svc::Social::SharingResponse>& responses) {
            if (alive.lock())
                onSharingFinished(responses);
        });
    m_analytics->logSharingViewOpened(kSharingEntryPoint, video.category, video.id, video.title, m_groupId);
}

void ChannelCore::onSharingStarted()
{
    if (m_view)
        m_view->resumeAfterSharing();
}

void ChannelCore::onSharingFinished(const std::vector<svc::Social::SharingResponse>& responses)
{
    // Done first so that the early return below cannot leave the view behind. Its deletion waits
    // for the pump, so responses stays readable even if the view owns it.
    dropSharingView();
    ChannelAnalyticsLogger::Networks attempted;
    ChannelAnalyticsLogger::Networks completed;
    ChannelAnalyticsLogger::Networks failed;
    // Starts true, so an empty list of responses counts as cancelled.
    bool allCancelled = true;
    for (const svc::Social::SharingResponse& response : responses)
    {
        const std::string name = sharingServiceName(response.service);
        // Cancelled services are listed as attempted too. With Facebook successful and Twitter
        // cancelled, the start is logged for both and the completion for Facebook.
        attempted.push_back(name);
        if (response.result == svc::Social::Response::SUCCESS)
            completed.push_back(name);
        else if (response.result == svc::Social::Response::FAILURE)
            failed.push_back(name);
        if (response.result != svc::Social::Response::CANCELLED)
            allCancelled = false;
    }
    // If the page has closed meanwhile, there is no current video to log and nothing to resume.
    if (!m_view)
        return;
    const VideoInfo video = m_view->getCurrentVideo();
    if (allCancelled)
        m_analytics->logSharingViewCancelled(kSharingEntryPoint, video.category, video.id, video.title, m_groupId);
    else
        m_analytics->logSharingStarted(kSharingEntryPoint, attempted, video.category, video.id, video.title,
                                       m_groupId, 0, false);
    if (!completed.empty())
        m_analytics->logSharingComplete(kSharingEntryPoint, completed, video.category, video.id, video.title,
                                        m_groupId, 0, false);
    if (!failed.empty())
        m_analytics->logSharingError(kSharingEntryPoint, failed, video.category, video.id, video.title, m_groupId);
    m_view->resumeAfterSharing();
}

void ChannelCore::dropSharingView()
{
    if (!m_sharingView)
        return;
    // The pointer is emptied at once, so a new sharing view can open while the old one waits.
    std::shared_ptr<svc::SocialSharingView> closing = std::move(m_sharingView);
    m_sharingView.reset();
    // The event holds the last of the core's references; without it the view would be deleted when
    // this method returns. std::function needs a copyable closure, which a shared pointer allows.
    lang::event::post(lang::event::processEvent, std::function<void()>([closing]() mutable { closing.reset(); }));
}

void ChannelCore::onPromotion(const std::string& elementName, const Promotions& promotions,
                              const std::string& videoId, const std::string& videoName, const std::string& groupId)
{
    // Kept for returnPermanentElements, which may have to build the overlay again without a new
    // report.
    m_videoId = videoId;
    m_videoName = videoName;
    if (!m_promoView)
    {
        const auto main = promotions.find(names::MainView);
        // The first promotion must bring the container under names::MainView, because elements
        // have nothing to sit in without it.
        if (main == promotions.end())
            return;
        m_promoParams.clear();
        m_promoParams[names::MainView] = main->second;
        createPromoView(main->second, videoId, videoName, groupId);
        if (!m_promoView)
            return;
    }
    const auto element = promotions.find(elementName);
    if (element == promotions.end())
        return;
    m_promoView->addPromoElement(element->second);
    // Remembered with its parameters, so that the element can be added again after the overlay
    // closes.
    m_promoParams[element->first] = element->second;
}

void ChannelCore::createPromoView(const PromoViewParams& container, const std::string& videoId,
                                  const std::string& videoName, const std::string& groupId)
{
    // The overlay's callbacks may come while its deletion waits for the pump.
    const std::weak_ptr<int> alive = m_alive;
    // Captures the token by value, so the callbacks that copy this helper can still test it after
    // the core is gone.
    auto whileAlive = [alive](const std::function<void()>& work) {
        if (alive.lock())
            work();
    };
    m_promoView = std::make_shared<ChannelPromoView>(
        container, ChannelPromoView::Callback(),
        [this, whileAlive](const std::string& name) { whileAlive([this, name]() { onPromoElementShown(name); }); },
        [this, whileAlive](const std::string& name) { whileAlive([this, name]() { onPromoElementClicked(name); }); },
        [this, whileAlive]() { whileAlive([this]() { onPromoViewClosed(); }); }, videoId, videoName, groupId);
}

PromoElementStatus ChannelCore::getPromoStatus(const std::string& name) const
{
    // Looked up with find, since operator[] would add an entry. An element that has reported
    // nothing reads as None.
    const auto found = m_promoStatus.find(name);
    return found == m_promoStatus.end() ? PromoElementStatus::None : found->second;
}

bool ChannelCore::isReturningElement(const std::string& name, const PromoViewParams& element)
{
    // A duration of -1 marks an element without an end; it is a set value, not a computed one, so
    // comparing it exactly works. A clicked element has the status Clicked and does not return.
    return !name.empty() && name != names::MainView && element.durationInSeconds == -1.0f &&
           getPromoStatus(name) == PromoElementStatus::Shown;
}

void ChannelCore::onPromoViewClosed()
{
    // Once the video has ended, nothing is brought back.
    if (m_videoPlaying)
    {
        for (const auto& entry : m_promoParams)
        {
            if (!isReturningElement(entry.first, entry.second))
                continue;
            m_promoTimer.setCallback([this]() { returnPermanentElements(); });
            // The first match in name order sets the delay for all: with "a" at 5 and "b" at 9 the
            // timer gets 5, and both return together. Fractions are cut off, 2.9 becoming 2.
            m_promoTimer.start(static_cast<int>(entry.second.permanentElementDelay));
            break;
        }
    }
    dropPromoView();
}

void ChannelCore::returnPermanentElements()
{
    // Stopped first, so that one close brings the elements back once.
    m_promoTimer.stop();
    // Runs after a delay: if another video has started since and emptied the map, the loop does
    // nothing.
    for (const auto& entry : m_promoParams)
    {
        if (entry.first.empty() || !isReturningElement(entry.first, entry.second))
            continue;
        // The first returning element rebuilds the container and later ones join it. An overlay
        // that onPromotion has opened in the meantime is used as it is.
        if (!m_promoView)
        {
            const auto main = m_promoParams.find(names::MainView);
            if (main == m_promoParams.end())
                continue;
            createPromoView(main->second, m_videoId, m_videoName, m_groupId);
        }
        m_promoView->addPromoElement(entry.second);
    }
}

void ChannelCore::dropPromoView()
{
    if (!m_promoView)
        return;
    // Empty from here on, so onPromotion can build a new overlay before the old one is deleted.
    std::shared_ptr<ChannelPromoView> closing = std::move(m_promoView);
    m_promoView.reset();
    lang::event::post(lang::event::processEvent, std::function<void()>([closing]() mutable { closing.reset(); }));
}

}
