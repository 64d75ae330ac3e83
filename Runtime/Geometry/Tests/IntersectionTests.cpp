/*
 * Pins down the edge behaviour of the intersection tests for boxes, spheres, planes, rays,
 * triangles and segments: what counts as a hit when shapes merely touch, lie behind the origin or
 * run parallel. Boxes are given as centre and extents, and planes keep the side where dot(normal,
 * p) + distance is not negative. Ray parameters are in units of the direction vector, which need
 * not have length 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Math/Tests/MathTestHelpers.h"

TEST(Intersection, BoxBoxAndSphere)
{
    AABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // Spans x from 1 to 3 and so shares only the face x = 1 with box a. That separates the strict
    // test from the inclusive one.
    AABB touching(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    AABB overlapping(Vector3f(1.5f, 0.5f, -0.5f), Vector3f(1, 1, 1));
    // Spans y from 2 to 4 while a ends at 1; a gap on one axis is enough to part the boxes,
    // however much they overlap on the others.
    AABB apartOnY(Vector3f(0.5f, 3, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABB(a, touching));
    EXPECT_TRUE(IntersectAABBAABBInclusive(a, touching));
    EXPECT_TRUE(IntersectAABBAABB(a, overlapping));
    EXPECT_FALSE(IntersectAABBAABBInclusive(a, apartOnY));

    EXPECT_TRUE(IntersectAABBSphere(a, Sphere(Vector3f(2.5f, 0, 0), 1.6f)));
    EXPECT_FALSE(IntersectAABBSphere(a, Sphere(Vector3f(3, 0, 0), 2.0f))); // touching: strict
    EXPECT_FALSE(IntersectAABBSphere(a, Sphere(Vector3f(2, 2, 0), 1.4f))); // corner is √2 away
}

TEST(Intersection, PlaneBounds)
{
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    Plane planes[3] = {
        Plane(Vector3f(1, 0, 0), 1.0f),  // x ≥ −1: touches the box (s = 0), keeps it
        Plane(Vector3f(0, 1, 0), 5.0f),  // y ≥ −5
        Plane(Vector3f(0, 0, 1), -2.0f), // z ≥ 2: box wholly outside
    };
    EXPECT_TRUE(IntersectAABBPlaneBounds(box, planes, 2));
    EXPECT_FALSE(IntersectAABBPlaneBounds(box, planes, 3));
    EXPECT_TRUE(IntersectAABBPlaneBounds(box, planes, 0));

    // Bit i of the mask selects planes[i]: 0x3 takes the first two, 0x4 just the rejecting third,
    // 0x5 the first and third. An empty mask, like a count of 0, rejects nothing.
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(box, planes, 0x3));
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(box, planes, 0x4));
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(box, planes, 0x5));
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(box, planes, 0));

    // A diagonal normal reaches the corner: |n|·e sums over axes.
    Plane diagonal(Normalize(Vector3f(1, 1, 0)), -1.4f); // corner (1, 1) is at √2 ≈ 1.414
    EXPECT_TRUE(IntersectAABBPlaneBounds(box, &diagonal, 1));
    diagonal.distance = -1.42f;
    EXPECT_FALSE(IntersectAABBPlaneBounds(box, &diagonal, 1));
}

TEST(Intersection, NearestViolatedPlaneDistance)
{
    Plane planes[3] = {Plane(Vector3f(1, 0, 0), -3.0f), Plane(Vector3f(0, 1, 0), -1.0f), Plane(Vector3f(0, 0, 1), 1.0f)};
    // The smallest violation wins and is returned as a positive distance. The third plane is
    // satisfied (+1) and does not take part; 0 means that no plane is violated.
    EXPECT_FLOAT_EQ(1.0f, NearestViolatedPlaneDistance(Vector3f(0, 0, 0), planes, 3)); // violations −3 and −1
    EXPECT_EQ(0.0f, NearestViolatedPlaneDistance(Vector3f(5, 5, 5), planes, 3));
    EXPECT_EQ(0.0f, NearestViolatedPlaneDistance(Vector3f(0, 0, 0), planes, 0));
}

TEST(Intersection, RayBox)
{
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    float tMin, tMax;
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(-5, 0.5f, 0), Vector3f(1, 0, 0)), box, tMin, tMax));
    EXPECT_FLOAT_EQ(4.0f, tMin);
    EXPECT_FLOAT_EQ(6.0f, tMax);
    // The direction is not normalised.
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(-5, 0, 0), Vector3f(2, 0, 0)), box, tMin));
    // The box begins 4 units away and the direction covers 2 per unit of t, so t = 4 / 2.
    EXPECT_FLOAT_EQ(2.0f, tMin);
    // The origin is inside the box, so the entry point lies behind it and tMin is negative, yet
    // this is still a hit.
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(0.5f, 0, 0), Vector3f(0, 1, 0)), box, tMin, tMax));
    EXPECT_LT(tMin, 0.0f);
    EXPECT_FALSE(IntersectRayAABB(Ray(Vector3f(5, 0, 0), Vector3f(1, 0, 0)), box, tMin)); // box behind
    EXPECT_FALSE(IntersectRayAABB(Ray(Vector3f(-5, 3, 0), Vector3f(1, 0, 0)), box, tMin)); // passes above
}

TEST(Intersection, RayTriangle)
{
    Vector3f a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    float t = -1.0f;
    ASSERT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.5f, 0.5f, 3), Vector3f(0, 0, -1)), a, b, c, t));
    EXPECT_FLOAT_EQ(3.0f, t);
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.5f, 0.5f, -3), Vector3f(0, 0, 1)), a, b, c)); // either facing
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(1.5f, 1.5f, 3), Vector3f(0, 0, -1)), a, b, c)); // u + v > 1
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.5f, 0.5f, 3), Vector3f(0, 0, 1)), a, b, c));  // behind
    // Parallel rays never hit, even inside the triangle's plane.
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(-1, 0.5f, 1), Vector3f(1, 0, 0)), a, b, c));
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(-1, 0.5f, 0), Vector3f(1, 0, 0)), a, b, c));
    EXPECT_FLOAT_EQ(2.0f, TriangleArea3D(a, b, c));
}

TEST(Intersection, RayAndSegmentPlane)
{
    Plane ground(Vector3f(0, 1, 0), -2.0f); // y = 2
    float t = 99.0f;
    // Height falls from 5 to 2 at 2 per unit of t: (2 - 5) / -2 = 1.5.
    EXPECT_TRUE(IntersectRayPlane(Ray(Vector3f(0, 5, 0), Vector3f(0, -2, 0)), ground, t));
    EXPECT_FLOAT_EQ(1.5f, t);
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 5, 0), Vector3f(0, 1, 0)), ground, t)); // behind: t written
    EXPECT_FLOAT_EQ(-3.0f, t);
    // A fresh marker value shows that the parallel case leaves t untouched, unlike the case behind
    // the origin.
    t = 99.0f;
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 5, 0), Vector3f(1, 0, 0)), ground, t)); // parallel
    EXPECT_EQ(99.0f, t);

    Vector3f hit;
    ASSERT_TRUE(IntersectSegmentPlane(Vector3f(1, 0, 0), Vector3f(1, 4, 4), ground, hit));
    ExpectVectorNear(Vector3f(1, 2, 2), hit);
    // Both ends lie above y = 2, so the segment misses although its line would meet the plane.
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(1, 3, 0), Vector3f(1, 4, 4), ground, hit));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(4, 0, 0), ground, hit));
}
