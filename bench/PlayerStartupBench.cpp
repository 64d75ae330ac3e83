// Start-up of the player to its first frame, from a data folder whose level 0
// holds 5,000 objects (2,500 game objects with their transforms, 50 roots of 49
// children each), against the floor: loading the same level's objects from
// their file alone (read on the loading thread, entered into the object table
// and awoken). Both run without graphics; the files are in the page cache. Beside them, the player
// program's start-up to its first presented frame on the compiled demo (headless, `--frames 1`: from
// the process's start to the moment its first whole frame has been read back, which
// libfirst-frame-signal.so, preloaded, tells; what it does after that, up to its exit, no user waits
// for), and a bare EGL program's start-up to its first cleared and read-back frame of the same size
// (bare-egl-loop), timed alike. Neither writes an image: encoding one is work the bare program does
// not do. And the floor the player's library set puts under its start: the same bare program linked
// with every shared library the player loads, in the player's order (bare-egl-loop-player-libraries);
// loading them, and the graphics driver's symbol look-ups through all of them, are its only extra work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Player/ClassRegistration.h"
#include "tools/SceneCompiler/SceneCompiler.h"

namespace
{
constexpr int kRoots = 50;
constexpr int kChildrenPerRoot = 49;
// The level's objects again, without managers, in a file of their own.
constexpr const char* kFloorFile = "level0";

int Quiet(int, const char*, va_list) { return 0; }

// 50 roots of 49 children each, as a description's "gameObjects" list.
std::string LevelObjects()
{
    std::string list = "[";
    for (int root = 0; root < kRoots; ++root)
    {
        list += std::string(root == 0 ? "" : ",") + R"({"name": "Root", "children": [)";
        for (int child = 0; child < kChildrenPerRoot; ++child)
            list += std::string(child == 0 ? "" : ",") + R"({"name": "Child"})";
        list += "]}";
    }
    return list + "]";
}

// The application bundle: <bundle>/Data with mainData (managers and level 0) and
// level0, the same objects again without managers (the floor's file).
const std::string& Bundle()
{
    static const std::string bundle = [] {
        const std::string path = "/tmp/player-startup-bench-" + std::to_string(getpid());
        const std::string description = R"({"mainData": {"name": "Main", "objects": [
              {"class": "PlayerSettings"}, {"class": "InputManager"}, {"class": "TimeManager"},
              {"class": "QualitySettings"}, {"class": "BuildSettings", "fields": {"usesOnMouseEvents": false}}],
            "gameObjects": )" + LevelObjects() + R"(},
          "levels": [{"name": "Floor", "gameObjects": )" + LevelObjects() + "}]}";
        RegisterAllClasses();
        CallClassRegisterCallbacks();
        CallClassInitCallbacks();
        std::string error;
        if (!CompileScene(description, "bench.json", path + "/Data", error))
            std::fprintf(stderr, "%s\n", error.c_str());
        CallClassCleanupCallbacks();
        std::atexit([] { DeleteFileOrDirectory(Bundle()); });
        return path;
    }();
    return bundle;
}

void StartRuntime()
{
    static const bool started = [] {
        SetConsolePrintHook(Quiet);
        InitializeRuntimeOnce();
        Bundle();
        return true;
    }();
    (void)started;
}

// Wall time per object (an inverted rate, shown in seconds): linear in the time reported, so
// each statistic of it (minimum, median, mean) is that statistic of the time over the level's
// objects. A rate would not be: the minimum of the rates is the slowest run's, not the fastest.
void ReportTimePerObject(benchmark::State& state)
{
    constexpr double kObjects = kRoots * (kChildrenPerRoot + 1) * 2;
    state.counters["time_per_object"] =
        benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bool StartEngine()
{
    GetPlayerState() = PlayerState();
    return PlayerInitEngineNoGraphics(Bundle() + "/Data", Bundle()) && PlayerInitEngineGraphics();
}

void BM_StartUpToFirstFrame(benchmark::State& state)
{
    StartRuntime();
    for (auto _ : state)
    {
        if (!StartEngine())
        {
            state.SkipWithError("start-up failed");
            break;
        }
        PlayerStartFirstLevel();
        PlayerLoop();
        state.PauseTiming();
        ShutdownPlayer();
        state.ResumeTiming();
    }
    ReportTimePerObject(state);
}

void BM_LoadLevelFileAlone(benchmark::State& state)
{
    StartRuntime();
    if (!StartEngine())
    {
        state.SkipWithError("start-up failed");
        return;
    }
    PersistentManager& persistent = *GetPersistentManager();
    std::vector<int32_t> instanceIDs;
    for (auto _ : state)
    {
        AwakeFromLoadQueue queue;
        persistent.Lock();
        persistent.LoadFileThreaded(kFloorFile, nullptr, instanceIDs, -1, true, nullptr);
        persistent.ExtractThreadLoadedObjects(queue);
        persistent.Unlock();
        queue.RegisterInObjectTable();
        queue.AwakeFromLoad(kThreadedLoadAwakeFromLoadMode);
        state.PauseTiming();
        std::vector<int> gameObjects;
        Object::FindInstanceIDsOfType(kGameObjectClassID, &gameObjects, false);
        for (int id : gameObjects)
            DestroyObjectHighLevel(Object::IDToPointer(id), false);
        persistent.UnloadSerializedFile(kFloorFile);
        state.ResumeTiming();
    }
    ShutdownPlayer();
    ReportTimePerObject(state);
}

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// The compiled demo in a folder of its own, made once.
const std::string& DemoFolder()
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    char pattern[] = "/tmp/player-program-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return folder;
    const std::string made = pattern;
    const std::string command = std::string(SCENE_COMPILER_PROGRAM) + " " + DEMO_DESCRIPTION + " " + made +
                                "/Demo/Data > " + made + "/compile.log 2>&1";
    if (std::system(command.c_str()) == 0)
        folder = made;
    std::atexit([] { std::system(("rm -rf " + DemoFolder()).c_str()); });
    return folder;
}

// Until a program's first frame: the wall seconds from its start, and the CPU seconds it used.
struct FirstFrame
{
    double seconds = -1.0;
    double cpuSeconds = -1.0;
};

// Starts the shell command with the first-frame signal preloaded and its pipe on descriptor 5;
// negative seconds when no signal came or the command failed.
FirstFrame TimeToFirstFrame(const std::string& command)
{
    FirstFrame first;
    int signal[2];
    if (pipe(signal) != 0)
        return first;
    constexpr int kSignalFd = 5;
    const std::string preloaded = std::string("export LD_PRELOAD=") + FIRST_FRAME_SIGNAL_LIBRARY + " FIRST_FRAME_FD=" +
                                  std::to_string(kSignalFd) + " FIRST_FRAME_WIDTH=960 FIRST_FRAME_HEIGHT=640; " + command;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, signal[1], kSignalFd);
    posix_spawn_file_actions_addclose(&actions, signal[0]);
    const char* argv[] = {"/bin/sh", "-c", preloaded.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(signal[1]);
    int64_t shown[2] = {0, 0};
    const bool signalled = spawned == 0 && read(signal[0], shown, sizeof shown) == static_cast<ssize_t>(sizeof shown);
    close(signal[0]);
    int status = 1;
    if (spawned == 0)
        waitpid(child, &status, 0);
    if (!signalled || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return first;
    const int64_t started = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    first.seconds = static_cast<double>(shown[0] - started) * 1e-9;
    first.cpuSeconds = static_cast<double>(shown[1]) * 1e-9;
    return first;
}

// `prepare` runs before each timed run, untimed. The counter "cpu_ms" is the program's CPU time
// to its first frame, which a busy machine does not lengthen as it does the wall time.
void TimeProgram(benchmark::State& state, const std::string& prepare, const std::string& command)
{
    double cpuSeconds = 0.0;
    for (auto _ : state)
    {
        if (!prepare.empty() && std::system(prepare.c_str()) != 0)
        {
            state.SkipWithError("the preparation failed");
            return;
        }
        const FirstFrame first = TimeToFirstFrame(command);
        if (first.seconds < 0.0)
        {
            state.SkipWithError("the program failed or showed no frame");
            return;
        }
        state.SetIterationTime(first.seconds);
        cpuSeconds += first.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_PlayerProgramToFirstFrame(benchmark::State& state)
{
    const std::string& folder = DemoFolder();
    if (folder.empty())
    {
        state.SkipWithError("the demo did not compile");
        return;
    }
    // A fresh home each run, as a first start has. The last run's home is removed before the clock
    // starts and the removal written out, so that the first file the player syncs does not also
    // wait for it.
    TimeProgram(state, "rm -rf " + folder + "/home && sync -f " + folder,
                "cd " + folder + " && XDG_DATA_HOME=" + folder + "/home HOME=" + folder + "/home " + PLAYER_PROGRAM +
                    " --headless --frames 1 --bundle Demo > " + folder + "/player.log 2>&1");
}

void BM_BareEglProgramToFirstFrame(benchmark::State& state)
{
    TimeProgram(state, "", std::string(BARE_EGL_LOOP_PROGRAM) + " 1 960 640 > /dev/null");
}

void BM_BareEglProgramWithPlayerLibrariesToFirstFrame(benchmark::State& state)
{
    const std::string program = BARE_EGL_LOOP_PLAYER_LIBRARIES_PROGRAM;
    if (program.empty())
    {
        state.SkipWithError("built only with the benchmarks");
        return;
    }
    TimeProgram(state, "", program + " 1 960 640 > /dev/null");
}
}  // namespace

// Wall time, and the time per object from it: start-up waits on the loading thread.
BENCHMARK(BM_LoadLevelFileAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUpToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_PlayerProgramToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareEglProgramToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareEglProgramWithPlayerLibrariesToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
