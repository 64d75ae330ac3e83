// EventSystem::RaycastAll over four raycasters with 250 hits each, against gathering the same hits
// from the same raycasters and ordering them with std::stable_sort by the same comparison (aim: at
// most 1.3 times the stable sort). The hits mix sorting layers, orders, depths and distances.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdarg>
#include <random>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/RaycasterManager.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace benchraycast {
// Appends its prepared hits, as its own, indexed from the list's length.
class PreparedRaycaster : public ZelvoEngine::UI::BaseRaycaster {
    MANAGED_CLASS(PreparedRaycaster, ZelvoEngine::UI::BaseRaycaster)
public:
    void Raycast(managed::Ref<ZelvoEngine::UI::PointerEventData>,
                 managed::Ref<managed::List<ZelvoEngine::UI::RaycastResult>> results) override
    {
        // Each hit is copied, so stamping module and index leaves m_Hits unchanged for the next
        // call. The list is not cleared here: with four raycasters filling one empty list, the
        // second starts at index 250 and the last hit gets 999.
        for (ZelvoEngine::UI::RaycastResult hit : m_Hits) {
            hit.module = managed::Ref<ZelvoEngine::UI::BaseRaycaster>(this);
            hit.index = static_cast<float>(results->get_Count());
            results->Add(hit);
        }
    }
    // An empty reference for every raycaster, so cameras cannot tell the hits of two raycasters
    // apart.
    managed::Ref<ZelvoEngine::Camera> get_eventCamera() override { return {}; }

    // Filled once while the scene is built and only read afterwards, so both benchmarks gather the
    // same hits.
    std::vector<ZelvoEngine::UI::RaycastResult> m_Hits;
};
}  // namespace benchraycast

// The assembly name here must match the one given to the loader and to CreateScriptManager in
// SceneOnce.
MANAGED_REGISTER(benchraycast::PreparedRaycaster, "UIRaycastBenchScripts.dll", "", "PreparedRaycaster")
{
    MANAGED_METHOD(Raycast).Virtual();
    MANAGED_METHOD(get_eventCamera).Virtual();
}

namespace {
using benchraycast::PreparedRaycaster;
using managed::Ref;
using namespace ZelvoEngine::UI;

constexpr int kRaycasters = 4;
constexpr int kHitsEach = 250;

struct Scene {
    Ref<EventSystem> system;
    // For the hand-written peer alone; RaycastAll is passed no raycasters and has to find them
    // itself.
    std::vector<Ref<PreparedRaycaster>> raycasters;
};

template <class T>
Ref<T> AddScript(GameObject& gameObject)
{
    return managed::As<T>(Ref<managed::Object>(ObjectToScriptingWrapper(ScriptingAddComponentByType(gameObject, T::StaticClass()->GetSystemType()))));
}

Scene& SceneOnce()
{
    // Runs once, on the first call from either benchmark, and both then work on the same objects
    // and hits.
    static Scene s_Scene = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterScriptApiUIClasses();
        StartScriptingEngineOnce();
        // The loader is set before CreateScriptManager, which names this assembly. StaticClass is
        // called for its effect, so that the class is there before its image is looked up.
        SetScriptAssemblyLoader("UIRaycastBenchScripts.dll", [] {
            PreparedRaycaster::StaticClass();
            return managed::Image::Get("UIRaycastBenchScripts.dll");
        });
        CreateScriptManager({kEngineAssemblyName, "UIRaycastBenchScripts.dll"});
        RegisterScriptingCalls();

        Scene scene;
        scene.system = AddScript<EventSystem>(ScriptingCreateGameObject("EventSystem"));
        // A fixed seed, with plain remainders instead of a library distribution, gives the same
        // hits on every run and with every standard library.
        std::mt19937 random(7);
        for (int r = 0; r < kRaycasters; ++r) {
            GameObject& gameObject = ScriptingCreateGameObject("Raycaster");
            Ref<PreparedRaycaster> raycaster = AddScript<PreparedRaycaster>(gameObject);
            // One proxy per raycaster: all 250 of its hits point at the raycaster's own game
            // object.
            auto proxy = managed::Cast<ZelvoEngine::GameObject>(Ref<managed::Object>(ObjectToScriptingWrapper(&gameObject)));
            for (int i = 0; i < kHitsEach; ++i) {
                RaycastResult hit;
                hit.gameObject = proxy;
                // Layer, order and depth allow only 3 x 5 x 8 = 120 combinations for 1,000 hits,
                // so many hits tie on all three and the comparison has to go further. Distances
                // run from 0 to 99.9 in steps of 0.1.
                hit.sortingLayer = static_cast<int32_t>(random() % 3);
                hit.sortingOrder = static_cast<int32_t>(random() % 5);
                hit.depth = static_cast<int32_t>(random() % 8);
                hit.distance = static_cast<float>(random() % 1000) / 10.0f;
                raycaster->m_Hits.push_back(hit);
            }
            scene.raycasters.push_back(raycaster);
        }
        return scene;
    }();
    return s_Scene;
}

void BM_RaycastAll(benchmark::State& state)
{
    Scene& scene = SceneOnce();
    // The prepared raycasters ignore the event data, so its contents do not affect the hits.
    auto data = managed::New<PointerEventData>(scene.system);
    auto results = managed::New<EventSystem::ResultList>();
    for (auto _ : state) {
        // The list is reused and not cleared in this loop; the hits counter reads 1,000 only as
        // long as RaycastAll empties it first.
        scene.system->RaycastAll(data, results);
        benchmark::DoNotOptimize(results->get_Item(0).distance);
    }
    state.counters["hits"] = results->get_Count();
}

void BM_GatherAndStableSort(benchmark::State& state)
{
    Scene& scene = SceneOnce();
    auto data = managed::New<PointerEventData>(scene.system);
    auto gathered = managed::New<EventSystem::ResultList>();
    std::vector<RaycastResult> sorted;
    for (auto _ : state) {
        gathered->Clear();
        for (const Ref<PreparedRaycaster>& raycaster : scene.raycasters) raycaster->Raycast(data, gathered);
        // Clearing keeps the vector's capacity, so after the first iteration the copying needs no
        // new memory for the array.
        sorted.clear();
        for (int32_t i = 0; i < gathered->get_Count(); ++i) sorted.push_back(gathered->get_Item(i));
        // The comparer returns a signed number, and "< 0" turns it into the strict ordering the
        // sort requires. Hits that compare equal give false both ways and stay in the order they
        // were gathered.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const RaycastResult& a, const RaycastResult& b) { return EventSystem::RaycastComparer(a, b) < 0; });
        benchmark::DoNotOptimize(sorted.front().distance);
    }
    state.counters["hits"] = static_cast<double>(sorted.size());
}
}  // namespace

// The two are timed one after the other, not in turns, so the five repetitions show how much each
// figure varies.
BENCHMARK(BM_GatherAndStableSort)->Repetitions(5);
BENCHMARK(BM_RaycastAll)->Repetitions(5);

BENCHMARK_MAIN();
