// Heightmap sampling, normals, patch errors and heights, and its physics
// height field description.

#include <cmath>
#include <limits>

#include "Platform/Physics3D/HeightField.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tests/TerrainTestEnvironment.h"
#include "TestSupport/Terrain/TerrainObjects.h"

namespace terraintest
{
namespace
{
using proceduralterrain::HeightShape;

class HeightmapTest : public TerrainTest
{
protected:
    // The reference points into the TerrainData passed to Keep, so it is good for as long as that
    // object lives.
    Heightmap& Make(const proceduralterrain::HeightmapData& data)
    {
        return Keep(CreateTerrainData(data))->GetHeightmap();
    }
};

TEST_F(HeightmapTest, SingleSamplesClampToTheGrid)
{
    // Level 1 has 33 x 33 samples with indices 0 to 32, so the 43 asked for below clamps to 32.
    Heightmap& heightmap = Make(MakeHeightmap(1, HeightShape::kRamp, 0, 32766, Vector3f(1, 33, 1)));
    EXPECT_EQ(heightmap.GetHeight(-5, 3), heightmap.GetHeight(0, 3));
    EXPECT_EQ(heightmap.GetHeight(33 + 10, 33 + 10), heightmap.GetHeight(32, 32));
    EXPECT_FLOAT_EQ(heightmap.GetHeight(32, 0), 33.0f) << "32766 is Scale.y high";
    // The width counts the 32 intervals between samples, not the 33 samples; y is Scale.y itself.
    EXPECT_EQ(heightmap.GetSize(), Vector3f(32, 33, 32));
}

TEST_F(HeightmapTest, InterpolationUsesTheTriangleOfItsSideOfTheDiagonal)
{
    // With Scale.y at 32766 a stored value equals its height, which lets the expected results be
    // written in raw sample values. Level 0 has 17 samples a side, hence 16 quads and a step of
    // 1/16.
    proceduralterrain::HeightmapData data = MakeHeightmap(0, HeightShape::kFlat, 0, 0, Vector3f(1, 32766, 1));
    // One quad: (0, 0) 0, (1, 0) 10, (0, 1) 40, (1, 1) 20.
    data.heights[0 * 17 + 0] = 0;
    data.heights[1 * 17 + 0] = 10;
    data.heights[0 * 17 + 1] = 40;
    data.heights[1 * 17 + 1] = 20;
    Heightmap& heightmap = Make(data);
    const float step = 1.0f / 16.0f;
    // Here tx > ty, so the path runs over (1, 0): h00 + tx (h10 - h00) + ty (h11 - h10) = 0 + 7.5
    // + 2.5 = 10.
    EXPECT_NEAR(heightmap.GetInterpolatedHeight(0.75f * step, 0.25f * step), 0.75f * 10 + 0.25f * 10, 1e-3f);
    // Here ty > tx, so the path runs over (0, 1): h00 + tx (h11 - h01) + ty (h01 - h00) = 0 - 5 +
    // 30 = 25.
    EXPECT_NEAR(heightmap.GetInterpolatedHeight(0.25f * step, 0.75f * step), 0.25f * -20 + 0.75f * 40, 1e-3f);
    // On the diagonal tx = ty: the second formula, h00 + t (h11 - h01) + t (h01 - h00).
    EXPECT_NEAR(heightmap.GetInterpolatedHeight(0.5f * step, 0.5f * step), 0.5f * -20 + 0.5f * 40, 1e-3f);

    data.heights[16 * 17 + 16] = 77;
    Heightmap& corner = Make(data);
    EXPECT_FLOAT_EQ(corner.GetInterpolatedHeight(1, 1), 77.0f);
    EXPECT_FLOAT_EQ(corner.GetInterpolatedHeight(3, 2), 77.0f) << "beyond the corner";
    // Just a finite result is asked for. A NaN fails every ordered comparison, so it is the input
    // most likely to slip through a clamp and reach a sample index.
    EXPECT_TRUE(std::isfinite(corner.GetInterpolatedHeight(std::nanf(""), 1e30f)));
}

TEST_F(HeightmapTest, FlatGroundHasUprightNormalsAndNoError)
{
    Heightmap& heightmap = Make(MakeHeightmap(2, HeightShape::kFlat, 1000, 1000, Vector3f(2, 50, 3)));
    // Level 2 has indices 0 to 64, so (0, 0) and (20, 64) lie on the border, where the Sobel
    // kernel reaches past the grid and must still see flat ground.
    for (const Vector3f& normal : {heightmap.ComputeSobelNormal(0, 0), heightmap.ComputeSobelNormal(20, 64),
                                   heightmap.GetInterpolatedNormal(0.3f, 0.7f)})
        EXPECT_EQ(normal, Vector3f(0, 1, 0));
    for (float error : heightmap.GetPrecomputedErrors())
        EXPECT_EQ(error, 0.0f);
}

TEST_F(HeightmapTest, ARaisedOddSampleIsAllErrorAndNoHeightRange)
{
    proceduralterrain::HeightmapSpec spec;
    spec.levels = 1;
    spec.shape = HeightShape::kBump;
    spec.low = 100;
    spec.high = 3376;
    spec.bumpX = 5;  // odd: not a vertex of the level-1 patch
    spec.bumpY = 7;
    // Makes stored values equal heights, so the expected error can be written as a plain
    // difference of samples.
    spec.scale[1] = 32766.0f;
    Heightmap& heightmap = Make(proceduralterrain::MakeHeightmap(spec));
    const int root = heightmap.GetPatchIndex(0, 0, 1);
    // The level-1 patch uses every second sample and so skips (5, 7). Its surface stays at 100
    // where the ground is 3376, an error of 3276.
    EXPECT_FLOAT_EQ(heightmap.GetPatchError(0, 0, 1), 3376.0f - 100.0f);
    // Each patch has a minimum and a maximum side by side, as fractions of Scale.y. They come from
    // the patch's own vertices, so the skipped bump leaves both at 100 / 32766.
    EXPECT_FLOAT_EQ(heightmap.GetMinMaxPatchHeights()[2 * root], 100.0f / 32766.0f);
    EXPECT_FLOAT_EQ(heightmap.GetMinMaxPatchHeights()[2 * root + 1], 100.0f / 32766.0f);
    EXPECT_EQ(heightmap.GetPatchError(0, 0, 0), 0.0f) << "level 0 draws every sample";
    // Patch (1, 0) of level 0 spans x 16 to 32 and z 0 to 16. The bump at x = 5 lies outside it,
    // so the box is flat at height 100.
    const AABB bounds = heightmap.GetPatchBounds(1, 0, 0);
    EXPECT_EQ(bounds.center, Vector3f(24, 100, 8));
    EXPECT_EQ(bounds.extents, Vector3f(8, 0, 8));
}

TEST_F(HeightmapTest, PatchErrorsAgreeWithTheFixturesWorkedOutApart)
{
    for (HeightShape shape : {HeightShape::kRamp, HeightShape::kBump})
    {
        proceduralterrain::HeightmapSpec spec;
        spec.levels = 2;
        spec.shape = shape;
        spec.high = 9000;
        spec.bumpX = 33;
        spec.bumpY = 9;
        spec.scale[1] = 20.0f;
        const proceduralterrain::HeightmapData expected = proceduralterrain::MakeHeightmap(spec);
        Heightmap& heightmap = Make(expected);
        // Two levels above the base make 16 + 4 + 1 = 21 patches. The sizes must agree before the
        // loop indexes both lists.
        ASSERT_EQ(heightmap.GetPrecomputedErrors().size(), expected.errors.size());
        for (size_t i = 0; i < expected.errors.size(); ++i)
            EXPECT_NEAR(heightmap.GetPrecomputedErrors()[i], expected.errors[i], 1e-4f) << i;
        for (size_t i = 0; i < expected.minMax.size(); ++i)
            EXPECT_NEAR(heightmap.GetMinMaxPatchHeights()[i], expected.minMax[i], 1e-6f) << i;
    }
}

TEST_F(HeightmapTest, OnlyInvalidatedPatchesAreRecomputed)
{
    Heightmap& heightmap = Make(MakeHeightmap(1, HeightShape::kRamp, 0, 500, Vector3f(1, 1, 1)));
    // The stray 99 shows that the call clears its output list instead of appending to it.
    std::vector<int> recomputed = {99};
    heightmap.RecomputeInvalidPatches(recomputed);
    EXPECT_TRUE(recomputed.empty());
    heightmap.InvalidateAllPatches();
    heightmap.RecomputeInvalidPatches(recomputed);
    // Four level-0 patches come first, then the root as index 4.
    EXPECT_EQ(recomputed, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(HeightmapTest, HeightFieldSamplesCarryTheLowMaterialBitsTwice)
{
    TerrainData& data = *Keep(CreateTerrainData(MakeHeightmap(0, HeightShape::kRamp, -100, 5000, Vector3f(1, 1, 1))));
    Heightmap& heightmap = data.GetHeightmap();
    PhysicMaterial* material = Keep(static_cast<PhysicMaterial*>(
        Object::CreateByClassID(kPhysicMaterialClassID, 0, kMemPhysics, kCreateObjectDefault)));
    // Materials take kit indices in order of creation: make ones until the index is 130.
    while (material->GetMaterialIndex() < 130)
        material = Keep(static_cast<PhysicMaterial*>(
            Object::CreateByClassID(kPhysicMaterialClassID, 0, kMemPhysics, kCreateObjectDefault)));
    // The loop stops at the first index of 130 or more, so this catches a start that was already
    // past it.
    ASSERT_EQ(material->GetMaterialIndex(), 130);
    heightmap.SetDefaultPhysicMaterial(PPtr<PhysicMaterial>(material));
    physics3d::HeightFieldDesc desc;
    std::vector<uint32_t> samples;
    heightmap.BuildHeightFieldDesc(desc, samples);
    EXPECT_EQ(desc.nbRows, 17u);
    EXPECT_EQ(desc.nbColumns, 17u);
    EXPECT_EQ(desc.sampleStride, 4u);
    EXPECT_EQ(desc.convexEdgeThreshold, 4.0f);
    EXPECT_EQ(desc.format, physics3d::kHeightFieldFormatS16TM);
    EXPECT_EQ(desc.verticalExtent, 0.0f);
    EXPECT_EQ(desc.thickness, 0.0f);
    EXPECT_EQ(desc.flags, 0u);
    const uint32_t first = samples[0];
    EXPECT_EQ(physics3d::HeightFieldSampleHeight(first), -100);
    // A sample keeps seven bits for each material, so 130 = 128 + 2 is stored as 2. The eighth bit
    // of each byte is separate: bit 23 is the tessellation flag and bit 31 stays clear.
    EXPECT_EQ(physics3d::HeightFieldSampleMaterial0(first), 2u);
    EXPECT_EQ(physics3d::HeightFieldSampleMaterial1(first), 2u);
    EXPECT_NE(first & (1u << 23), 0u) << "tessellation flag";
    EXPECT_EQ(first & (1u << 31), 0u);
    // Index 16 * 17 + 0 is x = 16, z = 0, the top of the ramp.
    EXPECT_EQ(physics3d::HeightFieldSampleHeight(samples[16 * 17]), 5000) << "x-major, as the heights";
}

TEST_F(HeightmapTest, ADestroyedHeightmapThatNeverHadAHeightFieldCallsNoPhysics)
{
    // Not passed to Keep, because the test destroys the object itself.
    TerrainData* data = CreateTerrainData(MakeHeightmap(0, HeightShape::kFlat, 0, 0, Vector3f(1, 1, 1)));
    // Cleared after creation, so the log holds just the calls made by the destruction.
    FakeSDK().Log().Clear();
    DestroySingleObject(data);
    EXPECT_TRUE(FakeSDK().Log().Matching("HeightField").empty());
}
}  // namespace
}  // namespace terraintest
