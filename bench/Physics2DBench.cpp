// One fixed step (0.02 s) of 250, 1,000 or 4,000 dynamic 2D bodies (boxes
// and circles, 25 to a row) piled on edge colliders in a box-shaped pit,
// built twice in one run:
// - through the engine: game objects with rigid bodies, colliders and an
//   empty receiver of the six 2D contact messages, stepped by the 2D manager,
//   which writes every pose back into its transform and delivers the step's
//   contact messages;
// - as the same bodies and fixtures in a bare Box2D world, stepped by
//   b2World::Step alone.
// No body sleeps, so every step solves the whole pile. EngineAgainstRawBox2D
// steps both in every iteration, so that the load of a shared machine weighs
// on both alike, the engine first in one iteration and the raw world first in
// the next, and reports the overhead. EngineWorldAgainstRawBox2D does the same
// with the engine's world stepped by b2World::Step alone (its contact listener
// and filter attached, no write-back, no messages), which splits the overhead
// into the world step and what the manager adds after it. Both also report
// the engine's cost per body, which should not grow with the count.
//
// In the tall pile more bodies stack higher, so each body's contacts and the
// solver's work per body grow with the count. The ...WidePile benchmarks keep
// the pile 8 rows high and widen the pit with the count instead (1,000,
// 10,000 and 100,000 bodies), so the contacts per body stay about the same
// and the cost per body of either side should stay flat. UnloadWidePile times
// the engine's pile destroyed body by body, per body. Both of their worlds
// step without continuous collision: Box2D's time-of-impact pass scans every
// contact once per impact it resolves, so a pile of 100,000 bodies landing at
// once spent minutes per step there, on both sides alike.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "bench/AlternatingPair.h"

namespace
{
constexpr int kDefaultBodies = 1000;
constexpr float kSpacing = 1.1f;
constexpr float kStep = 0.02f;
constexpr float kPitHeight = 60.0f;
constexpr float kFriction = 0.4f;
constexpr int kReceiverClassID = 10;
constexpr int kWidePileRows = 8;

// How the bodies are laid out: in rows of `columns` bodies, in a pit a little wider than a row.
struct PileShape
{
    int columns = 25;
    float pitHalfWidth = 15.0f;
    int warmUpSteps = 150;
    bool continuousCollision = true;
};

const PileShape kTallPile;

// As many columns as 8 rows need; a low pile settles in fewer steps than a tall one.
PileShape WidePile(int bodies)
{
    PileShape shape;
    shape.columns = std::max(1, bodies / kWidePileRows);
    shape.pitHalfWidth = 0.5f * float(shape.columns) * kSpacing + 1.25f;
    shape.warmUpSteps = 60;
    shape.continuousCollision = false;
    return shape;
}

// The pit: a floor and two walls.
std::vector<b2Vec2> Pit(const PileShape& shape)
{
    return {{-shape.pitHalfWidth, kPitHeight}, {-shape.pitHalfWidth, 0}, {shape.pitHalfWidth, 0},
            {shape.pitHalfWidth, kPitHeight}};
}

b2Vec2 BodyPosition(int i, const PileShape& shape)
{
    return b2Vec2((float(i % shape.columns) - float(shape.columns / 2)) * kSpacing,
                  1.0f + float(i / shape.columns) * kSpacing);
}

bool IsCircle(int i, const PileShape& shape)
{
    return (i + i / shape.columns) % 2 == 1;
}

// ---- a bare Box2D world ----

class RawPile
{
public:
    explicit RawPile(int bodies, const PileShape& shape = kTallPile) : m_World(b2Vec2(0.0f, -9.81f))
    {
        const b2BodyDef groundDefinition;
        b2Body* ground = m_World.CreateBody(&groundDefinition);
        const std::vector<b2Vec2> pit = Pit(shape);
        for (size_t i = 0; i + 1 < pit.size(); ++i)
        {
            b2EdgeShape edge;
            edge.SetTwoSided(pit[i], pit[i + 1]);
            edge.m_radius = 0.01f;
            b2FixtureDef fixture;
            fixture.shape = &edge;
            fixture.friction = kFriction;
            ground->CreateFixture(&fixture);
        }
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        box.m_radius = 0.01f;
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        for (int i = 0; i < bodies; ++i)
        {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            definition.position = BodyPosition(i, shape);
            definition.allowSleep = false;
            definition.angularDamping = 0.05f;
            b2Body* body = m_World.CreateBody(&definition);
            b2FixtureDef fixture;
            fixture.shape = IsCircle(i, shape) ? static_cast<b2Shape*>(&circle) : &box;
            // Unit mass, like the engine's bodies.
            fixture.density = IsCircle(i, shape) ? 1.0f / (b2_pi * 0.25f) : 1.0f;
            fixture.friction = kFriction;
            body->CreateFixture(&fixture);
        }
        m_World.SetContinuousPhysics(shape.continuousCollision);
        for (int i = 0; i < shape.warmUpSteps; ++i)
            Step();
    }
    void Step() { m_World.Step(kStep, 8, 3); }
    int Contacts() const { return m_World.GetContactCount(); }

private:
    b2World m_World;
};

// ---- the engine ----

class EmptyReceiver : public Component
{
public:
    static constexpr int kClassID = kReceiverClassID;
    explicit EmptyReceiver(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

void Receive(Object*, int, MessageData&)
{
}

void RegisterReceiverClass()
{
    Object::RegisterClass(kReceiverClassID, kComponentClassID, "EmptyReceiver", sizeof(EmptyReceiver),
                          ProduceObject<EmptyReceiver>, false);
}

void InitializeReceiverClass()
{
    for (const ComponentMessage* message : {&kOnTriggerEnter2D, &kOnTriggerExit2D, &kOnTriggerStay2D,
                                            &kOnCollisionEnter2D, &kOnCollisionExit2D, &kOnCollisionStay2D})
        RegisterMessageHandler(kReceiverClassID, *message, Receive, message->parameterKind);
}

void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterPhysics2DClasses();
    RegisterClassCallbacks(kReceiverClassID, RegisterReceiverClass, InitializeReceiverClass, nullptr, nullptr);
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    SetManagerInContext(ManagerContext::kPhysics2DSettings, CreateManagerFromCode(kPhysics2DSettingsClassID));
}

class EnginePile
{
public:
    explicit EnginePile(int bodies, const PileShape& shape = kTallPile)
    {
        StartEngine();
        m_Pit = &CreateGameObjectWithComponents("pit", {"Transform", "EdgeCollider2D"});
        std::vector<Vector2f> pit;
        for (const b2Vec2& point : Pit(shape))
            pit.emplace_back(point.x, point.y);
        static_cast<EdgeCollider2D*>(m_Pit->QueryComponentExactClass(kEdgeCollider2DClassID))
            ->SetPoints(pit.data(), int(pit.size()));
        for (int i = 0; i < bodies; ++i)
        {
            GameObject& body = CreateGameObjectWithComponents("body", {"Transform"});
            const b2Vec2 position = BodyPosition(i, shape);
            static_cast<Transform*>(body.QueryTransform())->SetPosition(Vector3f(position.x, position.y, 0.0f));
            AddComponentsByNames(body, {"Rigidbody2D", IsCircle(i, shape) ? "CircleCollider2D" : "BoxCollider2D",
                                        "EmptyReceiver"});
            static_cast<Rigidbody2D*>(body.QueryComponentExactClass(kRigidbody2DClassID))
                ->SetSleepingMode(Rigidbody2D::kNeverSleep);
            m_Bodies.push_back(&body);
        }
        GetPhysics2DWorld()->SetContinuousPhysics(shape.continuousCollision);
        for (int i = 0; i < shape.warmUpSteps; ++i)
            Step();
    }
    ~EnginePile()
    {
        // The pile goes whole and no message follows: its contact records go first, at once.
        GetPhysics2DState().listener.Clear();
        for (GameObject* body : m_Bodies)
            DestroyGameObjectHierarchy(*body);
        DestroyGameObjectHierarchy(*m_Pit);
        // As after a level's unload: the next pile starts in a new world, as
        // every raw pile does, not among what this one left in the broad phase
        // and the world's allocator.
        ResetPhysics2DWorldAfterUnload();
    }
    void Step() { GetPhysics2DManager()->Step(kStep); }
    // The bodies go one by one, as a level's unload takes them, their contact records with them.
    void DestroyBodiesOneByOne()
    {
        for (GameObject* body : m_Bodies)
            DestroyGameObjectHierarchy(*body);
        m_Bodies.clear();
    }
    // The world alone, with the iterations the manager passes.
    void StepWorldOnly()
    {
        const Physics2DSettings& settings = *GetPhysics2DSettings();
        GetPhysics2DWorld()->Step(kStep, settings.GetVelocityIterations(), settings.GetPositionIterations());
    }
    int Contacts() const { return GetPhysics2DWorld()->GetContactCount(); }

private:
    GameObject* m_Pit = nullptr;
    std::vector<GameObject*> m_Bodies;
};

// ---- benchmarks ----

template <class Pile>
void SteppedAlone(benchmark::State& state)
{
    StartEngine(); // the same process state for both kinds
    Pile pile(kDefaultBodies);
    for (auto _ : state)
        pile.Step();
    state.counters["contacts"] = pile.Contacts();
}

void ReportOverhead(benchmark::State& state, const alternatingpair::SideTimes& times, const EnginePile& engine,
                    const RawPile& raw)
{
    const double engineMicroseconds = times.first * 1e6;
    const double rawMicroseconds = times.second * 1e6;
    state.counters["engine_us"] = engineMicroseconds;
    state.counters["raw_us"] = rawMicroseconds;
    state.counters["overhead_pct"] = (engineMicroseconds / rawMicroseconds - 1.0) * 100.0;
    state.counters["engine_ns_per_body"] = engineMicroseconds * 1e3 / double(state.range(0));
    state.counters["raw_ns_per_body"] = rawMicroseconds * 1e3 / double(state.range(0));
    state.counters["contacts"] = engine.Contacts();
    state.counters["raw_contacts"] = raw.Contacts();
    state.counters["contacts_per_body"] = double(raw.Contacts()) / double(state.range(0));
}

void EngineAgainstRawBox2D(benchmark::State& state)
{
    StartEngine();
    EnginePile engine(int(state.range(0)));
    RawPile raw(int(state.range(0)));
    ReportOverhead(state, alternatingpair::TimeAlternating(state, [&] { engine.Step(); }, [&] { raw.Step(); }), engine,
                   raw);
}

void EngineWorldAgainstRawBox2D(benchmark::State& state)
{
    StartEngine();
    EnginePile engine(int(state.range(0)));
    RawPile raw(int(state.range(0)));
    ReportOverhead(state,
                   alternatingpair::TimeAlternating(state, [&] { engine.StepWorldOnly(); }, [&] { raw.Step(); }),
                   engine, raw);
}

void EngineAgainstRawBox2DWidePile(benchmark::State& state)
{
    StartEngine();
    const PileShape shape = WidePile(int(state.range(0)));
    EnginePile engine(int(state.range(0)), shape);
    RawPile raw(int(state.range(0)), shape);
    ReportOverhead(state, alternatingpair::TimeAlternating(state, [&] { engine.Step(); }, [&] { raw.Step(); }), engine,
                   raw);
}

void EngineWorldAgainstRawBox2DWidePile(benchmark::State& state)
{
    StartEngine();
    const PileShape shape = WidePile(int(state.range(0)));
    EnginePile engine(int(state.range(0)), shape);
    RawPile raw(int(state.range(0)), shape);
    ReportOverhead(state,
                   alternatingpair::TimeAlternating(state, [&] { engine.StepWorldOnly(); }, [&] { raw.Step(); }),
                   engine, raw);
}

// A settled wide pile destroyed body by body (only the destruction is timed): the cost per body
// should not grow with the count.
void UnloadWidePile(benchmark::State& state)
{
    StartEngine();
    const int bodies = int(state.range(0));
    for (auto _ : state)
    {
        EnginePile pile(bodies, WidePile(bodies));
        const auto start = std::chrono::steady_clock::now();
        pile.DestroyBodiesOneByOne();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["ns_per_body"] = benchmark::Counter(double(bodies), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}

double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}
}

BENCHMARK(EngineAgainstRawBox2D)
    ->Arg(250)
    ->Arg(kDefaultBodies)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(EngineWorldAgainstRawBox2D)
    ->Arg(250)
    ->Arg(kDefaultBodies)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(EngineAgainstRawBox2DWidePile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(EngineWorldAgainstRawBox2DWidePile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(UnloadWidePile)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);
BENCHMARK_TEMPLATE(SteppedAlone, EnginePile)
    ->Name("ThroughEngine")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Minimum);
BENCHMARK_TEMPLATE(SteppedAlone, RawPile)
    ->Name("RawBox2D")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
