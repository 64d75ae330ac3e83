// The terrain tools in the player: point editing of the node line and its limit, the collider
// band, the terrain stamp's generation, splicing, smoothing and painting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/Framework/GameTags.h"
#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/TerrainColliderSetup.h"
#include "Game/Levels/TerrainPresetTable.h"
#include "Game/Levels/TerrainStamp.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Physics/MeshCollider.h"
#include "ScriptApi/Rendering/Mesh.h"

namespace terraintoolsplayertests
{
using Game::Terrain2D;
using Game::TerrainNode;
using Game::TerrainStamp;
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// The fixture starts the player with one "Ground" object that carries a Terrain2D with no nodes
// and a TerrainStamp. The tests then set public fields and call the tools directly, so after SetUp
// no further frames are run.
class TerrainToolsPlayerTest : public gametest::GamePlayerTest
{
protected:
    // A fatal assertion inside a helper returns only from that helper, so Compile and Start are
    // wrapped to end SetUp as well; without that, the look-ups below would go on without a running
    // player.
    void SetUp() override
    {
        const std::string stampComponent = R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "TerrainStamp.script"}}})";
        const std::string level = gametest::ScriptObject("Ground", "Terrain2D", R"("nodes": [])", stampComponent);
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"Terrain2D", "TerrainStamp", "TerrainColliderSetup"}, level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        // The components are looked up only after start-up has run. The painting test counts on
        // the default layer that start-up leaves on the terrain.
        RunFrames(1);
        terrain = Find<Terrain2D>("Ground");
        stamp = terrain->GetComponent<TerrainStamp>();
        ASSERT_TRUE(stamp);
        // A stamp read from a scene holds the scene's settings: these take the presets' defaults.
        stamp->noiseSettings = managed::Cast<Game::NoisePreset>(Game::TerrainPresetTable::GetDefault(0));
        stamp->midpointSettings = managed::Cast<Game::DisplacementPreset>(Game::TerrainPresetTable::GetDefault(1));
        stamp->stepSettings = managed::Cast<Game::PeakPreset>(Game::TerrainPresetTable::GetDefault(2));
        stamp->slopeSettings = managed::Cast<Game::SlopeWalkPreset>(Game::TerrainPresetTable::GetDefault(3));
        // Seeded last, so numbers drawn during start-up do not shift the sequence and the random
        // generators give the same profile on each run.
        ZelvoEngine::Random::set_seed(11);
    }
    // Fills the list directly instead of through ReplaceNodes, so neither its range checks nor its
    // node limit apply here.
    void SetNodes(const std::vector<Vector2>& nodes)
    {
        terrain->nodes->Clear();
        for (Vector2 node : nodes)
            terrain->nodes->Add(managed::New<TerrainNode>(node.x, node.y));
    }
    // Makes positions at x = 0, 1, 2 and so on, all at height y. The height marks which call a
    // node came from: Positions(2, 5) gives (0, 5) and (1, 5).
    static Ref<managed::Array<Vector2>> Positions(int32_t count, float y = 0)
    {
        Ref<managed::Array<Vector2>> positions = managed::Array<Vector2>::New(count);
        for (int32_t i = 0; i < count; ++i)
            (*positions)[i] = Vector2(static_cast<float>(i), y);
        return positions;
    }
    Vector2 NodeAt(int32_t index) { return terrain->nodes->get_Item(index)->Position(); }
    int32_t NodeCount() { return terrain->nodes->get_Count(); }
    // Only sets fields; nothing changes on the line until Generate, Smooth or PaintSurfaces is
    // called. The size is the full extent around the centre: centre (5, 5) and size (10, 4) cover
    // x 0 to 10 and y 3 to 7. The angle is in degrees.
    void PlaceStamp(Vector2 centre, Vector2 size, float spacing, float angle = 0)
    {
        stamp->centre = centre;
        stamp->size = size;
        stamp->spacing = spacing;
        stamp->angle = angle;
    }

    Ref<Terrain2D> terrain;
    Ref<TerrainStamp> stamp;
};
}  // namespace terraintoolsplayertests

using namespace terraintoolsplayertests;

// The calls build on one another, so their order matters. The range first to last is inclusive,
// and last = first - 1 stands for an empty range, which makes the call a pure insertion before
// first.
TEST_F(TerrainToolsPlayerTest, ReplaceNodesInsertsAppendsAndKeepsToTheNodeLimit)
{
    EXPECT_TRUE(terrain->ReplaceNodes(Positions(3), 0, -1)) << "an empty line takes every position";
    EXPECT_EQ(NodeCount(), 3);
    EXPECT_TRUE(terrain->ReplaceNodes(Positions(2, 5), 3, 2));
    EXPECT_EQ(NodeCount(), 5);
    EXPECT_TRUE(NodeAt(4) == Vector2(1, 5)) << "first = N, last = N - 1 appends";
    // Nodes 1 to 3 give way to one position: 5 - 3 + 1 = 3 nodes, now (0, 0), (0, 9), (1, 5).
    EXPECT_TRUE(terrain->ReplaceNodes(Positions(1, 9), 1, 3));
    EXPECT_EQ(NodeCount(), 3);
    EXPECT_TRUE(NodeAt(1) == Vector2(0, 9));

    EXPECT_TRUE(terrain->ReplaceNodes(Positions(8192 - 3), 3, 2));
    EXPECT_EQ(NodeCount(), 8192) << "exactly the limit is done";
    EXPECT_FALSE(terrain->ReplaceNodes(Positions(1), 0, -1));
    EXPECT_EQ(NodeCount(), 8192) << "one more is refused without change";
    // The last valid index is 8191. Taking out that many nodes would leave ample room for one
    // more, so it is the range that is refused here and not the count.
    EXPECT_FALSE(terrain->ReplaceNodes(Positions(1), 5, 8192)) << "a range past the line";
    // With first = 5 the empty range would be last = 4; anything lower is invalid.
    EXPECT_FALSE(terrain->ReplaceNodes(Positions(1), 5, 2)) << "a range that ends before it starts";
}

// Also runs as one sequence. After the three insertions the line is (0, 0), (1, 1), (4, 2), with
// layer 3 handed on from the node edited by hand.
TEST_F(TerrainToolsPlayerTest, AddRemoveAndCopyEditSingleNodes)
{
    terrain->AddNode(0, 1, 1);
    EXPECT_EQ(terrain->nodes->get_Item(0)->layer, 0) << "the first node of an empty line";
    terrain->nodes->get_Item(0)->layer = 3;
    terrain->AddNode(1, 4, 2);
    terrain->AddNode(0, 0, 0);
    EXPECT_EQ(terrain->nodes->get_Item(2)->layer, 3) << "the layer of the node before";
    EXPECT_EQ(terrain->nodes->get_Item(0)->layer, 3) << "at 0, the layer of the node it displaces";
    terrain->AddNode(9, 5, 5);
    EXPECT_EQ(NodeCount(), 3) << "an index past the end changes nothing";

    terrain->RemoveNode(2, true);
    EXPECT_EQ(NodeCount(), 2);
    EXPECT_TRUE(NodeAt(1) == Vector2(1, 1)) << "removing the last node moves nothing";
    terrain->AddNode(2, 4, 2);
    // The removed segment runs from (0, 0) to (1, 1), so the rest shifts by (-1, -1): (1, 1)
    // becomes (0, 0) and (4, 2) becomes (3, 1).
    terrain->RemoveNode(0, true);
    EXPECT_TRUE(NodeAt(0) == Vector2(0, 0)) << "the tail moves back by the removed segment";
    EXPECT_TRUE(NodeAt(1) == Vector2(3, 1));
    // With true the y of node 1 is copied into node 0, which keeps its own x.
    terrain->CopyCoordinate(0, 1, true);
    EXPECT_TRUE(NodeAt(0) == Vector2(0, 1));
    terrain->CopyCoordinate(0, 7, false);
    EXPECT_TRUE(NodeAt(0) == Vector2(0, 1)) << "an index outside the list";
    terrain->ClearTerrain();
    EXPECT_EQ(NodeCount(), 0);
    EXPECT_EQ(terrain->bounds.width, 0.0f);
}

TEST_F(TerrainToolsPlayerTest, TheColliderBandClosesTheOutlineOnTheGroundLayer)
{
    terrain->colliderBuilder->EnsureComponents();
    Ref<managed::List<Vector2>> outline = managed::New<managed::List<Vector2>>();
    for (Vector2 p : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1)})
        outline->Add(p);
    Game::TerrainColliderSetup::BuildBandCollider(terrain->get_gameObject(), outline);
    Ref<ZelvoEngine::MeshCollider> collider = terrain->colliderBuilder->GetCollider();
    ASSERT_TRUE(collider);
    Ref<ZelvoEngine::Mesh> band = collider->get_sharedMesh();
    ASSERT_TRUE(band);
    Ref<managed::Array<Vector3>> vertices = band->get_vertices();
    Ref<managed::Array<int32_t>> triangles = band->get_triangles();
    // Each of the three outline points gives two vertices, and each of the three sides, the
    // closing one included, gives two triangles: 3 * 2 = 6 vertices and 3 * 6 = 18 indices.
    ASSERT_EQ(vertices->GetLength(), 6);
    ASSERT_EQ(triangles->GetLength(), 18);
    // The closing side joins point 2 (vertices 4 and 5) to point 0 (vertices 0 and 1), so its
    // indices wrap round instead of running on to 6 and 7. It starts at index 12, after two sides
    // of 6.
    const int32_t lastQuad[6] = {4, 5, 0, 0, 5, 1};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ((*triangles)[12 + i], lastQuad[i]);
    EXPECT_FLOAT_EQ((*vertices)[0].z, -5.0f);
    EXPECT_FLOAT_EQ((*vertices)[1].z, 5.0f);
    EXPECT_EQ(collider->get_gameObject()->get_layer(),
              ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(Game::kGroundLayer)));
}

TEST_F(TerrainToolsPlayerTest, GenerationWithoutWeightsIsAStraightLineAndOneGeneratorFillsTheRectangle)
{
    SetNodes({{0, 0}, {1, 0}});
    // A width of 10 at spacing 1 gives 10 steps and so 11 samples; the rectangle's heights run
    // from 3 to 7, with the middle at 5.
    PlaceStamp({5, 5}, {10, 4}, 1);
    stamp->Generate();
    ASSERT_EQ(NodeCount(), 11) << "the whole line replaced by n + 1 samples";
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_TRUE(NodeAt(i) == Vector2(static_cast<float>(i), 5)) << "half the rectangle's height, node " << i;
    EXPECT_FALSE(terrain->closed);

    // One weight per generator. The loop gives a single one 0.3 and the others 0, so the profile's
    // range comes from that generator alone.
    stamp->generatorWeights = TerrainStamp::FloatArray::New(4);
    for (int32_t k : {0, 3})
    {
        for (int32_t w = 0; w < 4; ++w)
            (*stamp->generatorWeights)[w] = w == k ? 0.3f : 0.0f;
        stamp->Generate();
        float lo = 1e9f, hi = -1e9f;
        for (int32_t i = 0; i < NodeCount(); ++i)
        {
            lo = std::fmin(lo, NodeAt(i).y);
            hi = std::fmax(hi, NodeAt(i).y);
        }
        EXPECT_NEAR(lo, 3.0f, 1e-4f) << "generator " << k << " normalised to the bottom edge";
        EXPECT_NEAR(hi, 7.0f, 1e-4f) << "and to the top edge, whatever its weight";
    }

    PlaceStamp({5, 5}, {0, 4}, 1);
    stamp->Generate();
    EXPECT_EQ(NodeCount(), 11) << "a rectangle of width 0 generates nothing";
    // 1e9 / 1e-3 asks for about 1e12 samples, past both the 8192 nodes of a terrain and the range
    // of int32_t.
    PlaceStamp({5, 5}, {1e9f, 4}, 1e-3f);
    stamp->Generate();
    EXPECT_EQ(NodeCount(), 11) << "more samples than a terrain holds: nothing, with an error";
}

TEST_F(TerrainToolsPlayerTest, SplicingPrependsAppendsOrInsertsBetweenTheCrossedSegment)
{
    stamp->replaceWholeCurve = false;
    // The old line lies wholly to the right of the rectangle, so none of its nodes is covered: 11
    // samples and 2 old nodes make 13.
    SetNodes({{20, 0}, {30, 0}});
    PlaceStamp({5, 5}, {10, 4}, 1);
    stamp->Generate();
    ASSERT_EQ(NodeCount(), 13);
    EXPECT_TRUE(NodeAt(0) == Vector2(0, 5)) << "nearer the line's start: prepended";
    EXPECT_TRUE(NodeAt(11) == Vector2(20, 0));

    SetNodes({{-20, 0}, {-15, 0}});
    stamp->Generate();
    EXPECT_TRUE(NodeAt(2) == Vector2(0, 5)) << "nearer the line's end: appended";

    SetNodes({{-10, 5}, {20, 5}});
    PlaceStamp({5, 5}, {4, 4}, 1);
    // Read before Generate changes the line. The result follows the convention of ReplaceNodes, so
    // {1, 0} inserts before node 1 and removes nothing. Generate then adds 4 / 1 + 1 = 5 samples
    // at x 3 to 7, which makes 7 nodes.
    Ref<managed::Array<int32_t>> range = stamp->FindCoveredRange();
    EXPECT_EQ((*range)[0], 1);
    EXPECT_EQ((*range)[1], 0) << "one segment through the rectangle: an empty range between its nodes";
    stamp->Generate();
    ASSERT_EQ(NodeCount(), 7);
    EXPECT_TRUE(NodeAt(0) == Vector2(-10, 5));
    EXPECT_TRUE(NodeAt(1) == Vector2(3, 5));
    EXPECT_TRUE(NodeAt(6) == Vector2(20, 5));
}

TEST_F(TerrainToolsPlayerTest, SmoothingAndPaintingWorkInTheRectanglesOwnFrame)
{
    SetNodes({{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}});
    PlaceStamp({2, 1}, {6, 4}, 1);
    stamp->Smooth();
    EXPECT_TRUE(NodeAt(1) == Vector2(1, 2)) << "no passes: unchanged";
    stamp->smoothPasses = 1;
    stamp->Smooth();
    EXPECT_TRUE(NodeAt(0) == Vector2(0, 0)) << "the ends never change";
    EXPECT_NEAR(NodeAt(1).y, 1.0f, 1e-5f) << "((0 + 0) / 2 + 2) / 2";
    // ((2 + 2) / 2 + 0) / 2 = 1, from the heights before the pass. Had node 1's new height of 1
    // been used, the result would be ((1 + 2) / 2 + 0) / 2 = 0.75, so a pass must not read its own
    // output.
    EXPECT_NEAR(NodeAt(2).y, 1.0f, 1e-5f);

    terrain->layers->Add(managed::New<Game::TerrainTextureLayer>());
    terrain->layers->Add(managed::New<Game::TerrainTextureLayer>());
    ASSERT_EQ(terrain->layers->get_Count(), 3) << "the start-up's default layer and two more";
    SetNodes({{0, 0}, {1, 2.5f}, {2, 0.5f}, {3, 2.5f}, {4, 9}});
    // Layer 2 serves as a marker: its weight below is 0, so a node still on layer 2 was not
    // painted.
    for (int32_t i = 0; i < 5; ++i)
        terrain->nodes->get_Item(i)->layer = 2;
    stamp->surfaceWeights = managed::New<managed::List<float>>();
    stamp->surfaceWeights->Add(1.0f);
    stamp->surfaceWeights->Add(0.5f);
    stamp->surfaceWeights->Add(0.0f);
    // The steepest segment rises 6.5 over a width of 1, about 81 degrees, and so stays under this
    // limit; the layers below follow from height alone.
    stamp->steepAngle = 85;
    stamp->PaintSurfaces();
    // The rectangle spans y -1 to 3, so the heights 0, 2.5 and 0.5 are the fractions 0.25, 0.875
    // and 0.375. Those below 0.5 get layer 1, and 0.875 gets layer 0.
    EXPECT_EQ(terrain->nodes->get_Item(0)->layer, 1) << "lower half";
    EXPECT_EQ(terrain->nodes->get_Item(1)->layer, 0) << "upper half";
    EXPECT_EQ(terrain->nodes->get_Item(2)->layer, 1);
    EXPECT_EQ(terrain->nodes->get_Item(4)->layer, 2) << "a node above the rectangle keeps its layer";

    // Four weights now face three layers. Node 0 goes back to the marker first, as its layer 1
    // from the earlier call would hide a repaint.
    stamp->surfaceWeights->Add(2.0f);
    terrain->nodes->get_Item(0)->layer = 2;
    stamp->PaintSurfaces();
    EXPECT_EQ(terrain->nodes->get_Item(0)->layer, 2) << "a weight list that does not match the layers";
}

TEST_F(TerrainToolsPlayerTest, ARotatedRectangleTakesItsLocalYAsUp)
{
    SetNodes({{0, 0}, {1, 0}});
    // Turned by 90 degrees, the width of 4 runs up the world's y axis from 3 to 7, and the local
    // height runs along world x. Sine and cosine are not exact in float, hence the tolerances
    // below.
    PlaceStamp({5, 5}, {4, 2}, 1, 90);
    stamp->Generate();
    ASSERT_EQ(NodeCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(NodeAt(i).x, 5.0f, 1e-5f) << "a flat profile at half height is the vertical centre line";
        EXPECT_NEAR(NodeAt(i).y, 3.0f + static_cast<float>(i), 1e-5f);
    }
    // Local coordinates count from the centre: (5, 7) lies 2 above (5, 5), which is 2 along the
    // turned local x axis and 0 along local y.
    const Vector3 local = stamp->WorldToLocal(5, 7, 0);
    EXPECT_NEAR(local.x, 2.0f, 1e-5f);
    EXPECT_NEAR(local.y, 0.0f, 1e-5f);
}
