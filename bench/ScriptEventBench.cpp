// Script events and curves against their plain C++ peers:
// - a ScriptEvent<float> with 2 stored calls (a fixed argument and the event's own) and 8 calls
//   added by code, all counting on a script listener, invoked once per iteration, against calling 10
//   std::function<void(float)> objects that do the same counting (aim: at most 4 times the direct
//   time, no allocation per invocation: "allocs/inv" counts the memory manager's heap blocks);
// - AnimationCurve.Evaluate through the script class at steadily advancing times, against the
//   engine curve's Evaluate over the same keys (aim: at most 1.5 times).

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <functional>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Runtime/Animation/AnimationInternalCalls.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Animation/ScriptApiAnimation.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/ScriptApiEvents.h"
#include "ScriptApi/Events/ScriptEvent.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace benchevents {
class Listener : public ZelvoEngine::MonoBehaviour {
    MANAGED_CLASS(Listener, ZelvoEngine::MonoBehaviour)
public:
    int32_t count = 0;
    // Only values above zero count. The benchmarks pass 1.0 and rise from there, so each call adds
    // exactly one; a zero or negative value would leave the count unchanged.
    void Tally(float value) { count += value > 0 ? 1 : 0; }
};

// Repeats the listener's counting without a managed object, so that the two sides differ in how
// the call arrives and not in what it does.
struct PlainListener {
    int32_t count = 0;
    void Tally(float value) { count += value > 0 ? 1 : 0; }
};
}  // namespace benchevents

MANAGED_REGISTER(benchevents::Listener, "EventBenchScripts.dll", "", "Listener")
{
    MANAGED_FIELD(count);
    // Stored calls name their method by text, so this name has to match the "Tally" that
    // AddStoredCall writes.
    MANAGED_METHOD(Tally);
}

namespace {
using benchevents::Listener;
using managed::Ref;
using ZelvoEngine::EventAction;
using ZelvoEngine::ScriptEvent;

void StartEngineOnce() {
    // The initialiser of a static local runs once, so later benchmarks and repetitions skip the
    // whole start. The loader is set before CreateScriptManager, which is given that assembly's
    // name.
    static bool s_Started = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterScriptApiEventsClasses();
        RegisterScriptApiAnimationClasses();
        managed::RegisterReflectionLibrary();
        StartScriptingEngineOnce();
        SetScriptAssemblyLoader("EventBenchScripts.dll", [] {
            // Called for its effect, with the result dropped: the class is touched before its
            // image is fetched.
            Listener::StaticClass();
            return managed::Image::Get("EventBenchScripts.dll");
        });
        CreateScriptManager({kEngineAssemblyName, "EventBenchScripts.dll"});
        RegisterScriptingCalls();
        RegisterAnimationCurveCalls();
        return true;
    }();
    (void)s_Started;
}

// The listener is made as a component of a new game object, and the script object is then reached
// through the component's wrapper.
Ref<Listener> MakeListener() {
    GameObject& gameObject = ScriptingCreateGameObject("Listener");
    Component* added = ScriptingAddComponentByType(gameObject, Listener::StaticClass()->GetSystemType());
    return managed::Cast<Listener>(Ref<managed::Object>(ObjectToScriptingWrapper(added)));
}

// Sets a field by name through reflection, public or not. The name must exist in the object's
// class, because the found field is used without a check; value types have to arrive boxed.
void SetField(managed::Object& object, const char* name, managed::Object* value) {
    constexpr auto kAny = managed::BindingFlags::Instance | managed::BindingFlags::Public | managed::BindingFlags::NonPublic;
    managed::GetField(object.GetClass()->GetSystemType(), managed::String::FromUtf8(name), kAny)->SetValue(&object, value);
}

void AddStoredCall(ZelvoEngine::ScriptEventBase& event, Listener& target, ZelvoEngine::StoredCallMode mode) {
    Ref<ZelvoEngine::StoredCall> call = managed::New<ZelvoEngine::StoredCall>();
    SetField(*call, "target", &target);
    SetField(*call, "methodName", managed::String::FromUtf8("Tally").Get());
    SetField(*call, "mode", managed::Box(mode).Get());
    // The fixed argument is filled in for both modes, but an EventArguments call passes on the
    // event's value instead. It is positive, so the fixed call counts too.
    SetField(*call->get_arguments(), "floatValue", managed::Box(1.0f).Get());
    event.get_storedCallGroup()->get_calls()->Add(call);
}

void BM_ScriptEventTenCalls(benchmark::State& state) {
    StartEngineOnce();
    Ref<Listener> listener = MakeListener();
    Ref<ScriptEvent<float>> event = managed::New<ScriptEvent<float>>();
    AddStoredCall(*event, *listener, ZelvoEngine::StoredCallMode::FloatArgument);
    AddStoredCall(*event, *listener, ZelvoEngine::StoredCallMode::EventArguments);
    for (int i = 0; i < 8; ++i) event->AddHandler(EventAction<float>::FromMethod(listener, &Listener::Tally));
    event->Invoke(1.0f);  // resolves the stored calls
    // Read after the first Invoke, so that blocks allocated by the set-up and by resolving the
    // stored calls stay out of the difference.
    int64_t allocations = GetMemoryManager().GetHeapAllocationCount();
    float value = 1.0f;
    for (auto _ : state) {
        event->Invoke(value);
        value += 1.0f;
    }
    allocations = GetMemoryManager().GetHeapAllocationCount() - allocations;
    // An average over the loop: 2,000,000 new blocks in 1,000,000 iterations would show as 2.
    state.counters["allocs/inv"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(listener->count);
}

void BM_DirectTenFunctions(benchmark::State& state) {
    benchevents::PlainListener listener;
    std::vector<std::function<void(float)>> functions;
    // Stands for the stored call with the fixed argument, so it ignores what it is given. The nine
    // below match the other stored call and the eight added handlers.
    functions.push_back([&listener](float) { listener.Tally(1.0f); });
    for (int i = 0; i < 9; ++i) functions.push_back([&listener](float value) { listener.Tally(value); });
    float value = 1.0f;
    for (auto _ : state) {
        for (const std::function<void(float)>& function : functions) function(value);
        // Makes the compiler treat the count as visible in memory, so it cannot merge the
        // additions of several iterations.
        benchmark::ClobberMemory();
        value += 1.0f;
    }
    benchmark::DoNotOptimize(listener.count);
}

// Keys of a ten-key curve, sampled at times that advance by a small step and wrap around.
std::vector<ZelvoEngine::Keyframe> CurveKeys() {
    std::vector<ZelvoEngine::Keyframe> keys;
    // Times ascend from 0 to 9 while values and slopes vary: i = 4 gives time 4, value 28 % 5 = 3,
    // then 0.5 and -0.25.
    for (int i = 0; i < 10; ++i)
        keys.emplace_back(static_cast<float>(i), static_cast<float>((i * 7) % 5), 0.5f * static_cast<float>(i % 3), -0.25f);
    return keys;
}

// About 1,000 samples fall between two neighbouring keys, so successive evaluations mostly stay in
// the same segment.
constexpr float kTimeStep = 0.001f;

void BM_ScriptCurveEvaluate(benchmark::State& state) {
    StartEngineOnce();
    std::vector<ZelvoEngine::Keyframe> keys = CurveKeys();
    auto array = managed::Array<ZelvoEngine::Keyframe>::New(static_cast<int32_t>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) array->Data()[i] = keys[i];
    Ref<ZelvoEngine::AnimationCurve> curve = ZelvoEngine::AnimationCurve::Create(array);
    float time = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve->Evaluate(time));
        time += kTimeStep;
        // Wrapping before the next Evaluate keeps each sampled time within the keys, 0 to 9, so
        // neither side measures what a curve does beyond its ends.
        if (time > 9.0f) time = 0.0f;
    }
}

void BM_EngineCurveEvaluate(benchmark::State& state) {
    std::vector<ZelvoEngine::Keyframe> keys = CurveKeys();
    // The engine has a key type of its own, so the shared keys are copied field by field to give
    // both curves the same shape.
    std::vector<::Keyframe> engineKeys(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        engineKeys[i].time = keys[i].time;
        engineKeys[i].value = keys[i].value;
        engineKeys[i].inSlope = keys[i].inSlope;
        engineKeys[i].outSlope = keys[i].outSlope;
    }
    ::AnimationCurve curve;
    curve.Assign(engineKeys.data(), engineKeys.data() + engineKeys.size());
    float time = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(time));
        time += kTimeStep;
        if (time > 9.0f) time = 0.0f;
    }
}

// With the iterations fixed, the count ends near 10,000,000, well inside an int32_t, and the float
// value stays below 2^24, where adding 1 is still exact.
BENCHMARK(BM_DirectTenFunctions)->Iterations(1000000)->Repetitions(5);
BENCHMARK(BM_ScriptEventTenCalls)->Iterations(1000000)->Repetitions(5);
BENCHMARK(BM_EngineCurveEvaluate)->Repetitions(5);
BENCHMARK(BM_ScriptCurveEvaluate)->Repetitions(5);
}  // namespace

BENCHMARK_MAIN();
