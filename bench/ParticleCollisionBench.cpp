// Two particle costs against their plain peers, each pair timed in the same run:
//
// - World collision of 5,000 particles falling onto Bullet colliders (a mesh floor and boxes) at
//   quality 0 through the collision module, against casting the same 5,000 segments straight
//   through IRaycast::CastSegments in one batch (aim: at most 1.5 times).
// - The legacy renderer's far-to-near order of 16,250 particles after the camera turned 180
//   degrees (every depth reversed), against a stable sort of the same depths (aim: at most 2
//   times); and, for the record, the same order kept from the last frame, which costs one pass.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Modules/IRaycast.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/CollisionModule.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "bench/AlternatingPair.h"

namespace
{
// Each benchmark here builds its input once, then hands two callables to TimeAlternating, which
// returns the time of either side in seconds. A side that changes its data in place first restores
// it from an untouched master copy, and that copying belongs to the work it is timed for. The
// collision pair needs the physics world that StartPhysics sets up; the two sorting pairs run
// without it and share the input of LegacyParticles. Results leave as counters, where the ratio of
// first to second side is the figure to compare with the aims above.
constexpr int kParticles = 5000;
constexpr int kLegacyParticles = 16250;
constexpr float kStep = 0.02f;
constexpr float kArea = 40.0f;

// The library calls a benchmark function several times, so the whole setup sits in the initialiser
// of a static: later calls find it done and neither register classes twice nor add a second floor.
void StartPhysics()
{
    static const bool s_Started = [] {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterMeshClasses();
        RegisterPhysicsClasses();
        CallClassRegisterCallbacks();
        GetManagerContext().InitializeClassIDs();
        // The handler table must exist before the class init callbacks, which may register message
        // handlers in it, and it is built only after they have all run.
        CreateMessageHandlerTable();
        physics3d::SetPhysicsSDKFactory(physics3d::CreateBulletPhysicsSDK);
        physics3d::SetCookingFactory(physics3d::CreateBulletCooking);
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        BuildMessageHandlerTable();
        auto* manager = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
        SetManagerInContext(ManagerContext::kPhysicsManager, manager);

        // A mesh floor of 2 x 20 x 20 triangles at y = 0 and 100 boxes lying on it.
        constexpr int kCells = 20;
        // 21 x 21 = 441 points, 2 units apart, from -20 to 20 on both axes. The highest index is
        // 440, well within 16 bits.
        std::vector<Vector3f> points;
        std::vector<uint16_t> indices;
        const float cell = kArea / kCells;
        for (int z = 0; z <= kCells; ++z)
            for (int x = 0; x <= kCells; ++x)
                points.push_back(Vector3f(x * cell - kArea / 2, 0.0f, z * cell - kArea / 2));
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x)
            {
                // The corners of one cell: a and b lie on this row, c and d on the next. For the
                // first cell they are 0, 1, 21 and 22, which gives the triangles (0, 21, 1) and
                // (1, 21, 22). Both wind the same way, with (second - first) x (third - first)
                // pointing up; changing the order of one would turn its face down.
                const uint16_t a = uint16_t(z * (kCells + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + kCells + 1),
                               d = uint16_t(c + 1);
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        Mesh* floorMesh = CreateMeshObject();
        floorMesh->SetVertices(points.data(), points.size());
        floorMesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles,
                                kSetTriangles16BitIndices);
        GameObject& floor = CreateGameObjectWithComponents("floor", {"Transform", "MeshCollider"});
        static_cast<MeshCollider*>(floor.QueryComponentExactClass(kMeshColliderClassID))->SetSharedMesh(floorMesh);
        // A fixed seed keeps the box layout the same from run to run, so timings stay comparable.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> across(-kArea / 2, kArea / 2);
        for (int i = 0; i < 100; ++i)
        {
            GameObject& box = CreateGameObjectWithComponents("box", {"Transform", "BoxCollider"});
            // A centre at y = 0.5 rests a box of unit height on the floor with its top at y = 1,
            // the height that a third of the particles cross.
            static_cast<Transform*>(box.QueryTransform())->SetPosition(Vector3f(across(random), 0.5f, across(random)));
        }
        return true;
    }();
    (void)s_Started;
}

// Particles that have just crossed the floor or a box top in the last step.
void FallingParticles(ParticleArrays& p)
{
    p.Resize(kParticles);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-kArea / 2, kArea / 2);
    for (int i = 0; i < kParticles; ++i)
    {
        // At 2 units per second a step of 0.02 s moves a particle down 0.04. Those ending at 0.98
        // came from 1.02 and cross the height of the box tops; those ending at -0.01 came from
        // 0.03 and cross the floor.
        p.position[i] = Vector3f(across(random), (i % 3) == 0 ? 0.98f : -0.01f, across(random));
        p.velocity[i] = Vector3f(0.0f, -2.0f, 0.0f);
        // With no module velocity, the velocity above is the whole movement, and the batch's
        // segments, built from it alone, match the particles' paths.
        p.moduleVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        // Ten seconds against a step of 0.02 s: no particle is near the end of its life when the
        // module runs.
        p.startLifetime[i] = p.remainingLifetime[i] = 10.0f;
        p.randomSeed[i] = static_cast<uint32_t>(i);
    }
}

void ModuleAgainstBatch(benchmark::State& state)
{
    StartPhysics();
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
    {
        // The function has to return before any timing loop starts, as the library expects after
        // an error.
        state.SkipWithError("no raycast service");
        return;
    }
    ParticleArrays start, p;
    FallingParticles(start);
    p.Resize(kParticles);
    CollisionModule collision;
    collision.enabled = true;
    collision.type = 1;
    collision.quality = 0;
    collision.bounce = 0.5f;
    ParticleSystemReadOnlyState readOnly;
    readOnly.moveWithTransform = false;
    ParticleSystemRuntimeState runtime;
    // Built once, outside the timed callables: the batch side pays for casting only, while the
    // module has to work out its own segments in every run.
    std::vector<RaycastSegment> segments(kParticles);
    for (int i = 0; i < kParticles; ++i)
        segments[i] = RaycastSegment{start.position[i] - start.velocity[i] * kStep, start.position[i], i};
    std::vector<RaycastSegmentHit> hits;
    size_t moduleSurvivors = 0, batchHits = 0;
    auto throughModule = [&] {
        // The module may remove or move particles, so each run begins with the full count and the
        // starting values again.
        p.Resize(kParticles);
        p.CopyRange(start, 0, false, false);
        // Granted anew for every run, one ray per particle, so that no run starts with what an
        // earlier one left over.
        runtime.raycastBudget = kParticles;
        collision.Update(readOnly, runtime, p, 0, kStep);
        moduleSurvivors += p.GetCount();
    };
    auto straightBatch = [&] {
        // Clearing keeps the vector's capacity, so runs after the first seldom have to allocate.
        hits.clear();
        batchHits += raycast->CastSegments(segments.data(), segments.size(), hits, 0xFFFFFFFFu, false);
    };
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, throughModule, straightBatch);
    // Both totals add up over all runs, so they are divided by the iterations; the 1 guards
    // against a division by zero if none took place.
    const double runs = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["module_ms"] = times.first * 1e3;
    state.counters["batch_ms"] = times.second * 1e3;
    state.counters["ratio"] = times.first / times.second;
    state.counters["hits_per_batch"] = double(batchHits) / runs;
    state.counters["particles_left"] = double(moduleSurvivors) / runs;
}

// Depths of particles spread along the view axis, sorted far to near for the camera before it turned.
void LegacyParticles(std::vector<EmitterParticle>& particles, std::vector<float>& depths)
{
    particles.assign(kLegacyParticles, EmitterParticle());
    depths.resize(kLegacyParticles);
    std::mt19937 random(9);
    std::uniform_real_distribution<float> along(-100.0f, -1.0f);
    for (int i = 0; i < kLegacyParticles; ++i)
        depths[i] = along(random);
    // Ascending order is far to near here, because view depths are negative: -100 is the farthest
    // and comes first. Positions are filled in only after the sort, so that particle i belongs to
    // depth i.
    std::sort(depths.begin(), depths.end());
    for (int i = 0; i < kLegacyParticles; ++i)
        particles[i].position = Vector3f(0.0f, 0.0f, depths[i]);
}

void TurnedCameraOrderAgainstStableSort(benchmark::State& state)
{
    std::vector<EmitterParticle> before, particles;
    std::vector<float> sortedDepths, depths, plain;
    LegacyParticles(before, sortedDepths);
    // Turned 180 degrees about y: every depth changes sign and the kept order is reversed.
    std::vector<float> turned(sortedDepths.size());
    // Subtracting 101 brings the negated depths back into the range -100 to -1: -100 becomes -1,
    // -40 becomes -61 and -1 becomes -100. The ascending list thus turns into a descending one,
    // the full reversal.
    for (size_t i = 0; i < turned.size(); ++i)
        turned[i] = -sortedDepths[i] - 101.0f;
    auto renderer = [&] {
        // The sort reorders both arrays, so both are restored. This side copies and moves whole
        // particles along with their depths, while the plain sort handles floats alone; the ratio
        // includes that difference.
        particles = before;
        depths = turned;
        SortLegacyParticlesByDepth(particles.data(), depths.data(), particles.size());
    };
    auto stable = [&] {
        plain = turned;
        std::stable_sort(plain.begin(), plain.end());
    };
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, renderer, stable);
    // Checks the depths left by the last run, outside the timing, so that a fast but wrong order
    // cannot pass as a result.
    if (!std::is_sorted(depths.begin(), depths.end()))
        state.SkipWithError("not sorted");
    state.counters["renderer_ms"] = times.first * 1e3;
    state.counters["stable_sort_ms"] = times.second * 1e3;
    state.counters["ratio"] = times.first / times.second;
}

void KeptOrderAgainstStableSort(benchmark::State& state)
{
    std::vector<EmitterParticle> before, particles;
    std::vector<float> sortedDepths, depths, plain;
    LegacyParticles(before, sortedDepths);
    // The camera moved a little: a few neighbours swap places.
    std::vector<float> moved = sortedDepths;
    // Every 97th depth trades places with the next, which makes 168 separate pairs among 16,250.
    // Each displaced depth is a single place from where it belongs.
    for (size_t i = 0; i + 1 < moved.size(); i += 97)
        std::swap(moved[i], moved[i + 1]);
    auto renderer = [&] {
        particles = before;
        depths = moved;
        SortLegacyParticlesByDepth(particles.data(), depths.data(), particles.size());
    };
    auto stable = [&] {
        plain = moved;
        std::stable_sort(plain.begin(), plain.end());
    };
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, renderer, stable);
    state.counters["renderer_ms"] = times.first * 1e3;
    state.counters["stable_sort_ms"] = times.second * 1e3;
    state.counters["ratio"] = times.first / times.second;
}

// Takes one value per repetition and needs at least one, since it dereferences the result. The
// library applies it to each counter separately, so the "min" ratio is the smallest ratio of a
// repetition, not the ratio of the two smallest times.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}
}  // namespace

// Manual time, because an iteration runs both sides and the loop's own clock would measure their
// sum.
BENCHMARK(ModuleAgainstBatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Minimum);
BENCHMARK(TurnedCameraOrderAgainstStableSort)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(KeptOrderAgainstStableSort)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
