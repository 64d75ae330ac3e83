// World collisions against real colliders through the physics raycast service over Bullet: a box
// floor and a mesh floor, and several colliding systems whose jobs cast at once on 4 workers.

#include <gtest/gtest.h>

#include <memory>

#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"

using namespace particletests;

namespace
{
class ParticleWorldCollisionTest : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        // Mesh colliders cook through the physics module.
        SetIPhysics(EnginePhysics());
        if (GetManagerFromContext(ManagerContext::kPhysicsManager) == nullptr)
            SetManagerInContext(ManagerContext::kPhysicsManager, CreateManagerFromCode(kPhysicsManagerClassID));
        SetIRaycast(&m_Raycast);
        if (GetPhysicsScene() == nullptr)
            GTEST_SKIP() << "no physics scene";
        BuildFloors();
    }
    void TearDown() override
    {
        ParticleTest::TearDown();
        SetIRaycast(nullptr);
    }

    // A box floor under x < 0 and a two-triangle mesh floor under x > 0, both with their top at y = 0.
    void BuildFloors()
    {
        GameObject& box = CreateGameObjectWithComponents("box floor", {"Transform", "BoxCollider"});
        m_Objects.push_back(&box);
        auto* boxTransform = static_cast<Transform*>(box.QueryTransform());
        boxTransform->SetLocalScale(Vector3f(10, 1, 10));
        boxTransform->SetPosition(Vector3f(-5, -0.5f, 0));

        const Vector3f points[] = {Vector3f(0, 0, -5), Vector3f(10, 0, -5), Vector3f(0, 0, 5), Vector3f(10, 0, 5)};
        const uint16_t indices[] = {0, 2, 1, 1, 2, 3};
        Mesh* mesh = CreateMeshObject();
        mesh->SetVertices(points, 4);
        mesh->SetTriangles(indices, 6, 0, kPrimitiveTriangles, kSetTriangles16BitIndices);
        GameObject& floor = CreateGameObjectWithComponents("mesh floor", {"Transform", "MeshCollider"});
        m_Objects.push_back(&floor);
        static_cast<MeshCollider*>(floor.QueryComponentExactClass(kMeshColliderClassID))->SetSharedMesh(mesh);
    }

    // A world-space system whose particles fall from 1 m onto both floors.
    ParticleSystem& MakeRain(uint32_t seed, int quality)
    {
        ParticleSystem& system = MakeSystem(seed);
        system.GetReadOnlyState().moveWithTransform = false;
        system.GetShapeModule().type = kShapeBox;
        system.GetShapeModule().boxX = 16.0f;
        // Turned to face down, the box's y spreads along world z and its z would spread in height.
        system.GetShapeModule().boxY = 6.0f;
        system.GetShapeModule().boxZ = 0.0f;
        auto* transform = static_cast<Transform*>(system.GetGameObject().QueryTransform());
        transform->SetPosition(Vector3f(0, 1, 0));
        transform->SetRotation(Vector3f(90, 0, 0));
        system.GetInitialModule().startSpeed.SetScalar(3.0f);
        system.GetInitialModule().startLifetime.SetScalar(5.0f);
        system.GetEmissionModule().rate.SetScalar(200.0f);
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = 1;
        collision.quality = quality;
        collision.bounce = 0.5f;
        // Particles that come to rest on a surface would creep into it; they die instead.
        collision.minKillSpeed = 1.0f;
        system.Play();
        return system;
    }

    PhysicsRaycast m_Raycast;
};

TEST_F(ParticleWorldCollisionTest, ParticlesBounceOffBoxAndMeshFloors)
{
    ParticleSystem& rain = MakeRain(3, 0);
    float lowest = 1e9f;
    bool sawLeft = false, sawRight = false, sawRising = false;
    for (int frame = 0; frame < 40; ++frame)
    {
        Frame(0.02f);
        const ParticleArrays& p = rain.GetParticles();
        for (size_t i = 0; i < p.GetCount(); ++i)
        {
            // The box's collision margin hides it from segments that start within 0.04 of its top,
            // so only the mesh floor is held to never being passed.
            if (p.position[i].x > 0.0f)
                lowest = std::min(lowest, p.position[i].y);
            if (p.velocity[i].y > 0.0f)
            {
                sawRising = true;
                (p.position[i].x < 0.0f ? sawLeft : sawRight) = true;
            }
        }
    }
    EXPECT_GE(lowest, -1e-3f) << "no particle passes through the mesh floor";
    EXPECT_TRUE(sawRising);
    EXPECT_TRUE(sawLeft) << "bounced off the box";
    EXPECT_TRUE(sawRight) << "bounced off the mesh";
}

TEST_F(ParticleWorldCollisionTest, SeveralSystemsCastAtOnceOnFourWorkersAsOnNone)
{
    std::vector<float> results[2];
    for (int run = 0; run < 2; ++run)
    {
        auto scheduler = std::make_unique<JobScheduler>(run == 0 ? 0 : 4, JobScheduler::kGroupCount, -1);
        ParticleSystem::SetJobScheduler(scheduler.get());
        std::vector<ParticleSystem*> systems;
        for (uint32_t seed = 1; seed <= 4; ++seed)
            systems.push_back(&MakeRain(seed, 0));
        for (int frame = 0; frame < 30; ++frame)
            Frame(0.02f);
        for (ParticleSystem* system : systems)
        {
            const ParticleArrays& p = system->GetParticles();
            for (size_t i = 0; i < p.GetCount(); ++i)
                results[run].insert(results[run].end(), {p.position[i].x, p.position[i].y, p.velocity[i].y});
        }
        ParticleSystem::SyncJobs();
        for (ParticleSystem* system : systems)
        {
            GameObject* object = &system->GetGameObject();
            m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), object));
            DestroyGameObjectHierarchy(*object);
        }
        ParticleSystem::SetJobScheduler(nullptr);
    }
    EXPECT_GT(results[0].size(), 300u);
    EXPECT_TRUE(results[0] == results[1]);
}
}  // namespace
