// What the over-lifetime, by-speed, force, wind, speed-limit, velocity and texture-sheet modules do
// to particles.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/WindZone.h"
#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"

using namespace particletests;

namespace
{
// Particles of lifetime `life` and the given age, at rest, with seeds 1, 2, 3, ...
void MakeParticles(ParticleArrays& p, size_t count, float life, float age)
{
    p.Resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        // Both velocities start at zero, so what a test finds afterwards is what the module under
        // test added.
        p.position[i] = p.velocity[i] = p.moduleVelocity[i] = Vector3f(0, 0, 0);
        p.startLifetime[i] = life;
        // Age is stored only as the difference between the two lifetimes, so curve time is age /
        // life: life 4 and age 2 give 0.5.
        p.remainingLifetime[i] = life - age;
        p.randomSeed[i] = static_cast<uint32_t>(i + 1);
        p.size[i] = 1.0f;
        p.rotation[i] = 0.0f;
        p.color[i] = ColorRGBA32(255, 255, 255, 255);
    }
}

void SetLinear(MinMaxCurve& curve, float from, float to)
{
    Keyframe keys[] = {Keyframe(0, from), Keyframe(1, to)};
    // With the keys one unit of time apart, the slope of the straight line equals the difference
    // of the values; any other slope would bend the curve.
    for (Keyframe& key : keys)
        key.inSlope = key.outSlope = to - from;
    curve.maxCurve.Assign(keys, keys + 2);
    curve.minMaxState = kMinMaxCurve;
    curve.scalar = 1.0f;
    // Assigning keys does not refresh the fast forms, so they are rebuilt here. This comes last
    // because the scalar is folded into the segments.
    curve.hasFastForm = curve.BuildFastForms();
}

void SetConstant(MinMaxCurve& curve, float value)
{
    // Keys and fast forms stay as they were; in this state the scalar alone is the value.
    curve.minMaxState = kMinMaxConstant;
    curve.scalar = value;
}

// A world-simulating state turned 90 degrees about z: local x is world y, local y world -x.
void TurnAboutZ(ParticleSystemReadOnlyState& readOnly, ParticleSystemRuntimeState& state)
{
    readOnly.moveWithTransform = false;
    state.localToWorld.SetPositionAndOrthoNormalBasis(Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(-1, 0, 0),
                                                      Vector3f(0, 0, 1));
    // The inverse has to be renewed with each change of localToWorld, or directions would be taken
    // into local space by one rotation and back by another.
    state.localToWorld.InvertAffine(state.worldToLocal);
}

::testing::AssertionResult Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-5f)
{
    // Compares axis by axis. A NaN fails the comparison, so a division by a zero length cannot
    // pass unnoticed.
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}


// Googletest builds a new fixture for each test, so state, wind sources and particles do not carry
// over from one test to the next.
class ParticleBehaviourTest : public ParticleTest
{
protected:
    ParticleSystemReadOnlyState m_ReadOnly;
    ParticleSystemRuntimeState m_State;
    ParticleArrays m_Particles;
};

TEST_F(ParticleBehaviourTest, ColourOverLifetimeScalesTheDrawnColourOnly)
{
    ParticleSystem& system = MakeSystem();
    ColorModule& color = system.GetColorModule();
    color.enabled = true;
    GradientNEW& g = color.gradient.maxGradient;
    g.m_Keys[0] = ColorRGBA32(255, 255, 255, 255);
    g.m_Keys[1] = ColorRGBA32(255, 255, 255, 0);
    // Colour and alpha keys have separate time lists, and both must span the full range. Only
    // alpha fades, so red and blue have to come out unchanged.
    g.m_ColorTimes[0] = g.m_AlphaTimes[0] = 0;
    g.m_ColorTimes[1] = g.m_AlphaTimes[1] = GradientNEW::kTimeOne;
    g.m_NumColorKeys = g.m_NumAlphaKeys = 2;
    color.gradient.minMaxState = kMinMaxGradientGradient;

    ParticleArrays& p = system.GetParticles();
    // Age 1 of 2 is half life, where the gradient's alpha is about 128: 200 * 129 / 256 is about
    // 100.
    MakeParticles(p, 1, 2.0f, 1.0f);
    p.color[0] = ColorRGBA32(200, 100, 50, 200);
    ColorRGBA32 colors[1];
    float sizes[1];
    ParticleRenderData record;
    // The record only points at the local arrays, so each needs a slot for every particle in the
    // range given to ComputeRenderData.
    record.colors = colors;
    record.sizes = sizes;
    system.ComputeRenderData(p, record, 0, 1);
    EXPECT_EQ(colors[0].r, 200);
    EXPECT_EQ(colors[0].b, 50);
    EXPECT_NEAR(colors[0].a, 100, 1) << "(a * (c + 1)) >> 8 with c about 128";
    EXPECT_EQ(p.color[0].a, 200) << "the stored colour is unchanged";
}

TEST_F(ParticleBehaviourTest, SizeMembersScaleByTheirCurve)
{
    SizeModule size;
    MakeParticles(m_Particles, 2, 1.0f, 0.5f);
    float sizes[2] = {3.0f, 3.0f};
    SetConstant(size.curve, -1.0f);
    size.Apply(m_Particles, sizes, 0, 2);
    EXPECT_EQ(sizes[0], 0.0f) << "a negative scalar draws size 0";

    // State 3 without fast forms follows the max curve only.
    const Keyframe low[] = {Keyframe(0, 1), Keyframe(1, 1)};
    const Keyframe high[] = {Keyframe(0, 4), Keyframe(1, 4)};
    size.curve.minCurve.Assign(low, low + 2);
    size.curve.maxCurve.Assign(high, high + 2);
    size.curve.minMaxState = kMinMaxRandomBetweenConstants;
    size.curve.scalar = 1.0f;
    // The flag is cleared by hand to force the path through the keys. Seeds 1 and 2 would normally
    // pick different values between 1 and 4, yet both get 4.
    size.curve.hasFastForm = false;
    sizes[0] = sizes[1] = 1.0f;
    size.Apply(m_Particles, sizes, 0, 2);
    EXPECT_FLOAT_EQ(sizes[0], 4.0f);
    EXPECT_FLOAT_EQ(sizes[1], 4.0f);

    SizeBySpeedModule bySpeed;
    bySpeed.rangeX = 0.0f;
    bySpeed.rangeY = 10.0f;
    SetLinear(bySpeed.value, 0.0f, 1.0f);
    MakeParticles(m_Particles, 3, 1.0f, 0.0f);
    // Speeds 15, 5 and 0 map onto the range 0 to 10 as 1.5, 0.5 and 0; the first is held at 1, the
    // end of the curve.
    m_Particles.velocity[0] = Vector3f(15, 0, 0);
    m_Particles.velocity[1] = Vector3f(0, 3, 0);
    m_Particles.moduleVelocity[1] = Vector3f(0, 2, 0);
    float bySpeedSizes[3] = {1, 1, 1};
    bySpeed.Apply(m_Particles, bySpeedSizes, 0, 3);
    EXPECT_NEAR(bySpeedSizes[0], 1.0f, 1e-5f);
    EXPECT_NEAR(bySpeedSizes[1], 0.5f, 1e-5f) << "own plus module velocity";
    EXPECT_NEAR(bySpeedSizes[2], 0.0f, 1e-5f);
}

TEST_F(ParticleBehaviourTest, RotationSpeedIsRebuiltEverySubStepAndTheMembersAdd)
{
    ParticleSystem& system = MakeSystem();
    // With emission off, the one particle from Emit is the only one, so index 0 stays the same
    // particle throughout, and its lifetime of 10 outlasts the test.
    system.GetEmissionModule().enabled = false;
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().startLifetime.SetScalar(10.0f);
    system.GetInitialModule().startRotation.SetScalar(0.0f);
    system.GetRotationModule().enabled = true;
    SetConstant(system.GetRotationModule().curve, 2.0f);
    system.Play();
    system.Emit(1);
    Frame(0.025f);
    ParticleArrays& p = system.GetParticles();
    ASSERT_TRUE(p.hasRotationSpeed);
    ASSERT_EQ(p.GetCount(), 1u);
    // Frame has already turned the particle, so only the difference over the next step is
    // compared: 2 * 0.025 = 0.05.
    const float before = p.rotation[0];
    system.UpdateNow(false, false, 0.025f);
    EXPECT_NEAR(p.rotation[0] - before, 0.05f, 1e-5f);
    EXPECT_EQ(p.rotationSpeed[0], 2.0f) << "not accumulated over sub-steps";

    // The speed is cleared once per sub-step and both modules then add to it, giving 2 + 1 = 3.
    // Without the clearing, the value would grow with each step.
    system.GetRotationBySpeedModule().enabled = true;
    SetConstant(system.GetRotationBySpeedModule().value, 1.0f);
    system.UpdateNow(false, false, 0.025f);
    EXPECT_EQ(p.rotationSpeed[0], 3.0f);
}

TEST_F(ParticleBehaviourTest, ForceFollowsItsSpaceAndItsRandomChoice)
{
    ForceModule force;
    SetConstant(force.x, 0.0f);
    // Local -y is world +x after the turn, because local y points along world -x. With a time step
    // of 1, the velocity gained equals the force.
    SetConstant(force.y, -9.81f);
    SetConstant(force.z, 0.0f);
    TurnAboutZ(m_ReadOnly, m_State);
    MakeParticles(m_Particles, 1, 1.0f, 0.5f);
    force.Update(m_ReadOnly, m_State, m_Particles, 0, 1, 1.0f);
    EXPECT_TRUE(Near(m_Particles.velocity[0], Vector3f(9.81f, 0, 0)));
    force.inWorldSpace = true;
    MakeParticles(m_Particles, 1, 1.0f, 0.5f);
    force.Update(m_ReadOnly, m_State, m_Particles, 0, 1, 1.0f);
    EXPECT_TRUE(Near(m_Particles.velocity[0], Vector3f(0, -9.81f, 0)));

    // Random between two constants: equal seeds, equal forces, unless drawn per frame.
    const Keyframe low[] = {Keyframe(0, -1), Keyframe(1, -1)};
    const Keyframe high[] = {Keyframe(0, 1), Keyframe(1, 1)};
    force.x.minCurve.Assign(low, low + 2);
    force.x.maxCurve.Assign(high, high + 2);
    force.x.minMaxState = kMinMaxRandomBetweenConstants;
    force.x.scalar = 1.0f;
    // The minimum and maximum keys were assigned by hand, so the fast forms have to be rebuilt
    // before the random choice is evaluated.
    force.x.hasFastForm = force.x.BuildFastForms();
    MakeParticles(m_Particles, 3, 1.0f, 0.5f);
    // Particles 0 and 1 now share a seed while particle 2 keeps seed 3. The force is still in
    // world space from above, so velocity x shows force.x directly.
    m_Particles.randomSeed[1] = m_Particles.randomSeed[0];
    force.Update(m_ReadOnly, m_State, m_Particles, 0, 3, 1.0f);
    EXPECT_EQ(m_Particles.velocity[0].x, m_Particles.velocity[1].x);
    EXPECT_NE(m_Particles.velocity[0].x, m_Particles.velocity[2].x);
    // Drawn per frame, the choice no longer depends on the particle's seed, so equal seeds stop
    // giving equal forces.
    force.randomizePerFrame = true;
    MakeParticles(m_Particles, 2, 1.0f, 0.5f);
    m_Particles.randomSeed[1] = m_Particles.randomSeed[0];
    force.Update(m_ReadOnly, m_State, m_Particles, 0, 2, 1.0f);
    EXPECT_NE(m_Particles.velocity[0].x, m_Particles.velocity[1].x);
}

// A wind zone whose settings the test writes directly. Its own force function returns zero, so the
// wind measured below can only come from the settings.
class TestWind final : public WindZone
{
public:
    WindZoneSettings settings;
    WindZoneList::Node node;
    // The list node points back at this object, so the object must stay in place for as long as
    // the node is linked.
    TestWind() { node.zone = this; }
    Vector4f ComputeWindForce(const AABB&) const override { return Vector4f(0, 0, 0, 0); }
    WindZoneSettings GetSettings() const override { return settings; }
};

TEST_F(ParticleBehaviourTest, WindFollowsTheMultiplierAndSphericalSourcesNeedTheBounds)
{
    TestWind directional;
    directional.settings.mode = 0;
    directional.settings.main = 2.0f;
    // The zone's z axis points along world x, and that is the direction the wind blows. Main 2
    // times step 0.5 is 1, so the velocity gained equals the multiplier.
    directional.settings.localToWorld.SetPositionAndOrthoNormalBasis(Vector3f(5, 5, 5), Vector3f(0, 0, -1),
                                                                     Vector3f(0, 1, 0), Vector3f(1, 0, 0));
    GetWindZones().PushBack(directional.node);
    ExternalForcesModule wind;
    wind.GatherWindSources(m_ReadOnly, m_State);
    ASSERT_EQ(m_State.windSources.size(), 1u);
    const float multipliers[] = {1.0f, 0.0f, -1.0f};
    for (float multiplier : multipliers)
    {
        wind.multiplier = multiplier;
        MakeParticles(m_Particles, 2, 1.0f, 0.0f);
        wind.Update(m_ReadOnly, m_State, m_Particles, 0, 2, 0.5f);
        EXPECT_TRUE(Near(m_Particles.velocity[1], Vector3f(multiplier, 0, 0)));
    }
    // The list outlives this test's local zones, so each node has to be unlinked before its zone
    // goes out of scope.
    GetWindZones().Remove(directional.node);

    TestWind spherical;
    spherical.settings.mode = 1;
    spherical.settings.main = 1.0f;
    spherical.settings.radius = 10.0f;
    spherical.settings.localToWorld.SetPosition(Vector3f(20, 0, 0));
    GetWindZones().PushBack(spherical.node);
    wind.multiplier = 1.0f;
    wind.GatherWindSources(m_ReadOnly, m_State);
    // The sphere around x = 20 with radius 10 begins at x = 10, while these bounds end at 1. The
    // particle at 15 lies inside the sphere, yet the source is skipped because the test is made on
    // the bounds.
    m_State.boundsMin = Vector3f(-1, -1, -1);
    m_State.boundsMax = Vector3f(1, 1, 1);
    MakeParticles(m_Particles, 1, 1.0f, 0.0f);
    m_Particles.position[0] = Vector3f(15, 0, 0);
    wind.Update(m_ReadOnly, m_State, m_Particles, 0, 1, 1.0f);
    EXPECT_TRUE(Near(m_Particles.velocity[0], Vector3f(0, 0, 0)));
    // Bounds reaching x = 15 overlap the sphere, so the same particle now feels the wind. It is 5
    // from the centre, which gives 1 - 0.25 = 0.75.
    m_State.boundsMax = Vector3f(15, 1, 1);
    wind.Update(m_ReadOnly, m_State, m_Particles, 0, 1, 1.0f);
    EXPECT_TRUE(Near(m_Particles.velocity[0], Vector3f(0.75f, 0, 0))) << "1 - (5 / 10)^2 towards the centre";
    GetWindZones().Remove(spherical.node);
    ExternalForcesModule::ReleaseWindSources(m_State);
    EXPECT_TRUE(m_State.windSources.empty());
}

TEST_F(ParticleBehaviourTest, SpeedLimitsDampenTheExcess)
{
    ClampVelocityModule clamp;
    SetConstant(clamp.magnitude, 5.0f);
    MakeParticles(m_Particles, 2, 1.0f, 0.0f);
    m_Particles.velocity[0] = Vector3f(8, 0, 0);
    m_Particles.velocity[1] = Vector3f(0, 4, 0);
    // Module velocity counts towards the speed but is not changed itself, so the own velocity has
    // to give up the whole excess of 2.
    m_Particles.moduleVelocity[1] = Vector3f(0, 3, 0);
    clamp.Update(m_ReadOnly, m_State, m_Particles, 0, 2);
    EXPECT_TRUE(Near(m_Particles.velocity[0], Vector3f(5, 0, 0)));
    EXPECT_TRUE(Near(m_Particles.velocity[1], Vector3f(0, 2, 0))) << "the total 7 becomes 5";

    // Dampen is the share of the excess removed per call: 8 loses half of 3 and becomes 6.5, then
    // loses half of 1.5 and becomes 5.75.
    clamp.dampen = 0.5f;
    m_Particles.velocity[0] = Vector3f(8, 0, 0);
    clamp.Update(m_ReadOnly, m_State, m_Particles, 0, 1);
    EXPECT_TRUE(Near(m_Particles.velocity[0], Vector3f(6.5f, 0, 0)));
    clamp.Update(m_ReadOnly, m_State, m_Particles, 0, 1);
    EXPECT_TRUE(Near(m_Particles.velocity[0], Vector3f(5.75f, 0, 0)));

    clamp.dampen = 1.0f;
    // A particle at rest has no direction to scale, and it has to stay at zero instead of turning
    // into NaN.
    m_Particles.velocity[0] = Vector3f(0, 0, 0);
    clamp.Update(m_ReadOnly, m_State, m_Particles, 0, 1);
    EXPECT_TRUE(Near(m_Particles.velocity[0], Vector3f(0, 0, 0)));

    clamp.separateAxis = true;
    SetConstant(clamp.x, 1.0f);
    SetConstant(clamp.y, 1.0f);
    SetConstant(clamp.z, 1.0f);
    // Each axis is limited by size and keeps its sign: -3 becomes -1, 0.5 is under the limit and
    // stays, 2 becomes 1.
    m_Particles.velocity[0] = Vector3f(-3, 0.5f, 2);
    clamp.Update(m_ReadOnly, m_State, m_Particles, 0, 1);
    EXPECT_TRUE(Near(m_Particles.velocity[0], Vector3f(-1, 0.5f, 1)));

    // Local limits on a turned world-space system: world y is local x.
    TurnAboutZ(m_ReadOnly, m_State);
    SetConstant(clamp.x, 2.0f);
    SetConstant(clamp.y, 100.0f);
    SetConstant(clamp.z, 100.0f);
    // World y is local x here, so the limit of 2 applies. Limits taken in world space would use
    // 100 for y and leave the 5 untouched.
    m_Particles.velocity[0] = Vector3f(0, 5, 0);
    clamp.Update(m_ReadOnly, m_State, m_Particles, 0, 1);
    EXPECT_TRUE(Near(m_Particles.velocity[0], Vector3f(0, 2, 0)));

    // Values out of range are pulled back only when CheckConsistency runs: a negative limit to 0,
    // a dampen above 1 to 1.
    clamp.magnitude.scalar = -1.0f;
    clamp.dampen = 1.5f;
    clamp.CheckConsistency();
    EXPECT_EQ(clamp.magnitude.scalar, 0.0f);
    EXPECT_EQ(clamp.dampen, 1.0f);
}

TEST_F(ParticleBehaviourTest, VelocityOverLifetimeWritesTheModuleVelocityInItsSpace)
{
    VelocityModule velocity;
    SetConstant(velocity.x, 0.0f);
    SetConstant(velocity.y, 1.0f);
    SetConstant(velocity.z, 0.0f);
    TurnAboutZ(m_ReadOnly, m_State);
    MakeParticles(m_Particles, 1, 1.0f, 0.0f);
    velocity.Update(m_ReadOnly, m_State, m_Particles, 0, 1);
    // Local y with speed 1 points along world -x after the turn, so the result is written in the
    // space the particles are simulated in.
    EXPECT_TRUE(Near(m_Particles.moduleVelocity[0], Vector3f(-1, 0, 0)));
    EXPECT_TRUE(Near(m_Particles.velocity[0], Vector3f(0, 0, 0))) << "the own velocity is untouched";

    m_ReadOnly.moveWithTransform = true;
    m_State.localToWorld = Matrix4x4f();
    SetLinear(velocity.y, 0.0f, 2.0f);
    // At half life the line from 0 to 2 gives 1.
    MakeParticles(m_Particles, 1, 4.0f, 2.0f);
    velocity.Update(m_ReadOnly, m_State, m_Particles, 0, 1);
    EXPECT_NEAR(m_Particles.moduleVelocity[0].y, 1.0f, 1e-5f);
    MakeParticles(m_Particles, 1, 4.0f, 2.0f);
    // The procedural form moves the position straight to where the particle would be at its age.
    // The integral of 2t up to 0.5 is 0.25, and times lifetime 4 that is 1. The particles are made
    // anew so that the position starts at 0.
    velocity.UpdateProcedural(m_ReadOnly, m_State, m_Particles);
    EXPECT_NEAR(m_Particles.position[0].y, 4.0f * 0.25f, 1e-4f) << "startLifetime x 0.25 at half life";
}

TEST_F(ParticleBehaviourTest, SheetFramesRepeatWholeCyclesAndStayInTheirRow)
{
    UVModule uv;
    uv.cycles = 2.7f;
    SetLinear(uv.frameOverTime, 0.0f, 1.0f);
    // CheckConsistency cuts 2.7 down to 2 whole cycles. At age 0.75 the sheet has run 0.75 * 2 =
    // 1.5 times, and the fraction 0.5 is the frame.
    uv.CheckConsistency();
    EXPECT_EQ(uv.cycles, 2.0f);
    MakeParticles(m_Particles, 1, 1.0f, 0.75f);
    float frame = -1.0f;
    uv.UpdateFrames(m_Particles, &frame, 0, 1);
    EXPECT_NEAR(frame, 0.5f, 1e-5f);

    // The frame is a fraction of the whole sheet, so with two rows, row 1 covers 0.5 up to but not
    // including 1. Random rows are off so that rowIndex decides.
    UVModule row;
    row.tilesX = 4;
    row.tilesY = 2;
    row.animationType = 1;
    row.rowIndex = 1;
    row.randomRow = false;
    SetLinear(row.frameOverTime, 0.0f, 1.0f);
    row.CheckConsistency();
    float frames[20];
    for (int i = 0; i < 20; ++i)
    {
        // The ages run from 0 to 0.95 of the lifetime, so the bounds are checked across the row
        // and not just at its start.
        MakeParticles(m_Particles, 1, 1.0f, static_cast<float>(i) / 20.0f);
        row.UpdateFrames(m_Particles, frames + i, 0, 1);
        EXPECT_GE(frames[i], 0.5f);
        EXPECT_LT(frames[i], 1.0f);
    }
    // The bounds alone would also hold for a frame that never moves, so this makes sure it
    // advances with age.
    EXPECT_LT(frames[1], frames[10]);
}
}  // namespace
