// 10,000 behaviours, each on its own game object, that read their transform's position, write it back
// moved, and look up a component of an engine class: script behaviours doing it through the internal
// calls ("transform.position" and "GetComponent<Behaviour>()"), against engine behaviours doing it with
// Transform::GetPosition/SetPosition and GameObject::QueryComponentDerivedFrom. Both run in an Update pass,
// and both look-ups find a behaviour: each behaviour is a component of its game object.

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace benchscripts
{
class MovingScript : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MovingScript, ZelvoEngine::MonoBehaviour)
public:
    void Update()
    {
        managed::Ref<ZelvoEngine::Transform> transform = get_transform();
        ZelvoEngine::Vector3 position = transform->get_position();
        position.x += 0.001f;
        transform->set_position(position);
        managed::Ref<ZelvoEngine::Behaviour> found = GetComponent<ZelvoEngine::Behaviour>();
        benchmark::DoNotOptimize(found.Get());
    }
};

// The same work calling the internal calls as declared, without the script API's wrappers: what the
// engine side costs by itself.
using ObjectRef = managed::Ref<managed::Object>;
const InternalCall<ObjectRef(managed::Object*)> s_GetTransform("ZelvoEngine.Component::InternalGetTransform()");
const InternalCall<void(managed::Object*, Vector3f*)> s_GetPosition(
    "ZelvoEngine.Transform::INTERNAL_get_position(ZelvoEngine.Vector3&)");
const InternalCall<void(managed::Object*, Vector3f*)> s_SetPosition(
    "ZelvoEngine.Transform::INTERNAL_set_position(ZelvoEngine.Vector3&)");
const InternalCall<ObjectRef(managed::Object*, managed::Object*)> s_GetComponent(
    "ZelvoEngine.Component::GetComponent(System.Type)");

class MovingScriptRawCalls : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MovingScriptRawCalls, ZelvoEngine::MonoBehaviour)
public:
    void Update()
    {
        ObjectRef transform = s_GetTransform(this);
        Vector3f position;
        s_GetPosition(transform.Get(), &position);
        position.x += 0.001f;
        s_SetPosition(transform.Get(), &position);
        ObjectRef found = s_GetComponent(this, s_BehaviourType);
        benchmark::DoNotOptimize(found.Get());
    }
    static managed::Object* s_BehaviourType;
};
managed::Object* MovingScriptRawCalls::s_BehaviourType = nullptr;
}  // namespace benchscripts

MANAGED_REGISTER(benchscripts::MovingScript, "BenchScripts.dll", "", "MovingScript")
{
    MANAGED_METHOD(Update);
}

MANAGED_REGISTER(benchscripts::MovingScriptRawCalls, "BenchScripts.dll", "", "MovingScriptRawCalls")
{
    MANAGED_METHOD(Update);
}

namespace
{
constexpr int kBehaviourCount = 10000;

class MovingBehaviour : public Behaviour
{
public:
    explicit MovingBehaviour(MemoryLabel label) : Behaviour(label), node(this) {}
    // The script's work: its transform through its game object, and the first
    // behaviour of its game object (itself, as the script finds itself).
    void Update() override
    {
        GameObject& gameObject = GetGameObject();
        auto* transform = static_cast<Transform*>(gameObject.QueryTransform());
        Vector3f position = transform->GetPosition();
        position.x += 0.001f;
        transform->SetPosition(position);
        benchmark::DoNotOptimize(gameObject.QueryComponentDerivedFrom(kBehaviourClassID));
    }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    BehaviourListNode node;
};

int QuietConsole(int, const char*, va_list)
{
    return 0;
}

void StartEngineOnce()
{
    static bool s_Started = [] {
        SetConsolePrintHook(&QuietConsole);
        StartScriptingEngineOnce();
        SetScriptAssemblyLoader("BenchScripts.dll", [] {
            benchscripts::MovingScript::StaticClass();
            benchscripts::MovingScriptRawCalls::StaticClass();
            return managed::Image::Get("BenchScripts.dll");
        });
        SetManagerInContext(ManagerContext::kDelayedCallManager, CreateManagerFromCode(kDelayedCallManagerClassID));
        CreateScriptManager({kEngineAssemblyName, "BenchScripts.dll"});
        RegisterScriptingCalls();
        benchscripts::MovingScriptRawCalls::s_BehaviourType = ZelvoEngine::Behaviour::StaticClass()->GetSystemType();
        SetConsolePrintHook(nullptr);
        return true;
    }();
    (void)s_Started;
}

// Each game object sits under a parent, so that the world position is a real conversion.
GameObject& MakeObject(const char* name, std::vector<int>& made)
{
    GameObject& parent = CreateGameObjectWithComponents("Parent", {"Transform"});
    GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
    static_cast<Transform*>(gameObject.QueryTransform())
        ->SetParent(static_cast<Transform*>(parent.QueryTransform()), Transform::kLocalPositionStays);
    static_cast<Transform*>(parent.QueryTransform())->SetLocalPosition(Vector3f(1, 2, 3));
    made.push_back(parent.GetInstanceID());
    return gameObject;
}

void RunScriptPass(benchmark::State& state, managed::Class* scriptClass)
{
    StartEngineOnce();
    std::vector<int> made;
    for (int i = 0; i < kBehaviourCount; ++i)
        AddComponentByScriptClass(MakeObject("Script", made), kMonoBehaviourClassID, ToScriptingClass(scriptClass),
                                  nullptr);
    BehaviourManager& manager = GetBehaviourManager();
    manager.Update();
    for (auto _ : state)
        manager.Update();
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
    for (int id : made)
        DestroyObjectHighLevel(Object::IDToPointer(id), true);
}

void BM_ScriptBehavioursThroughCalls(benchmark::State& state)
{
    RunScriptPass(state, benchscripts::MovingScript::StaticClass());
}

void BM_ScriptBehavioursRawCalls(benchmark::State& state)
{
    RunScriptPass(state, benchscripts::MovingScriptRawCalls::StaticClass());
}

void BM_EngineBehavioursDirect(benchmark::State& state)
{
    StartEngineOnce();
    BehaviourManager manager;
    std::vector<int> made;
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        GameObject& gameObject = MakeObject("Native", made);
        // A component of its game object, as the script is: the look-up finds it.
        MovingBehaviour* behaviour = NewObjectOfClass<MovingBehaviour>(kMemBaseObject);
        Object::AllocateInstanceID(behaviour);
        gameObject.AppendComponentInternal(behaviour);
        manager.AddBehaviour(behaviour->node, 0);
    }
    manager.Update();
    for (auto _ : state)
        manager.Update();
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
    // The behaviours go with their game objects.
    for (int id : made)
        DestroyObjectHighLevel(Object::IDToPointer(id), true);
}

BENCHMARK(BM_EngineBehavioursDirect)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(false);
BENCHMARK(BM_ScriptBehavioursThroughCalls)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(false);
BENCHMARK(BM_ScriptBehavioursRawCalls)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(false);
}  // namespace

BENCHMARK_MAIN();
