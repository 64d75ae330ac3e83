#pragma once
// Mesa frees and allocates large blocks every frame, and a parsed document
// is freed whole after each parse; with glibc's default trimming, whether
// such memory sits at the top of the heap (and goes back to the kernel each
// time, to be faulted in again) depends on start-up order and block sizes,
// and a benchmark's time jumped severalfold between runs and between
// otherwise equal cases. Keeping the heap makes the cases steady.

#include <benchmark/benchmark.h>
#include <malloc.h>

inline void KeepHeapForSteadyFrames()
{
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

// A benchmark program's main: the heap kept, then the benchmarks run.
inline int RunBenchmarksOnSteadyHeap(int argc, char** argv)
{
    KeepHeapForSteadyFrames();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
