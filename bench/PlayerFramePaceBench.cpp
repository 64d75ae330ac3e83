// The pace at which the player presents the demo's contraption level headless at 960 x 640, built
// and driven into its goal by the level's scripted replay in fixed-delta mode, against the same
// work: one frame of the drive (frame 600) recorded from the player's OpenGL ES calls
// (gles-frame-recorder, preloaded) and replayed over and over by a bare GLES program
// (gles-frame-replay): the same clears, draws, meshes, states, textures and read-back; the replay
// fails unless its image is the player's, exactly. Aim: the player at least 0.9 times its frames
// per second.
// The player's timed frames are the drive, in one run to the results: from the frame that shows the
// contraption started to the one that shows the results panel, timed by when each was written (both
// written alike, so the start-up and the writes stay out); both are checked for their state (and the
// recorded frame for the drive), and a run that shows another state fails. The replay times its
// own frames: a short and a long run, the difference over as many frames as the player's.
// All pinned to the same two cores (taskset -c).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "TestSupport/PNG/DecodedPNG.h"

namespace
{
// The intro ends at frame 110; Play at 290 starts the contraption, which reaches the goal near
// frame 700; the results panel is up by 750.
constexpr int kShortRun = 320;
constexpr int kLongRun = 760;
// The frame the same-work peer replays: the contraption on its way to the goal.
constexpr int kRecordedFrame = 600;

// The contraption level's replay (as the demo's scripted path plays it): past the intro, a frame,
// the engine and two wheels into their cells, Play, the wheels and the engine on.
const char* const kInput =
    " --tap 110 480 100 --tap 290 896 461 --tap 310 64 461 --tap 315 192 461"
    " --drag 220 240 568 544 448 10 --drag 235 360 568 416 448 10"
    " --drag 250 480 568 416 512 10 --drag 265 480 568 544 512 10";

// A state of the level a frame shows: a colour within a box of the frame.
struct FrameState
{
    const char* name;
    int x0, y0, x1, y1;
    uint8_t red, green, blue;
};
// While the contraption drives, the orange pause button stands where the build screen's green Play
// was; the results show their grey panel over the level.
constexpr FrameState kDriving{"the contraption driving (the pause button)", 880, 445, 912, 477, 240, 140, 16};
constexpr FrameState kResults{"the results panel", 440, 180, 520, 200, 204, 204, 204};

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

std::string FramePath(const std::string& folder, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "/frames/frame-%06d.png", frame);
    return folder + name;
}

// Empty when frame `frame` of the last run shows the state, else what it shows instead.
std::string CheckFrame(const std::string& folder, int frame, const FrameState& state)
{
    testsupport::DecodedPNG image;
    std::string error;
    if (!testsupport::DecodePNGFile(FramePath(folder, frame), image, &error))
        return "frame " + std::to_string(frame) + " was not written: " + error;
    if (image.width <= state.x1 || image.height <= state.y1)
        return "frame " + std::to_string(frame) + " is too small";
    for (int y = state.y0; y <= state.y1; ++y)
        for (int x = state.x0; x <= state.x1; ++x)
        {
            const uint8_t* pixel = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
            if (std::abs(pixel[0] - state.red) <= 8 && std::abs(pixel[1] - state.green) <= 8 &&
                std::abs(pixel[2] - state.blue) <= 8)
                return "";
        }
    return "frame " + std::to_string(frame) + " does not show " + state.name;
}

// `environment` goes before the player's command; frames `written` (a --png-frames list) are written
// into <folder>/frames.
double RunPlayerWith(const std::string& folder, int frames, const std::string& written, const std::string& environment)
{
    // A fresh home each run: the level's save would otherwise change the second run's frames.
    return TimeCommand("cd " + folder + " && rm -rf home frames && XDG_DATA_HOME=" + folder + "/home HOME=" + folder +
                       "/home " + environment + PLAYER_PROGRAM + " --headless --frames " + std::to_string(frames) +
                       kInput + " --bundle Level -fixedDeltaTime 0.02 --png frames --png-frames " + written + " > " +
                       folder + "/player.log 2>&1");
}

// When the frame's file was written, in seconds.
double WrittenAt(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return -1.0;
    return double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) * 1e-9;
}

// One run to the results: the seconds from its frame kShortRun to its frame kLongRun, each written
// as it is presented (the same work at both ends), so the start-up stays out. A negative value,
// naming the reason, when the run failed or a frame shows another state than the one it should.
double RunPlayer(const std::string& folder, std::string& failure)
{
    if (RunPlayerWith(folder, kLongRun, std::to_string(kShortRun) + "," + std::to_string(kLongRun), "") < 0.0)
    {
        failure = "the player failed (" + folder + "/player.log)";
        return -1.0;
    }
    failure = CheckFrame(folder, kShortRun, kDriving);
    if (failure.empty())
        failure = CheckFrame(folder, kLongRun, kResults);
    const double start = WrittenAt(FramePath(folder, kShortRun));
    const double end = WrittenAt(FramePath(folder, kLongRun));
    if (failure.empty() && (start < 0.0 || end <= start))
        failure = "the frames' write times are missing";
    return failure.empty() ? end - start : -1.0;
}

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

// The recorded frame's trace, recorded once from a run whose recorded frame shows the drive; empty,
// with the reason, when the recording failed.
const std::string& Trace(const std::string& folder, std::string& failure)
{
    static std::string trace;
    static std::string recordingFailure;
    if (trace.empty() && recordingFailure.empty())
    {
        const std::string made = folder + "/frame.trace";
        const std::string environment = std::string("LD_PRELOAD=") + GLES_FRAME_RECORDER + " GLES_RECORD_FILE=" +
                                        made + " GLES_RECORD_FRAME=" + std::to_string(kRecordedFrame) +
                                        " GLES_RECORD_FRAME_END=read-back ";
        if (RunPlayerWith(folder, kRecordedFrame, std::to_string(kRecordedFrame), environment) < 0.0)
            recordingFailure = "the recording run failed (" + folder + "/player.log)";
        else
            recordingFailure = CheckFrame(folder, kRecordedFrame, kDriving);
        if (recordingFailure.empty())
            trace = made;
    }
    failure = recordingFailure;
    return trace;
}

// The replay times its own frames: a short and a long run, the difference over the frames between,
// as many as the player's timed ones, so that its first frames stay out.
double RunReplay(const std::string& folder, std::string& failure)
{
    const std::string& trace = Trace(folder, failure);
    if (trace.empty())
        return -1.0;
    constexpr int kReplayShort = 50;
    double seconds[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        const int frames = kReplayShort + (i == 1 ? kLongRun - kShortRun : 0);
        seconds[i] = RunSelfTimed(folder, std::string(GLES_FRAME_REPLAY) + " " + trace + " " + std::to_string(frames),
                                  "replay");
        if (seconds[i] < 0.0)
        {
            failure = "the replay failed (" + folder + "/replay.log)";
            return -1.0;
        }
    }
    return seconds[1] - seconds[0];
}

// `run` answers the seconds of the frames from kShortRun to kLongRun, or a negative value naming
// the failure.
void TimeFrames(benchmark::State& state, double (*run)(const std::string&, std::string&))
{
    const std::string& folder = LevelFolder();
    if (folder.empty())
    {
        state.SkipWithError("the level did not compile");
        return;
    }
    for (auto _ : state)
    {
        std::string failure;
        const double seconds = run(folder, failure);
        if (seconds < 0.0)
        {
            state.SkipWithError(failure.c_str());
            return;
        }
        state.SetIterationTime(seconds / double(kLongRun - kShortRun));
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlayerHeadlessFrame(benchmark::State& state) { TimeFrames(state, RunPlayer); }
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

BENCHMARK_MAIN();
