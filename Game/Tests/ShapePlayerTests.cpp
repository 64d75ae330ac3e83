// Bezier shape paths and their meshes in the player: evaluation of open and closed chains, the
// ear clipping of clockwise and anticlockwise outlines, the fill and rim objects of a shape, and a
// follower on a path too small for its step.
#include <gtest/gtest.h>

#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/ShapeGeometry.h"
#include "Game/Utility/ShapeMesh.h"
#include "Game/Utility/ShapePathFollower.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Mesh.h"

namespace shapeplayertests
{
using Game::ShapeGeometry;
using Game::ShapeMesh;
using Game::ShapeMeshBuilder;
using Game::ShapePath;
using Game::ShapePathFollower;
using Game::ShapePlane;
using Game::ShapePoint;
using Game::ShapePointList;
using managed::Ref;
using ZelvoEngine::Vector3;

// Compares by distance, so points computed in floating point count as equal within 1e-5 units. A
// NaN in either vector makes the result false, so the expectation fails.
bool Near(Vector3 a, Vector3 b) { return (a - b).get_magnitude() < 1e-5f; }

// Both handles of each point are zero, so the segments between the corners run straight and the
// expected results can be worked out by hand.
Ref<ShapePointList> Corners(std::initializer_list<Vector3> corners)
{
    Ref<ShapePointList> list = managed::New<ShapePointList>();
    for (Vector3 corner : corners)
        list->Add(corner, Vector3(0, 0, 0), Vector3(0, 0, 0));
    return list;
}

Ref<managed::List<Vector3>> Polygon(std::initializer_list<Vector3> corners)
{
    Ref<managed::List<Vector3>> list = managed::New<managed::List<Vector3>>();
    for (Vector3 corner : corners)
        list->Add(corner);
    return list;
}

// Copies the managed list into a vector, which EXPECT_EQ can compare and print as a whole. The
// list must not be null; an empty one gives an empty vector.
std::vector<int32_t> Indices(const Ref<managed::List<int32_t>>& list)
{
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        indices.push_back(list->get_Item(i));
    return indices;
}

class ShapePlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        const std::string mesh = R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ShapeMesh.script"},
            "outlineMaterial": {"ref": "rimMaterial"}, "outlineWidth": 0.1}})";
        const std::string material = R"({"class": "Material", "id": "rimMaterial", "fields": {"m_Name": "Rim"}})";
        // The mesh component sits on the same object as the path, which lets a test reach it with
        // GetComponent. The follower gets no path here; its own test hands it one.
        const std::string level = gametest::ScriptObject("Bush", "ShapePath", R"("sampleCount": 10, "closed": true)", mesh) +
                                  ", " + gametest::ScriptObject("Bug", "ShapePathFollower");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"ShapePath", "ShapeMesh", "ShapePathFollower"}, level, {}, material)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        path = Find<ShapePath>("Bush");
        ASSERT_TRUE(path);
    }
    Ref<ShapePath> path;
};
}  // namespace shapeplayertests

using namespace shapeplayertests;

TEST_F(ShapePlayerTest, ChainsEvaluateBySegmentWithTheOffsetAndClampedT)
{
    const Vector3 offset(10, 0, 0);
    Ref<ShapePointList> one = Corners({{1, 1, 0}});
    // A chain of one point has no segment, so the result is plain zero: neither the point's (1, 1,
    // 0) nor the offset shows up in it.
    EXPECT_TRUE(Near(one->Evaluate(false, 0.5f, offset), Vector3(0, 0, 0))) << "one point: zero without the offset";
    EXPECT_TRUE(managed::New<ShapePointList>()->Get(0).IsNull());

    Ref<ShapePointList> two = managed::New<ShapePointList>();
    two->Add(Vector3(0, 0, 0), Vector3(1, 2, 0), Vector3(0, 0, 0));
    two->Add(Vector3(4, 0, 0), Vector3(0, 0, 0), Vector3(-1, 2, 0));
    const Vector3 c1(1, 2, 0), c2(3, 2, 0), p1(4, 0, 0);
    // Handles are relative to their point: c1 is (0, 0) + (1, 2) and c2 is (4, 0) + (-1, 2). At t
    // = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, and the first point drops out because it
    // is the origin: (3 + 9 + 4, 6 + 6) / 8 = (2, 1.5).
    EXPECT_TRUE(Near(two->Evaluate(false, 0.5f), (c1 * 3 + c2 * 3 + p1) * 0.125f));
    EXPECT_TRUE(Near(two->Evaluate(true, 0.5f), p1)) << "closed: the end of the first of two segments";
    EXPECT_TRUE(Near(two->Evaluate(true, 1, offset), offset)) << "closed, t = 1 is point 0";
    EXPECT_TRUE(Near(two->Evaluate(false, 7), p1)) << "t is clamped";
    EXPECT_TRUE(two->Get(-1).IsNull());
    EXPECT_TRUE(two->Get(2).IsNull());

    // Only the outgoing handle is passed; the incoming one is its mirror image through the point.
    Ref<ShapePoint> smooth = two->AddSmooth(Vector3(5, 5, 5), Vector3(1, -2, 3));
    EXPECT_TRUE(Near(smooth->inHandle, Vector3(-1, 2, -3)));
    smooth->SetHandleMode(2, 7);
    EXPECT_EQ(smooth->outHandleMode + smooth->inHandleMode, 2) << "side 2 changes nothing";
    two->Flatten(ShapePlane::XZ);
    EXPECT_EQ(two->Get(2)->position.y, 0.0f);
    EXPECT_EQ(two->Get(2)->inHandle.y, 0.0f);
}

TEST_F(ShapePlayerTest, EarClippingTakesClockwiseOutlinesOnly)
{
    // With x to the right and y up this square runs clockwise. Its two triangles share the
    // diagonal from 0 to 2 and keep the outline's winding.
    const Ref<managed::List<Vector3>> clockwise = Polygon({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    EXPECT_EQ(Indices(ShapeMeshBuilder::EarClip(clockwise, ShapePlane::XY)), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    const Ref<managed::List<Vector3>> anticlockwise = Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // The same square the other way round must give an empty list and not null, because Indices
    // reads the count of whatever comes back.
    EXPECT_TRUE(Indices(ShapeMeshBuilder::EarClip(anticlockwise, ShapePlane::XY)).empty());
    EXPECT_EQ(Indices(ShapeMeshBuilder::EarClip(Polygon({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}), ShapePlane::XY)),
              (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(Indices(ShapeMeshBuilder::EarClip(Polygon({{0, 0, 0}, {0, 1, 0}}), ShapePlane::XY)).empty());
    // A concave outline: every triangle stays inside it.
    const Ref<managed::List<Vector3>> notch = Polygon({{0, 0, 0}, {0, 2, 0}, {1, 1, 0}, {2, 2, 0}, {2, 0, 0}});
    // The corner (1, 1) is the notch. A simple outline of n corners splits into n - 2 triangles,
    // so five corners make three triangles and nine indices.
    EXPECT_EQ(ShapeMeshBuilder::EarClip(notch, ShapePlane::XY)->get_Count(), 9);

    EXPECT_FALSE(ShapeGeometry::IsPointInTriangle(ShapePlane::XY, {0.5f, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}))
        << "a point on an edge is outside";
    EXPECT_TRUE(ShapeGeometry::IsPointInTriangle(ShapePlane::XY, {0.2f, 0.2f, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}));
    // 3 is no plane of the enum: the point that was just inside on XY now counts as outside, and
    // the normal comes back as zero.
    EXPECT_FALSE(ShapeGeometry::IsPointInTriangle(static_cast<ShapePlane>(3), {0.2f, 0.2f, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}));
    EXPECT_TRUE(Near(ShapeGeometry::PlaneNormal(static_cast<ShapePlane>(3), {1, 0, 0}), Vector3(0, 0, 0)));
}

TEST_F(ShapePlayerTest, BuildingMakesOneFillAndOneRimAndBuildingAgainReplacesThem)
{
    path->points = Corners({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    Ref<ShapeMesh> shape = path->GetComponent<ShapeMesh>();
    const Ref<ZelvoEngine::Material> rimMaterial = shape->outlineMaterial;
    ASSERT_TRUE(rimMaterial);
    shape->outlineMaterial = nullptr;
    shape->Build();
    ASSERT_TRUE(shape->fillObject);
    EXPECT_FALSE(shape->outlineObject) << "no rim material, no rim";

    shape->outlineMaterial = rimMaterial;
    // Build has already made one fill, so objects left over from it or from the first rebuild
    // would push the count above two. The frame that follows lets replaced objects go before they
    // are counted.
    path->RebuildMesh();
    path->RebuildMesh();
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed(ShapeMeshBuilder::kMeshObjectName), 2) << "one fill and one rim, nothing accumulates";
    Ref<ZelvoEngine::Mesh> fill = shape->fillObject->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
    // The ten vertices match the level's sampleCount of 10, not the four corners. An outline of
    // ten corners has at most 10 - 2 = 8 triangles.
    EXPECT_EQ(fill->get_vertexCount(), 10);
    EXPECT_LE(fill->get_triangles()->GetLength(), 8 * 3);
    Ref<ZelvoEngine::Mesh> rim = shape->outlineObject->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
    // 22 is two vertices at each of 10 + 1 places along the rim, and 60 indices are two triangles
    // for each of the 10 stretches between them: 10 * 2 * 3.
    EXPECT_EQ(rim->get_vertexCount(), 22);
    EXPECT_EQ(rim->get_triangles()->GetLength(), 60);
    EXPECT_FLOAT_EQ(shape->outlineObject->get_transform()->get_parent()->get_localPosition().z, 0.25f) << "behind the fill";

    path->points = managed::New<ShapePointList>();
    shape->Build();
    EXPECT_FALSE(shape->fillObject) << "a path without points builds nothing";
}

TEST_F(ShapePlayerTest, AFollowerOnAPathSmallerThanItsStepStillEndsItsFrame)
{
    Ref<ShapePathFollower> follower = Find<ShapePathFollower>("Bug");
    // No two points of this path are more than 0.001 apart, so none lies a whole step of 1 away. A
    // follower that kept searching for such a point would never return from RunFrames.
    path->points = Corners({{0, 0, 0}, {0.001f, 0, 0}});
    follower->step = 1;
    follower->path = path;
    // The follower came up in the fixture's frame without a path, so Start is called by hand once
    // path and step are set.
    follower->Start();
    RunFrames(3);
    EXPECT_LE(follower->t, 1.0f);
    EXPECT_LT(follower->get_transform()->get_position().get_magnitude(), 0.01f);

    path->points = Corners({{0, 0, 0}, {10, 0, 0}});
    follower->step = 0.5f;
    follower->t = 0;
    follower->Start();
    RunFrames(4);
    EXPECT_GT(follower->get_transform()->get_position().x, 0.4f) << "it moves towards its target";
    // Four frames of at most 0.5 each reach x = 2; the 1e-4 allows for float rounding.
    EXPECT_LE(follower->get_transform()->get_position().x, 2.0f + 1e-4f) << "at most step per frame";
}
