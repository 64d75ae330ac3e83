#pragma once
// Headless players of the demo's level in processes of their own, for benchmarks that set one
// side of a frame against another: each worker is forked before anything starts, plays its lead-in,
// is made ready by the benchmark's own step, then runs blocks of frames on request, timing its
// main thread's CPU time (the software renderer's threads are left out) and its wall time over
// each block.

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/DemoLevelShell.h"

namespace frameworkers
{
inline double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

inline double ThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

inline double WallNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// What a worker answers for a block of frames.
struct BlockTimes
{
    double cpuNanoseconds = 0.0;
    double wallNanoseconds = 0.0;
    int32_t running = 0;
    // What the worker's own count says after the block (SetBlockCount), 0 without one.
    int32_t count = 0;
};

// A number the worker reports after each block (a recorder's dropped frames, say); set in a
// worker's Prepare step, it lives in that worker's process only.
inline std::function<int32_t()>& BlockCount()
{
    static std::function<int32_t()> count;
    return count;
}
inline void SetBlockCount(std::function<int32_t()> count) { BlockCount() = std::move(count); }

inline bool ReadAll(int fd, void* data, size_t size)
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

inline bool WriteAll(int fd, const void* data, size_t size)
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

// What a worker's player plays before it is timed.
struct LeadIn
{
    int frames = 0;
    std::vector<demolevelshell::Tap> taps;
    std::vector<demolevelshell::Drag> drags;
    // The scene played: the contraption level when empty.
    std::string description;
    // Run in the worker before its player starts (a server the player talks to); what it makes
    // lives until the worker ends.
    std::function<std::shared_ptr<void>()> before;
    // Run on the compiled bundle's folder before the player starts.
    std::function<void(const std::string& bundle)> layOut;
};

// The contraption level as the replay test plays it: the intro, the build view, the machine built
// from the part tray (the drags put a frame, the engine and the wheels around the level's core),
// Play and the wheels' start; frame, x, y in window points.
inline LeadIn MachineDrivingLeadIn()
{
    return LeadIn{320,
                  {{110, 480, 100}, {290, 896, 576}, {310, 64, 576}},
                  {{220, 360, 568, 544, 448, 10},
                   {235, 480, 568, 416, 448, 10},
                   {250, 600, 568, 416, 512, 10},
                   {265, 600, 568, 544, 512, 10}}};
}

// Run in the worker once its lead-in is played; what it makes lives until the worker ends.
typedef std::function<std::shared_ptr<void>(demolevelshell::DemoShell& shell)> Prepare;

// The worker's side: a player of its own, then blocks of frames on request until asked for 0.
[[noreturn]] inline void RunWorker(int commands, int answers, const LeadIn& leadIn, const Prepare& prepare)
{
    {
        const std::shared_ptr<void> before = leadIn.before ? leadIn.before() : nullptr;
        demolevelshell::DemoShell shell(leadIn.frames, leadIn.taps, leadIn.drags,
                                        leadIn.description.empty() ? std::string(LEVEL_DESCRIPTION) : leadIn.description,
                                        leadIn.layOut);
        const std::shared_ptr<void> prepared = shell.IsRunning() && prepare ? prepare(shell) : nullptr;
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
            times.count = BlockCount() ? BlockCount()() : 0;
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
    Worker(const LeadIn& leadIn, const Prepare& prepare)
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
            RunWorker(commands[0], answers[1], leadIn, prepare);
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

// One side's frames and times over a run.
struct SideTotals
{
    double cpu = 0.0;
    double wall = 0.0;
    int frames = 0;
    // The worker's count after its last block.
    int32_t count = 0;

    bool Add(Worker& worker, int32_t blockFrames)
    {
        BlockTimes times;
        if (!worker.RunFrames(blockFrames, times))
            return false;
        cpu += times.cpuNanoseconds;
        wall += times.wallNanoseconds;
        frames += blockFrames;
        count = times.count;
        return true;
    }
    double CpuMicroseconds() const { return cpu / frames / 1e3; }
    double WallMicroseconds() const { return wall / frames / 1e3; }
};

// Each worker in turn runs a block of frames into its totals, `blocks` times, the order turning round
// from block to block so that none always goes first; false once a worker's player has ended.
inline bool RunInterleavedBlocks(const std::vector<Worker*>& workers, const std::vector<SideTotals*>& totals, int blocks,
                                 int32_t framesPerBlock)
{
    for (int block = 0; block < blocks; ++block)
        for (size_t i = 0; i < workers.size(); ++i)
        {
            const size_t side = (size_t(block) + i) % workers.size();
            if (!totals[side]->Add(*workers[side], framesPerBlock))
                return false;
        }
    return true;
}

// A benchmark's repetitions of interleaved blocks; false, with the error on the state, when the
// workers were not made ready or a player has ended.
inline bool RunInterleavedRepetitions(benchmark::State& state, bool ready, const std::vector<Worker*>& workers,
                                      const std::vector<SideTotals*>& totals, int blocks, int32_t framesPerBlock)
{
    if (!ready)
    {
        state.SkipWithError("a headless player did not start, or what it was to show did not come up");
        return false;
    }
    for (auto _ : state)
        if (!RunInterleavedBlocks(workers, totals, blocks, framesPerBlock))
        {
            state.SkipWithError("a headless player has ended");
            return false;
        }
    return true;
}

// A benchmark program's main: the workers are forked before anything else starts and stopped
// after the benchmarks ran.
template <class Workers>
int RunBenchmarks(int argc, char** argv, std::unique_ptr<Workers>& workers)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    workers = std::make_unique<Workers>();
    benchmark::RunSpecifiedBenchmarks();
    workers.reset();
    benchmark::Shutdown();
    return 0;
}
}  // namespace frameworkers
