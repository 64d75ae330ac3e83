// Sub-emitters: resolving the slots, the birth timing, the orientation of delivered particles, the
// ageing of queued events and the bounded event buffer.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"

using namespace particletests;

namespace
{
class ParticleSubEmitterTest : public ParticleTest
{
protected:
    // A playing source that emits nothing by itself and whose particles live 10 s.
    ParticleSystem& MakeSource()
    {
        ParticleSystem& source = MakeSystem(3);
        // With its own emission off, the source holds just the particles a test emits by hand, so
        // the number of parents is known.
        source.GetEmissionModule().enabled = false;
        source.GetShapeModule().enabled = false;
        source.GetInitialModule().startLifetime.SetScalar(10.0f);
        // Speed 0 keeps the parents in place and leaves them without a velocity that would turn
        // the delivered particles.
        source.GetInitialModule().startSpeed.SetScalar(0.0f);
        source.GetInitialModule().maxNumParticles = 100000;
        source.GetSubModule().enabled = true;
        source.Play();
        return source;
    }
    // A target whose own emission is a rate only, without a shape.
    ParticleSystem& MakeTarget(float rate)
    {
        ParticleSystem& target = MakeSystem(4);
        target.GetShapeModule().enabled = false;
        target.GetEmissionModule().rate.SetScalar(rate);
        target.GetInitialModule().startLifetime.SetScalar(5.0f);
        target.GetInitialModule().maxNumParticles = 1000000;
        return target;
    }
    // Counts both sets of arrays, because particles delivered outside the frame update wait in the
    // staging arrays.
    static size_t AllParticles(ParticleSystem& system)
    {
        return system.GetParticles().GetCount() + system.GetStagingParticles().GetCount();
    }
};

TEST_F(ParticleSubEmitterTest, SlotsResolveInOrderAndASystemNeverTargetsItself)
{
    ParticleSystem& source = MakeSource();
    ParticleSystem& target = MakeTarget(0.0f);
    SubModule& sub = source.GetSubModule();
    sub.targets[1] = target.GetInstanceID();
    // The source names itself in a slot, which must count as empty in each query below.
    sub.targets[4] = source.GetInstanceID();
    ParticleSystem* found[2] = {};
    EXPECT_EQ(sub.GetBirthEmitters(&source, found), 1);
    // The target sits in slot 1 with slot 0 empty, yet comes first: the results are packed without
    // gaps.
    EXPECT_EQ(found[0], &target);
    EXPECT_EQ(sub.CountEmitters(3, &source), 0);
    EXPECT_EQ(sub.CountEmitters(kSubEmitterDeath, &source), 0) << "a reference to itself is none";
    ParticleSystem* all[6];
    EXPECT_EQ(sub.GetAllEmitters(&source, all), 1);
}

TEST_F(ParticleSubEmitterTest, BirthTargetsEmitAfterTheirDelayAndWithinTheirDuration)
{
    ParticleSystem& source = MakeSource();
    ParticleSystem& target = MakeTarget(125.0f);
    // Of the ages 0.3, 0.6 and 0.2 set below, just 0.6 is past this delay, so one parent of three
    // emits.
    target.GetReadOnlyState().startDelay = 0.5f;
    source.GetSubModule().targets[0] = target.GetInstanceID();
    source.Emit(3);
    ParticleArrays& p = source.GetParticles();
    const float ages[3] = {0.3f, 0.6f, 0.2f};
    for (size_t i = 0; i < 3; ++i)
        p.remainingLifetime[i] = 10.0f - ages[i];
    // Outside the frame update the target receives at once, into its staging arrays.
    source.UpdateNow(false, false, 0.02f);
    // 0.02 s at rate 125 is 2.5 particles, of which the 2 whole ones are delivered.
    EXPECT_EQ(AllParticles(target), 2u) << "only the particle of age 0.6: 0.02 s at rate 125";
    EXPECT_TRUE(target.GetRuntimeState().isSubEmitterTarget);
    EXPECT_TRUE(target.GetRuntimeState().emissionStopped);

    // A non-looping target of duration 1 stops for parents older than its duration plus delay.
    target.Clear(false);
    target.GetReadOnlyState().looping = false;
    target.GetReadOnlyState().lengthInSec = 1.0f;
    for (size_t i = 0; i < 3; ++i)
        p.remainingLifetime[i] = 10.0f - 1.6f;
    source.UpdateNow(false, false, 0.02f);
    EXPECT_EQ(AllParticles(target), 0u);
}

TEST_F(ParticleSubEmitterTest, DeliveredParticlesFaceAlongTheParentsVelocity)
{
    struct Case
    {
        Vector3f parentVelocity;
        // The target box's x extent ends up along this world axis.
        int sideAxis;
        Vector3f direction;
    };
    // A parent at rest falls back to facing +z. For a parent moving along x the box's x side ends
    // up along y, which is axis 1.
    const Case cases[] = {
        {Vector3f(0, 0, 0), 0, Vector3f(0, 0, 1)},
        {Vector3f(0, 0, 3), 0, Vector3f(0, 0, 1)},
        {Vector3f(0, 0, -3), 0, Vector3f(0, 0, -1)},
        {Vector3f(3, 0, 0), 1, Vector3f(1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& target = MakeTarget(0.0f);
        ShapeModule& shape = target.GetShapeModule();
        shape.enabled = true;
        shape.type = 5;
        // With y and z at 0 the box is a line along its x axis, so the offsets of the particles
        // show directly how it was turned.
        shape.boxX = 2.0f;
        shape.boxY = shape.boxZ = 0.0f;
        target.GetInitialModule().startSpeed.SetScalar(1.0f);
        // Keeps the particles in world space, so positions and velocities compare directly with
        // the event's.
        target.GetReadOnlyState().moveWithTransform = false;
        SubEmitterEvent event;
        event.position = Vector3f(5, 5, 5);
        event.velocity = c.parentVelocity;
        event.count = 20;
        target.EmitFromSubEmitterEvent(event, false);
        const ParticleArrays& p = target.GetParticles();
        ASSERT_EQ(p.GetCount(), 20u);
        float spread = 0.0f;
        for (size_t i = 0; i < p.GetCount(); ++i)
        {
            const Vector3f offset = p.position[i] - Vector3f(5, 5, 5);
            spread = std::max(spread, std::fabs(offset[c.sideAxis]));
            // The squared length equals the square of one component just when the other two are
            // zero, so this holds the particle on the expected axis.
            EXPECT_NEAR(SqrMagnitude(offset), offset[c.sideAxis] * offset[c.sideAxis], 1e-6f);
            // The start speed is 1, so the velocity equals the unit direction. The parent's speed
            // of 3 must not be added.
            EXPECT_NEAR(Magnitude(p.velocity[i] - c.direction), 0.0f, 1e-5f);
        }
        // Needed because the axis check above would also pass if all the particles sat on the
        // event's position.
        EXPECT_GT(spread, 0.1f);
        EXPECT_TRUE(target.IsPlaying()) << "the first delivery starts the target";
    }
}

TEST_F(ParticleSubEmitterTest, AQueuedEventIsAgedByTheLaterSubStepsOfItsFrame)
{
    ParticleSystem& source = MakeSource();
    ParticleSystem& target = MakeTarget(0.0f);
    EmissionModule& emission = target.GetEmissionModule();
    emission.burstCount = 1;
    // A burst at time 0 makes the parent's death deliver one particle, while the rate of 0 adds
    // none.
    emission.burstTimes[0] = 0.0f;
    emission.burstCounts[0] = 1;
    target.GetInitialModule().startSpeed.SetScalar(5.0f);
    target.GetReadOnlyState().moveWithTransform = false;
    source.GetSubModule().targets[4] = target.GetInstanceID();
    source.Emit(1);
    source.GetParticles().remainingLifetime[0] = 0.01f;
    // Two sub-steps of 0.03 s: the parent dies in the first, so the event waits 0.03 s: one fixed step.
    Frame(0.06f);
    ASSERT_EQ(target.GetParticles().GetCount(), 1u);
    // The wait of 0.03 s holds one whole step of 0.02 s, so the particle has moved 0.1 and not
    // 0.15.
    EXPECT_NEAR(target.GetParticles().position[0].z, 5.0f * 0.02f, 1e-5f);
}

TEST_F(ParticleSubEmitterTest, TheEventBufferHoldsAtMost1024EventsAFrame)
{
    // INT32_MAX * 6 does not fit in 32 bits, so the product has to be limited without wrapping. A
    // negative particle count gives no capacity.
    EXPECT_EQ(SubEmitterEventCapacity(INT32_MAX, 6), 1024u) << "no 32-bit wrap";
    EXPECT_EQ(SubEmitterEventCapacity(100, 2), 200u);
    EXPECT_EQ(SubEmitterEventCapacity(-5, 2), 0u);

    ParticleSystem& source = MakeSource();
    ParticleSystem& target = MakeTarget(1000.0f);
    source.GetSubModule().targets[0] = target.GetInstanceID();
    // More parents than the buffer has events: each event brings 1000 * 0.02 = 20 particles, so
    // 2000 events would give 40000, while 1024 give 20480. Both lie below the target's limit, so
    // the buffer alone decides.
    source.Emit(2000);
    Frame(0.02f);
    EXPECT_EQ(target.GetParticles().GetCount(), 1024u * 20u) << "20 particles from each of 1024 events";
}

TEST_F(ParticleSubEmitterTest, ATargetWithoutRoomStillStarts)
{
    ParticleSystem& source = MakeSource();
    ParticleSystem& target = MakeTarget(0.0f);
    target.GetEmissionModule().burstCount = 1;
    target.GetEmissionModule().burstCounts[0] = 3;
    // No particle can be stored, so the delivery itself must start the target, not the arrival of
    // particles.
    target.GetInitialModule().maxNumParticles = 0;
    source.GetSubModule().targets[4] = target.GetInstanceID();
    source.Emit(2);
    source.GetParticles().remainingLifetime[0] = 0.001f;
    // The frame is run in its separate parts, because the target is playing only between the
    // delivery and the end of the update. A whole frame would hide that state.
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::SyncJobs();
    EXPECT_EQ(target.GetParticles().GetCount(), 0u);
    EXPECT_TRUE(target.IsPlaying());
    // An index of 0 or more means that the target has joined the list of active systems, and
    // EndUpdateAll can then retire it.
    ASSERT_GE(target.GetListIndex(), 0);
    ParticleSystem::EndUpdateAll();
    EXPECT_FALSE(target.IsPlaying()) << "and retired at the frame's end with nothing alive";
}
}  // namespace
