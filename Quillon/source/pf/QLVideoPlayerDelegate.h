#pragma once
// The platform side of the video player: it owns one movie player at a time
// in a full-screen backing view over the application's root view, with a
// loading indicator, a close button, extra buttons and overlay layers. It
// waits 20 s for a stream to become ready to play through, retries once and
// waits 40 s more, ticks cue points every 0.1 s while playing, and reports
// everything to its observer, the video player core. Its timers run on the
// framework's event pump. While shown the backing view is modal and the back
// key does what the close button does. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/TapGestureRecognizer.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"
#include "Quillon/source/pf/PumpTimer.h"
#include "Quillon/source/pf/VideoPlayerExtras.h"
#include "Quillon/source/pf/ViewAnimation.h"

namespace pf {

class VideoPlayerImplBase;

class QLVideoPlayerDelegate : public uikit::ViewController, private mediaplayer::MoviePlayerObserver
{
public:
    static constexpr float LoadTimeout = 20.0f;
    static constexpr float RetryLoadTimeout = 40.0f;
    static constexpr float CuePointInterval = 0.1f;

    explicit QLVideoPlayerDelegate(VideoPlayerImplBase* observer);
    ~QLVideoPlayerDelegate() override;

    // "file:name.type" plays the application resource name of that type.
    void playMovieAtURL(const std::string& url, VideoPlayerImplBase* observer, bool userControl, float startPosition);
    void firstAttempt() { m_playbackRetries = 0; }
    void pause();
    void resume();
    bool isPaused() const;
    void showThePlayer();
    void hideThePlayer();
    void closePlayer();
    void closeButtonClicked();
    void closeVideo();
    bool supportExtraButton() const { return true; }
    void addExtraButtonWithIdentifier(const std::string& identifier, const std::string& image, int position);
    void addExtraLayer(const std::string& image, const std::string& text, int position, float seconds);
    void onTap();

    // What a test looks at.
    mediaplayer::MoviePlayer* player() const { return m_player.get(); }
    uikit::View& underView() { return m_underView; }
    uikit::Button& closeButton() { return m_closeButton; }
    bool isIndicatorAnimating() const { return m_indicatorAnimating; }
    int playbackRetries() const { return m_playbackRetries; }
    const std::vector<std::unique_ptr<ExtraButton>>& extraButtons() const { return m_extraButtons; }
    const std::vector<std::unique_ptr<ExtraLayer>>& extraLayers() const { return m_extraLayers; }

private:
    void LoadStateChanged(mediaplayer::MoviePlayer&) override;
    void PlaybackStateChanged(mediaplayer::MoviePlayer&) override;
    void PlaybackDidFinish(mediaplayer::MoviePlayer&, mediaplayer::FinishReason, const mediaplayer::PlaybackError*) override;

    void checkLoadState();
    void checkLoadStateTimeout();
    void moviePlaybackStateDidChange();
    void checkCuePoints();
    void onButtonPressed(ExtraButton* button);
    void showExtraLayers();
    void showExtraButtons();
    void stopPlayerTimers();
    void stopObserving();
    void deallocPlayer();
    // The player's time and duration, then lets it go (0 and 0 without one).
    void releasePlayer(float& seconds, float& duration);

    VideoPlayerImplBase* m_observer;
    std::unique_ptr<mediaplayer::MoviePlayer> m_player;
    uikit::View m_underView;
    bool m_indicatorAnimating = false;
    uikit::Button m_closeButton;
    PumpTimer m_checkLoadingStatusTimeout;
    PumpTimer m_cuePointTimer;
    std::string m_path;
    float m_startPositionSeconds = 0.0f;
    bool m_playingStartedCallbackCalled = false;
    bool m_underViewHidden = true;
    bool m_enableUserControl = false;
    int32_t m_playbackRetries = 0;
    std::vector<std::unique_ptr<ExtraLayer>> m_extraLayers;
    std::vector<std::unique_ptr<ExtraButton>> m_extraButtons;
    std::unique_ptr<uikit::TapGestureRecognizer> m_tapGes;
    ViewAnimation m_hideAnimation;
    uikit::BackKeyResponder m_backKey{[this]() { closeButtonClicked(); }};
    // Cleared when the controller goes, so playback changes handed to the pump are dropped.
    std::shared_ptr<QLVideoPlayerDelegate*> m_self;
};

}
