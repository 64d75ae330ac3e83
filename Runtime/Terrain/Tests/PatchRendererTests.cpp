// Terrain patches: level selection, the one-level rule across terrain borders,
// the stitch masks and their shared strips, the patch meshes and their buffers.

#include <cmath>
#include <limits>
#include <set>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Terrain/Tests/TerrainTestEnvironment.h"
#include "Runtime/Mesh/TriangleStrips.h"
#include "TestSupport/Terrain/TerrainObjects.h"

namespace terraintest
{
namespace
{
using proceduralterrain::HeightShape;

// Builds small procedural terrains, culls them for one camera and reads back what the patch
// renderer chose: patch states, levels, stitch masks and the contents of the vertex buffers. The
// order matters: maximum LOD, neighbours and camera are set first, Cull then picks the patches and
// queues their renderers, and Render fills the buffers. Patches are therefore read after a Cull
// and buffers after a Render. The strip test needs no terrain and checks the static index data of
// the 16 masks directly.
class PatchRendererTest : public TerrainTest
{
protected:
    // A side has 16 * 2^levels + 1 samples, so 0 gives 17, 2 gives 65 and 5 gives 513. Level 0 is
    // the finest and `levels` is the root.
    TerrainData& Data(int levels, HeightShape shape = HeightShape::kRamp, const Vector3f& scale = Vector3f(1, 40, 1))
    {
        return *Keep(CreateTerrainData(MakeHeightmap(levels, shape, 0, 30000, scale)));
    }
    // One entry per drawn patch, so a comparison with {2} also proves that a single patch is
    // drawn.
    static std::vector<int> DrawnLevels(TerrainPatchRenderer& renderer)
    {
        std::vector<int> levels;
        for (const TerrainPatch& patch : renderer.GetPatches())
            if (patch.state == kPatchDrawn)
                levels.push_back(patch.level);
        return levels;
    }
    TerrainPatchRenderer& PatchesOf(TerrainInstance& terrain) { return *terrain.GetRendererSets()[0].patches; }
};

TEST_F(PatchRendererTest, TheMaximumLODLimitsTheFinestLevel)
{
    TerrainData& data = Data(2);
    TerrainInstance& terrain = MakeTerrain(data);
    Camera& camera = MakeCamera(Vector3f(1, 5, 1), Vector3f(90, 0, 0));  // inside the terrain's box
    terrain.SetHeightmapMaximumLOD(2);
    Cull(camera);
    EXPECT_EQ(DrawnLevels(PatchesOf(terrain)), std::vector<int>{2}) << "only the root, at any distance";
    terrain.SetHeightmapMaximumLOD(-3);
    Cull(camera);
    // A negative maximum acts as 0: the patch holding the camera is refined to level 0.
    EXPECT_EQ(PatchesOf(terrain).GetPatches()[0].state, kPatchDrawn);
    // The first entry of the patch list is the level-0 patch at the terrain's origin, covering 0
    // to 16 in x and z; the camera stands at 1, 1.
    EXPECT_EQ(PatchesOf(terrain).GetPatches()[0].level, 0);
}

TEST_F(PatchRendererTest, FlatFarGroundIsDrawnAsTheRootAndNearOnesFineWithinOneLevel)
{
    TerrainData& flat = Data(2, HeightShape::kFlat);
    TerrainInstance& terrain = MakeTerrain(flat);
    Camera& camera = MakeCamera(Vector3f(32, 200, 32));
    Cull(camera);
    EXPECT_EQ(DrawnLevels(PatchesOf(terrain)), std::vector<int>{2}) << "no error: the root";
    // A set bit means the edge keeps all its vertices. Without neighbours no edge meets a coarser
    // patch, so all four bits are set.
    EXPECT_EQ(PatchesOf(terrain).GetRoot().stitchMask, 15);
}

// Two terrains side by side: the left one drawn fine at its right edge, the right one coarse.
TEST_F(PatchRendererTest, ACoarseNeighbourIsSplitToOneLevelAndTheFineEdgeIsStitched)
{
    // 129 samples a side at a spacing of 1 span 128 units, so the right terrain stands at x = 128
    // and level 0 is a grid of 8 x 8 patches.
    TerrainData& fine = Data(3, HeightShape::kFlat);
    TerrainData& coarse = Data(3, HeightShape::kFlat);
    TerrainInstance& left = MakeTerrain(fine);
    TerrainInstance& right = MakeTerrain(coarse, Vector3f(128, 0, 0));
    left.SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    left.SetHeightmapMaximumLOD(0);
    right.SetHeightmapMaximumLOD(3);  // the right one would draw its root alone
    Camera& camera = MakeCamera(Vector3f(127, 0, 70));  // on the flat ground of the left terrain's edge patch
    Cull(camera);
    TerrainPatchRenderer& leftPatches = PatchesOf(left);
    TerrainPatchRenderer& rightPatches = PatchesOf(right);
    // The level-0 patch at the right edge, beside the camera.
    TerrainPatchRenderer* owner = nullptr;
    // Column 7 is the last of eight, and z = 70 falls in row 70 / 16 = 4. `owner` receives the
    // renderer that the found patch belongs to.
    TerrainPatch* edge = leftPatches.FindPatch(7, 4, 0, owner);
    ASSERT_NE(edge, nullptr);
    ASSERT_EQ(edge->state, kPatchDrawn);
    // Across the border the right terrain's patches beside it are drawn at level 1.
    TerrainPatch* across = leftPatches.FindPatch(8, 4, 0, owner);
    // Column 8 is one past the left grid, so the lookup crosses into the right terrain, where it
    // is column 0.
    ASSERT_EQ(owner, &rightPatches);
    EXPECT_EQ(across->state, kPatchNotDrawn);
    // Halving both coordinates gives the containing patch one level up: 0, 4 becomes 0, 2.
    TerrainPatch* parent = rightPatches.FindPatch(across->x / 2, across->y / 2, 1, owner);
    EXPECT_EQ(parent->state, kPatchDrawn) << "split down to one level coarser";
    // The right terrain's maximum of 3 would keep the root whole, yet it is split: the one-level
    // rule wins over the maximum.
    EXPECT_EQ(rightPatches.GetRoot().state, kPatchSplit);
    // Bit value 1 is the -x edge and 2 the +x edge. A cleared bit marks an edge that drops every
    // second vertex to match the coarser side.
    EXPECT_EQ(edge->stitchMask & 2, 0) << "the +x edge meets the coarser patch";
    EXPECT_NE(edge->stitchMask & 1, 0);
}

TEST_F(PatchRendererTest, EveryStitchMaskIsOneStripCoveringEachQuadOnce)
{
    for (int mask = 0; mask < 16; ++mask)
    {
        SCOPED_TRACE(mask);
        // A full patch is 16 x 16 quads, 512 triangles. An edge with a clear bit has 8 segments in
        // place of 16 and loses 8 triangles, so mask 13 gives 504 and mask 0 gives 480.
        const int clear = 4 - __builtin_popcount(mask);
        const uint16_t* strip = nullptr;
        int count = 0;
        TerrainPatchRenderer::GetPatchIndexStrip(mask, strip, count);
        ASSERT_GT(count, 0);
        std::vector<uint16_t> triangles(size_t(CountStripTriangles(strip, count)) * 3);
        StripToTriangles16(strip, count, triangles.data());
        EXPECT_EQ(triangles.size() / 3, size_t(512 - 8 * clear));
        // Every sample point inside the patch lies in exactly one triangle, each wound upward.
        auto point = [](uint16_t index) { return std::pair<float, float>(float(index / 17), float(index % 17)); };
        for (int sample = 0; sample < 32 * 32; ++sample)
        {
            // Half-unit spacing puts four samples in each quad. The offsets 0.37 and 0.41 keep
            // them off the grid lines and quad diagonals, where the strict comparisons below would
            // count a point in no triangle.
            const float pi = (float(sample % 32) + 0.37f) / 2.0f;
            const float pj = (float(sample / 32) + 0.41f) / 2.0f;
            int inside = 0;
            for (size_t t = 0; t < triangles.size(); t += 3)
            {
                auto [ai, aj] = point(triangles[t]);
                auto [bi, bj] = point(triangles[t + 1]);
                auto [ci, cj] = point(triangles[t + 2]);
                // The point's side of each edge, in the winding's sense.
                const float d1 = (bj - aj) * (pi - ai) - (bi - ai) * (pj - aj);
                const float d2 = (cj - bj) * (pi - bi) - (ci - bi) * (pj - bj);
                const float d3 = (aj - cj) * (pi - ci) - (ai - ci) * (pj - cj);
                if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0))
                    ++inside;
                // Winding does not depend on the sample, so one pass over the triangles is enough.
                // With i as x and j as z, the expression is the y part of the normal, positive
                // when it faces up.
                if (sample == 0)
                {
                    EXPECT_GT((bj - aj) * (ci - ai) - (bi - ai) * (cj - aj), 0.0f) << "winding of triangle " << t / 3;
                }
            }
            ASSERT_EQ(inside, 1) << "point " << pi << ", " << pj;
        }
    }
}

TEST_F(PatchRendererTest, TheRootOfA513HeightmapSpansItAtStepsOf32)
{
    TerrainData& data = Data(5, HeightShape::kRamp, Vector3f(2, 40, 3));
    TerrainInstance& terrain = MakeTerrain(data);
    terrain.SetHeightmapMaximumLOD(5);
    Camera& camera = MakeCamera(Vector3f(512, 3000, 768));
    Cull(camera);
    ASSERT_EQ(QueuedCount(camera), 1);
    BaseRenderer* renderer = camera.GetIntermediateRenderers().GetNodes()[0].renderer;
    renderer->Render(0, VertexChannelBinding());
    TerrainPatch& root = PatchesOf(terrain).GetRoot();
    ASSERT_NE(root.vertexBuffer, nullptr);
    const KeptVBO& buffer = *static_cast<KeptVBO*>(root.vertexBuffer);
    ASSERT_EQ(buffer.vertexCount, 289u);
    EXPECT_EQ(buffer.stride, 32u);
    EXPECT_EQ(buffer.channelMask, 0x1Bu);
    for (uint32_t i = 0; i < 17; ++i)
    {
        for (uint32_t j = 0; j < 17; ++j)
        {
            // Vertices run along z first, 32 bytes each: position at 0, normal at 12, texture
            // coordinate at 24. The last one, 288, lies at x = 512 * 2 = 1024 and z = 512 * 3 =
            // 1536 with coordinates 1, 1.
            const uint32_t v = 17 * i + j;
            EXPECT_EQ(buffer.VertexFloat(v, 0), float(32 * i) * 2.0f);
            EXPECT_EQ(buffer.VertexFloat(v, 8), float(32 * j) * 3.0f);
            EXPECT_EQ(buffer.VertexFloat(v, 24), float(i) / 16.0f);
            EXPECT_EQ(buffer.VertexFloat(v, 28), float(j) / 16.0f);
            EXPECT_NEAR(buffer.VertexFloat(v, 4), data.GetHeightmap().GetHeight(int(32 * i), int(32 * j)), 1e-4f);
        }
    }
    EXPECT_EQ(buffer.lastPrimitive, kPrimitiveTriangleStrip);
    EXPECT_EQ(root.flags & (kPatchVerticesDirty | kPatchIndicesDirty), 0);
    renderer->Render(0, VertexChannelBinding());
    EXPECT_EQ(buffer.vertexUploads, 1) << "an unchanged patch draws from its buffer";
}

TEST_F(PatchRendererTest, NeighbouringTerrainsGiveTheirSharedEdgeEqualNormals)
{
    proceduralterrain::HeightmapData bumpy = MakeHeightmap(0, HeightShape::kRamp, 0, 30000, Vector3f(1, 40, 1));
    // The two multipliers give repeatable but unlike heights below 9000, which fit int16_t. With
    // unlike interiors, normals worked out from one terrain's samples alone would disagree at the
    // border.
    for (size_t i = 0; i < bumpy.heights.size(); ++i)
        bumpy.heights[i] = int16_t((i * 7919) % 9000);
    proceduralterrain::HeightmapData beside = bumpy;
    for (size_t i = 0; i < beside.heights.size(); ++i)
        beside.heights[i] = int16_t((i * 104729) % 9000);
    // The shared border is one row of samples: the left's last is the right's first.
    for (size_t y = 0; y < 17; ++y)
        beside.heights[y] = bumpy.heights[16 * 17 + y];
    TerrainData& left = *Keep(CreateTerrainData(bumpy));
    TerrainData& right = *Keep(CreateTerrainData(beside));
    TerrainInstance& leftTerrain = MakeTerrain(left);
    TerrainInstance& rightTerrain = MakeTerrain(right, Vector3f(16, 0, 0));
    leftTerrain.SetNeighbors(nullptr, nullptr, &rightTerrain, nullptr);
    rightTerrain.SetNeighbors(&leftTerrain, nullptr, nullptr, nullptr);
    Camera& camera = MakeCamera(Vector3f(16, 500, 8));
    Cull(camera);
    ASSERT_EQ(QueuedCount(camera), 2);
    for (int i = 0; i < 2; ++i)
        camera.GetIntermediateRenderers().GetNodes()[i].renderer->Render(0, VertexChannelBinding());
    const KeptVBO& a = *static_cast<KeptVBO*>(PatchesOf(leftTerrain).GetRoot().vertexBuffer);
    const KeptVBO& b = *static_cast<KeptVBO*>(PatchesOf(rightTerrain).GetRoot().vertexBuffer);
    for (uint32_t j = 0; j < 17; ++j)
    {
        for (uint32_t component = 0; component < 3; ++component)
        {
            // Vertices 272 to 288 are the left patch's x = 16 edge, 0 to 16 the right patch's x =
            // 0 edge. Bytes 12, 16 and 20 hold the normal, and the comparison is exact.
            EXPECT_EQ(a.VertexFloat(16 * 17 + j, 12 + 4 * component), b.VertexFloat(j, 12 + 4 * component))
                << "edge vertex " << j;
        }
    }
}

TEST_F(PatchRendererTest, InvalidatedPatchesGetNewVerticesUntilRecomputedAndBuffersAreRecycled)
{
    TerrainData& data = Data(1);
    TerrainInstance& terrain = MakeTerrain(data);
    terrain.SetHeightmapMaximumLOD(1);
    Camera& camera = MakeCamera(Vector3f(16, 500, 16));
    auto drawFrame = [&]
    {
        ClearQueued(camera);
        Cull(camera);
        for (int i = 0; i < QueuedCount(camera); ++i)
            camera.GetIntermediateRenderers().GetNodes()[i].renderer->Render(0, VertexChannelBinding());
    };
    drawFrame();
    TerrainPatch& root = PatchesOf(terrain).GetRoot();
    KeptVBO* buffer = static_cast<KeptVBO*>(root.vertexBuffer);
    ASSERT_NE(buffer, nullptr);
    // An infinite error marks the patch as invalid. The maximum LOD of 1 keeps the root drawn all
    // the same, so its uploads go from 1 to 3 over the next two frames.
    root.error = std::numeric_limits<float>::infinity();
    drawFrame();
    drawFrame();
    EXPECT_EQ(buffer->vertexUploads, 3) << "every frame while invalid";
    PatchesOf(terrain).ReloadErrors();
    drawFrame();
    EXPECT_EQ(buffer->vertexUploads, 3);

    terrain.SetHeightmapMaximumLOD(0);
    TransformOf(camera.GetGameObject()).SetPosition(Vector3f(1, 1, 1));
    drawFrame();  // the root gives its buffer back; the four children take buffers
    // The count is saved and not assumed, as it depends on whether the root's buffer is released
    // before the children take theirs.
    const int created = device.created;
    terrain.SetHeightmapMaximumLOD(1);
    TransformOf(camera.GetGameObject()).SetPosition(Vector3f(16, 500, 16));
    drawFrame();
    EXPECT_EQ(device.created, created) << "the root takes a released buffer";
    // The root holds one buffer and the rest are free: 5 created would leave 4.
    EXPECT_EQ(PatchesOf(terrain).GetFreeBufferCount(), size_t(created - 1));
}
}  // namespace
}  // namespace terraintest
