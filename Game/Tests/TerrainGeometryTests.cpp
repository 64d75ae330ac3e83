// The terrain's geometry without a scene: segment and polygon tests, ear clipping and the collider
// band of an outline.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Levels/TerrainColliderBuilder.h"
#include "Game/Levels/TerrainGeometry.h"
#include "Game/Levels/TerrainNode.h"
#include "Game/Levels/Triangulator.h"
#include "TestSupport/ManagedExceptions.h"

namespace terraingeometrytests
{
using Game::TerrainGeometry;
using Game::Triangulator;
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// Copies the points in order into a managed array of the same length, the form the geometry calls
// take. An empty list gives an array of length zero, which the exception check on an empty polygon
// relies on.
Ref<managed::Array<Vector2>> Points(const std::vector<Vector2>& points)
{
    Ref<managed::Array<Vector2>> array = managed::Array<Vector2>::New(static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        (*array)[static_cast<int32_t>(i)] = points[i];
    return array;
}

// Returns the triangulator's flat index list: three consecutive entries form one triangle, and
// each entry is a position in the points passed in. The copy into a std::vector lets the tests use
// size, empty and plain indexing.
std::vector<int32_t> Triangles(const std::vector<Vector2>& points)
{
    Ref<managed::List<int32_t>> indices = managed::New<Triangulator>(Points(points))->Triangulate();
    return std::vector<int32_t>(indices->begin(), indices->end());
}
}  // namespace terraingeometrytests

using namespace terraingeometrytests;

TEST(TerrainGeometry, SegmentsIntersectWithTheAxisToleranceAndParallelsDoNot)
{
    Vector2 p;
    EXPECT_TRUE(TerrainGeometry::SegmentsIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}, p));
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 1);
    // The previous call left p at (1, 1), so the two zero checks below show that a failed test
    // resets the output point instead of leaving the old value in it.
    EXPECT_FALSE(TerrainGeometry::SegmentsIntersect({0, 0}, {1, 0}, {0, 1}, {1, 1}, p));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // A vertical segment at x = 1 meets the line through (1.005, ...) within its widened box.
    EXPECT_TRUE(TerrainGeometry::SegmentsCross({1, -1}, {1, 1}, {0, 0}, {1.005f, 0}))
        << "0.005 outside a vertical segment's x range is within the tolerance";
    // The two lines meet near (0.89, 0.89), which is on the first segment but well short of the
    // second, whose x runs from 1.5 to 2.
    EXPECT_FALSE(TerrainGeometry::SegmentsCross({0, 0}, {1, 1}, {2, 0}, {1.5f, 0.4f})) << "a slanted segment has none";
    // The lines meet at (1, 0), but the horizontal segment stops at 0.98. A gap of 0.02 must still
    // count as a miss, which limits how far the tolerance may be widened.
    EXPECT_FALSE(TerrainGeometry::SegmentsCross({1, -1}, {1, 1}, {0, 0}, {0.98f, 0}));
}

TEST(TerrainGeometry, TrianglesAndPolygonsWhateverTheirWinding)
{
    EXPECT_TRUE(TerrainGeometry::PointInTriangle({0.2f, 0.2f}, {0, 0}, {1, 0}, {0, 1}));
    // The point is halfway along the edge from (0, 0) to (1, 0). The triangle test is strict here,
    // while the polygon test below accepts a point on its edge.
    EXPECT_FALSE(TerrainGeometry::PointInTriangle({0.5f, 0}, {0, 0}, {1, 0}, {0, 1})) << "on an edge is outside";

    // An L shape, concave, in both windings.
    std::vector<Vector2> shape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    // The first pass uses the counter-clockwise order and the second the reversed one. The
    // expectations are the same in both, so no result may depend on winding.
    for (int pass = 0; pass < 2; ++pass)
    {
        Ref<managed::Array<Vector2>> polygon = Points(shape);
        EXPECT_TRUE(TerrainGeometry::IsInsideConvex(polygon, {0.5f, 3}));
        EXPECT_TRUE(TerrainGeometry::IsInsideConvex(polygon, {4, 0.5f})) << "on an edge counts as inside";
        EXPECT_FALSE(TerrainGeometry::IsInsideConvex(polygon, {3, 3})) << "the notch of the L is outside";
        // Going down from the notch at (3, 3), the segment meets the top edge of the lower arm at
        // (3, 1). The next one ends at (2, 2), still in the notch, and touches no edge.
        EXPECT_TRUE(TerrainGeometry::PolygonCrossesSegment(polygon, {3, 3}, {3, 0.5f}));
        EXPECT_FALSE(TerrainGeometry::PolygonCrossesSegment(polygon, {3, 3}, {2, 2}));
        // The reversed copy is built as a temporary before it is assigned, so the iterators read
        // the old contents to the end.
        shape = std::vector<Vector2>(shape.rbegin(), shape.rend());
    }
    // An empty polygon is an error for this call, not a plain "no crossing", so callers must have
    // at least one point.
    EXPECT_MANAGED_THROW(TerrainGeometry::PolygonCrossesSegment(Points({}), {0, 0}, {1, 1}),
                         managed::IndexOutOfRangeException);
}

TEST(TerrainGeometry, EarClippingOfSimpleDegenerateAndSelfCrossingPolygons)
{
    // A simple polygon of n points splits into n - 2 triangles, so the square gives 2 triangles
    // and 6 indices.
    EXPECT_EQ(Triangles({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).size(), 6u);
    EXPECT_EQ(Triangles({{0, 0}, {0, 1}, {1, 1}, {1, 0}}).size(), 6u) << "clockwise input is walked the other way";
    EXPECT_TRUE(Triangles({{0, 0}, {1, 1}, {2, 2}}).empty()) << "three collinear points have no ear";
    // Fewer than three points give an empty list and no exception.
    EXPECT_TRUE(Triangles({{0, 0}, {1, 1}}).empty());
    // The L shape: four triangles, each counter-clockwise.
    const std::vector<Vector2> shape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    const std::vector<int32_t> indices = Triangles(shape);
    // Six points make 6 - 2 = 4 triangles, or 12 indices. This stops the test on another count, so
    // the loop below can read t + 2 without running past the end.
    ASSERT_EQ(indices.size(), 12u);
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        const Vector2 a = shape[indices[t]], b = shape[indices[t + 1]], c = shape[indices[t + 2]];
        // This cross product is twice the signed area, positive when a, b and c run
        // counter-clockwise. A zero would be a sliver with no area, so it fails as well.
        EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << "triangle " << t / 3;
    }
    // A bow tie crosses itself: clipping stops when its attempts run out, with what it found.
    EXPECT_LE(Triangles({{0, 0}, {2, 2}, {2, 0}, {0, 2}}).size(), 6u);
}

TEST(TerrainGeometry, TheColliderBandClosesTheLoop)
{
    Ref<managed::List<Vector2>> outline = managed::New<managed::List<Vector2>>();
    for (Vector2 point : {Vector2(10, 0), Vector2(0, 0), Vector2(0, 5), Vector2(10, 5)})
        outline->Add(point);
    Ref<managed::Array<Vector3>> vertices;
    Ref<managed::Array<int32_t>> triangles;
    // Both arrays are handed back through the reference arguments, which start out null.
    Game::TerrainColliderBuilder::BandOf(outline, vertices, triangles);
    // Each outline point gives two vertices, and each side, including the one from the last point
    // back to the first, gives two triangles: 4 points make 8 vertices and 4 * 6 = 24 indices.
    ASSERT_EQ(vertices->GetLength(), 8);
    ASSERT_EQ(triangles->GetLength(), 24);
    // Vertices 2i and 2i + 1 belong to outline point i, at z -5 and 5. Vertices 2 and 3 are
    // therefore point 1, and vertex 7 is the far copy of point 3, (10, 5).
    EXPECT_EQ((*vertices)[2].z, -5.0f);
    EXPECT_EQ((*vertices)[3].z, 5.0f);
    EXPECT_EQ((*vertices)[7].x, 10.0f);
    // The last six indices, from 18 on, are the side from point 3 (vertices 6 and 7) to point 0
    // (vertices 0 and 1). They show the vertex numbers wrapping to the start instead of running on
    // to 8 and 9.
    const std::vector<int32_t> lastTwo(triangles->begin() + 18, triangles->end());
    EXPECT_EQ(lastTwo, (std::vector<int32_t>{6, 7, 0, 0, 7, 1}));
}

TEST(TerrainGeometry, NodesCompareByPositionAndHashWithLayerAndExtra)
{
    Ref<Game::TerrainNode> a = managed::New<Game::TerrainNode>(1.0f, 2.0f);
    Ref<Game::TerrainNode> b = managed::New<Game::TerrainNode>(1.0f, 2.000001f);
    b->layer = 3;
    EXPECT_TRUE(a->Equals(b.Get())) << "positions within the near-equality bound";
    // Equals takes any managed object, and one of another class must compare unequal rather than
    // fail.
    EXPECT_FALSE(a->Equals(managed::New<managed::List<int32_t>>().Get())) << "another class";
    a->extra = 0.5f;
    // The mark is set on the source before the copy, so the false checked at the end shows that
    // CopyFrom leaves it out.
    a->isMarked = true;
    EXPECT_EQ(a->GetHashCode(), 3500);
    Ref<Game::TerrainNode> copy = managed::New<Game::TerrainNode>();
    copy->CopyFrom(a);
    EXPECT_EQ(copy->extra, 0.5f);
    EXPECT_FALSE(copy->isMarked) << "the mark is not copied";
}
