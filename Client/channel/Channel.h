#pragma once
// The video channel as the game sees it: the options of one opening, its
// outcomes, the sound requests of the channel view and the handlers that
// receive them. The facade's operations build on these.

#include <cstdint>
#include <functional>
#include <string>

namespace svc {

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
};

}
