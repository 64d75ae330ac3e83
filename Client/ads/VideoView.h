#pragma once
// The view of the own ad server's interstitial video ads: a video file named
// directly ("video") or a VAST document ("vast") whose wrapper chain is
// followed on a worker of the view's own, loops refused and at most five
// wrappers deep. The video is downloaded into the shared content cache
// unless it is to be streamed, an end card may load beside it, and Ready
// comes when both are in place. While the video plays the view fires the
// third-party tracking URLs of each playback event. Main thread, but for the
// VAST worker.

#include <map>
#include <optional>
#include <string>

#include "Client/ads/View.h"
#include "Client/ads/ios/VideoPlayer.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/EventLink.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class ContentCache;
class TaskDispatcher;

namespace ads {

class VideoView : public View, private VideoPlayer::Listener
{
public:
    using TrackingLinks = std::multimap<std::string, std::string>;
    // The result of a VAST document's resolution, carried to the event loop:
    // the pairs of every document of the chain, the media file, the click
    // target and whether to download the video (none: keep as it is).
    using VastResolved = lang::event::Event<void(const Parameters& params, const TrackingLinks& vast,
                                                 const std::string& mediaUrl, const std::string& clickThrough,
                                                 std::optional<bool> cacheable)>;

    // Wrapper documents followed at most.
    static const int MaxWrappers = 5;

    // The cache is the ads service's, shared.
    VideoView(ViewListener* listener, ContentCache* cache);
    ~VideoView() override;

    void load(const Parameters& params) override;
    bool show() override;
    bool hide() override;
    bool isVisible() override { return m_visible; }
    void unload() override;
    bool isLoading() override { return m_loading; }

    // The file extension of a video type; empty for a type that is not kept.
    static std::string videoExtensionOf(const std::string& mimeType);

    // What a test reads.
    VideoPlayer* player() { return m_player.get(); }
    const TrackingLinks& trackingLinks() const { return m_trackingLinks; }
    const std::string& videoUrl() const { return m_videoUrl; }
    bool isCacheable() const { return m_cacheable; }

private:
    void processVast(const Parameters& params, const std::string& vastXml);
    void onVastResolved(const Parameters& params, const TrackingLinks& vast, const std::string& mediaUrl,
                        const std::string& clickThrough, std::optional<bool> cacheable);
    void loadVideo(const Parameters& params, const std::string& extension);
    void finishLoading(bool failed);
    void onDownloadFinished(const std::string& url, bool success);
    void fire(const std::string& event);
    void reportUnavailableLater();

    void onVideoEnded(VideoPlayer* player, bool failed, float percent) override;
    void onVideoTrackEvent(VideoPlayer* player, const std::string& name) override;
    void onCustomControlClicked(VideoPlayer* player, const std::string& control, float percent) override;
    void onEndCardReady(VideoPlayer* player, bool loaded) override;
    void onEndCardClick(VideoPlayer* player, const std::string& url) override;
    void onEndCardTrackEvent(VideoPlayer* player, const std::string& type, const std::string& id) override;

    VastResolved m_vastResolved;
    bool m_videoReady = false;
    bool m_endCardReady = false;
    bool m_visible = false;
    bool m_loading = false;
    bool m_linkEmbeddable = false;
    bool m_cacheable = true;
    bool m_isVast = false;
    bool m_openingLink = false;
    int m_displayCount = 0;
    int m_adDisplayTimes = 0;
    TrackingLinks m_trackingLinks;
    std::string m_videoUrl;
    std::string m_link;
    std::string m_landingPage;
    lang::Ptr<VideoPlayer> m_player;
    lang::Ptr<ContentCache> m_cache;
    lang::Ptr<lang::event::Link> m_cacheLink;
    lang::Ptr<lang::event::Link> m_vastLink;
    lang::Ptr<TaskDispatcher> m_dispatcher;
};

}
}
