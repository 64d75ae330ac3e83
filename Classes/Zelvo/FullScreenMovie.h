#pragma once
// A movie over the whole game view while the engine stands paused. A MoviePlayerContext holds one
// movie: starting it pauses the player (state 2) and answers at once; the movie starts on the next
// run-loop turn, its view inside a MovieHolderView that covers the root view and, when allowed,
// ends the movie when a finger lifts. The end of the movie, leaving full screen, a touch, Stop or
// the application resigning active (StopFullScreenMovieIfPlaying) finish it, and the player
// resumes. At most one context is current; the class keeps it until it finishes. A URL the movie
// player cannot take (a scheme other than file, http and https) is reported with its scheme and
// finishes at once. Main thread.

#include <memory>
#include <string>

#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/View.h"

class MovieHolderView : public uikit::View
{
public:
    // Covers the root view (its bounds, or none without a root view) with the movie's view.
    MovieHolderView(uikit::View* movieView, bool cancelOnTouch);
    ~MovieHolderView() override;

    uikit::View* movieView = nullptr;
    bool cancelOnTouch = false;

    // No touch reaches the views beneath; a lifted finger ends the movie when allowed.
    void TouchesBegan(const uikit::TouchList&, const uikit::TouchEvent&) override {}
    void TouchesMoved(const uikit::TouchList&, const uikit::TouchEvent&) override {}
    void TouchesEnded(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesCancelled(const uikit::TouchList&, const uikit::TouchEvent&) override {}
};

class MoviePlayerContext final : public std::enable_shared_from_this<MoviePlayerContext>,
                           private mediaplayer::MoviePlayerObserver
{
public:
    ~MoviePlayerContext();
    MoviePlayerContext(const MoviePlayerContext&) = delete;
    MoviePlayerContext& operator=(const MoviePlayerContext&) = delete;

    static bool IsPlaying();
    // Null when none.
    static MoviePlayerContext* CurrentPlayingContext();
    static std::shared_ptr<MoviePlayerContext> InitAndPlay(const std::string& url, uikit::Color backgroundColor,
                                                           int movieControlMode, int scalingMode, bool cancelOnTouch);

    // Both end the movie and resume the player; again, they stop the kept movie player again.
    void Stop() { Finish(); }
    void Finish();

    // Null until the movie starts (and for a URL the player could not take).
    mediaplayer::MoviePlayer* GetMoviePlayer() const { return m_MoviePlayer.get(); }
    MovieHolderView* GetMovieHolderView() const { return m_MovieHolderView.get(); }
    int GetMovieControlMode() const { return m_MovieControlMode; }
    int GetScalingMode() const { return m_ScalingMode; }
    uikit::Color GetBackgroundColor() const { return m_BackgroundColor; }
    bool GetCancelOnTouch() const { return m_CancelOnTouch; }

private:
    MoviePlayerContext() = default;
    void ActuallyStartTheMovie(const std::string& url);
    void MoviePlayBackDidFinish();
    // The end of the movie and the viewer leaving full screen.
    void PlaybackDidFinish(mediaplayer::MoviePlayer&, mediaplayer::FinishReason,
                           const mediaplayer::PlaybackError*) override;
    void AudioRouteChanged();

    std::unique_ptr<mediaplayer::MoviePlayer> m_MoviePlayer;
    std::unique_ptr<MovieHolderView> m_MovieHolderView;
    int m_MovieControlMode = 0;
    uikit::Color m_BackgroundColor;
    int m_ScalingMode = 0;
    bool m_CancelOnTouch = false;
    bool m_Observing = false;
};

// Stops the current movie, if any (the application resigns active).
void StopFullScreenMovieIfPlaying();
