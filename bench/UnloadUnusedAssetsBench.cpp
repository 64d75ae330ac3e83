// Unloading unused assets over 100,000 objects of which 10% are unreferenced:
// 30,000 scene components each referencing a material, 30,000 materials each
// referencing a texture, 30,000 textures (not followed further) and 10,000
// materials nothing references. Against it, the floor: one walk of the object
// table that does nothing with what it visits.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Assets/UnloadUnusedAssets.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace
{
constexpr int kReferencedChains = 30000;
constexpr int kUnreferenced = 10000;
constexpr int kRendererClassID = 200;

// One C++ class stands for both materials and textures, told apart by the class ID given at
// construction. That is why the casts to LinkAsset below hold for either kind.
class LinkAsset : public NamedObject
{
public:
    LinkAsset(MemoryLabel label, int classID) : NamedObject(label), m_ClassID(classID) {}
    int GetClassIDVirtual() const override { return m_ClassID; }
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override { transfer.RemapPPtr(reference); }

    // Instance ID of the object this one points at, 0 for none. Textures and the unreferenced
    // materials keep 0.
    int32_t reference = 0;

private:
    int m_ClassID;
};

class Renderer : public Component
{
public:
    explicit Renderer(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kRendererClassID; }
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override
    {
        // The base call passes on whatever references Component itself holds, before the material
        // is added.
        Component::TransferRemapPPtrs(transfer);
        transfer.RemapPPtr(material);
    }

    int32_t material = 0;
};

// A producer receives only a label and a creation mode, so the class ID is fixed as a template
// argument, with one instantiation registered per class.
template <int ClassID>
Object* ProduceLinkAsset(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateObjectMemory(sizeof(LinkAsset), alignof(LinkAsset), label);
    return new (block) LinkAsset(label, ClassID);
}

// Order matters: the runtime's own classes go in first because the three below name their base
// classes by ID, and the derived-from bitset is built once every class is registered.
void StartObjectModel()
{
    SetMainThreadID();
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    CallClassRegisterCallbacks();
    Object::RegisterClass(kMaterialClassID, kNamedObjectClassID, "Material", sizeof(LinkAsset),
                          ProduceLinkAsset<kMaterialClassID>, false);
    Object::RegisterClass(kTexture2DClassID, kNamedObjectClassID, "Texture2D", sizeof(LinkAsset),
                          ProduceLinkAsset<kTexture2DClassID>, false);
    Object::RegisterClass(kRendererClassID, kComponentClassID, "Renderer", sizeof(Renderer), ProduceObject<Renderer>,
                          false);
    BuildDerivedFromBitset();
}

// The cast is unchecked, so classID must be one registered with ProduceLinkAsset. The reference is
// an instance ID or 0.
LinkAsset* NewAsset(int classID, int32_t reference)
{
    auto* asset = static_cast<LinkAsset*>(Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->reference = reference;
    return asset;
}

// The scene stays for the whole run; the unreferenced materials are made again before each pass.
struct Scene
{
    Scene()
    {
        // Both benchmarks build a Scene, and each does so again on every run, while the object
        // model is started once per process.
        static bool started = false;
        if (!started)
        {
            StartObjectModel();
            started = true;
        }
        for (int i = 0; i < kReferencedChains; ++i)
        {
            // Built from the far end of the chain, since each object stores the instance ID of the
            // one made before it. 30,000 turns leave 90,000 objects.
            LinkAsset* texture = NewAsset(kTexture2DClassID, 0);
            LinkAsset* material = NewAsset(kMaterialClassID, texture->GetInstanceID());
            auto* renderer = static_cast<Renderer*>(
                Object::CreateByClassID(kRendererClassID, 0, kMemBaseObject, kCreateObjectDefault));
            renderer->material = material->GetInstanceID();
            objects.push_back(texture);
            objects.push_back(material);
            objects.push_back(renderer);
        }
    }
    // Frees the chains only, so a pass must have left them alive. The unreferenced materials are
    // not in this list and have to be removed by the pass or by the benchmark itself.
    ~Scene()
    {
        for (Object* object : objects)
            DeleteObject(object);
    }
    static void AddUnreferenced()
    {
        for (int i = 0; i < kUnreferenced; ++i)
            NewAsset(kMaterialClassID, 0);
    }

    std::vector<Object*> objects;
};

void BM_UnloadUnusedAssets(benchmark::State& state)
{
    Scene scene;
    int unloaded = 0;
    for (auto _ : state)
    {
        // Creating the 10,000 materials that the previous pass removed is kept out of the measured
        // time.
        state.PauseTiming();
        Scene::AddUnreferenced();
        state.ResumeTiming();
        unloaded = UnloadUnusedAssets(state.range(0) != 0);
    }
    if (unloaded != kUnreferenced)
        state.SkipWithError("the pass did not unload exactly the unreferenced objects");
    // 3 * 30,000 + 10,000 = 100,000 items a pass, so the rate is per object examined, not per
    // object unloaded.
    state.SetItemsProcessed(state.iterations() * (3 * kReferencedChains + kUnreferenced));
}
BENCHMARK(BM_UnloadUnusedAssets)->Arg(0)->Arg(1)->ArgName("managedHeap")->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

// The floor: every object of the same table visited once, nothing done with it.
void BM_ObjectTableWalk(benchmark::State& state)
{
    Scene scene;
    // Once is enough here, as the walk removes nothing and every iteration sees the same table.
    Scene::AddUnreferenced();
    for (auto _ : state)
    {
        GetObjectTable().ForEach([](int id, Object* object) {
            benchmark::DoNotOptimize(id);
            benchmark::DoNotOptimize(object);
        });
    }
    // Read before the cleanup below, while the count still matches what the loop visited.
    state.SetItemsProcessed(state.iterations() * GetObjectTable().GetLiveCount());
    // Gathered first and deleted afterwards, so the table does not change while ForEach is walking
    // it.
    std::vector<Object*> unreferenced;
    GetObjectTable().ForEach([&](int, Object* object) {
        // The class test comes first because it makes the cast valid and spares the textures,
        // whose reference is also 0 but which the Scene deletes. Materials in a chain hold a
        // texture's ID.
        if (object->GetClassID() == kMaterialClassID && static_cast<LinkAsset*>(object)->reference == 0)
            unreferenced.push_back(object);
    });
    for (Object* object : unreferenced)
        DeleteObject(object);
}
BENCHMARK(BM_ObjectTableWalk)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);
}  // namespace

BENCHMARK_MAIN();
