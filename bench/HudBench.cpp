// The in-level interface, in the player run headless on the demo's contraption level, built and
// started as the replay test does (the machine left idle, so the run never ends): a whole frame
// (the player loop with the game's behaviours, physics and drawing, presented and read back) with
// the interface's per-frame work (the state overlays with the running overlay's part kind buttons,
// pause button and goal pointer line; the feature visibility table with its 33 slots and 200
// listeners; off-screen indicators for 10 targets), against the same frame with those objects
// inactive, in the same run. Aim: the interface adds at most 5% to the frame. Times are
// wall-clock: the software renderer works on threads of its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/IndicatorTarget.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Menus/FeatureSlot.h"
#include "Game/Menus/FeatureVisibility.h"
#include "Game/Menus/OffscreenIndicator.h"
#include "Game/Menus/OffscreenIndicatorManager.h"
#include "Game/Menus/StateOverlaySwitcher.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/LineRenderer.h"
#include "bench/DemoLevelShell.h"

namespace
{
using demolevelshell::DemoShell;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

constexpr int kListeners = 200;
constexpr int kTargets = 10;
// The replay test's build (the intro tapped away, a frame, the engine and two wheels dragged from
// the tray) and Play; the wheels are left off.
constexpr int kLeadInFrames = 320;
const std::vector<demolevelshell::Tap> kTaps = {{110, 480, 100}, {290, 896, 576}};
const std::vector<demolevelshell::Drag> kDrags = {
    {220, 360, 568, 544, 448, 10}, {235, 480, 568, 416, 448, 10}, {250, 600, 568, 416, 512, 10}, {265, 600, 568, 544, 512, 10}};

int s_Heard = 0;
void Heard(bool) { ++s_Heard; }

struct Run
{
    std::unique_ptr<DemoShell> shell;
    std::vector<Ref<GameObject>> hud;
    std::string error;

    Run()
    {
        shell = std::make_unique<DemoShell>(kLeadInFrames, kTaps, kDrags);
        Ref<Game::GameplayDirector> director = Game::SceneRefs::gameplayDirector;
        if (!shell->IsRunning() || !director || director->get_GameState() != Game::GameState::Running)
        {
            error = "the level did not start its run";
            return;
        }
        Ref<Game::StateOverlaySwitcher> overlays = ZelvoEngine::Object::FindObjectOfType<Game::StateOverlaySwitcher>();
        if (!overlays || !overlays->current || overlays->current->get_name()->ToUtf8() != "RunningOverlay")
        {
            error = "the running overlay is not shown";
            return;
        }
        hud.push_back(overlays->get_gameObject());

        Ref<GameObject> table = GameObject::Create(String::FromUtf8("Features"));
        Ref<Game::FeatureVisibility> features = table->AddComponent<Game::FeatureVisibility>();
        for (int i = 0; i < kListeners; ++i)
            features->AddListener(Game::FeatureListener::FromFunction(&Heard), i % Game::kFeatureSlotCount);
        hud.push_back(table);

        // Ten targets far around the level, and an indicator prefab with its ring and badge.
        Ref<GameObject> prefab = GameObject::Create(String::FromUtf8("IndicatorPrefab"));
        prefab->SetActive(false);
        prefab->AddComponent<Game::OffscreenIndicator>();
        Ref<GameObject> ring = GameObject::Create(String::FromUtf8(Game::OffscreenIndicator::kRingName));
        ring->AddComponent<ZelvoEngine::LineRenderer>();
        ring->get_transform()->set_parent(prefab->get_transform());
        for (int i = 0; i < kTargets; ++i)
        {
            Ref<GameObject> target = GameObject::Create(String::FromUtf8("Target" + std::to_string(i)));
            target->get_transform()->set_position(Vector3(-60.0f + 15.0f * i, i % 2 ? 30.0f : -10.0f, 0));
            target->AddComponent<Game::IndicatorTarget>()->ringValue = 0.25f * i;
        }
        Ref<GameObject> manager = GameObject::Create(String::FromUtf8("Indicators"));
        manager->AddComponent<Game::OffscreenIndicatorManager>()->indicatorPrefab = prefab;
        hud.push_back(manager);
        shell->PresentOneFrame();
        shell->PresentOneFrame();
        Ref<Game::OffscreenIndicatorManager> indicators = manager->GetComponent<Game::OffscreenIndicatorManager>();
        if (!indicators->indicators || indicators->indicators->GetLength() != kTargets)
            error = "the indicators were not made";
    }
    void SetHudActive(bool active)
    {
        for (const Ref<GameObject>& object : hud)
            object->SetActive(active);
    }
};

std::unique_ptr<Run>& TheRun()
{
    static std::unique_ptr<Run> run;
    if (!run)
        run = std::make_unique<Run>();
    return run;
}

bool Ready(benchmark::State& state, bool hudActive)
{
    Run& run = *TheRun();
    if (!run.error.empty())
    {
        state.SkipWithError(run.error.c_str());
        return false;
    }
    run.SetHudActive(hudActive);
    run.shell->PresentOneFrame();
    return true;
}

void Frames(benchmark::State& state)
{
    DemoShell& shell = *TheRun()->shell;
    for (auto _ : state)
        shell.PresentOneFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RunFrameWithoutHud(benchmark::State& state)
{
    if (Ready(state, false))
        Frames(state);
}

void BM_RunFrameWithHud(benchmark::State& state)
{
    if (!Ready(state, true))
        return;
    Frames(state);
    Ref<Game::GameplayDirector> director = Game::SceneRefs::gameplayDirector;
    if (!director || director->get_GameState() != Game::GameState::Running)
        state.SkipWithError("the run ended while timed");
}

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

BENCHMARK(BM_RunFrameWithoutHud)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(150)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RunFrameWithHud)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(150)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
}  // namespace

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
