// The frame update: sub-steps, the start delay, loop ends and wraps, emission ages, the particle
// cap, the once-per-frame finish and equal results with and without worker threads.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"

using namespace particletests;

namespace
{
class ParticleUpdateTest : public ParticleTest
{
};

TEST_F(ParticleUpdateTest, StepSizeSplitsLongFramesAndIsCapped)
{
    struct Case
    {
        float dt, step;
    };
    // 0.05 becomes two steps of 0.025 and 0.1 becomes four, while 0.02 stays whole. For 20 s the
    // step grows to 0.2 instead, which covers the frame in 100 steps.
    const Case cases[] = {{0.05f, 0.025f}, {0.02f, 0.02f}, {0.1f, 0.025f}, {20.0f, 0.2f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ParticleSystem::GetStepSize(false, c.dt), c.step) << c.dt;
}

TEST_F(ParticleUpdateTest, ShortLoopWrapsOncePerSubStep)
{
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().lengthInSec = 0.1f;
    system.Play();
    // Set after Play, which would reset the time. It lies five loop lengths past the start, so one
    // wrap is not enough to bring it back into range.
    system.SetTime(0.5f);
    Frame(0.05f);  // two sub-steps of 0.025
    EXPECT_EQ(system.GetRuntimeState().loopCount, 2);
    // Each sub-step takes off one length: 0.5 + 0.025 - 0.1 = 0.425, then 0.425 + 0.025 - 0.1 =
    // 0.35.
    EXPECT_NEAR(system.GetTime(), 0.5f + 0.05f - 0.2f, 1e-5f);
}

TEST_F(ParticleUpdateTest, SpeedZeroDoesNothingAtAll)
{
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().speed = 0.0f;
    system.Play();
    system.Emit(1);
    // A marker far from the single particle, so a recalculation of the bounds would overwrite it
    // visibly.
    system.GetRuntimeState().boundsMin = Vector3f(7, 7, 7);
    const Vector3f position = system.GetParticles().position[0];
    Frame(0.05f);
    EXPECT_EQ(system.GetTime(), 0.0f);
    EXPECT_EQ(system.GetParticles().position[0], position);
    EXPECT_EQ(system.GetRuntimeState().boundsMin, Vector3f(7, 7, 7)) << "no bounds refresh either";
}

TEST_F(ParticleUpdateTest, StartDelayIsPaidBeforeTimeAdvances)
{
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().startDelay = 0.5f;
    system.SetEmissionRate(10.0f);
    system.Play();
    for (int frame = 0; frame < 2; ++frame)
    {
        // 0.25 and 0.5 are exact in binary, so two frames use up the delay with nothing left over
        // for the loop time.
        Frame(0.25f);
        EXPECT_EQ(system.GetTime(), 0.0f) << frame;
        EXPECT_EQ(system.GetParticleCount(), 0u) << frame;
    }
    Frame(0.25f);
    EXPECT_NEAR(system.GetTime(), 0.25f, 1e-5f);
    // 0.25 s at 10 per second makes 2.5 particles, of which only the two whole ones appear.
    EXPECT_EQ(system.GetParticleCount(), 2u);
}

TEST_F(ParticleUpdateTest, NonLoopingSystemStopsEmittingAtItsEndAndRetiresWhenEmpty)
{
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().lengthInSec = 1.0f;
    system.GetReadOnlyState().looping = false;
    system.GetInitialModule().startLifetime.scalar = 100.0f;
    system.SetEmissionRate(64.0f);
    system.Play();
    const float dt = 1.0f / 64.0f;  // exact in binary: 64 frames reach 1.0
    // 64 per second over 1/64 s is one particle per frame, so 63 frames give 63 and the loop time
    // stands at 63/64, just short of the end.
    for (int frame = 0; frame < 63; ++frame)
        Frame(dt);
    EXPECT_FALSE(system.GetRuntimeState().emissionStopped);
    const size_t before = system.GetParticleCount();
    EXPECT_EQ(before, 63u);
    Frame(dt);
    EXPECT_TRUE(system.GetRuntimeState().emissionStopped);
    EXPECT_EQ(system.GetParticleCount(), before) << "the sub-step that reaches the end emits nothing";
    EXPECT_TRUE(system.IsPlaying());

    // 0.001 s is less than the frame's 1/64 s, so every particle dies in the next frame. With
    // emission stopped and none left, the system stops playing and leaves the list.
    for (size_t i = 0; i < system.GetParticleCount(); ++i)
        system.GetParticles().remainingLifetime[i] = 0.001f;
    Frame(dt);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.GetListIndex(), -1);
}

TEST_F(ParticleUpdateTest, RateParticlesOfOneStepAreAgedNewestYoungest)
{
    ParticleSystem& system = MakeSystem();
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().startLifetime.scalar = 5.0f;
    system.SetEmissionRate(500.0f);
    system.Play();
    // 0.02 s is a single step, and 500 per second puts 10 particles in it, 0.1 of a step or 0.002
    // s apart. Particle 3 is thus 0.006 s old and has 4.994 s left.
    Frame(0.02f);
    const ParticleArrays& p = system.GetParticles();
    ASSERT_EQ(p.GetCount(), 10u);
    for (size_t i = 0; i < 10; ++i)
    {
        // Particle i was born (i + accumulator) * spacing of the step ago.
        EXPECT_NEAR(p.remainingLifetime[i], 5.0f - static_cast<float>(i) * 0.1f * 0.02f, 1e-5f) << i;
        EXPECT_NEAR(p.position[i].z, static_cast<float>(i) * 0.1f * 0.02f, 1e-5f) << i;
    }
}

TEST_F(ParticleUpdateTest, TheParticleCapLimitsEmission)
{
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().maxNumParticles = 5;
    system.GetInitialModule().startLifetime.scalar = 5.0f;
    system.Emit(3);
    system.Play();
    // The frame is due 500 * 0.02 = 10 particles, but 3 of the 5 places are taken, so only 2 are
    // added.
    system.SetEmissionRate(500.0f);
    Frame(0.02f);
    EXPECT_EQ(system.GetParticleCount(), 5u);
}

TEST_F(ParticleUpdateTest, SyncJobsFinishesEachSystemOncePerFrame)
{
    ParticleSystem& system = MakeSystem();
    system.Play();
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::SyncJobs();
    // Particles staged after the finish wait for the next frame's merge.
    system.GetStagingParticles().Resize(2);
    // The first call already finished the system, so this one must not merge the staged pair:
    // staging stays at 2 and the particle count at 0.
    ParticleSystem::SyncJobs();
    EXPECT_EQ(system.GetStagingParticles().GetCount(), 2u);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    ParticleSystem::EndUpdateAll();
    system.GetStagingParticles().Resize(0);
}

TEST_F(ParticleUpdateTest, SubStepsOfOneUpdateAreCapped)
{
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().speed = 1000.0f;
    system.GetReadOnlyState().lengthInSec = 100000.0f;
    system.Play();
    Frame(0.02f);  // 20 s of particle time in at most 100 sub-steps of 0.2 s
    const ParticleSystemRuntimeState& state = system.GetRuntimeState();
    // Time that was not stepped is kept as pending, so the two parts must add up to the whole 20
    // s.
    EXPECT_NEAR(state.loopTime + state.pendingTime, 20.0f, 1e-3f);
    EXPECT_GE(system.GetTime(), 19.8f - 1e-3f) << "what rounding leaves waits for the next frame";
}

// Several systems with gravity, cone emission and different settings, run for some frames.
void RunScenario(std::vector<ParticleSystem*>& systems)
{
    for (size_t i = 0; i < systems.size(); ++i)
    {
        ParticleSystem& system = *systems[i];
        system.GetInitialModule().gravityModifier = 0.5f + static_cast<float>(i);
        system.GetInitialModule().startSpeed.scalar = 2.0f;
        system.GetReadOnlyState().moveWithTransform = (i % 2) == 0;
        system.GetShapeModule().type = static_cast<int32_t>(i % 10 == 6 ? 4 : i % 10);
        system.SetEmissionRate(100.0f * static_cast<float>(i + 1));
        system.Play();
    }
    for (int frame = 0; frame < 12; ++frame)
    {
        // Every third frame is long enough to split into two sub-steps, so the runs cover split
        // and whole frames.
        ParticleSystem::BeginUpdateAll(frame % 3 == 0 ? 0.05f : 0.016f);
        ParticleSystem::EndUpdateAll();
    }
}

template <class T>
bool SameBytes(const ParticleBuffer<T>& a, const ParticleBuffer<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST_F(ParticleUpdateTest, WorkersGiveBitwiseEqualParticles)
{
    std::vector<std::vector<uint8_t>> results[2];
    for (int run = 0; run < 2; ++run)
    {
        // Run 0 has no workers and run 1 has four; the seeds and settings are the same in both.
        auto scheduler = std::make_unique<JobScheduler>(run == 0 ? 0 : 4, JobScheduler::kGroupCount, -1);
        ParticleSystem::SetJobScheduler(scheduler.get());
        std::vector<ParticleSystem*> systems;
        for (uint32_t seed = 1; seed <= 6; ++seed)
            systems.push_back(&MakeSystem(seed));
        RunScenario(systems);
        for (ParticleSystem* system : systems)
        {
            const ParticleArrays& p = system->GetParticles();
            std::vector<uint8_t> bytes(p.GetCount() * (sizeof(Vector3f) * 2 + sizeof(float) * 2 + 4));
            uint8_t* out = bytes.data();
            auto append = [&out](const void* data, size_t size) {
                std::memcpy(out, data, size);
                out += size;
            };
            append(p.position.data(), p.GetCount() * sizeof(Vector3f));
            append(p.velocity.data(), p.GetCount() * sizeof(Vector3f));
            append(p.remainingLifetime.data(), p.GetCount() * sizeof(float));
            append(p.size.data(), p.GetCount() * sizeof(float));
            append(p.randomSeed.data(), p.GetCount() * 4);
            EXPECT_GT(p.GetCount(), 0u);
            results[run].push_back(bytes);
        }
        // Order matters: jobs end before their systems go, and the scheduler is uninstalled before
        // the unique_ptr deletes it at the end of this pass. Destroying the objects also keeps the
        // first run's systems out of the second.
        ParticleSystem::SyncJobs();
        DestroyObjects();
        ParticleSystem::SetJobScheduler(nullptr);
    }
    ASSERT_EQ(results[0].size(), results[1].size());
    // Bytes are compared, not floats, so even a difference in the last bit or between 0 and -0
    // fails. Unequal particle counts give unequal lengths and fail too.
    for (size_t i = 0; i < results[0].size(); ++i)
        EXPECT_TRUE(results[0][i] == results[1][i]) << "system " << i;
}
}  // namespace
