/*
 * Loads and plays video ads. A plain video goes from load straight to loadVideo, while a VAST
 * document is first resolved by processVast on the view's own dispatcher and comes back as a
 * posted event to onVastResolved. loadVideo sets up the player, the optional end card and the
 * download, and finishLoading reports Ready once both video and end card are in, in whichever
 * order they arrive. show depends on those same two flags. The tracking URLs gathered on the way
 * are passed to the listener by fire when the player reports an event.
 */
#include "Client/ads/VideoView.h"

#include <cmath>

#include "Client/ads/AdParameters.h"
#include "Client/ads/AdRequester.h"
#include "Client/ads/DeferredCall.h"
#include "Client/ads/RichMediaPage.h"
#include "Client/ads/UrlSchemes.h"
#include "Client/ads/ViewAcceptance.h"
#include "Client/ads/ios/ReleaseOnNextTurn.h"
#include "Client/core/Cloud.h"
#include "Client/core/ContentCache.h"
#include "Client/core/Exception.h"
#include "Client/core/TaskDispatcher.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/net/HttpRequest.h"
#include "Quillon/source/net/HttpStatusName.h"
#include "Quillon/source/util/JSON.h"

namespace svc {
namespace ads {

namespace {

const char* const ViewTag = "Ads/VideoView";

// The value of the first entry of the key, in insertion order; empty when none.
std::string firstValue(const VideoView::TrackingLinks& links, const std::string& key)
{
    const auto found = links.find(key);
    return found != links.end() ? found->second : std::string();
}

bool hasValue(const VideoView::TrackingLinks& links, const std::string& key, const std::string& value)
{
    const auto range = links.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == value)
            return true;
    return false;
}

// One wrapper document, over the web only, within the parser's budget.
std::string fetchWrapper(const std::string& uri)
{
    if (!isWebUrl(uri))
        throw Exception("Only http and https wrapper URIs are fetched");
    net::HttpRequest request;
    const std::string userAgent = AdRequester::userAgentHeader();
    if (!userAgent.empty())
        request.setHeader(userAgent);
    request.setTimeout(Cloud::getNetworkTimeout());
    std::string body;
    bool tooLarge = false;
    request.setWriteFunction([&body, &tooLarge](const char* data, unsigned long length) -> unsigned long {
        // Checked before the append, so the body never grows past the budget, and one of exactly
        // that size is still taken. Returning 0 stops the transfer, and the flag keeps the reason.
        if (body.size() + length > VideoPlayer::MaxVastBytes)
        {
            tooLarge = true;
            return 0;
        }
        body.append(data, length);
        return length;
    });
    int32_t status = 0;
    try
    {
        status = request.get(uri).statusCode;
    }
    catch (const std::exception&)
    {
        // The error caught here may only be the result of stopping the transfer above, so the real
        // reason replaces it. Other errors pass on unchanged.
        if (tooLarge)
            throw Exception("VAST document larger than the budget");
        throw;
    }
    if (status < 200 || status > 299)
        throw Exception(net::httpStatusName(status), status);
    return body;
}

}

VideoView::VideoView(ViewListener* listener, ContentCache* cache)
    : View(listener), m_cache(cache), m_dispatcher(new TaskDispatcher(true, false))
{
    canLoad = &isVideoAd;
    // This link and the next call into the view through this, so the destructor has to drop them
    // both.
    m_cacheLink = lang::event::listen(m_cache->fetchCompleted(), [this](const std::string& url, bool success) {
        onDownloadFinished(url, success);
    });
    m_vastLink = lang::event::listen(m_vastResolved, [this](const Parameters& params, const TrackingLinks& vast,
                                                            const std::string& mediaUrl, const std::string& clickThrough,
                                                            std::optional<bool> cacheable) {
        onVastResolved(params, vast, mediaUrl, clickThrough, cacheable);
    });
}

VideoView::~VideoView()
{
    // A VAST task still running ends first.
    m_dispatcher = nullptr;
    // Dropped only after the dispatcher, because its last task may still post a result, which must
    // no longer reach this view.
    m_vastLink = nullptr;
    m_cacheLink = nullptr;
    // The player lives until the next turn, longer than this view, so it must not keep a pointer
    // to it.
    if (m_player != nullptr)
        m_player->setListener(nullptr);
    // The player may be reporting to this view right now.
    releaseOnNextTurn(m_player.get());
}

// The match is exact. A type outside the table gives an empty string, which makes onVastResolved
// treat the video as unplayable.
std::string VideoView::videoExtensionOf(const std::string& mimeType)
{
    static const std::map<std::string, std::string> extensions = {
        {"video/mp4", "mp4"}, {"video/m4v", "m4v"}, {"video/quicktime", "mov"}, {"video/3gpp", "3gp"}};
    const auto found = extensions.find(mimeType);
    return found != extensions.end() ? found->second : std::string();
}

void VideoView::reportUnavailableLater()
{
    // Posted and not called directly, so the listener does not hear of the failure from inside
    // load.
    postWhileAlive(*this, [this]() { listener->onViewStateChanged(this, Ads::Unavailable); });
}

void VideoView::load(const Parameters& params)
{
    // Made at the first load and kept for later ones.
    if (m_player == nullptr)
    {
        m_player = new VideoPlayer();
        m_player->setListener(this);
    }
    if (!VideoPlayer::isSupported() || !hasParameter(params, "content"))
    {
        // Nothing to load: say so, or the placement would wait for an answer that never comes.
        lang::log::write(ViewTag, lang::log::Error, "No video to load");
        reportUnavailableLater();
        return;
    }
    m_isVast = textParameter(params, "contentType") == "vast";
    m_linkEmbeddable = textParameter(params, "linkEmbeddable") == "true";
    // Each load starts a new count of showings. A limit of 0 means no limit in show.
    m_displayCount = 0;
    m_adDisplayTimes = intParameter(params, "adDisplayTimes");
    if (m_isVast)
    {
        // The task runs on another thread and may outlast this call, so it works on copies. The
        // view itself stays valid for it because the destructor ends the dispatcher first.
        const Parameters copy = params;
        const std::string vast = textParameter(params, "content");
        m_dispatcher->enqueue([this, copy, vast]() { processVast(copy, vast); });
        return;
    }
    m_videoUrl = textParameter(params, "content");
    m_link = textParameter(params, "link");
    // A video is cached unless the parameter is there and says something other than "true".
    m_cacheable = !hasParameter(params, "cacheable") || textParameter(params, "cacheable") == "true";
    if (hasParameter(params, "trackingLinks"))
    {
        // {"start": ["a", "b"]} gives two entries under "start". A parse error costs only the
        // links not yet read; the video is loaded all the same.
        try
        {
            util::JSON links;
            links.parse(textParameter(params, "trackingLinks"));
            for (const auto& [event, urls] : links.getObject())
                for (const util::JSON& url : urls.getArray())
                    m_trackingLinks.emplace(event, url.getString());
        }
        catch (const std::exception& e)
        {
            lang::log::write(ViewTag, lang::log::Error, "Error parsing tracking links: %s", e.what());
        }
    }
    loadVideo(params, std::string());
}

// Runs on the dispatcher's thread and leaves the view's loading state alone. Success and failure
// both end in a posted event, so the placement gets an answer; a failure is posted with empty
// values.
void VideoView::processVast(const Parameters& params, const std::string& vastXml)
{
    try
    {
        TrackingLinks result = m_player->parseVast(vastXml);
        std::string uri = firstValue(result, "VASTAdTagURI");
        int wrappers = 0;
        while (!uri.empty())
        {
            // Counted before the fetch, so MaxWrappers documents are fetched and the next one is
            // refused.
            if (++wrappers > MaxWrappers)
            {
                lang::log::write(ViewTag, lang::log::Error,
                                 "VAST wrapper chain is longer than %d documents; %s is not fetched", MaxWrappers,
                                 uri.c_str());
                throw Exception("Too many VAST wrappers");
            }
            const TrackingLinks wrapper = m_player->parseVast(fetchWrapper(uri));
            const std::string next = firstValue(wrapper, "VASTAdTagURI");
            // The result holds the URIs followed so far. If the ad names A, A names B and B names
            // A again, the second A is found here. The test must come before the insert, or each
            // URI would find itself.
            if (!next.empty() && hasValue(result, "VASTAdTagURI", next))
                throw Exception("Duplicate URIs found - possible loop detected");
            // Merged and not replaced, so the tracking URLs of each document in the chain are
            // kept.
            result.insert(wrapper.begin(), wrapper.end());
            uri = next;
        }
        if (result.count("MediaFile") == 0)
            throw Exception("No MediaFile provided");
        const std::string mediaUrl = firstValue(result, "MediaFile");
        const std::string clickThrough = firstValue(result, "ClickThrough");
        // Stays unset when no delivery is given, and onVastResolved then leaves m_cacheable as it
        // was. Otherwise only "progressive" means cached.
        std::optional<bool> cacheable;
        if (result.count("delivery") != 0)
            cacheable = firstValue(result, "delivery") == "progressive";
        lang::event::post(m_vastResolved, params, result, mediaUrl, clickThrough, cacheable);
    }
    catch (const std::exception& e)
    {
        lang::log::write(ViewTag, lang::log::Error, "Failed to get video URI: %s", e.what());
        lang::event::post(m_vastResolved, params, TrackingLinks(), std::string(), std::string(), std::optional<bool>());
    }
}

void VideoView::onVastResolved(const Parameters& params, const TrackingLinks& vast, const std::string& mediaUrl,
                               const std::string& clickThrough, std::optional<bool> cacheable)
{
    // Stored before anything else, because fire reads the links if the video turns out to be
    // unplayable.
    m_trackingLinks = vast;
    m_videoUrl = mediaUrl;
    m_link = clickThrough;
    if (cacheable)
        m_cacheable = *cacheable;
    const std::string extension = videoExtensionOf(firstValue(vast, "type"));
    if (!m_videoUrl.empty() && !extension.empty())
    {
        loadVideo(params, extension);
        return;
    }
    // A document with an unknown media type still has its Error URLs fired. A failed resolve
    // brought no links, so there only the report goes out. The listener is called directly because
    // finishLoading does nothing until m_loading is set.
    fire("Error");
    listener->onViewStateChanged(this, Ads::Unavailable);
}

void VideoView::loadVideo(const Parameters& params, const std::string& extension)
{
    std::string properties = textParameter(params, "uiProperties");
    const bool rewardable = textParameter(params, "rewardable") == "true";
    const int percent = hasParameter(params, "videoCompletePercentage") ? intParameter(params, "videoCompletePercentage")
                                                                         : -1;
    // The properties are rewritten only when one of these values calls for it, and are assigned
    // last, so a parse error leaves the original text in use. A percentage of -1 stands for none
    // given.
    if (percent >= 0 || rewardable || m_link.empty())
    {
        try
        {
            util::JSON json;
            json.parse(properties);
            json["linkDisabled"] = m_link.empty();
            json["rewardable"] = rewardable;
            json["videoCompletePercentage"] = percent;
            properties = json.toString(false);
        }
        catch (const std::exception& e)
        {
            lang::log::write(ViewTag, lang::log::Error, "Error parsing uiProperties: %s", e.what());
        }
    }
    m_player->setMode(2, properties);
    m_landingPage = textParameter(params, "landingPage");
    // Without a landing page there is nothing to wait for, so the end card counts as ready from
    // the start.
    m_endCardReady = m_landingPage.empty();
    if (!m_landingPage.empty())
    {
        const std::string standard = textParameter(params, "richMediaStandard");
        if (standard == "mraid")
            m_landingPage = wrapInPage(m_landingPage, false);
        m_player->loadEndCard(m_landingPage, standard);
    }
    // Set before the fetch, since onDownloadFinished ignores a completion while this is false.
    m_loading = true;
    if (m_cacheable)
    {
        m_cache->fetchFile(m_videoUrl, extension);
        return;
    }
    if (!isWebUrl(m_videoUrl))
    {
        // Streams come from the web only.
        lang::log::write(ViewTag, lang::log::Error, "Cannot stream %s", m_videoUrl.c_str());
        fire("Error");
        finishLoading(true);
        return;
    }
    // A stream needs no download, so only the end card can still hold back Ready.
    m_videoReady = true;
    finishLoading(false);
}

// Called from both sides as each comes in. The flag is cleared before the listener is told, so a
// load reports one outcome: a later result finds it false and changes nothing.
void VideoView::finishLoading(bool failed)
{
    if (!m_loading)
        return;
    if (failed)
    {
        m_loading = false;
        listener->onViewStateChanged(this, Ads::Unavailable);
        return;
    }
    if (m_videoReady && m_endCardReady)
    {
        m_loading = false;
        listener->onViewStateChanged(this, Ads::Ready);
    }
}

void VideoView::onDownloadFinished(const std::string& url, bool success)
{
    // The cache announces other files too, and may finish this one after unload has cleared the
    // flag.
    if (!m_loading || url != m_videoUrl)
        return;
    m_videoReady = success;
    finishLoading(!success);
    if (!success)
        fire("Error");
}

void VideoView::onEndCardReady(VideoPlayer*, bool loaded)
{
    m_endCardReady = loaded;
    finishLoading(!loaded);
}

bool VideoView::show()
{
    // With a limit of 2, showings start at counts 0 and 1, and the third call is refused.
    if (m_player == nullptr || !m_videoReady || !m_endCardReady || m_visible ||
        (m_adDisplayTimes != 0 && m_displayCount >= m_adDisplayTimes))
        return false;
    const std::string path = m_cacheable ? m_cache->getFilePath(m_videoUrl) : m_videoUrl;
    if (path.empty())
    {
        // The cached file has gone: Ready comes again once it is back.
        m_videoReady = false;
        // Loading again lets the completion through. The end card is still ready, so the file
        // alone is awaited.
        m_loading = true;
        m_cache->fetchFile(m_videoUrl, std::string());
        return false;
    }
    m_visible = true;
    m_player->load(path);
    m_player->show();
    listener->onViewStateChanged(this, Ads::Shown);
    ++m_displayCount;
    return true;
}

// Works only while the listener handles onOpenUrl for a click on the link control, as
// m_openingLink is set nowhere else. At other times it returns false and the video plays on.
bool VideoView::hide()
{
    if (!m_openingLink || !m_visible || m_player == nullptr)
        return false;
    m_visible = false;
    m_player->hide();
    listener->onViewStateChanged(this, Ads::Hidden);
    return true;
}

void VideoView::unload()
{
    // Only a cached file that has arrived is released; a stream has none. The player is kept for
    // the next load.
    if (m_videoReady && m_cacheable && !m_videoUrl.empty())
        m_cache->release(m_videoUrl);
    m_videoReady = false;
    m_endCardReady = false;
    m_loading = false;
    m_trackingLinks.clear();
}

void VideoView::fire(const std::string& event)
{
    const auto range = m_trackingLinks.equal_range(event);
    // A listener may change the links meanwhile: fire a copy.
    const std::vector<std::string> urls = [&]() {
        std::vector<std::string> found;
        for (auto it = range.first; it != range.second; ++it)
            found.push_back(it->second);
        return found;
    }();
    for (const std::string& url : urls)
        listener->onThirdPartyTracking(this, url);
}

void VideoView::onVideoEnded(VideoPlayer*, bool, float percent)
{
    // The percentage is rounded to the nearest whole number, with halves going up: 74.5 becomes
    // 75.
    listener->onVideoCompleted(this, static_cast<int>(std::floor(percent + 0.5f)), std::string());
    if (m_visible)
    {
        m_visible = false;
        listener->onViewStateChanged(this, Ads::Hidden);
    }
    // After the last permitted showing the content is let go. With a limit of 0 the first showing
    // has already taken the count past it, so the video stays loaded.
    if (m_displayCount == m_adDisplayTimes)
        unload();
}

void VideoView::onVideoTrackEvent(VideoPlayer*, const std::string& name)
{
    fire(name);
}

void VideoView::onCustomControlClicked(VideoPlayer*, const std::string& control, float percent)
{
    // Clicks on other controls are neither tracked nor reported.
    if (control != "link")
        return;
    fire("ClickTracking");
    listener->onVideoClicked(this, static_cast<int>(std::floor(percent + 0.5f)), std::string());
    m_openingLink = true;
    listener->onOpenUrl(this, m_link, m_linkEmbeddable);
    m_openingLink = false;
}

void VideoView::onEndCardClick(VideoPlayer*, const std::string& url)
{
    // m_openingLink is not set here, so a call to hide made while this link opens returns false.
    listener->onOpenUrl(this, url, m_linkEmbeddable);
}

void VideoView::onEndCardTrackEvent(VideoPlayer*, const std::string& type, const std::string& id)
{
    // Types other than these two are ignored.
    if (type == "impression")
        listener->onViewImpression(this, id);
    else if (type == "click")
        listener->onViewClicked(this, id);
}

}
}
