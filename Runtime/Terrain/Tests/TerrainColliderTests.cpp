// The terrain collider: its height-field shape as the recording kit receives
// it, its tree capsules, its life with the terrain data, and in Bullet the
// ground a ball comes to rest on and rays meet.

#include <cmath>

#include "Platform/Physics3D/HeightField.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tests/TerrainTestEnvironment.h"
#include "TestSupport/Terrain/TerrainObjects.h"

namespace terraintest
{
namespace
{
using proceduralterrain::HeightShape;

// Makes ramp terrains with colliders on them and checks the physics shapes that result, with the
// same helpers over two bases: one whose kit records what it receives, and one that simulates in
// Bullet. Heights flow from the heightmap into a height field, which the shapes of several
// colliders may share. A collider builds its shapes when it is given terrain data, so material,
// trees and scale are set on the data beforehand. Destroying the data or reloading its heights
// reaches the colliders through the heightmap.
template <class Base>
class ColliderFixture : public Base
{
protected:
    TerrainData& Ramp(const Vector3f& scale = Vector3f(2, 8, 3))
    {
        // Base is a template parameter, so its members are found only through this->. The scale
        // differs on all three axes, which exposes swapped rows and columns.
        return *this->Keep(CreateTerrainData(MakeHeightmap(0, HeightShape::kRamp, 0, 32766, scale)));
    }
    TerrainCollider& MakeCollider(TerrainData& data, const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject& gameObject = this->Create("Ground", {"TerrainCollider"});
        this->TransformOf(gameObject).SetPosition(position);
        // The word template is needed here: without it the compiler would read the < after Get as
        // a comparison.
        TerrainCollider& collider = *this->template Get<TerrainCollider>(gameObject);
        collider.SetTerrainData(PPtr<TerrainData>(&data));
        return collider;
    }
};

using TerrainColliderTest = ColliderFixture<TerrainTest>;
using BulletTerrainColliderTest = ColliderFixture<BulletTerrainTest>;

TEST_F(TerrainColliderTest, TheShapeTakesTheHeightmapsScalesAndMaterialBits)
{
    TerrainData& data = Ramp();
    // Material indices cannot be chosen, so materials are made and kept until one reaches 130.
    // That number needs more than seven bits, and the checks below count on reaching exactly 130:
    // 128 in the shape's high bits plus 2 in the samples.
    PhysicMaterial* material = nullptr;
    do
        material = Keep(static_cast<PhysicMaterial*>(
            Object::CreateByClassID(kPhysicMaterialClassID, 0, kMemPhysics, kCreateObjectDefault)));
    while (material->GetMaterialIndex() < 130);
    data.GetHeightmap().SetDefaultPhysicMaterial(PPtr<PhysicMaterial>(material));
    TerrainCollider& collider = MakeCollider(data, Vector3f(5, 1, -2));
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.IsInHeightmapUserList());
    const physics3d::HeightFieldShapeDesc& desc =
        static_cast<physics3d::FakeShape*>(collider.GetShape())->HeightFieldDescForTest();
    EXPECT_EQ(desc.heightField, data.GetHeightmap().GetHeightField());
    // The highest sample, 32766, must come out at the scale's 8 units, so one step of a sample is
    // 8 / 32766.
    EXPECT_FLOAT_EQ(desc.heightScale, 8.0f / 32766.0f);
    EXPECT_EQ(desc.rowScale, 2.0f);
    EXPECT_EQ(desc.columnScale, 3.0f);
    EXPECT_EQ(desc.holeMaterial, 1);
    EXPECT_EQ(desc.meshFlags, 1u);
    EXPECT_EQ(desc.materialIndexHighBits, 128) << "130 with its low seven bits cleared";
    EXPECT_EQ(physics3d::HeightFieldSampleMaterial0(desc.heightField->getSample(0, 0)), 2u);
    EXPECT_EQ(collider.GetShape()->getGlobalPose().t, physics3d::Vec3(5, 1, -2));

    const size_t actors = FakeMainScene().Actors().size();
    collider.SetTerrainData(PPtr<TerrainData>(&data));
    EXPECT_EQ(FakeMainScene().Actors().size(), actors) << "the same data again rebuilds nothing";
}

TEST_F(TerrainColliderTest, MovingMovesTheShapeAndRotatingDoesNotTurnIt)
{
    TerrainCollider& collider = MakeCollider(Ramp());
    Transform& transform = TransformOf(collider.GetGameObject());
    transform.SetPosition(Vector3f(3, 4, 5));
    transform.SetRotation(Vector3f(0, 45, 0));
    const physics3d::Mat34 pose = collider.GetShape()->getGlobalPose();
    EXPECT_EQ(pose.t, physics3d::Vec3(3, 4, 5));
    // The first column of an unturned matrix is 1, 0, 0. The height field stays aligned with the
    // axes although its object is turned by 45 degrees.
    EXPECT_EQ(pose.M.GetColumn(0), physics3d::Vec3(1, 0, 0));
}

TEST_F(TerrainColliderTest, TreesWithCapsulesGetUprightCapsules)
{
    TerrainData& data = Ramp(Vector3f(1, 10, 1));
    TreeDatabase& trees = data.GetTreeDatabase();
    trees.GetTreePrototypes().resize(2);
    trees.GetTreePrototypes()[0].prefab = PPtr<GameObject>(MakeTreePrefab(Vector3f(0, 1, 0), Vector3f(1, 1, 1), 0.5f, 4.0f));
    trees.GetTreePrototypes()[1].prefab = PPtr<GameObject>(MakeTreePrefab(Vector3f(0, 1, 0), Vector3f(1, 1, 1)));
    TreeInstance tall;
    // Tree positions are fractions of the terrain's size. Over 16 x 10 x 16 units this one stands
    // at 8, 2.5, 8, to which the collider's own position adds 10 in x.
    tall.position = Vector3f(0.5f, 0.25f, 0.5f);
    tall.widthScale = 2;
    tall.heightScale = 3;
    TreeInstance shortTree = tall;
    // The scaled height of 4 * 0.1 = 0.4 is less than the two end caps of radius 1, which would
    // leave a negative cylinder.
    shortTree.heightScale = 0.1f;
    TreeInstance without = tall;
    without.index = 1;
    trees.GetInstances() = {tall, shortTree, without};
    TerrainCollider& collider = MakeCollider(data, Vector3f(10, 0, 0));
    ASSERT_EQ(collider.GetTreeShapes().size(), 2u) << "the prefab without a capsule gets none";
    physics3d::Shape& capsule = *collider.GetTreeShapes()[0];
    EXPECT_EQ(capsule.getRadius(), 1.0f);
    // The shape's height leaves out the end caps: 4 * 3 = 12, less twice the radius of 0.5 * 2 =
    // 1, gives 10.
    EXPECT_EQ(capsule.getHeight(), 10.0f);
    // The short tree would get 0.4 - 2 = -1.6, so the height is held at a tiny positive value.
    EXPECT_EQ(collider.GetTreeShapes()[1]->getHeight(), 0.00001f);
    const CapsuleCollider& source = *Get<CapsuleCollider>(*trees.GetTreePrototypes()[0].prefab.Get());
    // The capsule's centre is scaled like the tree, x and z by the width scale 2 and y by the
    // height scale 3, before the tree's place is added.
    EXPECT_EQ(capsule.getGlobalPose().t,
              physics3d::Vec3(10 + 8 + source.GetCenter().x * 2, 0.25f * 10 + source.GetCenter().y * 3,
                              8 + source.GetCenter().z * 2));

    collider.SetCreateTreeColliders(false);
    // The switch is followed by a new Create, which builds the shapes again, this time without
    // trees.
    collider.Create(nullptr);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
}

TEST_F(TerrainColliderTest, ADestroyedTerrainDataLeavesNoShapeOnItsHeightField)
{
    // The data does not go through Keep, as the test destroys it itself.
    TerrainData* data = CreateTerrainData(MakeHeightmap(0, HeightShape::kFlat, 0, 0, Vector3f(1, 1, 1)));
    TerrainCollider& user = MakeCollider(*data);
    TerrainCollider& other = MakeCollider(*data);
    data->AddUser(user.GetGameObjectPtr());  // only the first one's object shows the terrain
    GameObject& bystander = Create("Bystander", {"TerrainChangeRecorder"});
    data->AddUser(&bystander);
    ASSERT_NE(user.GetShape(), nullptr);
    ASSERT_NE(other.GetShape(), nullptr);
    DestroySingleObject(data);
    EXPECT_EQ(user.GetShape(), nullptr);
    // A shape refers to the height field, so all shapes must go before the field is released, also
    // those of objects that never called AddUser.
    EXPECT_EQ(other.GetShape(), nullptr) << "not a user, yet dropped before the height field goes";
    EXPECT_EQ(FakeSDK().getNbHeightFields(), 0u);
    EXPECT_EQ(Get<TerrainChangeRecorder>(bystander)->received, std::vector<int>{kTerrainWillBeDestroyed});
}

TEST_F(TerrainColliderTest, NewHeightsRebuildTheUsersShapes)
{
    TerrainData& data = Ramp();
    TerrainCollider& collider = MakeCollider(data);
    physics3d::HeightField* field = data.GetHeightmap().GetHeightField();
    data.GetHeightmap().UpdatePhysics();
    // The field keeps its address and takes the new samples through loadFromDesc, so pointers to
    // it stay valid while the shape is rebuilt.
    EXPECT_EQ(data.GetHeightmap().GetHeightField(), field) << "reloaded in place";
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->getHeightField(), field);
    EXPECT_FALSE(FakeSDK().Log().Matching("loadFromDesc").empty());
}

TEST_F(BulletTerrainColliderTest, ABallComesToRestOnTheRampAndRaysMeetTheInterpolatedHeight)
{
    TerrainData& data = Ramp(Vector3f(1, 8, 1));
    MakeCollider(data, Vector3f(0, 0, 0));
    const Heightmap& heightmap = data.GetHeightmap();
    for (const Vector2f& point : {Vector2f(3.7f, 9.2f), Vector2f(9.2f, 3.7f)})  // both sides of a diagonal
    {
        RaycastHit hit;
        // The ray starts at 20, above the ramp's top of 8, and points straight down, so x and z of
        // the hit are those of the point.
        ASSERT_TRUE(Physics().Raycast(::Ray(Vector3f(point.x, 20, point.y), Vector3f(0, -1, 0)), hit, 100, ~0u));
        EXPECT_NEAR(hit.point.y, heightmap.GetInterpolatedHeight(point.x / 16, point.y / 16), 1e-3f);
    }
    GameObject& ball = Create("Ball", {"SphereCollider", "Rigidbody"});
    TransformOf(ball).SetPosition(Vector3f(8, 10, 8));
    Get<SphereCollider>(ball)->SetRadius(0.5f);
    // About a second to fall, then it rolls down the slope, lying against the ground.
    for (int step = 0; step < 75; ++step)
        Physics().FixedUpdate(0.02f);
    const Vector3f rest = TransformOf(ball).GetPosition();
    ASSERT_GT(rest.x, 0.5f) << "still on the ramp";
    const float ground = heightmap.GetInterpolatedHeight(rest.x / 16, rest.z / 16);
    const float slope = std::atan(8.0f / 16.0f);
    // The ball touches the slope along its normal, so its centre is radius / cos(slope) above the
    // ground measured straight up: 0.5 / 0.894 = 0.559 for a rise of 8 over 16.
    EXPECT_NEAR(rest.y, ground + 0.5f / std::cos(slope), 0.05f);
}
}  // namespace
}  // namespace terraintest
