#pragma once
// A full-screen movie player over the scripted assets: it plays the asset of its URL on the main
// run loop's clock once prepared (playback starts by itself, as the platform's does), keeps the
// control style and scaling mode it is given, shows its picture in its view (the frame at the
// current time; nothing is drawn on this machine) and posts kMoviePlayerPlaybackDidFinishNotification
// when the movie ends, or kMoviePlayerDidExitFullscreenNotification when the viewer leaves full
// screen (ExitFullscreen, for tests). Main thread.

#include <memory>
#include <string>

#include "Platform/UIKit/View.h"
#include "Platform/Video/MediaTime.h"
#include "Platform/Video/Player.h"
#include "Platform/Video/ScriptedAssets.h"

namespace video
{
class MoviePlayer
{
public:
    enum PlaybackState
    {
        kPlaybackStopped = 0,
        kPlaybackPlaying = 1,
        kPlaybackPaused = 2,
    };

    // Null when the URL cannot be taken: nothing is registered for it.
    static std::unique_ptr<MoviePlayer> Make(const std::string& url);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    const std::string& GetURL() const { return m_URL; }
    // The movie's view, with the background view as its first subview.
    uikit::View& GetView() { return m_View; }
    uikit::View& GetBackgroundView() { return m_Background; }
    int GetControlStyle() const { return m_ControlStyle; }
    void SetControlStyle(int style) { m_ControlStyle = style; }
    int GetScalingMode() const { return m_ScalingMode; }
    void SetScalingMode(int mode) { m_ScalingMode = mode; }

    void PrepareToPlay();
    bool IsPreparedToPlay() const { return m_Prepared; }
    void Play();
    void Pause();
    // Pauses and goes back to the start.
    void Stop();
    PlaybackState GetPlaybackState() const { return m_State; }
    MediaTime GetCurrentPlaybackTime();
    // The last frame whose time is not after the current time (else the first); null without frames.
    const ScriptedFrame* GetCurrentFrame();
    // The viewer leaves full screen.
    void ExitFullscreen();

private:
    MoviePlayer(const std::string& url, std::shared_ptr<Player> player);

    std::string m_URL;
    std::shared_ptr<Player> m_Player;
    uikit::View m_View;
    uikit::View m_Background;
    int m_ControlStyle = 0;
    int m_ScalingMode = 1;
    bool m_Prepared = false;
    PlaybackState m_State = kPlaybackStopped;
};
}  // namespace video
