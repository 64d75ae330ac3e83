// Cost of an empty job, and the speed-up of a parallel loop with the
// machine's cores, each beside the peer: oneTBB's task_group in an arena of
// the same number of threads (the workers plus the thread that waits).
#include <benchmark/benchmark.h>

#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/Jobs/JobScheduler.h"

namespace
{
void* EmptyJob(void*)
{
    return nullptr;
}

// Submits and waits groups of empty jobs; reports the time per job.
void BM_EmptyJobs(benchmark::State& state)
{
    const int workers = (int)state.range(0);
    const int jobsPerGroup = (int)state.range(1);
    JobScheduler scheduler(workers, JobScheduler::kGroupCount, -1);
    for (auto _ : state)
    {
        int group = scheduler.BeginGroup(jobsPerGroup);
        for (int i = 0; i < jobsPerGroup; ++i)
            scheduler.SubmitJob(group, &EmptyJob, nullptr, nullptr);
        scheduler.WaitForGroup(group);
    }
    state.SetItemsProcessed(state.iterations() * jobsPerGroup);
    state.counters["ns_per_job"] = benchmark::Counter((double)state.iterations() * jobsPerGroup,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TaskGroupEmptyJobs(benchmark::State& state)
{
    const int workers = (int)state.range(0);
    const int jobsPerGroup = (int)state.range(1);
    tbb::task_arena arena(workers + 1);
    arena.execute([&] {
        tbb::task_group group;
        for (auto _ : state)
        {
            for (int i = 0; i < jobsPerGroup; ++i)
                group.run([] { benchmark::ClobberMemory(); });
            group.wait();
        }
    });
    state.SetItemsProcessed(state.iterations() * jobsPerGroup);
    state.counters["ns_per_job"] = benchmark::Counter((double)state.iterations() * jobsPerGroup,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A loop of independent heavy iterations split into one job per slice.
struct Slice
{
    const float* input;
    float* output;
    int begin;
    int end;
};

void* RunSlice(void* userData)
{
    Slice* slice = static_cast<Slice*>(userData);
    for (int i = slice->begin; i < slice->end; ++i)
    {
        float x = slice->input[i];
        for (int k = 0; k < 64; ++k)
            x = std::sqrt(x * x + 1.0f) * 0.5f + std::sin(x) * 0.25f;
        slice->output[i] = x;
    }
    return nullptr;
}

// The loop's data: 2^18 values in 64 slices.
struct ParallelLoopWork
{
    static constexpr int kCount = 1 << 18;
    static constexpr int kSlices = 64;

    ParallelLoopWork() : input(kCount), output(kCount), slices(kSlices)
    {
        for (int i = 0; i < kCount; ++i)
            input[i] = (float)i * 0.001f;
        for (int s = 0; s < kSlices; ++s)
            slices[s] = Slice{input.data(), output.data(), s * kCount / kSlices, (s + 1) * kCount / kSlices};
    }

    std::vector<float> input, output;
    std::vector<Slice> slices;
};

void BM_ParallelLoop(benchmark::State& state)
{
    const int workers = (int)state.range(0);
    ParallelLoopWork work;
    JobScheduler scheduler(workers, JobScheduler::kGroupCount, -1);
    for (auto _ : state)
    {
        int group = scheduler.BeginGroup(ParallelLoopWork::kSlices);
        for (Slice& slice : work.slices)
            scheduler.SubmitJob(group, &RunSlice, &slice, nullptr);
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(work.output.data());
    }
    state.counters["workers"] = workers;
}

void BM_TaskGroupParallelLoop(benchmark::State& state)
{
    const int workers = (int)state.range(0);
    ParallelLoopWork work;
    tbb::task_arena arena(workers + 1);
    arena.execute([&] {
        tbb::task_group group;
        for (auto _ : state)
        {
            for (Slice& slice : work.slices)
                group.run([&slice] { RunSlice(&slice); });
            group.wait();
            benchmark::DoNotOptimize(work.output.data());
        }
    });
    state.counters["workers"] = workers;
}

void ParallelLoopArguments(benchmark::internal::Benchmark* benchmark)
{
    // 0 workers: everything inline on the calling thread, the baseline.
    benchmark->Arg(0);
    int maxWorkers = GetProcessorCount() - 1;
    for (int workers = 1; workers < maxWorkers; workers *= 2)
        benchmark->Arg(workers);
    if (maxWorkers > 0)
        benchmark->Arg(maxWorkers);
}
}

BENCHMARK(BM_EmptyJobs)->Args({0, 256})->Args({1, 256})->Args({3, 256})->Args({7, 256})->Args({7, 16})->UseRealTime();
BENCHMARK(BM_TaskGroupEmptyJobs)->Args({1, 256})->Args({3, 256})->Args({7, 256})->Args({7, 16})->UseRealTime();
// A pass takes tens of milliseconds: a floor of iterations keeps it from being timed once, cold.
BENCHMARK(BM_ParallelLoop)->Apply(ParallelLoopArguments)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_TaskGroupParallelLoop)
    ->Apply(ParallelLoopArguments)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

BENCHMARK_MAIN();
