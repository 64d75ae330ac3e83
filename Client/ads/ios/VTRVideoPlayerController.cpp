/*
 * Plays an ad video on its own screen, reports its course to the delegate and can hand over to a
 * web end card. load() fetches the asset, onAssetLoaded() builds the item and player, and the
 * later of item readiness and present() starts playback. Finished, skipped and failed videos on
 * screen meet in handleVideoEnd(), which shows the card or dismisses the screen. An ending that
 * falls inside a screen transition is held in m_shouldDismissWhenVisible until ViewDidAppear().
 * The final report waits until the screen has left and fullyStop() has returned the state to Idle.
 */
#include "Client/ads/ios/VTRVideoPlayerController.h"

#include <cmath>

#include "Client/ads/ios/AdVideoStream.h"
#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/VTRVideoPlayerControllerDelegate.h"
#include "Client/ads/ios/VTRVideoPlayerView.h"
#include "Client/ads/ios/VTRWebViewController.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/PlayerLayer.h"
#include "Platform/Media/URLAsset.h"
#include "Platform/UIKit/ActivityIndicatorView.h"
#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/TapGestureRecognizer.h"
#include "Platform/UIKit/Animation.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {
namespace ads {

namespace {

const char* const PlayerTag = "Ads/VideoPlayer";
const double LoadTimeoutSeconds = 10.0;
const int PlayerTransition = 2;
// Both lists are read at index m_quartile, so they must keep the same order and length, and the
// limit of 3 in doUpdate() must match that length.
const char* const QuartileNames[] = {"firstQuartile", "midpoint", "thirdQuartile"};
const double QuartileThresholds[] = {25.0, 50.0, 75.0};

}

VTRVideoPlayerController::VTRVideoPlayerController(VTRVideoPlayerControllerDelegate* delegate)
    : m_delegate(delegate),
      m_view(std::make_unique<VTRVideoPlayerView>([this]() { layout(); })),
      m_spinner(std::make_unique<uikit::ActivityIndicatorView>(uikit::kActivityIndicatorStyleWhiteLarge))
{
    SetModalTransitionStyle(PlayerTransition);
    m_tap = std::make_unique<uikit::TapGestureRecognizer>([this](uikit::TapGestureRecognizer&) {
        if (m_overlay != nullptr)
            m_overlay->onTap(m_playing);
    });
    // Touches that land on a control are refused, so pressing a button does not also count as a
    // tap on the video.
    m_tap->SetReceiveCheck([](uikit::TapGestureRecognizer&, uikit::View& touched) {
        return dynamic_cast<uikit::Control*>(&touched) == nullptr;
    });
    m_view->AddGestureRecognizer(m_tap.get());
    m_view->AddSubview(m_spinner.get());
    SetView(m_view.get());
}

// The alive flag goes false before anything is torn down, so callbacks still queued elsewhere find
// it and do nothing.
VTRVideoPlayerController::~VTRVideoPlayerController()
{
    *m_alive = false;
    m_loadTimeout.cancel();
    fullyStop();
    m_view->RemoveGestureRecognizer(m_tap.get());
    if (m_overlay != nullptr)
        m_overlay->setDelegate(nullptr);
    // The base class outlives m_view, which is destroyed with this class's members, so it has to
    // let go of the view first.
    SetView(nullptr);
}

// Mode 2 is the one with an overlay; another mode removes it and leaves the numbers read from
// earlier properties in force. Call this before loadEndCard(), which reads the auto-hide seconds
// when it builds the card.
void VTRVideoPlayerController::setMode(int mode, const std::string& properties)
{
    if (mode != 2)
    {
        if (m_overlay != nullptr)
        {
            m_overlay->setDelegate(nullptr);
            m_overlay->RemoveFromSuperview();
            m_overlay.reset();
        }
        return;
    }
    if (m_overlay == nullptr)
    {
        m_overlay = std::make_unique<AdsVideoOverlay>();
        m_overlay->setDelegate(this);
        m_view->AddSubview(m_overlay.get());
        m_overlay->setFrame(m_view->GetBounds());
    }
    m_overlay->setProperties(properties);
    if (properties.empty())
        return;
    // Bad properties are logged and playback goes on. A value set before the exception stays set.
    try
    {
        util::JSON json;
        json.parse(properties);
        if (json.hasKey("videoCompletePercentage"))
            m_videoCompletionThreshold = static_cast<float>(json.getInt("videoCompletePercentage"));
        if (json.hasKey("autoHideSeconds"))
            m_autoHideEndCard = json.getInt("autoHideSeconds");
    }
    catch (const std::exception& e)
    {
        lang::log::write(PlayerTag, lang::log::Warning, "Bad video properties: %s", e.what());
    }
}

// True means that loading has begun, not that it worked; the outcome shows later in m_loadState. A
// call while Loading or Ready changes nothing and returns false.
bool VTRVideoPlayerController::load(const std::string& url)
{
    if (m_loadState == Loading || m_loadState == Ready)
        return false;
    const std::optional<webview::URL> address = AdsUtils::stringToURL(url);
    if (!address || address->GetScheme().empty())
    {
        lang::log::write(PlayerTag, lang::log::Error, "Failed to create an NSURL for the given resource");
        return false;
    }
    m_loadState = Loading;
    m_asset = std::make_shared<media::URLAsset>(address->GetAbsoluteString(), &openAdVideoStream);
    // The raw pointer serves as an identity to compare with m_asset. A completion that arrives
    // after the asset was dropped or replaced is ignored.
    media::URLAsset* asset = m_asset.get();
    const std::weak_ptr<bool> alive = m_alive;
    m_asset->LoadValuesAsynchronously({"tracks", "playable"}, [this, alive, asset]() {
        // Passed on to the main queue.
        auto onMain = [this, alive, asset]() {
            const std::shared_ptr<bool> living = alive.lock();
            if (living != nullptr && *living && m_asset.get() == asset)
                onAssetLoaded();
        };
        uikit::RunLoop* loop = uikit::GetMainRunLoop();
        // Without a main run loop the step runs at once, on the thread that delivered the
        // completion.
        if (loop != nullptr)
            loop->Post(onMain);
        else
            onMain();
    });
    return true;
}

void VTRVideoPlayerController::onAssetLoaded()
{
    std::string error;
    const media::KeyStatus status = m_asset->StatusOfValue("tracks", error);
    if (status != media::kKeyStatusLoaded)
    {
        lang::log::write(PlayerTag, lang::log::Warning, "status = %d, error = %s", static_cast<int>(status),
                         error.c_str());
        loadingFailed();
        return;
    }
    // The player can exist before the item is ready, so a non-null m_player does not mean that
    // playback may start; m_loadState tells that.
    m_playerItem = std::make_shared<media::PlayerItem>(m_asset);
    m_playerItem->SetStatusObserver([this]() { itemStatusChanged(); });
    m_player = std::make_unique<media::Player>(m_playerItem);
    m_player->SetRateObserver([this]() { rateChanged(); });
    m_view->playerLayer().SetPlayer(m_player.get());
    m_view->playerLayer().SetVideoGravity(media::kLayerVideoGravityResizeAspect);
    uikit::NotificationCenter& center = uikit::NotificationCenter::Default();
    center.AddObserver(this, media::kPlayerItemDidPlayToEndTimeNotification,
                       [this](const uikit::Notification&) { playedToEnd(); }, m_playerItem.get());
    center.AddObserver(this, media::kPlayerItemFailedToPlayToEndTimeNotification,
                       [this](const uikit::Notification& n) {
                           const auto found = n.userInfo.find("error");
                           failedToPlayToEnd(found != n.userInfo.end() ? found->second : std::string());
                       },
                       m_playerItem.get());
    center.AddObserver(this, uikit::kApplicationDidBecomeActiveNotification,
                       [this](const uikit::Notification&) { becameActive(); });
    center.AddObserver(this, uikit::kApplicationWillResignActiveNotification,
                       [this](const uikit::Notification&) { resignActive(); });
    // The ten seconds start here, after the asset's values have loaded, not at load(). The first
    // status or rate change cancels them.
    m_loadTimeout.start(LoadTimeoutSeconds, [this]() { loadingFailed(); });
}

void VTRVideoPlayerController::observedChange()
{
    m_loadTimeout.cancel();
}

// A status other than ready counts as a failure here.
void VTRVideoPlayerController::itemStatusChanged()
{
    observedChange();
    if (m_playerItem->GetStatus() != media::kItemStatusReadyToPlay)
    {
        lang::log::write(PlayerTag, lang::log::Warning, "Player item failed: %s", m_playerItem->GetError().c_str());
        loadingFailed();
        return;
    }
    // If the screen is not presented yet, playback waits and present() starts it on seeing Ready.
    m_loadState = Ready;
    if (m_presented)
        startPlaying();
}

// The class's own pauses clear m_playing before they call Pause(), so they do not reach the skip
// button here.
void VTRVideoPlayerController::rateChanged()
{
    observedChange();
    // A stall, or a pause from outside.
    if (m_player->GetRate() == 0.0 && m_playing && m_overlay != nullptr)
        m_overlay->enableSkipButton();
}

// Before present() the failure is just recorded, and present() will then refuse to show. During a
// transition it is left to ViewDidAppear(), which finds Failed and reports it. Otherwise the
// screen is settled and the video ends at once with 0 percent.
void VTRVideoPlayerController::loadingFailed()
{
    m_loadState = Failed;
    if (!m_presented)
        return;
    if (m_isBeingPresentedOrDismissed)
        m_shouldDismissWhenVisible = true;
    else
        handleVideoEnd(true, false, 0.0f);
}

void VTRVideoPlayerController::present()
{
    if (m_presented || m_isBeingPresentedOrDismissed)
        return;
    // Loading is enough to present: the screen then shows the spinner until the item is ready.
    if (m_loadState != Loading && m_loadState != Ready)
    {
        lang::log::write(PlayerTag, lang::log::Error, "Show without load");
        return;
    }
    // The end card may have left the view hidden at an earlier showing.
    m_view->SetHidden(false);
    m_endCardIsVisible = false;
    m_shouldDismissWhenVisible = false;
    m_completedEmitted = false;
    m_presented = true;
    if (m_loadState == Ready)
        startPlaying();
    AdsUtils::presentViewController(this, true);
}

// A request in the middle of a transition is put off until ViewDidAppear(), which then ends the
// video through handleVideoEnd().
void VTRVideoPlayerController::dismiss()
{
    if (!m_presented)
        return;
    if (m_isBeingPresentedOrDismissed)
    {
        m_shouldDismissWhenVisible = true;
        return;
    }
    // Cleared before the screen goes, because ViewDidDisappear() reads it to tell a real dismissal
    // from being covered by the end card.
    m_presented = false;
    AdsUtils::dismissViewController(this, true);
}

// 15 seconds into a 30 second clip gives 50. A duration that is zero or not yet known gives 0
// rather than a division by zero. After fullyStop() the answer is 0 as well.
float VTRVideoPlayerController::percentCompleted() const
{
    if (m_player == nullptr)
        return 0.0f;
    const double total = m_playerItem->GetDuration();
    return total > 0.0 ? static_cast<float>(m_player->GetCurrentTime() / total * 100.0) : 0.0f;
}

double VTRVideoPlayerController::duration() const
{
    return m_playerItem != nullptr && m_playerItem->GetStatus() == media::kItemStatusReadyToPlay
               ? m_playerItem->GetDuration()
               : 0.0;
}

// A running timer marks playback as already started, so a second call returns early. The timer is
// cleared in fullyStop(), which makes the start reports once per load.
void VTRVideoPlayerController::startPlaying()
{
    if (m_timer != 0 || m_player == nullptr)
        return;
    m_spinner->StopAnimating();
    m_playing = true;
    m_player->Play();
    if (m_overlay != nullptr)
        m_overlay->onStart(m_playerItem->GetDuration());
    doUpdate();
    const std::weak_ptr<bool> alive = m_alive;
    m_timer = m_player->AddPeriodicTimeObserver(1.0, [this, alive](double) {
        const std::shared_ptr<bool> living = alive.lock();
        if (living != nullptr && *living)
            doUpdate();
    });
    // Resuming in ViewDidAppear() or becameActive() calls Play() directly, so it does not count
    // another impression.
    track("Impression");
    track("start");
}

void VTRVideoPlayerController::doUpdate()
{
    if (m_player == nullptr)
        return;
    const double current = m_player->GetCurrentTime();
    const double total = m_playerItem->GetDuration();
    if (total > 0.0)
    {
        // Every quartile passed since the last update, in order, and never one
        // twice: a clip shorter than four updates passes more than one band
        // between two of them, and a quartile dropped there would be lost to
        // the ad's tracking for good.
        const double percent = current / total * 100.0;
        // In a 2 second clip the update at 1 second stands at 50 percent: it sends "firstQuartile"
        // and "midpoint" and leaves m_quartile at 2.
        while (m_quartile < 3 && percent >= QuartileThresholds[m_quartile])
        {
            const char* name = QuartileNames[m_quartile];
            // The index moves before the report, so an update set off from inside the delegate
            // cannot send the same name again.
            ++m_quartile;
            track(name);
        }
    }
    if (m_overlay != nullptr)
        m_overlay->onUpdate(current, total);
}

void VTRVideoPlayerController::playedToEnd()
{
    // Sends the quartiles still due before handleVideoEnd() can send "complete".
    doUpdate();
    if (m_isBeingPresentedOrDismissed)
        m_shouldDismissWhenVisible = true;
    else
        handleVideoEnd(false, false, percentCompleted());
}

void VTRVideoPlayerController::failedToPlayToEnd(const std::string& error)
{
    lang::log::write(PlayerTag, lang::log::Warning, "video failed to play to end: %s", error.c_str());
    doUpdate();
    if (m_isBeingPresentedOrDismissed)
        m_shouldDismissWhenVisible = true;
    else
        handleVideoEnd(true, false, percentCompleted());
}

// A skip can still count as complete: with a threshold of 80, skipping at 85 sends "skip" and then
// "complete", while skipping at 40 sends "skip" alone. Neither shows the end card.
void VTRVideoPlayerController::onSkipped()
{
    track("skip");
    handleVideoEnd(false, true, percentCompleted());
}

void VTRVideoPlayerController::onLinkTapped()
{
    if (m_delegate != nullptr)
        m_delegate->onCustomControlClicked("link", percentCompleted());
}

// Can run twice in one showing: first when the video ends, which may bring up the end card, and
// again from ViewDidAppear() when the card has gone. By then presentEndCard() has cleared
// m_showEndCard, so the second pass goes on to the dismissal.
void VTRVideoPlayerController::handleVideoEnd(bool failed, bool skipped, float percent)
{
    const bool below = percent < m_videoCompletionThreshold;
    if (!m_completedEmitted)
    {
        if (failed)
            track("Error");
        else if (!below)
            track("complete");
        // Set even when the percentage was too low to send anything, so the pass after the end
        // card cannot add a late "complete".
        m_completedEmitted = true;
    }
    if (!skipped && m_showEndCard && !below)
    {
        presentEndCard();
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    // The percentage is captured now because fullyStop() drops the player before this runs, and
    // percentCompleted() would then give 0. ViewDidDisappear() makes the call.
    m_onVideoEndedCallback = [this, alive, failed, percent]() {
        const std::shared_ptr<bool> living = alive.lock();
        if (living != nullptr && *living && m_delegate != nullptr)
            m_delegate->onVideoEnded(failed, percent);
    };
    dismiss();
}

void VTRVideoPlayerController::track(const std::string& event)
{
    if (m_delegate != nullptr)
        m_delegate->onVideoTrackEvent(event);
}

// The end card.

void VTRVideoPlayerController::destroyEndCard()
{
    if (m_webView != nullptr)
    {
        // The card is cut off first, so that nothing it does while waiting to be freed comes back
        // to this player.
        m_webView->setDelegate(nullptr);
        // Its own dismissal may still be on the stack: it goes on the run loop's next turn.
        std::shared_ptr<VTRWebViewController> going(m_webView.release());
        uikit::RunLoop* loop = uikit::GetMainRunLoop();
        // With no run loop, the card is freed when this block ends.
        if (loop != nullptr)
            loop->Post([going]() {});
    }
    m_showEndCard = false;
    m_endCardIsVisible = false;
}

// The new card does not count until onWebViewPageLoaded() reports success. If the video ends
// before that, the ad ends without a card.
void VTRVideoPlayerController::loadEndCard(const std::string& content, const std::string& standard)
{
    destroyEndCard();
    VTRWebViewControllerDelegate* self = this;
    m_webView = std::make_unique<VTRWebViewController>(self, true);
    m_webView->setRichMediaStandard(standard);
    // Values below 1 leave the card without an auto-hide setting.
    if (m_autoHideEndCard >= 1)
    {
        util::JSON properties;
        properties["autoHideSeconds"] = m_autoHideEndCard;
        m_webView->setUIProperties(properties.toString(false));
    }
    // For "mraid" the content is the markup itself; for other standards it is handed to load().
    if (standard == "mraid")
        m_webView->loadHTML(content, std::string());
    else
        m_webView->load(content);
}

void VTRVideoPlayerController::onWebViewPageLoaded(bool loaded)
{
    m_showEndCard = loaded;
    if (m_delegate != nullptr)
        m_delegate->onEndCardReady(loaded);
}

// A link that decodes to an empty text is not reported.
void VTRVideoPlayerController::onWebViewLinkClicked(const std::string& url)
{
    const std::string decoded = webview::PercentDecode(url);
    if (!decoded.empty() && m_delegate != nullptr)
        m_delegate->onEndCardClick(decoded);
}

void VTRVideoPlayerController::onTamberTrackEvent(const std::string& type, const std::string& eventId)
{
    if (m_delegate != nullptr)
        m_delegate->onEndCardTrackEvent(type, eventId);
}

void VTRVideoPlayerController::presentEndCard()
{
    if (!m_showEndCard || m_webView == nullptr)
        return;
    VTRVideoPlayerView* view = m_view.get();
    const std::weak_ptr<bool> alive = m_alive;
    // When the card closes, this screen appears again. The flag makes ViewDidAppear() finish the
    // ad there instead of resuming the video.
    m_shouldDismissWhenVisible = true;
    m_endCardIsVisible = true;
    // A loaded card is shown once; another showing needs a new page load to set this again.
    m_showEndCard = false;
    m_webView->present(this, [alive, view]() {
        if (!alive.expired())
            view->SetHidden(true);
    });
}

// Coming and going.

void VTRVideoPlayerController::ViewWillAppear(bool)
{
    m_isBeingPresentedOrDismissed = true;
    // Coming back from the end card finds m_shouldDismissWhenVisible set, so no spinner flashes up
    // before the screen leaves.
    if (m_loadState != Ready && !m_shouldDismissWhenVisible)
        m_spinner->StartAnimating();
    if (m_overlay != nullptr)
        m_overlay->setFrame(m_view->GetBounds());
    // Shown again after the end card.
    m_view->SetHidden(false);
}

void VTRVideoPlayerController::ViewDidAppear(bool)
{
    // Must be cleared before handleVideoEnd(), since dismiss() would otherwise take the transition
    // as still running and put itself off again.
    m_isBeingPresentedOrDismissed = false;
    if (m_shouldDismissWhenVisible)
    {
        m_shouldDismissWhenVisible = false;
        // The card appears only after the threshold was reached, so its closing is reported as a
        // full 100 percent without failure.
        if (m_endCardIsVisible)
            handleVideoEnd(false, false, 100.0f);
        else
            handleVideoEnd(m_loadState == Failed, false, percentCompleted());
        return;
    }
    if (m_loadState == Ready && m_player != nullptr)
    {
        m_playing = true;
        m_player->Play();
    }
}

void VTRVideoPlayerController::ViewWillDisappear(bool)
{
    m_isBeingPresentedOrDismissed = true;
    if (m_loadState == Ready && m_playing && m_player != nullptr)
    {
        // The flag falls before Pause(), so that rateChanged() does not take this pause for a
        // stall. resignActive() keeps the same order.
        m_playing = false;
        m_player->Pause();
    }
}

void VTRVideoPlayerController::ViewDidDisappear(bool)
{
    m_isBeingPresentedOrDismissed = false;
    if (m_overlay != nullptr)
        m_overlay->onHidden();
    // Under the end card m_presented is still true, so the player and the card are kept. After a
    // dismissal everything is released before the report below, which leaves the delegate free to
    // call load() from it.
    if (!m_presented)
        fullyStop();
    m_spinner->StopAnimating();
    if (m_onVideoEndedCallback)
    {
        // Last: the report may let this player go.
        const std::function<void()> report = std::move(m_onVideoEndedCallback);
        // A moved-from function has no set state, so it is emptied explicitly. The report runs
        // from the local copy, which stays valid even if the call destroys this object.
        m_onVideoEndedCallback = nullptr;
        report();
    }
}

void VTRVideoPlayerController::resignActive()
{
    m_playing = false;
    if (m_player != nullptr)
        m_player->Pause();
    if (m_overlay != nullptr)
        m_overlay->onHidden();
}

void VTRVideoPlayerController::becameActive()
{
    // The view must be in a window: a video that is loaded but not shown must not start when the
    // app becomes active.
    if (m_loadState == Ready && m_view->GetWindow() != nullptr && m_player != nullptr)
    {
        m_playing = true;
        m_player->Play();
    }
}

// Returns to Idle so that load() is accepted again. It also drops the end card, which has to be
// loaded anew, but keeps the overlay and the settings from setMode(). The destructor runs it too,
// so it must cope with parts that were never created.
void VTRVideoPlayerController::fullyStop()
{
    m_playing = false;
    uikit::NotificationCenter::Default().RemoveObserver(this);
    if (m_overlay != nullptr)
        m_overlay->onEnd();
    // The time observer belongs to the player, so it is removed while the player still exists.
    if (m_player != nullptr && m_timer != 0)
        m_player->RemoveTimeObserver(m_timer);
    m_timer = 0;
    if (m_player != nullptr)
    {
        // The layer and the rate observer are detached before the player goes, so neither is left
        // pointing at something gone.
        m_view->playerLayer().SetPlayer(nullptr);
        m_player->SetRateObserver(nullptr);
        m_player.reset();
    }
    if (m_playerItem != nullptr)
    {
        // The item is shared and may outlive this reference; its observer captures this object and
        // has to be cleared.
        m_playerItem->SetStatusObserver(nullptr);
        m_playerItem.reset();
    }
    m_asset.reset();
    m_loadTimeout.cancel();
    m_loadState = Idle;
    m_quartile = 0;
    destroyEndCard();
}

void VTRVideoPlayerController::layout()
{
    if (m_overlay != nullptr)
        m_overlay->setFrame(m_view->GetBounds());
    const uikit::Rect bounds = m_view->GetBounds();
    const uikit::Rect spinner = m_spinner->GetFrame();
    // Rounding down keeps the spinner on whole points: a width of 568 with a spinner of 37 gives
    // 265, not 265.5.
    m_spinner->SetFrame(uikit::Rect{std::floor((bounds.width - spinner.width) / 2.0),
                                    std::floor((bounds.height - spinner.height) / 2.0), spinner.width, spinner.height});
}

// Follows the root controller when it allows some landscape orientation. Otherwise all are
// allowed, so a video can turn sideways in a portrait app. The test against this object prevents
// endless recursion when the player is itself the root.
int VTRVideoPlayerController::SupportedInterfaceOrientations() const
{
    uikit::ViewController* root = AdsUtils::getRootViewController();
    const int landscape = uikit::kInterfaceOrientationMaskLandscapeLeft | uikit::kInterfaceOrientationMaskLandscapeRight;
    if (root != nullptr && root != this && (root->SupportedInterfaceOrientations() & landscape) != 0)
        return root->SupportedInterfaceOrientations();
    return uikit::kInterfaceOrientationMaskAll;
}

bool VTRVideoPlayerController::ShouldAutorotateToInterfaceOrientation(int orientation) const
{
    uikit::ViewController* root = AdsUtils::getRootViewController();
    if (root == nullptr || root == this)
        return true;
    // With a root that supports neither landscape side, both are accepted here, while a portrait
    // orientation is still left to the root below.
    if (uikit::IsLandscape(orientation) && !root->SupportsOrientation(uikit::kInterfaceOrientationLandscapeLeft) &&
        !root->SupportsOrientation(uikit::kInterfaceOrientationLandscapeRight))
        return true;
    return root->SupportsOrientation(orientation);
}

}
}
