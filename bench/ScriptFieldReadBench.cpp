// Reading the script fields of many behaviours of one class with 20 mixed fields: the per-class
// command list is built once, then every instance runs it over its own stored bytes.
#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace readbench
{
constexpr const char* kEngineImage = "ReadBenchEngine";
constexpr const char* kScriptImage = "ReadBenchScripts";

class EngineObject : public managed::Object
{
    MANAGED_CLASS(EngineObject, managed::Object)
public:
    int32_t m_InstanceID = 0;
    void* m_CachedPtr = nullptr;
};
class Behaviour : public EngineObject
{
    MANAGED_CLASS(Behaviour, EngineObject)
};
class Texture : public EngineObject
{
    MANAGED_CLASS(Texture, EngineObject)
};
struct Vector3 { MANAGED_VALUE_TYPE(Vector3) float x, y, z; };
struct Quaternion { MANAGED_VALUE_TYPE(Quaternion) float x, y, z, w; };
struct Color { MANAGED_VALUE_TYPE(Color) float r, g, b, a; };
struct Point
{
    MANAGED_VALUE_TYPE(Point)
    int32_t px;
    float py;
};

class Mixed20 : public Behaviour
{
    MANAGED_CLASS(Mixed20, Behaviour)
public:
    int32_t m_I0 = 0, m_I1 = 0, m_I2 = 0, m_I3 = 0;
    float m_F0 = 0, m_F1 = 0, m_F2 = 0, m_F3 = 0;
    bool m_B0 = false, m_B1 = false;
    Vector3 m_V0{}, m_V1{};
    Quaternion m_Q{};
    Color m_C{};
    managed::Ref<managed::String> m_S0, m_S1;
    managed::Ref<Texture> m_T;
    managed::Ref<managed::Array<float>> m_A;
    managed::Ref<managed::List<int32_t>> m_L;
    Point m_P{};
};
}  // namespace readbench

using namespace readbench;

MANAGED_REGISTER(readbench::EngineObject, kEngineImage, "ZelvoEngine", "Object")
{
    MANAGED_FIELD(m_InstanceID).Private();
    MANAGED_FIELD(m_CachedPtr).Private();
}
MANAGED_REGISTER(readbench::Behaviour, kEngineImage, "ZelvoEngine", "MonoBehaviour") {}
MANAGED_REGISTER(readbench::Texture, kEngineImage, "ZelvoEngine", "Texture") {}
MANAGED_REGISTER(readbench::Vector3, kEngineImage, "ZelvoEngine", "Vector3") {}
MANAGED_REGISTER(readbench::Quaternion, kEngineImage, "ZelvoEngine", "Quaternion") {}
MANAGED_REGISTER(readbench::Color, kEngineImage, "ZelvoEngine", "Color") {}
MANAGED_REGISTER(readbench::Point, kScriptImage, "", "Point")
{
    builder.Serializable();
    MANAGED_FIELD(px);
    MANAGED_FIELD(py);
}
MANAGED_REGISTER(readbench::Mixed20, kScriptImage, "", "Mixed20")
{
    MANAGED_FIELD(m_I0);
    MANAGED_FIELD(m_I1);
    MANAGED_FIELD(m_I2);
    MANAGED_FIELD(m_I3);
    MANAGED_FIELD(m_F0);
    MANAGED_FIELD(m_F1);
    MANAGED_FIELD(m_F2);
    MANAGED_FIELD(m_F3);
    MANAGED_FIELD(m_B0);
    MANAGED_FIELD(m_B1);
    MANAGED_FIELD(m_V0);
    MANAGED_FIELD(m_V1);
    MANAGED_FIELD(m_Q);
    MANAGED_FIELD(m_C);
    MANAGED_FIELD(m_S0);
    MANAGED_FIELD(m_S1);
    MANAGED_FIELD(m_T);
    MANAGED_FIELD(m_A);
    MANAGED_FIELD(m_L);
    MANAGED_FIELD(m_P);
}

namespace
{
constexpr int kBehaviourCount = 100000;

void SetUpClasses()
{
    CommonScriptClasses& common = GetMonoManager().GetCommonClasses();
    common.monoBehaviour = Behaviour::StaticClass();
    common.engineObject = EngineObject::StaticClass();
    common.systemObject = managed::Object::StaticClass();
    common.vector3 = Vector3::StaticClass();
    common.quaternion = Quaternion::StaticClass();
    common.color = Color::StaticClass();
    GetMonoManager().AddScriptAssembly(managed::Image::Get(kScriptImage));
}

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
    SetUpClasses();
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
