// Drives each platform service of the client framework through its layer, on
// the framework's event pump with a fixed clock of 0.1 s a pump: an alert
// answered, a page from a loopback server whose script calls native code and
// is answered, a play list of three with a cue point, the leaderboard shown
// and closed, and a location fix entering a region. The tour runs twice; the
// program prints the listeners' log and fails when the two runs differ.
//
//   quillon_platform_tour            headless, the alert answered by script
//   quillon_platform_tour --window   on a display: the alert is a real message
//                                    box and the button pressed is reported

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GameKit/LeaderboardViewController.h"
#include "Platform/Location/LocationManager.h"
#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/SDLBackend.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"
#include "Platform/WebPage/PageView.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/AlertBox.h"
#include "Quillon/source/pf/GameCenterDelegate.h"
#include "Quillon/source/pf/Location.h"
#include "Quillon/source/pf/LocationManager.h"
#include "Quillon/source/pf/VideoPlayer.h"
#include "Quillon/source/pf/WebView.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"

namespace
{

using Log = std::vector<std::string>;

const float kPumpSeconds = 0.1f;

// Five pumps move the framework's clock by half a second, whatever the real time taken.
void pump(int times = 1)
{
    for (int i = 0; i < times; ++i)
        lang::event::process(kPumpSeconds);
}

class QuietDelegate : public uikit::ApplicationDelegate
{
public:
    bool DidFinishLaunching(uikit::Application&) override { return true; }
};

// An application with a key window and its root controller, on a backend.
struct Host
{
    explicit Host(uikit::Backend& backend)
        : application(backend, delegate), window(uikit::Screen::Main().GetBounds()),
          rootView(uikit::Screen::Main().GetBounds())
    {
        rootController.SetView(&rootView);
        window.SetRootViewController(&rootController);
        window.SetHidden(false);
        application.SetKeyWindow(&window);
    }

    // Members are built in the order declared here: application takes the delegate in its
    // constructor, so delegate has to stay first. Destruction runs the other way, so the delegate
    // also outlives the application.
    QuietDelegate delegate;
    uikit::Application application;
    uikit::Window window;
    uikit::ViewController rootController;
    uikit::View rootView;
};

// Like the other listeners here, it keeps a reference to the caller's log, which therefore has to
// outlive it. All of them append to the same log, so the order between services is part of what
// the two runs compare.
struct AlertLog : pf::AlertBoxListener
{
    explicit AlertLog(Log& log) : log(log) {}
    void onButtonClicked(pf::AlertBox*, int result) override { log.push_back("alert result " + std::to_string(result)); }
    Log& log;
};

struct PageLog : pf::WebViewListener
{
    explicit PageLog(Log& log) : log(log) {}
    void onPageLoaded(bool loaded, const std::string& title, pf::WebView*) override
    {
        log.push_back(std::string(loaded ? "page loaded " : "page failed ") + title);
    }
    // Each address put to this listener is refused.
    int shouldOpenUrl(const std::string&, pf::WebView*) override { return DoNotLoad; }
    void onJavaScriptCall(const std::string& message, pf::WebView* view) override
    {
        log.push_back("page calls native: " + message);
        // Answers from inside the callback, which sends a second script into the page while its
        // call is still being handled. For a message m the script is answer('m received').
        view->executeJavaScript("answer('" + message + " received')");
    }
    Log& log;
};

struct VideoLog : pf::VideoPlayerListener
{
    explicit VideoLog(Log& log) : log(log) {}
    void onVideoLoading(pf::VideoPlayer*, const pf::VideoPlayerPlayListItem& item) override { add("loading " + item.url); }
    void onVideoStarted(pf::VideoPlayer*, const pf::VideoPlayerPlayListItem& item) override { add("started " + item.url); }
    void onVideoClosed(pf::VideoPlayer*) override { add("closed"); }
    void onVideoPaused(pf::VideoPlayer*, float) override { add("paused"); }
    void onVideoResumed(pf::VideoPlayer*, float) override { add("resumed"); }
    // Position and duration are left out of the log; the reason alone tells how the item ended.
    void onVideoFinished(pf::VideoPlayer*, const pf::VideoPlayerPlayListItem& item, int reason, float, float) override
    {
        add("finished " + item.url + " reason " + std::to_string(reason));
    }
    void onPlayListFinished(pf::VideoPlayer*, const std::vector<pf::VideoPlayerPlayListItem>& list) override
    {
        add("play list of " + std::to_string(list.size()) + " finished");
    }
    void onExtraButtonPressed(pf::VideoPlayer*, const std::string& identifier) override { add("button " + identifier); }
    void onCuePointsReached(pf::VideoPlayer*, const std::vector<CuePoint>& cuePoints) override
    {
        for (const CuePoint& cuePoint : cuePoints)
            add("cue point " + cuePoint.name);
    }
    // The shared prefix keeps lines such as "closed" apart from the leaderboard's in the common
    // log.
    void add(const std::string& line) { log.push_back("video " + line); }
    Log& log;
};

struct ScreenLog : pf::GameCenterListener
{
    explicit ScreenLog(Log& log) : log(log) {}
    void onGameCenterViewShown() override { log.push_back("leaderboard shown"); }
    void onGameCenterViewClosed() override { log.push_back("leaderboard closed"); }
    Log& log;
};

struct PlaceLog : pf::LocationListener
{
    explicit PlaceLog(Log& log) : log(log) {}
    void onLocationAccessDenied() override { log.push_back("location denied"); }
    void onLocationUpdated(const pf::GeoCoordinate& at) override
    {
        char text[64];
        // Four decimals keep the 0.0001 degree steps used in tourLocation visible, and snprintf
        // cuts the text at the buffer's size if it should be longer.
        std::snprintf(text, sizeof text, "location %.4f, %.4f", at.latitude, at.longitude);
        log.push_back(text);
    }
    void onRegionEntered(const pf::Region& region) override { log.push_back("entered region " + std::to_string(region.identifier)); }
    void onRegionExited(const pf::Region& region) override { log.push_back("left region " + std::to_string(region.identifier)); }
    Log& log;
};

// A null headless means a real message box that waits for the user. Otherwise the answer is queued
// before the box is shown, so that it is there when the box asks. The pump comes while box and
// listener are still alive, because the result is reported to both.
void tourAlert(uikit::HeadlessBackend* headless, Log& log)
{
    AlertLog listener(log);
    pf::AlertBox box;
    if (headless != nullptr)
        headless->QueueMessageBoxAnswer(1);
    box.show("Platform tour", "Go on with the tour?", pf::AlertBox::YesNo, &listener);
    pump();
}

void tourWebView(Log& log)
{
    testsupport::LoopbackServer server;
    // The route has to exist before loadUrl asks for it. The server is local to this function, so
    // it lives longer than the view that reads from it.
    server.route("GET", "/tour", {testsupport::LoopbackReply::text(
                                     200, "<html><title>Tour page</title><script>callNativeFunction('hello%20native');"
                                          "</script></html>")});
    PageLog listener(log);
    pf::WebView view(0, 0, 640, 960, false);
    view.setListener(&listener);
    view.loadUrl(server.url("/tour"));
    pump();
    // Page views are listed in the order they were made, so the last one belongs to the view
    // created above.
    webpage::PageView& page = *webpage::PageView::GetAllPageViews().back();
    // The page's script runs: its call arrives as the hidden frame's navigation.
    page.Navigate("js-call:hello%20native", webpage::kNavigationTypeOther);
    // PageLog answers the call with a script of its own, so the last script evaluated shows that
    // the answer got back to the page.
    log.push_back("page evaluated: " + page.GetEvaluatedScripts().back());
    view.show();
    pump(5);
}

void tourVideo(Log& log)
{
    VideoLog listener(log);
    pf::VideoPlayer player;
    player.addListener(&listener);
    // The movies last 2.0 s and move in steps of 0.5 s, so the cue point at 1.0 s falls on the
    // second step, well before the end.
    player.setCuePoints({{"halfway", "marker", 1.0f}});
    player.setPlayList({{"http://videos.test/one.mp4", 2, 0.0f},
                        {"http://videos.test/two.mp4", 2, 0.0f},
                        {"http://videos.test/three.mp4", 0, 0.0f}});
    player.play();
    for (int item = 0; item < 3; ++item)
    {
        // Looked up again in each round, because the next item has a player of its own and the
        // newest is last in the list.
        mediaplayer::MoviePlayer& movie = *mediaplayer::MoviePlayer::GetAllPlayers().back();
        movie.SetDuration(2.0);
        // Both flags are needed: a movie that is merely playable does not start.
        movie.SetLoadState(mediaplayer::kLoadStatePlayable | mediaplayer::kLoadStatePlaythroughOK);
        pump();
        for (int step = 0; step < 4; ++step)
        {
            // The movie's time is moved by hand and is separate from the pump's clock. Four steps
            // reach 2.0 s, the end of the item; the pump that follows the fourth step is the one
            // after the loop.
            movie.AdvanceTime(0.5);
            if (step < 3)
                pump();
        }
        pump();
    }
}

void tourLeaderboard(Log& log)
{
    ScreenLog listener(log);
    pf::GameCenterDelegate delegate(&listener);
    delegate.showLeaderboard();
    pump();
    // The screen is found through the key window that Host has set up. The cast gives null both
    // when nothing is presented and when it is some other controller; the scope and the close are
    // then missing from the log.
    if (auto* screen = dynamic_cast<gamekit::LeaderboardViewController*>(
            uikit::Application::Shared()->GetKeyWindow()->GetRootViewController()->GetPresentedViewController()))
    {
        log.push_back("leaderboard scope " + std::to_string(screen->GetTimeScope()));
        screen->Done();
    }
    // Lets the close be handled before delegate and listener go out of scope.
    pump();
}

void tourLocation(Log& log)
{
    PlaceLog listener(log);
    pf::Location location(1.0f, pf::Location::Best);
    location.addListener(&listener);
    location.startUpdating();
    location.startMonitoringForRegions({pf::Region{7, pf::GeoCoordinate{60.1699, 24.9384}, 200}});
    // The variable named location does not hide the namespace here: a name followed by :: is
    // looked up among namespaces and types only.
    location::Location fix;
    fix.latitude = 60.1700;
    fix.longitude = 24.9385;
    // The fix is about 11 m north and 6 m east of the region's centre, well within its 200 m. It
    // comes after both start calls, so it counts as a position and as an entry.
    location.getManager()->platformManager().DeliverFix(fix);
    pump();
    location.stopMonitoringAllRegions();
    location.stopUpdating();
}

// Log and host are new for each run, so that the second run starts as the first did. The host is
// gone when this returns, before the caller stops the backend.
Log runTour(uikit::Backend& backend, uikit::HeadlessBackend* headless)
{
    Log log;
    Host host(backend);
    // Sends the page views' reports through the event pump, so they arrive during pump() and in a
    // repeatable order rather than whenever a load happens to finish.
    webpage::PageView::SetPoster([](std::function<void()> report) {
        lang::event::post(lang::event::processEvent, std::function<void()>(std::move(report)));
    });
    tourAlert(headless, log);
    tourWebView(log);
    tourVideo(log);
    tourLeaderboard(log);
    tourLocation(log);
    // One more second for events still waiting, while the host and the poster are in place. The
    // poster is static and is taken out afterwards.
    pump(10);
    webpage::PageView::SetPoster(nullptr);
    return log;
}

int runWindowed()
{
    uikit::SDLBackend backend;
    std::string error;
    if (!backend.Start(error))
    {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    Log log;
    {
        // The inner block destroys the host before the backend it runs on is stopped.
        Host host(backend);
        tourAlert(nullptr, log);
    }
    backend.Stop();
    for (const std::string& line : log)
        std::printf("%s\n", line.c_str());
    // An empty log means no button was reported, which counts as a failure.
    return log.empty() ? 1 : 0;
}

}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--window") == 0)
        return runWindowed();

    uikit::HeadlessBackend::Options options;
    options.virtualTime = true;
    options.handleSignals = false;
    uikit::HeadlessBackend backend(options);
    std::string error;
    if (!backend.Start(error))
    {
        std::fprintf(stderr, "headless backend: %s\n", error.c_str());
        return 1;
    }
    const Log first = runTour(backend, &backend);
    const Log second = runTour(backend, &backend);
    backend.Stop();
    for (const std::string& line : first)
        std::printf("%s\n", line.c_str());
    const bool same = first == second;
    std::printf("%s: %zu listener calls, the second run %s\n", same ? "passed" : "FAILED", first.size(),
                same ? "the same" : "different");
    // Two equal logs are not enough: if both are empty, no service reported anything, and the exit
    // status is 1.
    return same && !first.empty() ? 0 : 1;
}
