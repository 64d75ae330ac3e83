// One frame's update of 100 particle systems of about 1,000 particles each (rate emission from a
// cone, gravity, local and world simulation alternating) through BeginUpdateAll and EndUpdateAll:
// with the jobs on 4 worker threads, and its peer in the same run, the same systems with 0 workers
// (every job run inline on the main thread). The systems are warmed up to their steady particle
// count first; each iteration is one frame of 0.02 s.

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <memory>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticlesEngineModule.h"

namespace
{
// Measures a whole frame of particle simulation as the main thread sees it, from starting the
// update to having every system finished. UpdateFrame installs a gravity source and a job
// scheduler, builds an Effects scene that warms itself up, times Effects::Frame, and takes
// everything down in reverse. Gravity and scheduler are reached through global pointers to its
// local variables, so they have to outlive the scene and be unset before the function returns. The
// two benchmarks differ only in the number of workers.
constexpr int kSystems = 100;
constexpr float kFrame = 0.02f;

// Drops whatever is logged, which keeps console output out of both the report and the timings.
int Quiet(int, const char*, va_list) { return 0; }

// Class registration is for the whole process, while Effects is built anew for every call of a
// benchmark, hence the static guard.
void StartOnce()
{
    static const bool s_Started = [] {
        SetMainThreadID();
        SetConsolePrintHook(Quiet);
        RegisterObjectModelClasses();
        GetParticlesEngineModule().registerClasses();
        CallClassRegisterCallbacks();
        CallClassInitCallbacks();
        return true;
    }();
    (void)s_Started;
}

// Owns its game objects: the constructor creates and warms them up, the destructor destroys them.
// A job scheduler and a physics interface should be set before one is built, because the warm-up
// already runs full frames.
struct Effects
{
    std::vector<GameObject*> objects;

    Effects()
    {
        StartOnce();
        for (int i = 0; i < kSystems; ++i)
        {
            GameObject& object = CreateGameObjectWithComponents("effect", {"Transform", "ParticleSystem"});
            auto& system = *static_cast<ParticleSystem*>(object.QueryComponentExactClass(kParticleSystemClassID));
            // Seeds run from 1 to 100, so the systems differ from each other but repeat exactly in
            // every run. The seed must be stored before the two ReseedRandom calls, which take it
            // from this state.
            system.GetReadOnlyState().randomSeed = static_cast<uint32_t>(i + 1);
            system.GetReadOnlyState().moveWithTransform = (i % 2) == 0;
            system.GetInitialModule().ReseedRandom(system.GetReadOnlyState());
            system.GetShapeModule().ReseedRandom(system.GetReadOnlyState());
            system.GetInitialModule().gravityModifier = 1.0f;
            system.GetInitialModule().startLifetime.SetScalar(1.0f);
            // The steady count follows from rate and lifetime: 1000 per second for 1 s is 1000
            // particles, just the cap. Changing one of the three alone changes the load.
            system.GetInitialModule().maxNumParticles = 1000;
            system.GetShapeModule().type = kShapeCone;
            system.SetEmissionRate(1000.0f);
            system.Play();
            objects.push_back(&object);
        }
        // 60 frames of 0.02 s are 1.2 s, longer than the 1 s lifetime, so by the end particles die
        // about as fast as they are born.
        for (int frame = 0; frame < 60; ++frame)
            Frame();
    }
    ~Effects()
    {
        // No job may still be working on a system when its object is destroyed.
        ParticleSystem::SyncJobs();
        for (GameObject* object : objects)
            DestroyGameObjectHierarchy(*object);
    }
    // Static, because the update covers all playing systems at once and not just a list held here.
    static void Frame()
    {
        ParticleSystem::BeginUpdateAll(kFrame);
        ParticleSystem::EndUpdateAll();
    }
    // The query's result is used unchecked, which holds because the constructor gives every object
    // a ParticleSystem. Call it between frames, when no update is under way.
    size_t ParticleCount() const
    {
        size_t total = 0;
        for (GameObject* object : objects)
            total += static_cast<ParticleSystem*>(object->QueryComponentExactClass(kParticleSystemClassID))
                         ->GetParticleCount();
        return total;
    }
};

// Stands in for a physics engine so that particles can fall without one: GetGravity is the one
// method with a real answer, and the others do nothing or return empty values.
class Gravity final : public IPhysics
{
public:
    void SetBodyState(Rigidbody&, const RigidbodyState&) override {}
    void GetBodyState(Rigidbody&, RigidbodyState&) override {}
    Vector3f GetVelocity(Rigidbody&) override { return Vector3f(); }
    Vector3f GetGravity() override { return Vector3f(0.0f, -9.81f, 0.0f); }
    physics3d::CollisionMesh* CreateKitMeshFromStream(bool, MemoryStream&) override { return nullptr; }
    void ReleaseTriangleMesh(physics3d::CollisionMesh*) override {}
    void ReleaseConvexMesh(physics3d::CollisionMesh*) override {}
    void SetCapsuleHeight(CapsuleCollider&, float) override {}
    managed::Ref<managed::Object> CreateScriptCollision(const CollisionRecord&) override;
    PPtr<PhysicMaterial> GetColliderMaterial(Collider&) override { return PPtr<PhysicMaterial>(); }
    PPtr<Mesh> GetMeshColliderMesh(MeshCollider&) override { return PPtr<Mesh>(); }
    bool CookMesh(const Mesh&, bool, const Matrix4x4f&, int, MemoryStream&) override { return false; }
    physics3d::CollisionMesh* CreateKitMesh(const Mesh&, bool, const Matrix4x4f&, int) override { return nullptr; }
    MemoryStream* CookToNewStream(const Mesh&, bool) override { return nullptr; }
    void DeleteStream(MemoryStream*) override {}
    physics3d::HeightField* CreateHeightField(const physics3d::HeightFieldDesc&) override { return nullptr; }
    void ReleaseHeightField(physics3d::HeightField&) override {}
    bool HeightFieldLoadFromDesc(physics3d::HeightField&, const physics3d::HeightFieldDesc&) override { return false; }
};
}  // namespace

#include "Platform/Managed/Managed.h"
// Defined apart from the class because it builds a managed reference, for which Managed.h is
// included first; that include must sit at global scope, so the unnamed namespace is closed before
// it and reopened after.
managed::Ref<managed::Object> Gravity::CreateScriptCollision(const CollisionRecord&)
{
    return managed::Ref<managed::Object>();
}

namespace
{
void UpdateFrame(benchmark::State& state, int workers)
{
    Gravity gravity;
    SetIPhysics(&gravity);
    JobScheduler scheduler(workers, JobScheduler::kGroupCount, -1);
    ParticleSystem::SetJobScheduler(&scheduler);
    {
        // The inner block ends the scene's life while scheduler and gravity are still installed,
        // since its destructor waits for jobs. The particle count is read inside it for the same
        // reason: the systems must still exist.
        Effects effects;
        for (auto _ : state)
            Effects::Frame();
        state.counters["particles"] = static_cast<double>(effects.ParticleCount());
    }
    // Both pointers refer to locals of this function and would dangle after it returns.
    ParticleSystem::SetJobScheduler(nullptr);
    SetIPhysics(nullptr);
}

void BM_ParticleUpdate_Jobs4Workers(benchmark::State& state) { UpdateFrame(state, 4); }
void BM_ParticleUpdate_Peer0Workers(benchmark::State& state) { UpdateFrame(state, 0); }
}  // namespace

// Wall-clock time, because the main thread's CPU time would leave out the work done on the worker
// threads and make the threaded case look cheaper than it is.
BENCHMARK(BM_ParticleUpdate_Jobs4Workers)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ParticleUpdate_Peer0Workers)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
