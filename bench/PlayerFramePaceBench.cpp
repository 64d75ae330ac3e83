// The pace at which the player presents the demo's contraption level headless at 960 x 640, built
// and driven into its goal by the level's scripted replay in fixed-delta mode, against two peers,
// each a program of its own:
// - the same work: one frame of the drive (frame 600) recorded from the player's OpenGL ES calls
//   (gles-frame-recorder, preloaded) and replayed over and over by a bare GLES program
//   (gles-frame-replay): the same clears, draws, meshes, states, textures and read-back;
//   the replay checks that its image is the player's. Aim: the player at least 0.9 times its
//   frames per second.
// - the floor: a bare EGL loop that clears, reads back and swaps a frame of the same size
//   (bare-egl-loop). Aim: the player at least 0.5 times its frames per second.
// Each side runs once for a short and once for a long count of frames, each in a process of its
// own; the difference of the two wall-clock times over the frames between is the frame time without
// the start-up. All pinned to the same two cores (taskset -c).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The replay's intro ends at frame 110; the run reaches the goal before frame 1010.
constexpr int kShortRun = 120;
constexpr int kLongRun = 1010;
constexpr const char* kSize = "960 640";
// The frame the same-work peer replays: the contraption on its way to the goal.
constexpr int kRecordedFrame = 600;

// The contraption level's replay: past the intro, a frame, the engine and two wheels into their
// cells, Play, the wheels and the engine on.
const char* const kInput =
    " --tap 110 480 100 --tap 290 896 576 --tap 310 64 576 --tap 315 192 576"
    " --drag 220 240 568 544 448 10 --drag 235 360 568 416 448 10"
    " --drag 250 480 568 416 512 10 --drag 265 480 568 544 512 10";

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// The compiled level in a folder of its own, made once.
const std::string& LevelFolder()
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    char pattern[] = "/tmp/player-frame-pace-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return folder;
    const std::string made = pattern;
    const std::string command = std::string(SCENE_COMPILER_PROGRAM) + " " + LEVEL_DESCRIPTION + " " + made +
                                "/Level/Data > " + made + "/compile.log 2>&1";
    if (std::system(command.c_str()) == 0)
        folder = made;
    std::atexit([] { std::system(("rm -rf " + LevelFolder()).c_str()); });
    return folder;
}

// Seconds the command took, or a negative value when it failed.
double TimeCommand(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return status == 0 ? elapsed.count() : -1.0;
}

// `environment` goes before the player's command.
double RunPlayerWith(const std::string& folder, int frames, const std::string& environment)
{
    // A fresh home each run: the level's save would otherwise change the second run's frames.
    return TimeCommand("cd " + folder + " && rm -rf home && XDG_DATA_HOME=" + folder + "/home HOME=" + folder +
                       "/home " + environment + PLAYER_PROGRAM + " --headless --frames " + std::to_string(frames) +
                       kInput + " --bundle Level -fixedDeltaTime 0.02 > " + folder + "/player.log 2>&1");
}

double RunPlayer(const std::string& folder, int frames) { return RunPlayerWith(folder, frames, ""); }

// A program that times its own frames and prints the seconds: those seconds, without its process's
// start-up, or a negative value when it failed. `name` names its output files in the folder.
double RunSelfTimed(const std::string& folder, const std::string& command, const std::string& name)
{
    const std::string output = folder + "/" + name + ".out";
    if (TimeCommand(command + " > " + output + " 2> " + folder + "/" + name + ".log") < 0.0)
        return -1.0;
    double seconds = -1.0;
    if (FILE* file = std::fopen(output.c_str(), "r"))
    {
        if (std::fscanf(file, "%lf", &seconds) != 1)
            seconds = -1.0;
        std::fclose(file);
    }
    return seconds;
}

double RunBareLoop(const std::string& folder, int frames)
{
    return RunSelfTimed(folder, std::string(BARE_EGL_LOOP_PROGRAM) + " " + std::to_string(frames) + " " + kSize,
                        "bare");
}

// The recorded frame's trace, recorded once; empty when the recording failed.
const std::string& Trace(const std::string& folder)
{
    static std::string trace;
    if (!trace.empty())
        return trace;
    const std::string made = folder + "/frame.trace";
    const std::string environment = std::string("LD_PRELOAD=") + GLES_FRAME_RECORDER + " GLES_RECORD_FILE=" + made +
                                    " GLES_RECORD_FRAME=" + std::to_string(kRecordedFrame) +
                                    " GLES_RECORD_FRAME_END=read-back ";
    if (RunPlayerWith(folder, kRecordedFrame + 1, environment) >= 0.0)
        trace = made;
    return trace;
}

double RunReplay(const std::string& folder, int frames)
{
    const std::string& trace = Trace(folder);
    if (trace.empty())
        return -1.0;
    return RunSelfTimed(folder, std::string(GLES_FRAME_REPLAY) + " " + trace + " " + std::to_string(frames), "replay");
}

void TimeFrames(benchmark::State& state, double (*run)(const std::string&, int))
{
    const std::string& folder = LevelFolder();
    if (folder.empty())
    {
        state.SkipWithError("the level did not compile");
        return;
    }
    for (auto _ : state)
    {
        const double shortRun = run(folder, kShortRun);
        const double longRun = run(folder, kLongRun);
        if (shortRun < 0.0 || longRun < 0.0)
        {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime((longRun - shortRun) / double(kLongRun - kShortRun));
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlayerHeadlessFrame(benchmark::State& state) { TimeFrames(state, RunPlayer); }
void BM_BareEglFrame(benchmark::State& state) { TimeFrames(state, RunBareLoop); }
void BM_SameWorkReplayFrame(benchmark::State& state) { TimeFrames(state, RunReplay); }
}  // namespace

BENCHMARK(BM_PlayerHeadlessFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_SameWorkReplayFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_BareEglFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
