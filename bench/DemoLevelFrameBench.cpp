// A frame of the demo's contraption level while the contraption drives, against a frame of the same
// level with none of the game's behaviours, interleaved in one run. Two worker processes are forked
// before anything starts, each with a headless player of its own in fixed-delta mode on the compiled
// level: both play the same lead-in (the intro sped up, the machine built from the part tray, Play and
// the wheels' control tapped as the replay test does); then the second switches every script
// behaviour off, leaving the same bodies, joints, colliders and renderers. Each repetition asks the
// two workers in turn for short blocks of frames (game, level, level, game, ...), so that both sides
// meet the same load on the machine. A worker times its main thread's CPU time over each block (the
// software renderer's own threads are left out: they draw the same pixels on both sides) and its
// wall time. Counters per frame: "game_cpu_us", "level_cpu_us", their ratio "cpu_ratio" (aim: at
// most 1.2 in every run), and the wall times. Run pinned to two cores (taskset -c 10,11).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "bench/FrameWorkers.h"

namespace
{
using frameworkers::SideTotals;
using frameworkers::Worker;

// The run before timing starts: the machine built and driving, as the replay test plays it.
const frameworkers::LeadIn kLeadIn = frameworkers::MachineDrivingLeadIn();
// One repetition: this many blocks of frames per side. Five repetitions of 6 x 9 frames cover the
// drive to the goal (about frame 620 of the run).
constexpr int kBlocksPerRepetition = 6;
constexpr int kFramesPerBlock = 9;

// Every script behaviour off: what is left is the level's bodies, joints, colliders and renderers.
std::shared_ptr<void> SwitchBehavioursOff(demolevelshell::DemoShell&)
{
    std::vector<Object*> behaviours;
    Object::FindObjectsOfType(kMonoBehaviourClassID, &behaviours, false);
    for (Object* object : behaviours)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(object);
        if (behaviour->GetEnabled())
            behaviour->SetEnabled(false);
    }
    return nullptr;
}

// Both forked first, so that their lead-ins run side by side.
struct Workers
{
    Worker game{kLeadIn, nullptr};
    Worker level{kLeadIn, &SwitchBehavioursOff};
    bool ready = game.WaitUntilReady() && level.WaitUntilReady();
};

std::unique_ptr<Workers>& GetWorkers()
{
    static std::unique_ptr<Workers> workers;
    return workers;
}

void BM_DemoLevelFrameInterleaved(benchmark::State& state)
{
    Workers& workers = *GetWorkers();
    if (!workers.ready)
    {
        state.SkipWithError("a headless player did not start");
        return;
    }
    SideTotals game;
    SideTotals level;
    for (auto _ : state)
    {
        for (int block = 0; block < kBlocksPerRepetition; ++block)
        {
            // Each side goes first in every other block.
            const bool gameFirst = block % 2 == 0;
            const bool ran = gameFirst ? game.Add(workers.game, kFramesPerBlock) && level.Add(workers.level, kFramesPerBlock)
                                       : level.Add(workers.level, kFramesPerBlock) && game.Add(workers.game, kFramesPerBlock);
            if (!ran)
            {
                state.SkipWithError("a headless player has ended");
                return;
            }
        }
    }
    const double gameCpu = game.CpuMicroseconds();
    const double levelCpu = level.CpuMicroseconds();
    state.counters["game_cpu_us"] = gameCpu;
    state.counters["level_cpu_us"] = levelCpu;
    state.counters["cpu_ratio"] = gameCpu / levelCpu;
    state.counters["game_wall_us"] = game.WallMicroseconds();
    state.counters["level_wall_us"] = level.WallMicroseconds();
}
}  // namespace

BENCHMARK(BM_DemoLevelFrameInterleaved)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", frameworkers::Minimum)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return frameworkers::RunBenchmarks(argc, argv, GetWorkers()); }
