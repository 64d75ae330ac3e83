// A frame of the demo level drawn on a render thread (--threaded) against the same frame on the
// direct device, in the same run: the release player runs headless on Mesa with -fixedDeltaTime
// 0.02, once for 30 and once for 330 frames; the difference of the two wall-clock times over the
// 300 frames between is the frame time without the start-up. Aim: the threaded frames per second
// at least 1.0 times the direct ones, run pinned to two cores (taskset -c 0,1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kShortRun = 30;
constexpr int kLongRun = 330;

// The compiled demo in a folder of its own, made once.
const std::string& DemoFolder()
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    char pattern[] = "/tmp/threaded-demo-frame-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return folder;
    const std::string made = pattern;
    const std::string command = std::string(SCENE_COMPILER_PROGRAM) + " " + DEMO_DESCRIPTION + " " + made +
                                "/Demo/Data > " + made + "/compile.log 2>&1";
    if (std::system(command.c_str()) == 0)
        folder = made;
    return folder;
}

// Seconds the player takes for the frames, or a negative value when it failed.
double RunPlayer(const std::string& folder, bool threaded, int frames)
{
    const std::string command = "cd " + folder + " && XDG_DATA_HOME=" + folder + "/home HOME=" + folder + " " +
                                PLAYER_PROGRAM + (threaded ? " --threaded" : "") + " --headless --frames " +
                                std::to_string(frames) + " --bundle Demo -fixedDeltaTime 0.02 > " + folder +
                                "/player.log 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return status == 0 ? elapsed.count() : -1.0;
}

void TimeFrames(benchmark::State& state, bool threaded)
{
    const std::string& folder = DemoFolder();
    if (folder.empty())
    {
        state.SkipWithError("the demo did not compile");
        return;
    }
    for (auto _ : state)
    {
        const double shortRun = RunPlayer(folder, threaded, kShortRun);
        const double longRun = RunPlayer(folder, threaded, kLongRun);
        if (shortRun < 0.0 || longRun < 0.0)
        {
            state.SkipWithError("the player failed");
            return;
        }
        state.SetIterationTime((longRun - shortRun) / double(kLongRun - kShortRun));
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DemoFrameDirect(benchmark::State& state) { TimeFrames(state, false); }
void BM_DemoFrameThreaded(benchmark::State& state) { TimeFrames(state, true); }
}  // namespace

BENCHMARK(BM_DemoFrameDirect)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_DemoFrameThreaded)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();
