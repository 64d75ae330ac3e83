// 10,000 closest-hit ray casts through PhysicsManager::Raycast into a scene
// of 1,000 colliders and a 20,000-triangle mesh floor, against Bullet's own
// closest-hit ray test on the same world in the same run. Each iteration
// casts the whole set both ways, interleaved, and reports both times and the
// engine's ratio to the raw test (the aim is at most 1.25).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "bench/AlternatingPair.h"

namespace
{
constexpr int kColliders = 1000;
// The grid has 101 x 101 = 10,201 points, so the highest index, 10,200, fits the uint16_t that
// BuildScene uses. The limit is 255 cells a side (65,536 points); 256 would need 66,049 points and
// the indices would wrap.
constexpr int kFloorCells = 100; // 100 x 100 cells, two triangles each
constexpr int kRays = 10000;
constexpr float kFloorSize = 200.0f;

// The set-up runs inside the initialiser of a static, so it happens on the first call and later
// calls just return the same manager. This matters because the benchmark library enters the
// benchmark function many times: to settle the iteration count and again for the repetitions.
PhysicsManager& StartEngine()
{
    static PhysicsManager* manager = []
    {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterMeshClasses();
        RegisterPhysicsClasses();
        CallClassRegisterCallbacks();
        GetManagerContext().InitializeClassIDs();
        CreateMessageHandlerTable();
        // Both Bullet factories are set before the init callbacks run and before the manager is
        // made. The benchmark later casts the physics scene to BulletScene, which holds only with
        // this SDK in place.
        physics3d::SetPhysicsSDKFactory(physics3d::CreateBulletPhysicsSDK);
        physics3d::SetCookingFactory(physics3d::CreateBulletCooking);
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        BuildMessageHandlerTable();
        PhysicsManager* made = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
        SetManagerInContext(ManagerContext::kPhysicsManager, made);
        return made;
    }();
    return *manager;
}

// A wavy floor of 20,000 triangles and 1,000 boxes and balls above it.
void BuildScene()
{
    std::vector<Vector3f> points;
    std::vector<uint16_t> indices;
    // A cell is 200 / 100 = 2 units wide, so x = 0 lands at -100 and x = 100 at +100. The loops
    // below include kFloorCells itself, since 100 cells need 101 points along a side.
    const float cell = kFloorSize / kFloorCells;
    for (int z = 0; z <= kFloorCells; ++z)
        for (int x = 0; x <= kFloorCells; ++x)
            points.push_back(Vector3f(x * cell - kFloorSize / 2, std::sin(x * 0.3f) * std::cos(z * 0.2f),
                                      z * cell - kFloorSize / 2));
    for (int z = 0; z < kFloorCells; ++z)
        for (int x = 0; x < kFloorCells; ++x)
        {
            // Points lie row by row, 101 to a row. For z = 1, x = 0 this gives a = 101, b = 102, c
            // = 202 and d = 203: a and b on this row, c and d straight across on the next.
            const uint16_t a = uint16_t(z * (kFloorCells + 1) + x), b = uint16_t(a + 1),
                           c = uint16_t(a + kFloorCells + 1), d = uint16_t(c + 1);
            // Both triangles share the edge b-c and wind the same way, so the whole floor faces
            // one side.
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    Mesh* floorMesh = CreateMeshObject();
    floorMesh->SetVertices(points.data(), points.size());
    floorMesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles,
                            kSetTriangles16BitIndices);
    GameObject& floor = CreateGameObjectWithComponents("floor", {"Transform", "MeshCollider"});
    static_cast<MeshCollider*>(floor.QueryComponentExactClass(kMeshColliderClassID))->SetSharedMesh(floorMesh);

    // Fixed seeds here and in MakeRays keep the scene and the rays the same from run to run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-kFloorSize / 2, kFloorSize / 2);
    // Centres lie between 2 and 30: above the floor, whose waves stay within -1 and 1, and below
    // the height of 50 where the rays start.
    std::uniform_real_distribution<float> height(2.0f, 30.0f);
    for (int i = 0; i < kColliders; ++i)
    {
        GameObject& object =
            CreateGameObjectWithComponents("obstacle", {"Transform", i % 2 ? "SphereCollider" : "BoxCollider"});
        static_cast<Transform*>(object.QueryTransform())->SetPosition(Vector3f(across(random), height(random), across(random)));
    }
}

// One set of rays in the two forms the two sides take: rays[i] and the pair from[i], to[i]
// describe the same segment. Converting them beforehand keeps that work out of the timing.
struct RaySet
{
    std::vector<Ray> rays;
    std::vector<btVector3> from, to;
};

RaySet MakeRays()
{
    RaySet set;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-kFloorSize / 2, kFloorSize / 2);
    std::uniform_real_distribution<float> tilt(-0.3f, 0.3f);
    // Must equal the distance given to PhysicsManager::Raycast below, or the two sides would test
    // segments of different length. At the steepest lean (0.3, -1, 0.3) the ray still drops about
    // 92 units, from 50 to -42, and so passes the floor's level.
    constexpr float kLength = 100.0f;
    for (int i = 0; i < kRays; ++i)
    {
        const Vector3f origin(across(random), 50.0f, across(random));
        const Vector3f direction = Normalize(Vector3f(tilt(random), -1.0f, tilt(random)));
        set.rays.push_back(Ray(origin, direction));
        const Vector3f end = origin + direction * kLength;
        set.from.push_back(btVector3(origin.x, origin.y, origin.z));
        set.to.push_back(btVector3(end.x, end.y, end.z));
    }
    return set;
}

// Outside load can only add time, so the fastest repetition is the steadiest figure. The library
// applies this to each counter by itself: the smallest ratio need not be the smallest engine time
// over the smallest raw time.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

void EngineAgainstRawRaycasts(benchmark::State& state)
{
    PhysicsManager& manager = StartEngine();
    // The comma expression turns the void BuildScene into an initialiser that runs once. Without
    // the static, each entry into this function would add another floor and 1,000 more colliders.
    static bool built = (BuildScene(), true);
    (void)built;
    static const RaySet set = MakeRays();
    btDiscreteDynamicsWorld& world = static_cast<physics3d::BulletScene*>(GetPhysicsScene())->World();
    int engineHits = 0, rawHits = 0;
    auto engineSet = [&] {
        for (const Ray& ray : set.rays)
        {
            RaycastHit hit;
            engineHits += manager.Raycast(ray, hit, 100.0f, 0xFFFFFFFFu) ? 1 : 0;
        }
    };
    auto rawSet = [&] {
        for (int i = 0; i < kRays; ++i)
        {
            // A new callback for each ray: it carries the closest fraction found so far, and one
            // used again would reject hits farther than the last ray's.
            btCollisionWorld::ClosestRayResultCallback callback(set.from[i], set.to[i]);
            world.rayTest(set.from[i], set.to[i], callback);
            rawHits += callback.hasHit() ? 1 : 0;
        }
    };
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, engineSet, rawSet);
    const double runs = double(state.iterations());
    const double engineMilliseconds = times.first * 1e3;
    const double rawMilliseconds = times.second * 1e3;
    state.counters["engine_ms"] = engineMilliseconds;
    state.counters["raw_ms"] = rawMilliseconds;
    state.counters["ratio"] = engineMilliseconds / rawMilliseconds;
    // Hits are summed over the iterations, hence the division. The two hit counters should be
    // compared before the ratio is believed: similar figures show that both sides found the same
    // things.
    state.counters["hits_per_set"] = double(engineHits) / runs;
    state.counters["raw_hits_per_set"] = double(rawHits) / runs;
}
}

BENCHMARK(EngineAgainstRawRaycasts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
