// A dark level's frame and the reward pieces in flight, each beside its plain peer in the same run:
//
// - DarkFrame: one running frame of a dark level, a contraption of 20 parts with its game update
//   and physics step and the darkness mask rebuilt from 6 lit areas, against the same frame with the
//   overlay left as one quad and no rebuild. Aim: at most 1.3 times.
// - PiecesInFlight: the collector's frame with 500 reward pieces flying to the counter, against
//   moving 500 transforms by their velocities in one plain loop. Aim: at most 2 times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Game/Contraption/DarknessMask.h"
#include "Game/Contraption/FlyingPiece.h"
#include "Game/Contraption/PieceCollector.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Utility/ColliderSetup.h"
#include "Runtime/Animation/AnimationInternalCalls.h"
#include "Runtime/MeshRenderer/MeshInternalCalls.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "TestSupport/GameMachine/GameMachine.h"
#include "bench/AlternatingPair.h"

namespace
{
using managed::Ref;
using ZelvoEngine::Vector3;

// Reduces the values of one statistic over the repetitions to the smallest, the run least
// disturbed by other load. The library calls it apart for the time and each counter, so the least
// ratio need not be the least mask_frame_us divided by the least quad_frame_us. The vector must
// not be empty.
double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// The game machine with the curve and mesh calls that the zones, the pieces and the mask need.
void StartOnce()
{
    // The initialiser of a static local runs once per process, so both benchmarks and their
    // repetitions can call this freely.
    static const bool s_Started = [] {
        gamemachine::StartGameMachineOnce();
        RegisterAnimationCurveCalls();
        RegisterMeshInternalCalls();
        return true;
    }();
    (void)s_Started;
}

// Lays 20 plain parts on a grid, x from 0 to 4 and y from 0 to 3. PrepareForRun must follow the
// last PlacePart, so that it works on the full set.
Ref<Game::Contraption> BuildContraption()
{
    Ref<Game::Contraption> contraption = gamemachine::MakeContraption();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
        {
            Ref<ZelvoEngine::GameObject> object = gamemachine::MakeObject("Part", true);
            Ref<Game::PartBase> part = object->AddComponent<Game::PlainPartA>();
            part->kind = x == 0 && y == 0 ? 10 : 5;
            part->connectionType = 1;
            contraption->PlacePart(x, y, part);
        }
    contraption->PrepareForRun();
    return contraption;
}

// Both sides advance the same contraption, so its state moves on in either turn, and the mask's
// rebuild is the one thing that sets them apart.
void DarkFrame(benchmark::State& state)
{
    StartOnce();
    Ref<ZelvoEngine::GameObject> ground = gamemachine::MakeGround(200, -0.5f);
    Ref<Game::Contraption> contraption = BuildContraption();
    std::vector<Ref<ZelvoEngine::GameObject>> lights;
    for (int i = 0; i < 6; ++i)
    {
        Ref<ZelvoEngine::GameObject> light = gamemachine::MakeObject("Light", false);
        // The lights stand 4 units apart in x, from -10 to 10, with y cycling through 0, 2 and 4:
        // light 4 lands at (6, 2).
        light->get_transform()->set_position(Vector3(-10.0f + 4.0f * i, 2.0f * (i % 3), 0));
        Ref<Game::ColliderSetup> setup = light->AddComponent<Game::ColliderSetup>();
        setup->size = i < 2 ? 4.0f : 2.0f;
        setup->active = true;
        lights.push_back(light);
    }
    Ref<ZelvoEngine::GameObject> maskObject = gamemachine::MakeObject("Mask", false);
    Ref<Game::DarknessMask> mask = maskObject->AddComponent<Game::DarknessMask>();
    Ref<ZelvoEngine::GameObject> quadObject = gamemachine::MakeObject("Overlay", false);
    Ref<ZelvoEngine::Mesh> quad = managed::New<ZelvoEngine::Mesh>();
    quadObject->AddComponent<ZelvoEngine::MeshFilter>()->set_sharedMesh(quad);
    // These steps run untimed, so that neither side is charged for the first physics steps after
    // the bodies are made.
    for (int i = 0; i < 20; ++i)
        gamemachine::StepPhysics();

    auto withMask = [&] {
        gamemachine::UpdateGame(*contraption);
        gamemachine::StepPhysics();
        mask->Rebuild();
    };
    auto oneQuad = [&] {
        gamemachine::UpdateGame(*contraption);
        gamemachine::StepPhysics();
    };
    // The times come back in the order of the two callables, first for the masked frame, and in
    // seconds, hence the factor 1e6 for microseconds.
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, withMask, oneQuad);
    state.counters["mask_frame_us"] = times.first * 1e6;
    state.counters["quad_frame_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
    state.counters["lit_areas"] = mask->get_LitAreaCount();
    // The parts go before the contraption's object, because the list that names them is read from
    // the contraption.
    for (int32_t i = 0; i < contraption->parts->get_Count(); ++i)
        gamemachine::DestroyNow(contraption->parts->get_Item(i)->get_gameObject());
    gamemachine::DestroyNow(contraption->get_gameObject());
    for (const Ref<ZelvoEngine::GameObject>& light : lights)
        gamemachine::DestroyNow(light);
    gamemachine::DestroyNow(maskObject);
    gamemachine::DestroyNow(quadObject);
    gamemachine::DestroyNow(ground);
}

// Gives the collector 500 pieces directly in its list, each with a plain twin that has the same
// velocity, so both sides move equally many transforms.
void PiecesInFlight(benchmark::State& state)
{
    constexpr int kPieces = 500;
    StartOnce();
    Ref<ZelvoEngine::GameObject> counter = gamemachine::MakeObject("Counter", false);
    // Far away and slow: no piece arrives while the benchmark runs.
    counter->get_transform()->set_position(Vector3(0, 1.0e6f, 0));
    Ref<Game::PieceCollector> collector = counter->AddComponent<Game::PieceCollector>();
    collector->target = counter->get_transform();
    // The curve has the value 1 at both ends, so the speed it gives does not change with a piece's
    // time in flight.
    collector->speedCurve = ZelvoEngine::AnimationCurve::LinearCurve(0, 1, 10, 1);
    collector->Start();
    // The list is set after Start, so the collector's frame begins with exactly the pieces added
    // below.
    collector->pieces = managed::New<Game::PieceCollector::PieceList>();
    std::vector<Ref<ZelvoEngine::GameObject>> objects;
    std::vector<Ref<ZelvoEngine::Transform>> plain;
    std::vector<Vector3> velocities;
    for (int i = 0; i < kPieces; ++i)
    {
        Ref<ZelvoEngine::GameObject> piece = gamemachine::MakeObject("Piece", false);
        piece->get_transform()->set_position(Vector3(0.01f * i, 0, 0));
        collector->pieces->Add(managed::New<Game::FlyingPiece>(piece->get_transform(), Vector3(1, 0, 0)));
        Ref<ZelvoEngine::GameObject> other = gamemachine::MakeObject("Plain", false);
        plain.push_back(other->get_transform());
        velocities.push_back(Vector3(1, 0, 0));
        // Both objects of a pair are kept here for the teardown, since plain holds just the
        // transforms of the second one.
        objects.push_back(piece);
        objects.push_back(other);
    }
    auto flying = [&] { collector->Update(); };
    auto plainLoop = [&] {
        // The frame time is read once for the whole loop, which leaves one position read and one
        // write per transform as the baseline.
        const float dt = ZelvoEngine::Time::get_deltaTime();
        for (size_t i = 0; i < plain.size(); ++i)
            plain[i]->set_position(plain[i]->get_position() + velocities[i] * dt);
    };
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, flying, plainLoop);
    state.counters["pieces_us"] = times.first * 1e6;
    state.counters["plain_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
    // A missing list counts as 0. A value of 500 confirms that the pieces were still flying when
    // timing ended.
    state.counters["in_flight"] = collector->pieces ? collector->pieces->get_Count() : 0;
    for (const Ref<ZelvoEngine::GameObject>& object : objects)
        gamemachine::DestroyNow(object);
    // The counter goes last, as it carries the collector and is also the target the pieces fly to.
    gamemachine::DestroyNow(counter);
}
}  // namespace

// With manual time the library reports the seconds handed to it for each iteration and ignores its
// own clock.
BENCHMARK(DarkFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);
BENCHMARK(PiecesInFlight)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
