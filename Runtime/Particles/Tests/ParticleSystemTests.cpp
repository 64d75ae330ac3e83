// The particle system component: stored settings and their clamps, play, stop, emit, the list.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"

using namespace particletests;

namespace
{
class ParticleSystemTest : public ParticleTest
{
};

// The source's fields are assigned directly, so it holds the bad values until they are stored and
// read back; the checks look at the loaded copy. NaN is tried because comparisons with it are
// false, so a clamp built on them alone could let it through.
TEST_F(ParticleSystemTest, LoadingClampsOutOfRangeSettings)
{
    ParticleSystem& source = MakeSystem();
    source.GetReadOnlyState().lengthInSec = 0.0f;
    source.GetReadOnlyState().speed = -2.0f;
    source.GetReadOnlyState().startDelay = NAN;
    InitialModule& initial = source.GetInitialModule();
    initial.maxNumParticles = -1;
    initial.startLifetime.scalar = 0.0f;
    initial.startSize.scalar = -2.0f;
    initial.gravityModifier = INFINITY;
    ShapeModule& shape = source.GetShapeModule();
    shape.angle = 120.0f;
    shape.radius = -1.0f;
    shape.type = 12;
    shape.boxZ = NAN;
    EmissionModule& emission = source.GetEmissionModule();
    emission.burstCount = 9;
    emission.burstTimes[0] = -1.0f;
    emission.rate.scalar = NAN;

    ParticleSystem& loaded = MakeSystem();
    CopyStoredFields(source, loaded);
    EXPECT_FLOAT_EQ(loaded.GetReadOnlyState().lengthInSec, 0.1f);
    EXPECT_EQ(loaded.GetReadOnlyState().speed, 0.0f);
    EXPECT_EQ(loaded.GetReadOnlyState().startDelay, 0.0f);
    EXPECT_EQ(loaded.GetInitialModule().maxNumParticles, 0);
    EXPECT_FLOAT_EQ(loaded.GetInitialModule().startLifetime.scalar, 0.05f);
    EXPECT_EQ(loaded.GetInitialModule().startSize.scalar, 0.0f);
    EXPECT_EQ(loaded.GetInitialModule().gravityModifier, 0.0f);
    EXPECT_EQ(loaded.GetShapeModule().angle, 90.0f);
    EXPECT_FLOAT_EQ(loaded.GetShapeModule().radius, 0.01f);
    EXPECT_EQ(loaded.GetShapeModule().type, 9);
    EXPECT_EQ(loaded.GetShapeModule().boxZ, 0.0f);
    EXPECT_EQ(loaded.GetEmissionModule().burstCount, 4) << "only four burst slots exist";
    EXPECT_EQ(loaded.GetEmissionModule().burstTimes[0], 0.0f);
    EXPECT_EQ(loaded.GetEmissionModule().rate.scalar, 0.0f);

    // A huge lifetime and particle cap are brought down to the limits.
    source.GetInitialModule().startLifetime.scalar = 200000.0f;
    source.GetInitialModule().maxNumParticles = 1000000000;
    CopyStoredFields(source, loaded);
    EXPECT_EQ(loaded.GetInitialModule().startLifetime.scalar, 100000.0f);
    EXPECT_EQ(loaded.GetInitialModule().maxNumParticles, kMaxParticlesPerSystem);
}

// In-range values must come back unchanged. Numbers such as 4.5 and 0.5 are exact in binary, and
// seed 77 differs from the receiver's 1, so a seed that was not transferred would show.
TEST_F(ParticleSystemTest, StoredSettingsRoundTrip)
{
    ParticleSystem& source = MakeSystem(77);
    source.GetReadOnlyState().lengthInSec = 3.0f;
    source.GetReadOnlyState().looping = false;
    source.GetInitialModule().startSpeed.scalar = 4.5f;
    source.GetInitialModule().startColor.maxColor = ColorRGBA32(1, 2, 3, 4);
    source.GetShapeModule().type = kShapeBox;
    source.GetEmissionModule().burstCount = 2;
    source.GetEmissionModule().burstCounts[1] = 7;
    source.GetEmissionModule().burstTimes[1] = 0.5f;
    ParticleSystem& loaded = MakeSystem();
    CopyStoredFields(source, loaded);
    EXPECT_EQ(loaded.GetReadOnlyState().randomSeed, 77u);
    EXPECT_EQ(loaded.GetReadOnlyState().lengthInSec, 3.0f);
    EXPECT_FALSE(loaded.GetReadOnlyState().looping);
    EXPECT_EQ(loaded.GetInitialModule().startSpeed.scalar, 4.5f);
    // The test sets only the scalar, not this flag; the loaded curve must have its fast form ready
    // anyway.
    EXPECT_TRUE(loaded.GetInitialModule().startSpeed.hasFastForm);
    EXPECT_EQ(loaded.GetInitialModule().startColor.maxColor, ColorRGBA32(1, 2, 3, 4));
    EXPECT_EQ(loaded.GetShapeModule().type, kShapeBox);
    EXPECT_EQ(loaded.GetEmissionModule().burstCounts[1], 7);
    EXPECT_EQ(loaded.GetEmissionModule().burstTimes[1], 0.5f);
}

TEST_F(ParticleSystemTest, AwakeningWithPlayOnAwakePlaysFromTimeZero)
{
    ParticleSystem& system = MakeSystem();
    // A non-zero time makes the reset to zero visible.
    system.SetTime(3.0f);
    system.AwakeFromLoad(kSceneLoadAwakeFromLoad);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.GetTime(), 0.0f);
    // Listed systems have an index from 0 up; -1 marks one that is not listed.
    EXPECT_GE(system.GetListIndex(), 0);

    ParticleSystem& quiet = MakeSystem();
    quiet.GetReadOnlyState().playOnAwake = false;
    quiet.AwakeFromLoad(kSceneLoadAwakeFromLoad);
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_EQ(quiet.GetListIndex(), -1);
}

TEST_F(ParticleSystemTest, StopThenPlayKeepsParticlesAndRestartsTheLoopWithItsDelay)
{
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().startDelay = 0.5f;
    system.GetInitialModule().startLifetime.scalar = 100.0f;
    system.SetEmissionRate(50.0f);
    system.Play();
    Frame(0.02f);  // pays delay only
    // The frame above took 0.02 of the 0.5 s delay. Zeroing the rest lets the next 20 frames emit:
    // 0.4 s at 50 per second gives about 20 particles, and the lifetime of 100 s keeps them alive.
    system.GetRuntimeState().delayRemaining = 0.0f;
    for (int i = 0; i < 20; ++i)
        Frame(0.02f);
    const size_t alive = system.GetParticleCount();
    ASSERT_GT(alive, 0u);
    const uint32_t lastSeed = system.GetParticles().randomSeed[alive - 1];

    system.Stop();
    system.Play();
    EXPECT_EQ(system.GetParticleCount(), alive);
    EXPECT_EQ(system.GetTime(), 0.0f);
    EXPECT_EQ(system.GetRuntimeState().loopCount, 0);
    EXPECT_EQ(system.GetRuntimeState().delayRemaining, 0.5f);

    // The generator is not reseeded: the next particle continues the sequence.
    system.GetRuntimeState().delayRemaining = 0.0f;
    system.Emit(1);
    // Emit appends, so index alive is the new particle. A reseeded generator would start its
    // sequence over and give it the seed of particle 0 again.
    EXPECT_NE(system.GetParticles().randomSeed[alive], system.GetParticles().randomSeed[0]);
    EXPECT_NE(system.GetParticles().randomSeed[alive], lastSeed);
}

// Play acts as a restart here, unlike Play on a system left paused by Simulate, which keeps its
// time.
TEST_F(ParticleSystemTest, PlayOnAPlayingSystemRestartsItsLoopTime)
{
    ParticleSystem& system = MakeSystem();
    system.Play();
    // Both values are set after the first Play so that the second one has something to clear.
    system.SetTime(2.5f);
    system.GetRuntimeState().emission.accumulator = 0.7f;
    system.Play();
    EXPECT_EQ(system.GetTime(), 0.0f);
    EXPECT_EQ(system.GetRuntimeState().emission.accumulator, 0.0f);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, EmitAddsUpToTheCapAndIgnoresNonPositiveCounts)
{
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().maxNumParticles = 5;
    // Zero and negative counts must neither add particles nor start the system.
    for (int32_t count : {0, -3})
    {
        system.Emit(count);
        EXPECT_EQ(system.GetParticleCount(), 0u);
        EXPECT_FALSE(system.IsPlaying());
    }
    system.Emit(3);
    EXPECT_EQ(system.GetParticleCount(), 3u);
    EXPECT_TRUE(system.IsPlaying()) << "a stopped system plays until the emitted particles died";
    // Three particles exist, so 3 + INT_MAX would overflow a 32-bit int; with the wider sum the
    // cap of 5 leaves room for two more.
    system.Emit(INT_MAX);
    EXPECT_EQ(system.GetParticleCount(), 5u) << "the sum is taken in 64 bits";
}

TEST_F(ParticleSystemTest, RemovalDuringAPassMovesTheLastSystemIntoItsPlace)
{
    ParticleSystem& first = MakeSystem();
    ParticleSystem& second = MakeSystem();
    first.Play();
    second.Play();
    // The list is shared by all systems in the program, so a count of 2 also needs earlier tests
    // to have destroyed theirs, which TearDown does.
    ASSERT_EQ(ParticleSystem::GetListedCount(), 2);
    ASSERT_EQ(first.GetListIndex(), 0);
    // Deactivation takes a system out; the next one moves to its index.
    m_Objects[0]->Deactivate(kNormalDeactivate);
    // The indices are checked after a full frame, so the test does not depend on whether the
    // deactivation or the pass does the removal.
    Frame(0.02f);
    EXPECT_EQ(first.GetListIndex(), -1);
    EXPECT_EQ(second.GetListIndex(), 0);
    EXPECT_EQ(ParticleSystem::GetListed(0), &second);
}

TEST_F(ParticleSystemTest, SimulateLeavesTheSystemPausedAndUnlisted)
{
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().startDelay = 1.0f;
    system.SetEmissionRate(50.0f);
    // Of the 1.5 s, 1.0 goes to the start delay and 0.5 to loop time; at 50 per second that is
    // about 25 particles.
    system.Simulate(true, 1.5f);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.GetListIndex(), -1);
    EXPECT_NEAR(system.GetTime(), 0.5f, 0.021f) << "the delay absorbed the first second";
    const size_t count = system.GetParticleCount();
    EXPECT_GT(count, 0u);
    // An unlisted system is not visited by the update passes, so a frame changes nothing.
    Frame(0.1f);
    EXPECT_EQ(system.GetParticleCount(), count);

    // Play after Simulate continues from the simulated time.
    const float time = system.GetTime();
    system.Play();
    EXPECT_EQ(system.GetTime(), time);
}
}  // namespace
