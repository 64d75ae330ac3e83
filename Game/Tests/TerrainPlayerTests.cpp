// The 2D terrain in the player: node repair, the bounds, the fill, surface and collider meshes built
// at start-up, cleared for too few nodes, the surface's control textures, and a ball that comes to
// rest on the collider band.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Game/Levels/Terrain2D.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/MeshFilter.h"

namespace terrainplayertests
{
using Game::Terrain2D;
using Game::TerrainNode;
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// Writes the level's JSON field for the nodes, for example "nodes": [{"x": 0.000000, "y":
// 5.000000}], and an empty array for no nodes. JSON has no number for NaN or infinity, so tests
// that need such values put them in through SetNodes after start-up.
std::string Nodes(const std::vector<Vector2>& nodes)
{
    std::string text = R"("nodes": [)";
    for (size_t i = 0; i < nodes.size(); ++i)
        text += (i ? ", " : "") + std::string(R"({"x": )") + std::to_string(nodes[i].x) + R"(, "y": )" +
                std::to_string(nodes[i].y) + "}";
    return text + "]";
}

// Starts a player with one terrain object and gives the tests access to its meshes and nodes.
// StartWith has to succeed before any other helper is used, because they all go through the
// terrain it finds.
class TerrainPlayerTest : public gametest::GamePlayerTest
{
protected:
    // Builds the level, compiles and starts it, then runs one frame so that the start-up meshes
    // exist before the terrain is looked up. The others text is appended as it stands, so it must
    // begin with its own comma. A fatal assertion leaves just this function, which is why the
    // tests wrap the call in ASSERT_NO_FATAL_FAILURE.
    void StartWith(const std::string& terrainFields, const std::string& others = "")
    {
        const std::string level = gametest::ScriptObject("Ground", "Terrain2D", terrainFields) + others;
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"Terrain2D", "TerrainMarker"}, level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        terrain = Find<Terrain2D>("Ground");
        ASSERT_TRUE(terrain);
    }
    // Gives null when the child object, its mesh filter or the mesh is absent, so a test can read
    // a null result as "no fill" without caring which of them was removed.
    Ref<ZelvoEngine::Mesh> FillMesh()
    {
        Ref<ZelvoEngine::GameObject> child = terrain->fillBuilder->GetGameObject();
        Ref<ZelvoEngine::MeshFilter> filter = child ? child->GetComponent<ZelvoEngine::MeshFilter>() : nullptr;
        return filter ? filter->get_sharedMesh() : nullptr;
    }
    // A missing collider and a collider without a mesh both give null, so either one counts as a
    // cleared band.
    Ref<ZelvoEngine::Mesh> ColliderMesh()
    {
        Ref<ZelvoEngine::MeshCollider> collider = terrain->colliderBuilder->GetCollider();
        return collider ? collider->get_sharedMesh() : nullptr;
    }
    // Replaces the node list in place and does nothing more. The meshes, bounds and control
    // textures stay as they were until the test calls the step that updates them, while
    // BuildOutline reads the new nodes at once.
    void SetNodes(const std::vector<Vector2>& nodes)
    {
        terrain->nodes->Clear();
        for (Vector2 node : nodes)
            terrain->nodes->Add(managed::New<TerrainNode>(node.x, node.y));
    }
    Vector2 NodeAt(int32_t index) { return terrain->nodes->get_Item(index)->Position(); }

    Ref<Terrain2D> terrain;
};

// Bounds from 0 to 10 on both axes, as a field without a leading comma; the tests put ", " between
// it and the nodes. The expected corners and snapped ends below depend on these numbers.
const char* const kFlatGround = R"("bounds": {"x": 0, "y": 0, "width": 10, "height": 10})";
}  // namespace terrainplayertests

using namespace terrainplayertests;

TEST_F(TerrainPlayerTest, AStraightLineMakesTheGroundBelowItAndAClosedBand)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(Nodes({{0, 5}, {10, 5}}) + ", " + kFlatGround));
    Ref<managed::List<Vector2>> outline = terrain->fillBuilder->BuildOutline();
    // The outline runs clockwise. The last node lies on the right side, so the path goes down to
    // (10, 0), along the bottom to (0, 0), and then through the nodes from the first to the last.
    const std::vector<Vector2> expected = {{10, 0}, {0, 0}, {0, 5}, {10, 5}};
    ASSERT_EQ(outline->get_Count(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(outline->get_Item(i) == expected[i]) << "point " << i;

    Ref<ZelvoEngine::Mesh> fill = FillMesh();
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->get_vertexCount(), 4);
    // Four outline points give 4 - 2 = 2 triangles, hence 6 indices.
    EXPECT_EQ(fill->get_triangles()->GetLength(), 6);
    // Vertex 2 is the outline point (0, 5), so its y coordinate of 5 is carried over unscaled with
    // the default fill texture size.
    EXPECT_FLOAT_EQ((*fill->get_uv())[2].y, 5.0f) << "texture coordinates in units of the fill texture size";
    Ref<ZelvoEngine::Mesh> band = ColliderMesh();
    ASSERT_TRUE(band);
    EXPECT_EQ(band->get_vertexCount(), 8);
    EXPECT_EQ(band->get_triangles()->GetLength(), 24);
    EXPECT_FLOAT_EQ(terrain->bounds.get_yMax(), 10.0f);

    // The meshes from start-up are still there at this point, so the rebuild has to remove them
    // and not merely skip building new ones.
    SetNodes({{0, 5}});
    terrain->RebuildMeshes();
    EXPECT_FALSE(FillMesh()) << "one node clears the fill";
    EXPECT_FALSE(ColliderMesh()) << "and the band";
}

TEST_F(TerrainPlayerTest, ValidateRepairsAndFitOnlyGrows)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(Nodes({}) + ", " + kFlatGround));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN coordinate becomes 0 and the other one is kept, giving (0, 1) and (4, 0). That repair
    // has to come before the ends are compared, since the last node matches the first only
    // afterwards. It then moves to the midpoint between itself and the node before it: ((0 + 4) /
    // 2, (1 + 0) / 2) = (2, 0.5).
    SetNodes({{nan, 1}, {4, nan}, {0, 1}});
    terrain->ValidateNodes();
    EXPECT_TRUE(NodeAt(0) == Vector2(0, 1));
    EXPECT_TRUE(NodeAt(1) == Vector2(4, 0));
    EXPECT_TRUE(NodeAt(2) == Vector2(2, 0.5f)) << "an open terrain's repeated last node moves halfway back";

    terrain->closed = true;
    // The last node is far from the first, so closing the terrain has to overwrite it. The layer
    // and extra value set on node 0 must arrive there together with the position.
    SetNodes({{1, 1}, {4, 1}, {4, 4}, {9, 9}});
    terrain->nodes->get_Item(0)->layer = 2;
    terrain->nodes->get_Item(0)->extra = 0.25f;
    terrain->ValidateNodes();
    EXPECT_TRUE(NodeAt(3) == Vector2(1, 1)) << "a closed terrain ends where it starts";
    EXPECT_EQ(terrain->nodes->get_Item(3)->layer, 2);
    EXPECT_EQ(terrain->nodes->get_Item(3)->extra, 0.25f);
    EXPECT_EQ(terrain->fillBuilder->BuildOutline()->get_Count(), 3) << "the nodes without the repeated last one";

    // The nodes span x from 2 to 20 and y from 3 to 4. Just the right side has to move, from 10 to
    // 20; the other sides already enclose the nodes and stay where they are.
    SetNodes({{2, 3}, {20, 4}});
    terrain->FitBounds();
    EXPECT_FLOAT_EQ(terrain->bounds.get_xMin(), 0.0f) << "bounds never shrink";
    EXPECT_FLOAT_EQ(terrain->bounds.get_xMax(), 20.0f);
    EXPECT_FLOAT_EQ(terrain->bounds.get_yMax(), 10.0f);
}

TEST_F(TerrainPlayerTest, BothEndsOnTheBottomWithTheStartFurtherAlongAddNoCorner)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(Nodes({}) + ", " + kFlatGround));
    // The bottom side runs from the bottom-right corner to the bottom-left one: the start (2, 0)
    // lies further along it than the end (8, 0).
    SetNodes({{2, 1}, {5, 6}, {8, 1}});
    Ref<managed::List<Vector2>> outline = terrain->fillBuilder->BuildOutline();
    // Both ends drop to the bottom side, giving (8, 0) for the end and (2, 0) for the start. The
    // outline begins with the end's point, goes left straight to the start's point, and then
    // follows the three nodes.
    const std::vector<Vector2> expected = {{8, 0}, {2, 0}, {2, 1}, {5, 6}, {8, 1}};
    ASSERT_EQ(outline->get_Count(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(outline->get_Item(i) == expected[i]) << "point " << i;
    // Now the end drops to (2, 0) and the start to (8, 0), which lies behind it in the walking
    // direction. The path goes left and round through (0, 0), (0, 10), (10, 10) and (10, 0): two
    // snapped points, four corners and three nodes make 9.
    SetNodes({{8, 1}, {5, 6}, {2, 1}});
    EXPECT_EQ(terrain->fillBuilder->BuildOutline()->get_Count(), 9) << "the other way round, all four corners";
}

// Node lists as a downloaded level may hold them, rebuilt as the level tools do, with a ball falling
// through the physics onto whatever band comes out: the sizes follow the outline and nothing crashes.
TEST_F(TerrainPlayerTest, LongNonFiniteHugeAndSelfCrossingNodeListsBuildWhatTheirOutlineGives)
{
    // Appended after the terrain object, hence the leading comma. The ball starts at x 5, y 8,
    // above the middle of the line, so the physics has a moving body to test against each new
    // band.
    const std::string ball =
        R"(, {"name": "Ball", "components": [{"class": "Transform", "fields": {"m_LocalPosition": {"x": 5, "y": 8, "z": 0}}},
              {"class": "SphereCollider", "fields": {"m_Radius": 0.5}}, {"class": "Rigidbody"}]})";
    ASSERT_NO_FATAL_FAILURE(StartWith(Nodes({{0, 5}, {10, 5}}) + ", " + kFlatGround, ball));
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Vector2> wavy;
    // Points 1/800 apart on a sine wave around y 5. The last x is 8191 / 800, about 10.24, just
    // past the right side, so FitBounds has to widen the bounds before the end can lie on them.
    for (int32_t i = 0; i < 8192; ++i)
        wavy.emplace_back(static_cast<float>(i) / 800, 5 + std::sin(static_cast<float>(i) / 10));
    struct Case
    {
        const char* name;
        std::vector<Vector2> nodes;
        // The exact number of outline points, or -1 where it is not fixed in advance. With -1 the
        // mesh sizes are still checked against the outline that was actually built.
        int32_t outlinePoints;
    };
    const Case cases[] = {
        // Both ends snap to the sides of the grown bounds: two bottom corners join them.
        {"8,192 nodes", wavy, 8192 + 2},
        {"infinite coordinates", {{0, 5}, {inf, 5}, {10, -inf}, {-inf, inf}}, -1},
        {"huge coordinates", {{0, 5}, {3e38f, 5}, {-3e38f, 1e30f}, {10, -3e38f}}, -1},
        {"a self-crossing line", {{0, 2}, {10, 8}, {10, 2}, {0, 8}}, -1},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        SetNodes(item.nodes);
        // The order matters: the nodes are repaired first, the bounds are then grown around the
        // repaired nodes, and the meshes are built from both. The frames after that let the
        // physics run with the new collider mesh.
        terrain->ValidateNodes();
        terrain->FitBounds();
        terrain->RebuildMeshes();
        RunFrames(3);
        // The outline is built again from the same nodes and bounds the meshes came from, so its
        // count is the measure for the sizes below. For the long list it is 8194: the nodes and
        // two corners.
        const int32_t points = terrain->fillBuilder->BuildOutline()->get_Count();
        if (item.outlinePoints >= 0)
        {
            EXPECT_EQ(points, item.outlinePoints);
        }
        Ref<ZelvoEngine::Mesh> fill = FillMesh();
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->get_vertexCount(), points);
        // An upper limit, because clipping a self-crossing outline may end before all points are
        // used up. A simple one must reach it exactly: 8194 points give 3 * 8192 = 24576 indices.
        EXPECT_LE(fill->get_triangles()->GetLength(), 3 * (points - 2));
        if (item.outlinePoints >= 0)
        {
            EXPECT_EQ(fill->get_triangles()->GetLength(), 3 * (points - 2)) << "a simple outline is filled whole";
        }
        Ref<ZelvoEngine::Mesh> band = ColliderMesh();
        ASSERT_TRUE(band);
        // The band depends on the number of points alone, not on whether the outline crosses
        // itself, so these sizes are exact in every case: two vertices and two triangles per
        // point.
        EXPECT_EQ(band->get_vertexCount(), 2 * points);
        EXPECT_EQ(band->get_triangles()->GetLength(), 6 * points);
    }
}

TEST_F(TerrainPlayerTest, ABallDroppedOnTheBandComesToRestOnTheLine)
{
    const std::string ball =
        R"(, {"name": "Ball", "components": [{"class": "Transform", "fields": {"m_LocalPosition": {"x": 5, "y": 8, "z": 0}}},
              {"class": "SphereCollider", "fields": {"m_Radius": 0.5}}, {"class": "Rigidbody"}]})";
    ASSERT_NO_FATAL_FAILURE(StartWith(Nodes({{0, 5}, {10, 5}}) + ", " + kFlatGround, ball));
    // Long enough for the ball to drop 2.5 units and settle; the check below needs it at rest, not
    // in passing.
    RunFrames(240);
    Ref<ZelvoEngine::GameObject> found = ZelvoEngine::GameObject::Find(managed::String::FromUtf8("Ball"));
    ASSERT_TRUE(found);
    const Vector3 position = found->get_transform()->get_position();
    EXPECT_NEAR(position.y, 5.5f, 0.05f) << "resting on the line, radius 0.5 above it";
    // The line is level, so the ball should not roll. A drift in x would point to a tilted or
    // uneven band.
    EXPECT_NEAR(position.x, 5.0f, 0.05f);
}

namespace terrainplayertests
{
// Follows the same path as FillMesh but through the surface builder: null if the child object, its
// filter or the mesh is absent.
Ref<ZelvoEngine::Mesh> SurfaceMesh(const Ref<Terrain2D>& terrain)
{
    Ref<ZelvoEngine::GameObject> child = terrain->surfaceBuilder->GetGameObject();
    Ref<ZelvoEngine::MeshFilter> filter = child ? child->GetComponent<ZelvoEngine::MeshFilter>() : nullptr;
    return filter ? filter->get_sharedMesh() : nullptr;
}

// Pixel j of a control texture (one row, a pixel per node).
ZelvoEngine::Color ControlPixel(const Ref<Terrain2D>& terrain, int32_t texture, int32_t j)
{
    Ref<ZelvoEngine::Texture2D> control = managed::Cast<ZelvoEngine::Texture2D>(terrain->surfaceBuilder->controlTextures->get_Item(texture));
    // The sampling call takes a fraction of the width, so pixel j is read at j / width, for
    // example 199 / 256 = 0.777. The exact colours expected below need this to give pixel j
    // without a share of its neighbour.
    return control->GetPixelBilinear(static_cast<float>(j) / static_cast<float>(control->get_width()), 0);
}

// Compares channel by channel within 0.001, which is finer than one step of an 8-bit channel
// (about 0.004), so a value one step off still fails.
void ExpectColour(ZelvoEngine::Color actual, ZelvoEngine::Color expected, const std::string& where)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-3f) << where;
    EXPECT_NEAR(actual.g, expected.g, 1e-3f) << where;
    EXPECT_NEAR(actual.b, expected.b, 1e-3f) << where;
    EXPECT_NEAR(actual.a, expected.a, 1e-3f) << where;
}
}  // namespace terrainplayertests

// Two nodes whose ends snap to the bottom: each end's outer point lies where the ray down meets the
// line a layer width (1, the default layer's) below the segment.
TEST_F(TerrainPlayerTest, ATwoNodeStripIsOneQuadAlongTheLineWithItsLengthAndIndexAsCoordinates)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(Nodes({{4, 2}, {6, 2}}) + ", " + kFlatGround));
    Ref<ZelvoEngine::Mesh> strip = SurfaceMesh(terrain);
    ASSERT_TRUE(strip);
    // Vertices come in pairs per node: 2j on the line and 2j + 1 on the outer edge. With a width
    // of 1 the outer points lie at y 1.
    const std::vector<Vector3> vertices = {{4, 2, 0}, {4, 1, 0}, {6, 2, -0.01f}, {6, 1, 0}};
    // The first coordinate is the length along the line so far and the second the node's index,
    // the same for both vertices of a pair. The second node is 2 units along and has index 1,
    // hence (2, 1).
    const std::vector<Vector2> uvs = {{0, 0}, {0, 0}, {2, 1}, {2, 1}};
    // The quad is split along the edge between vertices 1 and 2, and both triangles run clockwise
    // in the x-y plane. Reversing one of them would make it face the other way.
    const std::vector<int32_t> triangles = {0, 2, 1, 1, 2, 3};
    ASSERT_EQ(strip->get_vertexCount(), 4);
    ASSERT_EQ(strip->get_triangles()->GetLength(), 6);
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 v = (*strip->get_vertices())[i];
        EXPECT_NEAR(v.x, vertices[i].x, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(v.y, vertices[i].y, 1e-5f) << "vertex " << i;
        EXPECT_FLOAT_EQ(v.z, vertices[i].z) << "vertex " << i;
        EXPECT_TRUE((*strip->get_uv())[i] == uvs[i]) << "uv " << i;
        EXPECT_TRUE((*strip->get_uv2())[i] == Vector2(uvs[i].x, i % 2 == 0 ? 1.0f : 0.0f)) << "across the strip: 1 on the line, 0 outside, " << i;
        EXPECT_EQ((*strip->get_triangles())[i], triangles[i]);
    }
    // The loop runs over the four vertices and so covers just the first four of the six indices;
    // these lines check the other two.
    EXPECT_EQ((*strip->get_triangles())[4], 2);
    EXPECT_EQ((*strip->get_triangles())[5], 3);

    SetNodes({{4, 2}});
    terrain->RebuildMeshes();
    EXPECT_FALSE(SurfaceMesh(terrain)) << "one node clears the strip";
}

// Outer points of whole lines: inner nodes along the mean of their segments' right-hand normals,
// clamped into the bounds; an end on the side it snaps to keeps the node; a fold collapses onto the
// crossing of the outer edge.
TEST_F(TerrainPlayerTest, TheOuterEdgeFollowsTheNormalsStaysInTheBoundsAndCollapsesAFold)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(Nodes({}) + ", " + kFlatGround));
    // The outer line of a 45 degree slope lies 1 away at right angles, which is 1 / cos 45° =
    // 1.414 measured straight down. The ends of the peak drop by this amount.
    const float drop = std::sqrt(2.0f);
    struct Case
    {
        const char* name;
        std::vector<Vector2> nodes;
        std::vector<Vector2> outer;
        std::vector<float> lengths;
    };
    // The length of one slope of the peak, from (2, 2) to (5, 5).
    const float diagonal = 3 * std::sqrt(2.0f);
    // At the peak the two normals average to straight down, and the node moves by the full width
    // of 1 to (5, 4). The line at y 0.5 would reach y -0.5 and is held at the bottom, y 0. In the
    // third case the ends already lie on the left and right sides, so their outer points equal the
    // nodes.
    const Case cases[] = {
        {"a peak", {{2, 2}, {5, 5}, {8, 2}}, {{2, 2 - drop}, {5, 4}, {8, 2 - drop}}, {0, diagonal, 2 * diagonal}},
        {"a line near the bottom", {{2, 0.5f}, {5, 0.5f}, {8, 0.5f}}, {{2, 0}, {5, 0}, {8, 0}}, {0, 3, 6}},
        {"ends on the left side", {{0, 5}, {5, 5}, {10, 5}}, {{0, 5}, {5, 4}, {10, 5}}, {0, 5, 10}},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        SetNodes(item.nodes);
        terrain->RebuildMeshes();
        Ref<ZelvoEngine::Mesh> strip = SurfaceMesh(terrain);
        ASSERT_TRUE(strip);
        ASSERT_EQ(strip->get_vertexCount(), static_cast<int32_t>(2 * item.nodes.size()));
        for (size_t j = 0; j < item.nodes.size(); ++j)
        {
            // Odd vertices are the outer ones, so node j's is 2j + 1.
            const Vector3 outer = (*strip->get_vertices())[static_cast<int32_t>(2 * j + 1)];
            EXPECT_NEAR(outer.x, item.outer[j].x, 1e-4f) << "node " << j;
            EXPECT_NEAR(outer.y, item.outer[j].y, 1e-4f) << "node " << j;
            EXPECT_NEAR((*strip->get_uv())[static_cast<int32_t>(2 * j + 1)].x, item.lengths[j], 1e-4f) << "node " << j;
        }
    }

    // Right along y 8, down, and back left along y 7 with a width of 2: the outer points of the two
    // turning nodes, (3.59, 6.59) and (3.59, 8.41), cross the edge's first and last segments.
    terrain->layers->get_Item(0)->size = Vector2(1, 2);
    SetNodes({{1, 8}, {5, 8}, {5, 7}, {1, 7}});
    // The edge is computed directly from the current nodes and layer size, so no mesh rebuild is
    // needed here. The ends snap to the left side and keep their nodes, (1, 8) and (1, 7).
    Ref<managed::List<Vector3>> edge = terrain->surfaceBuilder->ComputeOuterEdge();
    ASSERT_EQ(edge->get_Count(), 4);
    // By symmetry the two segments cross halfway, at y 7.5. The first drops 1.414 while x grows by
    // 4 - 1.414 = 2.586, so a drop of 0.5 gives x = 1 + 0.5 * 2.586 / 1.414, about 1.91. Both
    // turning points collapse onto it.
    const float crossing = 1 + 0.5f * (5 - 1 - std::sqrt(2.0f)) / std::sqrt(2.0f);
    const std::vector<Vector2> folded = {{1, 8}, {crossing, 7.5f}, {crossing, 7.5f}, {1, 7}};
    for (int32_t j = 0; j < 4; ++j)
    {
        EXPECT_NEAR(edge->get_Item(j).x, folded[j].x, 1e-4f) << "point " << j;
        EXPECT_NEAR(edge->get_Item(j).y, folded[j].y, 1e-4f) << "point " << j;
    }
}

TEST_F(TerrainPlayerTest, ControlTexturesHoldEachNodesLayerInTheChannelOfItsTexture)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(Nodes({{0, 5}, {10, 5}}) + ", " + kFlatGround));
    Game::TerrainSurfaceBuilder& surface = *terrain->surfaceBuilder;
    ASSERT_EQ(terrain->layers->get_Count(), 1) << "a terrain without layers gets the default one";
    ASSERT_EQ(surface.controlTextures->get_Count(), 1);
    ExpectColour(ControlPixel(terrain, 0, 1), ZelvoEngine::Color(1, 0, 0, 0), "its control texture starts red");

    // Four more layers make five, one more than the four channels of a single texture can hold.
    for (int i = 0; i < 4; ++i)
        surface.AddLayer();
    SetNodes({{0, 5}, {3, 5}, {6, 5}, {10, 5}});
    terrain->nodes->get_Item(1)->layer = 4;
    terrain->nodes->get_Item(2)->layer = 2;
    terrain->nodes->get_Item(3)->layer = 1;
    surface.UpdateControlTextures(true);
    // Layer n sits in texture n / 4, channel n % 4, in the order red, green, blue, alpha. Layer 4
    // is therefore red in the second texture and layer 2 blue in the first.
    ASSERT_EQ(surface.controlTextures->get_Count(), 2) << "five layers, two textures";
    const ZelvoEngine::Color none(0, 0, 0, 0);
    ExpectColour(ControlPixel(terrain, 0, 0), ZelvoEngine::Color(1, 0, 0, 0), "layer 0: red of the first");
    ExpectColour(ControlPixel(terrain, 0, 1), none, "layer 4 is not the first texture's");
    ExpectColour(ControlPixel(terrain, 1, 1), ZelvoEngine::Color(1, 0, 0, 0), "layer 4: red of the second");
    ExpectColour(ControlPixel(terrain, 0, 2), ZelvoEngine::Color(0, 0, 1, 0), "layer 2: blue");
    ExpectColour(ControlPixel(terrain, 1, 2), none, "layer 2 is not the second texture's");

    // The nodes' layers go from 0, 4, 2, 1 to 0, 3, 1, 0. Nothing else is called before the
    // checks, so RemoveLayer itself has to renumber the nodes, drop the spare texture and rewrite
    // the pixels.
    surface.RemoveLayer(1);
    EXPECT_EQ(terrain->nodes->get_Item(3)->layer, 0) << "the removed layer's nodes go to layer 0";
    EXPECT_EQ(terrain->nodes->get_Item(2)->layer, 1) << "a higher layer moves down";
    EXPECT_EQ(terrain->nodes->get_Item(1)->layer, 3);
    ASSERT_EQ(surface.controlTextures->get_Count(), 1) << "four layers, one texture";
    ExpectColour(ControlPixel(terrain, 0, 1), ZelvoEngine::Color(0, 0, 0, 1), "layer 3: alpha");

    std::vector<Vector2> many;
    for (int i = 0; i < 200; ++i)
        many.emplace_back(static_cast<float>(i) / 20, 5);
    // The old texture is kept so that the next check can compare identity; equal contents would
    // not tell a new texture from a reused one.
    Ref<managed::Object> before = surface.controlTextures->get_Item(0);
    SetNodes(many);
    surface.RefreshControlTextures();
    Ref<ZelvoEngine::Texture2D> control = managed::Cast<ZelvoEngine::Texture2D>(surface.controlTextures->get_Item(0));
    EXPECT_NE(control.Get(), before.Get()) << "a texture too narrow for the nodes is made anew";
    // 200 nodes need at least 200 pixels, and 256 is the next power of two. Pixels 200 to 255
    // belong to no node, which is why pixel 230 is read below.
    EXPECT_EQ(control->get_width(), 256);
    ExpectColour(ControlPixel(terrain, 0, 199), ZelvoEngine::Color(1, 0, 0, 0), "the last node");
    ExpectColour(ControlPixel(terrain, 0, 230), none, "past the nodes: the colour it was made with");
    // The node count has not changed, so a second refresh must write into the existing texture and
    // not replace it.
    surface.RefreshControlTextures();
    EXPECT_EQ(surface.controlTextures->get_Item(0).Get(), control.Get()) << "a texture of the right width is kept";
}
