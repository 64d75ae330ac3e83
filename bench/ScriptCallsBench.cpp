// 10,000 behaviours, each on its own game object, that read their transform's position, write it back
// moved, and look up a component of an engine class: script behaviours doing it through the internal
// calls ("transform.position" and "GetComponent<Behaviour>()"), against engine behaviours doing it with
// Transform::GetPosition/SetPosition and GameObject::QueryComponentDerivedFrom. Both run in an Update pass,
// and both look-ups find the behaviour itself (checked before timing): each behaviour is a component
// of its game object. ScriptAgainstEngine runs both passes in one loop.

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
#include "bench/AlternatingPair.h"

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
    BehaviourManagerNode node;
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

// 10,000 script behaviours of the class, updated by the engine's behaviour manager.
class ScriptSide
{
public:
    explicit ScriptSide(managed::Class* scriptClass)
    {
        StartEngineOnce();
        for (int i = 0; i < kBehaviourCount; ++i)
            m_Behaviours.push_back(static_cast<MonoBehaviour*>(AddComponentByScriptClass(
                MakeObject("Script", m_Made), kMonoBehaviourClassID, ToScriptingClass(scriptClass), nullptr)));
        Update();
    }
    ~ScriptSide()
    {
        for (int id : m_Made)
            DestroyObjectHighLevel(Object::IDToPointer(id), true);
    }
    void Update() { GetBehaviourManager().Update(); }
    // Whether the script's look-up finds the behaviour itself, as the engine side's does.
    bool LookUpFindsItself() const
    {
        MonoBehaviour* behaviour = m_Behaviours.front();
        auto* script = static_cast<ZelvoEngine::MonoBehaviour*>(behaviour->GetInstance());
        return script != nullptr && script->GetComponent<ZelvoEngine::Behaviour>().Get() == script;
    }

private:
    std::vector<int> m_Made;
    std::vector<MonoBehaviour*> m_Behaviours;
};

// 10,000 engine behaviours, each a component of its game object, in a manager of their own.
class EngineSide
{
public:
    EngineSide()
    {
        StartEngineOnce();
        for (int i = 0; i < kBehaviourCount; ++i)
        {
            GameObject& gameObject = MakeObject("Native", m_Made);
            MovingBehaviour* behaviour = NewObjectOfClass<MovingBehaviour>(kMemBaseObject);
            Object::AllocateInstanceID(behaviour);
            gameObject.AppendComponentInternal(behaviour);
            m_Manager.AddBehaviour(behaviour->node, 0);
            m_Behaviours.push_back(behaviour);
        }
        Update();
    }
    ~EngineSide()
    {
        // The behaviours go with their game objects.
        for (int id : m_Made)
            DestroyObjectHighLevel(Object::IDToPointer(id), true);
    }
    void Update() { m_Manager.Update(); }
    bool LookUpFindsItself() const
    {
        MovingBehaviour* behaviour = m_Behaviours.front();
        return behaviour->GetGameObject().QueryComponentDerivedFrom(kBehaviourClassID) == behaviour;
    }

private:
    BehaviourManager m_Manager;
    std::vector<int> m_Made;
    std::vector<MovingBehaviour*> m_Behaviours;
};

template <class Side>
void RunAlone(benchmark::State& state, Side& side)
{
    if (!side.LookUpFindsItself())
    {
        state.SkipWithError("the component look-up does not find the behaviour");
        return;
    }
    for (auto _ : state)
        side.Update();
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}

void BM_ScriptBehavioursThroughCalls(benchmark::State& state)
{
    ScriptSide side(benchscripts::MovingScript::StaticClass());
    RunAlone(state, side);
}

void BM_ScriptBehavioursRawCalls(benchmark::State& state)
{
    ScriptSide side(benchscripts::MovingScriptRawCalls::StaticClass());
    RunAlone(state, side);
}

void BM_EngineBehavioursDirect(benchmark::State& state)
{
    EngineSide side;
    RunAlone(state, side);
}

// Both passes in one loop, each leading every other iteration, so that a busy machine weighs on both.
void BM_ScriptAgainstEngine(benchmark::State& state)
{
    ScriptSide script(benchscripts::MovingScript::StaticClass());
    EngineSide engine;
    if (!script.LookUpFindsItself() || !engine.LookUpFindsItself())
    {
        state.SkipWithError("the component look-up does not find the behaviour");
        return;
    }
    const alternatingpair::SideTimes times =
        alternatingpair::TimeAlternating(state, [&] { script.Update(); }, [&] { engine.Update(); });
    state.counters["script_us"] = times.first * 1e6;
    state.counters["engine_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
}

BENCHMARK(BM_EngineBehavioursDirect)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(false);
BENCHMARK(BM_ScriptBehavioursThroughCalls)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(false);
BENCHMARK(BM_ScriptBehavioursRawCalls)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(false);
BENCHMARK(BM_ScriptAgainstEngine)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(false);
}  // namespace

BENCHMARK_MAIN();
