// A frame of the demo's contraption level while the contraption drives, against a frame of the same
// level with none of the game's behaviours, in the same run: the player started headless in
// fixed-delta mode on the compiled level, the intro sped up, the machine built and Play and the
// wheels' control tapped as the replay test does; then whole frames (the player loop with the game's behaviours, physics and
// drawing, presented and read back) are timed. The peer then switches every script behaviour off,
// leaving the same bodies, joints, colliders and renderers, and times frames again. Aim: the game's
// behaviours add at most 20%. Times are wall-clock: the software renderer works on threads of its
// own. Run pinned to two cores (taskset -c 0,1) for the frames per second there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "bench/DemoLevelShell.h"

namespace
{
using demolevelshell::DemoShell;

// Frames of the run before timing starts: the intro, the build view, the machine built from the
// part tray, Play and the wheels' start.
constexpr int kLeadInFrames = 320;
// Input as the replay test gives it: frame, x, y in window points; the drags put a frame, the engine
// and the wheels around the level's core.
const std::vector<demolevelshell::Tap> kTaps = {{110, 480, 100}, {290, 896, 576}, {310, 64, 576}};
const std::vector<demolevelshell::Drag> kDrags = {
    {220, 360, 568, 544, 448, 10}, {235, 480, 568, 416, 448, 10}, {250, 600, 568, 416, 512, 10}, {265, 600, 568, 544, 512, 10}};

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Every script behaviour off: what is left is the level's bodies, joints, colliders and renderers.
int SwitchBehavioursOff()
{
    std::vector<Object*> behaviours;
    Object::FindObjectsOfType(kMonoBehaviourClassID, &behaviours, false);
    int count = 0;
    for (Object* object : behaviours)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(object);
        if (behaviour->GetEnabled())
        {
            behaviour->SetEnabled(false);
            ++count;
        }
    }
    return count;
}

std::unique_ptr<DemoShell>& Shell()
{
    static std::unique_ptr<DemoShell> shell;
    return shell;
}

void TimeFrames(benchmark::State& state)
{
    DemoShell& shell = *Shell();
    if (!shell.IsRunning())
    {
        state.SkipWithError("the headless player did not start");
        return;
    }
    for (auto _ : state)
        shell.PresentOneFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DemoLevelDrivingFrame(benchmark::State& state)
{
    if (!Shell())
        Shell() = std::make_unique<DemoShell>(kLeadInFrames, kTaps, kDrags);
    TimeFrames(state);
}

void BM_DemoLevelFrameWithoutGameBehaviours(benchmark::State& state)
{
    if (!Shell())
    {
        state.SkipWithError("runs after the driving frames, on the same level");
        return;
    }
    static const int s_SwitchedOff = SwitchBehavioursOff();
    state.counters["behavioursOff"] = s_SwitchedOff;
    TimeFrames(state);
}
}  // namespace

// 3 x 90 frames cover the drive to the goal (about frame 620 of the run).
BENCHMARK(BM_DemoLevelDrivingFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(90)
    ->Repetitions(3)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DemoLevelFrameWithoutGameBehaviours)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(90)
    ->Repetitions(3)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    Shell().reset();
    benchmark::Shutdown();
    return 0;
}
