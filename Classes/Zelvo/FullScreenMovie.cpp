/*
 * Plays one movie over the game's root view while the player is paused. InitAndPlay records the
 * context and its settings, pauses the player and queues the start on the main loop; the start
 * builds the movie player and a holder view around its picture. The end of playback, a touch on
 * the holder or a URL that cannot be played all lead to Finish, which takes the movie down and
 * lets the player run again. The shared state is g_Playing and g_Current.
 */
#include "Classes/Zelvo/FullScreenMovie.h"

#include "Classes/ShellState.h"
#include "Classes/UI/OrientationRules.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/MovieDrawingGLES.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/StatusBar.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/Video/AudioSession.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerState.h"

namespace fullscreenmovie_detail
{
// Stays true until the last line of Finish, while g_Current is cleared at its start, so during the
// teardown IsPlaying is true but CurrentPlayingContext is already null.
bool g_Playing = false;
std::shared_ptr<MoviePlayerContext> g_Current;

// The scheme of the URL in lower case, for the line about a URL that cannot be played; "" for none.
std::string SchemeOf(const std::string& url)
{
    // A scheme needs 1 to 32 characters before the first colon. "HTTP:" gives "http", while "1ab:"
    // gives "" because a scheme must start with a letter, and a plain path without a colon gives
    // "" too.
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 32)
        return std::string();
    std::string scheme;
    for (size_t i = 0; i < colon; ++i)
    {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return std::string();
        scheme += letter && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return scheme;
}

// The movie player takes movie files and streams, nothing else.
bool MoviePlayerTakes(const std::string& scheme)
{
    return scheme == "file" || scheme == "http" || scheme == "https";
}

// Without a main loop the task runs at once, so InitAndPlay fills in the context's settings before
// calling this.
void PerformOnMainLoop(std::function<void()> task)
{
    if (uikit::RunLoop* loop = uikit::GetMainRunLoop())
        loop->PerformAfterDelay(std::move(task), 0.0);
    else
        task();
}
}  // namespace fullscreenmovie_detail

using namespace fullscreenmovie_detail;

// ---- MovieHolderView ----

MovieHolderView::MovieHolderView(uikit::View* view, bool cancel) : movieView(view), cancelOnTouch(cancel)
{
    const uikit::View* root = GetRootView();
    const uikit::Rect bounds = root != nullptr ? root->GetBounds() : uikit::Rect();
    SetFrame(bounds);
    if (movieView != nullptr)
    {
        movieView->SetFrame(bounds);
        AddSubview(movieView);
    }
    SetBackgroundColor(uikit::Color::Clear());
}

// The movie's view belongs to the movie player, so it is taken out of this holder, not deleted.
// The superview test leaves it alone if it has since been moved elsewhere.
MovieHolderView::~MovieHolderView()
{
    if (movieView != nullptr && movieView->GetSuperview() == this)
        movieView->RemoveFromSuperview();
    RemoveFromSuperview();
}

void MovieHolderView::TouchesEnded(const uikit::TouchList&, const uikit::TouchEvent&)
{
    // Finish can destroy this very view, so nothing after the call may touch its members.
    if (cancelOnTouch)
        if (MoviePlayerContext* context = MoviePlayerContext::CurrentPlayingContext())
            context->Finish();
}

// ---- MoviePlayerContext ----

bool MoviePlayerContext::IsPlaying()
{
    return g_Playing;
}

MoviePlayerContext* MoviePlayerContext::CurrentPlayingContext()
{
    return g_Current.get();
}

std::shared_ptr<MoviePlayerContext> MoviePlayerContext::InitAndPlay(const std::string& url,
                                                                    uikit::Color backgroundColor,
                                                                    int movieControlMode, int scalingMode,
                                                                    bool cancelOnTouch)
{
    std::shared_ptr<MoviePlayerContext> context(new MoviePlayerContext());
    g_Playing = true;
    g_Current = context;
    SetPlayerPause(kPlayerPausedByShell);
    context->m_BackgroundColor = backgroundColor;
    context->m_MovieControlMode = movieControlMode;
    context->m_ScalingMode = scalingMode;
    context->m_CancelOnTouch = cancelOnTouch;
    // The start holds the context until it runs, as a delayed call holds its target.
    PerformOnMainLoop([context, url] { context->ActuallyStartTheMovie(url); });
    return context;
}

MoviePlayerContext::~MoviePlayerContext()
{
    if (m_MovieHolderView)
        Finish();
    // The route-change handler captures this as a raw pointer, so its registration must not
    // outlive the context.
    uikit::NotificationCenter::Default().RemoveObserver(this);
}

void MoviePlayerContext::ActuallyStartTheMovie(const std::string& url)
{
    const std::string scheme = SchemeOf(url);
    if (!MoviePlayerTakes(scheme))
    {
        // Left paused, the game would stand still with nothing on the screen.
        ErrorString("The movie player cannot play this URL (scheme \"" + scheme + "\"); the movie ends at once.");
        // No player or holder exists yet, so Finish here just drops the current context and lets
        // the game run on.
        Finish();
        return;
    }
    m_MoviePlayer = std::make_unique<mediaplayer::MoviePlayer>(url);
    m_MoviePlayer->GetBackgroundView().SetBackgroundColor(m_BackgroundColor);
    m_MoviePlayer->PrepareToPlay();
    // The platform's player starts by itself once prepared.
    m_MoviePlayer->Play();
    m_MoviePlayer->SetControlStyle(mediaplayer::ControlStyle(m_MovieControlMode));
    m_MoviePlayer->SetScalingMode(m_ScalingMode);
    m_MoviePlayer->SetObserver(this);
    if (GetShellState().systemVersionAtLeast60)
        uikit::NotificationCenter::Default().AddObserver(this, video::kAudioSessionRouteChangeNotification,
                                                         [this](const uikit::Notification&) { AudioRouteChanged(); });
    // Covers both the player's observer and the notification; Finish removes the two together,
    // even if the notification was not registered.
    m_Observing = true;
    m_MovieHolderView = std::make_unique<MovieHolderView>(&m_MoviePlayer->GetView(), m_CancelOnTouch);
    if (uikit::View* root = GetRootView())
        root->AddSubview(m_MovieHolderView.get());
}

void MoviePlayerContext::PlaybackDidFinish(mediaplayer::MoviePlayer&, mediaplayer::FinishReason,
                                           const mediaplayer::PlaybackError*)
{
    MoviePlayBackDidFinish();
}

void MoviePlayerContext::MoviePlayBackDidFinish()
{
    Finish();
    // Read from the bundle once and kept for later movies. The status bar is set after Finish,
    // which does not touch it itself.
    static const bool hidden = StatusBarHiddenFromInfo(uikit::Bundle::Main().GetInfoValue("UIStatusBarHidden"));
    uikit::SetStatusBarHidden(hidden, false);
}

// Calls Play again after a route change, so a movie halted by it goes on.
void MoviePlayerContext::AudioRouteChanged()
{
    if (m_MoviePlayer)
        m_MoviePlayer->Play();
}

void MoviePlayerContext::Finish()
{
    // The class's reference may be the last one.
    std::shared_ptr<MoviePlayerContext> keep = g_Current.get() == this ? g_Current : nullptr;
    // Cleared before the teardown, so whatever asks for the current context from here on gets null
    // and cannot start a second Finish through it.
    g_Current.reset();
    if (m_MoviePlayer)
    {
        if (m_Observing)
        {
            // Detached before Pause and Stop, so an end of playback reported by either does not
            // come back into Finish. The player object is stopped but kept, since
            // PlaybackDidFinish can bring control here from inside it.
            m_MoviePlayer->SetObserver(nullptr);
            uikit::NotificationCenter::Default().RemoveObserver(this);
        }
        m_Observing = false;
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
    }
    if (m_MovieHolderView)
    {
        m_MovieHolderView->RemoveFromSuperview();
        // The holder goes while the movie player still exists, because its destructor reaches into
        // the player's view.
        m_MovieHolderView.reset();
        EndFullScreenMovieDrawing();
    }
    SetPlayerPause(kPlayerRunning);
    g_Playing = false;
}

void StopFullScreenMovieIfPlaying()
{
    // With no current context, before a movie or once Finish has begun, this does nothing.
    if (MoviePlayerContext* context = MoviePlayerContext::CurrentPlayingContext())
        context->Stop();
}
