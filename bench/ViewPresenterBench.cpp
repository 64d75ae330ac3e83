// What the view presenter costs the player's frame, in headless players forked before anything
// starts (fixed-delta mode, the machine driving): each repetition asks the players of a benchmark
// in turn for short blocks of frames, so that all meet the same load on the machine. A worker times
// its main thread's CPU time over each block and its wall time (the software renderer's threads
// draw on their own; the wall time holds what they add before the next frame can start). Run
// pinned to two cores (taskset -c 0,1): the wall times are the aims'.
//
// BM_ViewPresenterFrameInterleaved, on the demo's contraption level: the presenter switched off, as
// the player was before views were drawn; on with no view over the game; and a login-like screen
// over the game (the screen dimmed, a panel with a rounded border, a logo, a title, two text fields,
// the first focused with its caret, two buttons and a turning activity indicator). Counters per
// frame: "off_cpu_us", "none_cpu_us", "login_cpu_us", the wall times, "none_ratio" (no view
// against switched off; aim: no cost, 1.0 within the noise) and "login_ratio" (against no view).
//
// BM_ClientScreensFrameInterleaved, on the game's main menu with the cloud fake (each player a
// server of its own, as scripts/run.sh --cloud runs it): the menu alone; the cloud client's login
// views over it (Account); the video channel's page over it (Channel); and the channel's video
// playing over the page (a title of the page). Counters: each side's CPU and wall time a frame
// ("menu_wall_us", "login_wall_us", "page_wall_us", "video_wall_us") and the wall times against the
// menu's ("login_ratio": aim at most 1.5; "page_ratio"; "video_ratio": aim at most 2).
//
// BM_CoveringScreensFrameInterleaved: the channel's page and its video (a full-screen video view,
// as the rewarded video's is), each beside the same screen drawn over nothing: a player whose
// shell says every frame is hidden, so that the game's frame under the views is never drawn.
// Counters: "page_wall_us" and "page_alone_wall_us", "video_wall_us" and "video_alone_wall_us",
// and "page_over_alone" and "video_over_alone", the wall times against those over nothing (aim:
// at most 1.2: a frame the views hide is not drawn).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/PlayerStart/PlayerCloudParts.h"
#include "Classes/ShellServicesLinux.h"
#include "Classes/UI/ViewPresenter.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/UIKit/ActivityIndicatorView.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/ImageView.h"
#include "Game/Services/SvcGlobals.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/ModalViews.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/Window.h"
#include "Runtime/Player/ShellServices.h"
#include "bench/FrameWorkers.h"
#include "tools/CloudServer/CloudServer.h"

namespace
{
using frameworkers::SideTotals;
using frameworkers::Worker;

// The level frame benchmark's lead-in: the machine built and driving.
const frameworkers::LeadIn kLeadIn = frameworkers::MachineDrivingLeadIn();
constexpr int kBlocksPerRepetition = 6;
constexpr int kFramesPerBlock = 9;

// A login screen as the cloud client's looks, over the main view.
struct LoginScreen
{
    explicit LoginScreen(uikit::View& main)
        : dim(main.GetBounds()), panel(uikit::Rect{280, 120, 400, 360}), logo(uikit::Rect{168, 20, 64, 64}),
          title(uikit::Rect{20, 96, 360, 30}), email(uikit::Rect{40, 140, 320, 40}), password(uikit::Rect{40, 190, 320, 40}),
          signIn(uikit::Rect{40, 250, 150, 44}), guest(uikit::Rect{210, 250, 150, 44}),
          spinner(uikit::kActivityIndicatorStyleGray)
    {
        dim.SetBackgroundColor(uikit::Color{0, 0, 0, 0.4});
        panel.SetBackgroundColor(uikit::Color::White());
        panel.GetLayer().SetCornerRadius(14);
        panel.GetLayer().SetBorderWidth(2);
        panel.GetLayer().SetBorderColor(uikit::Color{0.2, 0.4, 0.8, 1});
        std::vector<uint8_t> pixels(64 * 64 * 4, 200);
        logo.SetImage(std::make_shared<uikit::Image>(64, 64, pixels));
        title.SetText("Sign in to play with your friends");
        title.SetTextAlignment(uikit::kTextAlignmentCenter);
        email.SetPlaceholder("E-mail");
        email.SetText("player@example.com");
        password.SetPlaceholder("Password");
        password.SetSecureTextEntry(true);
        for (uikit::Button* button : {&signIn, &guest})
        {
            button->SetBackgroundColor(uikit::Color{0.1, 0.5, 0.9, 1});
            button->GetLayer().SetCornerRadius(8);
        }
        signIn.SetTitle("Sign in", uikit::kControlStateNormal);
        guest.SetTitle("Play as a guest", uikit::kControlStateNormal);
        spinner.SetFrame(uikit::Rect{180, 310, 40, 40});
        spinner.StartAnimating();
        for (uikit::View* part : std::vector<uikit::View*>{&logo, &title, &email, &password, &signIn, &guest, &spinner})
            panel.AddSubview(part);
        dim.AddSubview(&panel);
        main.AddSubview(&dim);
        email.BecomeFirstResponder();
    }

    uikit::View dim;
    uikit::View panel;
    uikit::ImageView logo;
    uikit::Label title;
    uikit::TextField email;
    uikit::TextField password;
    uikit::Button signIn;
    uikit::Button guest;
    uikit::ActivityIndicatorView spinner;
};

std::shared_ptr<void> SwitchPresenterOff(demolevelshell::DemoShell&)
{
    ViewPresenter::Instance().SetEnabled(false);
    return nullptr;
}

std::shared_ptr<void> ShowLoginScreen(demolevelshell::DemoShell&)
{
    uikit::View* main = GetMainView();
    return main != nullptr ? std::make_shared<LoginScreen>(*main) : nullptr;
}

// The game's main menu with the cloud fake: the daily calendar that a first start opens is collected
// and closed (the server's day fixed at 2025-12-31 22:30 UTC), then the menu stands.
constexpr int kMenuLeadInFrames = 345;
constexpr int64_t kServerTime = 1767220200;
// The menu's Account and Channel buttons, the channel page's first title (window points).
constexpr double kAccountX = 260, kAccountY = 54, kChannelX = 480, kChannelY = 496, kTitleX = 650, kTitleY = 189;
// How long a screen may take to come over the loopback network (frames).
constexpr int kMostWait = 1500;

// The server a worker's player talks to, made in the worker before its player starts, with the
// cloud client's parts the player installs; the channel's videos play for longer than the benchmark
// runs.
std::shared_ptr<void> StartCloudServer()
{
    InstallPlayerCloudParts();
    auto server = std::make_shared<cloudserver::CloudServer>(0);
    std::string error;
    if (!server->SeedFromFile(DEMO_CLOUD_SEED, error) ||
        !server->Seed("{\"time\": " + std::to_string(kServerTime) + R"(, "videos": {"v1.mp4": {"seconds": 30, "width": 320, "height": 180}}})", error))
        std::fprintf(stderr, "the cloud fake's seed: %s\n", error.c_str());
    Game::SvcGlobals::SetProgramServerAddress(server->Url());
    return server;
}

// The compiled game laid out as scripts/run.sh lays it out: the bundle's settings and the client
// views' layouts, texts and images.
void LayOutGameBundle(const std::string& bundle)
{
    const std::filesystem::path demo = std::filesystem::path(GAME_DESCRIPTION).parent_path();
    std::error_code ignored;
    std::filesystem::copy_file(demo / "Info.json", std::filesystem::path(bundle) / "Info.json", ignored);
    std::filesystem::copy(CLIENT_VIEWS_BUNDLE, std::filesystem::path(bundle) / "vantordata",
                          std::filesystem::copy_options::recursive, ignored);
}

frameworkers::LeadIn MenuLeadIn(std::vector<demolevelshell::Tap> more = {})
{
    frameworkers::LeadIn leadIn;
    leadIn.frames = kMenuLeadInFrames + 1;
    leadIn.taps = {{150, 480, 544}, {330, 896, 544}};
    leadIn.taps.insert(leadIn.taps.end(), more.begin(), more.end());
    leadIn.description = GAME_DESCRIPTION;
    leadIn.before = &StartCloudServer;
    leadIn.layOut = &LayOutGameBundle;
    return leadIn;
}

// The largest share of the screen one picture of the key window's views covers.
double LargestPictureShare(uikit::View& view, double screen)
{
    double largest = 0.0;
    if (view.IsHidden())
        return largest;
    if (view.GetLayer().GetContents() != nullptr)
        largest = view.GetBounds().width * view.GetBounds().height / screen;
    for (uikit::View* subview : view.GetSubviews())
        largest = std::max(largest, LargestPictureShare(*subview, screen));
    return largest;
}

// Frames until the screen is up; a worker whose screen never came stops.
std::shared_ptr<void> WaitFor(demolevelshell::DemoShell& shell, const char* what, const std::function<bool()>& up)
{
    for (int frame = 0; frame < kMostWait && shell.IsRunning(); ++frame)
    {
        if (up())
            return nullptr;
        shell.PresentOneFrame();
    }
    std::fprintf(stderr, "%s did not come up\n", what);
    _exit(1);
}

bool PageShows()
{
    uikit::View* main = GetMainView();
    uikit::Window* window = main != nullptr ? main->GetWindow() : nullptr;
    return window != nullptr && LargestPictureShare(*window, window->GetBounds().width * window->GetBounds().height) > 0.5;
}

std::shared_ptr<void> WaitForLoginViews(demolevelshell::DemoShell& shell)
{
    return WaitFor(shell, "the login views", [] { return uikit::KeyWindowShowsModalView(); });
}

// The run loop's clock: the screens fade in over it.
double Now() { return uikit::Application::Shared()->GetRunLoop().Now(); }

std::shared_ptr<void> WaitForChannelPage(demolevelshell::DemoShell& shell)
{
    WaitFor(shell, "the channel page", [] { return PageShows() && !uikit::KeyWindowShowsModalView(); });
    // Faded in.
    const double shown = Now();
    return WaitFor(shell, "the channel page's fade", [shown] { return Now() > shown + 2.0; });
}

// The shell as the player installs it, but every frame hidden: the game under the views is never
// drawn (the frame's logic runs on).
class NothingUnderViews : public ShellServicesLinux
{
public:
    bool IsFrameHidden() override { return true; }
};

std::shared_ptr<void> DrawNothingUnderViews()
{
    auto shell = std::make_shared<NothingUnderViews>();
    SetShellServices(shell.get());
    return shell;
}

std::shared_ptr<void> PlayChannelVideo(demolevelshell::DemoShell& shell)
{
    WaitForChannelPage(shell);
    // A few frames more, for the page's list to be laid out.
    for (int frame = 0; frame < 20; ++frame)
        shell.PresentOneFrame();
    shell.Touch(1, kTitleX, kTitleY, uikit::kTouchPhaseBegan);
    shell.PresentOneFrame();
    shell.Touch(1, kTitleX, kTitleY, uikit::kTouchPhaseEnded);
    WaitFor(shell, "the channel's video", [] { return uikit::KeyWindowShowsModalView() && PageShows(); });
    // Its first pictures decoded and shown.
    for (int frame = 0; frame < 20; ++frame)
        shell.PresentOneFrame();
    return nullptr;
}

struct Workers
{
    Worker off{kLeadIn, &SwitchPresenterOff};
    Worker none{kLeadIn, nullptr};
    Worker login{kLeadIn, &ShowLoginScreen};
    Worker menu{MenuLeadIn(), nullptr};
    Worker loginViews{MenuLeadIn({{kMenuLeadInFrames, kAccountX, kAccountY}}), &WaitForLoginViews};
    Worker page{MenuLeadIn({{kMenuLeadInFrames, kChannelX, kChannelY}}), &WaitForChannelPage};
    Worker video{MenuLeadIn({{kMenuLeadInFrames, kChannelX, kChannelY}}), &PlayChannelVideo};
    Worker pageAlone{MenuLeadIn({{kMenuLeadInFrames, kChannelX, kChannelY}}), [](demolevelshell::DemoShell& shell) {
                         WaitForChannelPage(shell);
                         return DrawNothingUnderViews();
                     }};
    Worker videoAlone{MenuLeadIn({{kMenuLeadInFrames, kChannelX, kChannelY}}), [](demolevelshell::DemoShell& shell) {
                          PlayChannelVideo(shell);
                          return DrawNothingUnderViews();
                      }};
    bool ready = off.WaitUntilReady() && none.WaitUntilReady() && login.WaitUntilReady();
    bool clientReady = menu.WaitUntilReady() && loginViews.WaitUntilReady() && page.WaitUntilReady() && video.WaitUntilReady();
    bool coveringReady = pageAlone.WaitUntilReady() && videoAlone.WaitUntilReady();
};

std::unique_ptr<Workers>& GetWorkers()
{
    static std::unique_ptr<Workers> workers;
    return workers;
}

void BM_ViewPresenterFrameInterleaved(benchmark::State& state)
{
    Workers& workers = *GetWorkers();
    SideTotals off;
    SideTotals none;
    SideTotals login;
    if (!frameworkers::RunInterleavedRepetitions(state, workers.ready, {&workers.off, &workers.none, &workers.login},
                                                 {&off, &none, &login}, kBlocksPerRepetition, kFramesPerBlock))
        return;
    const double offCpu = off.CpuMicroseconds();
    const double noneCpu = none.CpuMicroseconds();
    const double loginCpu = login.CpuMicroseconds();
    state.counters["off_cpu_us"] = offCpu;
    state.counters["none_cpu_us"] = noneCpu;
    state.counters["login_cpu_us"] = loginCpu;
    state.counters["none_ratio"] = noneCpu / offCpu;
    state.counters["login_ratio"] = loginCpu / noneCpu;
    state.counters["off_wall_us"] = off.WallMicroseconds();
    state.counters["none_wall_us"] = none.WallMicroseconds();
    state.counters["login_wall_us"] = login.WallMicroseconds();
}

// Each side's CPU and wall time a frame, as "<name>_cpu_us" and "<name>_wall_us".
void ReportSides(benchmark::State& state, const std::vector<std::pair<const char*, SideTotals*>>& sides)
{
    for (const auto& [name, totals] : sides)
    {
        state.counters[std::string(name) + "_cpu_us"] = totals->CpuMicroseconds();
        state.counters[std::string(name) + "_wall_us"] = totals->WallMicroseconds();
    }
}

void BM_ClientScreensFrameInterleaved(benchmark::State& state)
{
    Workers& workers = *GetWorkers();
    SideTotals menu;
    SideTotals login;
    SideTotals page;
    SideTotals video;
    if (!frameworkers::RunInterleavedRepetitions(state, workers.clientReady,
                                                 {&workers.menu, &workers.loginViews, &workers.page, &workers.video},
                                                 {&menu, &login, &page, &video}, kBlocksPerRepetition, kFramesPerBlock))
        return;
    ReportSides(state, {{"menu", &menu}, {"login", &login}, {"page", &page}, {"video", &video}});
    for (const auto& [name, totals] : {std::pair{"login", &login}, std::pair{"page", &page}, std::pair{"video", &video}})
        state.counters[std::string(name) + "_ratio"] = totals->WallMicroseconds() / menu.WallMicroseconds();
}

void BM_CoveringScreensFrameInterleaved(benchmark::State& state)
{
    Workers& workers = *GetWorkers();
    SideTotals page;
    SideTotals pageAlone;
    SideTotals video;
    SideTotals videoAlone;
    if (!frameworkers::RunInterleavedRepetitions(state, workers.clientReady && workers.coveringReady,
                                                 {&workers.page, &workers.pageAlone, &workers.video, &workers.videoAlone},
                                                 {&page, &pageAlone, &video, &videoAlone}, kBlocksPerRepetition, kFramesPerBlock))
        return;
    ReportSides(state, {{"page", &page}, {"page_alone", &pageAlone}, {"video", &video}, {"video_alone", &videoAlone}});
    state.counters["page_over_alone"] = page.WallMicroseconds() / pageAlone.WallMicroseconds();
    state.counters["video_over_alone"] = video.WallMicroseconds() / videoAlone.WallMicroseconds();
}

// Wall time, one iteration a repetition: each block's frames are timed in the workers.
void Interleaved(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ComputeStatistics("min", frameworkers::Minimum)
        ->ReportAggregatesOnly(true);
}
}  // namespace

BENCHMARK(BM_ViewPresenterFrameInterleaved)->Apply(&Interleaved);
BENCHMARK(BM_ClientScreensFrameInterleaved)->Apply(&Interleaved);
BENCHMARK(BM_CoveringScreensFrameInterleaved)->Apply(&Interleaved);

int main(int argc, char** argv) { return frameworkers::RunBenchmarks(argc, argv, GetWorkers()); }
