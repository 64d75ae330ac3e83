// Contact, trigger and joint-break reports: who receives which message in
// which order with which data, and what becomes of broken joints.

#include <cmath>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/PhysicsConstants.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

using namespace physics3d;

namespace
{
// "<game object>:<message>" for each received message, in order.
std::vector<std::string> Deliveries()
{
    std::vector<std::string> deliveries;
    for (const ReceivedMessage& message : MessageRecorder::Received())
        deliveries.push_back(std::string(message.receiver->GetName()) + ":" + message.name);
    return deliveries;
}

// Reports are queued in the fake scene by hand and come out in the next step, so a test chooses
// exactly which shapes, flags and velocities the manager gets, whether or not anything overlaps.
class ReportsTest : public FakeKitTest
{
};

TEST_F(ReportsTest, TriggerMessagesReachTriggerBodyAndTriggerChildInOrder)
{
    GameObject& zone = Create("zone", {"BoxCollider", "MessageRecorder"});
    Get<BoxCollider>(zone).SetIsTrigger(true);
    GameObject& body = Create("body", {"Rigidbody", "MessageRecorder"});
    GameObject& sensor = Create("sensor");
    // Parenting puts the sensor's sphere under the body's Rigidbody. That is why one report has
    // two receivers on this side: the body's game object and the trigger child itself.
    TransformOf(sensor).SetParent(&TransformOf(body));
    AddComponentByName(sensor, "SphereCollider", nullptr);
    AddComponentByName(sensor, "MessageRecorder", nullptr);
    Get<SphereCollider>(sensor).SetIsTrigger(true);

    // The zone's shape is passed as the trigger and the sensor's as the other shape. The sensor is
    // a trigger too, but one report still has to serve both sides.
    FakeMainScene().QueueTrigger(*Get<BoxCollider>(zone).GetShape(), *Get<SphereCollider>(sensor).GetShape(),
                                 kTriggerOnEnter);
    FakeMainScene().QueueTrigger(*Get<BoxCollider>(zone).GetShape(), *Get<SphereCollider>(sensor).GetShape(),
                                 kTriggerOnStay);
    FakeMainScene().QueueTrigger(*Get<BoxCollider>(zone).GetShape(), *Get<SphereCollider>(sensor).GetShape(),
                                 kTriggerOnLeave);
    // Three reports wait for a single step. Each is delivered to its receivers in full before the
    // next one begins, hence the groups of three below.
    Step();
    const std::vector<std::string> expected = {
        "zone:OnTriggerEnter", "body:OnTriggerEnter", "sensor:OnTriggerEnter",
        "zone:OnTriggerStay",  "body:OnTriggerStay",  "sensor:OnTriggerStay",
        "zone:OnTriggerExit",  "body:OnTriggerExit",  "sensor:OnTriggerExit",
    };
    EXPECT_EQ(Deliveries(), expected);
    const std::vector<ReceivedMessage>& received = MessageRecorder::Received();
    // Each receiver is told of the collider on the far side: the zone gets the sensor's sphere,
    // while the body and the sensor both get the zone's box.
    EXPECT_EQ(received[0].collider, &Get<SphereCollider>(sensor));
    EXPECT_EQ(received[1].collider, &Get<BoxCollider>(zone));
    EXPECT_EQ(received[2].collider, &Get<BoxCollider>(zone));
    // The records must be emptied once delivered, or the next step would send them again.
    EXPECT_TRUE(Manager().GetTriggerRecords().empty());
}

TEST_F(ReportsTest, CollisionRecordGoesToBothSidesEachSeeingTheOther)
{
    GameObject& ball = Create("ball", {"Rigidbody", "SphereCollider", "MessageRecorder"});
    GameObject& wall = Create("wall", {"BoxCollider", "MessageRecorder"});
    // The solver has nearly stopped the ball; the report carries the speed it hit with.
    Get<Rigidbody>(ball).GetActor()->setLinearVelocity(Vec3(0, -0.4f, 0));

    // Built as the kit would report it, with the ball as side 0 and the wall as side 1. Swapping
    // the sides would swap the order of delivery and the signs expected below.
    ContactPair pair;
    pair.actors[0] = Get<Rigidbody>(ball).GetActor();
    pair.actors[1] = &Get<BoxCollider>(wall).GetShape()->getActor();
    pair.velocitiesBeforeStep[0] = Vec3(0, -4, 0);
    pair.velocitiesBeforeStep[1] = Vec3(7, 7, 7); // a static actor counts as still
    pair.sumNormalForce = Vec3(0, 10, 0);
    ContactShapePair shapes;
    shapes.shapes[0] = Get<SphereCollider>(ball).GetShape();
    shapes.shapes[1] = Get<BoxCollider>(wall).GetShape();
    ContactPatch patch;
    // Given as seen from side 0, pointing towards the ball; the wall's copy of the contact has to
    // be turned round.
    patch.normal = Vec3(0, 1, 0);
    patch.points.push_back({Vec3(1, 2, 3), 0.0f});
    shapes.patches.push_back(patch);
    pair.shapePairs.push_back(shapes);
    // Both flags on one pair make two events. The enter goes to both sides before the stay goes to
    // either.
    FakeMainScene().QueueContact(pair, kNotifyOnStartTouch | kNotifyOnTouch);
    Step();

    const std::vector<std::string> expected = {"ball:OnCollisionEnter", "wall:OnCollisionEnter",
                                               "ball:OnCollisionStay", "wall:OnCollisionStay"};
    ASSERT_EQ(Deliveries(), expected);
    // The first two entries are the two enter messages. The references point into the shared list,
    // which is sound here because no further step adds to it.
    const ReceivedCollision& toBall = MessageRecorder::Received()[0].collision;
    const ReceivedCollision& toWall = MessageRecorder::Received()[1].collision;
    // The static wall has no body: the ball sees only its collider.
    EXPECT_EQ(toBall.rigidbody, nullptr);
    EXPECT_EQ(toBall.collider, &Get<BoxCollider>(wall));
    EXPECT_EQ(toWall.rigidbody, &Get<Rigidbody>(ball));
    EXPECT_EQ(toWall.collider, &Get<SphereCollider>(ball));
    // Each sees the other's velocity relative to its own, and normals towards itself.
    EXPECT_EQ(toBall.relativeVelocity, Vector3f(0, 4, 0));
    // The value is the other side's velocity minus the receiver's own: for the wall -4 - 0 = -4,
    // for the ball 0 - (-4) = 4. If the wall's (7, 7, 7) had counted, the ball would have seen (7,
    // 11, 7); with the speed after the step it would have seen 0.4.
    EXPECT_EQ(toWall.relativeVelocity, Vector3f(0, -4, 0));
    ASSERT_EQ(toBall.contacts.size(), 1u);
    ASSERT_EQ(toWall.contacts.size(), 1u);
    EXPECT_EQ(toBall.contacts[0].normal, Vector3f(0, 1, 0));
    EXPECT_EQ(toWall.contacts[0].normal, Vector3f(0, -1, 0));
    // From the wall's side "this" is its own box. The contact point is the same for both
    // receivers; only the normal and the colliders change with the point of view.
    EXPECT_EQ(toWall.contacts[0].thisCollider, &Get<BoxCollider>(wall));
    EXPECT_EQ(toWall.contacts[0].point, Vector3f(1, 2, 3));
}

TEST_F(ReportsTest, ZeroTimeStepStillDeliversReports)
{
    GameObject& ball = Create("ball", {"Rigidbody", "SphereCollider", "MessageRecorder"});
    ContactPair pair;
    // Only side 0 is filled in and there are no shape pairs, so the manager has to cope with a
    // pair that has one known actor and no contacts.
    pair.actors[0] = Get<Rigidbody>(ball).GetActor();
    FakeMainScene().QueueContact(pair, kNotifyOnTouch);
    // Empties the log after the set-up, so the count below covers StepZeroTime alone.
    ClearCalls();
    Manager().StepZeroTime();
    EXPECT_EQ(CallsMatching("simulate(0)").size(), 1u);
    const std::vector<std::string> expected = {"ball:OnCollisionStay"};
    EXPECT_EQ(Deliveries(), expected);
}

TEST_F(ReportsTest, BrokenJointIsAnnouncedThenDestroyedOnceInactiveOnesQuietly)
{
    GameObject& first = Create("first", {"Rigidbody", "ConfigurableJoint", "MessageRecorder"});
    GameObject& second = Create("second", {"Rigidbody", "ConfigurableJoint", "MessageRecorder"});
    TransformOf(second).SetPosition(Vector3f(5, 0, 0));
    ConfigurableJoint& firstJoint = Get<ConfigurableJoint>(first);
    ConfigurableJoint& secondJoint = Get<ConfigurableJoint>(second);
    // The step destroys the joints and leaves the references dangling; the IDs can still be looked
    // up afterwards and give null once the object is gone.
    const int firstID = firstJoint.GetInstanceID();
    const int secondID = secondJoint.GetInstanceID();
    ASSERT_NE(firstJoint.GetKitJoint(), nullptr);
    ASSERT_NE(secondJoint.GetKitJoint(), nullptr);

    bool destructionDisabled = false;
    // Runs inside the delivery of the message, so it sees the state in the middle of the step:
    // immediate destruction has to be off while handlers run, and back on when the step returns.
    MessageRecorder::OnMessage() = [&](MessageRecorder&, const ReceivedMessage& message) {
        destructionDisabled = GetDisableImmediateDestruction();
        // The first handler switches the second joint's game object off.
        if (message.receiver == &first)
            second.SetActive(false);
    };
    FakeMainScene().QueueJointBreak(*firstJoint.GetKitJoint(), 42.0f);
    // By the time this break has its turn, the handler for the first has made the second game
    // object inactive. It gets no message, but its joint is destroyed all the same.
    FakeMainScene().QueueJointBreak(*secondJoint.GetKitJoint(), 7.0f);
    Step();

    const std::vector<std::string> expected = {"first:OnJointBreak"};
    EXPECT_EQ(Deliveries(), expected);
    // The break force given to the queue reaches the handler as the message's number.
    EXPECT_FLOAT_EQ(MessageRecorder::Received()[0].value, 42.0f);
    EXPECT_TRUE(destructionDisabled);
    EXPECT_FALSE(GetDisableImmediateDestruction());
    EXPECT_EQ(Object::IDToPointer(firstID), nullptr);
    EXPECT_EQ(Object::IDToPointer(secondID), nullptr);
    // The kit's joints have to go along with the components, not just the objects that own them.
    EXPECT_EQ(GetPhysicsScene()->getNbJoints(), 0u);
}

// ---- reports from the simulation ----

class SimulatedReportsTest : public BulletKitTest
{
};

TEST_F(SimulatedReportsTest, LandingBallReportsEnterStayAndExitWithUpwardNormals)
{
    GameObject& ground = Create("ground", {"BoxCollider", "MessageRecorder"});
    Get<BoxCollider>(ground).SetSize(Vector3f(10, 1, 10));
    GameObject& ball = Create("ball", {"Rigidbody", "SphereCollider", "MessageRecorder"});
    Get<MessageRecorder>(ball).messageMask = 1; // wants "OnCollisionStay"
    // Changing the mask on the component has no effect until the game object gathers the masks
    // again.
    ball.UpdateMessageMask();
    TransformOf(ball).SetPosition(Vector3f(0, 2, 0));
    // The ball's underside starts at 1.5 and the ground's top is at 0.5, a fall of 1 that takes
    // about 0.45 seconds; the remaining steps let it settle, since the later parts of the test
    // need it at rest on the ground.
    Step(60);

    std::vector<std::string> ballMessages = Get<MessageRecorder>(ball).Names();
    ASSERT_FALSE(ballMessages.empty());
    EXPECT_EQ(ballMessages.front(), "OnCollisionEnter");
    EXPECT_EQ(ballMessages.back(), "OnCollisionStay");
    EXPECT_EQ(Get<MessageRecorder>(ground).Names().front(), "OnCollisionEnter");
    for (const ReceivedMessage& message : MessageRecorder::Received())
    {
        // Messages without contact points are passed over; where there are any, the normal has to
        // point up at the ball, its receiver.
        if (message.receiver == &ball && !message.collision.contacts.empty())
        {
            EXPECT_GT(message.collision.contacts[0].normal.y, 0.9f) << "towards the ball";
        }
    }

    MessageRecorder::Received().clear();
    // The ball still lies on the ground, so a step of no length repeats the stay without a new
    // enter.
    Manager().StepZeroTime();
    EXPECT_EQ(Get<MessageRecorder>(ball).Names(), std::vector<std::string>{"OnCollisionStay"});

    MessageRecorder::Received().clear();
    // Lifts the ball clear of the ground at once, so the following step finds the touch ended and
    // reports only the exit.
    Get<Rigidbody>(ball).SetPosition(Vector3f(0, 5, 0));
    Step();
    EXPECT_EQ(Get<MessageRecorder>(ball).Names(), std::vector<std::string>{"OnCollisionExit"});
}

TEST_F(SimulatedReportsTest, LandingBoxReportsTheSpeedItHitWith)
{
    GameObject& ground = Create("ground", {"BoxCollider", "MessageRecorder"});
    Get<BoxCollider>(ground).SetSize(Vector3f(10, 1, 10));
    GameObject& box = Create("box", {"Rigidbody", "BoxCollider", "MessageRecorder"});
    // Asks for enter and exit messages only, with no stay bit. The impact speed has to be right
    // even when nobody wants the stay reports.
    Get<MessageRecorder>(box).messageMask = kCollisionEnterExitMessageBit;
    box.UpdateMessageMask();
    const float drop = 1.5f; // between the box's bottom and the ground's top
    // Half the box, half the ground and the gap: 0.5 + 0.5 + 1.5 puts the centre at 2.5.
    TransformOf(box).SetPosition(Vector3f(0, 0.5f + 0.5f + drop, 0));
    Step(60);

    const ReceivedMessage* toBox = nullptr;
    const ReceivedMessage* toGround = nullptr;
    for (const ReceivedMessage& message : MessageRecorder::Received())
    {
        if (message.name != "OnCollisionEnter")
            continue;
        // Keeps the first enter only, since a small bounce could bring a second, slower one. The
        // pointers stay valid because nothing is added to the list after the loop.
        if (message.receiver == &box && toBox == nullptr)
            toBox = &message;
        if (message.receiver == &ground && toGround == nullptr)
            toGround = &message;
    }
    ASSERT_NE(toBox, nullptr);
    ASSERT_NE(toGround, nullptr);
    // Free fall gives the square root of 2 * 9.81 * 1.5, about 5.42. The 5 percent allowed, about
    // 0.27, covers the speed growing in whole steps rather than smoothly.
    const float impactSpeed = std::sqrt(2.0f * 9.81f * drop);
    // The ground comes up at the box; the box comes down on the ground.
    EXPECT_NEAR(toBox->collision.relativeVelocity.y, impactSpeed, 0.05f * impactSpeed);
    EXPECT_NEAR(toGround->collision.relativeVelocity.y, -impactSpeed, 0.05f * impactSpeed);
    EXPECT_NEAR(toBox->collision.relativeVelocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(toBox->collision.relativeVelocity.z, 0.0f, 1e-3f);
}

TEST_F(SimulatedReportsTest, BodyFallingThroughATriggerEntersStaysAndLeaves)
{
    GameObject& zone = Create("zone", {"BoxCollider", "MessageRecorder"});
    Get<BoxCollider>(zone).SetIsTrigger(true);
    Get<BoxCollider>(zone).SetSize(Vector3f(4, 1, 4));
    GameObject& ball = Create("ball", {"Rigidbody", "SphereCollider", "MessageRecorder"});
    Get<SphereCollider>(ball).SetRadius(0.1f);
    // The zone fills y from -0.5 to 0.5, so a ball of radius 0.1 touches it at a centre of 0.6 and
    // is clear again below -0.6.
    TransformOf(ball).SetPosition(Vector3f(0, 1, 0));
    Step(60);
    std::vector<std::string> messages = Get<MessageRecorder>(zone).Names();
    // Stops the test here if messages are lacking, because front(), back() and the index 1 below
    // need them.
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages.front(), "OnTriggerEnter");
    EXPECT_EQ(messages[1], "OnTriggerStay");
    EXPECT_EQ(messages.back(), "OnTriggerExit");
    // Both sides get the same events in the same order, although only the zone is a trigger.
    EXPECT_EQ(Get<MessageRecorder>(ball).Names(), messages);
}
}
