#pragma once
// What the video player tells its listeners, and the records it passes.
// Finish reasons: 0 the video ended, 2 the user left it, 4 it could not load
// for lack of network, 6 any other failure.

#include <string>
#include <vector>

namespace pf {

class VideoPlayer;

struct VideoPlayerPlayListItem
{
    enum Type
    {
        // The platform's playback controls are shown; any other type hides them.
        WithControls = 2,
    };

    std::string url;
    int32_t type = WithControls;
    float startPosition = 0.0f;
};

class VideoPlayerListener
{
public:
    enum FinishReason
    {
        Ended = 0,
        UserExited = 2,
        NoNetwork = 4,
        Failed = 6,
    };

    struct CuePoint
    {
        std::string name;
        std::string type;
        float time = 0.0f;  // seconds from the start of the video
    };

    virtual void onVideoLoading(VideoPlayer* player, const VideoPlayerPlayListItem& item) = 0;
    // Once per item.
    virtual void onVideoStarted(VideoPlayer* player, const VideoPlayerPlayListItem& item) = 0;
    // The user pressed the close button: no finish follows.
    virtual void onVideoClosed(VideoPlayer* player) = 0;
    virtual void onVideoPaused(VideoPlayer* player, float seconds) = 0;
    virtual void onVideoResumed(VideoPlayer* player, float seconds) = 0;
    virtual void onVideoFinished(VideoPlayer* player, const VideoPlayerPlayListItem& item, int reason, float seconds,
                                 float duration) = 0;
    virtual void onPlayListFinished(VideoPlayer* player, const std::vector<VideoPlayerPlayListItem>& playList) = 0;
    virtual void onExtraButtonPressed(VideoPlayer* player, const std::string& identifier) = 0;
    // Every cue point passed since the last tick, in list order.
    virtual void onCuePointsReached(VideoPlayer* player, const std::vector<CuePoint>& cuePoints) = 0;

protected:
    ~VideoPlayerListener() = default;
};

}
