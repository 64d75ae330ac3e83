// The core's openings: the channel page, single videos, deep links and ad
// links, cancelling, and the new-content count.

#include <exception>

#include "Client/ads/Ads.h"
#include "Client/channel/ChannelAnalyticsLogger.h"
#include "Client/channel/ChannelConfig.h"
#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelCore.h"
#include "Client/channel/ChannelDeepLinkHandler.h"
#include "Client/channel/ChannelListener.h"
#include "Client/channel/ChannelModel.h"
#include "Client/channel/ChannelPlatform.h"
#include "Client/channel/ChannelRequests.h"
#include "Client/channel/ChannelStrings.h"
#include "Client/channel/ChannelView.h"
#include "Client/social/SocialSharingView.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/StringUtil.h"
#include "Quillon/source/pf/Launcher.h"

namespace channel {

namespace {

// Starts the different kinds of opening and carries them on once the configuration is there. The
// entry methods record the start time and the target ids in members and call
// fetchServicesConfiguration; openChannelView, loadSingleVideo and handledWithVideoId read that
// target later, so a second opening made meanwhile replaces the first one's. For the page and for
// a video given by id, an enabled group is shown in the view, a redirected one is opened through
// the launcher, and another is reported as failed. The new-content count runs beside this, with
// m_contentUpdateInFlight holding back a second request.
const int64_t kLoadTimeout = 60;  // seconds
const int32_t kReferenceWidth = 2048;
const int32_t kReferenceHeight = 1536;
const char* const kImageDirectory = "reeldata/images";
const char* const kAdLinkPrefix = "OpenReel";

// Counts failed new-content requests of every core.
int32_t newContentFailures = 0;

}

void ChannelCore::open(const std::string& locale, int32_t width, int32_t height, const std::string& opening,
                       const std::string& entryPoint, bool playerOption, const std::string& groupId,
                       const std::string& channelId, const std::string& videoId)
{
    // Taken before the configuration is fetched, so that the logged loading time covers the whole
    // wait.
    m_openTime = now();
    m_playerOption = playerOption;
    m_channelId = channelId;
    m_videoId = videoId;
    m_groupId = groupId;
    // One zero replaces both values: 800 x 0 becomes the full screen, not 800 by the screen's
    // height.
    if (width == 0 || height == 0)
    {
        width = getScreenWidthInPixels();
        height = getScreenHeightInPixels();
    }
    fetchServicesConfiguration(locale, width, height, opening, entryPoint, playerOption);
}

void ChannelCore::openDeepLink(const std::string& link, int32_t width, int32_t height, const std::string& locale,
                               const std::string& opening, const std::string& entryPoint, bool playerOption,
                               const std::string& backButton)
{
    // The loading time of this opening is measured from here.
    m_openTime = now();
    // Ids of an earlier opening must not leak into this one. A group left empty here becomes the
    // default group in applyServicesConfiguration.
    m_channelId.clear();
    m_groupId.clear();
    // What counts is whether the text is empty; its content is not used.
    m_showBackButton = !backButton.empty();
    // A group link is resolved at once. Another link is kept whole in m_pendingVideoId, because
    // reading it takes promotion settings from the configuration, which may not be loaded yet.
    if (link.find(names::GroupLinkMarker) != std::string::npos)
    {
        const CategoryInfo category = m_deepLinkHandler->categoryFromUrl(link);
        m_channelId = category.id;
        m_groupId = category.groupId;
    }
    else
    {
        m_pendingVideoId = link;
    }
    fetchServicesConfiguration(locale, width, height, opening, entryPoint, playerOption);
}

void ChannelCore::registerDeepLinkHandler(svc::Ads* ads)
{
    if (ads == nullptr)
        return;
    // The ads service cannot forget a handler: once the core is gone it refuses every link.
    const std::weak_ptr<int> alive = m_alive;
    ChannelCore* core = this;
    ads->addLinkHandler([alive, core](const std::string& placement, const std::string& link) {
        // The token is tested first, and the short circuit keeps a deleted core from being called.
        return alive.lock() && core->handleAdsDeepLink(placement, link);
    });
}

bool ChannelCore::handleAdsDeepLink(const std::string&, const std::string& link)
{
    // Eight is the length of the prefix. A shorter link compares unequal and is refused.
    if (link.compare(0, 8, kAdLinkPrefix) != 0)
        return false;
    // "OpenReel/g1/c2/v3" gives group g1, channel c2 and video v3 at indexes 1 to 3. "OpenReel/g1"
    // leaves the channel and the video empty and so leads to the group's page.
    const std::vector<std::string> pieces = lang::split(link, "/");
    auto piece = [&pieces](size_t index) { return index < pieces.size() ? pieces[index] : std::string(); };
    // The ids come from an ad and end up in request paths: a link with any other id is not the channel's.
    for (size_t index = 1; index <= 3; ++index)
        if (!piece(index).empty() && !isSafeIdentifier(piece(index)))
            return false;
    // Members are written after all three ids have passed, so a refused link leaves the core as it
    // was.
    m_openTime = now();
    m_playerOption = false;
    m_groupId = piece(1);
    m_channelId = piece(2);
    m_videoId = piece(3);
    fetchServicesConfiguration("en_EN", getScreenWidthInPixels(), getScreenHeightInPixels(), std::string(),
                               "Ads deeplink", false);
    // True means that the link was taken. The opening can still fail, which the listener hears
    // separately.
    return true;
}

void ChannelCore::openChannelView(const std::string& locale, int32_t width, int32_t height,
                                  const std::string& opening, const std::string& entryPoint, bool playerOption)
{
    if (m_config->isGroupEnabled(m_groupId))
    {
        ChannelConfig::Params params;
        params.width = width;
        params.height = height;
        params.loadTimeout = kLoadTimeout;
        params.locale = locale;
        params.imageDirectory = kImageDirectory;
        params.entryPoint = entryPoint;
        params.opening = opening;
        // The parameters are stored before the view is created and told to load.
        m_config->setParams(params);
        // An existing view is reused, also one that is waiting for its delayed release.
        if (!m_view)
            m_view = createView(playerOption, m_clientId, m_channelId, m_groupId);
        m_view->loadChannelView(m_model->getLastOpenedTimestamp(m_groupId), m_channelId, m_groupId,
                                m_showBackButton);
        // Loading is what lets cancelOpen work, holds back updateNewContent and makes a release
        // event still under way do nothing.
        m_state = Loading;
        return;
    }
    if (m_config->isRedirectEnabled(m_groupId))
    {
        redirect(m_config->getRedirectUrl(m_groupId));
        return;
    }
    report(&ChannelListener::onChannelFailed);
}

void ChannelCore::redirect(const std::string& address)
{
    // Being sent elsewhere counts as having seen the new content, so the count goes to zero as it
    // does after a page load.
    m_model->setNewVideoCount(m_groupId, 0, true);
    if (m_listener)
    {
        m_listener->onNewContentCount(0);
        m_listener->onChannelRedirected();
    }
    // Comes last, so the listener has its reports before another application may come to the
    // front.
    pf::Launcher().openURL(address);
}

void ChannelCore::loadSingleVideo(int32_t width, int32_t height)
{
    if (m_config->isGroupEnabled(m_groupId))
    {
        // The answer comes later, when m_groupId may already belong to another opening, so the
        // closure keeps its own copy.
        const std::string groupId = m_groupId;
        m_requests->getVideoContent(
            m_videoId, groupId,
            [this, groupId, width, height](const std::string& body) {
                const VideoInfo video = m_deepLinkHandler->videoInfoFromJson(
                    groupId, body, m_config->isPromoIosEnabled(), m_config->isPromoAndroidEnabled(),
                    kReferenceWidth, kReferenceHeight);
                playSingleVideo(video, width, height);
            },
            [this]() { report(&ChannelListener::onChannelFailed); });
    }
    else if (m_config->isRedirectEnabled(m_groupId))
    {
        std::string address = m_config->getRedirectUrl(m_groupId);
        // With channel c1 and video v2 the default group's address gains "/channels/c1/v2". Other
        // groups, or an opening without a channel, use the plain address.
        if (!m_channelId.empty() && m_groupId == m_config->getDefaultGroupId())
            address += "/channels/" + m_channelId + "/" + m_videoId;
        redirect(address);
    }
    else
    {
        // The caller of open waits for a result: a disabled group fails as the page would.
        report(&ChannelListener::onChannelFailed);
    }
    // Otherwise the next opening without a video of its own could be taken for a single video in
    // onServicesConfigurationFetched.
    m_videoId.clear();
}

void ChannelCore::handledWithVideoId(const std::string& id, int32_t width, int32_t height)
{
    VideoInfo video;
    try
    {
        video = m_deepLinkHandler->videoInfoFromUrl(id, m_config->isPromoIosEnabled(),
                                                    m_config->isPromoAndroidEnabled(), kReferenceWidth,
                                                    kReferenceHeight);
    }
    catch (const std::exception& error)
    {
        // A stored video of the wrong shape makes the link unusable.
        lang::log::write(names::LogTag, lang::log::Warning, "Unusable video link: %s", error.what());
        video = VideoInfo();
    }
    if (video.groupId.empty() || video.id.empty())
    {
        // id may refer to m_pendingVideoId itself, as it does when called from
        // onServicesConfigurationFetched, so it is not used after this.
        m_pendingVideoId.clear();
        return;
    }
    // A link whose content address is already known plays at once; otherwise the video's details
    // are requested first.
    if (!video.contentUrl.empty())
    {
        playSingleVideo(video, width, height);
    }
    else if (!m_deepLinkHandler->hasPendingLink())
    {
        // The window size is parked with the link until the details arrive, and
        // onDeepLinkVideoContent reads it back. While one link is waiting, another is not
        // requested.
        PendingLink pending;
        pending.url = id;
        pending.width = width;
        pending.height = height;
        m_deepLinkHandler->setPendingLink(pending);
        const std::string groupId = video.groupId;
        m_requests->getVideoContent(
            video.id, groupId, [this, groupId](const std::string& body) { onDeepLinkVideoContent(groupId, body); },
            []() {});
    }
    // Cleared at the very end, because id may be a reference to this string and is still needed
    // above.
    m_pendingVideoId.clear();
}

void ChannelCore::onDeepLinkVideoContent(const std::string& groupId, const std::string& body)
{
    if (!m_deepLinkHandler->hasPendingLink())
        return;
    const VideoInfo video = m_deepLinkHandler->videoInfoFromJson(
        groupId, body, m_config->isPromoIosEnabled(), m_config->isPromoAndroidEnabled(),
        m_config->getPromoRefWidth(), m_config->getPromoRefHeight());
    // A copy, so the size stays at hand whatever happens to the stored link during playback.
    const PendingLink pending = m_deepLinkHandler->getPendingLink();
    if (!video.groupId.empty() && !video.id.empty() && !video.contentUrl.empty())
        playSingleVideo(video, pending.width, pending.height);
    // Cleared whether or not the video was playable, so that the next link can be taken.
    m_deepLinkHandler->clearPendingLink();
}

void ChannelCore::playSingleVideo(const VideoInfo& video, int32_t width, int32_t height)
{
    // Noted before a view is created below, because the analytics must tell a video over an open
    // page from one that started alone.
    const bool pageWasOpen = m_view.get() != nullptr;
    if (!pageWasOpen)
    {
        // Starts from the stored parameters, so fields not set here, such as the locale, keep
        // their last values.
        ChannelConfig::Params params = m_config->getParams();
        params.x = 0;
        params.y = 0;
        params.width = width;
        params.height = height;
        params.entryPoint = "deeplink";
        params.imageDirectory = kImageDirectory;
        m_config->setParams(params);
        // A view made for a single video gets no client, channel or group id.
        m_view = createView(m_playerOption, std::string(), std::string(), std::string());
    }
    dropSharingView();
    m_view->playSingleVideo(video);
    m_analytics->logPlayingVideoFromDeepLinking(video.id, video.title, pageWasOpen, m_groupId);
}

bool ChannelCore::cancelOpen()
{
    if (m_state != Loading)
        return false;
    // The view is dropped at once, without the delayed event. With the state Released, a release
    // event that still arrives does nothing.
    m_view = nullptr;
    m_state = Released;
    m_analytics->logPageCancel(m_groupId);
    report(&ChannelListener::onChannelCancelled);
    return true;
}

void ChannelCore::onBackKeyUp()
{
    if (m_view)
        m_view->onBackKeyUp();
}

bool ChannelCore::updateNewContent(const std::string& groupId, UpdateOption option)
{
    if (m_contentUpdateInFlight || m_state == Loading || !m_model->hasNewVideosEntry(groupId))
        return false;
    if (m_view)
    {
        // An open view is reloaded instead of asking for a count, and false tells the caller that
        // no request was started.
        m_view->reloadData();
        return false;
    }
    if (option == IfDue)
    {
        const int64_t stored = toLong(m_model->getLastNewVideoUpdatedTimestamp(m_groupId));
        // The difference is the time left to wait: stored at 100000, it is 1 at 143199 and nothing
        // is asked; at 143200 it is 0 and the request goes out. Force skips this test.
        if (NewContentInterval - now() + stored > 0)
            return false;
    }
    const std::string group = m_groupId;
    m_requests->getNewItemsCount(
        group, m_model->getLastOpenedTimestamp(group),
        [this, group](int32_t count) {
            m_model->setNewVideoCount(group, count, true);
            if (m_listener)
                m_listener->onNewContentCount(count);
            m_contentUpdateInFlight = false;
        },
        [this]() { onNewContentFailed(); });
    // Both callbacks clear this flag; until then further calls return false.
    m_contentUpdateInFlight = true;
    return true;
}

void ChannelCore::onNewContentFailed()
{
    // The old value is compared, so the counter reads 0, 1 and 2 on the first three failures. Two
    // pass silently; the third reports the stored count as if it were the answer and starts
    // counting again.
    const int32_t failuresBefore = newContentFailures++;
    if (failuresBefore >= 2)
    {
        const int32_t stored = m_model->getNewVideoCount(m_groupId);
        m_model->setNewVideoCount(m_groupId, stored, true);
        if (m_listener)
            m_listener->onNewContentCount(stored);
        newContentFailures = 0;
    }
    m_contentUpdateInFlight = false;
}

int32_t ChannelCore::getNewContentCount(const std::string& groupId) const
{
    return m_model->getNewVideoCount(groupId);
}

}
