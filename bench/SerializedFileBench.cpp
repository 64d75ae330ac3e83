// Loading a serialized file of many small objects (about 50 MB) through the
// persistent manager: on demand, one object at a time on the main thread, and
// as a batch read on a loading thread then integrated on the main thread,
// against reading the same file into memory (the limit). The engine runtime is
// started as the program starts it, so objects come from the engine's
// allocators; the file is in the page cache. Each load benchmark reports the
// page faults of its timed part per iteration.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StaticInitializers.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"

namespace
{
constexpr int kBenchClassID = 10;
constexpr int kObjectCount = 465000;
// A load takes a few hundred milliseconds: enough time for several
// iterations after the first, cold one that the library discards.
constexpr double kLoadMinTime = 1.5;
constexpr int kRepetitions = 5;

// Built by main before the benchmarks run and removed by it afterwards.
std::string g_BenchFile;

// A small stored object: a few numbers, a name, a reference and a short array.
class BenchObject : public Object
{
public:
    explicit BenchObject(MemoryLabel label) : Object(label) {}
    int GetClassIDVirtual() const override { return kBenchClassID; }
    void TransferRead(BinaryReadTransfer& transfer) override
    {
        transfer.Transfer(m_Value);
        transfer.Transfer(m_Scale);
        transfer.TransferString(m_Name);
        transfer.Align();
        transfer.TransferPPtr(m_Reference);
        transfer.TransferVectorOfValues(m_Points);
    }

    int32_t m_Value = 0;
    float m_Scale = 0.0f;
    std::string m_Name;
    int32_t m_Reference = 0;
    std::vector<float> m_Points;
};

int Quiet(int, const char*, va_list)
{
    return 0;
}

std::string BuildBenchFile()
{
    SerializedFileDescription d;
    d.objects.reserve(kObjectCount);
    for (int i = 1; i <= kObjectCount; ++i)
    {
        SerializedObjectEntry entry;
        entry.localID = i;
        entry.classID = kBenchClassID;
        entry.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) {
            transfer.Transfer(int32_t(i));
            transfer.Transfer(1.5f);
            transfer.TransferString("object " + std::to_string(i));
            transfer.Align();
            transfer.Transfer(int32_t(0));
            transfer.Transfer(int32_t(i > 1 ? i - 1 : 0));
            transfer.TransferVectorOfValues(std::vector<float>(12, 0.25f));
        });
        d.objects.push_back(std::move(entry));
    }
    std::string path = "/tmp/serialized-file-bench-" + std::to_string(getpid()) + ".assets";
    if (!WriteSerializedFile(d, path))
        return std::string();
    return path;
}

void RegisterBenchClasses()
{
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    CallClassRegisterCallbacks();
    Object::RegisterClass(kBenchClassID, kObjectClassID, "BenchObject", sizeof(BenchObject),
                          ProduceObject<BenchObject>, false);
    BuildDerivedFromBitset();
}

void DeleteAllObjects()
{
    std::vector<Object*> live;
    GetObjectTable().ForEach([&](int, Object* object) { live.push_back(object); });
    for (Object* object : live)
        DeleteObject(object);
}

long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Counts the page faults of the timed parts of a benchmark.
class FaultCounter
{
public:
    void Start() { m_Start = PageFaults(); }
    void Stop() { m_Total += PageFaults() - m_Start; }
    void Report(benchmark::State& state) const
    {
        state.counters["page_faults"] =
            benchmark::Counter(static_cast<double>(m_Total), benchmark::Counter::kAvgIterations);
    }

private:
    long m_Start = 0;
    long m_Total = 0;
};

void ReportRates(benchmark::State& state, int64_t objects)
{
    int64_t bytes = GetFileLength(g_BenchFile);
    state.SetItemsProcessed(state.iterations() * objects);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

// Frees what an iteration loaded, outside the timed part.
void EndLoadIteration(benchmark::State& state, FaultCounter& faults)
{
    faults.Stop();
    state.PauseTiming();
    DeleteAllObjects();
    DestroyPersistentManager();
    state.ResumeTiming();
}

void BM_ReadFileIntoMemory(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A fresh buffer each time, as a load has.
        std::string contents;
        ReadWholeFileToString(contents, g_BenchFile);
        benchmark::DoNotOptimize(contents.data());
    }
    ReportRates(state, kObjectCount);
}

void BM_LoadObjectsOnDemand(benchmark::State& state)
{
    FaultCounter faults;
    for (auto _ : state)
    {
        faults.Start();
        CreatePersistentManager();
        PersistentManager& pm = *GetPersistentManager();
        for (int i = 1; i <= kObjectCount; ++i)
            benchmark::DoNotOptimize(ResolveInstanceID(pm.InstanceIDForPathAndLocalID(g_BenchFile, i)));
        EndLoadIteration(state, faults);
    }
    ReportRates(state, kObjectCount);
    faults.Report(state);
}

struct LoadingThreadJob
{
    std::vector<int32_t> ids;
    double seconds = 0.0;
};

void* ReadWholeFileOnLoadingThread(void* userData)
{
    LoadingThreadJob& job = *static_cast<LoadingThreadJob*>(userData);
    auto start = std::chrono::steady_clock::now();
    GetPersistentManager()->LoadFileThreaded(g_BenchFile, nullptr, job.ids, -1, false, nullptr);
    job.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return nullptr;
}

// The whole file read on a loading thread, then integrated at once on the main
// thread. The loading thread's share is reported on its own.
void BM_LoadFileThreadedAndIntegrate(benchmark::State& state)
{
    FaultCounter faults;
    double loadingThreadSeconds = 0.0;
    LoadingThreadJob job;
    for (auto _ : state)
    {
        faults.Start();
        CreatePersistentManager();
        Thread loadingThread;
        loadingThread.Run(ReadWholeFileOnLoadingThread, &job);
        loadingThread.WaitForExit();
        GetPersistentManager()->IntegrateAllThreadedObjects();
        loadingThreadSeconds += job.seconds;
        EndLoadIteration(state, faults);
    }
    ReportRates(state, kObjectCount);
    faults.Report(state);
    state.counters["loading_thread_objects_per_second"] =
        loadingThreadSeconds > 0.0 ? static_cast<double>(state.iterations()) * kObjectCount / loadingThreadSeconds
                                   : 0.0;
}

double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}
}

BENCHMARK(BM_ReadFileIntoMemory)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_LoadObjectsOnDemand)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kLoadMinTime)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_LoadFileThreadedAndIntegrate)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kLoadMinTime)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", Minimum);

int main(int argc, char** argv)
{
    // As the program starts: the modules' static initialisers run once the
    // main thread has attached to the memory manager.
    SetEngineRuntimeSteps(RunStaticInitializers, RunStaticCleanups, nullptr);
    StartEngineRuntime();
    RegisterBenchClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_BenchFile = BuildBenchFile();
    if (g_BenchFile.empty())
    {
        std::fprintf(stderr, "could not write the benchmark file\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removed here, while the path still lives: nothing is left behind.
    std::remove(g_BenchFile.c_str());
    return 0;
}
