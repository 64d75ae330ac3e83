// The contraption's cost over the physics, in the same run:
//
// - RunningStep: a running contraption of 60 parts (frames, an engine, switches, rolling parts) on
//   the ground, one fixed step with the game's per-frame work (the contraption's Update and every
//   part's) against the physics step of the same bodies and joints alone. Aim: the game adds at
//   most 25%.
// - Prepare: PrepareForRun of 100 parts against making the same rigidbodies and fixed joints
//   directly through the script API, on objects made alike beforehand. Aim: at most 1.5 times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/RollingSoundPart.h"
#include "Game/Contraption/SwitchPart.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/FixedJoint.h"
#include "TestSupport/GameMachine/GameMachine.h"
#include "bench/AlternatingPair.h"

namespace
{
using managed::Ref;
using Clock = std::chrono::steady_clock;

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// A machine of width x height parts: frames, with an engine, switches and rolling parts among them.
Ref<Game::Contraption> BuildMachine(int width, int height)
{
    Ref<Game::Contraption> machine = gamemachine::MakeContraption();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            Ref<ZelvoEngine::GameObject> object = gamemachine::MakeObject("Part", true);
            const int index = y * width + x;
            Ref<Game::PartBase> part;
            if (index == 0)
                part = object->AddComponent<Game::PlainPartA>(), part->kind = 10;
            else if (index == 1)
                part = object->AddComponent<Game::EnginePart>(), part->kind = 16;
            else if (index % 10 == 5)
                part = object->AddComponent<Game::SwitchPart>(), part->kind = 40;
            else if (y == 0 && index % 3 == 0)
                part = object->AddComponent<Game::RollingSoundPart>(), part->kind = 7;
            else
                part = object->AddComponent<Game::PlainPartA>(), part->kind = 5;
            part->connectionType = 1;
            part->weight = 1;
            machine->PlacePartAt(x, y, part, false);
        }
    return machine;
}

// A level has its director: the parts ask it for the game state and the level's surfaces.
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

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void RunningStep(benchmark::State& state)
{
    gamemachine::StartGameMachineOnce();
    EnsureDirector();
    Ref<ZelvoEngine::GameObject> ground = gamemachine::MakeGround(60, -0.5f);
    Ref<Game::Contraption> machine = BuildMachine(10, 6);
    machine->PrepareForRun();
    machine->ToggleEngines();
    for (int i = 0; i < 50; ++i)  // settle on the ground
        gamemachine::StepPhysics();
    auto withGame = [&] {
        gamemachine::UpdateGame(*machine);
        gamemachine::StepPhysics();
    };
    auto physicsOnly = [&] { gamemachine::StepPhysics(); };
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, withGame, physicsOnly);
    state.counters["game_step_us"] = times.first * 1e6;
    state.counters["physics_step_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
    state.counters["joints"] = machine->joints->get_Count();
    for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
        gamemachine::DestroyNow(machine->parts->get_Item(i)->get_gameObject());
    gamemachine::DestroyNow(machine->get_gameObject());
    gamemachine::DestroyNow(ground);
}

// The same rigidbodies and fixed joints as PrepareForRun makes for a grid of frames, straight
// through the script API.
void JoinDirectly(const std::vector<Ref<ZelvoEngine::GameObject>>& objects, int width, int height)
{
    std::vector<Ref<ZelvoEngine::Rigidbody>> bodies;
    for (const Ref<ZelvoEngine::GameObject>& object : objects)
    {
        Ref<ZelvoEngine::Rigidbody> body = object->AddComponent<ZelvoEngine::Rigidbody>();
        body->set_constraints(static_cast<ZelvoEngine::RigidbodyConstraints>(56));
        body->set_mass(1);
        body->set_drag(0.2f);
        body->set_angularDrag(0.05f);
        body->set_useGravity(true);
        body->set_interpolation(static_cast<ZelvoEngine::RigidbodyInterpolation>(1));
        bodies.push_back(body);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int index = y * width + x;
            auto join = [&](int other) {
                Ref<ZelvoEngine::FixedJoint> joint = objects[index]->AddComponent<ZelvoEngine::FixedJoint>();
                joint->set_connectedBody(bodies[other]);
                joint->set_breakForce(3000);
            };
            if (x + 1 < width)
                join(index + 1);
            if (y > 0)
                join(index - width);
        }
}

void Prepare(benchmark::State& state)
{
    gamemachine::StartGameMachineOnce();
    EnsureDirector();
    constexpr int kWidth = 10, kHeight = 10;
    Clock::duration prepareTime{}, directTime{};
    bool prepareFirst = true;
    for (auto _ : state)
    {
        Ref<Game::Contraption> machine = BuildMachine(kWidth, kHeight);
        std::vector<Ref<ZelvoEngine::GameObject>> objects;
        for (int i = 0; i < kWidth * kHeight; ++i)
            objects.push_back(gamemachine::MakeObject("Direct", true));
        Clock::duration prepare{}, direct{};
        for (int side = 0; side < 2; ++side)
        {
            const Clock::time_point start = Clock::now();
            if ((side == 0) == prepareFirst)
            {
                machine->PrepareForRun();
                prepare = Clock::now() - start;
            }
            else
            {
                JoinDirectly(objects, kWidth, kHeight);
                direct = Clock::now() - start;
            }
        }
        prepareFirst = !prepareFirst;
        prepareTime += prepare;
        directTime += direct;
        state.SetIterationTime(Seconds(prepare + direct));
        for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
            gamemachine::DestroyNow(machine->parts->get_Item(i)->get_gameObject());
        gamemachine::DestroyNow(machine->get_gameObject());
        for (const Ref<ZelvoEngine::GameObject>& object : objects)
            gamemachine::DestroyNow(object);
    }
    const double runs = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["prepare_us"] = Seconds(prepareTime) / runs * 1e6;
    state.counters["direct_us"] = Seconds(directTime) / runs * 1e6;
    state.counters["ratio"] = Seconds(prepareTime) / Seconds(directTime);
}
}  // namespace

BENCHMARK(RunningStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);
BENCHMARK(Prepare)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
