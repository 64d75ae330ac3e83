// What the view presenter costs the player's frame, in three headless players of the demo's
// contraption level forked before anything starts (fixed-delta mode, the same lead-in as the
// level frame benchmark, the machine driving): one with the presenter switched off, as the player
// was before views were drawn; one with the presenter on and no view over the game; one with a
// login-like screen over the game (the screen dimmed, a panel with a rounded border, a logo, a
// title, two text fields, the first focused with its caret, two buttons and a turning activity
// indicator). Each repetition asks the three in turn for short blocks of frames, so that all meet
// the same load on the machine. A worker times its main thread's CPU time over each block and its
// wall time (the software renderer's threads draw on their own; the wall time holds what they add
// before the frame is read back). Counters per frame: "off_cpu_us", "none_cpu_us", "login_cpu_us",
// the wall times, "none_ratio" (no view against switched off; aim: no cost, 1.0 within the noise)
// and "login_ratio" (the login screen against no view). Run pinned to two cores (taskset -c 10,11).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Classes/UI/ViewPresenter.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/UIKit/ActivityIndicatorView.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/TextField.h"
#include "bench/FrameWorkers.h"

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

struct Workers
{
    Worker off{kLeadIn, &SwitchPresenterOff};
    Worker none{kLeadIn, nullptr};
    Worker login{kLeadIn, &ShowLoginScreen};
    bool ready = off.WaitUntilReady() && none.WaitUntilReady() && login.WaitUntilReady();
};

std::unique_ptr<Workers>& GetWorkers()
{
    static std::unique_ptr<Workers> workers;
    return workers;
}

void BM_ViewPresenterFrameInterleaved(benchmark::State& state)
{
    Workers& workers = *GetWorkers();
    if (!workers.ready)
    {
        state.SkipWithError("a headless player did not start");
        return;
    }
    SideTotals off;
    SideTotals none;
    SideTotals login;
    for (auto _ : state)
    {
        for (int block = 0; block < kBlocksPerRepetition; ++block)
        {
            // The order turns round from block to block, so that none always goes first.
            Worker* order[] = {&workers.off, &workers.none, &workers.login};
            SideTotals* totals[] = {&off, &none, &login};
            for (int i = 0; i < 3; ++i)
            {
                const int side = (block + i) % 3;
                if (!totals[side]->Add(*order[side], kFramesPerBlock))
                {
                    state.SkipWithError("a headless player has ended");
                    return;
                }
            }
        }
    }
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
}  // namespace

BENCHMARK(BM_ViewPresenterFrameInterleaved)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", frameworkers::Minimum)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return frameworkers::RunBenchmarks(argc, argv, GetWorkers()); }
