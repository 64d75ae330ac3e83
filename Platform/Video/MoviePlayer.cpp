/*
 * Wraps a Player and its item with views and a playback state. Calls go to the player, whose
 * end-of-item notification comes back through an observer that marks the movie stopped and posts
 * the movie's own finish notification.
 */
#include "Platform/Video/MoviePlayer.h"

#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/Video/URLAsset.h"
#include "Platform/Video/VideoNotifications.h"

namespace video
{
std::unique_ptr<MoviePlayer> MoviePlayer::Make(const std::string& url)
{
    // Null passes down the chain: an item refuses a null asset and a player a null item, so one
    // check at the end is enough.
    std::shared_ptr<PlayerItem> item = PlayerItem::Make(URLAsset::Make(url));
    std::shared_ptr<Player> player = Player::Make(item);
    if (player == nullptr)
        return nullptr;
    return std::unique_ptr<MoviePlayer>(new MoviePlayer(url, std::move(player)));
}

MoviePlayer::MoviePlayer(const std::string& url, std::shared_ptr<Player> player)
    : m_URL(url), m_Player(std::move(player))
{
    m_View.AddSubview(&m_Background);
    uikit::NotificationCenter::Default().AddObserver(
        this, kPlayerItemDidPlayToEndTimeNotification,
        [this](const uikit::Notification&) {
            m_State = kPlaybackStopped;
            uikit::NotificationCenter::Default().Post(kMoviePlayerPlaybackDidFinishNotification, this);
        },
        m_Player->GetCurrentItem().get());
}

MoviePlayer::~MoviePlayer()
{
    // The observer captures this as a raw pointer, so it must be gone before the members are
    // destroyed.
    uikit::NotificationCenter::Default().RemoveObserver(this);
    m_Background.RemoveFromSuperview();
    m_View.RemoveFromSuperview();
}

void MoviePlayer::PrepareToPlay()
{
    if (m_Prepared)
        return;
    m_Prepared = true;
    Play();
}

void MoviePlayer::Play()
{
    m_Prepared = true;
    m_Player->Play();
    m_State = kPlaybackPlaying;
}

void MoviePlayer::Pause()
{
    m_Player->Pause();
    // Pausing a stopped movie leaves it stopped; only a playing one becomes paused.
    if (m_State == kPlaybackPlaying)
        m_State = kPlaybackPaused;
}

void MoviePlayer::Stop()
{
    m_Player->Pause();
    m_Player->SeekToTime(ZeroTime());
    m_State = kPlaybackStopped;
}

MediaTime MoviePlayer::GetCurrentPlaybackTime()
{
    return m_Player->GetCurrentTime();
}

const ScriptedFrame* MoviePlayer::GetCurrentFrame()
{
    const std::vector<ScriptedFrame>& frames = m_Player->GetCurrentItem()->GetAsset().GetScript().frames;
    if (frames.empty())
        return nullptr;
    const MediaTime now = m_Player->GetCurrentTime();
    const ScriptedFrame* shown = &frames.front();
    for (const ScriptedFrame& frame : frames)
    {
        // Stopping at the first later frame relies on frames being in time order. With frames at
        // 0, 0.04 and 0.08 s, a time of 0.05 s shows the second. The pointer returned refers into
        // the asset's script, not to a copy.
        if (frame.time > now)
            break;
        shown = &frame;
    }
    return shown;
}

void MoviePlayer::ExitFullscreen()
{
    uikit::NotificationCenter::Default().Post(kMoviePlayerDidExitFullscreenNotification, this);
}
}  // namespace video
