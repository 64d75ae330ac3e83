// Bodies, colliders and joints driven from script code, collision and trigger
// messages received by script behaviours, and calls on destroyed components.
#include <cmath>
#include <set>
#include <string>

#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/FixedJoint.h"
#include "ScriptApi/Physics/HingeJoint.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "ScriptApi/Physics/Tests/PhysicsTestScripts.h"
#include "ScriptApi/Physics/Tests/ScriptPhysicsTest.h"

namespace ze = ZelvoEngine;
using namespace scriptphysicstest;

namespace
{
// Bodies on Bullet, so that a force or torque given from script shows up as a real change of
// velocity after a step.
class ScriptBodyTest : public BulletKitScriptTest
{
protected:
    // Far apart, so that no two bodies touch.
    managed::Ref<ZelvoEngine::Rigidbody> FloatingBody(const char* name, float mass)
    {
        // Advanced before the object is created, so the first body is at x = 10, the next at 20,
        // and m_NextX stays the x of the latest body. The kinematic check relies on that.
        m_NextX += 10.0f;
        GameObject& gameObject = Create(name, {"BoxCollider", "Rigidbody"}, Vector3f(m_NextX, 0, 0));
        auto body = Script<ZelvoEngine::Rigidbody>(gameObject, ::Rigidbody::kClassID);
        // Without gravity, a velocity measured after a step comes from the push alone.
        body->set_useGravity(false);
        body->set_mass(mass);
        return body;
    }
    float m_NextX = 0.0f;
};

// One step of 0.02 s after a push of (10, 0, 0) on a body of mass 2.
TEST_F(ScriptBodyTest, AddForceChangesVelocityByItsModeAndAKinematicBodyIgnoresIt)
{
    struct Case
    {
        ze::ForceMode mode;
        float expectedSpeed;
    };
    // Force gives 10 / 2 * 0.02 = 0.1, Impulse 10 / 2 = 5, VelocityChange 10 whatever the mass,
    // and Acceleration 10 * 0.02 = 0.2, also without the mass. The four results differ, so a
    // mix-up of modes cannot pass.
    for (Case c : {Case{ze::ForceMode::Force, 0.1f}, Case{ze::ForceMode::Impulse, 5.0f},
                   Case{ze::ForceMode::VelocityChange, 10.0f}, Case{ze::ForceMode::Acceleration, 0.2f}})
    {
        auto body = FloatingBody("pushed", 2.0f);
        EXPECT_EQ(body->get_mass(), 2.0f);
        body->AddForce(ze::Vector3(10, 0, 0), c.mode);
        Step();
        EXPECT_NEAR(body->get_velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
    }
    auto plain = FloatingBody("default mode", 2.0f);
    // No mode is passed; 0.1 is the result of Force and of no other mode in the table above.
    plain->AddForce(ze::Vector3(10, 0, 0));
    Step();
    EXPECT_NEAR(plain->get_velocity().x, 0.1f, 1e-3f) << "a continuous force by default";

    auto kinematic = FloatingBody("kinematic", 2.0f);
    kinematic->set_isKinematic(true);
    EXPECT_TRUE(kinematic->get_isKinematic());
    kinematic->AddForce(ze::Vector3(10, 0, 0), ze::ForceMode::VelocityChange);
    Step();
    // A free body would have moved by 10 * 0.02 = 0.2 in this step. The position must equal the
    // starting x exactly, and m_NextX still holds it because this body was created last.
    EXPECT_EQ(kinematic->get_position().x, m_NextX);
}

TEST_F(ScriptBodyTest, PropertiesReadBackWhatWasSet)
{
    auto body = FloatingBody("body", 1.0f);
    // The properties are read back with no step in between, so a setter has to take effect at once
    // and not at the next simulation step.
    body->set_velocity(ze::Vector3(1, 2, 3));
    EXPECT_EQ(body->get_velocity().y, 2.0f);
    body->set_position(ze::Vector3(4, 5, 6));
    EXPECT_EQ(body->get_position().z, 6.0f);
    body->set_drag(0.5f);
    EXPECT_EQ(body->get_drag(), 0.5f);
    body->set_constraints(ze::RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(body->get_constraints(), ze::RigidbodyConstraints::FreezeRotation);
    body->set_solverIterationCount(12);
    EXPECT_EQ(body->get_solverIterationCount(), 12);
    // Frozen rotation would block the torque below, so the constraint is lifted first. The angular
    // drag and the linear velocity are set to zero so that they do not blur the measured spin.
    body->set_constraints(ze::RigidbodyConstraints::None);
    body->set_angularDrag(0.0f);
    body->set_velocity(ze::Vector3(0, 0, 0));
    body->AddTorque(ze::Vector3(0, 1, 0), ze::ForceMode::VelocityChange);
    Step();
    // The velocity of a point is the body's velocity plus the cross product of spin and offset.
    // With spin (0, 1, 0) and offset (1, 0, 0) that is (0, 0, -1), so this checks the direction of
    // the spin as well as its speed.
    EXPECT_NEAR(body->GetPointVelocity(body->get_position() + ze::Vector3(1, 0, 0)).z, -1.0f, 0.05f)
        << "spinning about y at about 1 rad/s";
}

TEST_F(ScriptBodyTest, CollidersReadBackAndReportTheirBody)
{
    GameObject& box = Create("box", {"BoxCollider"}, Vector3f(1, 2, 3));
    auto collider = Script<ZelvoEngine::BoxCollider>(box, ::BoxCollider::kClassID);
    // Extents are half the size, so a z size of 6 must give 3 below, and the centre must follow
    // the object's position, y = 2. The bounds are read without a step.
    collider->set_size(ze::Vector3(2, 4, 6));
    EXPECT_EQ(collider->get_size().z, 6.0f);
    ze::Bounds bounds = collider->get_bounds();
    EXPECT_NEAR(bounds.get_center().y, 2.0f, 1e-4f);
    EXPECT_NEAR(bounds.get_extents().z, 3.0f, 1e-3f);
    // The box was created without a Rigidbody, so null is the right answer here; the ball below
    // has one and must report it.
    EXPECT_TRUE(collider->get_attachedRigidbody().IsNull());
    collider->set_isTrigger(true);
    EXPECT_TRUE(collider->get_isTrigger());
    collider->set_enabled(false);
    EXPECT_FALSE(collider->get_enabled());

    GameObject& ball = Create("ball", {"SphereCollider", "Rigidbody"});
    auto sphere = Script<ZelvoEngine::SphereCollider>(ball, ::SphereCollider::kClassID);
    EXPECT_EQ(sphere->get_attachedRigidbody(), Script<ZelvoEngine::Rigidbody>(ball, ::Rigidbody::kClassID));
}

// Covers a script object that outlives its engine component: a setter, a method and a getter must
// each raise a script exception.
TEST_F(ScriptBodyTest, ACallOnADestroyedComponentRaisesAndChangesNothing)
{
    GameObject& gameObject = Create("body", {"BoxCollider", "Rigidbody"});
    ::Rigidbody& engineBody = Get<::Rigidbody>(gameObject);
    auto body = Script<ZelvoEngine::Rigidbody>(gameObject, ::Rigidbody::kClassID);
    auto collider = Script<ze::Collider>(gameObject, ::BoxCollider::kClassID);
    // Destroys the component through its engine pointer. The script reference in body is left as
    // it was, so the calls below still have an object to be made on.
    DestroyObjectHighLevel(&engineBody, true);
    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and without the conversion the list would have no common element type to loop over.
    for (auto call : {+[](ZelvoEngine::Rigidbody& b, ze::Collider&) { b.set_mass(7.0f); },
                      +[](ZelvoEngine::Rigidbody& b, ze::Collider&) { b.AddForce(ze::Vector3(1, 0, 0)); },
                      +[](ZelvoEngine::Rigidbody& b, ze::Collider&) { (void)b.get_velocity(); }})
    {
        auto exception = CatchScriptException([&] { call(*body, *collider); });
        // Stops the test here if nothing was raised, since the next line reads the class of the
        // exception.
        ASSERT_FALSE(exception.IsNull());
        EXPECT_EQ(std::string(exception->GetClass()->GetName()), "NullReferenceException");
    }
    EXPECT_TRUE(collider->get_attachedRigidbody().IsNull()) << "the collider lives on, without its body";
}

// Runs on the fake kit: these tests write and read joint properties and never step the world, so
// no real solver is needed.
class ScriptJointTest : public FakeKitScriptTest
{
protected:
    managed::Ref<ZelvoEngine::HingeJoint> Hinge()
    {
        // The Rigidbody is named before the joint because Create adds components in list order.
        GameObject& gameObject = Create("hinged", {"Rigidbody", "HingeJoint"});
        return Script<ZelvoEngine::HingeJoint>(gameObject, ::HingeJoint::kClassID);
    }
};

TEST_F(ScriptJointTest, RecordsBehaveAsValues)
{
    auto hinge = Hinge();
    ze::JointLimits limits = hinge->get_limits();
    // Changes the local copy only. The next line asks the joint again and must still see the old
    // minimum of 0.
    limits.set_min(-30.0f);
    EXPECT_EQ(hinge->get_limits().min, 0.0f) << "a changed copy not assigned back changes nothing";

    limits.minHardness = 0.25f;
    limits.maxHardness = 0.75f;
    hinge->set_limits(limits);
    // Reads the limits and writes the same value back. A field dropped in either direction would
    // show up in the checks that follow, even though it survived the first write.
    ze::JointLimits read = hinge->get_limits();
    hinge->set_limits(read);
    EXPECT_EQ(hinge->get_limits().min, -30.0f);
    EXPECT_EQ(hinge->get_limits().minHardness, 0.25f) << "hardness kept across a read and write";
    EXPECT_EQ(hinge->get_limits().maxHardness, 0.75f);

    ze::JointMotor motor;
    motor.set_freeSpin(true);
    motor.force = 5.0f;
    hinge->set_motor(motor);
    // The flag is held as a number in the record, so set_freeSpin(true) is expected to read back
    // as 1.
    EXPECT_EQ(hinge->get_motor().freeSpin, 1);
    EXPECT_EQ(hinge->get_motor().force, 5.0f);

    ze::JointSpring spring;
    spring.spring = 3.0f;
    hinge->set_spring(spring);
    EXPECT_EQ(hinge->get_spring().spring, 3.0f);
    hinge->set_useSpring(true);
    EXPECT_TRUE(hinge->get_useSpring());
}

TEST_F(ScriptJointTest, JointPropertiesAndTheWorldAsConnectedBody)
{
    auto hinge = Hinge();
    GameObject& other = Create("other", {"Rigidbody"});
    auto otherBody = Script<ZelvoEngine::Rigidbody>(other, ::Rigidbody::kClassID);
    hinge->set_connectedBody(otherBody);
    EXPECT_EQ(hinge->get_connectedBody(), otherBody);
    // Null is a valid value here and ties the joint to the world instead of a body.
    hinge->set_connectedBody(nullptr);
    EXPECT_TRUE(hinge->get_connectedBody().IsNull());
    // Looks past the script getter at the engine joint: its stored reference must have gone back
    // to instance ID 0, not merely read as null from script.
    auto* engineHinge = static_cast<::HingeJoint*>(ScriptingWrapperToCachedPtr(hinge.Get()));
    EXPECT_EQ(engineHinge->GetConnectedBody().GetInstanceID(), 0);

    hinge->set_axis(ze::Vector3(0, 0, 1));
    EXPECT_EQ(hinge->get_axis().z, 1.0f);
    hinge->set_anchor(ze::Vector3(0.5f, 0, 0));
    EXPECT_EQ(hinge->get_anchor().x, 0.5f);
    hinge->set_breakForce(100.0f);
    EXPECT_EQ(hinge->get_breakForce(), 100.0f);
    hinge->set_enableCollision(true);
    EXPECT_TRUE(hinge->get_enableCollision());
}

// Adds nothing to the Bullet fixture; it groups the tests that let the world run and watch what
// scripts receive.
class ScriptSimulationTest : public BulletKitScriptTest
{
};

TEST_F(ScriptSimulationTest, ABehaviourDrivesAHingeMotorAndReadsItsAngle)
{
    GameObject& frame = Create("frame", {"Rigidbody", "HingeJoint"});
    // A kinematic frame is not moved by the motor's reaction, so all of the turning is done by the
    // wheel. The wheel has no gravity, which leaves the motor as the only drive.
    Get<::Rigidbody>(frame).SetIsKinematic(true);
    GameObject& wheel = Create("wheel", {"BoxCollider", "Rigidbody"});
    Get<::Rigidbody>(wheel).SetUseGravity(false);
    Get<::HingeJoint>(frame).SetAxis(Vector3f(0, 1, 0));
    MonoBehaviour& behaviour = AddScript(frame, HingeDriver::StaticClass());
    // Goes from the engine behaviour to its script instance and casts that to the concrete class,
    // so that the test can reach the fields. A failed cast gives null, which is ruled out before
    // the fields are written.
    auto driver = managed::Cast<HingeDriver>(managed::Ref<managed::Object>(behaviour.GetInstance()));
    ASSERT_FALSE(driver.IsNull());
    // The fields must be filled before the first Step, because the first FixedUpdate already uses
    // m_Hinge.
    driver->m_Hinge = Script<ZelvoEngine::HingeJoint>(frame, ::HingeJoint::kClassID);
    driver->m_Connected = Script<ZelvoEngine::Rigidbody>(wheel, ::Rigidbody::kClassID);
    driver->m_TargetVelocity = 90.0f;
    Step(25);
    ASSERT_TRUE(driver->m_Joined);
    // The script reads the angle before the physics of its step, so after 25 steps it has seen 24:
    // 24 * 0.02 * 90 = 43.2 degrees, well inside the tolerance. The sign is ignored, here and for
    // the spin below, which is 90 degrees per second in radians, about 1.57.
    EXPECT_NEAR(std::fabs(driver->m_Angle), 45.0f, 8.0f) << "half a second at 90 degrees per second";
    EXPECT_NEAR(std::fabs(Get<::Rigidbody>(wheel).GetAngularVelocity().y), 90.0f * 3.14159265f / 180.0f, 0.1f);
}

TEST_F(ScriptSimulationTest, ACollisionMessageCarriesAScriptCollision)
{
    GameObject& floor = Create("floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    Get<::BoxCollider>(floor).SetSize(Vector3f(10, 1, 10));
    // The ball has a radius of 0.5, so its underside is 0.5 above the floor's top at y = 0. At 5
    // units per second it lands after about 0.1 s, or five steps.
    GameObject& ball = Create("ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 1, 0));
    AddScript(ball, CollisionListener::StaticClass());
    Get<::Rigidbody>(ball).SetVelocity(Vector3f(0, -5, 0));
    // Stops at the first message. The limit of 50 steps, one second, ends the loop when no message
    // comes, and the assertion after it then fails.
    for (int i = 0; i < 50 && PhysicsTestScripts::Collisions().empty(); ++i)
        Step();
    ASSERT_FALSE(PhysicsTestScripts::Collisions().empty());
    managed::Ref<ze::Collision> collision = PhysicsTestScripts::Collisions().front();
    ASSERT_FALSE(collision.IsNull());
    EXPECT_TRUE(collision->get_rigidbody().IsNull()) << "the floor has no body";
    EXPECT_EQ(collision->get_collider(), Script<ze::Collider>(floor, ::BoxCollider::kClassID));
    // The velocity is that of the other side as seen from the receiver: the floor's 0 less the
    // ball's -5 is positive.
    EXPECT_GT(collision->get_relativeVelocity().y, 0.0f) << "the floor comes up towards the falling ball";
    // With no body on the other side, the transform and the game object are those of the collider.
    EXPECT_EQ(collision->get_transform(), Script<ze::Transform>(floor, ::Transform::kClassID)) << "the collider's";
    EXPECT_EQ(collision->get_gameObject(), Wrapper(&floor));
    auto contacts = collision->get_contacts();
    ASSERT_GT(contacts->GetLength(), 0);
    EXPECT_EQ(collision->get_contacts().Get(), contacts.Get()) << "the stored array, not a copy";
    int walked = 0;
    // Walks the contacts as a script's foreach would. MoveNext comes before the first get_Current,
    // and the final count shows that the walk covers the whole array.
    managed::IEnumerator walk = collision->GetEnumerator();
    while (walk->MoveNext())
    {
        // The enumerator hands out boxed values. Unbox gives a pointer into the box, and the
        // contact point is copied out of it.
        ze::ContactPoint point = *static_cast<ze::ContactPoint*>(managed::Class::Unbox(walk->get_Current().Get()));
        // "This" is the side that received the message, the ball, and "other" is the floor.
        EXPECT_EQ(point.get_thisCollider(), Script<ze::Collider>(ball, ::SphereCollider::kClassID));
        EXPECT_EQ(point.get_otherCollider(), Script<ze::Collider>(floor, ::BoxCollider::kClassID));
        EXPECT_GT(point.get_normal().y, 0.5f) << "pointing towards the receiver";
        ++walked;
    }
    EXPECT_EQ(walked, contacts->GetLength());
}

TEST_F(ScriptSimulationTest, ACollisionNamesTheOtherBodysObjectWhileTheBodyLives)
{
    GameObject& floor = Create("floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    Get<::BoxCollider>(floor).SetSize(Vector3f(10, 1, 10));
    // The listener sits on the floor this time, so the collision it receives describes the cart.
    AddScript(floor, CollisionListener::StaticClass());
    // The body's only collider sits on a child.
    GameObject& cart = Create("cart", {"Rigidbody"}, Vector3f(0, 1, 0));
    GameObject& wheel = Create("wheel", {}, Vector3f(0, 1, 0));
    // The wheel joins the cart before it gets its collider, so the collider is added with the
    // cart's body already above it in the hierarchy.
    TransformOf(wheel).SetParent(&TransformOf(cart));
    std::string error;
    ASSERT_NE(AddComponentByName(wheel, "SphereCollider", &error), nullptr) << error;
    Get<::Rigidbody>(cart).SetVelocity(Vector3f(0, -5, 0));
    for (int i = 0; i < 50 && PhysicsTestScripts::Collisions().empty(); ++i)
        Step();
    ASSERT_FALSE(PhysicsTestScripts::Collisions().empty());
    managed::Ref<ze::Collision> collision = PhysicsTestScripts::Collisions().front();
    // The body and the collider are on different objects, which lets the next checks tell whose
    // transform is returned: the body's is preferred.
    ASSERT_EQ(collision->get_rigidbody(), Script<ze::Rigidbody>(cart, ::Rigidbody::kClassID));
    ASSERT_EQ(collision->get_collider(), Script<ze::Collider>(wheel, ::SphereCollider::kClassID));
    EXPECT_EQ(collision->get_transform(), Script<ze::Transform>(cart, ::Transform::kClassID));
    EXPECT_EQ(collision->get_gameObject(), Wrapper(&cart));

    // Destroys just the Rigidbody; the cart object lives on. The same stored collision then
    // answers with the wheel, so the choice between body and collider is made when the getter is
    // called, not when the message was sent.
    DestroyObjectHighLevel(&Get<::Rigidbody>(cart), true);
    EXPECT_EQ(collision->get_transform(), Script<ze::Transform>(wheel, ::Transform::kClassID)) << "the body is gone";
    EXPECT_EQ(collision->get_gameObject(), Wrapper(&wheel));
}

TEST_F(ScriptSimulationTest, TriggerMessagesReachTheScriptsOfBothSidesWithTheOtherCollider)
{
    GameObject& zone = Create("zone", {"BoxCollider"});
    Get<::BoxCollider>(zone).SetSize(Vector3f(2, 2, 2));
    Get<::BoxCollider>(zone).SetIsTrigger(true);
    AddScript(zone, CollisionListener::StaticClass());
    // Passes through the zone: in from 0.3 s, out after 0.9 s.
    GameObject& ball = Create("ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 3, 0));
    Get<::Rigidbody>(ball).SetUseGravity(false);
    Get<::Rigidbody>(ball).SetVelocity(Vector3f(0, -5, 0));
    AddScript(ball, CollisionListener::StaticClass());
    // 60 steps are 1.2 s, which leaves time after the ball has gone out at 0.9 s for the exit
    // message to arrive.
    Step(60);

    EXPECT_TRUE(PhysicsTestScripts::Collisions().empty()) << "a trigger does not collide";
    // Pairs each listener's object name with the collider it should be told about, which is the
    // one on the opposite side.
    const struct
    {
        const char* receiver;
        managed::Ref<ze::Collider> other;
    } sides[] = {{"zone", Script<ze::Collider>(ball, ::SphereCollider::kClassID)},
                 {"ball", Script<ze::Collider>(zone, ::BoxCollider::kClassID)}};
    for (const auto& side : sides)
    {
        SCOPED_TRACE(side.receiver);
        std::vector<std::string> messages;
        // The messages of both listeners share one list, so they are sorted out by receiver name;
        // their order within one receiver is kept.
        for (const TriggerSeen& seen : PhysicsTestScripts::Triggers())
            if (seen.receiver == side.receiver)
            {
                messages.push_back(seen.message);
                EXPECT_EQ(seen.other, side.other);
            }
        // At least one enter, one stay and one exit. Stopping here otherwise also keeps front and
        // back off an empty list.
        ASSERT_GE(messages.size(), 3u);
        EXPECT_EQ(messages.front(), "OnTriggerEnter");
        EXPECT_EQ(messages.back(), "OnTriggerExit");
        // Checks the messages strictly between the first and the last. Writing i + 1 < size avoids
        // subtracting from an unsigned size.
        for (size_t i = 1; i + 1 < messages.size(); ++i)
            EXPECT_EQ(messages[i], "OnTriggerStay");
    }
}

TEST_F(ScriptSimulationTest, ABrokenJointReachesTheScript)
{
    GameObject& anchor = Create("anchor", {"BoxCollider", "Rigidbody", "FixedJoint"});
    AddScript(anchor, CollisionListener::StaticClass());
    GameObject& weight = Create("weight", {"BoxCollider", "Rigidbody"}, Vector3f(0, -2, 0));
    // The anchor must hold still; if it could follow the weight, the pull would not load the
    // joint.
    Get<::Rigidbody>(anchor).SetIsKinematic(true);
    auto joint = Script<ZelvoEngine::FixedJoint>(anchor, ::FixedJoint::kClassID);
    joint->set_connectedBody(Script<ZelvoEngine::Rigidbody>(weight, ::Rigidbody::kClassID));
    joint->set_breakForce(1.0f);
    // An impulse of 1000 against a break force of 1, so the joint gives way by a wide margin.
    Script<ZelvoEngine::Rigidbody>(weight, ::Rigidbody::kClassID)->AddForce(ze::Vector3(0, -1000, 0), ze::ForceMode::Impulse);
    for (int i = 0; i < 20 && PhysicsTestScripts::JointBreaks().empty(); ++i)
        Step();
    // The loop ends with the step that brings the first break, and exactly one message is allowed
    // for it.
    ASSERT_EQ(PhysicsTestScripts::JointBreaks().size(), 1u);
    EXPECT_GT(PhysicsTestScripts::JointBreaks()[0], 1.0f);
    // Nothing has reassigned this reference; it tests false because the engine joint behind it is
    // gone.
    EXPECT_FALSE(joint) << "the broken joint is destroyed";
}
}  // namespace
