#pragma once
// Full-screen videos for the client: one URL or a play list, each item with
// a start position and the platform's controls shown or not, a close button,
// extra buttons, timed overlay images and cue points, reported to listeners
// (VideoPlayerListener.h). "file:name.type" plays an application resource.
// Main thread.

#include <string>
#include <vector>

#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/pf/VideoPlayerListener.h"

namespace pf {

class QLVideoPlayerDelegate;

class VideoPlayer : public lang::Object
{
public:
    class VideoPlayerImpl;

    VideoPlayer();
    ~VideoPlayer() override;

    // Not owned; null is ignored.
    void addListener(VideoPlayerListener* listener);
    void removeListener(VideoPlayerListener* listener);
    // The play list becomes this one video, with the platform's controls.
    void setVideo(const std::string& url, float startPosition);
    void setPlayList(const std::vector<VideoPlayerPlayListItem>& playList);
    void setLooping(bool looping);
    // From the first item.
    void play();
    void show();
    void hide();
    void close();
    void pause();
    void resume();
    bool isPaused();
    // Taken when the player's view is first made.
    void setCloseButtonImages(const std::string& normal, const std::string& pressed);
    // False when a button has the identifier or the position already. Buttons
    // and layers reach the view made by the next play.
    bool addExtraButton(const std::string& identifier, const std::string& image, int32_t position);
    void addExtraLayer(const std::string& image, int32_t position, const std::string& text,
                       const std::string& secondaryText, float seconds, float secondaryValue);
    void setCuePoints(const std::vector<VideoPlayerListener::CuePoint>& cuePoints);
    void clearCuePoints();

    // The platform controller, null until a video plays or the view shows.
    QLVideoPlayerDelegate* getController() const;

private:
    lang::Ptr<VideoPlayerImpl> m_impl;
};

}
