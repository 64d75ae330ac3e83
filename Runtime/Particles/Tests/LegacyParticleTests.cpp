// The legacy emitter, animator and renderer: emission counts, placement, ageing and colour, the
// random sequences restarted by a level load, and the quads the renderer builds.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/ParticleAnimator.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"

using namespace particletests;

namespace
{
// Fixture that fires the level-load callback before each test, which restarts the random
// sequences, so a test does not depend on the draws of the ones before it.
class LegacyParticleTest : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        GetGlobalCallbacks().levelLoaded.Invoke();
    }

    // An emitter on its own game object with the given extra components.
    EllipsoidParticleEmitter& MakeEmitter(std::vector<std::string> extra = {})
    {
        std::vector<std::string> names = {"Transform", "EllipsoidParticleEmitter"};
        names.insert(names.end(), extra.begin(), extra.end());
        std::vector<const char*> raw;
        // The pointers refer to the strings in names, which must not change again while raw is in
        // use.
        for (const std::string& name : names)
            raw.push_back(name.c_str());
        GameObject& gameObject = CreateGameObjectWithComponents("Legacy", {});
        for (const char* name : raw)
            AddComponent(gameObject, Object::StringToClassID(name), nullptr, nullptr);
        m_Objects.push_back(&gameObject);
        auto& emitter = *static_cast<EllipsoidParticleEmitter*>(
            gameObject.QueryComponentExactClass(kEllipsoidParticleEmitterClassID));
        // Awoken by hand after the last component was added, so the whole set is present by then.
        emitter.AwakeFromLoad(kDefaultAwakeFromLoad);
        return emitter;
    }
    // Finds a component on the same game object. The result is not checked for null, so the class
    // must have been among the extras given to MakeEmitter.
    template <class T>
    static T& Get(Component& any, int classID)
    {
        return *static_cast<T*>(any.GetGameObject().QueryComponentDerivedFrom(classID));
    }
    static Transform& TransformOf(Component& component)
    {
        return *static_cast<Transform*>(component.GetGameObject().QueryTransform());
    }
};

// A rate of 2.5 over 0.1 s is a quarter of a particle per frame, so one appears on every fourth
// frame.
TEST_F(LegacyParticleTest, RateCarriesItsRemainderAndTinyFramesDoNothing)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.minEmission = emitter.maxEmission = 2.5f;
    std::vector<size_t> perFrame;
    size_t before = 0;
    for (int frame = 0; frame < 8; ++frame)
    {
        ParticleEmitter::UpdateAllEmitters(0.1f);
        perFrame.push_back(emitter.GetParticles().size() - before);
        before = emitter.GetParticles().size();
    }
    EXPECT_EQ(perFrame, (std::vector<size_t>{0, 0, 0, 1, 0, 0, 0, 1}));
    // After eight frames the remainder is back at about 0. The three full frames that follow bring
    // it to 0.75, still short of a third particle.
    ParticleEmitter::UpdateAllEmitters(0.00009f);
    ParticleEmitter::UpdateAllEmitters(0.1f);
    ParticleEmitter::UpdateAllEmitters(0.1f);
    ParticleEmitter::UpdateAllEmitters(0.1f);
    EXPECT_EQ(emitter.GetParticles().size(), 2u) << "the short frame added nothing to the remainder";
}

// The animator is added because it takes energy off the particles. They start with 0.5 + 0.1 +
// 0.001 = 0.601, so some is left after four frames of 0.1 and none after seven.
TEST_F(LegacyParticleTest, OneShotEmitsOnceUntilAllAreDeadAndTheCapacityIsBounded)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter({"ParticleAnimator"});
    emitter.oneShot = true;
    emitter.minEmission = 10.0f;
    emitter.maxEmission = 20.0f;
    emitter.minEnergy = emitter.maxEnergy = 0.5f;
    ParticleEmitter::UpdateAllEmitters(0.1f);
    const size_t burst = emitter.GetParticles().size();
    EXPECT_GE(burst, 10u);
    EXPECT_LE(burst, 20u);
    for (int frame = 0; frame < 3; ++frame)
        ParticleEmitter::UpdateAllEmitters(0.1f);
    EXPECT_EQ(emitter.GetParticles().size(), burst) << "nothing more while any is alive";
    for (int frame = 0; frame < 3; ++frame)
        ParticleEmitter::UpdateAllEmitters(0.1f);
    // The one-shot emitter must show an empty frame here before the next update may start another
    // burst.
    EXPECT_EQ(emitter.GetParticles().size(), 0u);
    ParticleEmitter::UpdateAllEmitters(0.1f);
    EXPECT_GE(emitter.GetParticles().size(), 10u) << "a new burst once all died";

    EllipsoidParticleEmitter& huge = MakeEmitter();
    // Asks for 100000 particles in one second, far past the limit, so the size stops at 16250 and
    // a second update adds nothing.
    huge.minEmission = huge.maxEmission = 100000.0f;
    huge.minEnergy = huge.maxEnergy = 1.0f;
    ParticleEmitter::UpdateAllEmitters(1.0f);
    EXPECT_EQ(huge.GetParticles().capacity(), 16251u);
    EXPECT_EQ(huge.GetParticles().size(), 16250u);
    ParticleEmitter::UpdateAllEmitters(1.0f);
    EXPECT_EQ(huge.GetParticles().size(), 16250u);
}

// The emission rate is left at its default, and 0.2 s of it yields the ten particles expected
// here.
TEST_F(LegacyParticleTest, NewParticlesAreWhiteWithAFrameOfExtraEnergyAndSitOnTheEllipsoid)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.ellipsoid = Vector3f(1, 2, 3);
    // A minimum range of 1 leaves no room inside the surface, which is why the sum of squares
    // below must come out as 1.
    emitter.minEmitterRange = 1.0f;
    emitter.minEnergy = 1.0f;
    emitter.maxEnergy = 2.0f;
    ParticleEmitter::UpdateAllEmitters(0.2f);
    ASSERT_EQ(emitter.GetParticles().size(), 10u);
    for (const EmitterParticle& p : emitter.GetParticles())
    {
        EXPECT_EQ(p.color.AsUInt32(), 0xFFFFFFFFu);
        // The frame's 0.2 s and another 0.001 are added on top of the start energy.
        EXPECT_FLOAT_EQ(p.energy, p.startEnergy + 0.2f + 0.001f);
        const Vector3f o = p.position;
        // The squares of the radii 1, 2 and 3 are the divisors of the ellipsoid equation.
        EXPECT_NEAR(o.x * o.x + o.y * o.y / 4.0f + o.z * o.z / 9.0f, 1.0f, 1e-4f);
    }
}

TEST_F(LegacyParticleTest, AMovingWorldEmitterSpreadsAlongItsPathAndALocalOneDoesNot)
{
    for (bool world : {true, false})
    {
        EllipsoidParticleEmitter& emitter = MakeEmitter();
        emitter.useWorldSpace = world;
        emitter.ellipsoid = Vector3f(0, 0, 0);
        emitter.emitterVelocityScale = 0.5f;
        emitter.minEmission = emitter.maxEmission = 100.0f;
        // Gives the emitter a previous position to measure its movement from. The particles made
        // here are thrown away so that those checked below all come from the moving frame.
        ParticleEmitter::UpdateAllEmitters(0.1f);
        emitter.GetParticles().clear();
        TransformOf(emitter).SetPosition(Vector3f(10, 0, 0));
        ParticleEmitter::UpdateAllEmitters(0.1f);
        float lowest = 1e9f, highest = -1e9f;
        for (const EmitterParticle& p : emitter.GetParticles())
        {
            lowest = std::min(lowest, p.position.x);
            highest = std::max(highest, p.position.x);
            // Moving 10 units in 0.1 s is a speed of 100, and the velocity scale of 0.5 makes it
            // 50. In local space the particle takes none of it.
            EXPECT_NEAR(p.velocity.x, world ? 0.5f * 100.0f : 0.0f, 1e-3f);
        }
        if (world)
        {
            // The path runs from x = 0 to 10, so bounds of 2 and 8 ask for particles near both
            // ends without fixing their exact places.
            EXPECT_LT(lowest, 2.0f);
            EXPECT_GT(highest, 8.0f);
        }
        else
            EXPECT_EQ(lowest, highest) << "local particles start at the emitter's origin";
    }
}

TEST_F(LegacyParticleTest, ALevelLoadRestartsTheThreeSequences)
{
    auto run = [this]() {
        GetGlobalCallbacks().levelLoaded.Invoke();
        EllipsoidParticleEmitter& emitter = MakeEmitter({"ParticleAnimator"});
        // Unequal limits make the particle count random too, so a differing sequence can show in
        // the length of the list as well as in its values.
        emitter.minEmission = 5.0f;
        emitter.maxEmission = 30.0f;
        emitter.rndVelocity = Vector3f(1, 1, 1);
        Get<ParticleAnimator>(emitter, kParticleAnimatorClassID).rndForce = Vector3f(3, 3, 3);
        for (int frame = 0; frame < 5; ++frame)
            ParticleEmitter::UpdateAllEmitters(0.05f);
        std::vector<float> values;
        for (const EmitterParticle& p : emitter.GetParticles())
            values.insert(values.end(), {p.position.x, p.position.y, p.velocity.z, p.size});
        return values;
    };
    const std::vector<float> first = run();
    // UpdateAllEmitters would go on updating the first run's emitter, whose draws would shift the
    // sequences the second run compares.
    DestroyObjects();
    const std::vector<float> second = run();
    // Two empty lists would compare equal, so the match below means something only if particles
    // were emitted.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST_F(LegacyParticleTest, TheAnimatorDampsGrowsAndRemovesAtZeroEnergy)
{
    ParticleAnimator& animator = Get<ParticleAnimator>(MakeEmitter({"ParticleAnimator"}), kParticleAnimatorClassID);
    animator.doesAnimateColor = false;
    EmitterFrameInfo info;
    EmitterParticleArray particles(3);
    for (EmitterParticle& p : particles)
    {
        p.velocity = Vector3f(2, 0, 0);
        p.size = 1.0f;
        p.energy = p.startEnergy = 5.0f;
    }
    // 0.5 of energy less a step of 0.5 leaves exactly 0, the edge at which a particle is removed.
    // The other two have plenty left.
    particles[2].energy = 0.5f;
    animator.sizeGrow = 1.0f;
    animator.UpdateParticles(particles, info, 0.5f);
    ASSERT_EQ(particles.size(), 2u) << "energy exactly 0 goes";
    EXPECT_FLOAT_EQ(particles[0].velocity.x, 2.0f) << "damping 1 keeps the velocity";
    animator.UpdateParticles(particles, info, 0.5f);
    // Growth depends on elapsed time, not on the number of steps: two half seconds give 2, where
    // multiplying by 1.5 twice would give 2.25.
    EXPECT_NEAR(particles[0].size, 2.0f, 1e-5f) << "doubled after a second";

    animator.damping = 0.0f;
    animator.UpdateParticles(particles, info, 0.1f);
    EXPECT_EQ(particles[0].velocity.x, 0.0f);

    ParticleAnimator& loaded = Get<ParticleAnimator>(MakeEmitter({"ParticleAnimator"}), kParticleAnimatorClassID);
    // The limit applies when stored fields are read in, not on assignment, so the copy ends at 1
    // although 2 was set on the source.
    animator.damping = 2.0f;
    CopyStoredFields(animator, loaded);
    EXPECT_EQ(loaded.damping, 1.0f);
}

// Walks through the conditions with hand-made frame infos: emission must be off, and either the
// emitter has emitted at some time or the animator has seen particles itself.
TEST_F(LegacyParticleTest, AutodestructWaitsForEmissionToBeSwitchedOffAfterEmitting)
{
    ParticleAnimator& animator = Get<ParticleAnimator>(MakeEmitter({"ParticleAnimator"}), kParticleAnimatorClassID);
    animator.SetAutodestruct(true);
    EmitterFrameInfo info;
    info.everEmitted = true;
    info.emit = true;
    EXPECT_FALSE(animator.ShouldAutodestruct(info)) << "emission on, nothing seen yet";
    info.emit = false;
    EXPECT_TRUE(animator.ShouldAutodestruct(info));
    info.everEmitted = false;
    EXPECT_FALSE(animator.ShouldAutodestruct(info));
    EmitterParticleArray one(1);
    one[0].energy = one[0].startEnergy = 1.0f;
    // The particle outlives this step, and passing it through UpdateParticles is what moves the
    // state on. After that everEmitted may be false and the answer is still yes.
    animator.UpdateParticles(one, info, 0.1f);
    EXPECT_EQ(animator.GetAutodestructState(), ParticleAnimator::kAutodestructSeenParticles);
    EXPECT_TRUE(animator.ShouldAutodestruct(info)) << "particles were seen";
}

// Uses one renderer for both cases, so the change to renderable comes from the ten or so particles
// emitted in the second update.
TEST_F(LegacyParticleTest, TheRendererIsVisibleOnlyWithParticles)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter({"ParticleRenderer"});
    auto& renderer = Get<ParticleRenderer>(emitter, kParticleRendererClassID);
    emitter.minEmission = emitter.maxEmission = 0.0f;
    ParticleEmitter::UpdateAllEmitters(0.1f);
    EXPECT_FALSE(renderer.IsRenderable());
    emitter.minEmission = emitter.maxEmission = 100.0f;
    ParticleEmitter::UpdateAllEmitters(0.1f);
    EXPECT_TRUE(renderer.IsRenderable());
    EXPECT_TRUE(renderer.IsPendingRegistration());
}

// Starts each write from four fresh vertices, so a check cannot pass on corners left by the
// previous quad. The pointer refers to the caller's vector and holds until that is resized.
LegacyQuadVertex* Quad(std::vector<LegacyQuadVertex>& out)
{
    out.assign(4, LegacyQuadVertex());
    return out.data();
}

TEST_F(LegacyParticleTest, QuadsFollowTheSizeLimitTheSheetAndTheStretchModes)
{
    EmitterParticle p;
    p.position = Vector3f(0, 0, -10);
    p.size = 100.0f;
    p.energy = p.startEnergy = 1.0f;
    p.color = ColorRGBA32(255, 255, 255, 255);
    LegacyQuadSettings s;
    // A view 8 wide at the far plane 40 away: 2 wide at depth 10, a quarter of that at most.
    s.sizeSlope = -(8.0f * 0.25f) / 40.0f;
    std::vector<LegacyQuadVertex> out;
    WriteLegacyQuads(s, &p, 1, Quad(out));
    // The slope is -2 / 40 = -0.05, and at z = -10 that allows a width of 0.5, so the size of 100
    // is cut to it.
    EXPECT_NEAR(out[1].position.x - out[0].position.x, 0.5f, 1e-5f);

    // A 2 x 2 sheet: frames 0 to 3 over the life, from the top-left cell.
    ParticleRenderer& renderer =
        Get<ParticleRenderer>(MakeEmitter({"ParticleRenderer"}), kParticleRendererClassID);
    renderer.tilesX = renderer.tilesY = 2;
    renderer.BuildUVFrames();
    ASSERT_EQ(renderer.GetFrameCount(), 4);
    s.frameCount = 4;
    // The settings only point at the renderer's frames, so these must not be rebuilt while s is
    // still using them.
    s.frames = renderer.GetFrame(0);
    const float expectedCorner[4][2] = {{0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}};
    for (int quarter = 0; quarter < 4; ++quarter)
    {
        // Picks the middle of each quarter of the life, with energies 0.875, 0.625, 0.375 and
        // 0.125, to stay clear of rounding at the frame borders. Vertex 3 carries the lower-left
        // corner of the cell, hence (0, 0.5) for the top-left one.
        p.energy = 1.0f - (static_cast<float>(quarter) + 0.5f) / 4.0f;
        WriteLegacyQuads(s, &p, 1, Quad(out));
        EXPECT_FLOAT_EQ(out[3].uv[0], expectedCorner[quarter][0]) << quarter;
        EXPECT_FLOAT_EQ(out[3].uv[1], expectedCorner[quarter][1]) << quarter;
    }

    // Turns the sheet off and replaces the depth-dependent size limit with a huge constant one, so
    // the stretch checks see the plain size of 2.
    s.frameCount = 0;
    s.sizeSlope = 0.0f;
    s.sizeBase = 1e9f;
    p.size = 2.0f;
    // No velocity or stretch length has been set, so the quad has no extent along its stretch axis
    // and keeps just the width of 2.
    s.mode = kLegacyStretched;
    WriteLegacyQuads(s, &p, 1, Quad(out));
    EXPECT_EQ(out[0].position, out[1].position) << "a line: both ends coincide";
    EXPECT_NEAR(Magnitude(out[0].position - out[3].position), 2.0f, 1e-5f);
    s.mode = kLegacyStretchedBackward;
    WriteLegacyQuads(s, &p, 1, Quad(out));
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(out[k].position, out[0].position) << "a point";
    // This mode value gives a quad with its corners at the origin, although the particle itself is
    // at z = -10.
    s.mode = 7;
    WriteLegacyQuads(s, &p, 1, Quad(out));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(out[k].position, Vector3f(0, 0, 0));
}

TEST_F(LegacyParticleTest, DepthSortingIsStableFarToNearAndCheapWhenNearlySorted)
{
    const size_t n = 200;
    std::vector<EmitterParticle> particles(n);
    std::vector<float> depths(n);
    for (size_t i = 0; i < n; ++i)
    {
        depths[i] = -static_cast<float>(i / 2);  // reversed, equal pairs
        // The size records the original index, so the check after sorting can tell whether
        // particles of equal depth changed places.
        particles[i].size = static_cast<float>(i);
    }
    SortLegacyParticlesByDepth(particles.data(), depths.data(), n);
    for (size_t i = 1; i < n; ++i)
    {
        // Lower values come first, and as views look along negative z, those are the farthest
        // particles. The input runs from 0 down to -99, so the sort has to reverse it pair by
        // pair.
        ASSERT_LE(depths[i - 1], depths[i]);
        if (depths[i - 1] == depths[i])
        {
            EXPECT_LT(particles[i - 1].size, particles[i].size) << "equal depths keep their order";
        }
    }
    // One pair out of place is put right in place.
    std::swap(depths[10], depths[11]);
    std::swap(particles[10], particles[11]);
    SortLegacyParticlesByDepth(particles.data(), depths.data(), n);
    EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end()));
}
}  // namespace
