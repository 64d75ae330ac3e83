#pragma once
// One opening of the video channel on screen: the channel page in a web view,
// videos in the channel player, pre-roll and mid-roll ads, the interface
// sounds; the page's commands are handled here and everything that matters is
// reported to the listener (the channel core). Main thread.
//
// Every load gets a generation of its own: the front URL, its failure and the
// page time-out carry it, so the results of an earlier load (or of another
// view) never act on a later one.

#include <cstdint>
#include <string>
#include <vector>

#include "Client/channel/Channel.h"
#include "Client/channel/ChannelAdsManager.h"
#include "Client/channel/ChannelVideoPlayer.h"
#include "Client/channel/ChannelWebViewListener.h"
#include "Client/channel/VideoInfo.h"
#include "Quillon/source/lang/Object.h"
#include "Quillon/source/lang/Ptr.h"

namespace lang {
namespace event {
class Link;
}
}

namespace svc {
class Identity;
}

namespace channel {

class ChannelAnalyticsLogger;
class ChannelConfig;
class ChannelModel;
class ChannelRequests;
class ChannelViewListener;
class ChannelWebView;

class ChannelView : public lang::Object,
                    public ChannelAdsManagerListener,
                    public ChannelVideoPlayerListener,
                    public ChannelWebViewListener
{
public:
    enum State : int32_t
    {
        Initial = 0,
        LoadingPage = 1,
        PageReady = 2,
        ChannelShown = 3,
        Preroll = 4,
        PlayingVideo = 5,
        LoadFailed = 6,
        Credits = 7,
        ViewClosed = 8,
    };

    struct Services
    {
        ChannelConfig* config = nullptr;
        ChannelModel* model = nullptr;
        ChannelRequests* requests = nullptr;
        ChannelAnalyticsLogger* analytics = nullptr;
        svc::Identity* identity = nullptr;
    };

    // Everything borrowed must outlive the view.
    ChannelView(ChannelViewListener* listener, const svc::Channel::AudioActionHandler& audioActionHandler,
                const Services& services, bool playerOption, const std::string& clientId,
                const std::string& channelId, const std::string& groupId);
    ~ChannelView() override;

    void loadChannelView(const std::string& lastOpenedTimestamp, const std::string& channelId,
                         const std::string& groupId, bool showBackButton);
    void openVideo(const VideoInfo& video);
    void playSingleVideo(const VideoInfo& video);
    void setActivated(bool active);
    void showBackButton();
    void reloadData();
    // The page hears the back key while the channel is shown; a playing video is left at it.
    void onBackKeyUp();
    bool setCurrentChannel(const std::string& channel);
    void resumeAfterSharing();

    State getState() const { return m_state; }
    const VideoInfo& getCurrentVideo() const { return m_currentVideo; }
    const std::string& getPrerollPlacement() const { return m_prerollPlacement; }
    const std::string& getMidrollPlacement() const { return m_midrollPlacement; }
    ChannelWebView* getWebView() const { return m_webView.get(); }
    ChannelVideoPlayer* getVideoPlayer() const { return m_videoPlayer.get(); }
    ChannelAdsManager* getAdsManager() const { return m_adsManager.get(); }
    float getResumePosition() const { return m_resumePosition; }

    // The image name of the age-rating layer.
    static std::string ageRatingImage(const std::string& ageRating);

    void onAdFinished(const std::string& placement) override;
    void onVideoStarting() override;
    void onVideoStarted() override;
    void onPlayerClosed() override;
    void onVideoEnded(int32_t reason, float position, float duration) override;
    void onPlaylistFinished() override;
    void onShareButtonPressed() override;
    void onCuePointReached(const CuePointInfo& cuePoint) override;
    void onPageLoaded(bool ok, const std::string& title) override;
    int32_t shouldLoadUrl(const std::string& url) override;
    void onJavaScriptCall(const std::string& message) override;

protected:
    virtual ChannelWebView* createWebView(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual ChannelAdsManager* createAdsManager(svc::Identity* identity);
    virtual ChannelVideoPlayer* createVideoPlayer(const std::string& imageDirectory);

private:
    void setState(State state);
    void enterPageReady();
    void enterChannelShown();
    void enterPreroll();
    void playDirectly();
    void playVideo();
    void addQuartileCuePoints();
    void failLoad();
    void runAudio(svc::Channel::AudioAction action, const std::string& path, const std::string& name);
    void playPageSound(const std::string& name);
    void launchUrl(const std::string& url);

    void onCloseRequested();
    void onFrontUrlReceived(const std::string& url, uint64_t generation);
    void onFrontUrlFailed(uint64_t generation);
    void onPrerollTimedOut(uint64_t generation);

    State m_state = Initial;
    std::string m_lastOpenedTimestamp;
    Services m_services;
    svc::Channel::AudioActionHandler m_audioActionHandler;
    ChannelViewListener* m_listener;
    bool m_pausedBeforeSharing = false;
    float m_resumePosition = 0.0f;
    lang::Ptr<ChannelVideoPlayer> m_videoPlayer;
    lang::Ptr<ChannelWebView> m_webView;
    lang::Ptr<ChannelAdsManager> m_adsManager;
    std::vector<lang::Ptr<lang::event::Link>> m_eventLinks;
    VideoInfo m_currentVideo;
    std::string m_currentChannel;
    bool m_playerOption;
    std::string m_clientId;
    std::string m_channelId;
    std::string m_groupId;
    std::string m_prerollPlacement;
    std::string m_midrollPlacement;
    bool m_backButtonShown = false;
    bool m_prerollShown = false;
    uint64_t m_loadGeneration = 0;
    uint64_t m_prerollGeneration = 0;
};

}
