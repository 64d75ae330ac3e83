// The level-complete screen's presentation, in the player run headless on the demo's contraption
// level at its building screen: whole frames (the player loop with the game's behaviours, physics
// and drawing, presented and read back) while a copy of the level's results screen runs its
// presentation (its slide-ins, star reveal, badge, title and button bar coroutines live, the first
// frame with the result pass), against the same frames with the screen inactive, in the same run.
// Aim: the presentation adds at most 5% to the frame. A repetition covers the whole presentation
// (340 frames); the copy is made before and destroyed after it, untimed. Times are wall-clock: the
// software renderer works on threads of its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "bench/DemoLevelShell.h"

namespace
{
using demolevelshell::DemoShell;
using managed::Ref;
using ZelvoEngine::GameObject;

constexpr int kLeadInFrames = 200;
constexpr int kPresentationFrames = 340;
const std::vector<demolevelshell::Tap> kTaps = {{110, 480, 100}};

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

struct Run
{
    std::unique_ptr<DemoShell> shell;
    Ref<ZelvoEngine::Transform> hud;
    Ref<GameObject> screen;
    std::string error;

    Run()
    {
        shell = std::make_unique<DemoShell>(kLeadInFrames, kTaps);
        Ref<Game::GameplayDirector> director = Game::SceneRefs::gameplayDirector;
        if (!shell->IsRunning() || !director || director->get_GameState() != Game::GameState::Building)
        {
            error = "the level did not reach its building screen";
            return;
        }
        Ref<GameObject> panel = GameObject::Find(managed::String::FromUtf8(Game::GameplayDirector::kInterfacePanelName));
        hud = panel ? panel->get_transform() : nullptr;
        Ref<ZelvoEngine::Transform> found =
            hud ? hud->Find(managed::String::FromUtf8(Game::GameplayDirector::kLevelCompletePanelName)) : nullptr;
        screen = found ? found->get_gameObject() : nullptr;
        if (!screen || screen->get_activeSelf())
            error = "the level has no inactive results screen";
    }
    ~Run()
    {
        screen = nullptr;
        hud = nullptr;
        shell.reset();
    }
};

std::unique_ptr<Run>& TheRun()
{
    static std::unique_ptr<Run> run;
    if (!run)
        run = std::make_unique<Run>();
    return run;
}

bool Ready(benchmark::State& state)
{
    Run& run = *TheRun();
    if (!run.error.empty())
        state.SkipWithError(run.error.c_str());
    return run.error.empty();
}

void BM_InactiveScreenFrame(benchmark::State& state)
{
    if (!Ready(state))
        return;
    DemoShell& shell = *TheRun()->shell;
    for (auto _ : state)
        shell.PresentOneFrame();
}

void BM_PresentationFrame(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Run& run = *TheRun();
    Ref<GameObject> copy = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(run.screen.Get()));
    copy->get_transform()->SetParent(run.hud, false);
    copy->SetActive(true);
    for (auto _ : state)
        run.shell->PresentOneFrame();
    ZelvoEngine::Object::DestroyImmediate(copy.Get());
    run.shell->PresentOneFrame();
}
}  // namespace

BENCHMARK(BM_InactiveScreenFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(kPresentationFrames)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PresentationFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(kPresentationFrames)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    TheRun().reset();
    benchmark::Shutdown();
    return 0;
}
