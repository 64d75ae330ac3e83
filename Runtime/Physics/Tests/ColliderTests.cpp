// Colliders: where their shapes hang, how they follow transforms and their
// own fields, their sizes, flags, groups and bounds, and what they refuse.

#include <cmath>
#include <cstring>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

using namespace physics3d;

namespace
{
// Checks colliders through the kit shape each one holds and the actor that shape hangs on. With a
// Rigidbody on the object or above it, the shape joins that body's actor; without one, the
// collider owns a static actor that comes and goes with the shape. Changes to transforms, layers
// and fields are expected to reach the shape directly, while some tests call ReCreate or
// AwakeFromLoad to bring a setting or stored data into it. Where calls are counted, the record is
// cleared after the setup.
class ColliderTest : public FakeKitTest
{
};

TEST_F(ColliderTest, ShapeHangsOnTheNearestBodyUpTheHierarchyWithoutScale)
{
    GameObject& parent = Create("parent", {"Rigidbody"});
    TransformOf(parent).SetPosition(Vector3f(1, 0, 0));
    TransformOf(parent).SetLocalScale(Vector3f(2, 2, 2));
    GameObject& child = Create("child");
    TransformOf(child).SetParent(&TransformOf(parent));
    // With a local scale of 1 under a parent of 2, the default box of size 1 is 2 wide in the
    // world, hence the half extents of 1 expected at the end.
    TransformOf(child).SetLocalScale(Vector3f(1, 1, 1)); // the parent's scale of 2 now reaches it
    // This is a world position. The body is at (1, 0, 0), so the offset is (0, 3, 0); dividing by
    // the parent's scale would wrongly give 1.5.
    TransformOf(child).SetPosition(Vector3f(1, 3, 0));
    // Added once the hierarchy stands, so the very first shape already has to find the parent's
    // body.
    AddComponentByName(child, "BoxCollider", nullptr);
    BoxCollider& box = Get<BoxCollider>(child);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetRigidbody(), &Get<Rigidbody>(parent));
    EXPECT_EQ(&box.GetShape()->getActor(), Get<Rigidbody>(parent).GetActor());
    // Relative to the body's position and rotation; its scale is left out.
    ExpectNear(Vec3(0, 3, 0), box.GetShape()->getLocalPose().t);
    // The shape's size does carry the lossy scale.
    ExpectNear(Vec3(1, 1, 1), box.GetShape()->getDimensions());
}

TEST_F(ColliderTest, ColliderWithoutABodyOwnsAStaticActor)
{
    GameObject& gameObject = Create("wall", {"BoxCollider"});
    TransformOf(gameObject).SetPosition(Vector3f(0, 2, 0));
    BoxCollider& box = Get<BoxCollider>(gameObject);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_FALSE(box.GetShape()->getActor().isDynamic());
    EXPECT_EQ(box.GetRigidbody(), nullptr);
    ExpectNear(Vec3(0, 2, 0), box.GetShape()->getGlobalPose().t);
    // Counted while the shape exists, so that disabling must lower it by exactly one.
    const uint32_t actors = GetPhysicsScene()->getNbActors();
    box.SetEnabled(false);
    EXPECT_EQ(GetPhysicsScene()->getNbActors(), actors - 1) << "the static actor goes with its shape";
    ClearCalls();
    // Disabling twice must not reach the kit again, or the actor would be released a second time.
    box.SetEnabled(false);
    EXPECT_TRUE(FakeSDK().Log().Calls().empty());
    // The old shape and actor are gone by now, so enabling has to make new ones.
    box.SetEnabled(true);
    EXPECT_NE(box.GetShape(), nullptr);
}

TEST_F(ColliderTest, ReparentingFollowsTheOwningBody)
{
    GameObject& first = Create("first", {"Rigidbody"});
    GameObject& second = Create("second", {"Rigidbody"});
    GameObject& plain = Create("plain");
    GameObject& child = Create("child", {"SphereCollider"});
    // The component reference stays good through all the moves; only the shape behind it may be
    // replaced, so shapes are fetched when needed.
    SphereCollider& sphere = Get<SphereCollider>(child);

    TransformOf(child).SetParent(&TransformOf(first));
    EXPECT_EQ(sphere.GetRigidbody(), &Get<Rigidbody>(first));
    // Moves straight from one body to another, without a stop at a parent that has none.
    TransformOf(child).SetParent(&TransformOf(second));
    EXPECT_EQ(sphere.GetRigidbody(), &Get<Rigidbody>(second));

    TransformOf(child).SetParent(&TransformOf(plain));
    EXPECT_EQ(sphere.GetRigidbody(), nullptr);
    // Taken after the move under plain, because leaving second's body gives the collider a static
    // shape of its own. The next move must leave exactly this one in place.
    physics3d::Shape* staticShape = sphere.GetShape();
    GameObject& other = Create("other");
    TransformOf(child).SetParent(&TransformOf(other));
    EXPECT_EQ(sphere.GetShape(), staticShape) << "no body before or after: not re-created";
}

TEST_F(ColliderTest, TriggerFlagsFollowTheRaycastSetting)
{
    GameObject& gameObject = Create("zone", {"SphereCollider"});
    SphereCollider& sphere = Get<SphereCollider>(gameObject);
    sphere.SetIsTrigger(true);
    EXPECT_TRUE(sphere.GetShape()->getFlag(kShapeTriggerEnable));
    // Rays hit triggers by default, so being a trigger does not by itself disable raycasting.
    EXPECT_FALSE(sphere.GetShape()->getFlag(kShapeDisableRaycasting));
    // The setting belongs to the manager and not to the collider, so the shape is re-created to
    // take it up.
    Manager().SetRaycastsHitTriggers(false);
    sphere.ReCreate();
    EXPECT_TRUE(sphere.GetShape()->getFlag(kShapeTriggerEnable));
    EXPECT_TRUE(sphere.GetShape()->getFlag(kShapeDisableRaycasting));
    // A solid collider drops both flags even though the manager still keeps rays off triggers.
    sphere.SetIsTrigger(false);
    EXPECT_EQ(sphere.GetShape()->getFlags() & (kShapeTriggerEnable | kShapeDisableRaycasting), 0u);
}

TEST_F(ColliderTest, GroupsFollowLayersAndWantedMessages)
{
    GameObject& gameObject = Create("wall", {"BoxCollider", "MessageRecorder"});
    BoxCollider& box = Get<BoxCollider>(gameObject);
    // The layer goes to the shape's group, while wanted messages go to the actor's group; the two
    // are independent.
    gameObject.SetLayer(9);
    EXPECT_EQ(box.GetShape()->getGroup(), 9);
    Get<MessageRecorder>(gameObject).messageMask = 2;
    // Changing the recorder's mask alone tells nobody; this call passes it on to the collider's
    // actor.
    gameObject.UpdateMessageMask();
    EXPECT_EQ(box.GetShape()->getActor().getGroup(), 1);
    Get<MessageRecorder>(gameObject).messageMask = 1;
    gameObject.UpdateMessageMask();
    // Mask 2 gave group 1 and mask 1 gives group 2, so the group is not simply the mask.
    EXPECT_EQ(box.GetShape()->getActor().getGroup(), 2);
}

TEST_F(ColliderTest, SizesFollowTheLossyScale)
{
    GameObject& boxObject = Create("box", {"BoxCollider"});
    // A mirrored axis must not produce a negative size: x is |-1 x 2| / 2 = 1, y is 3 x 1 / 2 =
    // 1.5 and z is 1 x 1 / 2 = 0.5.
    TransformOf(boxObject).SetLocalScale(Vector3f(-1, 3, 1));
    Get<BoxCollider>(boxObject).SetSize(Vector3f(2, 1, 1));
    ExpectNear(Vec3(1, 1.5f, 0.5f), Get<BoxCollider>(boxObject).GetShape()->getDimensions());

    GameObject& sphereObject = Create("sphere", {"SphereCollider"});
    TransformOf(sphereObject).SetLocalScale(Vector3f(1, 4, 2));
    // A sphere cannot be stretched, so the largest axis wins: 0.5 x 4 = 2.
    EXPECT_FLOAT_EQ(Get<SphereCollider>(sphereObject).GetShape()->getRadius(), 2.0f);

    GameObject& capsuleObject = Create("capsule", {"CapsuleCollider"});
    // This reference is used through the changes below, so they have to act on the live shape and
    // must not replace it.
    physics3d::Shape& capsule = *Get<CapsuleCollider>(capsuleObject).GetShape();
    EXPECT_FLOAT_EQ(capsule.getRadius(), 0.5f);
    // The kit's height leaves out the two round caps, which use up the whole default height of 1.
    EXPECT_FLOAT_EQ(capsule.getHeight(), 0.00001f) << "1 - 2 x 0.5 is raised to the minimum";
    Get<CapsuleCollider>(capsuleObject).SetRadius(0.25f);
    EXPECT_FLOAT_EQ(capsule.getRadius(), 0.25f);
    EXPECT_FLOAT_EQ(capsule.getHeight(), 0.00001f) << "a radius change leaves the kit height";
    // The scale is already 1, but setting it makes the shape compute its size afresh: 1 - 2 x 0.25
    // = 0.5.
    TransformOf(capsuleObject).SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_FLOAT_EQ(capsule.getHeight(), 0.5f);

    GameObject& rayObject = Create("ray", {"RaycastCollider"});
    // A ray still needs a radius in the kit, so it gets a tiny one; as a trigger it gets 0.05,
    // read here after a re-creation.
    EXPECT_FLOAT_EQ(Get<RaycastCollider>(rayObject).GetShape()->getRadius(), 0.00001f);
    Get<RaycastCollider>(rayObject).SetIsTrigger(true);
    Get<RaycastCollider>(rayObject).ReCreate();
    EXPECT_FLOAT_EQ(Get<RaycastCollider>(rayObject).GetShape()->getRadius(), 0.05f);
}

TEST_F(ColliderTest, CapsuleLiesOnItsAxisButScalesByYForItsHeight)
{
    GameObject& gameObject = Create("capsule", {"CapsuleCollider"});
    CapsuleCollider& capsule = Get<CapsuleCollider>(gameObject);
    capsule.SetHeight(4.0f);
    capsule.SetDirection(0);
    // The kit capsule's Y axis lies along the transform's X axis.
    Mat34 pose = capsule.GetShape()->getGlobalPose();
    // The absolute value allows the kit's axis to point either way, since a capsule is the same
    // from both ends.
    EXPECT_NEAR(std::fabs(pose.M.Transform(Vec3(0, 1, 0)).x), 1.0f, 1e-5f);
    // The Y scale stretches the height although the capsule lies along X: 4 x 2 = 8, less the two
    // caps of 0.5. The radius stays at 0.5.
    TransformOf(gameObject).SetLocalScale(Vector3f(1, 2, 1));
    EXPECT_FLOAT_EQ(capsule.GetShape()->getHeight(), 8.0f - 1.0f);
    AABB bounds = capsule.GetBounds();
    // Half of the kit height 7, plus one cap, reaches 4 along X.
    EXPECT_NEAR(bounds.extents.x, 3.5f + 0.5f, 1e-4f);
    EXPECT_NEAR(bounds.extents.y, 0.5f, 1e-4f);
}

TEST_F(ColliderTest, CentreChangeOnAChildMovesTheShapeAndTheMass)
{
    GameObject& parent = Create("parent", {"Rigidbody"});
    GameObject& child = Create("child");
    TransformOf(child).SetParent(&TransformOf(parent));
    AddComponentByName(child, "BoxCollider", nullptr);
    // Cleared after the box is added, as making its shape records calls too.
    ClearCalls();
    Get<BoxCollider>(child).SetCenter(Vector3f(0, 1, 0));
    std::vector<std::string> calls = FakeSDK().Log().Calls();
    // Exactly two calls in this order: the mass must be computed after the shape has moved, or it
    // would be based on the old place.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find("setLocalPose"), std::string::npos);
    EXPECT_NE(calls[1].find("updateMassFromShapes"), std::string::npos);
}

TEST_F(ColliderTest, RayNeverTouchesItsBodysMass)
{
    GameObject& gameObject = Create("probe", {"Rigidbody"});
    // Cleared before the ray is added, so its creation is covered along with the length, centre
    // and scale changes.
    ClearCalls();
    AddComponentByName(gameObject, "RaycastCollider", nullptr);
    Get<RaycastCollider>(gameObject).SetLength(3.0f);
    Get<RaycastCollider>(gameObject).SetCenter(Vector3f(0, 1, 0));
    TransformOf(gameObject).SetLocalScale(Vector3f(1, 2, 1));
    EXPECT_TRUE(CallsMatching("updateMassFromShapes").empty());
    // The length of 3 is scaled by the Y scale of 2, with no caps taken off.
    EXPECT_FLOAT_EQ(Get<RaycastCollider>(gameObject).GetShape()->getHeight(), 6.0f);
}

TEST_F(ColliderTest, ContinuousBodiesGiveTheirShapesSkeletons)
{
    GameObject& gameObject = Create("bullet", {"Rigidbody", "BoxCollider"});
    // The mode changes when the box already has its shape, so existing shapes must be given
    // skeletons too.
    Get<Rigidbody>(gameObject).SetCollisionDetectionMode(Rigidbody::kContinuousDynamic);
    physics3d::Shape& shape = *Get<BoxCollider>(gameObject).GetShape();
    ASSERT_NE(shape.getCCDSkeleton(), nullptr);
    // A box has 8 corners and 6 faces of two triangles each. At half size a corner is (0.25, 0.25,
    // 0.25), about 0.433 from the centre.
    EXPECT_EQ(shape.getCCDSkeleton()->getNbVertices(), 8u);
    EXPECT_EQ(shape.getCCDSkeleton()->getNbTriangles(), 12u);
    // Half the box's half extents, 0.5 each.
    EXPECT_NEAR(shape.getCCDSkeleton()->getBoundingRadius(), std::sqrt(3.0f) * 0.25f, 1e-5f);
    EXPECT_TRUE(shape.getFlag(kShapeDynamicDynamicCCD));
}

TEST_F(ColliderTest, BoundsWithoutAShapeAreThePosition)
{
    GameObject& gameObject = Create("box", {"BoxCollider"});
    TransformOf(gameObject).SetPosition(Vector3f(3, 4, 5));
    Get<BoxCollider>(gameObject).SetEnabled(false);
    // With no shape to ask, the transform's position stands in, so callers get a point and not a
    // box at the origin.
    AABB bounds = Get<BoxCollider>(gameObject).GetBounds();
    EXPECT_EQ(bounds.center, Vector3f(3, 4, 5));
    EXPECT_EQ(bounds.extents, Vector3f(0, 0, 0));
}

// Gives every object the same local box, with half extents that differ on each axis, so the tests
// can tell which axis a collider picked.
bool HalfUnitBounds(const GameObject&, Vector3f& center, Vector3f& extents)
{
    center = Vector3f(0, 0.25f, 0);
    extents = Vector3f(0.5f, 1.5f, 0.25f);
    return true;
}

TEST_F(ColliderTest, AddedCollidersFitTheRenderedBounds)
{
    // Must be in place before Create, because the sizes are fitted while the components are added.
    SetLocalAABBProvider(HalfUnitBounds);
    GameObject& gameObject = Create("mesh", {"BoxCollider", "SphereCollider", "CapsuleCollider"});
    // Removed at once, so the bare object below gets the defaults and no later test inherits the
    // provider.
    SetLocalAABBProvider(nullptr);
    // Size is twice the half extents: 2 x (0.5, 1.5, 0.25) = (1, 3, 0.5).
    EXPECT_EQ(Get<BoxCollider>(gameObject).GetSize(), Vector3f(1, 3, 0.5f));
    EXPECT_EQ(Get<BoxCollider>(gameObject).GetCenter(), Vector3f(0, 0.25f, 0));
    // The sphere takes the largest half extent, 1.5 on y.
    EXPECT_FLOAT_EQ(Get<SphereCollider>(gameObject).GetRadius(), 1.5f);
    // The capsule's radius is the larger of the x and z half extents, 0.5 and 0.25, and its height
    // is 2 x 1.5 = 3.
    EXPECT_FLOAT_EQ(Get<CapsuleCollider>(gameObject).GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(Get<CapsuleCollider>(gameObject).GetHeight(), 3.0f);
    GameObject& bare = Create("bare", {"BoxCollider"});
    EXPECT_EQ(Get<BoxCollider>(bare).GetSize(), Vector3f(1, 1, 1));
}

TEST_F(ColliderTest, NonFiniteSizesAreRefusedAndStoredOnesReplaced)
{
    GameObject& gameObject = Create("box", {"BoxCollider"});
    BoxCollider& box = Get<BoxCollider>(gameObject);
    // A setter ignores the whole vector if one component is bad, so the earlier size stays in the
    // field and in the shape.
    box.SetSize(Vector3f(NAN, 1, 1));
    box.SetCenter(Vector3f(0, INFINITY, 0));
    EXPECT_EQ(m_Log.CountContaining("infinity or nan and is ignored"), 2u);
    ExpectNear(Vec3(0.5f, 0.5f, 0.5f), box.GetShape()->getDimensions());

    std::vector<uint8_t> stored = WriteObject(box);
    const float bad = NAN;
    // The box ends with size and then centre, 12 bytes each, so size.x lies 24 bytes from the end.
    std::memcpy(&stored[stored.size() - 24], &bad, 4); // size.x
    ReadObject(box, stored);
    // Reading fills the fields only; waking brings them to the shape, whose half extents are
    // checked below.
    box.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(m_Log.Contains("BoxCollider: the stored size is infinity or nan"));
    EXPECT_EQ(box.GetSize(), Vector3f(1, 1, 1));
    ExpectNear(Vec3(0.5f, 0.5f, 0.5f), box.GetShape()->getDimensions());
}

// Every centred collider stores its centre last; a stored one that is not finite goes to the origin.
TEST_F(ColliderTest, StoredCentresThatAreNotFiniteGoToTheOriginWithTheirClassNamed)
{
    GameObject& gameObject = Create("shapes", {"BoxCollider", "SphereCollider", "CapsuleCollider"});
    // A generic lambda, since the three colliders are separate types that share the same storage
    // order for the centre.
    auto readWithBadCentre = [&](auto& collider, const char* warning) {
        // A centre away from the origin, so that finding (0, 0, 0) later really shows the
        // replacement.
        collider.SetCenter(Vector3f(1, 2, 3));
        std::vector<uint8_t> stored = WriteObject(collider);
        const float bad = INFINITY;
        // The centre's 12 bytes are the last ones, and y starts 4 bytes into them, so 8 from the
        // end.
        std::memcpy(&stored[stored.size() - 8], &bad, 4); // center.y
        ReadObject(collider, stored);
        EXPECT_TRUE(m_Log.Contains(warning)) << warning;
        // One bad component resets all three; the valid 1 and 3 are not kept.
        EXPECT_EQ(collider.GetCenter(), Vector3f(0, 0, 0)) << warning;
    };
    // The log is not cleared between these calls, but each warning starts with its class name, so
    // none can pass for another.
    readWithBadCentre(Get<BoxCollider>(gameObject), "BoxCollider: the stored center is infinity or nan; (0, 0, 0) is used.");
    readWithBadCentre(Get<SphereCollider>(gameObject),
                      "SphereCollider: the stored center is infinity or nan; (0, 0, 0) is used.");
    readWithBadCentre(Get<CapsuleCollider>(gameObject),
                      "CapsuleCollider: the stored center is infinity or nan; (0, 0, 0) is used.");
}
}
