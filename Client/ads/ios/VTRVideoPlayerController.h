#pragma once
// The full-screen ad video player: it loads a URL or a file (an http or
// https URL streams while it plays: AdVideoStream.h), plays it with
// the overlay's controls (mode 2), reports the VAST-style tracking events
// while it plays ("Impression", "start", the quartiles, "complete", "skip",
// "Error"), and can show an HTML end card after a completed video. The
// report that the video ended comes once the player's view has gone. Main
// thread.

#include <functional>
#include <memory>
#include <string>

#include "Client/ads/ios/AdsVideoOverlay.h"
#include "Client/ads/ios/OneShotTimer.h"
#include "Client/ads/ios/VTRWebViewControllerDelegate.h"
#include "Platform/UIKit/ViewController.h"

namespace media {
class Player;
class PlayerItem;
class URLAsset;
}

namespace uikit {
class ActivityIndicatorView;
class TapGestureRecognizer;
}

namespace svc {
namespace ads {

class VTRVideoPlayerControllerDelegate;
class VTRVideoPlayerView;
class VTRWebViewController;

class VTRVideoPlayerController : public uikit::ViewController,
                                 private AdsVideoOverlayDelegate,
                                 private VTRWebViewControllerDelegate
{
public:
    enum LoadState
    {
        Idle = 0,
        Loading = 1,
        Ready = 2,
        Failed = 3,
    };

    // Null for a player nobody hears (an MRAID page's).
    explicit VTRVideoPlayerController(VTRVideoPlayerControllerDelegate* delegate);
    ~VTRVideoPlayerController() override;

    // Mode 2 lays the overlay over the video, with the ad's properties.
    void setMode(int mode, const std::string& properties);
    // False while loading or ready, and for a text that makes no URL with a scheme.
    bool load(const std::string& url);
    void loadEndCard(const std::string& content, const std::string& standard);
    void present();
    void dismiss();
    void resetDelegate() { m_delegate = nullptr; }
    float percentCompleted() const;
    // Seconds of the item when it is ready, else 0.
    double duration() const;
    float videoCompletionThreshold() const { return m_videoCompletionThreshold; }

    int SupportedInterfaceOrientations() const override;
    bool ShouldAutorotate() const override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int orientation) const;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

    // What a test reads.
    int loadState() const { return m_loadState; }
    AdsVideoOverlay* overlay() { return m_overlay.get(); }
    VTRWebViewController* endCard() { return m_webView.get(); }
    media::Player* player() { return m_player.get(); }
    VTRVideoPlayerView& playerView() { return *m_view; }
    uikit::ActivityIndicatorView& spinner() { return *m_spinner; }
    bool isPresented() const { return m_presented; }
    int autoHideEndCard() const { return m_autoHideEndCard; }

private:
    void onSkipped() override;
    void onLinkTapped() override;
    void onWebViewHidden() override {}
    void onWebViewExpanded() override {}
    void onWebViewCollapsed() override {}
    void onWebViewLinkClicked(const std::string& url) override;
    void onTamberTrackEvent(const std::string& type, const std::string& eventId) override;
    void onWebViewPageLoaded(bool loaded) override;

    void onAssetLoaded();
    void observedChange();
    void itemStatusChanged();
    void rateChanged();
    void playedToEnd();
    void failedToPlayToEnd(const std::string& error);
    void loadingFailed();
    void startPlaying();
    void doUpdate();
    void handleVideoEnd(bool failed, bool skipped, float percent);
    void presentEndCard();
    void destroyEndCard();
    void fullyStop();
    void track(const std::string& event);
    void layout();
    void resignActive();
    void becameActive();

    VTRVideoPlayerControllerDelegate* m_delegate;
    std::unique_ptr<VTRVideoPlayerView> m_view;
    std::shared_ptr<media::URLAsset> m_asset;
    std::shared_ptr<media::PlayerItem> m_playerItem;
    std::unique_ptr<media::Player> m_player;
    int m_timer = 0;
    std::unique_ptr<uikit::ActivityIndicatorView> m_spinner;
    std::unique_ptr<AdsVideoOverlay> m_overlay;
    std::unique_ptr<VTRWebViewController> m_webView;
    std::unique_ptr<uikit::TapGestureRecognizer> m_tap;
    OneShotTimer m_loadTimeout;
    bool m_presented = false;
    bool m_isBeingPresentedOrDismissed = false;
    bool m_shouldDismissWhenVisible = false;
    bool m_playing = false;
    bool m_showEndCard = false;
    bool m_endCardIsVisible = false;
    bool m_completedEmitted = false;
    int m_quartile = 0;
    float m_videoCompletionThreshold = 96.0f;
    int m_autoHideEndCard = 0;
    std::function<void()> m_onVideoEndedCallback;
    int m_loadState = Idle;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
}
