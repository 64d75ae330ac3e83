// Rigid bodies: the actor made from the fields, its moves between the
// scenes, property and force calls, the pose write-back and interpolation,
// and dynamics under the Bullet kit.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Objects/AnimatorMoveData.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

using namespace physics3d;

namespace
{
// The cast is unchecked, so this is only for tests on the fake kit and for bodies that have an
// actor.
FakeActor& FakeActorOf(Rigidbody& body)
{
    return *static_cast<FakeActor*>(body.GetActor());
}

// Reads the state back from the actor, so a test sees what the kit was given and not just the
// component's fields.
BodyDesc SavedBody(Rigidbody& body)
{
    BodyDesc desc;
    body.GetActor()->saveBodyToDesc(desc);
    return desc;
}

class RigidbodyTest : public FakeKitTest
{
};

// Checks a new body without colliders: its actor, the scene it is in, and the values that were
// taken over.
TEST_F(RigidbodyTest, ActorIsMadeFromTheFieldsAndTheManagersIterations)
{
    // Set before the body exists, because the actor takes the count when it is made.
    Manager().SetSolverIterationCount(9);
    GameObject& gameObject = Create("body", {"Rigidbody"});
    Rigidbody& body = Get<Rigidbody>(gameObject);
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_EQ(&body.GetActor()->getScene(), GetPhysicsScene());
    // The way back from a kit actor to its component.
    EXPECT_EQ(body.GetActor()->userData, &body);
    EXPECT_TRUE(body.IsInMainScene());
    EXPECT_EQ(body.GetActor()->getNbShapes(), 0u);
    BodyDesc desc = SavedBody(body);
    // The flags of a body with default fields. The next test adds its own bits to this value.
    EXPECT_EQ(desc.flags, 0x900u);
    EXPECT_EQ(desc.solverIterationCount, 9u);
    EXPECT_FLOAT_EQ(desc.wakeUpCounter, 0.39999998f);
    EXPECT_FLOAT_EQ(desc.mass, 1.0f);
    EXPECT_FLOAT_EQ(desc.angularDamping, 0.05f);
    EXPECT_EQ(desc.contactReportThreshold, kMaxFloat);
}

// A body of an inactive game object keeps an actor, but in the inactive scene. Flags and velocity
// must survive the way there and back.
TEST_F(RigidbodyTest, InactiveGameObjectParksItsBodyWithItsState)
{
    GameObject& gameObject = Create("body", {"Rigidbody"});
    Rigidbody& body = Get<Rigidbody>(gameObject);
    body.SetUseGravity(false);
    body.SetConstraints(Rigidbody::kFreezePositionX | Rigidbody::kFreezeRotationZ);
    body.SetVelocity(Vector3f(1, 2, 3));

    gameObject.SetActive(false);
    // The actor is fetched again after each switch, so the test does not depend on it being the
    // same one.
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_FALSE(body.IsInMainScene());
    EXPECT_EQ(&body.GetActor()->getScene(), GetInactivePhysicsScene());

    gameObject.SetActive(true);
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_TRUE(body.IsInMainScene());
    BodyDesc desc = SavedBody(body);
    // The freeze bits arrive in the body flags unchanged, X position as 2 and Z rotation as 64.
    EXPECT_EQ(desc.flags, 0x900u | kBodyDisableGravity | 2u | 64u);
    EXPECT_EQ(body.GetVelocity(), Vector3f(1, 2, 3));
}

TEST_F(RigidbodyTest, ConstraintsKeepOnlyFreezeBitsAndWakeOnlyWhenFreed)
{
    Rigidbody& body = Get<Rigidbody>(Create("body", {"Rigidbody"}));
    // 0xFF loses its lowest and highest bit, which leaves the six freeze bits, 0x7E.
    body.SetConstraints(0xFF);
    EXPECT_EQ(body.GetConstraints(), 0x7E);
    ClearCalls();
    // Freeing an axis must wake the body, since a sleeping body would not start to move along it
    // by itself.
    body.SetConstraints(0x7E & ~Rigidbody::kFreezePositionY);
    EXPECT_EQ(CallsMatching("wakeUp").size(), 1u);
    ClearCalls();
    // Freezing the axis again takes freedom away, so there is no reason to wake the body.
    body.SetConstraints(0x7E);
    EXPECT_TRUE(CallsMatching("wakeUp").empty());
    EXPECT_EQ(body.GetConstraints(), 0x7E);
}

// A trigger gives a body no solid volume to derive its mass from, so the mass properties are set
// directly until a solid shape is back.
TEST_F(RigidbodyTest, TriggerOnlyBodyGetsItsMassAtItsOrigin)
{
    GameObject& gameObject = Create("body", {"Rigidbody", "SphereCollider"});
    Rigidbody& body = Get<Rigidbody>(gameObject);
    body.SetMass(3.0f);
    ClearCalls();
    Get<SphereCollider>(gameObject).SetIsTrigger(true);
    // Instead of a calculation from shapes there are three direct calls: the mass, a centre of
    // mass at the origin, and an inertia of 1 on each axis.
    EXPECT_TRUE(CallsMatching("updateMassFromShapes").empty());
    EXPECT_EQ(CallsMatching("setMass(").size(), 1u);
    EXPECT_EQ(CallsMatching("setCMassOffsetLocalPosition((0, 0, 0))").size(), 1u);
    EXPECT_EQ(CallsMatching("setMassSpaceInertiaTensor((1, 1, 1))").size(), 1u);
    ClearCalls();
    Get<SphereCollider>(gameObject).SetIsTrigger(false);
    // With a solid sphere again the kit works out the mass properties, scaled to the mass of 3 set
    // above.
    EXPECT_EQ(CallsMatching("updateMassFromShapes(0, 3)").size(), 1u);
}

TEST_F(RigidbodyTest, ActorGroupFollowsTheCollisionMessagesItsGameObjectWants)
{
    GameObject& gameObject = Create("body", {"Rigidbody", "MessageRecorder"});
    Rigidbody& body = Get<Rigidbody>(gameObject);
    MessageRecorder& recorder = Get<MessageRecorder>(gameObject);
    // Bit 1 selects group 2 and bit 2 selects group 1. With both set, bit 1 wins. 32 asks for
    // velocity messages, which are not collision messages, so the group stays 0.
    const struct
    {
        uint32_t mask;
        uint16_t group;
    } cases[] = {{1, 2}, {2, 1}, {3, 2}, {32, 0}, {0, 0}};
    for (const auto& c : cases)
    {
        recorder.messageMask = c.mask;
        // Changing messageMask alone does nothing. The game object has to ask its components
        // again.
        gameObject.UpdateMessageMask();
        EXPECT_EQ(body.GetActor()->getGroup(), c.group) << "mask " << c.mask;
    }
}

// One step with four bodies whose actors were moved by hand: a parent and its child, which must
// follow the actors, and a kinematic and a sleeping one, which must not.
TEST_F(RigidbodyTest, WriteBackGoesToDynamicBodiesOnlyParentsFirst)
{
    GameObject& parent = Create("parent", {"Rigidbody"});
    GameObject& child = Create("child", {"Rigidbody"});
    TransformOf(child).SetParent(&TransformOf(parent));
    Get<Rigidbody>(child).AwakeFromLoad(kDefaultAwakeFromLoad); // takes its new depth
    GameObject& kinematic = Create("kinematic", {"Rigidbody"});
    GameObject& sleeping = Create("sleeping", {"Rigidbody"});
    Get<Rigidbody>(kinematic).SetIsKinematic(true);
    TransformOf(kinematic).SetPosition(Vector3f(7, 0, 0)); // now driven by its transform

    // Where the "simulation" left the actors.
    Get<Rigidbody>(parent).GetActor()->setGlobalPosition(Vec3(10, 0, 0));
    // A world position. Were the child written first, the parent's move of 10 along x would then
    // carry it to (10, 5, 0).
    Get<Rigidbody>(child).GetActor()->setGlobalPosition(Vec3(0, 5, 0));
    Get<Rigidbody>(kinematic).GetActor()->setGlobalPosition(Vec3(-1, -1, -1));
    Get<Rigidbody>(sleeping).GetActor()->setGlobalPosition(Vec3(3, 3, 3));
    // The actor is away from its transform, but a sleeping body is skipped, so the transform stays
    // at the origin.
    FakeActorOf(Get<Rigidbody>(sleeping)).SetSleepingForTest(true);
    Step();

    EXPECT_EQ(TransformOf(parent).GetPosition(), Vector3f(10, 0, 0));
    // Written after its parent, so the parent's move did not carry it off.
    ExpectNear(Vector3f(0, 5, 0), TransformOf(child).GetPosition(), 1e-5f);
    EXPECT_EQ(TransformOf(kinematic).GetPosition(), Vector3f(7, 0, 0));
    EXPECT_EQ(TransformOf(sleeping).GetPosition(), Vector3f(0, 0, 0));
}

// Ordering by depth has a limit. A body beyond it is reported, but must still be written after the
// bodies above it.
TEST_F(RigidbodyTest, TooDeepBodyIsReportedAndWrittenAfterShallowerOnes)
{
    GameObject& root = Create("root", {"Rigidbody"});
    Transform* parent = &TransformOf(root);
    // Adds 63 links below the root, which puts the next object at depth 64.
    for (int depth = 1; depth < 64; ++depth)
    {
        GameObject& link = Create("link");
        TransformOf(link).SetParent(parent);
        parent = &TransformOf(link);
    }
    // Cleared so that the message can only come from adding the Rigidbody below.
    m_Log.Clear();
    GameObject& deep = Create("deep", {});
    TransformOf(deep).SetParent(parent);
    // Added after the parent is set, because a body takes its depth when it wakes. Made together
    // with the object it would count as a root.
    AddComponentByName(deep, "Rigidbody", nullptr);
    EXPECT_TRUE(m_Log.Contains("Too deep hierarchy to perform rigidbody ordering."));

    Get<Rigidbody>(root).GetActor()->setGlobalPosition(Vec3(0, 100, 0));
    // The root moves up by 100 in the same step. If this body were written first, it would end at
    // (4, 104, 4).
    Get<Rigidbody>(deep).GetActor()->setGlobalPosition(Vec3(4, 4, 4));
    Step();
    // The position passes through 64 parent transforms, so the tolerance is wider than in the test
    // before.
    ExpectNear(Vector3f(4, 4, 4), TransformOf(deep).GetPosition(), 1e-3f);
}

TEST_F(RigidbodyTest, VelocityMessageGoesToGameObjectsThatWantIt)
{
    GameObject& gameObject = Create("body", {"Rigidbody", "MessageRecorder"});
    // 32 is the mask bit for "OnDidVelocityChange". The mask update on the next line makes it
    // count.
    Get<MessageRecorder>(gameObject).messageMask = 32;
    gameObject.UpdateMessageMask();
    Get<Rigidbody>(gameObject).SetVelocity(Vector3f(0, -2, 0));
    Step();
    // Exactly one message, and the assertion guards the reads of the first element.
    ASSERT_EQ(MessageRecorder::Received().size(), 1u);
    EXPECT_EQ(MessageRecorder::Received()[0].name, "OnDidVelocityChange");
    EXPECT_EQ(MessageRecorder::Received()[0].vector, Vector3f(0, -2, 0));
}

// Moving the transform places a dynamic body at once, while a kinematic body is given a target to
// move to and counts as driven by its transform.
TEST_F(RigidbodyTest, TransformMovesPushTheBodyAndKinematicBodiesAreMoved)
{
    GameObject& gameObject = Create("body", {"Rigidbody"});
    Rigidbody& body = Get<Rigidbody>(gameObject);
    ClearCalls();
    TransformOf(gameObject).SetPosition(Vector3f(1, 2, 3));
    EXPECT_EQ(body.GetPosition(), Vector3f(1, 2, 3));
    // One call only: the change must not be passed on twice.
    EXPECT_EQ(CallsMatching("setGlobalPosition((1, 2, 3))").size(), 1u);
    EXPECT_FALSE(body.IsTransformDriven());

    body.SetIsKinematic(true);
    ClearCalls();
    TransformOf(gameObject).SetPosition(Vector3f(4, 5, 6));
    EXPECT_EQ(CallsMatching("moveGlobalPosition((4, 5, 6))").size(), 1u);
    EXPECT_TRUE(body.IsTransformDriven());
    ClearCalls();
    // Scaling leaves position and rotation as they were, yet a kinematic body is still sent its
    // whole pose, once.
    TransformOf(gameObject).SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(CallsMatching("moveGlobalPose").size(), 1u);
    // Moving the body itself hands it back to the simulation.
    body.SetPosition(Vector3f(0, 0, 0));
    EXPECT_FALSE(body.IsTransformDriven());
}

// Each kind of force has its own kit call. The modes arrive as 1, 2, 5, 0 and 1, in the order of
// the calls below.
TEST_F(RigidbodyTest, ForcesPassTheirModeAndSkipKinematicBodies)
{
    Rigidbody& body = Get<Rigidbody>(Create("body", {"Rigidbody"}));
    ClearCalls();
    body.AddForce(Vector3f(1, 0, 0), kImpulse);
    body.AddRelativeForce(Vector3f(0, 1, 0), kVelocityChange);
    body.AddTorque(Vector3f(0, 0, 1), kAcceleration);
    body.AddRelativeTorque(Vector3f(1, 1, 0), kForce);
    body.AddForceAtPosition(Vector3f(0, 2, 0), Vector3f(1, 0, 0), kImpulse);
    const std::vector<std::string> expected = {
        "actor3.addForce((1, 0, 0), 1, true)",      "actor3.addLocalForce((0, 1, 0), 2, true)",
        "actor3.addTorque((0, 0, 1), 5, true)",     "actor3.addLocalTorque((1, 1, 0), 0, true)",
        "actor3.addForceAtPos((0, 2, 0), (1, 0, 0), 1, true)",
    };
    EXPECT_EQ(CallsMatching("actor3.add"), expected);

    // A kinematic body takes no forces, and the component drops them before they reach the kit.
    body.SetIsKinematic(true);
    ClearCalls();
    body.AddForce(Vector3f(1, 0, 0), kForce);
    body.AddTorque(Vector3f(1, 0, 0), kForce);
    EXPECT_TRUE(CallsMatching(".add").empty());
}

// Five setters get one bad value each, infinity as well as nan. Each must log a message, leave the
// old value and make no kit call at all.
TEST_F(RigidbodyTest, NonFiniteInputNeverReachesTheKit)
{
    Rigidbody& body = Get<Rigidbody>(Create("body", {"Rigidbody"}));
    ClearCalls();
    body.SetMass(NAN);
    body.SetDrag(INFINITY);
    body.SetVelocity(Vector3f(NAN, 0, 0));
    body.AddForce(Vector3f(0, INFINITY, 0), kForce);
    body.SetRotation(Quaternionf(NAN, 0, 0, 1));
    EXPECT_TRUE(FakeSDK().Log().Calls().empty());
    EXPECT_EQ(m_Log.CountContaining("infinity or nan"), 5u);
    // Still the default mass, so the rejected value was not kept in the component either.
    EXPECT_FLOAT_EQ(body.GetMass(), 1.0f);
}

// Damages the stored bytes of a body and reads them back. Each bad field must be reported and
// replaced by a usable value.
TEST_F(RigidbodyTest, StoredValuesOutOfRangeAreReplacedWhenRead)
{
    Rigidbody& body = Get<Rigidbody>(Create("body", {"Rigidbody"}));
    // A valid drag other than 0, so the 0 expected below shows that -2 was replaced and the old
    // value was not just kept.
    body.SetDrag(0.5f);
    std::vector<uint8_t> stored = WriteObject(body);
    // The last 24 bytes: mass, drag, angular drag, three flag bytes and a
    // pad, constraints, collision detection.
    const size_t massOffset = stored.size() - 24;
    // The fields are counted from the end: 4 + 4 + 4 for the three floats, 4 for flags and pad, 4
    // + 4 for the last two. A field stored after them would shift these offsets.
    const float badMass = NAN, badDrag = -2.0f;
    std::memcpy(&stored[massOffset], &badMass, 4);
    std::memcpy(&stored[massOffset + 4], &badDrag, 4);
    // The lowest byte of the last four-byte field, with the low byte stored first.
    stored[stored.size() - 4] = 0xFF; // collision detection mode 255

    ReadObject(body, stored);
    // One message for each damaged value: mass, drag and detection mode.
    EXPECT_EQ(m_Log.CountContaining("Rigidbody: stored"), 3u);
    body.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FLOAT_EQ(body.GetMass(), 1.0f);
    EXPECT_FLOAT_EQ(body.GetDrag(), 0.0f);
    EXPECT_EQ(body.GetCollisionDetectionMode(), Rigidbody::kDiscrete);

    // Finite and positive, so not a case for the nan check, but too small. After the consistency
    // check it is the lower limit, 1e-7.
    body.SetMass(1e-12f);
    body.CheckConsistency();
    body.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FLOAT_EQ(body.GetMass(), 1e-7f);
}

// An infinite pose must not reach the transform. The body goes back to the transform's last pose
// and loses its velocity.
TEST_F(RigidbodyTest, BodyWhoseSimulationDivergedIsPutBackAndStopped)
{
    GameObject& gameObject = Create("runaway", {"Rigidbody"});
    // The last good pose, away from the origin so that going back to it differs from a reset to
    // zero.
    TransformOf(gameObject).SetPosition(Vector3f(0, 3, 0));
    Rigidbody& body = Get<Rigidbody>(gameObject);
    // Gives the body a velocity to lose, since one at rest would pass the last check anyway.
    body.GetActor()->setLinearVelocity(Vec3(5, 0, 0));
    // Where a diverged simulation would leave it.
    body.GetActor()->setGlobalPosition(Vec3(INFINITY, 0, 0));
    Step();
    EXPECT_TRUE(m_Log.Contains("Rigidbody on 'runaway': the simulation gave a pose of infinity or nan"));
    EXPECT_EQ(TransformOf(gameObject).GetPosition(), Vector3f(0, 3, 0));
    // The actor is put back as well, otherwise the next step would start from the infinite pose
    // again.
    EXPECT_EQ(body.GetPosition(), Vector3f(0, 3, 0));
    EXPECT_EQ(body.GetVelocity(), Vector3f(0, 0, 0));
}

// ---- interpolation ----

class InterpolationTest : public FakeKitTest
{
protected:
    // A body whose fixed step left it at (2, 0, 0) coming from the origin.
    Rigidbody& SteppedBody(uint8_t interpolation)
    {
        // The step records the origin as the body's pose. The actor is then moved directly, as a
        // simulation would do it. Going through the component would mark the body as placed and
        // switch interpolation off until the next step.
        GameObject& gameObject = Create("body", {"Rigidbody"});
        Rigidbody& body = Get<Rigidbody>(gameObject);
        body.SetInterpolation(interpolation);
        Step();
        body.GetActor()->setGlobalPosition(Vec3(2, 0, 0));
        return body;
    }
};

TEST_F(InterpolationTest, InterpolatesBetweenStepsWithDoubleTimes)
{
    Rigidbody& body = SteppedBody(Rigidbody::kInterpolate);
    // Half a step after the last fixed step, late in a long session: float
    // times would lose the 0.01 s difference.
    Manager().InterpolateTransforms(100000.01, 100000.0, 0.02f);
    // 0.01 s of a 0.02 s step is half, so x is halfway between 0 and 2. Near 100000 floats are
    // about 0.008 apart, which would give roughly 0.78 instead of 1.
    ExpectNear(Vector3f(1, 0, 0), TransformOf(body.GetGameObject()).GetPosition(), 1e-3f);
    // Bodies are back at their simulated pose before the next step, quietly.
    ClearCalls();
    // Puts the transform back without sending the change to the actor, which is already at that
    // pose.
    Manager().ResetInterpolatedTransforms();
    EXPECT_EQ(TransformOf(body.GetGameObject()).GetPosition(), Vector3f(2, 0, 0));
    EXPECT_TRUE(CallsMatching("setGlobal").empty());
}

// The pose is carried on from the last step: velocity x elapsed time, here 0.1 s.
TEST_F(InterpolationTest, ExtrapolatesAlongTheVelocities)
{
    Rigidbody& body = SteppedBody(Rigidbody::kExtrapolate);
    body.GetActor()->setLinearVelocity(Vec3(0, 10, 0));
    body.GetActor()->setAngularVelocity(Vec3(0, 3.1415927f * 10.0f, 0)); // a half turn in 0.1 s
    Manager().InterpolateTransforms(5.1, 5.0, 0.02f);
    Transform& transform = TransformOf(body.GetGameObject());
    // x stays at 2 and y grows by 10 x 0.1 = 1. The time is five fixed steps long and is not cut
    // to one.
    ExpectNear(Vector3f(2, 1, 0), transform.GetPosition(), 1e-4f);
    Quaternionf rotation = transform.GetRotation();
    // A half turn about y is (0, 1, 0, 0) or its negative. Both are the same rotation, hence the
    // absolute value.
    EXPECT_NEAR(std::fabs(rotation.y), 1.0f, 1e-4f);
}

// After SetPosition the old and new poses no longer belong to one motion, so blending them would
// show a slide that never happened.
TEST_F(InterpolationTest, PlacedBodyIsNotInterpolatedUntilTheNextStep)
{
    Rigidbody& body = SteppedBody(Rigidbody::kInterpolate);
    body.SetPosition(Vector3f(5, 0, 0));
    Manager().InterpolateTransforms(1.01, 1.0, 0.02f);
    // The transform is left alone: neither the placed position nor a blend towards it shows before
    // the next step.
    EXPECT_EQ(TransformOf(body.GetGameObject()).GetPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(body.GetInterpolationNode()->skip, 1);
}

// A dynamic body turns the animated move into a velocity, while a kinematic body is moved by it
// directly.
TEST_F(InterpolationTest, RootMotionMovesKinematicAndDynamicBodies)
{
    Rigidbody& body = Get<Rigidbody>(Create("body", {"Rigidbody"}));
    AnimatorMoveData move;
    move.deltaPosition = Vector3f(1, 0, 0);
    move.rotation = Quaternionf(0, 0, 0, 1);
    move.gravityWeight = 1.0f;
    body.GetActor()->setLinearVelocity(Vec3(0, -3, 0));
    // The second argument is steps per second, 1 / 0.02, so a move of 1 in a step becomes a
    // velocity of 50.
    body.ApplyRootMotion(move, 50.0f);
    EXPECT_TRUE(move.handled);
    // The animated velocity, with the body's own fall kept at full gravity weight.
    EXPECT_EQ(body.GetVelocity(), Vector3f(50, -3, 0));
    body.ApplyRootMotion(move, 50.0f); // already handled: nothing
    EXPECT_EQ(body.GetVelocity(), Vector3f(50, -3, 0));

    body.SetIsKinematic(true);
    // A fresh move, because the first one is marked as handled and would be ignored.
    AnimatorMoveData kinematicMove;
    kinematicMove.deltaPosition = Vector3f(0, 2, 0);
    body.ApplyRootMotion(kinematicMove, 50.0f);
    // The move itself, not multiplied by 50.
    EXPECT_EQ(body.GetPosition(), Vector3f(0, 2, 0));
}

// ---- dynamics ----

class RigidbodyDynamicsTest : public BulletKitTest
{
};

TEST_F(RigidbodyDynamicsTest, FallsFreelyUnderGravityAndLandsAndSleeps)
{
    GameObject& ground = Create("ground", {"BoxCollider"});
    // 1 thick and centred at the origin, so the top is at 0.5 and a ball of radius 0.5 rests at y
    // = 1.
    Get<BoxCollider>(ground).SetSize(Vector3f(20, 1, 20));
    GameObject& ball = Create("ball", {"Rigidbody", "SphereCollider"});
    TransformOf(ball).SetPosition(Vector3f(0, 10, 0));
    Step(25); // 0.5 s of free fall
    // The formula gives a fall of 1.226. Adding up 25 steps gives 9.81 x 0.0004 x 325 = 1.275, and
    // the tolerance covers this difference.
    EXPECT_NEAR(TransformOf(ball).GetPosition().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(Get<Rigidbody>(ball).GetVelocity().y, -9.81f * 0.5f, 0.1f);

    // Another 6 s, enough to land, settle and fall asleep.
    Step(300);
    EXPECT_NEAR(TransformOf(ball).GetPosition().y, 1.0f, 0.05f) << "rests on the ground";
    EXPECT_TRUE(Get<Rigidbody>(ball).IsSleeping());
    Get<Rigidbody>(ball).AddForce(Vector3f(0, 1, 0), kImpulse);
    EXPECT_FALSE(Get<Rigidbody>(ball).IsSleeping());
}

// Force and impulse are divided by the mass, the other two modes are not. Force and acceleration
// are also multiplied by the step time. For a force of 4 on 2 kg the speeds are 0.04, 2, 4 and
// 0.08.
TEST_F(RigidbodyDynamicsTest, EveryForceModeChangesTheVelocityAsItSays)
{
    // A 2 kg sphere of radius 0.5 (inertia 0.2) after one 0.02 s step under a
    // force of (4, 0, 0), then another under a torque of (0, 0, 0.2).
    const struct
    {
        int mode;
        float expectedSpeed;
        // The sphere's inertia is 2/5 x 2 x 0.25 = 0.2, so a torque of 0.2 gives an angular
        // acceleration of 1.
        float expectedSpin;
    } cases[] = {{kForce, 4.0f / 2.0f * 0.02f, 0.2f / 0.2f * 0.02f},
                 {kImpulse, 4.0f / 2.0f, 0.2f / 0.2f},
                 {kVelocityChange, 4.0f, 0.2f},
                 {kAcceleration, 4.0f * 0.02f, 0.2f * 0.02f}};
    float x = 0.0f;
    for (const auto& c : cases)
    {
        GameObject& gameObject = Create("body", {"Rigidbody", "SphereCollider"});
        // The bodies of earlier cases are still in the scene, so each one gets its own place, 10
        // further along x.
        TransformOf(gameObject).SetPosition(Vector3f(x += 10.0f, 0, 0));
        Rigidbody& body = Get<Rigidbody>(gameObject);
        // Gravity and angular drag would change the velocities as well and blur the comparison.
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        body.SetMass(2.0f);
        body.AddForce(Vector3f(4, 0, 0), c.mode);
        Step();
        ExpectNear(Vector3f(c.expectedSpeed, 0, 0), body.GetVelocity(), 1e-3f);
        body.AddTorque(Vector3f(0, 0, 0.2f), c.mode);
        // The force was used up by the first step, so only the torque acts in this one.
        Step();
        ExpectNear(Vector3f(0, 0, c.expectedSpin), body.GetAngularVelocity(), 1e-3f);
    }
}

TEST_F(RigidbodyDynamicsTest, RelativeForcesActInTheBodyFrame)
{
    GameObject& gameObject = Create("body", {"Rigidbody", "BoxCollider"});
    // A quarter turn about y takes the body's x axis to -z, so a push along its own x must show up
    // as (0, 0, -1).
    TransformOf(gameObject).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.1415927f * 0.5f));
    Rigidbody& body = Get<Rigidbody>(gameObject);
    body.SetUseGravity(false);
    body.AddRelativeForce(Vector3f(1, 0, 0), kVelocityChange);
    Step();
    ExpectNear(Vector3f(0, 0, -1), body.GetVelocity(), 1e-3f);
}

// Discrete bodies are the control: they must fall through, which proves that the throw is fast
// enough for the continuous ones to need their detection.
TEST_F(RigidbodyDynamicsTest, ContinuousBodiesStopOnAThinFloorThatDiscreteOnesPassThrough)
{
    // A floor 0.2 thick with its top at 0, and bodies thrown at it at 400 m/s:
    // 2 m or 8 m a step, from a height at which no step of a discrete body
    // touches the floor. A ball, and a box with a ball beside it on one body;
    // both rest with their origin at 0.5.
    GameObject& floor = Create("floor", {"BoxCollider"});
    Get<BoxCollider>(floor).SetSize(Vector3f(200, 0.2f, 200));
    TransformOf(floor).SetPosition(Vector3f(0, -0.1f, 0));
    float x = -60.0f;
    // Eight throws in all, at x = -50 to 20. Earlier bodies stay in the scene, 10 apart, and all
    // are well within the floor's 100 to either side.
    for (bool twoShapes : {false, true})
        for (int detection : {int(Rigidbody::kDiscrete), int(Rigidbody::kContinuous)})
            for (float fixedStep : {0.02f, 0.005f})
            {
                SCOPED_TRACE(testing::Message() << (twoShapes ? "box and ball" : "ball") << ", detection "
                                                << detection << ", fixed step " << fixedStep);
                GameObject& thrown = twoShapes ? Create("pair", {"Rigidbody", "BoxCollider", "SphereCollider"})
                                               : Create("ball", {"Rigidbody", "SphereCollider"});
                // Leaves a gap of 0.5 between box and ball. Both reach 0.5 below the body's
                // origin, so they land level.
                if (twoShapes)
                    Get<SphereCollider>(thrown).SetCenter(Vector3f(1.5f, 0, 0));
                // From 20.6 steps of 8 m pass 4.6 and then -3.4, and steps of 2 m pass 0.6 and
                // then -1.4. With half a unit above and below the origin, neither pair touches the
                // floor between -0.2 and 0.
                TransformOf(thrown).SetPosition(Vector3f(x += 10.0f, 20.6f, 0));
                Rigidbody& body = Get<Rigidbody>(thrown);
                body.SetCollisionDetectionMode(detection);
                body.SetVelocity(Vector3f(0, -400, 0));
                float lowest = 1e9f;
                // Half a second either way, 25 or 100 steps. An unhindered body travels about 200
                // m in that time.
                for (int i = 0; i < int(0.5f / fixedStep); ++i)
                {
                    Step(1, fixedStep);
                    // Taken after each step, because a body that sank in and was pushed out again
                    // would look fine at the end.
                    lowest = std::min(lowest, TransformOf(thrown).GetPosition().y);
                }
                const float last = TransformOf(thrown).GetPosition().y;
                if (detection == Rigidbody::kDiscrete)
                {
                    EXPECT_LT(last, -20.0f) << "passes through the floor";
                    continue;
                }
                EXPECT_GT(lowest, 0.0f) << "never sinks more than half into the floor";
                EXPECT_NEAR(last, 0.5f, 0.05f) << "rests on the floor";
            }
}
}
