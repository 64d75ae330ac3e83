// What a rich-media ad's page costs the player's frame while its view is off the screen, in two
// headless players of the demo's contraption level forked before anything starts (fixed-delta mode,
// the machine driving, as the level frame benchmark plays it), each with one web view of the page
// layer that is not on the screen (an interstitial loaded ahead, or kept after it closed): a plain
// page (no script) in one, in the other an ad's page whose script works 4.5 ms of the main thread
// every 16 ms (a loop counted out in that player, once its lead-in is played, to 4.5 ms of its main
// thread's processor time). The pages' clock steps 1/60 s with each presented frame, as in a
// window paced at 60 frames a second (headless, the run loop's clock is the wall's, which the
// interleaving below would stretch). Each repetition asks the two in turn for short blocks of
// frames, so that both meet the same load. A worker times its main thread's CPU time over each
// block and its wall time (the software renderer's threads draw the same on both sides). Counters
// per frame: "plain_cpu_us", "hidden_ad_cpu_us", the wall times, "wall_ratio" (the frame with the
// hidden ad against the frame with the plain page; aim: at most 1.1) and "cpu_ratio" (the main
// thread's share alone), and "hidden_turns_per_s", the ad's timer runs a second of the pages' clock
// (on the screen it would be 60). Run pinned to two cores (taskset -c 0,1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/WebPage/PageTasks.h"
#include "Platform/WebPage/Script/ScriptBudget.h"
#include "Platform/WebView/WebView.h"
#include "bench/FrameWorkers.h"

namespace
{
using frameworkers::SideTotals;
using frameworkers::Worker;

const frameworkers::LeadIn kLeadIn = frameworkers::MachineDrivingLeadIn();
constexpr int kBlocksPerRepetition = 6;
constexpr int kFramesPerBlock = 9;
// Of the pages' clock, for each presented frame.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kAdWorkSeconds = 4.5e-3;
constexpr int kCalibrationCount = 100000;

const char* const kWorkScript = "function work(n) { var x = 0; for (var i = 0; i < n; i++) x = (x + i * 7) % 1000003;"
                                " return x; }";

std::string PlainPage() { return "<html><body style='margin:0;background:#3060c0'><p>ad</p></body></html>"; }

// The ad's timer starts once its work is counted out (start).
std::string AdPage()
{
    return std::string("<html><body style='margin:0;background:#3060c0'><p>ad</p><script>var turns = 0;") + kWorkScript +
           "function start(n) { setInterval(function () { turns++; work(n); }, 16); }</script></body></html>";
}

// The loop count that takes kAdWorkSeconds of processor time in this player: the quickest of a few
// runs of a known count, scaled. The page budget's clock is held still meanwhile, so that no run is
// stopped.
int CalibrateWork(webview::WebView& page)
{
    webpage::ScriptBudget::SetClock([] { return 0.0; });
    double quickest = 1e9;
    for (int run = 0; run < 7; ++run)
    {
        const double start = frameworkers::ThreadCpuNanoseconds();
        page.EvaluateScript("work(" + std::to_string(kCalibrationCount) + ")");
        quickest = std::min(quickest, frameworkers::ThreadCpuNanoseconds() - start);
    }
    webpage::ScriptBudget::SetClock(nullptr);
    return std::max(1, static_cast<int>(kCalibrationCount * (kAdWorkSeconds * 1e9) / quickest));
}

// The page in a web view of the player's that is not on the screen, loaded and running.
std::shared_ptr<void> LoadPage(demolevelshell::DemoShell& shell, bool ad)
{
    auto* layer = GetMainView() != nullptr ? dynamic_cast<gles::DrawableLayer*>(&GetMainView()->GetLayer()) : nullptr;
    if (layer != nullptr)
        webpage::SetPageClock([layer] { return static_cast<double>(layer->GetPresentCount()) * kFrameSeconds; });
    auto view = std::make_shared<webview::WebView>(uikit::Rect{0, 0, 320, 50});
    view->LoadHTMLString(ad ? AdPage() : PlainPage(), std::nullopt);
    for (int frame = 0; frame < 3; ++frame)
        shell.PresentOneFrame();
    if (ad)
        view->EvaluateScript("start(" + std::to_string(CalibrateWork(*view)) + ")");
    webview::WebView* page = view.get();
    frameworkers::SetBlockCount([page] { return int32_t(std::atoi(page->EvaluateScript("turns").c_str())); });
    return view;
}

struct Workers
{
    Worker plain{kLeadIn, [](demolevelshell::DemoShell& shell) { return LoadPage(shell, false); }};
    Worker hidden{kLeadIn, [](demolevelshell::DemoShell& shell) { return LoadPage(shell, true); }};
    bool ready = plain.WaitUntilReady() && hidden.WaitUntilReady();
};

std::unique_ptr<Workers>& GetWorkers()
{
    static std::unique_ptr<Workers> workers;
    return workers;
}

void BM_HiddenAdPageFrameInterleaved(benchmark::State& state)
{
    Workers& workers = *GetWorkers();
    SideTotals plain;
    SideTotals hidden;
    // The ad's turns run on over the repetitions.
    static int32_t s_TurnsBefore = 0;
    if (!frameworkers::RunInterleavedRepetitions(state, workers.ready, {&workers.plain, &workers.hidden}, {&plain, &hidden},
                                                 kBlocksPerRepetition, kFramesPerBlock))
        return;
    state.counters["plain_cpu_us"] = plain.CpuMicroseconds();
    state.counters["hidden_ad_cpu_us"] = hidden.CpuMicroseconds();
    state.counters["plain_wall_us"] = plain.WallMicroseconds();
    state.counters["hidden_ad_wall_us"] = hidden.WallMicroseconds();
    state.counters["cpu_ratio"] = hidden.CpuMicroseconds() / plain.CpuMicroseconds();
    state.counters["wall_ratio"] = hidden.WallMicroseconds() / plain.WallMicroseconds();
    state.counters["hidden_turns_per_s"] = (hidden.count - s_TurnsBefore) / (hidden.frames * kFrameSeconds);
    s_TurnsBefore = hidden.count;
}
}  // namespace

BENCHMARK(BM_HiddenAdPageFrameInterleaved)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", frameworkers::Minimum)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return frameworkers::RunBenchmarks(argc, argv, GetWorkers()); }
