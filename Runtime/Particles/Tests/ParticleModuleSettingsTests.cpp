// The settings of the modules whose behaviour comes later: they load with their clamps and save
// unchanged.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"

using namespace particletests;

namespace
{
// Sends module settings from one particle system to another with CopyStoredFields and reads them
// back from the second. The tests follow the same path: set fields on a source, make a fresh
// system, copy, then check the copy. One test starts from values out of range and expects
// corrected ones, while the other starts from ordinary values and expects them back as they were.
class ParticleModuleSettingsTest : public ParticleTest
{
};

TEST_F(ParticleModuleSettingsTest, LoadingClampsTheModulesSettings)
{
    ParticleSystem& source = MakeSystem();
    // Equal ends leave an empty range, and the modules open it differently: 5 and 5 load as 4.999
    // and 5 for colour by speed, but as 5 and 5.001 for rotation by speed.
    source.GetColorBySpeedModule().rangeX = 5.0f;
    source.GetColorBySpeedModule().rangeY = 5.0f;
    // A comparison with NaN is false, so the less-than check on the loaded range also fails if NaN
    // survives at either end.
    source.GetSizeBySpeedModule().rangeX = NAN;
    source.GetRotationBySpeedModule().rangeX = 5.0f;
    source.GetRotationBySpeedModule().rangeY = 5.0f;
    UVModule& uv = source.GetUVModule();
    uv.tilesY = 2;
    // With two rows the valid indices are 0 and 1, so row 5 loads as 1. The 2.7 cycles below load
    // as 2, cut down to a whole number and not rounded to 3.
    uv.rowIndex = 5;
    uv.cycles = 2.7f;
    uv.animationType = 9;
    uv.frameOverTime.scalar = 3.0f;
    CollisionModule& collision = source.GetCollisionModule();
    collision.dampen = 2.0f;
    collision.bounce = -1.0f;
    // NaN loads as 0 here, and the zero radius below is raised to 0.01.
    collision.energyLossOnCollision = NAN;
    collision.particleRadius = 0.0f;
    source.GetClampVelocityModule().dampen = 4.0f;

    ParticleSystem& loaded = MakeSystem();
    CopyStoredFields(source, loaded);
    EXPECT_FLOAT_EQ(loaded.GetColorBySpeedModule().rangeX, 4.999f) << "the lower end moves down";
    EXPECT_EQ(loaded.GetColorBySpeedModule().rangeY, 5.0f);
    EXPECT_LT(loaded.GetSizeBySpeedModule().rangeX, loaded.GetSizeBySpeedModule().rangeY);
    EXPECT_EQ(loaded.GetRotationBySpeedModule().rangeX, 5.0f);
    EXPECT_FLOAT_EQ(loaded.GetRotationBySpeedModule().rangeY, 5.001f) << "the upper end moves up";
    EXPECT_EQ(loaded.GetUVModule().rowIndex, 1);
    EXPECT_EQ(loaded.GetUVModule().cycles, 2.0f);
    EXPECT_EQ(loaded.GetUVModule().animationType, 1);
    EXPECT_EQ(loaded.GetUVModule().frameOverTime.scalar, 1.0f);
    EXPECT_EQ(loaded.GetCollisionModule().dampen, 1.0f);
    EXPECT_EQ(loaded.GetCollisionModule().bounce, 0.0f);
    EXPECT_EQ(loaded.GetCollisionModule().energyLossOnCollision, 0.0f);
    EXPECT_FLOAT_EQ(loaded.GetCollisionModule().particleRadius, 0.01f);
    EXPECT_EQ(loaded.GetClampVelocityModule().dampen, 1.0f);
}

TEST_F(ParticleModuleSettingsTest, SettingsRoundTripAndSheetTilesReachTheRenderer)
{
    ParticleSystem& source = MakeSystem();
    source.GetSizeModule().enabled = true;
    source.GetSizeModule().curve.scalar = 0.25f;
    source.GetColorModule().gradient.maxColor = ColorRGBA32(9, 8, 7, 6);
    source.GetForceModule().randomizePerFrame = true;
    source.GetForceModule().y.scalar = -3.0f;
    source.GetExternalForcesModule().multiplier = 2.5f;
    source.GetVelocityModule().inWorldSpace = true;
    source.GetClampVelocityModule().separateAxis = true;
    source.GetCollisionModule().collidesWith = 0x0F0Fu;
    source.GetCollisionModule().quality = 2;
    source.GetCollisionModule().collisionMessages = true;
    // A bare number, not an ID taken from an object, so this checks the stored value and resolves
    // no target.
    source.GetSubModule().targets[4] = 1234;
    source.GetUVModule().enabled = true;
    source.GetUVModule().tilesX = 4;
    source.GetUVModule().tilesY = 2;
    source.GetEmissionModule().burstCount = 1;

    ParticleSystem& loaded = MakeSystem();
    CopyStoredFields(source, loaded);
    EXPECT_TRUE(loaded.GetSizeModule().enabled);
    EXPECT_EQ(loaded.GetSizeModule().curve.scalar, 0.25f);
    EXPECT_EQ(loaded.GetColorModule().gradient.maxColor, ColorRGBA32(9, 8, 7, 6));
    EXPECT_TRUE(loaded.GetForceModule().randomizePerFrame);
    EXPECT_EQ(loaded.GetForceModule().y.scalar, -3.0f);
    EXPECT_EQ(loaded.GetExternalForcesModule().multiplier, 2.5f);
    EXPECT_TRUE(loaded.GetVelocityModule().inWorldSpace);
    EXPECT_TRUE(loaded.GetClampVelocityModule().separateAxis);
    EXPECT_EQ(loaded.GetCollisionModule().collidesWith, 0x0F0Fu);
    EXPECT_EQ(loaded.GetCollisionModule().quality, 2);
    EXPECT_TRUE(loaded.GetCollisionModule().collisionMessages);
    EXPECT_EQ(loaded.GetSubModule().targets[4], 1234);
    EXPECT_EQ(loaded.GetEmissionModule().burstCount, 1);
    // The tiles are read through GetUVTiles, not from the module's fields. Starting from 0 means
    // the 4 and 2 must come from that call.
    int tilesX = 0, tilesY = 0;
    loaded.GetUVTiles(tilesX, tilesY);
    EXPECT_EQ(tilesX, 4);
    EXPECT_EQ(tilesY, 2);
}
}  // namespace
