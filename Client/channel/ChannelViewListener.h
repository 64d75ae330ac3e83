#pragma once
// What one channel view reports to the channel core.

#include <map>
#include <string>

#include "Client/channel/VideoInfo.h"

namespace util {
class JSON;
}

namespace channel {

class ChannelViewListener
{
public:
    using Parameters = std::map<std::string, std::string>;
    using Promotions = std::map<std::string, PromoViewParams>;

    virtual ~ChannelViewListener() = default;
    virtual void onChannelViewLoaded(bool ok) = 0;
    virtual void onShowCredits() = 0;
    virtual void onChannelViewClosed() = 0;
    virtual void onChannelViewData(const util::JSON& data) = 0;
    virtual void onTargetChannelChanged(const std::string& channelId) = 0;
    virtual void onVideoStarting(const VideoInfo& video) = 0;
    virtual void onVideoStarted(const VideoInfo& video) = 0;
    // Seconds; dailyView: the first view of the day.
    virtual void onVideoEnded(const VideoInfo& video, bool interrupted, float position, float duration,
                              bool dailyView) = 0;
    virtual void onVideoQuartile(const VideoInfo& video, const std::string& cuePointName) = 0;
    virtual void onAllVideosViewed() = 0;
    virtual void onAllEpisodesViewed() = 0;
    virtual void logEvent(const std::string& name, const Parameters& parameters) = 0;
    virtual void onShareVideo(const VideoInfo& video) = 0;
    virtual void onPromotion(const std::string& elementName, const Promotions& promotions,
                             const std::string& videoId, const std::string& videoName,
                             const std::string& groupId) = 0;
};

}
