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
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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
// One repetition: this many blocks of frames per side. Five repetitions of 6 x 9 frames cover the
// drive to the goal (about frame 620 of the run).
constexpr int kBlocksPerRepetition = 6;
constexpr int kFramesPerBlock = 9;

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

double ThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

double WallNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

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

// What a worker answers for a block of frames.
struct BlockTimes
{
    double cpuNanoseconds = 0.0;
    double wallNanoseconds = 0.0;
    int32_t running = 0;
};

bool ReadAll(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0)
    {
        const ssize_t got = read(fd, bytes, size);
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t put = write(fd, bytes, size);
        if (put <= 0)
            return false;
        bytes += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

// The worker's side: a player of its own, then blocks of frames on request until asked for 0.
[[noreturn]] void RunWorker(int commands, int answers, bool behavioursOff)
{
    {
        DemoShell shell(kLeadInFrames, kTaps, kDrags);
        if (behavioursOff && shell.IsRunning())
            SwitchBehavioursOff();
        BlockTimes ready;
        ready.running = shell.IsRunning() ? 1 : 0;
        WriteAll(answers, &ready, sizeof ready);
        int32_t frames = 0;
        while (ReadAll(commands, &frames, sizeof frames) && frames > 0)
        {
            BlockTimes times;
            const double cpuStart = ThreadCpuNanoseconds();
            const double wallStart = WallNanoseconds();
            for (int frame = 0; frame < frames && shell.IsRunning(); ++frame)
                shell.PresentOneFrame();
            times.cpuNanoseconds = ThreadCpuNanoseconds() - cpuStart;
            times.wallNanoseconds = WallNanoseconds() - wallStart;
            times.running = shell.IsRunning() ? 1 : 0;
            if (!WriteAll(answers, &times, sizeof times))
                break;
        }
    }
    _exit(0);
}

class Worker
{
public:
    // Forks the worker; call before anything in this process starts threads.
    explicit Worker(bool behavioursOff)
    {
        int commands[2];
        int answers[2];
        if (pipe(commands) != 0 || pipe(answers) != 0)
            return;
        m_Pid = fork();
        if (m_Pid == 0)
        {
            close(commands[1]);
            close(answers[0]);
            RunWorker(commands[0], answers[1], behavioursOff);
        }
        close(commands[0]);
        close(answers[1]);
        m_Commands = commands[1];
        m_Answers = answers[0];
    }

    ~Worker()
    {
        const int32_t stop = 0;
        WriteAll(m_Commands, &stop, sizeof stop);
        close(m_Commands);
        close(m_Answers);
        if (m_Pid > 0)
            waitpid(m_Pid, nullptr, 0);
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Waits for the end of the worker's lead-in; false when its player did not start.
    bool WaitUntilReady()
    {
        BlockTimes ready;
        return m_Pid > 0 && ReadAll(m_Answers, &ready, sizeof ready) && ready.running != 0;
    }

    // False when the worker is gone or its player has ended.
    bool RunFrames(int32_t frames, BlockTimes& times)
    {
        return m_Pid > 0 && WriteAll(m_Commands, &frames, sizeof frames) && ReadAll(m_Answers, &times, sizeof times) &&
               times.running != 0;
    }

private:
    pid_t m_Pid = -1;
    int m_Commands = -1;
    int m_Answers = -1;
};

// Both forked first, so that their lead-ins run side by side.
struct Workers
{
    Worker game{false};
    Worker level{true};
    bool ready = game.WaitUntilReady() && level.WaitUntilReady();
};

std::unique_ptr<Workers>& GetWorkers()
{
    static std::unique_ptr<Workers> workers;
    return workers;
}

struct SideTotals
{
    double cpu = 0.0;
    double wall = 0.0;
    int frames = 0;

    bool Add(Worker& worker)
    {
        BlockTimes times;
        if (!worker.RunFrames(kFramesPerBlock, times))
            return false;
        cpu += times.cpuNanoseconds;
        wall += times.wallNanoseconds;
        frames += kFramesPerBlock;
        return true;
    }
};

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
            const bool ran = gameFirst ? game.Add(workers.game) && level.Add(workers.level)
                                       : level.Add(workers.level) && game.Add(workers.game);
            if (!ran)
            {
                state.SkipWithError("a headless player has ended");
                return;
            }
        }
    }
    const double gameCpu = game.cpu / game.frames / 1e3;
    const double levelCpu = level.cpu / level.frames / 1e3;
    state.counters["game_cpu_us"] = gameCpu;
    state.counters["level_cpu_us"] = levelCpu;
    state.counters["cpu_ratio"] = gameCpu / levelCpu;
    state.counters["game_wall_us"] = game.wall / game.frames / 1e3;
    state.counters["level_wall_us"] = level.wall / level.frames / 1e3;
}
}  // namespace

BENCHMARK(BM_DemoLevelFrameInterleaved)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GetWorkers() = std::make_unique<Workers>();
    benchmark::RunSpecifiedBenchmarks();
    GetWorkers().reset();
    benchmark::Shutdown();
    return 0;
}
