// One Update pass over 1,000, 10,000 or 100,000 script behaviours whose Update is empty, each on its
// own game object, against the same pass over as many engine behaviours whose Update is an empty C++
// virtual, laid out as the script side's are: each made with a game object of its own, the
// behaviours packed side by side in slots of a script behaviour's size (script behaviours and their
// instances come from the engine's packed slots, as they do in a game). The cost of calling script
// code; aim: at most 2 times the engine behaviours' pass. A third pass is the floor of the script
// side: engine behaviours whose Update makes only the invocation a script call needs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/SlotPool.h"
#include "Runtime/Mono/BehaviourSlots.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace benchscripts
{
class EmptyScript : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EmptyScript, ZelvoEngine::MonoBehaviour)
public:
    void Update() { benchmark::ClobberMemory(); }
};
}  // namespace benchscripts

MANAGED_REGISTER(benchscripts::EmptyScript, "BenchScripts.dll", "", "EmptyScript")
{
    MANAGED_METHOD(Update);
}

namespace
{
class EmptyBehaviour : public Behaviour
{
public:
    explicit EmptyBehaviour(MemoryLabel label) : Behaviour(label), node(this) {}
    void Update() override { benchmark::ClobberMemory(); }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    BehaviourManagerNode node;
};

// The floor of a script update: an engine behaviour whose Update makes only the invocation every
// script call needs (the thread check, the frame record, the method's invoker, the exception slot).
class InvokingBehaviour : public Behaviour
{
public:
    explicit InvokingBehaviour(MemoryLabel label) : Behaviour(label), node(this) {}
    void Update() override { InvokeScriptMethodLogged(method, instance.Get(), GetInstanceID()); }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    BehaviourManagerNode node;
    ScriptingMethodRef method;
    managed::Ref<managed::Object> instance;
};

int QuietConsole(int, const char*, va_list)
{
    return 0;
}

// The engine as far as script behaviours need it, with the bench's script assembly loaded.
void StartEngineOnce()
{
    static bool s_Started = [] {
        SetConsolePrintHook(&QuietConsole);
        StartScriptingEngineOnce();
        SetScriptAssemblyLoader("BenchScripts.dll", [] {
            benchscripts::EmptyScript::StaticClass();
            return managed::Image::Get("BenchScripts.dll");
        });
        SetManagerInContext(ManagerContext::kDelayedCallManager, CreateManagerFromCode(kDelayedCallManagerClassID));
        CreateScriptManager({kEngineAssemblyName, "BenchScripts.dll"});
        SetConsolePrintHook(nullptr);
        return true;
    }();
    (void)s_Started;
}

void BM_ScriptBehaviourUpdatePass(benchmark::State& state)
{
    StartEngineOnce();
    const int behaviourCount = static_cast<int>(state.range(0));
    std::vector<int> gameObjects;
    for (int i = 0; i < behaviourCount; ++i)
    {
        GameObject& gameObject = CreateGameObjectWithComponents("Script", {"Transform"});
        AddComponentByScriptClass(gameObject, kMonoBehaviourClassID, ToScriptingClass(benchscripts::EmptyScript::StaticClass()),
                                  nullptr);
        gameObjects.push_back(gameObject.GetInstanceID());
    }
    BehaviourManager& manager = GetBehaviourManager();
    manager.Update();  // each behaviour's Start runs before its first update
    for (auto _ : state)
        manager.Update();
    state.SetItemsProcessed(state.iterations() * behaviourCount);
    for (int id : gameObjects)
        DestroyObjectHighLevel(Object::IDToPointer(id), true);
}

void BM_NativeBehaviourUpdatePass(benchmark::State& state)
{
    StartEngineOnce();
    const int behaviourCount = static_cast<int>(state.range(0));
    BehaviourManager manager;
    SlotPool slots(sizeof(MonoBehaviour), kMemBaseObject);
    std::vector<EmptyBehaviour*> behaviours;
    std::vector<int> gameObjects;
    for (int i = 0; i < behaviourCount; ++i)
    {
        gameObjects.push_back(CreateGameObjectWithComponents("Native", {"Transform"}).GetInstanceID());
        void* slot = slots.Allocate();
        if (slot == nullptr)
        {
            state.SkipWithError("no slot");
            break;
        }
        EmptyBehaviour* behaviour = new (slot) EmptyBehaviour(kMemBaseObject);
        manager.AddBehaviour(behaviour->node, 0);
        behaviours.push_back(behaviour);
    }
    manager.Update();
    for (auto _ : state)
        manager.Update();
    state.SetItemsProcessed(state.iterations() * behaviourCount);
    for (EmptyBehaviour* behaviour : behaviours)
    {
        behaviour->~EmptyBehaviour();
        slots.TryDeallocate(behaviour);
    }
    for (int id : gameObjects)
        DestroyObjectHighLevel(Object::IDToPointer(id), true);
}

void BM_ScriptInvokeFloorPass(benchmark::State& state)
{
    StartEngineOnce();
    const int behaviourCount = static_cast<int>(state.range(0));
    const ScriptingMethodRef update = FindMethodByName(benchscripts::EmptyScript::StaticClass(), "Update", 0);
    BehaviourManager manager;
    std::vector<InvokingBehaviour*> behaviours;
    std::vector<int> gameObjects;
    for (int i = 0; i < behaviourCount; ++i)
    {
        gameObjects.push_back(CreateGameObjectWithComponents("Floor", {"Transform"}).GetInstanceID());
        InvokingBehaviour* behaviour = NewObjectOfClass<InvokingBehaviour>(kMemBaseObject);
        behaviour->method = update;
        {
            const managed::ObjectMemoryScope packed(GetScriptInstanceMemory());
            behaviour->instance = managed::New<benchscripts::EmptyScript>();
        }
        manager.AddBehaviour(behaviour->node, 0);
        behaviours.push_back(behaviour);
    }
    manager.Update();
    for (auto _ : state)
        manager.Update();
    state.SetItemsProcessed(state.iterations() * behaviourCount);
    for (InvokingBehaviour* behaviour : behaviours)
        DeleteObjectMemory(behaviour);
    for (int id : gameObjects)
        DestroyObjectHighLevel(Object::IDToPointer(id), true);
}

double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_NativeBehaviourUpdatePass)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ComputeStatistics("min", Minimum)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptInvokeFloorPass)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ComputeStatistics("min", Minimum)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptBehaviourUpdatePass)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ComputeStatistics("min", Minimum)
    ->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
