// One Update pass of the behaviour manager over 10,000 behaviours whose
// Update does nothing: the cost of the pass itself.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"

namespace
{
class EmptyBehaviour : public Behaviour
{
public:
    explicit EmptyBehaviour(MemoryLabel label) : Behaviour(label), node(this) {}
    // The barrier makes the compiler assume memory changed, so values can't be kept in registers
    // across the call.
    void Update() override { benchmark::ClobberMemory(); }
    // Both hooks are empty because the benchmark adds the node to the manager itself.
    void AddToManager() override {}
    void RemoveFromManager() override {}
    BehaviourManagerNode node;
};

void BM_BehaviourManagerPass(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int bucketCount = static_cast<int>(state.range(1));
    BehaviourManager manager;
    std::vector<EmptyBehaviour*> behaviours;
    for (int i = 0; i < count; ++i)
    {
        EmptyBehaviour* behaviour = NewObjectOfClass<EmptyBehaviour>(kMemBaseObject);
        // Spreads the behaviours evenly: with 8 buckets each gets 1,250 of the 10,000, with 1 they
        // all share bucket 0.
        manager.AddBehaviour(behaviour->node, i % bucketCount);
        behaviours.push_back(behaviour);
    }
    for (auto _ : state)
        manager.Update();
    // Counts behaviours, not passes, so the reported rate is per Update call.
    state.SetItemsProcessed(state.iterations() * count);
    for (EmptyBehaviour* behaviour : behaviours)
        DeleteObjectMemory(behaviour);
}
BENCHMARK(BM_BehaviourManagerPass)->Args({10000, 1})->Args({10000, 8})->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
