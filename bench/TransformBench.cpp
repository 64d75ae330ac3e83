// World position of a transform 8 levels deep after a change at the root.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Each benchmark builds a chain of its own, so this is called more than once, and the flag lets
// only the first call through. The classes are registered before their callbacks run, and the
// message table is created before the init callbacks and built after them.
void StartObjectModel()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterTransformClass();
    CallClassRegisterCallbacks();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
}

// A chain of 9 transforms: the root and 8 levels below it, each offset, turned and scaled.
std::vector<Transform*> MakeChain()
{
    StartObjectModel();
    std::vector<Transform*> chain;
    // Normalized because the four numbers have a length of about 0.997, and a rotation needs
    // length 1.
    Quaternionf turn = Normalize(Quaternionf(0.1f, 0.2f, 0.05f, 0.97f));
    for (int i = 0; i < 9; ++i)
    {
        GameObject* gameObject = static_cast<GameObject*>(Object::CreateByClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateObjectDefault));
        Transform* transform = static_cast<Transform*>(AddComponent(*gameObject, kTransformClassID, nullptr, nullptr));
        transform->SetLocalTRS(Vector3f(1, 0.5f, 0), turn, Vector3f(1.1f, 1.1f, 1.1f));
        // The local values set above are kept, so they add up down the chain: the leaf's world
        // scale is 1.1 to the 9th power, about 2.36.
        if (!chain.empty())
            transform->SetParent(chain.back(), Transform::kLocalPositionStays);
        chain.push_back(transform);
    }
    return chain;
}

void BM_WorldPositionAfterRootChange(benchmark::State& state)
{
    // Static because the function may be called several times; the chain is built once and reused.
    static std::vector<Transform*> chain = MakeChain();
    Transform& root = *chain.front();
    Transform& leaf = *chain.back();
    float x = 0.0f;
    for (auto _ : state)
    {
        root.SetLocalPosition(Vector3f(x, 0, 0));
        // Moves the root on, so that the next pass does not set the position it already has.
        x += 0.001f;
        benchmark::DoNotOptimize(leaf.GetPosition());
    }
}
BENCHMARK(BM_WorldPositionAfterRootChange);

void BM_LocalToWorldMatrixAfterRootChange(benchmark::State& state)
{
    static std::vector<Transform*> chain = MakeChain();
    Transform& root = *chain.front();
    Transform& leaf = *chain.back();
    float x = 0.0f;
    for (auto _ : state)
    {
        root.SetLocalPosition(Vector3f(x, 0, 0));
        x += 0.001f;
        // Takes the position out of the leaf's whole matrix, where the benchmark above asks for
        // the position alone.
        benchmark::DoNotOptimize(leaf.GetLocalToWorldMatrix().GetPosition());
    }
}
BENCHMARK(BM_LocalToWorldMatrixAfterRootChange);
}

BENCHMARK_MAIN();
