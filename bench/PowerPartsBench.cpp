// The newer part kinds under power, in the same run:
//
// - FixedStep: a running contraption of 40 parts holding every newer kind (pulse thrusters, single
//   pulse thrusters, wings, tilt wings, shape switches, stretch parts, holdable parts) among frames,
//   with its engine on and its thrusters switched on: one fixed step, every part's fixed-step work and
//   the physics step, against the same bodies pushed by plain forces (one AddForce each) and the same
//   physics step. Aim: at most 1.3 times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/PlainTruePart.h"
#include "Game/Contraption/PulseThrusterPart.h"
#include "Game/Contraption/ShapeSwitchPart.h"
#include "Game/Contraption/SinglePulseThrusterPart.h"
#include "Game/Contraption/StretchPart.h"
#include "Game/Contraption/TiltWingPart.h"
#include "Game/Contraption/WingPart.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "TestSupport/GameMachine/GameMachine.h"
#include "bench/AlternatingPair.h"

namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

constexpr int kWidth = 8;
constexpr int kHeight = 5;

// One part of the machine: its class by its place, and the fixed-step work the engine would call.
struct BuiltPart
{
    Ref<Game::PartBase> part;
    std::function<void()> fixedStep;
};

template <class T>
Ref<T> AddPart(const Ref<GameObject>& object, int32_t kind)
{
    Ref<T> part = object->AddComponent<T>();
    part->kind = kind;
    return part;
}

BuiltPart MakePart(int index)
{
    Ref<GameObject> object = gamemachine::MakeObject("Part", true);
    BuiltPart built;
    switch (index < 2 ? index : 2 + index % 8)
    {
    case 0:
        built.part = AddPart<Game::PlainPartA>(object, 10);
        break;
    case 1:
        built.part = AddPart<Game::EnginePart>(object, 16);
        built.part->power = 4;
        break;
    case 2:
    {
        GameObject::Create(managed::String::FromUtf8(Game::PulseThrusterPart::kShapeName))
            ->get_transform()
            ->set_parent(object->get_transform());
        Ref<Game::PulseThrusterPart> thruster = AddPart<Game::PulseThrusterPart>(object, 35);
        thruster->forceSetting = 20;
        built.part = thruster;
        built.fixedStep = [thruster] { thruster->FixedUpdate(); };
        break;
    }
    case 3:
    {
        Ref<Game::SinglePulseThrusterPart> thruster = AddPart<Game::SinglePulseThrusterPart>(object, 37);
        thruster->forceSetting = 20;
        built.part = thruster;
        built.fixedStep = [thruster] { thruster->FixedUpdate(); };
        break;
    }
    case 4:
    {
        Ref<Game::WingPart> wing = AddPart<Game::WingPart>(object, 39);
        wing->Start();
        built.part = wing;
        built.fixedStep = [wing] { wing->FixedUpdate(); };
        break;
    }
    case 5:
    {
        Ref<Game::TiltWingPart> wing = AddPart<Game::TiltWingPart>(object, 21);
        wing->liftFactor = 0.8f;
        wing->Start();
        built.part = wing;
        built.fixedStep = [wing] { wing->FixedUpdate(); };
        break;
    }
    case 6:
        built.part = AddPart<Game::ShapeSwitchPart>(object, 29);
        break;
    case 7:
        built.part = AddPart<Game::StretchPart>(object, 44);
        break;
    case 8:
        built.part = AddPart<Game::PlainTruePart>(object, 31);
        break;
    default:
        built.part = AddPart<Game::PlainPartA>(object, 5);
        break;
    }
    built.part->connectionType = 1;
    built.part->weight = 0.25f;
    return built;
}

void EnsureDirector()
{
    if (!Game::SceneRefs::gameplayDirector)
    {
        Ref<Game::GameplayDirector> director =
            gamemachine::MakeObject("Director", false)->AddComponent<Game::GameplayDirector>();
        director->gameState = 6;
        Game::SceneRefs::gameplayDirector = director;
    }
}

void FixedStep(benchmark::State& state)
{
    gamemachine::StartGameMachineOnce();
    EnsureDirector();
    Ref<GameObject> ground = gamemachine::MakeGround(200, -0.5f);
    Ref<Game::Contraption> machine = gamemachine::MakeContraption();
    std::vector<BuiltPart> built;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            built.push_back(MakePart(y * kWidth + x));
            machine->PlacePartAt(x, y, built.back().part, false);
        }
    machine->PrepareForRun();
    machine->ToggleEngines();
    for (const BuiltPart& b : built)
        if (b.part->IsToggleable() && b.part->CanActivate() && !b.part->IsOn())
            b.part->Toggle();
    std::vector<Ref<ZelvoEngine::Rigidbody>> bodies;
    for (const BuiltPart& b : built)
        if (b.part->body)
            bodies.push_back(b.part->body);
    for (int i = 0; i < 50; ++i)  // settle on the ground
        gamemachine::StepPhysics();

    // The single thrusters stop after each phase: fired again, they keep working under power.
    auto underPower = [&] {
        for (const BuiltPart& b : built)
        {
            if (!b.part->IsToggleable() && b.part->CanActivate() && !b.part->IsOn())
                b.part->Toggle();
            if (b.fixedStep)
                b.fixedStep();
        }
        gamemachine::StepPhysics();
    };
    auto plainForces = [&] {
        for (const Ref<ZelvoEngine::Rigidbody>& body : bodies)
            body->AddForce(Vector3(0, 5, 0));
        gamemachine::StepPhysics();
    };
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, underPower, plainForces);
    state.counters["parts_step_us"] = times.first * 1e6;
    state.counters["plain_step_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
    state.counters["parts"] = static_cast<double>(built.size());
    for (const BuiltPart& b : built)
        gamemachine::DestroyNow(b.part->get_gameObject());
    gamemachine::DestroyNow(machine->get_gameObject());
    gamemachine::DestroyNow(ground);
}
}  // namespace

BENCHMARK(FixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
