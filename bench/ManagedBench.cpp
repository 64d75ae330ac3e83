// The managed runtime's hot paths against their plain C++ counterparts.
#include <benchmark/benchmark.h>

#include "Platform/Managed/Managed.h"

using namespace managed;

namespace benchclasses {

class Behaviour : public Object {
    MANAGED_CLASS(Behaviour, Object)
public:
    virtual void Update() { ++m_Frames; }
    int32_t m_Frames = 0;
};

class Small : public Object {
    MANAGED_CLASS(Small, Object)
public:
    int32_t m_Value = 0;
};

class Linked : public Object {
    MANAGED_CLASS(Linked, Object)
public:
    Ref<Linked> m_Next;
};

// The baseline's call goes through a base with two overriders, so the compiler cannot turn it
// into a guarded direct call (speculative devirtualisation) as it does with a single override.
struct PlainBehaviourBase {
    virtual ~PlainBehaviourBase() = default;
    virtual void Update() = 0;
    int32_t frames = 0;
};

struct PlainBehaviour : PlainBehaviourBase {
    void Update() override { ++frames; }
};

struct OtherPlainBehaviour : PlainBehaviourBase {
    void Update() override { frames += 2; }
};

// A handler interface in the shape the UI code uses, implemented by a behaviour.
class IClickHandler {
    MANAGED_INTERFACE(IClickHandler)
    virtual void OnClick() = 0;
};

class Button : public Behaviour, public IClickHandler {
    MANAGED_CLASS(Button, Behaviour)
public:
    void OnClick() override { ++m_Frames; }
};

struct PlainSmall {
    virtual ~PlainSmall() = default;
    int32_t value = 0;
};

}  // namespace benchclasses

MANAGED_REGISTER(benchclasses::Behaviour, "Bench", "", "Behaviour") { MANAGED_FIELD(m_Frames); MANAGED_METHOD(Update).Virtual(); }
MANAGED_REGISTER(benchclasses::IClickHandler, "Bench", "", "IClickHandler") { MANAGED_METHOD(OnClick); }
MANAGED_REGISTER(benchclasses::Button, "Bench", "", "Button") { builder.Implements<benchclasses::IClickHandler>(); }
MANAGED_REGISTER(benchclasses::Small, "Bench", "", "Small") { MANAGED_FIELD(m_Value); }
MANAGED_REGISTER(benchclasses::Linked, "Bench", "", "Linked") { MANAGED_FIELD(m_Next); }

using namespace benchclasses;

// A real virtual call: the object's type is hidden from the compiler on every iteration.
static void BM_VirtualCall(benchmark::State& state) {
    int kind = 0;
    benchmark::DoNotOptimize(kind);
    PlainBehaviourBase* behaviour = kind == 0 ? static_cast<PlainBehaviourBase*>(new PlainBehaviour())
                                              : new OtherPlainBehaviour();
    for (auto _ : state) {
        benchmark::DoNotOptimize(behaviour);
        behaviour->Update();
        benchmark::ClobberMemory();
    }
    delete behaviour;
}
BENCHMARK(BM_VirtualCall);

// What the engine does for a message: the method looked up once, then invoked on the object with
// an empty argument block and an exception out-slot, and the (null) result dropped.
static void InvokeEachIteration(benchmark::State& state, const Method* method, Object* self) {
    Ref<Exception> exception;
    for (auto _ : state) {
        benchmark::DoNotOptimize(method);
        benchmark::DoNotOptimize(self);
        Ref<Object> result = Invoke(method, self, nullptr, &exception);
        benchmark::DoNotOptimize(result.Get());
    }
    if (!exception.IsNull()) state.SkipWithError("the method threw");
}

static void BM_InvokeParameterlessMethod(benchmark::State& state) {
    Ref<Behaviour> behaviour = New<Behaviour>();
    const Method* update = Behaviour::StaticClass()->FindMethod("Update");
    if (update == nullptr) return state.SkipWithError("Update is not registered");
    InvokeEachIteration(state, update, behaviour.Get());
    if (behaviour->m_Frames == 0) state.SkipWithError("Update did not run");
}
BENCHMARK(BM_InvokeParameterlessMethod);

// The same for a method of an interface: the runtime finds the interface on the object first.
static void BM_InvokeInterfaceMethod(benchmark::State& state) {
    Ref<Button> button = New<Button>();
    const Method* onClick = Button::StaticClass()->FindInterfaceImplementation(IClickHandler::StaticClass()->FindMethod("OnClick"));
    if (onClick == nullptr) return state.SkipWithError("OnClick is not found");
    InvokeEachIteration(state, onClick, button.Get());
    if (button->m_Frames == 0) state.SkipWithError("OnClick did not run");
}
BENCHMARK(BM_InvokeInterfaceMethod);

// The null check of a reference: reading a field through Ref<T> against a raw pointer.
static void BM_DereferenceRawPointer(benchmark::State& state) {
    Ref<Small> object = New<Small>();
    Small* raw = object.Get();
    int64_t sum = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw);
        sum += raw->m_Value;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DereferenceRawPointer);

static void BM_DereferenceRef(benchmark::State& state) {
    Ref<Small> object = New<Small>();
    int64_t sum = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(object);
        sum += object->m_Value;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DereferenceRef);

static void BM_NewDelete(benchmark::State& state) {
    for (auto _ : state) {
        PlainSmall* object = new PlainSmall();
        benchmark::DoNotOptimize(object);
        delete object;
    }
}
BENCHMARK(BM_NewDelete);

static void BM_CreateReleaseSmallObject(benchmark::State& state) {
    for (auto _ : state) {
        Ref<Small> object = New<Small>();
        benchmark::DoNotOptimize(object.Get());
    }
}
BENCHMARK(BM_CreateReleaseSmallObject);

// 100,000 live objects in a list, every one a cycle candidate (shared, then let go), plus a
// static root; the collection examines them all and frees none.
static void BM_CollectOver100000LiveObjects(benchmark::State& state) {
    constexpr int kCount = 100000;
    Ref<List<Ref<Linked>>> live = New<List<Ref<Linked>>>();
    for (int i = 0; i < kCount; ++i) {
        Ref<Linked> object = New<Linked>();
        if (i > 0) object->m_Next = live->get_Item(i - 1);
        live->Add(object);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (Ref<Linked>& object : *live) { Ref<Linked> copy = object; }  // make each a candidate again
        state.ResumeTiming();
        CollectionStatistics statistics = Collector::Collect();
        benchmark::DoNotOptimize(statistics);
        if (statistics.freed != 0) state.SkipWithError("live objects were freed");
    }
    state.counters["objects"] = kCount;
}
BENCHMARK(BM_CollectOver100000LiveObjects)->Unit(benchmark::kMillisecond);

// The reachability walk's search for objects held from unseen places: a census of every live
// object (100,000 here, held by one list in a C++ local).
static void BM_WalkFindingHiddenHoldersOver100000Objects(benchmark::State& state) {
    constexpr int kCount = 100000;
    Ref<List<Ref<Linked>>> live = New<List<Ref<Linked>>>();
    for (int i = 0; i < kCount; ++i) live->Add(New<Linked>());
    int32_t reported = 0;
    for (auto _ : state) {
        LivenessWalk walk(Linked::StaticClass(), 1024, [](Object**, int32_t count, void* total) { *static_cast<int32_t*>(total) += count; },
                          &reported, nullptr, nullptr);
        walk.FromHiddenHolders();
    }
    if (reported != kCount * static_cast<int32_t>(state.iterations())) state.SkipWithError("not every object was found");
    state.counters["objects"] = kCount;
}
BENCHMARK(BM_WalkFindingHiddenHoldersOver100000Objects)->Unit(benchmark::kMillisecond);

namespace {
IEnumerator Forever() {
    for (int32_t step = 0;; ++step) co_yield Ref<Object>();
}
}  // namespace

// One step of a coroutine as the scheduler takes it, through the IEnumerator interface
// reference (which finds the interface on the object at each use) ...
static void BM_CoroutineStepThroughInterface(benchmark::State& state) {
    IEnumerator walk = Forever();
    for (auto _ : state) benchmark::DoNotOptimize(walk->MoveNext());
}
BENCHMARK(BM_CoroutineStepThroughInterface);

// ... and through the enumerator's own class, the floor of a step.
static void BM_CoroutineStepDirect(benchmark::State& state) {
    IEnumerator walk = Forever();
    CoroutineEnumerator* direct = static_cast<CoroutineEnumerator*>(walk.GetObject());
    for (auto _ : state) benchmark::DoNotOptimize(direct->MoveNext());
}
BENCHMARK(BM_CoroutineStepDirect);

BENCHMARK_MAIN();
