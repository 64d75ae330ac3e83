// Loading a serialized file of many small objects (about 50 MB) through the
// persistent manager, on demand one object at a time and as a loading-thread
// batch integrated at once, against reading the same file into memory (the
// limit). The file is in the page cache for all three.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "TestSupport/SerializedFiles/SerializedFileWriter.h"

namespace
{
constexpr int kBenchClassID = 10;
constexpr int kObjectCount = 465000;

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
    TestSerializedFileDescription d;
    d.objects.reserve(kObjectCount);
    for (int i = 1; i <= kObjectCount; ++i)
    {
        TestObjectEntry entry;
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
    WriteSerializedFile(d, path);
    return path;
}

const std::string& BenchFile()
{
    static const std::string path = [] {
        SetMainThreadID();
        SetConsolePrintHook(Quiet);
        RegisterObjectModelClasses();
        CallClassRegisterCallbacks();
        Object::RegisterClass(kBenchClassID, kObjectClassID, "BenchObject", sizeof(BenchObject),
                              ProduceObject<BenchObject>, false);
        BuildDerivedFromBitset();
        std::string built = BuildBenchFile();
        std::atexit([] { std::remove(BenchFile().c_str()); });
        return built;
    }();
    return path;
}

void DeleteAllObjects()
{
    std::vector<Object*> live;
    GetObjectTable().ForEach([&](int, Object* object) { live.push_back(object); });
    for (Object* object : live)
        DeleteObject(object);
}

void ReportRates(benchmark::State& state, int64_t objects)
{
    int64_t bytes = GetFileLength(BenchFile());
    state.SetItemsProcessed(state.iterations() * objects);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ReadFileIntoMemory(benchmark::State& state)
{
    const std::string& path = BenchFile();
    std::string contents;
    for (auto _ : state)
    {
        ReadWholeFileToString(contents, path);
        benchmark::DoNotOptimize(contents.data());
    }
    ReportRates(state, kObjectCount);
}

void BM_LoadObjectsOnDemand(benchmark::State& state)
{
    const std::string& path = BenchFile();
    for (auto _ : state)
    {
        CreatePersistentManager();
        PersistentManager& pm = *GetPersistentManager();
        for (int i = 1; i <= kObjectCount; ++i)
            benchmark::DoNotOptimize(ResolveInstanceID(pm.InstanceIDForPathAndLocalID(path, i)));
        state.PauseTiming();
        DeleteAllObjects();
        DestroyPersistentManager();
        state.ResumeTiming();
    }
    ReportRates(state, kObjectCount);
}

void BM_LoadFileThreadedAndIntegrate(benchmark::State& state)
{
    const std::string& path = BenchFile();
    std::vector<int32_t> ids;
    for (auto _ : state)
    {
        CreatePersistentManager();
        PersistentManager& pm = *GetPersistentManager();
        pm.LoadFileThreaded(path, nullptr, ids, -1, false, nullptr);
        pm.IntegrateAllThreadedObjects();
        state.PauseTiming();
        DeleteAllObjects();
        DestroyPersistentManager();
        state.ResumeTiming();
    }
    ReportRates(state, kObjectCount);
}
}

BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadObjectsOnDemand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFileThreadedAndIntegrate)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
