/*
 * Calls go down to the platform player almost unchanged, and its callbacks come back up to one
 * channel listener in the channel's own terms. The object registers itself with the platform
 * player for its whole lifetime and holds the channel listener as a plain pointer, which must stay
 * valid while callbacks can arrive. A null listener is allowed and simply hears nothing.
 */
#include "Client/channel/ChannelVideoPlayer.h"

#include "Quillon/source/pf/VideoPlayer.h"

namespace channel {

ChannelVideoPlayer::ChannelVideoPlayer(const std::string& imageDirectory, ChannelVideoPlayerListener* listener,
                                       bool)
    : m_player(new pf::VideoPlayer()), m_imageDirectory(imageDirectory), m_listener(listener)
{
    m_player->addListener(this);
    m_player->setCloseButtonImages(imageDirectory + "/close.png", imageDirectory + "/close_press.png");
}

ChannelVideoPlayer::~ChannelVideoPlayer()
{
    // Runs before the members are destroyed, so the platform player holds no pointer to a dead
    // listener.
    m_player->removeListener(this);
}

void ChannelVideoPlayer::setVideo(const std::string& url, float startSeconds)
{
    m_player->setVideo(url, startSeconds);
}

bool ChannelVideoPlayer::addExtraButton(const std::string& identifier, const std::string& image, int32_t position)
{
    return m_player->addExtraButton(identifier, image, position);
}

void ChannelVideoPlayer::addExtraLayer(const std::string& imageName, int32_t position, float seconds)
{
    // Plain concatenation: with the folder "img", "/a.png" becomes "img/a.png", while "a.png"
    // would become "imga.png".
    m_player->addExtraLayer(m_imageDirectory + imageName, position, "", "", seconds, 0.0f);
}

void ChannelVideoPlayer::start()
{
    // The starting notice comes from here, right after play, and not from a platform callback.
    // onVideoStarted follows separately once the platform reports it.
    m_player->play();
    if (m_listener != nullptr)
        m_listener->onVideoStarting();
}

void ChannelVideoPlayer::show()
{
    m_player->show();
}

void ChannelVideoPlayer::hide()
{
    m_player->hide();
}

void ChannelVideoPlayer::pause()
{
    m_player->pause();
}

void ChannelVideoPlayer::resume()
{
    m_player->resume();
}

void ChannelVideoPlayer::close()
{
    m_player->close();
}

bool ChannelVideoPlayer::isPaused()
{
    return m_player->isPaused();
}

void ChannelVideoPlayer::setCuePoints(const std::vector<CuePointInfo>& cuePoints)
{
    // The whole list is converted and handed over in one call; an empty list is passed on as well.
    std::vector<pf::VideoPlayerListener::CuePoint> platformCuePoints;
    platformCuePoints.reserve(cuePoints.size());
    for (const CuePointInfo& cuePoint : cuePoints)
        platformCuePoints.push_back({cuePoint.name, cuePoint.type, cuePoint.time});
    m_player->setCuePoints(platformCuePoints);
}

void ChannelVideoPlayer::clearCuePoints()
{
    m_player->clearCuePoints();
}

void ChannelVideoPlayer::onVideoStarted(pf::VideoPlayer*, const pf::VideoPlayerPlayListItem&)
{
    if (m_listener != nullptr)
        m_listener->onVideoStarted();
}

void ChannelVideoPlayer::onVideoClosed(pf::VideoPlayer*)
{
    if (m_listener != nullptr)
        m_listener->onPlayerClosed();
}

void ChannelVideoPlayer::onVideoFinished(pf::VideoPlayer*, const pf::VideoPlayerPlayListItem&, int reason,
                                         float seconds, float duration)
{
    // The reason is forwarded as the platform gives it; the listener decides which values mean
    // failure.
    if (m_listener != nullptr)
        m_listener->onVideoEnded(reason, seconds, duration);
}

void ChannelVideoPlayer::onPlayListFinished(pf::VideoPlayer*, const std::vector<pf::VideoPlayerPlayListItem>&)
{
    if (m_listener != nullptr)
        m_listener->onPlaylistFinished();
}

void ChannelVideoPlayer::onExtraButtonPressed(pf::VideoPlayer*, const std::string& identifier)
{
    // Other identifiers are dropped here, so a button added under another name needs its own
    // branch to have an effect.
    if (identifier == "share" && m_listener != nullptr)
        m_listener->onShareButtonPressed();
}

void ChannelVideoPlayer::onCuePointsReached(pf::VideoPlayer*, const std::vector<CuePoint>& cuePoints)
{
    // Each passed cue point counts: a quartile or a mid-roll in the same tick as another must not be lost.
    for (const CuePoint& cuePoint : cuePoints)
    {
        if (m_listener == nullptr)
            return;
        m_listener->onCuePointReached({cuePoint.name, cuePoint.type, cuePoint.time});
    }
}

}
