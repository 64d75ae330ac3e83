// The gameplay director's reset between runs against the engine's own calls, in the same run:
//
// - Reset: ResetResettableObjects and ResetRespawnedObjects over 100 resettable objects and 20
//   respawned objects (a collider and a child each), against cloning the same 120 objects and
//   destroying them through the script API directly. Aim: at most 1.2 times.
//
// The machine runs no frames, so what either side destroys is destroyed at once after it (what the
// end of a frame would do), on both sides alike.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ResettableObject.h"
#include "Game/Levels/RespawnedObject.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "TestSupport/GameMachine/GameMachine.h"
#include "bench/AlternatingPair.h"

namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;

constexpr int kResettables = 100;
constexpr int kRespawned = 20;

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

Ref<GameObject> LevelObject(const char* name)
{
    Ref<GameObject> object = gamemachine::MakeObject(name, true);
    Ref<GameObject> child = gamemachine::MakeObject("Detail", false);
    child->get_transform()->set_parent(object->get_transform());
    return object;
}

Ref<GameObject> Clone(const Ref<GameObject>& source)
{
    Ref<GameObject> clone = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(source.Get()));
    clone->SetActive(true);
    clone->get_transform()->set_parent(nullptr);
    return clone;
}

void Reset(benchmark::State& state)
{
    gamemachine::StartGameMachineOnce();
    Ref<GameObject> directorObject = gamemachine::MakeObject("Director", false);
    Ref<Game::GameplayDirector> director = directorObject->AddComponent<Game::GameplayDirector>();
    Game::SceneRefs::gameplayDirector = director;
    Ref<GameObject> container = gamemachine::MakeObject("ResettableCopies", false);
    container->get_transform()->set_parent(directorObject->get_transform());
    std::vector<Ref<GameObject>> sources;
    for (int i = 0; i < kResettables; ++i)
    {
        Ref<GameObject> copy = LevelObject("Crate");
        copy->AddComponent<Game::ResettableObject>()->set_Number(i + 1);
        copy->get_transform()->set_parent(container->get_transform());
        copy->SetActive(false);
        sources.push_back(copy);
    }
    for (int i = 0; i < kRespawned; ++i)
    {
        Ref<GameObject> original = LevelObject("Boulder");
        original->AddComponent<Game::RespawnedObject>();
        original->SetActive(false);
        director->respawnOriginals->Add(original);
        sources.push_back(original);
    }
    director->resetCopyRoot = container->get_transform();
    director->resettableCount = kResettables;

    // What the director's passes left live: destroyed at once after the next passes.
    auto live = [&] {
        std::vector<Ref<GameObject>> objects;
        for (int32_t i = 0; i < director->liveResettables->get_Count(); ++i)
            objects.push_back(director->liveResettables->get_Item(i)->get_gameObject());
        for (int32_t i = 0; i < director->respawnCopies->get_Count(); ++i)
            objects.push_back(director->respawnCopies->get_Item(i));
        return objects;
    };
    auto directorSide = [&] {
        const std::vector<Ref<GameObject>> previous = live();
        director->ResetResettableObjects();
        director->ResetRespawnedObjects();
        for (const Ref<GameObject>& object : previous)
            gamemachine::DestroyNow(object);
    };
    // The engine side destroys its clones at the end of its turn, so that the director's scan never
    // meets them: both sides clone 120 objects and destroy 120 per iteration.
    auto engineSide = [&] {
        std::vector<Ref<GameObject>> clones;
        clones.reserve(sources.size());
        for (const Ref<GameObject>& source : sources)
            clones.push_back(Clone(source));
        for (const Ref<GameObject>& object : clones)
            ZelvoEngine::Object::Destroy(object.Get());
        for (const Ref<GameObject>& object : clones)
            gamemachine::DestroyNow(object);
    };
    directorSide();

    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, directorSide, engineSide);
    state.counters["reset_us"] = times.first * 1e6;
    state.counters["clone_destroy_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;

    for (const Ref<GameObject>& object : live())
        gamemachine::DestroyNow(object);
    for (const Ref<GameObject>& source : sources)
        gamemachine::DestroyNow(source);
    gamemachine::DestroyNow(directorObject);
    Game::SceneRefs::gameplayDirector = nullptr;
}
}  // namespace

BENCHMARK(Reset)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
