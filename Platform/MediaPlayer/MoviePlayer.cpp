#include "Platform/MediaPlayer/MoviePlayer.h"

#include <algorithm>

namespace mediaplayer
{
const char* const kMediaPlayerErrorDomain = "MediaPlayerErrorDomain";

namespace
{
std::vector<MoviePlayer*>& Players()
{
    static std::vector<MoviePlayer*> players;
    return players;
}

int g_MusicPauses = 0;
}  // namespace

MoviePlayer::MoviePlayer(const std::string& url) : m_URL(url)
{
    m_View.AddSubview(&m_Background);
    Players().push_back(this);
}

MoviePlayer::~MoviePlayer()
{
    m_Background.RemoveFromSuperview();
    std::vector<MoviePlayer*>& players = Players();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

const std::vector<MoviePlayer*>& MoviePlayer::GetAllPlayers() { return Players(); }

void MoviePlayer::SetCurrentPlaybackTime(double seconds) { m_CurrentTime = std::max(0.0, seconds); }

void MoviePlayer::Play() { SetPlaybackState(kPlaybackStatePlaying); }

void MoviePlayer::Pause() { SetPlaybackState(kPlaybackStatePaused); }

void MoviePlayer::Stop() { SetPlaybackState(kPlaybackStateStopped); }

void MoviePlayer::SetPlaybackState(PlaybackState state)
{
    if (m_PlaybackState == state)
        return;
    m_PlaybackState = state;
    if (m_Observer != nullptr)
        m_Observer->PlaybackStateChanged(*this);
}

void MoviePlayer::SetLoadState(int state)
{
    m_LoadState = state;
    if (m_Observer != nullptr)
        m_Observer->LoadStateChanged(*this);
}

void MoviePlayer::AdvanceTime(double seconds)
{
    if (m_PlaybackState != kPlaybackStatePlaying || seconds <= 0.0)
        return;
    m_CurrentTime += seconds;
    if (m_Duration > 0.0 && m_CurrentTime >= m_Duration)
    {
        m_CurrentTime = m_Duration;
        Finish(kFinishReasonPlaybackEnded);
    }
}

void MoviePlayer::Finish(FinishReason reason, const PlaybackError* error)
{
    m_PlaybackState = kPlaybackStateStopped;
    if (m_Observer != nullptr)
        m_Observer->PlaybackDidFinish(*this, reason, error);
}

void MusicPlayer::Pause() { ++g_MusicPauses; }

int MusicPlayer::GetPauseCount() { return g_MusicPauses; }
}  // namespace mediaplayer
