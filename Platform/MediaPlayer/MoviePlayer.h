#pragma once
// A movie player for one URL: it is prepared, loads (playable, playthrough-OK,
// stalled), plays and pauses, and finishes (the end, an error with its domain
// and code, or the user leaving), telling its observer of every change. A
// local movie file, or a movie at an http or https address where the program
// allows fetching them (MovieMedia.h), is read, played on the main run loop's
// clock and shown in the view, above its background. Any other URL's media is
// what a test scripts with the calls under "The media's side": its duration,
// its load states, the passing of playback time and its failures. Players
// that exist are listed so a test can find the one a service made. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/View.h"

namespace mediaplayer
{
class MoviePlayer;
class MovieMedia;
class MoviePictureView;

enum LoadState
{
    kLoadStateUnknown = 0,
    kLoadStatePlayable = 1 << 0,
    kLoadStatePlaythroughOK = 1 << 1,
    kLoadStateStalled = 1 << 2,
};

enum PlaybackState
{
    kPlaybackStateStopped = 0,
    kPlaybackStatePlaying = 1,
    kPlaybackStatePaused = 2,
    kPlaybackStateInterrupted = 3,
};

enum FinishReason
{
    kFinishReasonPlaybackEnded = 0,
    kFinishReasonPlaybackError = 1,
    kFinishReasonUserExited = 2,
};

enum ControlStyle : int
{
    kControlStyleNone = 0,
    kControlStyleFullscreen = 2,
};

// The domain of the player's own errors; kErrorNotConnected is a stream that
// cannot be reached, kErrorCannotPlay media that does not load or play.
extern const char* const kMediaPlayerErrorDomain;
constexpr int kErrorNotConnected = -1009;
constexpr int kErrorCannotPlay = -11800;

struct PlaybackError
{
    std::string domain;
    int code = 0;
};

class MoviePlayerObserver
{
public:
    virtual void LoadStateChanged(MoviePlayer&) {}
    virtual void PlaybackStateChanged(MoviePlayer&) {}
    // `error` is null when the finish carries none.
    virtual void PlaybackDidFinish(MoviePlayer&, FinishReason, const PlaybackError* error) {}

protected:
    ~MoviePlayerObserver() = default;
};

class MoviePlayer
{
public:
    explicit MoviePlayer(const std::string& url);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    const std::string& GetURL() const { return m_URL; }
    // Not owned; null for none.
    void SetObserver(MoviePlayerObserver* observer) { m_Observer = observer; }
    uikit::View& GetView() { return m_View; }
    // Behind the picture: the view's first subview.
    uikit::View& GetBackgroundView() { return m_Background; }
    // The picture of the playback time, brought up to date (decoded only when its frame changed);
    // null for scripted media and before the movie plays.
    std::shared_ptr<const uikit::LayerImage> GetPicture();

    void SetControlStyle(ControlStyle style) { m_ControlStyle = style; }
    ControlStyle GetControlStyle() const { return m_ControlStyle; }
    // How the picture fills the view: 1 fitted inside keeping its shape, 2 filling it keeping its
    // shape, 3 stretched (0, none, is drawn fitted).
    void SetScalingMode(int mode);
    int GetScalingMode() const { return m_ScalingMode; }
    void SetFullscreen(bool fullscreen) { m_Fullscreen = fullscreen; }
    bool IsFullscreen() const { return m_Fullscreen; }
    void SetInitialPlaybackTime(double seconds) { m_InitialTime = seconds; }
    double GetInitialPlaybackTime() const { return m_InitialTime; }
    void SetCurrentPlaybackTime(double seconds);
    double GetCurrentPlaybackTime() const;
    double GetDuration() const { return m_Duration; }

    void PrepareToPlay();
    bool IsPrepared() const { return m_Prepared; }
    void Play();
    void Pause();
    void Stop();
    int GetLoadState() const { return m_LoadState; }
    PlaybackState GetPlaybackState() const { return m_PlaybackState; }

    // The media's side.
    void SetDuration(double seconds) { m_Duration = seconds; }
    void SetLoadState(int state);
    // Moves playback on while playing; reaching the duration (when it is
    // known) finishes with the end.
    void AdvanceTime(double seconds);
    void Finish(FinishReason reason, const PlaybackError* error = nullptr);

    static const std::vector<MoviePlayer*>& GetAllPlayers();

private:
    void SetPlaybackState(PlaybackState state);
    // The real media, when the URL has any; tried once.
    void OpenMedia();

    std::string m_URL;
    MoviePlayerObserver* m_Observer = nullptr;
    uikit::View m_View;
    uikit::View m_Background;
    std::unique_ptr<MoviePictureView> m_Picture;
    std::unique_ptr<MovieMedia> m_Media;
    bool m_MediaOpened = false;
    ControlStyle m_ControlStyle = kControlStyleFullscreen;
    int m_ScalingMode = 1;
    bool m_Fullscreen = false;
    bool m_Prepared = false;
    double m_InitialTime = 0.0;
    double m_CurrentTime = 0.0;
    double m_Duration = 0.0;
    int m_LoadState = kLoadStateUnknown;
    PlaybackState m_PlaybackState = kPlaybackStateStopped;
};

// The system's music player, which a video pauses.
class MusicPlayer
{
public:
    static void Pause();
    static int GetPauseCount();
};
}  // namespace mediaplayer
