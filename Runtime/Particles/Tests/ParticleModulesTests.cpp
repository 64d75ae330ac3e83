// Start values, emission counts and emission shapes.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"

using namespace particletests;

namespace
{
// Tests modules at two levels. Some tests call a module's own method with hand-made state, such as
// ComputeEmitCount or Update, so that the numbers can be worked out exactly; the others configure
// a whole system, run it with Emit, Frame or Simulate and read its particle arrays. Settings go in
// before the emission they are meant to affect. Where particles are read by index, the system is
// new or has been cleared, so that index 0 is the first particle of that run.
class ParticleModulesTest : public ParticleTest
{
protected:
    // Turns a curve into a random choice between two constants. Each bound is a flat curve with
    // equal keys at 0 and 1, so the time of evaluation does not matter, and a scalar of 1 leaves
    // the keys unscaled: 1 and 3 give values from 1 to 3.
    static void SetConstants(MinMaxCurve& curve, float low, float high)
    {
        const Keyframe lowKeys[] = {Keyframe(0, low), Keyframe(1, low)};
        const Keyframe highKeys[] = {Keyframe(0, high), Keyframe(1, high)};
        curve.minCurve.Assign(lowKeys, lowKeys + 2);
        curve.maxCurve.Assign(highKeys, highKeys + 2);
        curve.minMaxState = kMinMaxRandomBetweenConstants;
        curve.scalar = 1.0f;
    }
};

TEST_F(ParticleModulesTest, AFixedSeedRepeatsItsStartValuesAndSeedZeroDoesNot)
{
    auto emitFresh = [this](uint32_t seed) {
        ParticleSystem& system = MakeSystem(seed);
        SetConstants(system.GetInitialModule().startSize, 1.0f, 3.0f);
        // The seed is written before AwakeFromLoad so that waking starts from it. Stop and Clear
        // then drop whatever waking may have begun, which makes indices 0 to 3 the four particles
        // emitted here.
        system.GetReadOnlyState().randomSeed = seed;
        system.AwakeFromLoad(kSceneLoadAwakeFromLoad);
        system.Stop();
        system.Clear(false);
        system.Emit(4);
        return &system;
    };
    ParticleSystem* a = emitFresh(5);
    ParticleSystem* b = emitFresh(5);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(a->GetParticles().randomSeed[i], b->GetParticles().randomSeed[i]);
        // Exact equality is meant: equal seeds must give the same sequence, not merely similar
        // values. The size is random between 1 and 3, so a match is not a given.
        EXPECT_EQ(a->GetParticles().size[i], b->GetParticles().size[i]);
        EXPECT_EQ(a->GetParticles().position[i], b->GetParticles().position[i]);
    }
    // Both systems get seed 0, yet their first particles must differ.
    ParticleSystem* c = emitFresh(0);
    ParticleSystem* d = emitFresh(0);
    EXPECT_NE(c->GetParticles().randomSeed[0], d->GetParticles().randomSeed[0]);
}

TEST_F(ParticleModulesTest, OneRandomNumberTiesSizeAndLifetime)
{
    ParticleSystem& system = MakeSystem(9);
    SetConstants(system.GetInitialModule().startSize, 1.0f, 3.0f);
    SetConstants(system.GetInitialModule().startLifetime, 2.0f, 4.0f);
    // With one random number r per particle, the size is 1 + 2r and the lifetime 2 + 2r, so the
    // lifetime is the size plus 1. For r = 0.25 that is 1.5 and 2.5. Separate draws for the two
    // would break the relation within 50 particles.
    system.Emit(50);
    const ParticleArrays& p = system.GetParticles();
    for (size_t i = 0; i < p.GetCount(); ++i)
        EXPECT_NEAR(p.startLifetime[i], p.size[i] + 1.0f, 1e-5f) << i;
}

TEST_F(ParticleModulesTest, GravityChangesVelocityPerSubStepAboveTheThreshold)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemRuntimeState state;
    state.gravity = Vector3f(0.0f, -9.81f, 0.0f);
    ParticleArrays particles;
    particles.Resize(1);
    particles.velocity[0] = Vector3f(0, 0, 0);
    InitialModule& initial = system.GetInitialModule();
    initial.gravityModifier = 1.0f;
    // One step of 0.02 s adds -9.81 x 0.02 = -0.1962 to the velocity.
    initial.Update(system.GetReadOnlyState(), state, particles, 0, 1, 0.02f);
    EXPECT_NEAR(particles.velocity[0].y, -0.1962f, 1e-6f);
    // This modifier would add about -0.000002, which is more than the tolerance of 1e-7 below, so
    // the check can tell a dropped change from an applied one.
    initial.gravityModifier = 1e-5f;
    initial.Update(system.GetReadOnlyState(), state, particles, 0, 1, 0.02f);
    EXPECT_NEAR(particles.velocity[0].y, -0.1962f, 1e-7f) << "a change below the threshold is dropped";
}

TEST_F(ParticleModulesTest, LocalSimulationTurnsGravityIntoTheSystemsSpace)
{
    ParticleSystem& system = MakeSystem();
    // The last entry of m_Objects belongs to the system just made, so this must be read before
    // another system is created.
    auto* transform = static_cast<Transform*>(m_Objects.back()->QueryTransform());
    // A quarter turn about z puts the system's -x axis along world -y. World gravity therefore
    // shows up as negative x in the particle's local velocity.
    transform->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 1.57079633f));
    system.GetInitialModule().gravityModifier = 1.0f;
    // With no start speed, the velocity comes from gravity alone. The long lifetime and zero rate
    // keep the single emitted particle at index 0.
    system.GetInitialModule().startSpeed.scalar = 0.0f;
    system.GetInitialModule().startLifetime.scalar = 10.0f;
    system.SetEmissionRate(0.0f);
    system.Play();
    system.Emit(1);
    Frame(0.02f);
    const Vector3f v = system.GetParticles().velocity[0];
    EXPECT_NEAR(v.x, -0.1962f, 1e-5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
}

TEST_F(ParticleModulesTest, EmissionCountsFollowRateAndBursts)
{
    EmissionModule emission;
    emission.rate.scalar = 10.0f;
    EmissionState state;
    int32_t total = 0, rate = 0;
    const Vector3f still(0, 0, 0);
    // 10 per second over 0.25 s is 2.5 particles: 2 are emitted, 0.5 stays in the accumulator and
    // the spacing is 1 / 2.5 = 0.4 of the step.
    emission.ComputeEmitCount(state, total, rate, still, 0.0f, 0.25f, 0.25f, 5.0f);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(rate, 2);
    EXPECT_FLOAT_EQ(state.accumulator, 0.5f);
    EXPECT_FLOAT_EQ(state.spacing, 0.4f);
    // The same state is passed on, so the 0.5 carried over plus 2.5 gives exactly 3 and empties
    // the accumulator.
    emission.ComputeEmitCount(state, total, rate, still, 0.25f, 0.5f, 0.25f, 5.0f);
    EXPECT_EQ(total, 3);
    EXPECT_FLOAT_EQ(state.accumulator, 0.0f);

    // A wrap from 4.9 to 0.1 rates each part at its end: 0.1 * 10 + 0.1 * 10.
    state = EmissionState();
    emission.ComputeEmitCount(state, total, rate, still, 4.9f, 0.1f, 0.2f, 5.0f);
    // 5 - 4.9 is a hair below 0.1 in single precision: the last particle waits in the accumulator.
    EXPECT_NEAR(static_cast<float>(total) + state.accumulator, 2.0f, 1e-5f);

    // Rate 0 still fires bursts; a burst at 0 fires again at the wrap, one at the loop's end too.
    emission.rate.scalar = 0.0f;
    // burstCount has to cover the three slots filled below. Their times are not in ascending
    // order, so the expected counts do not rest on sorted bursts.
    emission.burstCount = 3;
    emission.burstTimes[0] = 0.0f;
    emission.burstCounts[0] = 30;
    emission.burstTimes[1] = 1.0f;
    emission.burstCounts[1] = 5;
    emission.burstTimes[2] = 0.5f;
    emission.burstCounts[2] = 1;
    struct Case
    {
        float t0, t1;
        int32_t total;
    };
    const Case cases[] = {
        {0.0f, 0.02f, 30},   // the burst at 0
        {0.02f, 0.04f, 0},   //
        {0.98f, 0.01f, 35},  // the wrap fires the loop's end and the start
        {0.4f, 0.6f, 1},     // the middle burst
        {0.0f, 0.6f, 31},    // two bursts in one step
        {0.5f, 0.52f, 1},    // a burst exactly at t0 fires; at t1 waits
        {0.48f, 0.5f, 0},
    };
    for (const Case& c : cases)
    {
        // A fresh state keeps one case's remainder out of the next.
        state = EmissionState();
        // The loop is 1 s long here, which puts the second burst exactly at its end. An end time
        // below the start time means the step wrapped.
        emission.ComputeEmitCount(state, total, rate, still, c.t0, c.t1, 0.02f, 1.0f);
        EXPECT_EQ(total, c.total) << c.t0 << " -> " << c.t1;
        EXPECT_EQ(rate, 0);
        // At rate 0 there is no interval to derive from the rate, and the spacing is 1.
        EXPECT_EQ(state.spacing, 1.0f);
    }
}

TEST_F(ParticleModulesTest, RandomRateEmitsAtItsMaximumAndDistanceRateFollowsTheEmitter)
{
    EmissionModule emission;
    const Keyframe lowKeys[] = {Keyframe(0, 5), Keyframe(1, 5)};
    const Keyframe highKeys[] = {Keyframe(0, 20), Keyframe(1, 20)};
    emission.rate.minCurve.Assign(lowKeys, lowKeys + 2);
    emission.rate.maxCurve.Assign(highKeys, highKeys + 2);
    emission.rate.minMaxState = kMinMaxRandomBetweenConstants;
    EmissionState state;
    int32_t total = 0, rate = 0;
    // One second between bounds of 5 and 20 must give exactly 20, with no random draw in the
    // count.
    emission.ComputeEmitCount(state, total, rate, Vector3f(), 0.0f, 1.0f, 1.0f, 5.0f);
    EXPECT_EQ(total, 20);

    // Distance: 3 units in a frame of 0.02 s at 2 per unit; bursts are ignored.
    EmissionModule distance;
    distance.type = 1;
    distance.rate.scalar = 2.0f;
    distance.burstCount = 1;
    state = EmissionState();
    distance.ComputeEmitCount(state, total, rate, Vector3f(150.0f, 0, 0), 0.0f, 0.02f, 0.02f, 5.0f);
    EXPECT_EQ(total, 6);
    EXPECT_EQ(rate, 6);
}

TEST_F(ParticleModulesTest, DistanceEmissionNeedsWorldSpaceSimulation)
{
    for (bool local : {true, false})
    {
        ParticleSystem& system = MakeSystem();
        system.GetReadOnlyState().moveWithTransform = local;
        system.GetEmissionModule().type = 1;
        system.SetEmissionRate(2.0f);
        system.Play();
        // The first frame runs with the emitter at its starting place, so the move of 3 units
        // falls within the second frame. At 2 per unit that makes 6 particles in world space and
        // none in local space.
        Frame(0.02f);
        static_cast<Transform*>(m_Objects.back()->QueryTransform())->SetPosition(Vector3f(3, 0, 0));
        Frame(0.02f);
        EXPECT_EQ(system.GetParticleCount(), local ? 0u : 6u) << local;
    }
}

// Directions of new particles (start speed 1, no gravity) are the shape's directions.
TEST_F(ParticleModulesTest, ConesEmitAlongTheirAngle)
{
    ParticleSystem& system = MakeSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.angle = 0.0f;
    system.Emit(20);
    for (size_t i = 0; i < 20; ++i)
    {
        EXPECT_NEAR(system.GetParticles().velocity[i].z, 1.0f, 1e-6f);
        EXPECT_EQ(system.GetParticles().position[i].z, 0.0f);
    }

    // Without clearing, the first 20 indices would still hold the particles of the zero-angle
    // cone.
    system.Clear(false);
    shape.type = kShapeConeShell;
    shape.angle = 25.0f;
    shape.radius = 2.0f;
    system.Emit(20);
    for (size_t i = 0; i < 20; ++i)
    {
        const Vector3f v = system.GetParticles().velocity[i];
        const Vector3f p = system.GetParticles().position[i];
        // The direction is a unit vector tilted 25 degrees from z: cos 25 = 0.9063 along the axis
        // and sin 25 = 0.4226 across it.
        EXPECT_NEAR(v.z, 0.9063f, 1e-4f);
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 0.4226f, 1e-4f);
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 2.0f, 1e-4f) << "on the rim";
        // Outward: the direction leans towards the emission point.
        EXPECT_GT(v.x * p.x + v.y * p.y, 0.0f);
    }
}

TEST_F(ParticleModulesTest, AFlatBoxEmitsInItsPlaneAlongZ)
{
    ParticleSystem& system = MakeSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.type = kShapeBox;
    // The box is centred, so a width of 4 allows x from -2 to 2. boxY keeps its default, for which
    // y stays within 0.5 of the centre.
    shape.boxX = 4.0f;
    shape.boxZ = 0.0f;
    system.Emit(30);
    for (size_t i = 0; i < 30; ++i)
    {
        const Vector3f p = system.GetParticles().position[i];
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_LE(std::fabs(p.x), 2.0f);
        EXPECT_LE(std::fabs(p.y), 0.5f);
        EXPECT_EQ(system.GetParticles().velocity[i], Vector3f(0, 0, 1));
    }
}

TEST_F(ParticleModulesTest, SimulateWithRestartRepeatsPositionsAndStopPlayContinuesThem)
{
    ParticleSystem& system = MakeSystem(42);
    system.GetShapeModule().type = kShapeSphere;
    system.GetInitialModule().startLifetime.scalar = 10.0f;
    system.SetEmissionRate(100.0f);
    system.Simulate(true, 0.1f);
    const size_t count = system.GetParticleCount();
    // Two positions are read below, so the run must have produced enough particles for those
    // indices to exist.
    ASSERT_GT(count, 2u);
    const Vector3f first = system.GetParticles().position[0];
    const Vector3f second = system.GetParticles().position[1];
    // Sphere positions are random, so an exact match after a second restart shows that the random
    // sequence began again too.
    system.Simulate(true, 0.1f);
    ASSERT_EQ(system.GetParticleCount(), count);
    EXPECT_EQ(system.GetParticles().position[0], first);
    EXPECT_EQ(system.GetParticles().position[1], second);

    // Stop and play: no reseed, so the next particle is not the first again.
    system.Stop();
    system.Clear(false);
    system.Play();
    system.Emit(1);
    EXPECT_NE(system.GetParticles().position[0], first);
}
}  // namespace
