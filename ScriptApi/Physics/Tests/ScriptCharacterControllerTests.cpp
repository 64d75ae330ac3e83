// The character controller from script code on Bullet: Move stops at a wall
// and reports it to "OnControllerColliderHit" as a ControllerColliderHit,
// SimpleMove falls to the ground, and the properties read back.

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "ScriptApi/Physics/CharacterController.h"
#include "ScriptApi/Physics/ControllerColliderHit.h"
#include "ScriptApi/Physics/Tests/PhysicsTestScripts.h"
#include "ScriptApi/Physics/Tests/ScriptPhysicsTest.h"

namespace ze = ZelvoEngine;
using namespace scriptphysicstest;

namespace
{
// Runs on Bullet, since the tests need real sweeps against walls and ground.
class ScriptCharacterControllerTest : public BulletKitScriptTest
{
protected:
    // The box gets a collider but no Rigidbody, so it stands still as part of the surroundings.
    GameObject& Box(const Vector3f& position, const Vector3f& size)
    {
        GameObject& box = Create("box", {"BoxCollider"}, position);
        Get<::BoxCollider>(box).SetSize(size);
        return box;
    }
};

TEST_F(ScriptCharacterControllerTest, MoveStopsAtAWallAndTheScriptGetsTheHit)
{
    PhysicsTestScripts::Reset();
    // One unit high and centred at -0.5, so the top of the floor lies at y = 0.
    Box(Vector3f(0, -0.5f, 0), Vector3f(40, 1, 40));
    GameObject& wall = Box(Vector3f(3, 1.5f, 0), Vector3f(0.2f, 3, 10));
    // With a height of 2 the capsule reaches 1 below its centre, so it starts 0.05 above the
    // floor.
    GameObject& walker = Create("walker", {"CharacterController"}, Vector3f(0, 1.05f, 0));
    AddScript(walker, ControllerHitListener::StaticClass());
    auto controller = Script<ze::CharacterController>(walker, ::CharacterController::kClassID);
    ASSERT_FALSE(controller.IsNull());
    controller->set_radius(0.3f);
    controller->set_height(2.0f);
    EXPECT_FLOAT_EQ(controller->get_radius(), 0.3f);
    EXPECT_FLOAT_EQ(controller->get_slopeLimit(), 45.0f);
    int32_t flags = 0;
    // The moves ask for 60 * 0.1 = 6 units along x, more than the way to the wall, so the last
    // ones press against it. The downward part keeps the walker on the floor. flags keeps the
    // result of the last move.
    for (int frame = 0; frame < 60; ++frame)
        flags = controller->Move(ze::Vector3(0.1f, -0.2f, 0));
    EXPECT_NE(flags & 1, 0) << "sides";
    EXPECT_TRUE(controller->get_isGrounded());
    // The near face of the wall is at 3 - 0.1 = 2.9; less the radius of 0.3, the centre stops at
    // 2.6.
    EXPECT_NEAR(TransformOf(walker).GetPosition().x, 2.6f, 0.06f);
    bool wallSeen = false;
    // No Step is needed, as the hits are delivered by the time Move returns.
    for (const managed::Ref<ze::ControllerColliderHit>& hit : PhysicsTestScripts::ControllerHits())
    {
        ASSERT_FALSE(hit.IsNull());
        EXPECT_EQ(managed::Ref<managed::Object>(hit->get_controller()).Get(), managed::Ref<managed::Object>(controller).Get());
        // The walker also touches the floor, so the normal is checked just for hits on the wall.
        // It points from the wall back to the walker, along -x.
        if (hit->get_collider().Get() == Wrapper(Component(wall, ::BoxCollider::kClassID)).Get())
        {
            wallSeen = true;
            EXPECT_NEAR(hit->get_normal().x, -1.0f, 0.05f);
            EXPECT_GT(hit->get_moveLength(), 0.0f);
        }
    }
    EXPECT_TRUE(wallSeen);
    PhysicsTestScripts::Reset();
}
}
