/*
 * Checks both box forms against values worked out by hand: distance, corner order, growth, union
 * and transforms. Plain corner and union results are compared exactly, while growth and transform
 * results go through ExpectVectorNear. Each test builds its own boxes, so none depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Tests/MathTestHelpers.h"

TEST(AABB, SqrDistance)
{
    AABB box(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    EXPECT_EQ(0.0f, CalculateSqrDistance(Vector3f(2, 2, 3), box)); // on the surface
    EXPECT_EQ(0.0f, CalculateSqrDistance(Vector3f(1.5f, 2, 3), box));
    EXPECT_FLOAT_EQ(3.0f, CalculateSqrDistance(Vector3f(3, 4, 5), box)); // 1 past on each axis
    // Starts from a corner, so y and z sit exactly on their faces and only the step along x
    // counts.
    EXPECT_FLOAT_EQ(1.0f, CalculateSqrDistance(box.center + box.extents + Vector3f(1, 0, 0), box));
    EXPECT_FLOAT_EQ(13.0f, CalculateSqrDistance(Vector3f(-2, 6, 3), box)); // 2 below x, 3 above y
}

// Pins both corner orders, since code indexing the corners breaks silently if one changes. Unequal
// extents make a swapped axis show up.
TEST(AABB, VertexOrders)
{
    Vector3f v[8];
    AABB(Vector3f(0, 0, 0), Vector3f(1, 2, 3)).GetVertices(v);
    EXPECT_EQ(Vector3f(-1, -2, -3), v[0]);
    EXPECT_EQ(Vector3f(1, -2, -3), v[1]);
    EXPECT_EQ(Vector3f(-1, 2, -3), v[2]);
    EXPECT_EQ(Vector3f(-1, 2, 3), v[6]);

    MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 2, 3)).GetVertices(v);
    EXPECT_EQ(Vector3f(1, 2, 0), v[2]);
    EXPECT_EQ(Vector3f(0, 2, 0), v[3]);
    EXPECT_EQ(Vector3f(1, 0, 3), v[5]);
    EXPECT_EQ(Vector3f(0, 2, 3), v[7]);
}

TEST(AABB, InsideAndEncapsulate)
{
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // A corner lies on three faces at once, so this covers the inclusive comparison on every axis.
    EXPECT_TRUE(box.IsInside(Vector3f(1, -1, 1)));
    EXPECT_FALSE(box.IsInside(Vector3f(1.001f, 0, 0)));
    // x grows upwards to -1..3, z downwards to -2..1, and y stays as it was.
    box.Encapsulate(Vector3f(3, 0, -2));
    ExpectVectorNear(Vector3f(1, 0, -0.5f), box.center);
    ExpectVectorNear(Vector3f(2, 1, 1.5f), box.extents);
}

TEST(MinMaxAABB, Combine)
{
    MinMaxAABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    MinMaxAABB b(Vector3f(-1, 0.5f, 0), Vector3f(0.5f, 2, 0.5f));
    MinMaxAABB empty;
    EXPECT_TRUE(empty.IsEmpty());

    MinMaxAABB ab = MinMaxAABB::Combine(a, b);
    EXPECT_EQ(Vector3f(-1, 0, 0), ab.min);
    EXPECT_EQ(Vector3f(1, 2, 1), ab.max);
    // Empty is tried on either side because Combine treats its two arguments differently.
    MinMaxAABB eb = MinMaxAABB::Combine(empty, b);
    EXPECT_EQ(b.min, eb.min);
    EXPECT_EQ(b.max, eb.max);
    MinMaxAABB ae = MinMaxAABB::Combine(a, empty);
    EXPECT_EQ(a.min, ae.min);
    EXPECT_EQ(a.max, ae.max);
    EXPECT_TRUE(MinMaxAABB::Combine(empty, empty).IsEmpty());

    // b's corners are both taken whichever way round they lie.
    MinMaxAABB inverted(Vector3f(5, 5, 5), Vector3f(4, 4, 4));
    // The 5 comes from the inverted box's min; reading only its max would give 4.
    MinMaxAABB ai = MinMaxAABB::Combine(a, inverted);
    EXPECT_EQ(Vector3f(5, 5, 5), ai.max);
}

TEST(AABB, Transforms)
{
    AABB box(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    Quaternionf quarterZ(0, 0, kHalfSqrt2, kHalfSqrt2);

    // 90° about z swaps the x and y extents and moves the centre onto y.
    AABB out;
    TransformAABB(box, Vector3f(0, 0, 10), quarterZ, out);
    ExpectVectorNear(Vector3f(0, 1, 10), out.center);
    ExpectVectorNear(Vector3f(2, 1, 3), out.extents);

    Matrix4x4f m;
    m.SetTRS(Vector3f(0, 0, 10), quarterZ, Vector3f(2, 2, 2));
    // The scale of 2 acts before the turn: extents (1, 2, 3) become (2, 4, 6), then (4, 2, 6), and
    // the centre goes (2, 0, 0), (0, 2, 0), (0, 2, 10).
    TransformAABB(box, m, out);
    ExpectVectorNear(Vector3f(0, 2, 10), out.center);
    ExpectVectorNear(Vector3f(4, 2, 6), out.extents);

    AABB back;
    TransformAABB(box, Vector3f(4, 5, 6), quarterZ, out);
    // The round trip restores the box only because a quarter turn maps axes onto axes; at other
    // angles the extents would grow.
    InverseTransformAABB(out, Vector3f(4, 5, 6), quarterZ, back);
    ExpectVectorNear(box.center, back.center);
    ExpectVectorNear(box.extents, back.extents);

    // A shear (x += y): the corners span x in [-2, 2] around the transformed centre.
    Matrix4x4f shear;
    // Relies on a default matrix being the identity. Corner (1, 1) then lands at x = 2.
    shear.Get(0, 1) = 1.0f;
    TransformAABBSlow(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), shear, out);
    ExpectVectorNear(Vector3f(0, 0, 0), out.center);
    ExpectVectorNear(Vector3f(2, 1, 1), out.extents);
}
