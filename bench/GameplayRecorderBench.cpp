// What recording the gameplay costs the player's frame, in two headless players of the demo's
// contraption level forked before anything starts (fixed-delta mode, the level frame benchmark's
// lead-in, the machine driving), each with the gameplay recorder installed and fed its presented
// frames as the player does: one that does not record, one recording all along (960 x 640 at 50
// frames a second, dropping frames when its queue is full, as a window's recorder does rather than
// wait).
// Each repetition asks the two in turn for short blocks of frames, so that both meet the same load.
// A worker times its main thread's CPU time over each block and its wall time. Counters per frame:
// "idle_cpu_us", "recording_cpu_us", "cpu_ratio" (recording against not; aim: at most 1.1 on two
// cores), the wall times and their "wall_ratio", and "dropped_percent", the frames the recording
// left out of those presented while it recorded. Run pinned to two cores (taskset -c 0,1).

#include <benchmark/benchmark.h>

#include <memory>

#include "Classes/GameplayRecording.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/VideoRecorder/GameplayRecorder.h"
#include "bench/FrameWorkers.h"

namespace
{
using frameworkers::SideTotals;
using frameworkers::Worker;

const frameworkers::LeadIn kLeadIn = frameworkers::MachineDrivingLeadIn();
constexpr int kBlocksPerRepetition = 6;
constexpr int kFramesPerBlock = 9;

// The recorder as the player installs it on a window (frames dropped rather than waited for), fed
// by the main view's presents as the player feeds it.
std::shared_ptr<void> InstallRecorder(bool recording)
{
    InstallGameplayRecorder(GameplayRecordingOptions{false});
    ZelvoView* view = GetMainView();
    auto* layer = view != nullptr ? dynamic_cast<gles::DrawableLayer*>(&view->GetLayer()) : nullptr;
    if (layer != nullptr)
        layer->SetPresentObserver(
            [layer](const gles::DrawableLayer::Image& image, uint64_t) { OfferPresentedFrame(*layer, image); });
    auto* recorder = dynamic_cast<videorecorder::GameplayRecorder*>(&videorecorder::GetVideoRecorder());
    if (recording && recorder != nullptr)
        recorder->Start();
    frameworkers::SetBlockCount([recorder] { return recorder != nullptr ? int32_t(recorder->GetDroppedFrames()) : 0; });
    return std::shared_ptr<void>(nullptr, [](void*) { RemoveGameplayRecorder(); });
}

struct Workers
{
    Worker idle{kLeadIn, [](demolevelshell::DemoShell&) { return InstallRecorder(false); }};
    Worker recording{kLeadIn, [](demolevelshell::DemoShell&) { return InstallRecorder(true); }};
    bool ready = idle.WaitUntilReady() && recording.WaitUntilReady();
};

std::unique_ptr<Workers>& GetWorkers()
{
    static std::unique_ptr<Workers> workers;
    return workers;
}

void BM_GameplayRecorderFrameInterleaved(benchmark::State& state)
{
    Workers& workers = *GetWorkers();
    if (!workers.ready)
    {
        state.SkipWithError("a headless player did not start");
        return;
    }
    SideTotals idle;
    SideTotals recording;
    // The recorder's count runs on over the repetitions.
    static int32_t s_DroppedBefore = 0;
    for (auto _ : state)
        if (!frameworkers::RunInterleavedBlocks({&workers.idle, &workers.recording}, {&idle, &recording}, kBlocksPerRepetition,
                                                kFramesPerBlock))
        {
            state.SkipWithError("a headless player has ended");
            return;
        }
    state.counters["idle_cpu_us"] = idle.CpuMicroseconds();
    state.counters["recording_cpu_us"] = recording.CpuMicroseconds();
    state.counters["cpu_ratio"] = recording.CpuMicroseconds() / idle.CpuMicroseconds();
    state.counters["idle_wall_us"] = idle.WallMicroseconds();
    state.counters["recording_wall_us"] = recording.WallMicroseconds();
    state.counters["wall_ratio"] = recording.WallMicroseconds() / idle.WallMicroseconds();
    state.counters["dropped_percent"] = 100.0 * (recording.count - s_DroppedBefore) / recording.frames;
    s_DroppedBefore = recording.count;
}
}  // namespace

BENCHMARK(BM_GameplayRecorderFrameInterleaved)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", frameworkers::Minimum)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return frameworkers::RunBenchmarks(argc, argv, GetWorkers()); }
