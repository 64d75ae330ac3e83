// Character controllers over Bullet: a walk into a wall stops at it, a walk
// down a slope stays on it, a step is climbed, and the touched shapes reach
// the hit report.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/Controller.h"
#include "Platform/Physics3D/ControllerManager.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "Platform/Physics3D/ShapeDesc.h"

namespace
{
using namespace physics3d;

// Keeps the shape hits of every controller made by the fixture, since MakeController hands the
// same recorder to each as its callback. The list only grows, so a test clears it before the move
// it wants to look at. Contacts between two controllers are answered but not stored.
class HitRecorder : public UserControllerHitReport
{
public:
    int onShapeHit(const ControllerShapeHit& hit) override
    {
        hits.push_back(hit);
        return kControllerActionNone;
    }
    int onControllersHit(const ControllersHit&) override { return kControllerActionNone; }
    std::vector<ControllerShapeHit> hits;
};

class BulletControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sdk = CreateBulletPhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        ASSERT_NE(sdk, nullptr);
        SceneDesc sceneDesc;
        sceneDesc.gravity = Vec3(0, -9.81f, 0);
        scene = sdk->createScene(sceneDesc);
        manager = sdk->createControllerManager(nullptr);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        // The manager came from the SDK, so it goes first; the scene and its actors are left to
        // the SDK's own release.
        manager->release();
        sdk->release();
    }

    Actor* StaticBox(const Vec3& centre, const Vec3& halfExtents, const Quat& rotation = Quat())
    {
        BoxShapeDesc box;
        box.dimensions = halfExtents;
        // Each static box of these tests is in group 3, which lets a move leave them all out by
        // clearing bit 3 of its group mask.
        box.group = 3;
        ActorDesc desc;
        desc.shapes.push_back(&box);
        // The pose is that of the box's centre, so its top is at centre.y + halfExtents.y: a floor
        // at -0.5 with half height 0.5 has its surface at 0.
        desc.globalPose = Mat34(Mat33::FromQuat(rotation), centre);
        return scene->createActor(desc);
    }

    // Radius 0.3, cap centres 1.4 apart: the controller's feet are 1 below its centre.
    CapsuleController* MakeController(const Vec3& centre)
    {
        CapsuleControllerDesc desc;
        desc.position = ExtendedVec3{centre.x, centre.y, centre.z};
        desc.radius = 0.3f;
        desc.height = 1.4f;
        desc.skinWidth = 0.08f;
        // Between the two steps of the climbing test: 0.2 can be stepped over, 0.8 cannot.
        desc.stepOffset = 0.3f;
        // The cosine of 45 degrees. The 30 degree slope below has cosine 0.866, above the limit,
        // so it counts as walkable.
        desc.slopeLimit = 0.7071f;
        desc.callback = &hits;
        desc.interactionFlag = kInteractionUseFilter;
        desc.climbingMode = kClimbingConstrained;
        return manager->createController(*scene, desc);
    }

    PhysicsSDK* sdk = nullptr;
    Scene* scene = nullptr;
    ControllerManager* manager = nullptr;
    HitRecorder hits;
};

TEST_F(BulletControllerTest, AnInvalidDescriptionMakesNoController)
{
    CapsuleControllerDesc desc;
    desc.radius = 0.3f;
    desc.height = 0.0f;
    EXPECT_EQ(manager->createController(*scene, desc), nullptr);
    // The height is made valid again before the slope limit is spoilt, so the second refusal
    // cannot come from the height.
    desc.height = 1.0f;
    // No cosine is greater than 1.
    desc.slopeLimit = 1.5f;
    EXPECT_EQ(manager->createController(*scene, desc), nullptr);
    EXPECT_EQ(manager->getNbControllers(), 0u);
}

TEST_F(BulletControllerTest, TheControllerCarriesAKinematicActorWithItsCapsuleThatFollowsTheMoves)
{
    StaticBox(Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 20));
    CapsuleController* controller = MakeController(Vec3(0, 1.0f, 0));
    ASSERT_NE(controller, nullptr);
    Actor* actor = controller->getActor();
    ASSERT_NE(actor, nullptr);
    ASSERT_EQ(actor->getNbShapes(), 1u);
    EXPECT_EQ(actor->getShapes()[0]->getType(), kShapeCapsule);
    EXPECT_FLOAT_EQ(actor->getShapes()[0]->getRadius(), 0.3f);
    EXPECT_TRUE(actor->readBodyFlag(kBodyKinematic));

    // The small downward part is taken up by the floor, as the feet start at height 0; only the
    // unit along x remains.
    controller->move(Vec3(1.0f, -0.1f, 0.0f), 0xFFFFFFFF, 0.0f, 1.0f);
    ExtendedVec3 p = controller->getPosition();
    EXPECT_NEAR(p.x, 1.0, 0.02);
    EXPECT_NEAR(actor->getGlobalPosition().x, p.x, 1e-4);
    EXPECT_NEAR(controller->getFilteredPosition().x, p.x, 1e-6);
    // A move shorter than the minimum distance is not made.
    controller->move(Vec3(0.01f, 0, 0), 0xFFFFFFFF, 0.05f, 1.0f);
    // The move of 0.01 is below the minimum distance of 0.05 passed with it, so the position from
    // before must come back.
    EXPECT_NEAR(controller->getPosition().x, p.x, 1e-6);
}

TEST_F(BulletControllerTest, AWalkIntoAWallStopsAtItAndReportsTheWallAtTheSides)
{
    StaticBox(Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 20));
    Actor* wall = StaticBox(Vec3(2.0f, 1.5f, 0), Vec3(0.1f, 1.5f, 5));
    CapsuleController* controller = MakeController(Vec3(0, 1.0f, 0));
    ASSERT_NE(controller, nullptr);
    uint32_t flags = 0;
    // Sixty moves of 0.1 would cover 6 units, far past the wall, so a final x near 1.6 can only
    // come from being stopped.
    for (int frame = 0; frame < 60; ++frame)
    {
        // Cleared for each move, so after the loop the list and the flags both describe the last
        // move alone.
        hits.hits.clear();
        flags = controller->move(Vec3(0.1f, -0.2f, 0.0f), 0xFFFFFFFF, 0.0f, 1.0f);
    }
    // The wall's face is at x = 1.9; the capsule's radius keeps the centre off it.
    EXPECT_NEAR(controller->getPosition().x, 1.6, 0.05);
    EXPECT_NE(flags & kControllerCollisionSides, 0u);
    EXPECT_NE(flags & kControllerCollisionDown, 0u);
    bool wallHit = false;
    // The floor is hit by the same moves, so the wall's hits are picked out by their shape.
    for (const ControllerShapeHit& hit : hits.hits)
        if (hit.shape == wall->getShapes()[0])
        {
            wallHit = true;
            // The normal points from the wall towards the controller, which comes from smaller x.
            EXPECT_NEAR(hit.worldNormal.x, -1.0f, 0.05f);
            // The direction is that of the whole requested move, not of one of its parts: 0.1 /
            // sqrt(0.1² + 0.2²) = 0.447. The length below is that same root, about 0.224.
            EXPECT_NEAR(hit.dir.x, 0.447f, 0.01f);
            EXPECT_NEAR(hit.length, std::sqrt(0.05f), 1e-4f);
            EXPECT_EQ(hit.controller, controller);
        }
    EXPECT_TRUE(wallHit);

    // Hits of shapes outside the active groups are not reported.
    hits.hits.clear();
    // The mask drops the group of the floor as well as that of the wall, so nothing at all may be
    // reported.
    controller->move(Vec3(0.1f, -0.2f, 0.0f), ~(1u << 3), 0.0f, 1.0f);
    EXPECT_TRUE(hits.hits.empty());
}

TEST_F(BulletControllerTest, AWalkDownAThirtyDegreeSlopeStaysOnIt)
{
    // A slope falling towards +x at 30 degrees, its top surface through (0, 0, 0).
    const float angle = float(M_PI) / 6.0f;
    // A turn of -30 degrees about z, written with the half angle as quaternions need; the minus
    // sign makes the slope fall towards +x.
    Quat tilt(0, 0, -std::sin(angle * 0.5f), std::cos(angle * 0.5f));
    // The centre lies half a thickness behind the surface along its normal (sin 30, cos 30), at
    // about (-0.25, -0.433), which puts the top surface through the origin.
    StaticBox(Vec3(-0.5f * std::sin(angle), -0.5f * std::cos(angle), 0), Vec3(20, 0.5f, 5), tilt);
    // At x = -2 the surface is 1.155 high and the feet start at 1.5, so the controller has to come
    // down before the walk is measured.
    CapsuleController* controller = MakeController(Vec3(-2.0f, 2.5f, 0));
    ASSERT_NE(controller, nullptr);
    // Land first.
    for (int frame = 0; frame < 30; ++frame)
        controller->move(Vec3(0, -0.2f, 0), 0xFFFFFFFF, 0.0f, 1.0f);
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 120; ++frame)
    {
        // The downward part is only 9.81 / 3600 = 0.0027 a frame while the surface falls by 0.05
        // tan(30) = 0.029. Staying grounded therefore needs more than the requested drop, and the
        // flag is checked in every frame to catch a single hop.
        uint32_t flags = controller->move(Vec3(3.0f * dt, -9.81f * dt * dt, 0), 0xFFFFFFFF, 0.0f, 1.0f);
        ASSERT_NE(flags & kControllerCollisionDown, 0u) << "frame " << frame;
    }
    ExtendedVec3 p = controller->getPosition();
    EXPECT_GT(p.x, 2.5);
    // The feet stay on the surface y = -x tan(30).
    const double surface = -p.x * std::tan(double(angle));
    // The round cap touches a slope beside its lowest point, so even in contact the feet are 0.3 /
    // cos(30) - 0.3 = 0.046 above the surface, and the skin adds to that.
    EXPECT_NEAR(p.y - 1.0 - surface, 0.0, 0.25);
}

TEST_F(BulletControllerTest, AStepBelowTheStepOffsetIsClimbedAndAHigherOneStopsTheWalk)
{
    StaticBox(Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 20));
    StaticBox(Vec3(2.0f, 0.1f, -3.0f), Vec3(1.0f, 0.1f, 1.0f));  // 0.2 high
    StaticBox(Vec3(2.0f, 0.4f, 3.0f), Vec3(1.0f, 0.4f, 1.0f));   // 0.8 high
    // The walkers go along separate lanes at z = -3 and z = 3, each towards its own step, whose
    // front is at x = 1.
    CapsuleController* low = MakeController(Vec3(0, 1.05f, -3.0f));
    CapsuleController* high = MakeController(Vec3(0, 1.05f, 3.0f));
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    for (int frame = 0; frame < 40; ++frame)
    {
        low->move(Vec3(0.05f, -0.1f, 0), 0xFFFFFFFF, 0.0f, 1.0f);
        high->move(Vec3(0.05f, -0.1f, 0), 0xFFFFFFFF, 0.0f, 1.0f);
    }
    // Forty moves of 0.05 make 2 units, which ends on top of the low step between x = 1 and x = 3.
    EXPECT_GT(low->getPosition().x, 1.5);
    // The step's 0.2 plus the 1 from feet to centre.
    EXPECT_NEAR(low->getPosition().y, 1.2, 0.1);
    // The front at x = 1 less the radius of 0.3 gives 0.7.
    EXPECT_LT(high->getPosition().x, 0.75);
}

TEST_F(BulletControllerTest, SetPositionTeleportsAndResizingKeepsTheActorsCapsuleInStep)
{
    CapsuleController* controller = MakeController(Vec3(0, 5, 0));
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->setPosition(ExtendedVec3{3, 4, 5}));
    EXPECT_NEAR(controller->getPosition().z, 5.0, 1e-6);
    EXPECT_NEAR(controller->getActor()->getGlobalPosition().x, 3.0f, 1e-5f);
    EXPECT_FALSE(controller->setPosition(ExtendedVec3{NAN, 0, 0}));
    EXPECT_TRUE(controller->setRadius(0.5f));
    EXPECT_TRUE(controller->setHeight(2.0f));
    EXPECT_FALSE(controller->setRadius(-1.0f));
    // The refused negative radius must leave the earlier 0.5 in place, in the controller and in
    // its actor's capsule.
    EXPECT_FLOAT_EQ(controller->getRadius(), 0.5f);
    EXPECT_FLOAT_EQ(controller->getActor()->getShapes()[0]->getRadius(), 0.5f);
    EXPECT_FLOAT_EQ(controller->getActor()->getShapes()[0]->getHeight(), 2.0f);
    manager->releaseController(*controller);
    EXPECT_EQ(manager->getNbControllers(), 0u);
    // This test makes no static boxes, so a count of zero shows that the controller's actor went
    // with it.
    EXPECT_EQ(scene->getNbActors(), 0u);
}
}
