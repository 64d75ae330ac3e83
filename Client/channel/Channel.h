#pragma once
// The video channel as the game sees it: the options of one opening, its
// outcomes, the sound requests of the channel view, the handlers that receive
// them, and the facade the game opens the channel through. The channel keeps
// its state in the local storage under "channel.data". Main thread.

#include <cstdint>
#include <functional>
#include <string>

namespace svc {

class Ads;
class Identity;

class Channel
{
public:
    struct Params
    {
        std::string locale = "en_EN";
        int32_t width = 0;   // 0: the screen's
        int32_t height = 0;  // 0: the screen's
        std::string opening;     // handed once to the page
        std::string entryPoint;  // "entry_point" of the analytics events
        bool playerOption = false;
        std::string groupId = "reelcast";  // the group of usage events
        std::string channelId;
        std::string videoId;
    };

    enum LoadResult : int32_t
    {
        Opened = 0,
        Cancelled = 1,
        Redirected = 2,
        Failed = 3,
        Closed = 4,
    };

    enum AudioAction : int32_t
    {
        Load = 0,
        Play = 1,
        Unload = 2,
    };

    using LoadResultHandler = std::function<void(const LoadResult& result)>;
    using AudioActionHandler =
        std::function<void(AudioAction action, const std::string& path, const std::string& name)>;
    using ChannelContentUpdatedHandler = std::function<void(int32_t newVideos)>;

    // svc::Exception "ChannelCore: Identity is null." for a null identity,
    // which must outlive the channel.
    Channel(Identity* identity, const std::string& clientId);
    virtual ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    void setClientId(const std::string& clientId);
    void setAudioActionHandler(const AudioActionHandler& handler);
    // Links of the service's ads that begin with "OpenReel" open the channel.
    void registerDeepLinkHandler(Ads* ads);
    // Replaces the earlier handler; the result arrives through the event pump.
    void open(const Params& params, const LoadResultHandler& handler);
    // True when a page that was still loading was cancelled (reported as Cancelled).
    bool cancelOpen();
    bool isChannelViewOpen() const;
    // Keeps the handler (even when false is returned); true when a count was asked for.
    bool checkNewContent(const ChannelContentUpdatedHandler& handler, const std::string& groupId);
    int getNewContentCount(const std::string& groupId) const;
    // To the page while the channel shows.
    void onBackKeyUp();
    void openDeepLink(const std::string& link, int32_t width, int32_t height, const std::string& locale,
                      const std::string& opening, const std::string& entryPoint, bool playerOption,
                      const std::string& backButton);

    class Impl;

private:
    Impl* m_impl;
};

}
