/*
 * Keeps the position in the play list and passes playback events on to listeners. Playing starts
 * at index 0, and playCurrent hands the item to playVideo; a later announceFinish moves the index
 * on and calls playCurrent again, until a false result leads to announcePlayListEnd. Announcements
 * walk a snapshot from listenersNow, so listeners may add or remove themselves inside a callback.
 */
#include "Quillon/source/pf/VideoPlayerImplBase.h"

#include <algorithm>

namespace pf {

VideoPlayerImplBase::VideoPlayerImplBase(VideoPlayer* owner) : m_owner(owner) {}

void VideoPlayerImplBase::play()
{
    m_currentIndex = 0;
    playCurrent();
}

bool VideoPlayerImplBase::addExtraButton(const std::string& identifier, const std::string& image, int32_t position)
{
    // One match is enough to refuse: with "skip" at 3, neither another "skip" at 5 nor a "next" at
    // 3 is added.
    for (const ExtraButtonInfo& button : m_extraButtons)
        if (button.identifier == identifier || button.position == position)
            return false;
    m_extraButtons.push_back(ExtraButtonInfo{identifier, image, position});
    return true;
}

void VideoPlayerImplBase::addExtraLayer(const std::string& image, int32_t position, const std::string& text,
                                        const std::string& secondaryText, float seconds, float secondaryValue)
{
    m_extraLayers.push_back(ExtraLayerInfo{image, text, secondaryText, position, seconds, secondaryValue});
}

void VideoPlayerImplBase::setCuePoints(const std::vector<VideoPlayerListener::CuePoint>& cuePoints)
{
    m_cuePoints = cuePoints;
}

void VideoPlayerImplBase::clearCuePoints()
{
    m_cuePoints.clear();
}

// An index outside the list, as with an empty list, gives a default item with an empty address, so
// the announcements need no check of their own.
VideoPlayerPlayListItem VideoPlayerImplBase::currentItem() const
{
    if (m_currentIndex >= 0 && m_currentIndex < static_cast<int32_t>(m_playList.size()))
        return m_playList[m_currentIndex];
    return VideoPlayerPlayListItem();
}

// Iterating the set itself would break if a callback erased the current entry. A listener removed
// partway through still gets the event in progress, so it must stay alive until that round ends.
std::vector<VideoPlayerListener*> VideoPlayerImplBase::listenersNow() const
{
    return std::vector<VideoPlayerListener*>(m_listeners.begin(), m_listeners.end());
}

void VideoPlayerImplBase::announceLoad()
{
    const VideoPlayerPlayListItem item = currentItem();
    for (VideoPlayerListener* listener : listenersNow())
        listener->onVideoLoading(m_owner, item);
}

void VideoPlayerImplBase::announceStart()
{
    const VideoPlayerPlayListItem item = currentItem();
    for (VideoPlayerListener* listener : listenersNow())
        listener->onVideoStarted(m_owner, item);
}

// With cue points at 5, 10 and 20 and seconds at 10, the first two are reported together and 20
// waits. A jump forward reports whatever it passed over.
void VideoPlayerImplBase::announcePlay(float seconds)
{
    std::vector<VideoPlayerListener::CuePoint> reached;
    std::vector<VideoPlayerListener::CuePoint> waiting;
    for (const VideoPlayerListener::CuePoint& cuePoint : m_cuePoints)
        (cuePoint.time <= seconds ? reached : waiting).push_back(cuePoint);
    if (reached.empty())
        return;
    // Done before the callbacks, so that cue points a listener sets from onCuePointsReached are
    // not overwritten.
    m_cuePoints.swap(waiting);
    for (VideoPlayerListener* listener : listenersNow())
        listener->onCuePointsReached(m_owner, reached);
}

void VideoPlayerImplBase::announcePause(float seconds)
{
    for (VideoPlayerListener* listener : listenersNow())
        listener->onVideoPaused(m_owner, seconds);
}

void VideoPlayerImplBase::announceResume(float seconds)
{
    for (VideoPlayerListener* listener : listenersNow())
        listener->onVideoResumed(m_owner, seconds);
}

void VideoPlayerImplBase::announceFinish(int reason, float seconds, float duration)
{
    const VideoPlayerPlayListItem item = currentItem();
    for (VideoPlayerListener* listener : listenersNow())
        listener->onVideoFinished(m_owner, item, reason, seconds, duration);
    // The index moves after the callbacks, so the item they receive is the finished one. Layers
    // last for one video, while buttons and waiting cue points stay.
    ++m_currentIndex;
    m_extraLayers.clear();
    // False covers both a list that has run out and an item that playVideo refused; either one
    // ends the list, even with items left.
    if (!playCurrent())
        announcePlayListEnd();
}

void VideoPlayerImplBase::announcePlayListEnd()
{
    close();
    // A copy, since a listener may set a new list while others are still being told.
    const std::vector<VideoPlayerPlayListItem> playList = m_playList;
    for (VideoPlayerListener* listener : listenersNow())
        listener->onPlayListFinished(m_owner, playList);
}

void VideoPlayerImplBase::announceClose()
{
    for (VideoPlayerListener* listener : listenersNow())
        listener->onVideoClosed(m_owner);
}

void VideoPlayerImplBase::announceButtonPress(const std::string& identifier)
{
    for (VideoPlayerListener* listener : listenersNow())
        listener->onExtraButtonPressed(m_owner, identifier);
}

void VideoPlayerImplBase::addListener(VideoPlayerListener* listener)
{
    if (listener != nullptr)
        m_listeners.insert(listener);
}

void VideoPlayerImplBase::removeListener(VideoPlayerListener* listener)
{
    m_listeners.erase(listener);
}

void VideoPlayerImplBase::setVideo(const std::string& url, float startPosition)
{
    setPlayListItem(VideoPlayerPlayListItem{url, VideoPlayerPlayListItem::WithControls, startPosition});
}

void VideoPlayerImplBase::setPlayListItem(const VideoPlayerPlayListItem& item)
{
    m_playList.assign(1, item);
    m_currentIndex = 0;
}

void VideoPlayerImplBase::setPlayList(const std::vector<VideoPlayerPlayListItem>& playList)
{
    m_playList = playList;
    m_currentIndex = 0;
}

bool VideoPlayerImplBase::isPlayListFinished() const
{
    return m_currentIndex >= static_cast<int32_t>(m_playList.size());
}

bool VideoPlayerImplBase::playCurrent()
{
    // A looping list of one item goes from index 1 back to 0 and plays again. An empty list is
    // still finished after the reset, so the next test returns false.
    if (m_looping && isPlayListFinished())
        m_currentIndex = 0;
    if (isPlayListFinished())
        return false;
    const VideoPlayerPlayListItem item = m_playList[m_currentIndex];
    return playVideo(item.url, item.type == VideoPlayerPlayListItem::WithControls, item.startPosition);
}

void VideoPlayerImplBase::setCloseButtonImages(const std::string& normal, const std::string& pressed)
{
    m_closeButtonImage = normal;
    m_closeButtonPressedImage = pressed;
}

}
