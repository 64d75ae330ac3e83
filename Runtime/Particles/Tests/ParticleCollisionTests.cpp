// Collisions with planes and with the world through a scripted raycast service: the response, the
// lifetime it costs, the voxel cache, the shared raycast budget and the collision messages.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>

#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Modules/IRaycast.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"
#include "Runtime/Settings/QualitySettings.h"

using namespace particletests;

namespace
{
// A floor at y = 0 facing up: a segment that crosses it hits it there.
class FloorRaycast final : public IRaycast
{
public:
    // The default ids carry through to results: the world-event test expects body 8 in its
    // recorded event, and the message test overwrites bodyID with the id of a live object.
    int32_t colliderID = 7;
    int32_t bodyID = 8;
    size_t segmentsCast = 0;
    int batches = 0;
    bool lastStaticOnly = false;

    // Appends a hit for each segment that crosses the floor and returns how many this call added.
    // The mask argument is ignored, while staticOnly is recorded so that a test can see which kind
    // of cast was asked for.
    size_t CastSegments(const RaycastSegment* segments, size_t count, std::vector<RaycastSegmentHit>& hits,
                        uint32_t, bool staticOnly) override
    {
        // Systems may update on several workers at once and share this one service, so the
        // counters are changed under a lock. The hits vector belongs to the caller.
        std::lock_guard<std::mutex> lock(m_Mutex);
        segmentsCast += count;
        ++batches;
        lastStaticOnly = staticOnly;
        size_t found = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const Vector3f a = segments[i].start, b = segments[i].end;
            // A height of exactly 0 counts as not above the floor: a segment from 0.01 to 0 hits,
            // one from 0 to -0.01 does not. Segments that pass have different end heights, so the
            // division below cannot be by zero.
            if ((a.y > 0.0f) == (b.y > 0.0f) || a.y == b.y)
                continue;
            // The fraction of the way from start to end at which y is 0. From 0.01 down to -0.03
            // it is 0.01 / 0.04 = 0.25; upward from -0.02 to 0.02 both terms are negative and it
            // is 0.5.
            const float t = a.y / (a.y - b.y);
            RaycastSegmentHit hit;
            // Segments that miss leave no entry, so a hit's place in the vector says nothing about
            // its segment. This index is what leads back to it.
            hit.segmentIndex = static_cast<int32_t>(i);
            hit.hit.point = a + (b - a) * t;
            // Interpolation can leave a rounding error in y; the floor's height is exact.
            hit.hit.point.y = 0.0f;
            hit.hit.normal = Vector3f(0, 1, 0);
            hit.hit.colliderInstanceID = colliderID;
            hit.hit.bodyInstanceID = bodyID;
            hits.push_back(hit);
            ++found;
        }
        return found;
    }
    bool Raycast(const ::Ray&, float, uint32_t, RaycastServiceHit&) override { return false; }

private:
    std::mutex m_Mutex;
};

// Puts the scripted floor in place of the raycast service for each test. Some tests drive whole
// systems through MakeWorldSystem and Frame, others call CollisionModule::Update directly on the
// bare state and particle members.
class ParticleCollisionTest : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        // The global service now points into this fixture, so TearDown has to reset it before the
        // fixture goes away.
        SetIRaycast(&m_Raycast);
        // The log is reached through a static function and outlives a single test, so entries of
        // an earlier test would spoil the counts.
        CollisionRecorder::Log().clear();
    }
    void TearDown() override
    {
        // The base teardown runs while the raycast service and the quality settings are still in
        // place; both are taken away afterwards.
        ParticleTest::TearDown();
        SetIRaycast(nullptr);
        if (m_Quality != nullptr)
        {
            // The context lets go of the manager before it is destroyed, so that it does not hold
            // a dangling pointer.
            SetManagerInContext(ManagerContext::kQualitySettings, nullptr);
            DestroySingleObject(m_Quality);
        }
    }

    // A playing system without emission whose particles live 10 s, colliding with the world.
    ParticleSystem& MakeWorldSystem(int quality, size_t particles, uint32_t seed = 1)
    {
        ParticleSystem& system = MakeSystem(seed);
        // Without emission the system holds just the particles requested below, which the budget
        // test compares with exact numbers.
        system.GetEmissionModule().enabled = false;
        system.GetInitialModule().startLifetime.SetScalar(10.0f);
        system.GetInitialModule().maxNumParticles = 100000;
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = 1;
        collision.quality = quality;
        system.Play();
        system.Emit(static_cast<int32_t>(particles));
        ParticleArrays& p = system.GetParticles();
        // The emitted positions and velocities are replaced so that the outcome is known.
        // Particles stand in 50 columns 0.01 apart (particle 73 at x = 0.23) and fall at 2 per
        // second: a 0.02 s frame takes them from 0.01 to -0.03, through the floor, while a 0.001 s
        // frame moves them by just 0.002.
        for (size_t i = 0; i < p.GetCount(); ++i)
        {
            p.position[i] = Vector3f(static_cast<float>(i % 50) * 0.01f, 0.01f, 0.0f);
            p.velocity[i] = Vector3f(0, -2, 0);
        }
        return system;
    }

    // Creates and registers the quality manager on first use and reuses it after that. A non-null
    // m_Quality is also what tells TearDown to remove it.
    void SetRaycastBudget(int32_t budget)
    {
        if (m_Quality == nullptr)
        {
            m_Quality = static_cast<QualitySettings*>(CreateManagerFromCode(kQualitySettingsClassID));
            SetManagerInContext(ManagerContext::kQualitySettings, m_Quality);
        }
        QualitySetting level;
        level.particleRaycastBudget = budget;
        // The list is replaced by this single level, so index 0 is the one valid choice.
        m_Quality->SetLevels({level});
        m_Quality->SetCurrentIndexUnchecked(0);
    }

    FloorRaycast m_Raycast;
    QualitySettings* m_Quality = nullptr;
    // Bare inputs for the tests that run the module without a ParticleSystem. They keep their
    // contents between Update calls within a test, including planes and the raycast budget.
    ParticleSystemReadOnlyState m_ReadOnly;
    ParticleSystemRuntimeState m_State;
    ParticleArrays m_Particles;
};

// Resets the arrays to one particle at full remaining life. Module velocity is zeroed so that the
// given velocity is the whole motion; a test that wants a partly aged particle lowers
// remainingLifetime afterwards.
void OneParticle(ParticleArrays& p, const Vector3f& position, const Vector3f& velocity, float life = 1.0f)
{
    p.Resize(1);
    p.position[0] = position;
    p.velocity[0] = velocity;
    p.moduleVelocity[0] = Vector3f(0, 0, 0);
    p.startLifetime[0] = p.remainingLifetime[0] = life;
    p.randomSeed[0] = 1;
}

bool Close(const Vector3f& a, const Vector3f& b)
{
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

TEST_F(ParticleCollisionTest, PlanesReflectWithBounceAndDampen)
{
    struct Case
    {
        float bounce, dampen;
        Vector3f velocity, expectedPosition, expectedVelocity;
    };
    // The particle starts at height 0.005 and the expected contact height is 0.01. Full bounce
    // mirrors it to 0.01 + 0.005 = 0.015 and flips the speed; no bounce leaves it at 0.01 and
    // keeps the sideways speed of 1; full dampen stops it there. The last case moves along the
    // plane, which is no collision, so its height stays 0.005.
    const Case cases[] = {
        {1.0f, 0.0f, Vector3f(0, -2, 0), Vector3f(0, 0.015f, 0), Vector3f(0, 2, 0)},
        {0.0f, 0.0f, Vector3f(1, -2, 0), Vector3f(0, 0.01f, 0), Vector3f(1, 0, 0)},
        {1.0f, 1.0f, Vector3f(0, -2, 0), Vector3f(0, 0.01f, 0), Vector3f(0, 0, 0)},
        {1.0f, 0.0f, Vector3f(3, 0, 0), Vector3f(0, 0.005f, 0), Vector3f(3, 0, 0)},
    };
    m_State.collisionPlanes.push_back({Vector3f(0, 1, 0), 0.0f});
    for (const Case& c : cases)
    {
        // A fresh module for each case leaves the other settings at their defaults.
        CollisionModule collision;
        collision.bounce = c.bounce;
        collision.dampen = c.dampen;
        OneParticle(m_Particles, Vector3f(0, 0.005f, 0), c.velocity);
        collision.Update(m_ReadOnly, m_State, m_Particles, 0, 0.02f);
        // The fully dampened case ends at speed 0, which is not below a minimum of 0. The assert
        // also guards the reads of element 0.
        ASSERT_EQ(m_Particles.GetCount(), 1u) << "minKillSpeed 0 never kills";
        EXPECT_TRUE(Close(m_Particles.position[0], c.expectedPosition)) << c.bounce << " " << c.dampen;
        EXPECT_TRUE(Close(m_Particles.velocity[0], c.expectedVelocity)) << c.bounce << " " << c.dampen;
        EXPECT_TRUE(m_Particles.collisionEvents[0].empty()) << "planes record no events";
    }
}

TEST_F(ParticleCollisionTest, CollisionsCostLifetimeAndSlowParticlesDie)
{
    m_State.collisionPlanes.push_back({Vector3f(0, 1, 0), 0.0f});
    CollisionModule collision;
    // A loss of 1 costs one whole start lifetime per collision: 2 - 2 leaves exactly 0.
    collision.energyLossOnCollision = 1.0f;
    OneParticle(m_Particles, Vector3f(0, 0.005f, 0), Vector3f(0, -2, 0), 2.0f);
    collision.Update(m_ReadOnly, m_State, m_Particles, 0, 0.02f);
    EXPECT_EQ(m_Particles.GetCount(), 1u) << "remaining exactly 0 is not below 0";
    OneParticle(m_Particles, Vector3f(0, 0.005f, 0), Vector3f(0, -2, 0), 2.0f);
    // The cost is taken from the start lifetime and not from what remains: 1.5 - 2 = -0.5 kills,
    // whereas losing all of the remaining 1.5 would end at 0 and survive as above.
    m_Particles.remainingLifetime[0] = 1.5f;
    collision.Update(m_ReadOnly, m_State, m_Particles, 0, 0.02f);
    EXPECT_EQ(m_Particles.GetCount(), 0u);

    // With the lifetime cost off, speed is the one thing left that can kill. Dampen 0.5 halves 2
    // to 1; undampened, the particle would keep 2 and stay above 1.5.
    collision.energyLossOnCollision = 0.0f;
    collision.minKillSpeed = 1.5f;
    collision.dampen = 0.5f;
    OneParticle(m_Particles, Vector3f(0, 0.005f, 0), Vector3f(0, -2, 0));
    collision.Update(m_ReadOnly, m_State, m_Particles, 0, 0.02f);
    EXPECT_EQ(m_Particles.GetCount(), 0u) << "speed 1 after the collision is below 1.5";
}

TEST_F(ParticleCollisionTest, PlanesComeFromLiveTransformsOnly)
{
    ParticleSystem& system = MakeSystem();
    GameObject& planeObject = CreateGameObjectWithComponents("Plane", {"Transform"});
    auto* transform = static_cast<Transform*>(planeObject.QueryTransform());
    transform->SetPosition(Vector3f(0, 2, 0));
    // A quarter turn about z takes the transform's up axis (0, 1, 0) to (-1, 0, 0), the expected
    // normal. The plane is then x = 0, so the height of 2 adds nothing to its distance.
    transform->SetRotation(Vector3f(0, 0, 90));
    CollisionModule& collision = system.GetCollisionModule();
    // Slot 0 stays empty: unset slots are skipped and the built list has one entry.
    collision.planes[1] = transform->GetInstanceID();
    collision.BuildPlanes(system.GetReadOnlyState(), system.GetRuntimeState());
    ASSERT_EQ(system.GetRuntimeState().collisionPlanes.size(), 1u);
    const ParticleCollisionPlane plane = system.GetRuntimeState().collisionPlanes[0];
    EXPECT_TRUE(Close(plane.normal, Vector3f(-1, 0, 0)));
    EXPECT_NEAR(plane.distance, 0.0f, 1e-5f);
    // The module still holds the id, but it no longer leads to a transform, so the next build must
    // drop the plane.
    DestroyGameObjectHierarchy(planeObject);
    collision.BuildPlanes(system.GetReadOnlyState(), system.GetRuntimeState());
    EXPECT_TRUE(system.GetRuntimeState().collisionPlanes.empty());
}

TEST_F(ParticleCollisionTest, WorldHitsAtQualityZeroAlwaysCollideAndRecordWorldSpaceEvents)
{
    CollisionModule collision;
    collision.type = 1;
    collision.collisionMessages = true;
    // A system moved up by 5: its local floor crossing is the world's y = 0.
    m_State.localToWorld.SetPosition(Vector3f(0, 5, 0));
    // Both matrices have to be set together, as the particle is kept in local space while the cast
    // and the event are in world space.
    m_State.localToWorld.InvertAffine(m_State.worldToLocal);
    // Update is given the position at the end of the step. Local -5.02 is world -0.02, and
    // stepping back by 2 x 0.02 gives a start at 0.02, so the segment crosses y = 0.
    OneParticle(m_Particles, Vector3f(0, -5.02f, 0), Vector3f(0, -2, 0));
    m_State.raycastBudget = 1;
    collision.Update(m_ReadOnly, m_State, m_Particles, 0, 0.02f);
    EXPECT_TRUE(Close(m_Particles.velocity[0], Vector3f(0, 2, 0)));
    EXPECT_GT(m_Particles.position[0].y, -5.0f);
    ASSERT_EQ(m_Particles.collisionEvents[0].size(), 1u);
    const ParticleCollisionEvent& event = m_Particles.collisionEvents[0][0];
    // Accepts world heights from 0 to 2e-5; a local-space point would be near -5.
    EXPECT_NEAR(event.intersection.y, 1e-5f, 1e-5f) << "in world space";
    EXPECT_TRUE(Close(event.velocity, Vector3f(0, -2, 0))) << "the velocity before the response";
    EXPECT_EQ(event.bodyInstanceID, 8);

    // A hit whose normal the particle moves along still counts when fresh; a grazing one does not.
    m_State.localToWorld = m_State.worldToLocal = Matrix4x4f();
    m_Raycast.bodyID = 9;
    OneParticle(m_Particles, Vector3f(0, -0.02f, 0), Vector3f(0, -2, 0));
    collision.Update(m_ReadOnly, m_State, m_Particles, 0, 0.02f);
    EXPECT_GT(m_Particles.velocity[0].y, 0.0f);
}

// Grazes: a segment that the floor reports hit while it moves along the floor.
class GrazingRaycast final : public IRaycast
{
public:
    // Reports a hit for each segment whatever its direction, which leaves it to the module to
    // compare velocity and normal.
    size_t CastSegments(const RaycastSegment*, size_t count, std::vector<RaycastSegmentHit>& hits, uint32_t,
                        bool) override
    {
        for (size_t i = 0; i < count; ++i)
        {
            RaycastSegmentHit hit;
            hit.segmentIndex = static_cast<int32_t>(i);
            hit.hit.normal = Vector3f(0, 1, 0);
            hit.hit.colliderInstanceID = 1;
            hits.push_back(hit);
        }
        return count;
    }
    bool Raycast(const ::Ray&, float, uint32_t, RaycastServiceHit&) override { return false; }
};

TEST_F(ParticleCollisionTest, AGrazingFreshHitIsNoCollision)
{
    GrazingRaycast grazing;
    // This service is a local object, so the fixture's one is put back before it goes out of
    // scope. The checks in between are EXPECTs, which do not return early and skip that.
    SetIRaycast(&grazing);
    CollisionModule collision;
    collision.type = 1;
    // The velocity (2, 0, 0) has no part along the normal (0, 1, 0), so position and velocity must
    // come through unchanged.
    OneParticle(m_Particles, Vector3f(1, 0, 0), Vector3f(2, 0, 0));
    collision.Update(m_ReadOnly, m_State, m_Particles, 0, 0.02f);
    EXPECT_TRUE(Close(m_Particles.position[0], Vector3f(1, 0, 0)));
    EXPECT_TRUE(Close(m_Particles.velocity[0], Vector3f(2, 0, 0)));
    SetIRaycast(&m_Raycast);
}

TEST_F(ParticleCollisionTest, TheVoxelCacheAnswersParticlesOutsideTheRaycastWindow)
{
    CollisionModule collision;
    collision.type = 1;
    collision.quality = 1;
    m_Particles.Resize(3);
    for (size_t i = 0; i < 3; ++i)
    {
        // The three stand 0.01 apart and each has crossed the floor in this step, so what one cast
        // finds holds for its neighbours too.
        m_Particles.position[i] = Vector3f(0.1f + 0.01f * static_cast<float>(i), -0.02f, 0.1f);
        m_Particles.velocity[i] = Vector3f(0, -2, 0);
        m_Particles.moduleVelocity[i] = Vector3f(0, 0, 0);
        m_Particles.startLifetime[i] = m_Particles.remainingLifetime[i] = 1.0f;
    }
    // One cast for three particles: the first is cast, and the other two depend on the cache
    // filled in this same update.
    m_State.raycastBudget = 1;
    collision.Update(m_ReadOnly, m_State, m_Particles, 0, 0.02f);
    EXPECT_EQ(m_Raycast.segmentsCast, 1u);
    EXPECT_TRUE(m_Raycast.lastStaticOnly);
    EXPECT_EQ(m_State.raycastBudget, 0);
    // The cast window moves on, so the next update would start at particle 1.
    EXPECT_EQ(m_State.nextRaycastIndex, 1);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_GT(m_Particles.velocity[i].y, 0.0f) << i << ": the cast and the cache both collide";
}

TEST_F(ParticleCollisionTest, TheRaycastBudgetIsSharedAndQualityTwoCastsEveryFifthFrame)
{
    SetRaycastBudget(300);
    // The small systems take what they need, 10 and 100, and the largest gets the rest: 300 - 10 -
    // 100 = 190, far fewer than its 1000 particles.
    ParticleSystem* systems[3] = {&MakeWorldSystem(1, 10), &MakeWorldSystem(1, 100), &MakeWorldSystem(1, 1000)};
    Frame(0.02f);
    EXPECT_EQ(systems[0]->GetFrameRaycastBudget(), 10);
    EXPECT_EQ(systems[1]->GetFrameRaycastBudget(), 100);
    EXPECT_EQ(systems[2]->GetFrameRaycastBudget(), 190);
    // Removes the three so that they take no share of the budget in the next part.
    DestroyObjects();

    ParticleSystem& lone = MakeWorldSystem(2, 10);
    std::vector<int> castingFrames;
    for (int frame = 1; frame <= 15; ++frame)
    {
        Frame(0.001f);
        if (lone.GetFrameRaycastBudget() > 0)
            castingFrames.push_back(frame);
    }
    EXPECT_EQ(castingFrames, (std::vector<int>{5, 10, 15}));

    ParticleSystem& full = MakeWorldSystem(0, 40);
    Frame(0.001f);
    EXPECT_EQ(full.GetFrameRaycastBudget(), 40) << "quality 0 casts every particle outside the budget";
}

TEST_F(ParticleCollisionTest, OneMessagePairPerBodyAndNoneForABodyNoLongerInMemory)
{
    ParticleSystem& system = MakeWorldSystem(0, 30);
    system.GetCollisionModule().collisionMessages = true;
    AddComponent(system.GetGameObject(), CollisionRecorder::kClassID, nullptr, nullptr);
    GameObject& body = CreateGameObjectWithComponents("Body", {"Transform", "ParticleCollisionRecorder"});
    m_Objects.push_back(&body);
    // The floor now reports hits on a real object with a recorder, so a message to it can be
    // delivered and logged.
    m_Raycast.bodyID = body.QueryComponentExactClass(CollisionRecorder::kClassID)->GetInstanceID();
    Frame(0.02f);
    // All 30 particles hit the same body in this frame, yet there is one message to each side.
    ASSERT_EQ(CollisionRecorder::Log().size(), 2u);
    EXPECT_EQ(CollisionRecorder::Log()[0].receiver, &system.GetGameObject());
    EXPECT_EQ(CollisionRecorder::Log()[0].argument, &body);
    EXPECT_EQ(CollisionRecorder::Log()[1].receiver, &body);
    EXPECT_EQ(CollisionRecorder::Log()[1].argument, &system.GetGameObject());

    CollisionRecorder::Log().clear();
    // An id that belongs to no object: the collisions still happen, but there is nobody to name in
    // a message.
    m_Raycast.bodyID = 0x7FFFFFF0;
    ParticleArrays& p = system.GetParticles();
    for (size_t i = 0; i < p.GetCount(); ++i)
    {
        // The first frame bounced the particles away. Without putting them back above the floor
        // the log could be empty simply because nothing collided.
        p.position[i] = Vector3f(0, 0.01f, 0);
        p.velocity[i] = Vector3f(0, -2, 0);
    }
    Frame(0.02f);
    EXPECT_TRUE(CollisionRecorder::Log().empty());
}

TEST_F(ParticleCollisionTest, CollidingSystemsGiveEqualParticlesOnZeroAndFourWorkers)
{
    std::vector<float> results[2];
    for (int run = 0; run < 2; ++run)
    {
        auto scheduler = std::make_unique<JobScheduler>(run == 0 ? 0 : 4, JobScheduler::kGroupCount, -1);
        ParticleSystem::SetJobScheduler(scheduler.get());
        std::vector<ParticleSystem*> systems;
        for (uint32_t seed = 1; seed <= 6; ++seed)
        {
            // Odd seeds use quality 1 and even ones quality 0, so cached and fully cast systems
            // run side by side.
            ParticleSystem& system = MakeWorldSystem(seed % 2 == 0 ? 0 : 1, 200, seed);
            system.GetEmissionModule().enabled = true;
            system.GetInitialModule().gravityModifier = 1.0f;
            systems.push_back(&system);
        }
        // The three quality 1 systems hold at least 200 particles each against a shared 150 casts,
        // so the moving window and the cache both take part.
        SetRaycastBudget(150);
        for (int frame = 0; frame < 20; ++frame)
            Frame(0.02f);
        for (ParticleSystem* system : systems)
        {
            const ParticleArrays& p = system->GetParticles();
            for (size_t i = 0; i < p.GetCount(); ++i)
            {
                // Values are stored in system and particle order, so a different particle order
                // between the runs fails as well as a different value.
                results[run].push_back(p.position[i].y);
                results[run].push_back(p.velocity[i].y);
            }
        }
        // Jobs must be finished before their systems are destroyed, and the static scheduler
        // pointer cleared before the scheduler itself ends with this loop pass.
        ParticleSystem::SyncJobs();
        DestroyObjects();
        ParticleSystem::SetJobScheduler(nullptr);
    }
    // Two empty runs would compare equal. The comparison after it is exact, without a tolerance.
    EXPECT_GT(results[0].size(), 0u);
    EXPECT_TRUE(results[0] == results[1]);
}
}  // namespace
