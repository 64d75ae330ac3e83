#pragma once
// The full-screen player of the channel's videos, over the platform player:
// its images come from the channel's image folder, the channel's cue points
// become the platform's, only the "share" extra button is passed on, and
// every cue point passed is reported, one call each, in list order.
// Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Client/channel/VideoInfo.h"
#include "Quillon/source/lang/Object.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/pf/VideoPlayerListener.h"

namespace pf {
class VideoPlayer;
}

namespace channel {

class ChannelVideoPlayerListener
{
public:
    virtual ~ChannelVideoPlayerListener() = default;
    virtual void onVideoStarting() = 0;
    virtual void onVideoStarted() = 0;
    virtual void onPlayerClosed() = 0;
    // Reasons: 0 ended, 2 the user left, 4 no network or no load in time, 6 another failure.
    virtual void onVideoEnded(int32_t reason, float position, float duration) = 0;
    virtual void onPlaylistFinished() = 0;
    virtual void onShareButtonPressed() = 0;
    virtual void onCuePointReached(const CuePointInfo& cuePoint) = 0;
};

class ChannelVideoPlayer : public lang::Object, private pf::VideoPlayerListener
{
public:
    // imageDirectory without a closing "/"; the player option has no effect on this platform.
    ChannelVideoPlayer(const std::string& imageDirectory, ChannelVideoPlayerListener* listener, bool playerOption);
    ~ChannelVideoPlayer() override;

    virtual void setVideo(const std::string& url, float startSeconds);
    // False when the identifier or the position is taken.
    virtual bool addExtraButton(const std::string& identifier, const std::string& image, int32_t position);
    // imageName begins with "/": it is joined to the image folder.
    virtual void addExtraLayer(const std::string& imageName, int32_t position, float seconds);
    virtual void start();
    virtual void show();
    virtual void hide();
    virtual void pause();
    virtual void resume();
    // Tears the view down without reporting anything.
    virtual void close();
    virtual bool isPaused();
    virtual void setCuePoints(const std::vector<CuePointInfo>& cuePoints);
    virtual void clearCuePoints();

    pf::VideoPlayer& platformPlayer() { return *m_player; }

private:
    void onVideoLoading(pf::VideoPlayer*, const pf::VideoPlayerPlayListItem&) override {}
    void onVideoStarted(pf::VideoPlayer* player, const pf::VideoPlayerPlayListItem& item) override;
    void onVideoClosed(pf::VideoPlayer* player) override;
    void onVideoPaused(pf::VideoPlayer*, float) override {}
    void onVideoResumed(pf::VideoPlayer*, float) override {}
    void onVideoFinished(pf::VideoPlayer* player, const pf::VideoPlayerPlayListItem& item, int reason, float seconds,
                         float duration) override;
    void onPlayListFinished(pf::VideoPlayer* player, const std::vector<pf::VideoPlayerPlayListItem>& list) override;
    void onExtraButtonPressed(pf::VideoPlayer* player, const std::string& identifier) override;
    void onCuePointsReached(pf::VideoPlayer* player, const std::vector<CuePoint>& cuePoints) override;

    lang::Ptr<pf::VideoPlayer> m_player;
    std::string m_imageDirectory;
    ChannelVideoPlayerListener* m_listener;
};

}
