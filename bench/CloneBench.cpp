// Cloning a hierarchy of 1,000 game objects with 3 components each (a
// transform, a component that references another game object of the
// hierarchy, and a plain component).

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace
{
// The ID under which StartObjectModel registers the class; GetClassIDVirtual has to return the
// same one.
constexpr int kLinkComponentClassID = 32;
constexpr int kGameObjectCount = 1000;
// Filled level by level, 1,000 objects make levels of 1, 10, 100 and 889.
constexpr int kChildrenPerGameObject = 10;

class LinkComponent : public Component
{
public:
    explicit LinkComponent(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kLinkComponentClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override
    {
        Component::TransferWrite(transfer);
        transfer.TransferPPtr(target, "m_Target");
        transfer.Transfer(weight, "m_Weight");
    }
    // Reads the fields in the order in which TransferWrite writes them: base class, target,
    // weight. A field added to one has to be added to the other at the same place.
    void TransferRead(BinaryReadTransfer& transfer) override
    {
        Component::TransferRead(transfer);
        transfer.TransferPPtr(target, "m_Target");
        transfer.Transfer(weight, "m_Weight");
    }
    // Visits target alone, since weight refers to no object.
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override
    {
        Component::TransferRemapPPtrs(transfer);
        transfer.RemapPPtr(target);
    }

    // Instance ID of the parent game object, or 0 in the root, which has none.
    int target = 0;
    float weight = 1.0f;
};

void StartObjectModel()
{
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    CallClassRegisterCallbacks();
    // Registered once the callbacks have run, so that its base class is there, and before the
    // derived-class bitset and the message table are built from the registered classes.
    Object::RegisterClass(kLinkComponentClassID, kComponentClassID, "LinkComponent", sizeof(LinkComponent),
                          ProduceObject<LinkComponent>, false);
    BuildDerivedFromBitset();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
}

// The cast is unchecked: classID must be the ID of T or of a class derived from it.
template <class T>
T& AddNew(GameObject& gameObject, int classID)
{
    T* component = static_cast<T*>(Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.AddComponentInternal(component);
    return *component;
}

// A tree of game objects, each with up to kChildrenPerGameObject children.
GameObject& BuildHierarchy()
{
    std::vector<GameObject*> gameObjects;
    for (int i = 0; i < kGameObjectCount; ++i)
    {
        GameObject& gameObject = *static_cast<GameObject*>(
            Object::CreateByClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.SetName("Node");
        Transform& transform = AddNew<Transform>(gameObject, kTransformClassID);
        LinkComponent& link = AddNew<LinkComponent>(gameObject, kLinkComponentClassID);
        AddNew<Component>(gameObject, kComponentClassID);
        if (i > 0)
        {
            // Objects 1 to 10 go under object 0, 11 to 20 under object 1, and 999 under 99. The
            // index is always below i, so the parent already exists.
            GameObject& parent = *gameObjects[(i - 1) / kChildrenPerGameObject];
            transform.SetParent(static_cast<Transform*>(parent.QueryTransform()), Transform::kLocalPositionStays);
            // The link points inside the hierarchy, so a clone has a reference to remap for each
            // object but the root.
            link.target = parent.GetInstanceID();
        }
        gameObjects.push_back(&gameObject);
    }
    // Activated through the root once the whole tree is linked.
    gameObjects.front()->Activate();
    return *gameObjects.front();
}

void BM_CloneHierarchy(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count, but
    // the classes must be registered just once.
    static bool started = false;
    if (!started)
    {
        StartObjectModel();
        started = true;
    }
    GameObject& root = BuildHierarchy();
    for (auto _ : state)
    {
        Object* clone = CloneSingle(root);
        benchmark::DoNotOptimize(clone);
        // Destroying the clone is left out of the timing, yet done in each iteration so that
        // clones do not pile up.
        state.PauseTiming();
        DestroyObjectHighLevel(clone, false);
        state.ResumeTiming();
    }
    DestroyObjectHighLevel(&root, false);
    state.SetItemsProcessed(state.iterations() * kGameObjectCount);
}
BENCHMARK(BM_CloneHierarchy)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
