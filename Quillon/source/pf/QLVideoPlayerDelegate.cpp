/*
 * Drives one movie player from request to release. playMovieAtURL builds the player and starts the
 * load timeout; the player's load report or that timeout leads to checkLoadState, which puts the
 * picture on the backing view, plays and announces the start. Playback changes pass through the
 * pump before they reach the observer, while a finish is handled inside the player's own call.
 * Apart from the destructor, the ways out share releasePlayer, which reads the times, empties
 * m_player and leaves the player's destruction to a later pump. Handlers that may run late
 * therefore test m_player first.
 */
#include "Quillon/source/pf/QLVideoPlayerDelegate.h"

#include <sys/stat.h>

#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Image.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/RootView.h"
#include "Quillon/source/pf/VideoPlayerImplBase.h"

namespace pf {

namespace {

const double kCloseButtonSize = 64.0;
// The backing behind a loading video: a very dark green.
const uikit::Color kBackingColor{0.0f, 0.1f, 0.0f, 1.0f};

bool isFileURL(const std::string& url)
{
    return url.size() >= 5 && url.compare(0, 5, "file:") == 0;
}

// False for a directory as well as for a path that cannot be examined.
bool isRegularFile(const std::string& path)
{
    struct ::stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}

QLVideoPlayerDelegate::QLVideoPlayerDelegate(VideoPlayerImplBase* observer)
    : m_observer(observer), m_self(std::make_shared<QLVideoPlayerDelegate*>(this))
{
    uikit::View* root = rootView();
    // Without a root view yet, a 320 by 480 frame stands in.
    const uikit::Rect bounds = root != nullptr ? root->GetBounds() : uikit::Rect{0.0, 0.0, 320.0, 480.0};
    m_underView.SetFrame(bounds);
    m_underView.SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth | uikit::kAutoresizingFlexibleHeight);
    m_underView.SetBackgroundColor(kBackingColor);
    SetView(&m_underView);

    // 74 is the button's 64 plus a margin of 10: in a view 320 wide it spans 246 to 310.
    m_closeButton.SetFrame(uikit::Rect{bounds.width - 74.0, 10.0, kCloseButtonSize, kCloseButtonSize});
    m_closeButton.AddTarget(uikit::kControlEventTouchUpInside, [this]() { closeButtonClicked(); });
    // The pressed image is looked up only when a normal image is named; otherwise the button is a
    // plain "x".
    if (m_observer != nullptr && !m_observer->getCloseButtonImage().empty())
    {
        m_closeButton.SetImage(uikit::Image::Named(m_observer->getCloseButtonImage()), uikit::kControlStateNormal);
        m_closeButton.SetImage(uikit::Image::Named(m_observer->getCloseButtonPressedImage()),
                               uikit::kControlStateHighlighted);
    }
    else
    {
        m_closeButton.SetTitle("x", uikit::kControlStateNormal);
    }
    m_underView.AddSubview(&m_closeButton);

    m_tapGes.reset(new uikit::TapGestureRecognizer([this](uikit::TapGestureRecognizer&) { onTap(); }));
    m_checkLoadingStatusTimeout.setCallback([this]() { checkLoadStateTimeout(); });
    m_cuePointTimer.setCallback([this]() { checkCuePoints(); });
}

// Whatever could call back into this object is silenced first: the timers, the player's reports
// and the hide animation, whose completion captures this. The base class outlives the members, so
// it must give up its pointer to m_underView before that view is destroyed.
QLVideoPlayerDelegate::~QLVideoPlayerDelegate()
{
    stopPlayerTimers();
    stopObserving();
    m_hideAnimation.cancel();
    m_self.reset();
    m_tapGes.reset();
    m_extraButtons.clear();
    m_extraLayers.clear();
    m_player.reset();
    SetView(nullptr);
}

// Serves both a new request and the retry after a timeout, so it leaves m_playbackRetries alone. A
// caller with a new movie calls firstAttempt() first to get the shorter limit and the one retry
// back.
void QLVideoPlayerDelegate::playMovieAtURL(const std::string& url, VideoPlayerImplBase* observer, bool userControl,
                                           float startPosition)
{
    m_path = url;
    m_startPositionSeconds = startPosition;
    m_enableUserControl = userControl;
    m_observer = observer;
    m_indicatorAnimating = true;
    // An earlier player goes without any announcement, since its observer is removed before it is
    // stopped.
    deallocPlayer();

    std::string playURL = url;
    if (isFileURL(url))
    {
        // "file:" then the resource's name and type.
        const std::string resource = url.substr(5);
        // The last dot splits name and type: "file:intro.part.mp4" gives "intro.part" and "mp4".
        // Without a dot the whole text is the name and the type stays empty.
        const size_t dot = resource.rfind('.');
        const std::string name = resource.substr(0, dot);
        const std::string type = dot == std::string::npos ? std::string() : resource.substr(dot + 1);
        const std::string path = uikit::Bundle::Main().GetPath() + "/" + name + (type.empty() ? "" : "." + type);
        if (name.empty() || name.find("..") != std::string::npos || !isRegularFile(path))
        {
            m_indicatorAnimating = false;
            // The failure is announced from inside this call, before any player exists, so both
            // times are 0. A missing resource is thus reported at once and does not wait for the
            // load timeout.
            if (m_observer != nullptr)
                m_observer->announceFinish(VideoPlayerListener::Failed, 0.0f, 0.0f);
            return;
        }
        playURL = "file://" + path;
    }

    m_player.reset(new mediaplayer::MoviePlayer(playURL));
    m_player->SetCurrentPlaybackTime(startPosition);
    m_player->SetInitialPlaybackTime(startPosition);
    m_playingStartedCallbackCalled = false;
    m_player->SetControlStyle(userControl ? mediaplayer::kControlStyleFullscreen : mediaplayer::kControlStyleNone);
    m_player->SetFullscreen(true);
    m_player->PrepareToPlay();
    // Attached after the setup calls, so what the player reports while they run reaches nobody.
    // The timeout reads the load state itself and does not depend on a report.
    m_player->SetObserver(this);
    m_checkLoadingStatusTimeout.start(m_playbackRetries <= 0 ? LoadTimeout : RetryLoadTimeout);
}

void QLVideoPlayerDelegate::LoadStateChanged(mediaplayer::MoviePlayer&)
{
    checkLoadState();
}

// Runs on a load report and from the timeout, and may run again for the same player, for example
// when it recovers from a stall. Nothing below the first test happens until the movie can play
// through.
void QLVideoPlayerDelegate::checkLoadState()
{
    if (!m_player)
        return;
    const int state = m_player->GetLoadState();
    if ((state & mediaplayer::kLoadStatePlaythroughOK) == 0)
    {
        if (state & mediaplayer::kLoadStateStalled)
            m_indicatorAnimating = true;
        return;
    }
    m_checkLoadingStatusTimeout.stop();
    // A player paused while it was loading stays paused, as Play() below would undo that. The
    // timeout is stopped already, so the pause does not count as a failed load either.
    if (m_player->GetPlaybackState() == mediaplayer::kPlaybackStatePaused)
        return;
    m_indicatorAnimating = false;
    uikit::View& playerView = m_player->GetView();
    playerView.SetFrame(m_underView.GetBounds());
    m_underView.AddSubview(&playerView);
    m_underView.BringSubviewToFront(&m_closeButton);
    m_underViewHidden = false;
    m_player->Play();
    // With a start position of 30, a player still at 0 is moved to 30, while one at 31 is left
    // where it is.
    if (m_player->GetCurrentPlaybackTime() < m_startPositionSeconds)
        m_player->SetCurrentPlaybackTime(m_startPositionSeconds);
    showExtraLayers();
    if (supportExtraButton())
    {
        m_tapGes->AttachTo(&playerView);
        showExtraButtons();
    }
    // The flag is cleared when playMovieAtURL builds a player, so the start is announced at most
    // once for each player, however often the load state changes.
    if (!m_playingStartedCallbackCalled && m_observer != nullptr)
    {
        m_playingStartedCallbackCalled = true;
        m_observer->announceStart();
    }
}

void QLVideoPlayerDelegate::checkLoadStateTimeout()
{
    if (!m_player)
        return;
    const int state = m_player->GetLoadState();
    // Playable data counts as a living stream even if it cannot play through yet. In that case
    // checkLoadState returns without starting, and since this timer runs once, the start then
    // waits for the next load report.
    if (state & (mediaplayer::kLoadStatePlaythroughOK | mediaplayer::kLoadStatePlayable))
    {
        checkLoadState();
        return;
    }
    // The first timeout, after 20 s, raises the count from 0 to 1 and loads again with the 40 s
    // limit. The second finds 1 and gives up, about 60 s after the request.
    if (m_playbackRetries < 1)
    {
        ++m_playbackRetries;
        stopObserving();
        // m_path is passed by reference and assigned to itself in there, which std::string allows.
        playMovieAtURL(m_path, m_observer, m_enableUserControl, m_startPositionSeconds);
        return;
    }
    stopObserving();
    float seconds = 0.0f;
    float duration = 0.0f;
    // The observer is off by now, so this pause is not announced as one.
    m_player->Pause();
    releasePlayer(seconds, duration);
    if (m_observer != nullptr)
        m_observer->announceFinish(VideoPlayerListener::NoNetwork, seconds, duration);
}

void QLVideoPlayerDelegate::PlaybackStateChanged(mediaplayer::MoviePlayer&)
{
    // The platform posts this change; it is handled at the next pump, after the call that made it.
    std::weak_ptr<QLVideoPlayerDelegate*> self = m_self;
    lang::event::post(lang::event::processEvent, std::function<void()>([self]() {
                          if (std::shared_ptr<QLVideoPlayerDelegate*> controller = self.lock())
                              (*controller)->moviePlaybackStateDidChange();
                      }));
}

void QLVideoPlayerDelegate::moviePlaybackStateDidChange()
{
    if (!m_player)
        return;
    // This is the state at the time of the pump, not at the change: a quick pause and resume can
    // post two calls that both find the movie playing.
    const mediaplayer::PlaybackState state = m_player->GetPlaybackState();
    if (state == mediaplayer::kPlaybackStatePlaying)
        m_cuePointTimer.start(CuePointInterval, true);
    else
        m_cuePointTimer.stop();
    const float seconds = static_cast<float>(m_player->GetCurrentPlaybackTime());
    if (state == mediaplayer::kPlaybackStatePaused)
    {
        // Pausing cancels the buttons' timers; the playing branch below starts them again.
        for (const std::unique_ptr<ExtraButton>& button : m_extraButtons)
            button->cancelTimer();
        if (m_observer != nullptr)
            m_observer->announcePause(seconds);
    }
    else if (state == mediaplayer::kPlaybackStatePlaying)
    {
        // A button shown a moment ago keeps its first, longer timer.
        for (const std::unique_ptr<ExtraButton>& button : m_extraButtons)
            if (!button->timerRunning())
                button->startTimer();
        if (m_observer != nullptr)
            m_observer->announceResume(seconds);
    }
}

// No cue is compared here: the observer gets the current position at each tick.
void QLVideoPlayerDelegate::checkCuePoints()
{
    if (m_observer != nullptr)
        m_observer->announcePlay(m_player ? static_cast<float>(m_player->GetCurrentPlaybackTime()) : 0.0f);
}

void QLVideoPlayerDelegate::PlaybackDidFinish(mediaplayer::MoviePlayer&, mediaplayer::FinishReason reason,
                                              const mediaplayer::PlaybackError* error)
{
    m_indicatorAnimating = false;
    // Removed before Pause() below, so the end of a movie is not followed by a pause announcement.
    stopObserving();
    float seconds = 0.0f;
    float duration = 0.0f;
    if (m_player)
        m_player->Pause();
    releasePlayer(seconds, duration);
    if (m_observer == nullptr)
        return;
    // An error is NoNetwork only if its domain and code both say so; any other error, or one
    // without details, is Failed. Leaving by the player's own controls gives UserExited, and the
    // remaining reasons count as Ended.
    int finish = VideoPlayerListener::Ended;
    if (reason == mediaplayer::kFinishReasonPlaybackError)
        finish = error != nullptr && error->domain == mediaplayer::kMediaPlayerErrorDomain &&
                         error->code == mediaplayer::kErrorNotConnected
                     ? VideoPlayerListener::NoNetwork
                     : VideoPlayerListener::Failed;
    else if (reason == mediaplayer::kFinishReasonUserExited)
        finish = VideoPlayerListener::UserExited;
    // Comes last, when m_player is already empty, so an observer that starts another movie from
    // this call does not have it torn down by the cleanup.
    m_observer->announceFinish(finish, seconds, duration);
}

void QLVideoPlayerDelegate::releasePlayer(float& seconds, float& duration)
{
    seconds = 0.0f;
    duration = 0.0f;
    if (!m_player)
        return;
    // Both times must be read before the player is given up; callers pass them on to
    // announceFinish.
    seconds = static_cast<float>(m_player->GetCurrentPlaybackTime());
    duration = static_cast<float>(m_player->GetDuration());
    m_player->SetObserver(nullptr);
    m_player->GetView().RemoveFromSuperview();
    // The recognizer outlives each player, so it is taken off the view that is about to go.
    m_tapGes->AttachTo(nullptr);
    // The player may be reporting from inside its own call: let it go after that call.
    std::shared_ptr<mediaplayer::MoviePlayer> finished(m_player.release());
    lang::event::post(lang::event::processEvent, std::function<void()>([finished]() {}));
}

// The observer is not told here: it hears of the pause through PlaybackStateChanged, on a later
// pump. The same goes for resume().
void QLVideoPlayerDelegate::pause()
{
    if (m_player)
        m_player->Pause();
}

void QLVideoPlayerDelegate::resume()
{
    if (m_player)
        m_player->Play();
}

bool QLVideoPlayerDelegate::isPaused() const
{
    return m_player && m_player->GetPlaybackState() == mediaplayer::kPlaybackStatePaused;
}

void QLVideoPlayerDelegate::showThePlayer()
{
    if (m_underView.GetSuperview() == nullptr)
    {
        if (uikit::View* root = rootView())
            root->AddSubview(&m_underView);
        if (uikit::ViewController* controller = rootViewController())
            controller->SetWantsFullScreenLayout(true);
    }
    // Otherwise the completion of a hide still running would take the view off the root after it
    // was shown. The colour and opacity that hiding removes are put back below.
    m_hideAnimation.cancel();
    m_underView.SetBackgroundColor(kBackingColor);
    m_underView.SetModal(true);
    m_backKey.SetActive(true);
    m_underView.SetAlpha(1.0);
    if (uikit::View* superview = m_underView.GetSuperview())
        superview->BringSubviewToFront(&m_underView);
    m_underViewHidden = false;
}

void QLVideoPlayerDelegate::hideThePlayer()
{
    // A second call during the animation would save the shrinking frame as the one to restore. The
    // flag starts true, so hiding before the first show does nothing.
    if (m_underViewHidden)
        return;
    m_underViewHidden = true;
    m_underView.SetModal(false);
    m_backKey.SetActive(false);
    // The player's picture has gone already: without its colour the backing leaves what was under
    // the video in sight at once, and only its controls shrink away.
    m_underView.SetBackgroundColor(uikit::Color::Clear());
    const uikit::Rect frame = m_underView.GetFrame();
    const uikit::Point center = m_underView.GetCenter();
    // Shrinks to one point around the centre: a 320 by 480 view at the origin ends at 159.5,
    // 239.5. The saved frame is put back once the view is off the root, so the next show starts at
    // full size.
    m_hideAnimation.animate(&m_underView, 0.3f, 0.0, uikit::Rect{center.x - 0.5, center.y - 0.5, 1.0, 1.0},
                            [this, frame]() {
                                m_underView.RemoveFromSuperview();
                                m_underView.SetFrame(frame);
                            });
}

// Tears down without telling the observer; closeButtonClicked adds the announcement.
void QLVideoPlayerDelegate::closePlayer()
{
    stopPlayerTimers();
    stopObserving();
    deallocPlayer();
    hideThePlayer();
}

void QLVideoPlayerDelegate::closeButtonClicked()
{
    closePlayer();
    if (m_observer != nullptr)
        m_observer->announceClose();
}

// Unlike closePlayer, this leaves the backing view on screen and reports a finish with the
// position reached.
void QLVideoPlayerDelegate::closeVideo()
{
    m_indicatorAnimating = false;
    stopPlayerTimers();
    stopObserving();
    float seconds = 0.0f;
    float duration = 0.0f;
    releasePlayer(seconds, duration);
    if (m_observer != nullptr)
        m_observer->announceFinish(VideoPlayerListener::UserExited, seconds, duration);
}

void QLVideoPlayerDelegate::deallocPlayer()
{
    if (!m_player)
        return;
    m_player->SetInitialPlaybackTime(-1.0);
    // Must come before Stop(), or the observer could be told of a finish that was never one.
    m_player->SetObserver(nullptr);
    m_player->Stop();
    float seconds = 0.0f;
    float duration = 0.0f;
    releasePlayer(seconds, duration);
}

void QLVideoPlayerDelegate::stopPlayerTimers()
{
    m_cuePointTimer.stop();
    m_checkLoadingStatusTimeout.stop();
}

void QLVideoPlayerDelegate::stopObserving()
{
    if (m_player)
        m_player->SetObserver(nullptr);
}

void QLVideoPlayerDelegate::addExtraButtonWithIdentifier(const std::string& identifier, const std::string& image,
                                                         int position)
{
    std::unique_ptr<ExtraButton> button(new ExtraButton(identifier, image, position, m_underView.GetBounds()));
    // The raw pointer stays good when the vector grows, because only the owning pointers move. The
    // closure belongs to the button it points to.
    ExtraButton* pressed = button.get();
    button->AddTarget(uikit::kControlEventTouchUpInside, [this, pressed]() { onButtonPressed(pressed); });
    m_extraButtons.push_back(std::move(button));
}

// The text argument is not used.
void QLVideoPlayerDelegate::addExtraLayer(const std::string& image, const std::string&, int position, float seconds)
{
    m_extraLayers.emplace_back(new ExtraLayer(image, position, seconds, m_underView.GetBounds()));
}

// Needs a player, as showExtraButtons does; checkLoadState has tested for one before calling
// either.
void QLVideoPlayerDelegate::showExtraLayers()
{
    for (const std::unique_ptr<ExtraLayer>& layer : m_extraLayers)
    {
        m_player->GetView().AddSubview(layer.get());
        layer->setVisibility(1, true);
    }
}

void QLVideoPlayerDelegate::showExtraButtons()
{
    for (const std::unique_ptr<ExtraButton>& button : m_extraButtons)
    {
        m_player->GetView().AddSubview(button.get());
        button->setVisibility(1, true);
    }
}

void QLVideoPlayerDelegate::onButtonPressed(ExtraButton* button)
{
    if (m_observer != nullptr)
        m_observer->announceButtonPress(button->buttonId());
}

void QLVideoPlayerDelegate::onTap()
{
    // Without a player this is false, so the buttons still switch but are told that nothing is
    // playing.
    const bool playing = m_player && m_player->GetPlaybackState() == mediaplayer::kPlaybackStatePlaying;
    for (const std::unique_ptr<ExtraButton>& button : m_extraButtons)
        button->switchVisibilityWithTimer(playing);
}

}
