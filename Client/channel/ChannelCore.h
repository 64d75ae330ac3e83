#pragma once
// The heart of the video channel: owns its settings, content model, link
// reader, requests and analytics; fetches the session configuration once (on
// a thread of its own), opens the channel page, single videos and deep links
// in a channel view, follows the view's reports, shares videos and saves the
// model through its listener. Main thread.
//
// Results of other threads come back through the event pump and act only
// while this core lives: the configuration thread holds its own reference to
// the configuration and reaches the core through a token the destructor
// revokes, and so does the ads link handler.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/channel/Channel.h"
#include "Client/channel/ChannelViewListener.h"
#include "Client/channel/ContentRecords.h"
#include "Client/core/Timer.h"
#include "Client/social/Social.h"
#include "Quillon/source/lang/Object.h"
#include "Quillon/source/lang/Ptr.h"

namespace lang {
namespace event {
class Link;
}
}

namespace svc {
class Ads;
class Configuration;
class Identity;
class SocialSharingView;
}

namespace channel {

class ChannelAnalyticsLogger;
class ChannelConfig;
class ChannelDeepLinkHandler;
class ChannelListener;
class ChannelModel;
class ChannelPromoView;
class ChannelRequests;
class ChannelView;

class ChannelCore : public lang::Object, public ChannelViewListener
{
public:
    enum State : int32_t
    {
        Idle = 0,
        Loading = 1,
        LoadedInactive = 2,
        Shown = 3,
        Closing = 4,
        Released = 5,
    };

    enum UpdateOption : int32_t
    {
        IfDue = 0,
        Force = 1,
    };

    // The new-content count is asked at most once in this many seconds.
    static const int64_t NewContentInterval = 43200;

    // svc::Exception "ChannelCore: Identity is null." for a null identity,
    // which must outlive the core. The listener is not owned and may be null.
    ChannelCore(ChannelListener* listener, svc::Identity* identity, const std::string& clientId);
    ~ChannelCore() override;

    // Opening (width or height 0: the screen's size in pixels for both).
    void open(const std::string& locale, int32_t width, int32_t height, const std::string& opening,
              const std::string& entryPoint, bool playerOption, const std::string& groupId,
              const std::string& channelId, const std::string& videoId);
    void openDeepLink(const std::string& link, int32_t width, int32_t height, const std::string& locale,
                      const std::string& opening, const std::string& entryPoint, bool playerOption,
                      const std::string& backButton);
    void registerDeepLinkHandler(svc::Ads* ads);
    // "OpenReel/<group>/<channel>/<video>" from an ad; false for any other link.
    bool handleAdsDeepLink(const std::string& placement, const std::string& link);
    // True when a loading page was cancelled (reported as cancelled).
    bool cancelOpen();
    bool isChannelViewOpen() const { return m_view.get() != nullptr; }
    void onBackKeyUp();
    bool updateNewContent(const std::string& groupId, UpdateOption option);
    int32_t getNewContentCount(const std::string& groupId) const;
    void setClientId(const std::string& clientId) { m_clientId = clientId; }
    void setAudioActionHandler(const svc::Channel::AudioActionHandler& handler) { m_audioActionHandler = handler; }

    // The application resumed (true) or was suspended (false).
    void activate(bool active);

    State getState() const { return m_state; }
    ChannelView* getView() const { return m_view.get(); }
    ChannelModel* getModel() const { return m_model.get(); }
    ChannelConfig* getConfig() const { return m_config.get(); }
    const std::string& getGroupId() const { return m_groupId; }
    const std::string& getChannelId() const { return m_channelId; }
    bool isContentUpdateInFlight() const { return m_contentUpdateInFlight; }
    bool isSharingViewOpen() const { return m_sharingView != nullptr; }
    ChannelPromoView* getPromoView() const { return m_promoView.get(); }
    PromoElementStatus getPromoStatus(const std::string& name) const;
    bool isPromoTimerActive() const { return m_promoTimer.isActive(); }

    // What the channel view reports.
    void onChannelViewLoaded(bool ok) override;
    void onShowCredits() override;
    void onChannelViewClosed() override;
    void onChannelViewData(const util::JSON& data) override;
    void onTargetChannelChanged(const std::string& channelId) override;
    void onVideoStarting(const VideoInfo& video) override;
    void onVideoStarted(const VideoInfo& video) override;
    void onVideoEnded(const VideoInfo& video, bool interrupted, float position, float duration,
                      bool dailyView) override;
    void onVideoQuartile(const VideoInfo& video, const std::string& cuePointName) override;
    void onAllVideosViewed() override;
    void onAllEpisodesViewed() override;
    void logEvent(const std::string& name, const Parameters& parameters) override;
    void onShareVideo(const VideoInfo& video) override;
    void onPromotion(const std::string& elementName, const Promotions& promotions, const std::string& videoId,
                     const std::string& videoName, const std::string& groupId) override;

    // The sharing view's two callbacks.
    void onSharingStarted();
    void onSharingFinished(const std::vector<svc::Social::SharingResponse>& responses);

    // The promotion overlay's callbacks.
    void onPromoViewShown() {}
    void onPromoElementShown(const std::string& name) { m_promoStatus[name] = PromoElementStatus::Shown; }
    void onPromoElementClicked(const std::string& name) { m_promoStatus[name] = PromoElementStatus::Clicked; }
    void onPromoViewClosed();

private:
    ChannelView* createView(bool playerOption, const std::string& clientId, const std::string& channelId,
                            const std::string& groupId);
    void initialize(ChannelListener* listener, svc::Identity* identity);
    void fetchServicesConfiguration(const std::string& locale, int32_t width, int32_t height,
                                    const std::string& opening, const std::string& entryPoint, bool playerOption);
    void onServicesConfigurationFetched(const std::string& locale, int32_t width, int32_t height,
                                        const std::string& opening, const std::string& entryPoint,
                                        bool playerOption);
    void applyServicesConfiguration();
    void setState(State state);
    void releaseChannelView();
    void onGroupContentReceived(const std::string& groupId, const std::string& body);
    void requestGroupContent(const std::string& storeAs);
    void saveState();

    void openChannelView(const std::string& locale, int32_t width, int32_t height, const std::string& opening,
                         const std::string& entryPoint, bool playerOption);
    void redirect(const std::string& address);
    void loadSingleVideo(int32_t width, int32_t height);
    void handledWithVideoId(const std::string& id, int32_t width, int32_t height);
    void onDeepLinkVideoContent(const std::string& groupId, const std::string& body);
    void playSingleVideo(const VideoInfo& video, int32_t width, int32_t height);
    void onNewContentFailed();

    void logQuartile(const VideoInfo& video, const std::string& name);
    // Deletes the sharing view at the next pump: it may be calling us.
    void dropSharingView();
    void createPromoView(const PromoViewParams& container, const std::string& videoId, const std::string& videoName,
                         const std::string& groupId);
    // Deleted at the next pump, for the same reason.
    void dropPromoView();
    bool isReturningElement(const std::string& name, const PromoViewParams& element);
    void returnPermanentElements();
    void report(void (ChannelListener::*reportOf)());
    // Seconds since 1970 of the framework's wall clock.
    static time_t now();

    State m_state = Idle;
    std::unique_ptr<ChannelConfig> m_config;
    // Shared with the configuration thread, which may outlive the core.
    std::shared_ptr<svc::Configuration> m_configuration;
    std::shared_ptr<std::atomic<bool>> m_configurationLoaded;
    svc::Identity* m_identity = nullptr;
    svc::Social::SharingRequest m_sharingRequest;
    bool m_active = true;
    bool m_contentUpdateInFlight = false;
    bool m_playerOption = false;
    bool m_showBackButton = false;
    bool m_videoPlaying = false;
    lang::Ptr<ChannelDeepLinkHandler> m_deepLinkHandler;
    lang::Ptr<ChannelModel> m_model;
    lang::Ptr<ChannelView> m_view;
    lang::Ptr<ChannelRequests> m_requests;
    lang::Ptr<ChannelAnalyticsLogger> m_analytics;
    std::vector<lang::Ptr<lang::event::Link>> m_links;
    std::shared_ptr<svc::SocialSharingView> m_sharingView;
    std::shared_ptr<ChannelPromoView> m_promoView;
    std::map<std::string, PromoViewParams> m_promoParams;
    std::map<std::string, PromoElementStatus> m_promoStatus;
    svc::Timer m_promoTimer;
    ChannelListener* m_listener = nullptr;
    svc::Channel::AudioActionHandler m_audioActionHandler;
    std::string m_clientId;
    std::string m_channelId;
    std::string m_videoId;
    std::string m_groupId;
    std::string m_videoName;
    std::string m_pendingVideoId;
    time_t m_openTime = 0;
    // Lives as long as the core; work of other threads holds it weakly.
    std::shared_ptr<int> m_alive;
};

}
