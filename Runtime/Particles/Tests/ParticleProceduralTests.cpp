// The closed form: which systems may use it, the rebuild from emission records, the window a
// restart simulates (with its precision refusal), culling while invisible, and the bounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"
#include "TestSupport/Log/LogMessageCapture.h"

using namespace particletests;

namespace
{
// Runs looping systems whose lifetime and rate are fixed, so that particle counts and ages follow
// by simple arithmetic: at 10 per second, a system that has run for 0.5 s holds about 5 particles.
// Tests take a system from MakeLooping, change the settings under test and then play, simulate or
// query it. Results are compared with known numbers, with a stepped twin, or with the same system
// before it was culled. Where counts and clocks depend on summed fixed steps, the margins allow
// for one particle or one step.
class ParticleProceduralTest : public ParticleTest
{
protected:
    // A looping system of length 5 with constant lifetime and rate 10, without a shape.
    ParticleSystem& MakeLooping(float lifetime)
    {
        ParticleSystem& system = MakeSystem(2);
        // Without a shape, no random start position or direction enters, which lets two systems be
        // compared particle by particle.
        system.GetShapeModule().enabled = false;
        system.GetInitialModule().startLifetime.SetScalar(lifetime);
        system.GetEmissionModule().rate.SetScalar(10.0f);
        return system;
    }
    static ParticleSystemRenderer& RendererOf(ParticleSystem& system)
    {
        // The lookup's result is dereferenced unchecked, so the system's object must carry the
        // renderer component.
        return *static_cast<ParticleSystemRenderer*>(
            system.GetGameObject().QueryComponentExactClass(kParticleSystemRendererClassID));
    }
    // Returns the youngest and oldest age, where age is start lifetime minus remaining lifetime.
    // For empty arrays the start values come back as 1e9 and -1e9, which fail the limits in the
    // prewarm test instead of passing unnoticed.
    static std::pair<float, float> AgeRange(const ParticleArrays& p)
    {
        float young = 1e9f, old = -1e9f;
        for (size_t i = 0; i < p.GetCount(); ++i)
        {
            const float age = p.startLifetime[i] - p.remainingLifetime[i];
            young = std::min(young, age);
            old = std::max(old, age);
        }
        return {young, old};
    }
};

TEST_F(ParticleProceduralTest, PrewarmSimulatesTheLongestLifetimeEndingAtALoopBoundary)
{
    ParticleSystem& system = MakeLooping(2.0f);
    system.GetReadOnlyState().prewarm = true;
    float simulated = 0.0f;
    ASSERT_TRUE(system.ComputePrewarmWindow(simulated, 0.0f));
    EXPECT_FLOAT_EQ(simulated, 2.0f);
    // The window starts at 5 - 2 = 3 s into the loop, so simulating 2 s ends on the boundary,
    // where the clock reads 0.
    EXPECT_FLOAT_EQ(system.GetRuntimeState().loopTime, 3.0f);

    ASSERT_TRUE(system.CanSimulateProcedurally());
    system.Play(true);
    EXPECT_EQ(system.GetTime(), 0.0f) << "in phase with the loop";
    const ParticleArrays& p = system.GetParticles();
    // 2 s at 10 per second gives 20 particles about 0.1 s apart, so the youngest is at most around
    // 0.1 s old and the oldest close to 2 s.
    EXPECT_NEAR(static_cast<float>(p.GetCount()), 20.0f, 1.0f);
    const auto ages = AgeRange(p);
    EXPECT_LT(ages.first, 0.11f);
    EXPECT_GT(ages.second, 1.85f);
    EXPECT_LE(ages.second, 2.0f);
}

TEST_F(ParticleProceduralTest, SimulateAfterAStartDelaySimulatesTheRestAndPauses)
{
    ParticleSystem& system = MakeLooping(5.0f);
    system.GetReadOnlyState().startDelay = 1.0f;
    // The delay uses up 1 s of the 1.5 s. The remaining 0.5 s is what the clock shows, and yields
    // about 5 particles.
    system.Simulate(true, 1.5f);
    // Fixed steps of 0.02 s summed in floats may leave the last one out.
    EXPECT_NEAR(system.GetTime(), 0.5f, 0.021f);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.GetListIndex(), -1);
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 5.0f, 1.0f);
}

TEST_F(ParticleProceduralTest, TheClosedFormFollowsSteppingForGravityAndRotation)
{
    ParticleSystem* systems[2];
    for (int run = 0; run < 2; ++run)
    {
        ParticleSystem& system = MakeLooping(3.0f);
        system.GetInitialModule().gravityModifier = 1.0f;
        system.GetInitialModule().startSpeed.SetScalar(2.0f);
        system.GetRotationModule().enabled = true;
        system.GetRotationModule().curve.SetScalar(1.5f);
        systems[run] = &system;
    }
    // A stretched renderer rules out the closed form and changes nothing else.
    RendererOf(*systems[1]).renderMode = kParticleRenderStretched;
    // Both checks are needed before simulating: if the two systems took the same path, the
    // comparison below would prove nothing.
    ASSERT_TRUE(systems[0]->CanSimulateProcedurally());
    ASSERT_FALSE(systems[1]->CanSimulateProcedurally());
    systems[0]->Simulate(true, 1.0f);
    systems[1]->Simulate(true, 1.0f);
    const ParticleArrays& a = systems[0]->GetParticles();
    const ParticleArrays& b = systems[1]->GetParticles();
    ASSERT_EQ(a.GetCount(), b.GetCount());
    ASSERT_GT(a.GetCount(), 5u);
    for (size_t i = 0; i < a.GetCount(); ++i)
    {
        // Stepping integrates gravity in 0.02 s steps; the closed form is exact.
        EXPECT_NEAR(a.position[i].y, b.position[i].y, 0.15f) << i;
        // The margins follow from the step size. After 1 s, stepping misplaces a falling particle
        // by about 9.81 x 0.02 / 2 = 0.1, under the 0.15 allowed for y. One step at speed 2 is
        // 0.04 and one step of rotation at 1.5 is 0.03, both under 0.05.
        EXPECT_NEAR(a.position[i].z, b.position[i].z, 0.05f) << i;
        EXPECT_NEAR(a.rotation[i], b.rotation[i], 0.05f) << i;
    }
}

TEST_F(ParticleProceduralTest, ARandomLifetimeIsNeverCulledButAClosedFormSystemIs)
{
    ParticleSystem& random = MakeLooping(2.0f);
    random.GetInitialModule().startLifetime.minMaxState = kMinMaxRandomBetweenConstants;
    EXPECT_FALSE(random.ComputeProceduralCapable());
    random.Play();
    Frame(0.1f);
    RendererOf(random).RendererBecameInvisible();
    EXPECT_FALSE(random.IsCulled());

    // A scene may already exist, so the test creates one only if there is none and destroys only
    // what it created.
    const bool ownScene = GetRendererScene() == nullptr;
    if (ownScene)
        CreateRendererScene();
    ParticleSystem& system = MakeLooping(5.0f);
    // Registration is queued. Processing it here gives the renderer its scene handle before its
    // visibility changes.
    Renderer::ProcessPendingRegistrations();
    ASSERT_GE(RendererOf(system).GetSceneHandle(), 0);
    system.Play();
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    // Five frames of 0.1 s at 10 per second make about 5 particles. The count is kept because
    // culling empties the arrays, and the rebuild must come back to within one of it.
    const size_t before = system.GetParticleCount();
    ASSERT_GT(before, 3u);
    RendererOf(system).RendererBecameInvisible();
    EXPECT_TRUE(system.IsCulled());
    EXPECT_EQ(system.GetParticleCount(), 0u);
    Frame(0.1f);
    EXPECT_EQ(system.GetParticleCount(), 0u) << "suspended";
    RendererOf(system).RendererBecameVisible();
    EXPECT_FALSE(system.IsCulled());
    EXPECT_TRUE(system.IsPlaying());
    // The margin is far smaller than the 0.1 s frame run while culled, so a clock that had counted
    // that frame would fail here.
    EXPECT_NEAR(system.GetTime(), 0.5f, 0.021f) << "no time passed on the clock; fixed steps may drop the last";
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), static_cast<float>(before), 1.0f);
    // The objects go first, while the scene in which their renderers are registered still exists.
    DestroyObjects();
    if (ownScene)
        DestroyRendererScene();
}

TEST_F(ParticleProceduralTest, SubEmitterChainsLengthenThePrewarmAndCyclesEnd)
{
    ParticleSystem& a = MakeLooping(1.0f);
    ParticleSystem& b = MakeLooping(2.0f);
    ParticleSystem& c = MakeLooping(3.0f);
    a.GetSubModule().enabled = true;
    a.GetSubModule().targets[0] = b.GetInstanceID();
    b.GetSubModule().targets[4] = c.GetInstanceID();
    // The lifetimes along the chain add up: 1 + 2 + 3 = 6. Only the first system has its sub
    // module enabled here, and the link from the second to the third still counts.
    EXPECT_FLOAT_EQ(ParticleSystem::GetLongestSubEmitterLifetime(a, 1.0f), 6.0f);
    a.GetReadOnlyState().prewarm = true;
    float simulated = 0.0f;
    ASSERT_TRUE(a.ComputePrewarmWindow(simulated, 0.0f));
    EXPECT_FLOAT_EQ(simulated, 6.0f);

    // This closes the loop from the third system back to the first. The walk must notice it, or it
    // would never end; the sum stays 6.
    c.GetSubModule().targets[2] = a.GetInstanceID();
    EXPECT_FLOAT_EQ(ParticleSystem::GetLongestSubEmitterLifetime(a, 1.0f), 6.0f) << "the cycle back to A stops";
}

TEST_F(ParticleProceduralTest, TimesTooLargeForAFixedStepAreRefusedWithAMessage)
{
    // The capture has to exist before the calls whose messages it is asked about.
    LogMessageCapture log;
    ParticleSystem& system = MakeLooping(2.0f);
    system.Play();
    Frame(0.1f);
    // Near 1e9 neighbouring floats are 64 apart, so adding a step of 0.02 s would change nothing
    // and the simulation could not advance.
    system.Simulate(true, 1e9f);
    EXPECT_TRUE(log.Contains("Precision issue while prewarming particle system"));
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.GetParticleCount(), 0u);

    // A prewarm start far below zero with a short loop is wrapped at once, not stepped up to zero.
    ParticleSystem& longLived = MakeLooping(3e6f);
    // Near 3e6 floats are 0.25 apart, so a 0.02 s step is lost there too. Stepping a start that
    // far below zero up by loops of 0.1 s would take some 30 million rounds.
    longLived.GetReadOnlyState().prewarm = true;
    longLived.GetReadOnlyState().lengthInSec = 0.1f;
    float simulated = 0.0f;
    EXPECT_FALSE(longLived.ComputePrewarmWindow(simulated, 0.0f));
    // The log holds the messages of the whole test, so 2 means one for each refusal.
    EXPECT_EQ(log.CountContaining("Precision issue"), 2u);
}

TEST_F(ParticleProceduralTest, ReplayRecordsDropOutlivedRateParticlesAndKeepBurstsEquallyOld)
{
    ParticleSystem& system = MakeLooping(1.0f);
    EmitReplayRecord record;
    record.time = 0.5f;
    record.age = 0.5f;
    // The three rate particles are 0.3 s apart, with ages of 0.5, 0.8 and 1.1 s. Against a
    // lifetime of 1 s they have 0.5 and 0.2 s left, and the third is dropped. The other 5 - 3 = 2
    // are burst particles, both 0.5 s old.
    record.spacingTimesStep = 0.3f;
    record.count = 5;
    record.rateCount = 3;
    ParticleArrays p;
    system.GetInitialModule().EmitFromReplay(system.GetReadOnlyState(), system.GetRuntimeState(), p, record);
    ASSERT_EQ(p.GetCount(), 4u) << "the third rate particle is 1.1 s old";
    EXPECT_FLOAT_EQ(p.remainingLifetime[0], 0.5f);
    EXPECT_NEAR(p.remainingLifetime[1], 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(p.remainingLifetime[2], 0.5f);
    EXPECT_FLOAT_EQ(p.remainingLifetime[3], 0.5f);
}

TEST_F(ParticleProceduralTest, EmptyBoundsAreZeroAndAStretchedParticleAtRestHasNoTail)
{
    ParticleSystem& system = MakeLooping(2.0f);
    RendererOf(system).renderMode = kParticleRenderStretched;
    RendererOf(system).lengthScale = 10.0f;
    system.GetInitialModule().startSize.SetScalar(1.0f);
    // Emission is off, so the first frame has no particles and the bounds must collapse to zero.
    // Later particles come from the explicit Emit alone.
    system.GetEmissionModule().enabled = false;
    system.Play();
    Frame(0.1f);
    EXPECT_EQ(system.GetRuntimeState().boundsMin, Vector3f(0, 0, 0));
    EXPECT_EQ(system.GetRuntimeState().boundsMax, Vector3f(0, 0, 0));

    system.Emit(2);
    // A reference to the system's own arrays, so the values written here are what the next Frame
    // uses for the bounds.
    ParticleArrays& p = system.GetParticles();
    p.position[0] = Vector3f(1, 2, 3);
    p.velocity[0] = Vector3f(0, 0, 0);
    p.position[1] = Vector3f(1, 2, 3);
    p.velocity[1] = Vector3f(0, 0, 0);
    Frame(0.01f);
    // A particle of size 1 reaches about 0.71 from its centre, half the diagonal of its quad. With
    // the length scale of 10, any tail at rest would push the bounds well past that.
    EXPECT_NEAR(system.GetRuntimeState().boundsMin.z, 3.0f - 0.71f, 1e-5f);
    EXPECT_NEAR(system.GetRuntimeState().boundsMax.z, 3.0f + 0.71f, 1e-5f);
    // Only the second particle moves now, so the tail must come from it. Its length of 10 takes
    // the lower bound to around 3 - 10 = -7, beyond the limit of -6.
    p.velocity[1] = Vector3f(0, 0, 1);
    Frame(0.01f);
    EXPECT_LT(system.GetRuntimeState().boundsMin.z, 3.0f - 9.0f) << "a moving particle's tail of length 10";
}
}  // namespace
