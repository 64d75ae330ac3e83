// Character controller: its kit capsule and descriptor from the transform,
// the moves with their hit messages, root motion with the vertical speed,
// and on Bullet a walk into a wall and down a slope.

#include <cmath>

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/AnimatorMoveData.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/ControllerHitReport.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

namespace
{
// Runs the controller against the fake kit, which records calls and plays back queued move
// results, so that exact arguments can be checked without a simulation.
class CharacterControllerTest : public FakeKitTest
{
protected:
    // The controller must be live: after it is disabled GetKitController returns null and this
    // would dereference it.
    physics3d::FakeController& Kit(CharacterController& controller)
    {
        return *static_cast<physics3d::FakeController*>(controller.GetKitController());
    }
    // The MessageRecorder component is what makes the object handle hits. Every walker has radius
    // 0.3, which the tests below count on.
    GameObject& Walker(bool handlesHits)
    {
        GameObject& walker = handlesHits ? Create("walker", {"CharacterController", "MessageRecorder"})
                                         : Create("walker", {"CharacterController"});
        Get<CharacterController>(walker).SetRadius(0.3f);
        return walker;
    }
    std::string Call(CharacterController& controller, const std::string& call)
    {
        return Kit(controller).Name() + "." + call;
    }
};

// Layer and position are set before the component is added, so the first descriptor has to pick
// them up from the object.
TEST_F(CharacterControllerTest, TheKitCapsuleAndDescriptorFollowTheFieldsAndTheScale)
{
    GameObject& gameObject = Create("walker");
    gameObject.SetLayer(5);
    TransformOf(gameObject).SetPosition(Vector3f(1, 2, 3));
    std::string error;
    ASSERT_NE(AddComponentByName(gameObject, "CharacterController", &error), nullptr) << error;
    CharacterController& controller = Get<CharacterController>(gameObject);
    ASSERT_NE(controller.GetKitController(), nullptr);
    const physics3d::CapsuleControllerDesc& desc = Kit(controller).Desc();
    // Without a mesh the context defaults: radius 0.5, height 2.
    EXPECT_FLOAT_EQ(desc.radius, 0.5f);
    // The kit height is only the part between the two caps: 2 - 2 × 0.5 = 1. With radius 0.3 it
    // becomes 2 - 0.6 = 1.4. The same descriptor reference is read after SetRadius, so the change
    // must reach the existing kit controller.
    EXPECT_FLOAT_EQ(desc.height, 1.0f);
    controller.SetRadius(0.3f);
    EXPECT_FLOAT_EQ(desc.radius, 0.3f);
    EXPECT_FLOAT_EQ(desc.height, 1.4f);
    // The kit takes the cosine of the limit: cos 45° is about 0.7071.
    EXPECT_NEAR(desc.slopeLimit, 0.7071f, 1e-4f);
    EXPECT_FLOAT_EQ(desc.skinWidth, 0.08f);
    EXPECT_FLOAT_EQ(desc.stepOffset, 0.3f);
    EXPECT_EQ(desc.interactionFlag, 2);
    EXPECT_EQ(desc.climbingMode, 1);
    EXPECT_EQ(desc.upDirection, 1);
    EXPECT_EQ(desc.userData, &controller);
    EXPECT_EQ(desc.callback, &GetControllerHitReport());
    EXPECT_DOUBLE_EQ(desc.position.y, 2.0);
    ASSERT_NE(controller.GetShape(), nullptr);
    EXPECT_EQ(controller.GetShape()->userData, &controller);
    EXPECT_EQ(controller.GetShape()->getGroup(), 5);
    EXPECT_TRUE(Kit(controller).CollisionEnabled());

    // The cosine of 120° is -0.5, and the kit limit is expected to stop at 0.
    controller.SetSlopeLimit(120.0f);
    EXPECT_EQ(controller.GetKitSlopeLimit(), 0.0f);

    // A change of scale resizes the live capsule: radius by the larger of x and z, height by y.
    TransformOf(gameObject).SetLocalScale(Vector3f(2, 3, 1));
    // The radius is 0.3 × max(2, 1) = 0.6, and the height 2 × 3 - 2 × 0.6 = 4.8.
    EXPECT_FLOAT_EQ(Kit(controller).getRadius(), 0.6f);
    EXPECT_FLOAT_EQ(Kit(controller).getHeight(), 4.8f);
    // 0.3 × 3 is less than the two caps: the least height.
    controller.SetHeight(0.3f);
    EXPECT_FLOAT_EQ(Kit(controller).getHeight(), 0.00001f);

    const AABB bounds = controller.GetBounds();
    EXPECT_NEAR(bounds.extents.x, 0.6f, 1e-5f);
    // With almost nothing between the caps, half the full height is the cap radius 0.6 plus
    // 0.000005, hence the wider tolerance.
    EXPECT_NEAR(bounds.extents.y, 0.6f, 1e-4f);
    ExpectNear(Vector3f(1, 2, 3), bounds.center);
}

// Covers values the controller refuses, the trigger flag and a nan radius, and a round trip of its
// fields through bytes into a second controller.
TEST_F(CharacterControllerTest, ItIsNeverATriggerAndKeepsItsDefaultsThroughStoredBytes)
{
    GameObject& gameObject = Walker(false);
    CharacterController& controller = Get<CharacterController>(gameObject);
    controller.SetIsTrigger(true);
    EXPECT_TRUE(m_Log.Contains("A Character Controller cannot be a trigger."));
    EXPECT_FALSE(controller.GetIsTrigger());

    controller.SetStepOffset(0.5f);
    EXPECT_FLOAT_EQ(Kit(controller).getStepOffset(), 0.5f);
    controller.SetCenter(Vector3f(0, 1, 0));
    std::vector<uint8_t> bytes = WriteObject(controller);
    GameObject& other = Walker(false);
    CharacterController& copy = Get<CharacterController>(other);
    ReadObject(copy, bytes);
    EXPECT_FLOAT_EQ(copy.GetStepOffset(), 0.5f);
    ExpectNear(Vector3f(0, 1, 0), copy.GetCenter());
    EXPECT_FLOAT_EQ(copy.GetSlopeLimit(), 45.0f);

    // The nan is dropped and the walker's 0.3 stays.
    controller.SetRadius(NAN);
    EXPECT_FLOAT_EQ(controller.GetRadius(), 0.3f);
}

// Separates two causes of a transform change: the controller's own move, which must not be sent
// back to the kit as a placement, and a change from outside, which must.
TEST_F(CharacterControllerTest, MovingTheTransformPlacesTheControllerAndResetsTheVerticalSpeedItsOwnMoveDoesNot)
{
    GameObject& gameObject = Walker(false);
    CharacterController& controller = Get<CharacterController>(gameObject);
    controller.SetCenter(Vector3f(0, 1, 0));
    AnimatorMoveData fall;
    fall.rotation = Quaternionf::identity();
    fall.gravityWeight = 1.0f;
    // Gravity -10 over 0.1 s gives a speed of -1, and that speed over 0.1 s moves the object by
    // -0.1. This is the y seen after the next move.
    controller.ApplyRootMotion(fall, 0.1f, -10.0f);
    EXPECT_FLOAT_EQ(controller.GetVerticalSpeed(), -1.0f);
    EXPECT_TRUE(fall.handled);
    ClearCalls();

    // The controller's own move puts the transform where the kit ended, without a placement.
    controller.Move(Vector3f(1, 0, 0));
    ExpectNear(Vector3f(1.0f, -0.1f, 0.0f), TransformOf(gameObject).GetPosition());
    EXPECT_TRUE(CallsMatching("setPosition").empty());
    EXPECT_FLOAT_EQ(controller.GetVerticalSpeed(), -1.0f);

    TransformOf(gameObject).SetPosition(Vector3f(5, 0, 0));
    // The kit is placed at the capsule's centre, so the controller's centre (0, 1, 0) is added to
    // the position (5, 0, 0).
    EXPECT_EQ(CallsMatching("setPosition"), (std::vector<std::string>{Call(controller, "setPosition((5, 1, 0))")}));
    EXPECT_EQ(controller.GetVerticalSpeed(), 0.0f);
}

// With weight 0 the vertical step is the animation's 0.2, yet the fall speed still grows to -1 in
// the background. The second pass, at weight 1, brings it to -2 and uses it.
TEST_F(CharacterControllerTest, RootMotionTakesItsVerticalPartFromGravityOrTheAnimationByWeightAndLandingStopsTheFall)
{
    GameObject& gameObject = Walker(false);
    CharacterController& controller = Get<CharacterController>(gameObject);
    AnimatorMoveData move;
    move.deltaPosition = Vector3f(0.5f, 0.2f, 0);
    // A quarter turn about y, which the transform has to take over along with the move.
    move.rotation = Quaternionf(0, 0.70710677f, 0, 0.70710677f);
    move.gravityWeight = 0.0f;
    ClearCalls();
    controller.ApplyRootMotion(move, 0.1f, -10.0f);
    EXPECT_EQ(CallsMatching("move"), (std::vector<std::string>{Call(controller, "move((0.5, 0.2, 0), 4294967295, 0, 1)")}));
    EXPECT_NEAR(TransformOf(gameObject).GetRotation().y, 0.70710677f, 1e-6f);

    ClearCalls();
    move.gravityWeight = 1.0f;
    controller.ApplyRootMotion(move, 0.1f, -10.0f);
    // The speed gathered over both passes: -2, for 0.1 s.
    EXPECT_EQ(CallsMatching("move"), (std::vector<std::string>{Call(controller, "move((0.5, -0.2, 0), 4294967295, 0, 1)")}));

    // The queued flag makes the next move report ground contact, which clears the gathered fall
    // speed.
    Kit(controller).QueueMoveResult({}, CharacterController::kCollidedBelow);
    controller.ApplyRootMotion(move, 0.1f, -10.0f);
    EXPECT_EQ(controller.GetVerticalSpeed(), 0.0f);
    EXPECT_TRUE(controller.IsGrounded());

    controller.SetEnabled(false);
    // Cleared by hand so that a disabled controller has to leave it false.
    move.handled = false;
    controller.ApplyRootMotion(move, 0.1f, -10.0f);
    EXPECT_FALSE(move.handled);
}

// The same two queued hits go first to a walker without a handler and then to one with it. Either
// way Move must drain the report, or old records would turn up in a later move.
TEST_F(CharacterControllerTest, HitsReachTheObjectOnlyWhenItHandlesThem)
{
    GameObject& wall = Create("wall", {"BoxCollider"});
    physics3d::Shape* wallShape = Get<BoxCollider>(wall).GetShape();
    ASSERT_NE(wallShape, nullptr);
    physics3d::ControllerShapeHit hit;
    hit.shape = wallShape;
    hit.worldPos = physics3d::ExtendedVec3{1, 0.5, 0};
    hit.worldNormal = physics3d::Vec3(-1, 0, 0);
    hit.dir = physics3d::Vec3(1, 0, 0);
    hit.length = 0.25f;

    for (bool handles : {false, true})
    {
        GameObject& gameObject = Walker(handles);
        CharacterController& controller = Get<CharacterController>(gameObject);
        // The list of received messages is shared by all recorders, so it is emptied before each
        // run.
        MessageRecorder::Received().clear();
        Kit(controller).QueueMoveResult({hit, hit}, physics3d::kControllerCollisionSides);
        EXPECT_EQ(controller.Move(Vector3f(0.25f, 0, 0)), uint32_t(physics3d::kControllerCollisionSides));
        EXPECT_TRUE(GetControllerHitReport().TakeRecords().empty()) << "the move takes its records";
        if (!handles)
        {
            EXPECT_TRUE(MessageRecorder::Received().empty());
            continue;
        }
        // Two equal hits give two messages; they are not merged. The vector carries the hit normal
        // and the value the hit length.
        ASSERT_EQ(MessageRecorder::Received().size(), 2u);
        const ReceivedMessage& message = MessageRecorder::Received()[0];
        EXPECT_EQ(message.name, "OnControllerColliderHit");
        EXPECT_EQ(message.collider, &Get<BoxCollider>(wall));
        ExpectNear(Vector3f(-1, 0, 0), message.vector);
        EXPECT_FLOAT_EQ(message.value, 0.25f);
    }
}

// The handler disables the controller during the first of three messages, which releases the kit
// controller while Move is still running. Move must then stop sending, leave the transform alone
// and still return the flags the kit gave.
TEST_F(CharacterControllerTest, AControllerDisabledByItsHitHandlerDropsTheRestAndStaysWhereItWas)
{
    GameObject& wall = Create("wall", {"BoxCollider"});
    physics3d::ControllerShapeHit hit;
    hit.shape = Get<BoxCollider>(wall).GetShape();
    GameObject& gameObject = Walker(true);
    CharacterController& controller = Get<CharacterController>(gameObject);
    MessageRecorder::Received().clear();
    MessageRecorder::OnMessage() = [&](MessageRecorder&, const ReceivedMessage&) { controller.SetEnabled(false); };
    Kit(controller).QueueMoveResult({hit, hit, hit}, physics3d::kControllerCollisionDown);
    EXPECT_EQ(controller.Move(Vector3f(2, 0, 0)), uint32_t(physics3d::kControllerCollisionDown));
    EXPECT_EQ(MessageRecorder::Received().size(), 1u);
    EXPECT_EQ(controller.GetKitController(), nullptr);
    ExpectNear(Vector3f(0, 0, 0), TransformOf(gameObject).GetPosition());
    // With no kit controller left a move does nothing and reports no contact.
    EXPECT_EQ(controller.Move(Vector3f(2, 0, 0)), 0u);
}

// Only row 3 loses bit 8, while row 8 of the given matrix still has bit 3. The object on layer 8
// must nevertheless move without layer 3 in its mask, 4294967287, so clearing one half of a pair
// is enough.
TEST_F(CharacterControllerTest, MovesCollideWithTheLayersTheMatrixLetsTheObjectsLayerMeet)
{
    std::vector<uint32_t> matrix(32, 0xFFFFFFFFu);
    matrix[3] &= ~(1u << 8);
    Manager().SetLayerCollisionMatrix(matrix);
    GameObject& gameObject = Walker(false);
    gameObject.SetLayer(8);
    CharacterController& controller = Get<CharacterController>(gameObject);
    ClearCalls();
    controller.Move(Vector3f(0, -1, 0));
    EXPECT_EQ(CallsMatching("move"),
              (std::vector<std::string>{Call(controller, "move((0, -1, 0), " + std::to_string(~(1u << 3)) + ", 0, 1)")}));
    EXPECT_EQ(CallsMatching("reportSceneChanged").size(), 1u);
}

// The controller count of the manager shows the whole cycle: one when active, none after
// deactivation, and one again when reactivated.
TEST_F(CharacterControllerTest, DeactivationReleasesTheKitController)
{
    GameObject& gameObject = Walker(false);
    EXPECT_EQ(GetControllerManager()->getNbControllers(), 1u);
    gameObject.SetActive(false);
    EXPECT_EQ(GetControllerManager()->getNbControllers(), 0u);
    EXPECT_EQ(Get<CharacterController>(gameObject).GetShape(), nullptr);
    gameObject.SetActive(true);
    EXPECT_EQ(GetControllerManager()->getNbControllers(), 1u);
}

// Runs the same controller on the Bullet kit, where contacts come from real boxes instead of
// queued results.
class CharacterControllerOnBulletTest : public BulletKitTest
{
protected:
    // The position is the middle of the box and the size its full edge lengths.
    GameObject& Box(const Vector3f& position, const Vector3f& size, const Quaternionf& rotation)
    {
        GameObject& box = Create("box", {"BoxCollider"});
        TransformOf(box).SetPositionAndRotation(position, rotation);
        Get<BoxCollider>(box).SetSize(size);
        return box;
    }
};

TEST_F(CharacterControllerOnBulletTest, AWalkIntoAWallStopsAtItAndADescentOfAThirtyDegreeSlopeStaysGrounded)
{
    // The floor's top lies at y = 0, since its centre is at -0.5 and it is 1 thick. The wall's
    // near face is at x = 3 - 0.1 = 2.9.
    Box(Vector3f(0, -0.5f, 0), Vector3f(40, 1, 40), Quaternionf::identity());
    Box(Vector3f(3, 1.5f, 0), Vector3f(0.2f, 3, 10), Quaternionf::identity());
    GameObject& walker = Create("walker", {"CharacterController", "MessageRecorder"});
    TransformOf(walker).SetPosition(Vector3f(0, 1.05f, 0));
    CharacterController& controller = Get<CharacterController>(walker);
    controller.SetRadius(0.3f);
    MessageRecorder::Received().clear();
    // The 90 moves ask for 9 units in all, far more than the way to the wall, and the downward
    // part keeps the capsule on the floor. It should stop one radius before the face, at 2.9 - 0.3
    // = 2.6.
    for (int frame = 0; frame < 90; ++frame)
        controller.Move(Vector3f(0.1f, -0.2f, 0));
    EXPECT_NEAR(TransformOf(walker).GetPosition().x, 2.6f, 0.06f);
    EXPECT_TRUE(controller.IsGrounded());
    EXPECT_NE(controller.GetCollisionFlags() & physics3d::kControllerCollisionSides, 0u);
    ASSERT_FALSE(MessageRecorder::Received().empty());

    // Away from the ground, a slope falling towards -z at 30 degrees, its top through (50, 0, -10).
    const float half = float(M_PI) / 12.0f;
    // The box turns by -30° about x, so its top normal leans towards -z. The centre is moved half
    // the thickness back along that normal, to about (50, -0.433, -9.75), which puts the middle of
    // the top at (50, 0, -10).
    Box(Vector3f(50, -0.5f * std::cos(2 * half), -10 + 0.5f * std::sin(2 * half)), Vector3f(10, 1, 40),
        Quaternionf(-std::sin(half), 0, 0, std::cos(half)));
    GameObject& climber = Create("climber", {"CharacterController"});
    // At z = -8 the slope is 2 × tan 30°, about 1.155 high. The lower cap's centre starts at 2.2 -
    // 0.7 = 1.5, just about touching it; the 30 downward moves then settle the capsule.
    TransformOf(climber).SetPosition(Vector3f(50, 2.2f, -8.0f));
    CharacterController& descent = Get<CharacterController>(climber);
    descent.SetRadius(0.3f);
    for (int frame = 0; frame < 30; ++frame)
        descent.Move(Vector3f(0, -0.2f, 0));
    const float dt = 1.0f / 60.0f;
    float vertical = 0.0f;
    // While grounded, each step asks for only about 0.0027 down but 0.067 forward, and the slope
    // drops about 0.038 over that distance. Staying grounded thus needs more than the requested
    // fall.
    for (int frame = 0; frame < 120; ++frame)
    {
        vertical = descent.IsGrounded() ? 0.0f : vertical - 9.81f * dt;
        descent.Move(Vector3f(0, (vertical - 9.81f * dt) * dt, -4.0f * dt));
        ASSERT_TRUE(descent.IsGrounded()) << "frame " << frame;
    }
    // 120 steps at speed 4 cover 8 units, from -8 to about -16, so the limit of -15 leaves room
    // for some loss. The slope reaches beyond -27, so the walk doesn't run off its end.
    EXPECT_LT(TransformOf(climber).GetPosition().z, -15.0f);
}
}
