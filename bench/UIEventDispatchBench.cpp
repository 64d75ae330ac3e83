// A click sent up a 20-deep hierarchy with three components on each level and the handler at the
// root: EventDispatch::ExecuteUpwards against a hand-written walk up the same transforms that asks
// each component for the handler interface and calls it (aim: at most 1.5 times the hand-written
// walk, and no allocation per event: "allocs/event" counts the memory manager's heap blocks).

#include <benchmark/benchmark.h>

#include <cstdarg>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace benchui {
class ClickCounter : public ZelvoEngine::UI::UIBehaviour, public ZelvoEngine::UI::IPointerClickHandler {
    MANAGED_CLASS(ClickCounter, ZelvoEngine::UI::UIBehaviour)
public:
    int32_t count = 0;
    // Does next to no work, so the measured time is that of finding the handler.
    void OnPointerClick(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { ++count; }
};

// Implements no handler interface, so both walks have to ask it and move on.
class Filler : public ZelvoEngine::UI::UIBehaviour {
    MANAGED_CLASS(Filler, ZelvoEngine::UI::UIBehaviour)
};
}  // namespace benchui

MANAGED_REGISTER(benchui::ClickCounter, "UIBenchScripts.dll", "", "ClickCounter")
{
    builder.Implements<ZelvoEngine::UI::IPointerClickHandler>();
    MANAGED_FIELD(count);
    MANAGED_METHOD(OnPointerClick);
}
MANAGED_REGISTER(benchui::Filler, "UIBenchScripts.dll", "", "Filler") {}

namespace {
using benchui::ClickCounter;
using managed::Ref;
using namespace ZelvoEngine::UI;
using ComponentList = ComponentListPool::ComponentList;

constexpr int kDepth = 20;

void StartEngineOnce() {
    // The static's initializer runs once, however many benchmarks, repetitions and calibration
    // calls come through here.
    static bool s_Started = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterScriptApiUIClasses();
        StartScriptingEngineOnce();
        // Set before CreateScriptManager, which names this assembly. The loader touches both
        // classes first, so that they exist by the time the image is looked up.
        SetScriptAssemblyLoader("UIBenchScripts.dll", [] {
            ClickCounter::StaticClass();
            benchui::Filler::StaticClass();
            return managed::Image::Get("UIBenchScripts.dll");
        });
        CreateScriptManager({kEngineAssemblyName, "UIBenchScripts.dll"});
        RegisterScriptingCalls();
        return true;
    }();
    (void)s_Started;
}

void AddScript(GameObject& gameObject, managed::Class* klass) {
    ScriptingAddComponentByType(gameObject, klass->GetSystemType());
}

// The hierarchy's leaf and its root's handler. Each level has a transform and two behaviours;
// the root's second behaviour is the handler.
struct Hierarchy {
    Ref<ZelvoEngine::GameObject> leaf;
    Ref<ClickCounter> handler;
};

// Builds from the root down, hanging each new object under the one before. With 20 levels the root
// is level 0 and the leaf level 19, and there are 60 components in all: 20 transforms and 40
// behaviours.
Hierarchy MakeHierarchy() {
    Hierarchy made;
    Ref<ZelvoEngine::Transform> parent;
    for (int level = 0; level < kDepth; ++level) {
        GameObject& gameObject = ScriptingCreateGameObject("Level");
        AddScript(gameObject, benchui::Filler::StaticClass());
        // With the handler at level 0 only, a click from the leaf passes 19 levels without a match
        // before it is handled.
        AddScript(gameObject, level == 0 ? ClickCounter::StaticClass() : benchui::Filler::StaticClass());
        auto proxy = managed::Cast<ZelvoEngine::GameObject>(Ref<managed::Object>(ObjectToScriptingWrapper(&gameObject)));
        if (level == 0) made.handler = proxy->GetComponent<ClickCounter>();
        // At level 0 there is no parent yet, so the root stays without one; that is what ends an
        // upward walk.
        if (!parent.IsNull()) proxy->get_transform()->SetParent(parent, false);
        parent = proxy->get_transform();
        made.leaf = proxy;
    }
    return made;
}

void BM_ExecuteUpwards(benchmark::State& state) {
    StartEngineOnce();
    Hierarchy hierarchy = MakeHierarchy();
    auto data = managed::New<PointerEventData>();
    auto functor = EventDispatch::get_pointerClickHandler();
    EventDispatch::ExecuteUpwards<IPointerClickHandler>(hierarchy.leaf, data, functor);  // fills the pools
    // Read after the warm-up call, so blocks taken to fill the pools are not counted.
    int64_t allocations = GetMemoryManager().GetHeapAllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(EventDispatch::ExecuteUpwards<IPointerClickHandler>(hierarchy.leaf, data, functor).Get());
    allocations = GetMemoryManager().GetHeapAllocationCount() - allocations;
    // An average over the loop: 500 new blocks in 1,000 events would show as 0.5. Even one block
    // per event would therefore show as 1.
    state.counters["allocs/event"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(hierarchy.handler->count);
}

void BM_HandWrittenWalk(benchmark::State& state) {
    StartEngineOnce();
    Hierarchy hierarchy = MakeHierarchy();
    auto data = managed::New<PointerEventData>();
    // One list serves all levels of all passes, so the hand-written walk does not make a new list
    // for each event.
    Ref<ComponentList> components = managed::New<ComponentList>();
    for (auto _ : state) {
        bool handled = false;
        // Ends after the first level that handled the click, or past the root, where the parent is
        // no longer a live transform.
        for (Ref<ZelvoEngine::Transform> transform = hierarchy.leaf->get_transform(); !handled && transform.IsAlive();
             transform = transform->get_parent()) {
            transform->get_gameObject()->GetComponentsIntoList<ZelvoEngine::Component>(components);
            for (int32_t i = 0; i < components->get_Count(); ++i) {
                // There is no break after a match: the remaining components of the same level are
                // still asked, and a second handler there would get the click too.
                if (auto* handler = managed::As<IPointerClickHandler>(components->get_Item(i).Get())) {
                    handler->OnPointerClick(data);
                    handled = true;
                }
            }
            // Empties the shared list before the next level, or the next pass, fills it.
            components->Clear();
        }
        // Makes the compiler treat memory as read here, so the handler's count has to be written
        // on each pass.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(hierarchy.handler->count);
}
}  // namespace

// With five repetitions Google Benchmark also reports mean, median and deviation, so the ratio of
// the two walks need not rest on a single run.
BENCHMARK(BM_HandWrittenWalk)->Repetitions(5);
BENCHMARK(BM_ExecuteUpwards)->Repetitions(5);

BENCHMARK_MAIN();
