// Mesh colliders: sharing the mesh's collision mesh, private copies under
// scale and after edits and their release, rebuilding without cooking, the
// mesh's end, and bodies resting on a mesh floor.

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/CollisionMesh.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

using namespace physics3d;

namespace
{
// A floor of two triangles, 20 by 20, at height 0.
const std::vector<Vector3f> kFloorPoints = {Vector3f(-10, 0, -10), Vector3f(10, 0, -10), Vector3f(10, 0, 10),
                                            Vector3f(-10, 0, 10)};
// The order of the corners matters: in both triangles the cross product of the first two edges
// points along +Y, so the floor faces up.
const std::vector<uint16_t> kFloorIndices = {0, 2, 1, 0, 3, 2};

// Counts cookings and live kit meshes, which together tell a shared collision mesh from a private
// copy and show whether copies are released.
class MeshColliderTest : public FakeKitTest
{
protected:
    // The mesh is assigned after the component exists, so the shape comes from the setter. Pass
    // another name when a test needs a second object.
    MeshCollider& ColliderOver(Mesh& mesh, const char* name = "floor")
    {
        GameObject& gameObject = Create(name, {"MeshCollider"});
        MeshCollider& collider = Get<MeshCollider>(gameObject);
        collider.SetSharedMesh(&mesh);
        return collider;
    }
    // A running total. Tests that care about one step note the number before it and compare
    // afterwards.
    size_t Cookings() { return FakeCooker().Calls().size(); }
    // Both kinds are added up, so a copy left behind shows whether it was cooked as triangles or
    // as a convex hull.
    uint32_t KitMeshes() { return GetPhysicsSDK()->getNbTriangleMeshes() + GetPhysicsSDK()->getNbConvexMeshes(); }
};

TEST_F(MeshColliderTest, UnscaledCollidersShareTheMeshsCollisionMesh)
{
    Mesh& mesh = MakeMesh(kFloorPoints, kFloorIndices);
    MeshCollider& first = ColliderOver(mesh);
    MeshCollider& second = ColliderOver(mesh, "second");
    ASSERT_NE(first.GetShape(), nullptr);
    ASSERT_NE(second.GetShape(), nullptr);
    EXPECT_TRUE(first.IsMeshShared());
    EXPECT_EQ(first.GetShape()->getType(), kShapeMesh);
    EXPECT_EQ(first.GetShape()->getTriangleMesh(), second.GetShape()->getTriangleMesh());
    // Two colliders, one cooking: the second takes the result the mesh already holds.
    EXPECT_EQ(Cookings(), 1u);
    // Only the component is destroyed; its object stays.
    DestroyObjectHighLevel(&first, false);
    EXPECT_EQ(KitMeshes(), 1u) << "the mesh keeps its collision mesh";
    // With one shape left the count is 1, so the mesh's own hold on the collision mesh is not part
    // of it.
    EXPECT_EQ(second.GetShape()->getTriangleMesh()->getReferenceCount(), 1u);

    ClearCalls();
    second.SetSharedMesh(&mesh);
    EXPECT_TRUE(FakeSDK().Log().Calls().empty()) << "the same mesh again does nothing";
}

TEST_F(MeshColliderTest, ScaledColliderCooksAndReleasesItsOwnCopy)
{
    Mesh& mesh = MakeMesh(kFloorPoints, kFloorIndices);
    GameObject& gameObject = Create("scaled");
    // Scaled before the collider gets its mesh, so the very first cooking already sees the scale.
    TransformOf(gameObject).SetLocalScale(Vector3f(2, 2, 2));
    AddComponentByName(gameObject, "MeshCollider", nullptr);
    MeshCollider& collider = Get<MeshCollider>(gameObject);
    collider.SetSharedMesh(&mesh);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_FALSE(collider.IsMeshShared());
    // Point 1 is (10, 0, -10), doubled on each axis. The kit shape is given scaled points instead
    // of a scale.
    EXPECT_EQ(FakeCooker().LastPoints()[1], Vec3(20, 0, -20)) << "the scale is baked in";
    // Just the private copy: the mesh does not get a shared collision mesh that no collider asked
    // for.
    EXPECT_EQ(KitMeshes(), 1u);

    collider.SetEnabled(false);
    EXPECT_EQ(KitMeshes(), 0u) << "released when disabled";
    // The copy is gone by now, so enabling has to make a new one.
    collider.SetEnabled(true);
    EXPECT_EQ(KitMeshes(), 1u);
    gameObject.Deactivate(kNormalDeactivate);
    EXPECT_EQ(KitMeshes(), 0u) << "released when deactivated";
    gameObject.Activate();
    ASSERT_NE(collider.GetShape(), nullptr);
    DestroyObjectHighLevel(&collider, false);
    EXPECT_EQ(KitMeshes(), 0u) << "released when destroyed";
}

TEST_F(MeshColliderTest, ParentChangeRebuildsTheShapeWithoutCooking)
{
    Mesh& mesh = MakeMesh(kFloorPoints, kFloorIndices);
    GameObject& body = Create("body", {"Rigidbody"});
    GameObject& child = Create("child");
    // Any scale other than 1 leads to a private copy, which is what this test needs to watch.
    TransformOf(child).SetLocalScale(Vector3f(1, 3, 1));
    AddComponentByName(child, "MeshCollider", nullptr);
    MeshCollider& collider = Get<MeshCollider>(child);
    collider.SetSharedMesh(&mesh);
    ASSERT_NE(collider.GetShape(), nullptr);
    const size_t cooked = Cookings();
    // The new parent is unscaled, so the child's overall scale stays (1, 3, 1) and the cooked
    // points still fit. Only the shape has to move, to the parent's body.
    TransformOf(child).SetParent(&TransformOf(body));
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetRigidbody(), &Get<Rigidbody>(body));
    EXPECT_EQ(Cookings(), cooked) << "the private collision mesh is kept";
    // Still one, so the rebuilt shape uses the old copy and no second one was left behind.
    EXPECT_EQ(KitMeshes(), 1u);
}

TEST_F(MeshColliderTest, EditedMeshGivesPrivateCopiesAndItsEndRemovesTheShapes)
{
    Mesh& mesh = MakeMesh(kFloorPoints, kFloorIndices);
    MeshCollider& shared = ColliderOver(mesh);
    ASSERT_TRUE(shared.IsMeshShared());
    // The very same points are written. Setting them is what counts as a change; the contents are
    // not compared.
    mesh.SetVertices(kFloorPoints.data(), kFloorPoints.size());
    MeshCollider& later = ColliderOver(mesh, "later");
    ASSERT_NE(later.GetShape(), nullptr);
    EXPECT_FALSE(later.IsMeshShared()) << "the mesh changed after its cooking";
    // One is the collision mesh from before the edit, still in use by the first collider, the
    // other is the later collider's own copy.
    EXPECT_EQ(KitMeshes(), 2u);

    // Shapes of both kinds must go with the mesh, the shared one and the one with a private copy,
    // and neither collision mesh may remain.
    DestroySingleObject(&mesh);
    EXPECT_EQ(shared.GetShape(), nullptr);
    EXPECT_EQ(later.GetShape(), nullptr);
    EXPECT_EQ(KitMeshes(), 0u);
}

TEST_F(MeshColliderTest, NoShapeWithoutAUsableMeshAndNoMessage)
{
    // Three cases without a shape follow: points but no triangles, nothing at all, and no mesh.
    // They are ordinary states, so the log has to stay empty.
    Mesh& noTriangles = MakeMesh(kFloorPoints, {});
    Mesh& empty = MakeMesh({}, {});
    MeshCollider& collider = ColliderOver(noTriangles);
    EXPECT_EQ(collider.GetShape(), nullptr);
    collider.SetSharedMesh(&empty);
    EXPECT_EQ(collider.GetShape(), nullptr);
    collider.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_EQ(m_Log.Count(), 0u);

    // A mesh assigned to a disabled collider on an active object still makes its shape.
    Mesh& floor = MakeMesh(kFloorPoints, kFloorIndices);
    collider.SetEnabled(false);
    collider.SetSharedMesh(&floor);
    EXPECT_NE(collider.GetShape(), nullptr);
}

TEST_F(MeshColliderTest, TakesTheMeshFilterMeshAndLoadsItsConvexity)
{
    Mesh& mesh = MakeMesh(kFloorPoints, kFloorIndices);
    GameObject& gameObject = Create("filtered", {"MeshFilter"});
    Get<MeshFilter>(gameObject).SetSharedMesh(&mesh);
    // The component is added after the filter has its mesh, since adding is when the collider
    // picks that mesh up.
    AddComponentByName(gameObject, "MeshCollider", nullptr);
    MeshCollider& collider = Get<MeshCollider>(gameObject);
    EXPECT_EQ(collider.GetSharedMesh(), PPtr<Mesh>(&mesh));
    ASSERT_NE(collider.GetShape(), nullptr);

    // Stored convex with smoothing: loading again switches the shape's kind.
    std::vector<uint8_t> bytes = WriteObject(collider);
    // This one belongs to no game object. It only shows that the mesh reference survives storing,
    // and is destroyed again by hand.
    MeshCollider* loaded = static_cast<MeshCollider*>(Object::CreateByClassID(kMeshColliderClassID, 0,
                                                                              kMemBaseObject, kCreateObjectDefault));
    ReadObject(*loaded, bytes);
    EXPECT_EQ(loaded->GetSharedMesh(), PPtr<Mesh>(&mesh));
    DestroySingleObject(loaded);
    // From the end: 8 bytes of mesh reference, before them 4 bytes made of two flags and two of
    // padding. Byte 0 of those is the smoothing, byte 1 the convexity. Another field stored after
    // them would move the offset.
    const size_t flags = bytes.size() - 8 - 4; // m_SmoothSphereCollisions, m_Convex, padding, then the mesh
    bytes[flags] = 1;
    bytes[flags + 1] = 1;
    ReadObject(collider, bytes);
    // Reading only fills in the fields; the shape is rebuilt from them when the collider awakes.
    collider.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->getType(), kShapeConvex);
    EXPECT_EQ(collider.GetShape()->getMeshFlags(), uint32_t(kMeshSmoothSphereCollisions));
}

class BulletMeshColliderTest : public BulletKitTest
{
};

TEST_F(BulletMeshColliderTest, BodiesComeToRestOnAMeshFloor)
{
    Mesh& mesh = MakeMesh(kFloorPoints, kFloorIndices);
    GameObject& floor = Create("floor", {"MeshCollider"});
    Get<MeshCollider>(floor).SetSharedMesh(&mesh);
    GameObject& box = Create("box", {"Rigidbody", "BoxCollider", "MessageRecorder"});
    Get<MessageRecorder>(box).messageMask = 2; // wants "OnCollisionEnter"
    // Needed after the recorder's mask has changed, so that the object takes the new mask into
    // account.
    box.UpdateMessageMask();
    // Both bodies start above the floor, inside its 10 units to each side and 4 apart along X, so
    // they land without touching each other.
    TransformOf(box).SetPosition(Vector3f(1, 3, 2));
    GameObject& ball = Create("ball", {"Rigidbody", "SphereCollider"});
    TransformOf(ball).SetPosition(Vector3f(-3, 2, 0));
    Step(150);
    // A box of size 1 and a ball of radius 0.5 both rest with their centre 0.5 above the floor at
    // height 0.
    EXPECT_NEAR(TransformOf(box).GetPosition().y, 0.5f, 0.03f);
    EXPECT_NEAR(TransformOf(ball).GetPosition().y, 0.5f, 0.03f);
    // Stops the test here if nothing arrived, because front() on an empty list is undefined.
    ASSERT_FALSE(Get<MessageRecorder>(box).Names().empty());
    EXPECT_EQ(Get<MessageRecorder>(box).Names().front(), "OnCollisionEnter");
}
}
