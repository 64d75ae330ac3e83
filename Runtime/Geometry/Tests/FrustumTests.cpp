/*
 * Checks the frustum point helpers and the convex clipping routines on small shapes whose answers
 * can be worked out by hand. Eight-point frusta use one corner order, points 0 to 3 for the near
 * face and 4 to 7 for the far face, so a box from BoxFrustum can stand in for a frustum. The
 * clipping tests build up from one polygon and one plane, through the bounds of projected
 * polygons, to a whole frustum cut by a box and extruded towards the light.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Geometry/ConvexClipping.h"
#include "Runtime/Geometry/FrustumPoints.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Tests/MathTestHelpers.h"

namespace
{
// A frustum shaped as the box min..max, in frustum-point order.
void BoxFrustum(const Vector3f& mn, const Vector3f& mx, Vector3f out[8])
{
    MinMaxAABB(mn, mx).GetVertices(out); // same corner order as the clip corners
}
}

TEST(FrustumPoints, FromInverseProjections)
{
    // The view looks down -z, so near 1 and far 5 come out as z = -1 and z = -5. Point 0 is
    // left-bottom-near, 2 right-top-near, 6 right-top-far and 7 left-top-far.
    Matrix4x4f ortho, inverse;
    ortho.SetOrtho(0, 4, -1, 3, 1, 5);
    ASSERT_TRUE(ortho.Invert(inverse));
    Vector3f p[8];
    GetFrustumPoints(inverse, p);
    ExpectVectorNear(Vector3f(0, -1, -1), p[0]);
    ExpectVectorNear(Vector3f(4, 3, -1), p[2]);
    ExpectVectorNear(Vector3f(4, 3, -5), p[6]);
    ExpectVectorNear(Vector3f(0, 3, -5), p[7]);

    // 90° perspective from 1 to 3: the far face is three times the near face.
    Matrix4x4f perspective;
    perspective.SetPerspective(90.0f, 1.0f, 1.0f, 3.0f);
    ASSERT_TRUE(perspective.Invert(inverse));
    GetFrustumPoints(inverse, p);
    ExpectVectorNear(Vector3f(-1, -1, -1), p[0]);
    ExpectVectorNear(Vector3f(1, 1, -1), p[2]);
    ExpectVectorNear(Vector3f(3, -3, -3), p[5]);

    // Clearing element (3, 3) of the identity leaves a bottom row of zeros, so w is 0 for every
    // corner. The points must then come back as zero vectors, not as results of a division by
    // zero.
    Matrix4x4f noW;
    noW.Get(3, 3) = 0.0f;
    GetFrustumPoints(noW, p);
    for (const Vector3f& v : p)
        EXPECT_EQ(Vector3f(0, 0, 0), v);
}

TEST(FrustumPoints, Slice)
{
    Vector3f p[8], out[8];
    BoxFrustum(Vector3f(0, 0, 0), Vector3f(1, 1, 4), p);
    SliceFrustumPoints(p, out, 0.0f, 1.0f);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(p[k], out[k]);
    // The fractions run along the near-to-far edges, here z = 0 to 4: 0.25 gives z = 1 and 0.5
    // gives z = 2.
    SliceFrustumPoints(p, out, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(1.0f, out[0].z);
    EXPECT_FLOAT_EQ(2.0f, out[6].z);
}

TEST(FrustumPoints, BoundingSphereTakesEachPath)
{
    Vector3f p[8];
    // Far face much larger: the sphere on the far diagonal (points 5 and 7).
    p[0] = Vector3f(-1, -1, -1); p[3] = Vector3f(-1, 1, -1); p[5] = Vector3f(3, -3, -3); p[7] = Vector3f(-3, 3, -3);
    Vector3f center;
    float radius;
    FrustumBoundingSphere(p, center, radius);
    ExpectVectorNear(Vector3f(0, 0, -3), center);
    EXPECT_FLOAT_EQ(std::sqrt(18.0f), radius);

    // Near diagonal (points 0 and 3) encloses the far ones.
    p[0] = Vector3f(-3, -3, 0); p[3] = Vector3f(3, 3, 0); p[5] = Vector3f(1, -1, -2); p[7] = Vector3f(-1, 1, -2);
    FrustumBoundingSphere(p, center, radius);
    ExpectVectorNear(Vector3f(0, 0, 0), center);
    EXPECT_FLOAT_EQ(std::sqrt(18.0f), radius);

    // Neither: the sphere through all four.
    p[0] = Vector3f(-3, -3, 0); p[3] = Vector3f(-3, 3, 0); p[5] = Vector3f(1, -1, -2); p[7] = Vector3f(-1, 1, -2);
    // The near pair's sphere, radius 3 around (-3, 0, 0), misses point 5, which is about 4.58
    // away; the far pair's, radius √2, misses the near points. The sphere through all four has its
    // centre at (0, 0, 3) and radius √27: 9 + 9 + 9 = 1 + 1 + 25.
    FrustumBoundingSphere(p, center, radius);
    for (int k : {0, 3, 5, 7})
        EXPECT_NEAR(radius, Magnitude(p[k] - center), 1e-4f);
}

TEST(FrustumPoints, CircumsphereOfFourPoints)
{
    Vector3f center;
    float radius;
    // Each point is (1, 2, 3) moved by 2 along one axis: +x, +y, +z and -x. They are not coplanar,
    // which a unique sphere requires.
    CircumsphereOfFourPoints(Vector3f(3, 2, 3), Vector3f(1, 4, 3), Vector3f(1, 2, 5), Vector3f(-1, 2, 3), center, radius);
    ExpectVectorNear(Vector3f(1, 2, 3), center, 1e-5f);
    EXPECT_NEAR(2.0f, radius, 1e-5f);
}

TEST(FrustumPoints, ViewPyramid)
{
    Matrix4x4f camera;
    camera.SetTranslate(Vector3f(1, 0, 0));
    Vector3f p[5];
    GetViewPyramidPoints(camera, p, 2.0f, 4.0f);
    ExpectVectorNear(Vector3f(1, 0, 0), p[0]);
    ExpectVectorNear(Vector3f(0.5f, -0.5f, 2), p[1]);
    ExpectVectorNear(Vector3f(1.5f, -0.5f, 2), p[2]);
    ExpectVectorNear(Vector3f(1.5f, 0.5f, 2), p[3]);
    ExpectVectorNear(Vector3f(0.5f, 0.5f, 2), p[4]);
}

TEST(ConvexClipping, ClipPolygonByPlane)
{
    Plane positiveX(Vector3f(1, 0, 0), 0.0f);
    Vector3f out[6], crossings[3];
    // Starting at -1 shows that outCount is set to 0 even when the call returns false.
    int outCount = -1, crossingCount = 0;

    const Vector3f outside[3] = {Vector3f(-1, 0, 0), Vector3f(-2, 0, 0), Vector3f(-1, 1, 0)};
    EXPECT_FALSE(ClipPolygonByPlane(3, outside, positiveX, outCount, out, crossingCount, crossings));
    EXPECT_EQ(0, outCount);

    const Vector3f inside[3] = {Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(1, 1, 0)};
    ASSERT_TRUE(ClipPolygonByPlane(3, inside, positiveX, outCount, out, crossingCount, crossings));
    ASSERT_EQ(3, outCount);
    // The output begins with vertex 1 because each edge emits its end point: 0-1 gives 1, 1-2
    // gives 2 and 2-0 gives 0.
    EXPECT_EQ(inside[1], out[0]);
    EXPECT_EQ(inside[2], out[1]);
    EXPECT_EQ(inside[0], out[2]);
    EXPECT_EQ(0, crossingCount);

    // Edge 0-1 enters at (0, 0, 0), emitting the crossing and then vertex 1; edge 1-2 leaves at
    // (0, 1, 0); edge 2-0 is wholly outside and emits nothing.
    const Vector3f straddling[3] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(-1, 2, 0)};
    ASSERT_TRUE(ClipPolygonByPlane(3, straddling, positiveX, outCount, out, crossingCount, crossings));
    ASSERT_EQ(3, outCount);
    ExpectVectorNear(Vector3f(0, 0, 0), out[0]);
    ExpectVectorNear(Vector3f(1, 0, 0), out[1]);
    ExpectVectorNear(Vector3f(0, 1, 0), out[2]);
    ASSERT_EQ(2, crossingCount);
    ExpectVectorNear(Vector3f(0, 0, 0), crossings[0]);
    ExpectVectorNear(Vector3f(0, 1, 0), crossings[1]);

    EXPECT_FALSE(ClipPolygonByPlane(2, inside, positiveX, outCount, out, crossingCount, crossings));
    EXPECT_EQ(0, outCount);
}

TEST(ConvexClipping, ClipPolygonsAndProjectBounds)
{
    Matrix4x4f identity;
    Plane keepAll(Vector3f(0, 0, 1), 100.0f);
    const Vector3f small[3] = {Vector3f(-0.5f, -0.5f, 0), Vector3f(0.5f, -0.5f, 0), Vector3f(0, 0.5f, 0.25f)};
    const uint8_t one[1] = {3};
    MinMaxAABB bounds;
    ClipPolygonsAndProjectBounds(small, one, 1, keepAll, identity, bounds);
    ExpectVectorNear(Vector3f(-0.5f, -0.5f, 0), bounds.min);
    ExpectVectorNear(Vector3f(0.5f, 0.5f, 0.25f), bounds.max);

    // Two polygons; x and y are cut to [−1, 1], z is not; the plane z ≥ 0 trims the second.
    const Vector3f two[7] = {Vector3f(-3, 0, 0), Vector3f(0, -3, 0), Vector3f(0, 0, 5),
                             Vector3f(0, 0, 1), Vector3f(2, 0, 1), Vector3f(2, 2, -1), Vector3f(0, 2, -1)};
    const uint8_t counts[2] = {3, 4};
    MinMaxAABB cut;
    // The first polygon supplies the minimum x and y and, at (0, 0, 5), the maximum z. Its lowest
    // z inside the square is 5/3 at (-1, -1), so the minimum of 0 comes from the second polygon,
    // where z = 1 - y reaches 0 at y = 1.
    ClipPolygonsAndProjectBounds(two, counts, 2, Plane(Vector3f(0, 0, 1), 0.0f), identity, cut);
    ExpectVectorNear(Vector3f(-1, -1, 0), cut.min);
    ExpectVectorNear(Vector3f(1, 1, 5), cut.max);
}

TEST(ConvexClipping, FrustumOutsideBoxGivesNothing)
{
    Vector3f frustum[8];
    BoxFrustum(Vector3f(10, 10, 10), Vector3f(11, 11, 11), frustum);
    std::vector<Vector3f> out;
    ClipFrustumToBoxAndExtrude(frustum, Vector3f(0, -1, 0), MinMaxAABB(Vector3f(-1, -1, -1), Vector3f(2, 2, 2)), out);
    EXPECT_TRUE(out.empty());
}

TEST(ConvexClipping, FrustumInsideBoxIsExtrudedAgainstTheLight)
{
    Vector3f frustum[8];
    BoxFrustum(Vector3f(0, 0, 0), Vector3f(1, 1, 1), frustum);
    std::vector<Vector3f> out;
    ClipFrustumToBoxAndExtrude(frustum, Vector3f(0, -1, 0), MinMaxAABB(Vector3f(-1, -1, -1), Vector3f(2, 2, 2)), out);
    // Six faces of four points, each followed by its exit through the top of the box.
    ASSERT_EQ(48u, out.size());
    for (size_t i = 0; i < out.size(); i += 2)
        ExpectVectorNear(Vector3f(out[i].x, 2, out[i].z), out[i + 1]);
}

TEST(ConvexClipping, FrustumCutByBoxGetsACap)
{
    Vector3f frustum[8];
    BoxFrustum(Vector3f(0, 0, 0), Vector3f(1, 1, 1), frustum);
    std::vector<Vector3f> out;
    // Only the box's upper x face cuts the unit cube. Each of the four cut faces adds its own two
    // crossing points and shared ones are not merged, hence eight cap points rather than four.
    MinMaxAABB box(Vector3f(-1, -1, -1), Vector3f(0.5f, 2, 2));
    ClipFrustumToBoxAndExtrude(frustum, Vector3f(0, -1, 0), box, out);
    // Five faces survive (the x = 1 face goes), four of them cut to x ≤ 0.5, plus a cap of
    // the eight crossing points: 28 points, each with its exit point.
    ASSERT_EQ(56u, out.size());
    // The limit checked in the loop would also pass for a shape cut too short; the largest x shows
    // that the cut reaches 0.5.
    float maxX = -1.0f;
    for (const Vector3f& p : out)
    {
        EXPECT_LE(p.x, 0.5f + 1e-6f);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_FLOAT_EQ(0.5f, maxX);
}
