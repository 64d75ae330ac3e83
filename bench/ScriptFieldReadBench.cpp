// Reading the script fields of many behaviours of one class with 20 mixed fields: the per-class
// command list is built once, then every instance runs it over its own stored bytes.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

using sftest::Mixed20;

namespace
{
constexpr int kBehaviourCount = 100000;

// The stored fields of one behaviour; every behaviour of the run reads the same bytes.
std::vector<uint8_t> StoredFields(MonoScriptCache& cache)
{
    managed::Ref<Mixed20> source = managed::New<Mixed20>();
    source->m_I2 = 7;
    source->m_F1 = 2.5f;
    source->m_B0 = true;
    source->m_V1 = {1, 2, 3};
    source->m_S0 = managed::String::FromUtf8("behaviour name");
    source->m_S1 = managed::String::FromUtf8("x");
    source->m_A = managed::Array<float>::New(8);
    source->m_L = managed::New<managed::List<int32_t>>();
    for (int32_t i = 0; i < 4; ++i)
        source->m_L->Add(i);
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Init(sink);
    TransferScriptFieldsWrite(transfer, source.Get(), Mixed20::StaticClass(), &cache);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

void BM_ReadScriptBehaviours(benchmark::State& state)
{
    sftest::SetUpScriptFieldClasses();
    MonoScriptCache cache(Mixed20::StaticClass());
    std::vector<uint8_t> bytes = StoredFields(cache);
    std::vector<managed::Ref<Mixed20>> behaviours(kBehaviourCount);
    for (auto& behaviour : behaviours)
        behaviour = managed::New<Mixed20>();
    MemoryCacheReader source(bytes);
    for (auto _ : state)
    {
        for (auto& behaviour : behaviours)
        {
            BinaryReadTransfer transfer;
            transfer.GetCachedReader().Init(source, 0, bytes.size());
            TransferScriptFieldsRead(transfer, behaviour.Get(), Mixed20::StaticClass(), &cache);
            transfer.GetCachedReader().End();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
    state.counters["bytes_per_behaviour"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadScriptBehaviours)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
