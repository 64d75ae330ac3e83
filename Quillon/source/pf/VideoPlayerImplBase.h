#pragma once
// The platform-independent core of the video player: its listeners, play
// list, extras and cue points, and the announcements through which the
// platform controller reports playback. The play list advances only when a
// video finishes, whatever the reason; after the last one the player closes
// itself and reports the end of the list, or starts again at the first item
// when looping. Cue points fire once each. Main thread.

#include <set>
#include <string>
#include <vector>

#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/pf/VideoPlayerListener.h"

namespace pf {

class VideoPlayerImplBase : public lang::Object
{
public:
    struct ExtraButtonInfo
    {
        std::string identifier;
        std::string image;
        int32_t position = 0;
    };

    struct ExtraLayerInfo
    {
        std::string image;
        std::string text;
        std::string secondaryText;
        int32_t position = 0;
        float seconds = 0.0f;
        float secondaryValue = 0.0f;
    };

    explicit VideoPlayerImplBase(VideoPlayer* owner);

    virtual bool playVideo(const std::string& url, bool controls, float startPosition) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void close() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() { return false; }
    // From the first item.
    virtual void play();

    // False, and nothing added, when a button has the identifier or the position already.
    virtual bool addExtraButton(const std::string& identifier, const std::string& image, int32_t position);
    virtual void addExtraLayer(const std::string& image, int32_t position, const std::string& text,
                               const std::string& secondaryText, float seconds, float secondaryValue);
    virtual void setCuePoints(const std::vector<VideoPlayerListener::CuePoint>& cuePoints);
    virtual void clearCuePoints();

    virtual void announceLoad();
    virtual void announceStart();
    // About ten times a second while a video plays.
    virtual void announcePlay(float seconds);
    virtual void announcePause(float seconds);
    virtual void announceResume(float seconds);
    virtual void announceFinish(int reason, float seconds, float duration);
    virtual void announcePlayListEnd();
    virtual void announceClose();
    virtual void announceButtonPress(const std::string& identifier);

    virtual void setLooping(bool looping) { m_looping = looping; }
    // Null is ignored; each listener is called once per event.
    virtual void addListener(VideoPlayerListener* listener);
    virtual void removeListener(VideoPlayerListener* listener);

    // The play list becomes one item with the platform's controls; nothing starts.
    virtual void setVideo(const std::string& url, float startPosition);
    virtual void setPlayListItem(const VideoPlayerPlayListItem& item);
    virtual void setPlayList(const std::vector<VideoPlayerPlayListItem>& playList);
    virtual bool isPlayListFinished() const;
    virtual bool playCurrent();

    void setCloseButtonImages(const std::string& normal, const std::string& pressed);
    const std::string& getCloseButtonImage() const { return m_closeButtonImage; }
    const std::string& getCloseButtonPressedImage() const { return m_closeButtonPressedImage; }

protected:
    VideoPlayerPlayListItem currentItem() const;
    std::vector<VideoPlayerListener*> listenersNow() const;

    VideoPlayer* m_owner;
    std::set<VideoPlayerListener*> m_listeners;
    std::vector<VideoPlayerPlayListItem> m_playList;
    int32_t m_currentIndex = 0;
    bool m_looping = false;
    std::string m_closeButtonImage;
    std::string m_closeButtonPressedImage;
    std::vector<ExtraButtonInfo> m_extraButtons;
    std::vector<ExtraLayerInfo> m_extraLayers;
    std::vector<VideoPlayerListener::CuePoint> m_cuePoints;
};

}
