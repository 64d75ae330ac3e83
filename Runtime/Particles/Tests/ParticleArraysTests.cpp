/*
 * Checks that the parallel per-particle arrays stay in step when particles are killed, swapped,
 * copied or resized. Most tests first number the particles, so that a value found at the wrong
 * index reveals which particle it came from. The remaining checks cover storage: what a resize
 * keeps, how optional arrays are filled when they are switched on, and when a view on an external
 * block changes to memory of its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Particles/ParticleArrays.h"

namespace
{
// Writes the index into each listed array, so an array left out of a move shows up as a mismatch.
// The colour holds it in 8 bits, so counts must stay within 256 to remain distinct.
void FillNumbered(ParticleArrays& particles, size_t count)
{
    particles.Resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const float v = static_cast<float>(i);
        particles.position[i] = Vector3f(v, 0, 0);
        particles.velocity[i] = Vector3f(0, v, 0);
        particles.moduleVelocity[i] = Vector3f(0, 0, v);
        particles.rotation[i] = v;
        particles.size[i] = v;
        particles.color[i] = ColorRGBA32(uint8_t(i), 0, 0, 0);
        particles.randomSeed[i] = static_cast<uint32_t>(i);
        particles.remainingLifetime[i] = v;
        particles.startLifetime[i] = v;
    }
}
}  // namespace

TEST(ParticleArrays, KillingMovesTheLastParticleIntoTheGap)
{
    ParticleArrays particles;
    FillNumbered(particles, 5);
    size_t count = 5;
    // KillParticle lowers count from 5 to 4 but leaves the arrays at their old size, so the caller
    // has to resize. Particle 4 fills slot 2, which gives the order 0, 1, 4, 3.
    KillParticle(particles, 2, count);
    particles.Resize(count);
    ASSERT_EQ(particles.GetCount(), 4u);
    const uint32_t expected[] = {0, 1, 4, 3};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(particles.randomSeed[i], expected[i]);
        EXPECT_EQ(particles.position[i].x, static_cast<float>(expected[i]));
        EXPECT_EQ(particles.startLifetime[i], static_cast<float>(expected[i]));
        EXPECT_EQ(particles.color[i].r, expected[i]);
    }
}

TEST(ParticleArrays, ResizeToZeroKeepsStorageAndValues)
{
    ParticleArrays particles;
    FillNumbered(particles, 6);
    // The same address after shrinking to 0 and growing back proves that nothing was reallocated,
    // and size[5] that nothing was refilled.
    const Vector3f* storage = particles.position.data();
    particles.Resize(0);
    EXPECT_EQ(particles.GetCount(), 0u);
    EXPECT_EQ(particles.position.capacity(), 6u);
    particles.Resize(6);
    EXPECT_EQ(particles.position.data(), storage);
    EXPECT_EQ(particles.size[5], 5.0f);
}

TEST(ParticleArrays, OptionalArraysStartFilledAndKeepTheirOldValues)
{
    ParticleArrays particles;
    FillNumbered(particles, 5);
    particles.EnableRotationAxis();
    particles.EnableRotationSpeed();
    ASSERT_EQ(particles.rotationAxis.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(particles.rotationAxis[i].y, 1.0f);
        EXPECT_EQ(particles.rotationAxis[i].x + particles.rotationAxis[i].z, 0.0f);
        EXPECT_EQ(particles.rotationSpeed[i], 0.0f);
    }

    particles.SetSubEmitAccumulatorCount(1);
    // A marker in the first accumulator shows that adding a second one fills only the new array.
    particles.subEmitAccumulator[0][3] = 7.0f;
    particles.SetSubEmitAccumulatorCount(2);
    EXPECT_EQ(particles.subEmitAccumulator[0][3], 7.0f);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(particles.subEmitAccumulator[1][i], 0.0f);
    particles.Resize(7);
    EXPECT_EQ(particles.rotationAxis.size(), 7u);
    EXPECT_EQ(particles.subEmitAccumulator[1].size(), 7u);
}

TEST(ParticleArrays, SwitchingCollisionEventsOffTwiceClearsOnce)
{
    ParticleArrays particles;
    particles.SetCollisionEventsEnabled(true);
    particles.collisionEvents[0].push_back(ParticleCollisionEvent());
    particles.SetCollisionEventsEnabled(false);
    EXPECT_TRUE(particles.collisionEvents[0].empty());
    // This event is pushed while the events are already off. It survives the next call because the
    // lists are cleared only on the change from on to off.
    particles.collisionEvents[1].push_back(ParticleCollisionEvent());
    particles.SetCollisionEventsEnabled(false);
    EXPECT_EQ(particles.collisionEvents[1].size(), 1u);
    EXPECT_FALSE(particles.GetCollisionEventsEnabled());
}

TEST(ParticleArrays, ExternalViewCopiesOutWhenItGrowsAndSwapMovesEveryArray)
{
    ParticleArrays source;
    FillNumbered(source, 3);
    // Room for three particles with all optional arrays, counted in floats, hence the division by
    // 4.
    std::vector<float> block(ParticleArrays::MaxBytesPerParticle() / 4 * 3);
    ParticleArrays view;
    view.AssignExternal(block.data(), 3);
    view.CopyRange(source, 0, false, false);
    EXPECT_EQ(block[0], 0.0f);
    EXPECT_EQ(block[3], 1.0f);  // the second position's x
    EXPECT_FALSE(view.position.owns());

    view.Swap(0, 2);
    EXPECT_EQ(view.position[0].x, 2.0f);
    EXPECT_EQ(view.randomSeed[0], 2u);
    EXPECT_EQ(view.velocity[2].y, 0.0f);

    // Five particles no longer fit the block of three, so the view moves to owned memory and takes
    // its values along. The 2 in block[0] comes from the swap, which wrote through to the block.
    view.Resize(5);
    EXPECT_TRUE(view.position.owns());
    EXPECT_EQ(view.position[0].x, 2.0f);
    EXPECT_EQ(block[0], 2.0f);  // the block kept what it held
}
