/*
 * Tests for the plane geometry helpers: heights over triangles, distances to segments, clipping,
 * overlap, containment, closest points and the direction of a neighbouring cell. Inputs are small
 * shapes whose answers can be worked out by hand, with points set on borders or just beside them
 * to pin down tolerances. Polygons are flat lists of x, y, z triples, and edge j leaves vertex j.
 * The two overlap routines are run on the same cases and must agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Navigation/TileLibrary/NavGeometry.h"

namespace navgeometrytests
{
TEST(NavGeometryTest, HeightOverTriangleAcceptsTheToleranceAndNoMore)
{
    // u is the weight of c and v that of b: a point at u = -0.00005 lies just outside edge a-b.
    const float a[3] = {0, 1, 0}, b[3] = {1, 3, 0}, c[3] = {0, 5, 1};
    float height = 0.0f;
    const float inside[3] = {0.25f, 0, 0.25f};
    ASSERT_TRUE(heightOverTriangle(inside, a, b, c, height));
    // The height at a plus each weight times its rise: 1 + 0.25 * 4 + 0.25 * 2 = 2.5.
    EXPECT_FLOAT_EQ(height, 1.0f + 0.25f * 4.0f + 0.25f * 2.0f);
    const float justOutside[3] = {0.5f, 0, -0.00005f};
    EXPECT_TRUE(heightOverTriangle(justOutside, a, b, c, height));
    // With -0.00005 accepted and -0.0002 refused, the tolerance on the weight is held between
    // those two.
    const float outside[3] = {0.5f, 0, -0.0002f};
    EXPECT_FALSE(heightOverTriangle(outside, a, b, c, height));
}

TEST(NavGeometryTest, PointSegmentDistanceOnAZeroLengthSegmentIsTheDistanceToItsPoint)
{
    const float p[3] = {3, 7, 4}, a[3] = {0, 0, 0};
    // Starts at a value that is not the answer, so the zero below shows that t is written even for
    // a segment without length.
    float t = 0.5f;
    // Squared and without the height: 3 * 3 + 4 * 4 = 25, with y = 7 ignored. On the longer
    // segment the nearest point is x = 3, which gives t = 0.3 and 4 * 4 = 16.
    EXPECT_FLOAT_EQ(pointSegmentDistanceSq2D(p, a, a, t), 25.0f);
    EXPECT_EQ(t, 0.0f);
    const float b[3] = {10, 0, 0};
    EXPECT_FLOAT_EQ(pointSegmentDistanceSq2D(p, a, b, t), 16.0f);
    EXPECT_FLOAT_EQ(t, 0.3f);
}

TEST(NavGeometryTest, ClippingASegmentInsideThePolygonHasNoExitEdge)
{
    // The square in the stored winding (+z first).
    const float square[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};
    const float p0[3] = {0.2f, 0, 0.5f}, p1[3] = {0.8f, 0, 0.5f};
    float entry, exit;
    int entryEdge, exitEdge;
    EXPECT_TRUE(clipSegmentByPolygon2D(p0, p1, square, 4, entry, exit, entryEdge, exitEdge));
    EXPECT_EQ(exitEdge, -1);
    EXPECT_EQ(exit, 1.0f);

    // The segment runs from x = 0.2 to 2 and leaves at x = 1, after 0.8 of its 1.8 units. Edge 2
    // goes from (1, 1) to (1, 0), so it is the exit edge.
    const float far[3] = {2.0f, 0, 0.5f};
    ASSERT_TRUE(clipSegmentByPolygon2D(p0, far, square, 4, entry, exit, entryEdge, exitEdge));
    EXPECT_EQ(exitEdge, 2);
    EXPECT_NEAR(exit, 0.8f / 1.8f, 1e-6f);

    const float away0[3] = {2, 0, 2}, away1[3] = {3, 0, 2};
    EXPECT_FALSE(clipSegmentByPolygon2D(away0, away1, square, 4, entry, exit, entryEdge, exitEdge));
}

TEST(NavGeometryTest, SquaresSharingAnEdgeDoNotOverlap)
{
    const float a[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};
    const float b[] = {1, 0, 0, 1, 0, 1, 2, 0, 1, 2, 0, 0};
    // Shifted by half a unit, this square shares the strip from x = 0.5 to 1 with the first, while
    // the one above only touches it at x = 1.
    const float c[] = {0.5f, 0, 0, 0.5f, 0, 1, 1.5f, 0, 1, 1.5f, 0, 0};
    EXPECT_FALSE(convexPolygonsOverlap2D(a, 4, b, 4));
    EXPECT_TRUE(convexPolygonsOverlap2D(a, 4, c, 4));
}

dtConvexOutline2D PreparedOutline(const std::vector<float>& points)
{
    dtConvexOutline2D outline;
    outline.count = int(points.size() / 3);
    for (size_t i = 0; i < points.size(); ++i)
        outline.vertices[i] = points[i];
    // Called last, because the count and the vertices are all the input it is given.
    prepareConvexOutline2D(outline);
    return outline;
}

TEST(NavGeometryTest, PreparedOutlinesOverlapExactlyWhenThePolygonsDo)
{
    struct Case
    {
        const char* name;
        std::vector<float> a;
        std::vector<float> b;
        bool overlap;
    };
    const std::vector<float> square = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};
    // The tolerance lies between an overlap of 0.00005, which counts as touching, and one of
    // 0.001, which does not. In the triangle case the boxes share 0.5 to 2 on both axes, yet the
    // first triangle stays within x + z = 2 and the corners of the second have sums of 4, 2.5 and
    // 2.5, so only the slanted edge separates them. The hexagon case has no crossing edges, as one
    // shape lies wholly inside the other.
    const Case cases[] = {
        {"shared edge", square, {1, 0, 0, 1, 0, 1, 2, 0, 1, 2, 0, 0}, false},
        {"half over", square, {0.5f, 0, 0, 0.5f, 0, 1, 1.5f, 0, 1, 1.5f, 0, 0}, true},
        {"within the tolerance", square, {0.99995f, 0, 0, 0.99995f, 0, 1, 2, 0, 1, 2, 0, 0}, false},
        {"just past it", square, {0.999f, 0, 0, 0.999f, 0, 1, 2, 0, 1, 2, 0, 0}, true},
        {"one corner touching", square, {1, 0, 1, 1, 0, 2, 2, 0, 2, 2, 0, 1}, false},
        {"boxes overlap, triangles do not", {0, 0, 0, 0, 0, 2, 2, 0, 0}, {2, 0, 2, 2, 0, 0.5f, 0.5f, 0, 2}, false},
        {"hexagon round a triangle",
         {1, 0, 0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 2, 0, 2, 2, 0, 1},
         {0.9f, 0, 1.4f, 0.9f, 0, 1.6f, 1.1f, 0, 1.5f},
         true},
        {"far apart, large coordinates", {500, 0, 500, 500, 0, 502, 502, 0, 502, 502, 0, 500},
         {502.5f, 0, 500, 502.5f, 0, 502, 504, 0, 502, 504, 0, 500}, false},
    };
    for (const Case& c : cases)
    {
        const dtConvexOutline2D a = PreparedOutline(c.a), b = PreparedOutline(c.b);
        EXPECT_EQ(convexPolygonsOverlap2D(c.a.data(), a.count, c.b.data(), b.count), c.overlap) << c.name;
        EXPECT_EQ(convexOutlinesOverlap2D(a, b), c.overlap) << c.name;
        // Swapped arguments must give the same agreement, since a separating edge may belong to
        // either shape.
        EXPECT_EQ(convexOutlinesOverlap2D(b, a), convexPolygonsOverlap2D(c.b.data(), b.count, c.a.data(), a.count))
            << c.name;
    }
}

TEST(NavGeometryTest, InsideTestsAgreeOnTheInteriorAndAcceptEdges)
{
    const float square[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};
    const float centre[3] = {0.5f, 0, 0.5f}, onEdge[3] = {1.0f, 0, 0.5f}, outside[3] = {1.5f, 0, 0.5f};
    EXPECT_TRUE(isInsideConvexPolygon2D(centre, square, 4));
    EXPECT_TRUE(isInsideConvexPolygon2D(onEdge, square, 4));
    EXPECT_FALSE(isInsideConvexPolygon2D(outside, square, 4));
    float distances[4], fractions[4];
    EXPECT_TRUE(polygonEdgeDistances2D(centre, square, 4, distances, fractions));
    EXPECT_FALSE(polygonEdgeDistances2D(outside, square, 4, distances, fractions));
    // Distances are squared: the centre is 0.5 from edge 2, giving 0.25, and its nearest point
    // lies halfway along that edge.
    EXPECT_FLOAT_EQ(distances[2], 0.25f);
    EXPECT_FLOAT_EQ(fractions[2], 0.5f);
}

TEST(NavGeometryTest, ClosestPointOnTriangleCoversEachRegion)
{
    const float a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 0, 2};
    struct Case
    {
        float p[3];
        float expected[3];
    };
    // One point for each region the nearest point can fall in: three corners, three edges and the
    // face. For edge bc, (2, 2) drops straight onto the middle of the edge at (1, 1); the face
    // point loses its height of 3.
    const Case cases[] = {
        {{-1, 0, -1}, {0, 0, 0}},     // vertex a
        {{3, 0, -1}, {2, 0, 0}},      // vertex b
        {{-1, 0, 3}, {0, 0, 2}},      // vertex c
        {{1, 0, -1}, {1, 0, 0}},      // edge ab
        {{-1, 0, 1}, {0, 0, 1}},      // edge ac
        {{2, 0, 2}, {1, 0, 1}},       // edge bc
        {{0.5f, 3, 0.5f}, {0.5f, 0, 0.5f}},  // the face
    };
    for (const Case& test : cases)
    {
        float out[3];
        closestPointOnTriangle(out, test.p, a, b, c);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], test.expected[k], 1e-6f) << test.p[0] << "," << test.p[2];
    }
}

TEST(NavGeometryTest, NeighbourDirectionNamesTheEightCellsAround)
{
    const float bmin[3] = {0, 0, 0}, bmax[3] = {10, 0, 10};
    struct Case
    {
        float x, z;
        int direction;
    };
    // Even directions are the sides, +x, +z, -x and -z for 0, 2, 4 and 6, and odd ones the corners
    // between them. The lower border belongs to the cell and the upper one does not: (0, 0) gives
    // 255, the cell itself, but x = 10 already gives direction 0. A point on a shared border
    // therefore falls in one cell, not two.
    const Case cases[] = {{5, 5, 255}, {10, 5, 0}, {10, 10, 1}, {5, 10, 2}, {-1, 10, 3},
                          {-1, 5, 4},  {-1, -1, 5}, {5, -1, 6}, {10, -1, 7}, {0, 0, 255}};
    for (const Case& test : cases)
    {
        const float p[3] = {test.x, 0, test.z};
        EXPECT_EQ(neighbourDirectionOf(p, bmin, bmax), test.direction) << test.x << "," << test.z;
    }
}
}  // namespace navgeometrytests
