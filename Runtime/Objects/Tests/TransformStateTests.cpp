/*
 * Builds small transform hierarchies and compares the results with values worked out by hand. Some
 * tests check geometry: scale kinds, world positions, rotations and scales, their inverses and the
 * world setters. Others check change tracking, where an immediate setter announces at once and a
 * deferred one waits for a send; they read the log of a recorder component. The numbers in
 * expected log entries are change flags: 1 for position, 2 for rotation, 8 for scale and 0x100 for
 * inherited from an ancestor.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/MathUtility.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Math/Tests/MathTestHelpers.h"
#include "Runtime/Objects/Tests/TransformTestSupport.h"

namespace
{
// A quarter turn has a half angle of 45°, so the axis component and w are both √2/2. Components
// are in the order x, y, z, w.
const Quaternionf kQuarterZ(0, 0, kHalfSqrt2, kHalfSqrt2);
const Quaternionf kQuarterX(kHalfSqrt2, 0, 0, kHalfSqrt2);
}

TEST(TransformScaleKind, OfOneNode)
{
    // Kinds are bits: 0 is no scale, 1 uniform, 2 non-uniform, and 4 joins 2 when an odd number of
    // axes is negative, giving 6.
    struct Case { Vector3f scale; uint8_t kind; };
    // 1.00005 is within the 1e-4 tolerance of 1, so it gives 0. (-1, -1, -1) has equal axes yet
    // mirrors, so it gives 6, while the two negative axes of (-2, -2, 2) cancel and leave 2.
    const Case cases[] = {
        {Vector3f(1, 1, 1), 0}, {Vector3f(2, 2, 2), 1}, {Vector3f(1, 1.00005f, 1), 0},
        {Vector3f(-1, -1, -1), 6}, {Vector3f(1, 2, -1), 6}, {Vector3f(1, 2, 3), 2}, {Vector3f(-2, -2, 2), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, Transform::ComputeScaleKind(c.scale)) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
}

TEST_F(TransformTest, ChainTypeCancelsPairsOfMirrors)
{
    Transform& a = MakeNode("a");
    Transform& b = MakeNode("b", &a);
    Transform& c = MakeNode("c", &b);
    // One mirror per level makes one, two and three mirrors down the chain: the odd counts at a
    // and c give 6, the even count at b gives 2.
    for (Transform* t : {&a, &b, &c})
        t->SetLocalScale(Vector3f(-1, 1, 1));
    Matrix4x4f m;
    EXPECT_EQ(6, a.GetLocalToWorldMatrixAndType(m));
    EXPECT_EQ(2, b.GetLocalToWorldMatrixAndType(m));
    EXPECT_EQ(6, c.GetLocalToWorldMatrixAndType(m));
    Vector3f p;
    Quaternionf q;
    EXPECT_EQ(2, b.GetPositionAndRotationWithType(p, q));

    // The setters must drop the scale kinds worked out above, or c would still count mirrors. Now
    // the 2 at the root meets two unit scales, so the chain is uniform.
    a.SetLocalScale(Vector3f(2, 2, 2));
    b.SetLocalScale(Vector3f(1, 1, 1));
    c.SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_EQ(1, c.GetLocalToWorldMatrixAndType(m));
}

TEST_F(TransformTest, WorldValuesOfAChain)
{
    // Root at (1, 0, 0) turned 90° about z and scaled 2; child 1 along x; grandchild 1 along y.
    Transform& root = MakeNode("root");
    Transform& child = MakeNode("child", &root);
    Transform& grandchild = MakeNode("grandchild", &child);
    root.SetLocalTRS(Vector3f(1, 0, 0), kQuarterZ, Vector3f(2, 2, 2));
    child.SetLocalPosition(Vector3f(1, 0, 0));
    child.SetLocalRotation(kQuarterX);
    grandchild.SetLocalPosition(Vector3f(0, 1, 0));

    // The root scales (1, 0, 0) to (2, 0, 0), turns it to (0, 2, 0) and adds its own position (1,
    // 0, 0).
    ExpectVectorNear(Vector3f(1, 2, 0), child.GetPosition());
    // Child maps (0, 1, 0) to (1, 0, 1); the root then scales, turns and moves it.
    ExpectVectorNear(Vector3f(1, 2, 2), grandchild.GetPosition());
    ExpectVectorNear(Vector3f(1, 2, 2), child.TransformPoint(Vector3f(0, 1, 0)));
    ExpectVectorNear(Vector3f(0, 1, 0), child.InverseTransformPoint(Vector3f(1, 2, 2)));
    ExpectSameRotation(kQuarterZ * kQuarterX, grandchild.GetRotation());
    // Directions turn but do not scale or move: the child's turn about x takes y to z, and the
    // root's turn about z leaves z alone.
    ExpectVectorNear(Vector3f(0, 0, 1), grandchild.TransformDirection(Vector3f(0, 1, 0)));
    ExpectVectorNear(Vector3f(0, 1, 0), grandchild.InverseTransformDirection(Vector3f(0, 0, 1)));
    ExpectVectorNear(Vector3f(2, 2, 2), grandchild.GetWorldScaleLossy());

    // The cached matrix agrees with the walks, and so does the uncached inverse.
    const Matrix4x4f& localToWorld = grandchild.GetLocalToWorldMatrix();
    ExpectVectorNear(grandchild.GetPosition(), localToWorld.GetPosition());
    // The offset (0, 1, 0) turns to (0, 0, 1) as the direction did, then doubles through the
    // root's scale.
    ExpectVectorNear(Vector3f(1, 2, 2) + Vector3f(0, 0, 2), localToWorld.MultiplyPoint3(Vector3f(0, 1, 0)));
    EXPECT_TRUE((grandchild.GetWorldToLocalMatrix() * localToWorld).IsIdentity(1e-5f));

    // A change at the root reaches the cached matrix of the grandchild.
    root.SetLocalPosition(Vector3f(5, 0, 0));
    ExpectVectorNear(Vector3f(5, 2, 2), grandchild.GetLocalToWorldMatrix().GetPosition());
}

TEST_F(TransformTest, WorldScaleLossyAndDiagonalDiffer)
{
    Transform& root = MakeNode("root");
    Transform& child = MakeNode("child", &root);
    root.SetLocalTRS(Vector3f(0, 0, 0), kQuarterZ, Vector3f(2, 1, 1));
    // R⁻¹ × (R × diag(2, 1, 1)) keeps the scale; the raw diagonal of Rz90 × diag(2, 1, 1) does not.
    ExpectVectorNear(Vector3f(2, 1, 1), child.GetWorldScaleLossy());
    ExpectVectorNear(Vector3f(0, 0, 1), child.GetWorldScaleDiagonal());

    // Non-uniform chains split into an unscaled matrix and a scale matrix.
    Matrix4x4f matrix, scale;
    // For a non-uniform chain the whole scale goes into the scale matrix and the uniform factor is
    // 1.
    float uniform = 0.0f;
    EXPECT_EQ(2, child.GetLocalToWorldSplitScale(matrix, scale, uniform));
    EXPECT_EQ(1.0f, uniform);
    EXPECT_TRUE((matrix * scale).CompareApproximately(child.GetLocalToWorldMatrix(), 1e-5f));
    EXPECT_TRUE(child.GetWorldScaleMatrix().CompareApproximately(scale, 1e-5f));

    // For a uniform chain it is the other way round: the factor carries the 3 and the scale matrix
    // is the identity.
    root.SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(1, child.GetLocalToWorldSplitScale(matrix, scale, uniform));
    EXPECT_FLOAT_EQ(3.0f, uniform);
    EXPECT_TRUE(scale.IsIdentity());
}

TEST_F(TransformTest, InverseOfAZeroScaleIsZero)
{
    Transform& t = MakeNode("t");
    t.SetLocalScale(Vector3f(0, 1, 1));
    // The inverse of a zero axis is taken as 0 instead of a division by zero, so x is lost while 2
    // and 3 pass through unchanged.
    ExpectVectorNear(Vector3f(0, 2, 3), t.InverseTransformPoint(Vector3f(5, 2, 3)));

    // A singular world matrix makes SetWorldRotationAndScale give a zero scale.
    Transform& child = MakeNode("child", &t);
    Matrix3x3f target;
    child.SetWorldRotationAndScale(target);
    ExpectVectorNear(Vector3f(0, 0, 0), child.GetLocalScale());
}

TEST_F(TransformTest, WorldSetters)
{
    Transform& root = MakeNode("root");
    Transform& child = MakeNode("child", &root);
    root.SetLocalTRS(Vector3f(1, 2, 3), kQuarterZ, Vector3f(2, 2, 2));

    // Relative to the root the target is (0, 2, 0); turned back by 90° it is (2, 0, 0), and halved
    // by the scale it is (1, 0, 0).
    child.SetPosition(Vector3f(1, 4, 3));
    ExpectVectorNear(Vector3f(1, 0, 0), child.GetLocalPosition());
    ExpectVectorNear(Vector3f(1, 4, 3), child.GetPosition());

    // The local rotation is the inverse of the root's rotation times the world one, which cancels
    // kQuarterZ.
    child.SetRotation(kQuarterZ * kQuarterX);
    ExpectSameRotation(kQuarterX, child.GetLocalRotation());
    child.SetRotation(Vector3f(0, 0, 180)); // world Euler degrees
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI), child.GetRotation());

    // Zero-length rotations normalise to the identity.
    child.SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(Quaternionf::identity(), child.GetLocalRotation());

    // The child moves so that its local point (1, 0, 0), the second argument, lands on the world
    // point given first.
    child.SetPositionForLocalPoint(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
    ExpectVectorNear(Vector3f(0, 0, 0), child.TransformPoint(Vector3f(1, 0, 0)));

    child.SetLocalRotation(Quaternionf::identity());
    // With an identity local rotation the child already has the root's quarter turn, so another
    // quarter about z makes a half turn.
    child.RotateAroundAxis(Vector3f(0, 0, 1), kPI / 2);
    ExpectSameRotation(kQuarterZ * kQuarterZ, child.GetRotation());

    child.SetLocalEulerAngles(Vector3f(90, 0, 0));
    ExpectSameRotation(kQuarterX, child.GetLocalRotation());
}

TEST_F(TransformTest, ChangeFlagsReachChildrenWithInheritedBit)
{
    Transform& father = MakeNode("father");
    Transform& child = MakeNode("child", &father);
    Record(father);
    Record(child);

    father.SetLocalRotation(kQuarterZ);
    ASSERT_EQ(2u, Received().size());
    EXPECT_EQ("father:OnTransformChanged:2", Received()[0]);
    EXPECT_EQ("child:OnTransformChanged:259", Received()[1]); // 2 | 0x101

    // A child with pending changes of its own gets them merged, without the inherited bit.
    Received().clear();
    child.SetLocalScaleDeferred(Vector3f(3, 3, 3));
    // The father passes down 1 | 0x100; the child merges its pending 8 and then drops 0x100, which
    // leaves 9.
    father.SetLocalPosition(Vector3f(1, 0, 0));
    ASSERT_EQ(2u, Received().size());
    EXPECT_EQ("father:OnTransformChanged:1", Received()[0]);
    EXPECT_EQ("child:OnTransformChanged:9", Received()[1]); // 1 | 8
    EXPECT_EQ(0, child.GetPendingChanges());
}

TEST_F(TransformTest, DeferredSettersSkipNoOpsAndAnnounceOnce)
{
    Transform& father = MakeNode("father");
    Transform& child = MakeNode("child", &father);
    Record(child);
    // Flushes flags left from building the nodes, so that the counts below come from the writes of
    // this test.
    child.SendPendingChanges();
    Received().clear();

    // The squared distance is 1e-12, under the threshold of about 1e-10, so the write is dropped.
    // The negated quaternion below is the same rotation and is dropped too.
    child.SetLocalPositionDeferred(Vector3f(1e-6f, 0, 0));
    EXPECT_EQ(Vector3f(0, 0, 0), child.GetLocalPosition());
    child.SetLocalRotationDeferred(-child.GetLocalRotation());
    EXPECT_EQ(0, child.GetPendingChanges());

    // This read fills the matrix cache; without it the stale check below would have no old matrix
    // to find.
    ExpectVectorNear(Vector3f(0, 0, 0), child.GetLocalToWorldMatrix().GetPosition());
    child.SetLocalPositionDeferred(Vector3f(4, 0, 0));
    child.SetLocalRotationDeferred(kQuarterZ);
    EXPECT_EQ(3, child.GetPendingChanges());
    // The cache stays stale until the changes are sent.
    ExpectVectorNear(Vector3f(0, 0, 0), child.GetLocalToWorldMatrix().GetPosition());
    EXPECT_TRUE(Received().empty());

    father.SendPendingChanges(); // father has none: passes on to the child
    ASSERT_EQ(1u, Received().size());
    EXPECT_EQ("child:OnTransformChanged:3", Received()[0]);
    ExpectVectorNear(Vector3f(4, 0, 0), child.GetLocalToWorldMatrix().GetPosition());
}

TEST_F(TransformTest, DeepChainsFallBackPastTheFixedBuffer)
{
    // 40 levels, each 1 along x and turned 10° about z.
    Quaternionf turn = AxisAngleToQuaternion(Vector3f(0, 0, 1), 10.0f * kDeg2Rad);
    Transform* node = &MakeNode("n0");
    Transform& root = *node;
    node->SetLocalRotation(turn);
    for (int i = 1; i < 40; ++i)
    {
        node = &MakeNode("n", node);
        node->SetLocalPosition(Vector3f(1, 0, 0));
        node->SetLocalRotation(turn);
    }
    // Node i sits one unit along its father's x axis, which has turned i times by 10°. The first
    // 36 steps close a circle and sum to zero, so steps 37 to 39 leave about (2.79, 1.02, 0).
    Vector3f expected(0, 0, 0);
    for (int i = 1; i < 40; ++i)
        expected += Vector3f(std::cos(i * 10.0f * kDeg2Rad), std::sin(i * 10.0f * kDeg2Rad), 0);
    // Rounding adds up over 40 levels, hence the explicit tolerance. The walk and the cached
    // matrix must both reach the sum.
    ExpectVectorNear(expected, node->GetPosition(), 1e-4f);
    ExpectVectorNear(expected, node->GetLocalToWorldMatrix().GetPosition(), 1e-4f);

    // The matrix was cached by the read above, so the change has to travel down 39 levels to
    // invalidate it.
    root.SetLocalPosition(Vector3f(0, 0, 7));
    ExpectVectorNear(expected + Vector3f(0, 0, 7), node->GetLocalToWorldMatrix().GetPosition(), 1e-4f);
}

TEST_F(TransformTest, ResetWithoutAGameObjectSendsNothing)
{
    // Created directly, the transform has no game object and is not in the fixture's list, so the
    // test destroys it itself.
    Object* object = Object::CreateByClassID(kTransformClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(object, nullptr);
    Transform& orphan = *static_cast<Transform*>(object);
    orphan.Reset();
    // A notification would have sent and cleared the constructor's pending changes.
    EXPECT_EQ(kPositionChanged | kRotationChanged | kScaleChanged, orphan.GetPendingChanges());
    EXPECT_EQ(Vector3f(1, 1, 1), orphan.GetLocalScale());
    // Reset raises this flag itself, so it is set even though no notification ran.
    EXPECT_TRUE(orphan.HasChanged());
    DestroySingleObject(object);
}
