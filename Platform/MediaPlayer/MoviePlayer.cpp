/*
 * Keeps a movie player's state, times and views, and passes its commands to a MovieMedia that is
 * opened on the first PrepareToPlay or Play. The media's events come back through closures that
 * set the duration and load state or call Finish. When no media could be opened the player still
 * changes state and tells its observer, and AdvanceTime moves its clock to the end.
 */
#include "Platform/MediaPlayer/MoviePlayer.h"

#include <algorithm>

#include "Platform/Media/PlayerLayer.h"
#include "Platform/MediaPlayer/MovieMedia.h"

namespace mediaplayer
{
const char* const kMediaPlayerErrorDomain = "MediaPlayerErrorDomain";

namespace
{
// Never freed: a player still held by a task posted to the framework's queue goes at exit, after
// the statics.
std::vector<MoviePlayer*>& Players()
{
    static auto* players = new std::vector<MoviePlayer*>();
    return *players;
}

int g_MusicPauses = 0;
}  // namespace

MoviePlayer::MoviePlayer(const std::string& url) : m_URL(url), m_Picture(std::make_unique<MoviePictureView>())
{
    // The background is added first, so the picture lies over it. Both follow the size of m_View
    // and leave touches to it.
    for (uikit::View* part : {&m_Background, static_cast<uikit::View*>(m_Picture.get())})
    {
        part->SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth | uikit::kAutoresizingFlexibleHeight);
        part->SetUserInteractionEnabled(false);
        m_View.AddSubview(part);
    }
    Players().push_back(this);
}

MoviePlayer::~MoviePlayer()
{
    // The media goes while the picture still exists, since its destructor clears the player from
    // the picture's layer.
    m_Media.reset();
    m_Picture->RemoveFromSuperview();
    m_Background.RemoveFromSuperview();
    std::vector<MoviePlayer*>& players = Players();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

const std::vector<MoviePlayer*>& MoviePlayer::GetAllPlayers() { return Players(); }

void MoviePlayer::SetCurrentPlaybackTime(double seconds)
{
    m_CurrentTime = std::max(0.0, seconds);
    if (m_Media != nullptr)
        m_Media->SeekTo(m_CurrentTime);
}

void MoviePlayer::SetScalingMode(int mode)
{
    m_ScalingMode = mode;
    auto& layer = static_cast<media::PlayerLayer&>(m_Picture->GetLayer());
    // Only 2 and 3 are told apart; every other mode fits the whole picture and keeps its
    // proportions.
    layer.SetVideoGravity(mode == 2   ? media::kLayerVideoGravityResizeAspectFill
                          : mode == 3 ? media::kLayerVideoGravityResize
                                      : media::kLayerVideoGravityResizeAspect);
}

std::shared_ptr<const uikit::LayerImage> MoviePlayer::GetPicture()
{
    if (m_Media == nullptr)
        return nullptr;
    uikit::Layer& layer = m_Picture->GetLayer();
    // Brings the layer's contents up to date first, so the caller does not get the picture of an
    // earlier update.
    layer.UpdateContents();
    return layer.GetContents();
}

double MoviePlayer::GetCurrentPlaybackTime() const
{
    return m_Media != nullptr ? m_Media->GetCurrentTime() : m_CurrentTime;
}

void MoviePlayer::OpenMedia()
{
    if (m_MediaOpened)
        return;
    // Set before the attempt, so a URL that gave no media is not tried again by later calls.
    m_MediaOpened = true;
    MovieMedia::Events events;
    events.ready = [this](double seconds) {
        m_Duration = seconds;
        SetLoadState(kLoadStatePlayable | kLoadStatePlaythroughOK);
    };
    events.ended = [this]() {
        m_CurrentTime = m_Duration;
        Finish(kFinishReasonPlaybackEnded);
    };
    events.failed = [this](bool unreachable, const std::string&) {
        // The error lives only for the Finish call, so an observer that wants to keep it must copy
        // it. The message text is not passed on.
        const PlaybackError error{kMediaPlayerErrorDomain, unreachable ? kErrorNotConnected : kErrorCannotPlay};
        Finish(kFinishReasonPlaybackError, &error);
    };
    m_Media = MovieMedia::Open(m_URL, std::move(events), *m_Picture);
    // Hands over a position that was set before there was any media.
    if (m_Media != nullptr)
        m_Media->SeekTo(m_CurrentTime);
}

void MoviePlayer::PrepareToPlay()
{
    m_Prepared = true;
    OpenMedia();
}

void MoviePlayer::Play()
{
    OpenMedia();
    if (m_Media != nullptr)
        m_Media->Play();
    SetPlaybackState(kPlaybackStatePlaying);
}

void MoviePlayer::Pause()
{
    if (m_Media != nullptr)
        m_Media->Pause();
    SetPlaybackState(kPlaybackStatePaused);
}

void MoviePlayer::Stop()
{
    if (m_Media != nullptr)
    {
        m_Media->Pause();
        m_Media->SeekTo(m_InitialTime);
    }
    SetPlaybackState(kPlaybackStateStopped);
}

void MoviePlayer::SetPlaybackState(PlaybackState state)
{
    // The observer hears only real changes, and reads the new state when called. SetLoadState, by
    // contrast, reports every call.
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
    // With a duration of 10 and a time of 9.5, a step of 1 gives 10.5, which is cut to 10 and
    // finishes. A duration of 0 means the length is not known, so the time runs on. Finish leaves
    // the playing state, so further steps do nothing.
    if (m_Duration > 0.0 && m_CurrentTime >= m_Duration)
    {
        m_CurrentTime = m_Duration;
        Finish(kFinishReasonPlaybackEnded);
    }
}

void MoviePlayer::Finish(FinishReason reason, const PlaybackError* error)
{
    if (m_Media != nullptr)
        m_Media->Pause();
    // Set directly, so the observer gets PlaybackDidFinish without a PlaybackStateChanged. The
    // call comes last, so a Play made from inside it is not overwritten here.
    m_PlaybackState = kPlaybackStateStopped;
    if (m_Observer != nullptr)
        m_Observer->PlaybackDidFinish(*this, reason, error);
}

// Only counts the calls, over the whole program, for GetPauseCount to report.
void MusicPlayer::Pause() { ++g_MusicPauses; }

int MusicPlayer::GetPauseCount() { return g_MusicPauses; }
}  // namespace mediaplayer
