// 2D joints: the Box2D joint each kind builds, the reference angle kept
// across rebuilds, scaled anchors, the self-connection warning, waking, the
// connected body going away, and the kinds at work in a running world.

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"
#include "Runtime/Physics2D/WheelJoint2D.h"

namespace
{
class Joint2DTest : public Physics2DTest
{
protected:
    // Dereferences without a null check, so the object must have a Rigidbody2D whose Box2D body
    // exists at that moment.
    static b2Body& BodyOf(GameObject& gameObject) { return *Get<Rigidbody2D>(gameObject).GetBody(); }
    // A body with a unit box, so that it has a turning inertia.
    GameObject& Body(const char* name, const Vector3f& position = Vector3f(0, 0, 0))
    {
        return Create(name, {"Rigidbody2D", "BoxCollider2D"}, position);
    }
    // T must be the class registered under T::kClassID, because the component is found by that
    // class's name and then cast statically. A null connected object ties a hinge, slider or
    // distance joint to the ground body.
    template <class T>
    T& AddJoint(GameObject& gameObject, GameObject* connected)
    {
        T& joint = *static_cast<T*>(AddComponentByName(gameObject, Object::ClassIDToString(T::kClassID).c_str(), nullptr));
        // The connection can only be set once the component exists, so Recreate follows to build
        // the joint with it. Any Box2D joint fetched before this point must not be kept.
        joint.SetConnectedBody(connected != nullptr ? &Get<Rigidbody2D>(*connected) : nullptr);
        joint.Recreate(false);
        return joint;
    }
};

TEST_F(Joint2DTest, DistanceJointIsRigidOrARope)
{
    GameObject& a = Body("a");
    GameObject& b = Body("b", Vector3f(0, -2, 0));
    DistanceJoint2D& joint = AddJoint<DistanceJoint2D>(a, &b);
    joint.SetDistance(2.5f);
    const b2DistanceJoint& rigid = *static_cast<const b2DistanceJoint*>(joint.GetJoint());
    // Rigid means that minimum, maximum and rest length are all 2.5, which leaves the solver no
    // slack and needs no stiffness.
    EXPECT_FLOAT_EQ(rigid.GetLength(), 2.5f);
    EXPECT_FLOAT_EQ(rigid.GetMinLength(), 2.5f);
    EXPECT_FLOAT_EQ(rigid.GetMaxLength(), 2.5f);
    EXPECT_FLOAT_EQ(rigid.GetStiffness(), 0.0f);

    // The Box2D joint is fetched again after the change, so the checks hold whether the setter
    // edits the joint or replaces it.
    joint.SetMaxDistanceOnly(true);
    const b2DistanceJoint& rope = *static_cast<const b2DistanceJoint*>(joint.GetJoint());
    // Only the minimum drops, to Box2D's slop instead of zero. The range from there up to 2.5 is
    // what makes it a rope.
    EXPECT_FLOAT_EQ(rope.GetMinLength(), b2_linearSlop);
    EXPECT_FLOAT_EQ(rope.GetMaxLength(), 2.5f);
    EXPECT_FLOAT_EQ(rope.GetStiffness(), 0.0f);

    // A distance of zero is raised to 0.005, so the joint never gets a zero length.
    joint.SetDistance(0.0f);
    EXPECT_FLOAT_EQ(joint.GetDistance(), 0.005f);
}

TEST_F(Joint2DTest, SpringTakesItsStiffnessFromFrequencyAndDampingAndIsRigidWithoutFrequency)
{
    GameObject& a = Body("a");
    GameObject& b = Body("b", Vector3f(0, -2, 0));
    SpringJoint2D& spring = AddJoint<SpringJoint2D>(a, &b);
    // The arguments are length, frequency in hertz and damping ratio.
    spring.SetSpring(1.5f, 3.0f, 0.4f);
    const b2DistanceJoint& joint = *static_cast<const b2DistanceJoint*>(spring.GetJoint());
    float stiffness = 0.0f, damping = 0.0f;
    // The expected values come from Box2D's own formula, which depends on the masses of both
    // bodies: two equal masses m act as m/2. Fixed numbers here would break when a default mass
    // changed.
    b2LinearStiffness(stiffness, damping, 3.0f, 0.4f, &BodyOf(a), &BodyOf(b));
    EXPECT_FLOAT_EQ(joint.GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(joint.GetDamping(), damping);
    EXPECT_FLOAT_EQ(joint.GetLength(), 1.5f);
    // Between a minimum near zero and a practically unlimited maximum, only the spring force pulls
    // the bodies back to 1.5.
    EXPECT_LT(joint.GetMinLength(), 0.01f);
    EXPECT_GT(joint.GetMaxLength(), 1e30f);

    // Zero frequency would give zero stiffness and so no force at all. The joint becomes a rod
    // instead, with minimum and maximum both 1.5, and the damping of 0.4 has no effect on its
    // length.
    spring.SetSpring(1.5f, 0.0f, 0.4f);
    const b2DistanceJoint& rod = *static_cast<const b2DistanceJoint*>(spring.GetJoint());
    EXPECT_FLOAT_EQ(rod.GetMinLength(), 1.5f);
    EXPECT_FLOAT_EQ(rod.GetMaxLength(), 1.5f);
    EXPECT_FLOAT_EQ(rod.GetStiffness(), 0.0f);
}

TEST_F(Joint2DTest, HingeConvertsDegreesAndSwapsInvertedLimits)
{
    GameObject& a = Body("a");
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(a, nullptr);
    JointMotor2D motor;
    // Degrees per second become radians per second, so 180 arrives as pi. The torque of 50 is
    // passed on unconverted.
    motor.motorSpeed = 180.0f;
    motor.maximumMotorForce = 50.0f;
    hinge.SetMotor(true, motor);
    JointAngleLimits2D limits;
    // Box2D requires the lower limit not to exceed the upper. The pair 40 and -40 is therefore
    // exchanged, giving about -0.698 to 0.698 radians.
    limits.lowerAngle = 40.0f;
    limits.upperAngle = -40.0f;
    hinge.SetLimits(true, limits);
    const b2RevoluteJoint& joint = *static_cast<const b2RevoluteJoint*>(hinge.GetJoint());
    EXPECT_TRUE(joint.IsMotorEnabled());
    EXPECT_NEAR(joint.GetMotorSpeed(), b2_pi, 1e-5f);
    EXPECT_FLOAT_EQ(joint.GetMaxMotorTorque(), 50.0f);
    EXPECT_TRUE(joint.IsLimitEnabled());
    EXPECT_NEAR(joint.GetLowerLimit(), -40.0f * kDegreesToRadians2D, 1e-6f);
    EXPECT_NEAR(joint.GetUpperLimit(), 40.0f * kDegreesToRadians2D, 1e-6f);
}

TEST_F(Joint2DTest, SliderSlidesAlongItsAngleWithAMotorSpeedConvertedLikeAnAngle)
{
    GameObject& a = Body("a");
    SliderJoint2D& slider = AddJoint<SliderJoint2D>(a, nullptr);
    // The angle turns the axis from the body's x direction: 90 degrees gives (cos 90, sin 90) =
    // (0, 1).
    slider.SetAngle(90.0f);
    JointMotor2D motor;
    // This is one radian in degrees. The slider's speed is linear, yet it goes through the same
    // degree conversion as the hinge's, so Box2D receives 1.
    motor.motorSpeed = 57.29578f;
    slider.SetMotor(true, motor);
    JointTranslationLimits2D limits;
    // Inverted limits are treated differently from the hinge's: the upper is raised from -1 to 3
    // instead of the two being exchanged, which leaves a range of zero width.
    limits.lowerTranslation = 3.0f;
    limits.upperTranslation = -1.0f;
    slider.SetLimits(true, limits);
    const b2PrismaticJoint& joint = *static_cast<const b2PrismaticJoint*>(slider.GetJoint());
    EXPECT_NEAR(joint.GetLocalAxisA().x, 0.0f, 1e-6f);
    EXPECT_NEAR(joint.GetLocalAxisA().y, 1.0f, 1e-6f);
    EXPECT_NEAR(joint.GetMotorSpeed(), 1.0f, 1e-5f);
    // The test sets only the speed, so this is the default force of JointMotor2D.
    EXPECT_FLOAT_EQ(joint.GetMaxMotorForce(), 10000.0f);
    // Stored limits keep the upper at least the lower.
    EXPECT_FLOAT_EQ(joint.GetLowerLimit(), 3.0f);
    EXPECT_FLOAT_EQ(joint.GetUpperLimit(), 3.0f);
}

TEST_F(Joint2DTest, WheelNeedsAConnectedBodyAndSpringsItsVerticalAxis)
{
    GameObject& car = Body("car");
    GameObject& wheel = Body("wheel", Vector3f(0, -1, 0));
    WheelJoint2D& joint = AddJoint<WheelJoint2D>(car, nullptr);
    // Unlike the hinge and the slider, a wheel without a connected body does not fall back to the
    // ground; it builds nothing.
    EXPECT_EQ(joint.GetJoint(), nullptr);

    joint.SetConnectedBody(&Get<Rigidbody2D>(wheel));
    joint.Recreate(false);
    ASSERT_NE(joint.GetJoint(), nullptr);
    const b2WheelJoint& axle = *static_cast<const b2WheelJoint*>(joint.GetJoint());
    // No suspension is set in this test, so the upward axis, the frequency of 2 and the damping
    // ratio of 0.7 are the component's defaults.
    EXPECT_NEAR(axle.GetLocalAxisA().x, 0.0f, 1e-6f);
    EXPECT_NEAR(axle.GetLocalAxisA().y, 1.0f, 1e-6f);
    float stiffness = 0.0f, damping = 0.0f;
    b2LinearStiffness(stiffness, damping, 2.0f, 0.7f, &BodyOf(car), &BodyOf(wheel));
    EXPECT_FLOAT_EQ(axle.GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(axle.GetDamping(), damping);
}

TEST_F(Joint2DTest, HingeMeasuresFromTheAngleItWasFirstMadeAtAcrossRebuilds)
{
    GameObject& a = Body("a");
    GameObject& b = Body("b", Vector3f(3, 0, 0));
    // The angle must be in place before the build, because the reference is body b's angle less
    // body a's: 90 - 0 degrees, or pi/2.
    TransformOf(b).SetRotation(Vector3f(0, 0, 90));
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(a, &b);
    // Forget what the first build, made before the connection was named, kept.
    hinge.Cleanup(true);
    hinge.Recreate(false);
    // Asks the component for its joint on each call, since disabling and enabling below replaces
    // the Box2D joint.
    auto reference = [&]() { return static_cast<const b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(); };
    EXPECT_NEAR(reference(), b2_pi / 2, 1e-5f);

    // Body b is back at 0, but neither the live joint nor a rebuilt one may take that as its new
    // zero. Otherwise limits would shift each time a joint was disabled and enabled.
    TransformOf(b).SetRotation(Vector3f(0, 0, 0));
    EXPECT_NEAR(reference(), b2_pi / 2, 1e-5f);
    hinge.SetEnabled(false);
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    hinge.SetEnabled(true);
    EXPECT_NEAR(reference(), b2_pi / 2, 1e-5f);

    // Deactivation on the way to destruction drops the saved angle, unlike plain disabling. The
    // next build measures afresh and finds 0 - 0.
    hinge.Deactivate(kWillDestroySingleComponentDeactivate);
    EXPECT_FALSE(hinge.HasSavedReferenceAngle());
    hinge.Recreate(false);
    EXPECT_NEAR(reference(), 0.0f, 1e-5f);
}

TEST_F(Joint2DTest, AnchorsScaleWithTheWorldScaleAndTheGroundAnchorIsAWorldPoint)
{
    GameObject& a = Body("a", Vector3f(1, 1, 0));
    TransformOf(a).SetLocalScale(Vector3f(2, 2, 1));
    DistanceJoint2D& joint = AddJoint<DistanceJoint2D>(a, nullptr);
    // The anchor is in unscaled local units and Box2D bodies carry no scale, so the scale of 2 is
    // multiplied in: 0.5 becomes 1. The body's position of (1, 1) plays no part.
    joint.SetAnchor(Vector2f(0.5f, 0));
    // With no connected body, the point belongs to the ground body and is taken as it stands,
    // untouched by the object's scale.
    joint.SetConnectedAnchor(Vector2f(4, 5));
    b2DistanceJoint& distance = *static_cast<b2DistanceJoint*>(joint.GetJoint());
    EXPECT_EQ(distance.GetLocalAnchorA(), b2Vec2(1, 0));
    EXPECT_EQ(distance.GetBodyB(), GetPhysics2DGroundBody());
    EXPECT_EQ(distance.GetAnchorB(), b2Vec2(4, 5));
}

TEST_F(Joint2DTest, JointConnectedToItsOwnBodyWarnsOncePerAttemptAndMakesNothing)
{
    GameObject& a = Body("self");
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(a, &a);
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    const char kWarning[] = "Cannot create 2D joint on 'self' as it connects to itself.";
    // Adding the component and connecting it may take more than one attempt, so the count so far
    // serves as the baseline. The single Recreate below must then add exactly one warning.
    const size_t warnings = m_Log.CountContaining(kWarning);
    EXPECT_GE(warnings, 1u);
    hinge.Recreate(false);
    EXPECT_EQ(m_Log.CountContaining(kWarning), warnings + 1);
    EXPECT_EQ(World().GetJointCount(), 0);
}

TEST_F(Joint2DTest, CreatingAJointWakesBothBodies)
{
    GameObject& a = Body("a");
    GameObject& b = Body("b", Vector3f(0, -2, 0));
    // Box2D bodies start awake, so without this the checks would pass whatever the joint did.
    BodyOf(a).SetAwake(false);
    BodyOf(b).SetAwake(false);
    AddJoint<DistanceJoint2D>(a, &b);
    EXPECT_TRUE(BodyOf(a).IsAwake());
    EXPECT_TRUE(BodyOf(b).IsAwake());
}

TEST_F(Joint2DTest, DeactivatedConnectedBodyTakesTheJointAwayUntilTheJointIsRebuilt)
{
    GameObject& a = Body("a");
    GameObject& b = Body("b", Vector3f(0, -2, 0));
    DistanceJoint2D& joint = AddJoint<DistanceJoint2D>(a, &b);
    ASSERT_NE(joint.GetJoint(), nullptr);
    // The component must report null from here on, not a pointer to a joint that has gone with its
    // body.
    b.SetActive(false);
    EXPECT_EQ(joint.GetJoint(), nullptr);
    // The returning body does not bring the joint back; only the joint's own disabling and
    // enabling rebuilds it.
    b.SetActive(true);
    EXPECT_EQ(joint.GetJoint(), nullptr);
    joint.SetEnabled(false);
    joint.SetEnabled(true);
    EXPECT_NE(joint.GetJoint(), nullptr);
}

TEST_F(Joint2DTest, KindsAtWorkInARunningWorld)
{
    // A hinge motor turns its body at its speed (here against the ground): 90 degrees a second.
    GameObject& wheel = Body("wheel", Vector3f(0, 10, 0));
    // Without gravity the motor is the only thing acting on the wheel.
    Get<Rigidbody2D>(wheel).SetGravityScale(0.0f);
    JointMotor2D motor;
    motor.motorSpeed = 90.0f;
    AddJoint<HingeJoint2D>(wheel, nullptr).SetMotor(true, motor);
    Step(25);
    // 25 steps of 0.02 s at 90 degrees a second make 45 degrees. The direction of the turn is left
    // unchecked.
    EXPECT_NEAR(std::fabs(BodyOf(wheel).GetAngle()), b2_pi / 4.0f, 0.05f);

    // A rope lets its body come closer, never farther.
    GameObject& hook = Create("hook", {"Rigidbody2D"}, Vector3f(20, 10, 0));
    Get<Rigidbody2D>(hook).SetIsKinematic(true);
    // Starts one unit below the hook on a rope of two, so it is slack. After one step the weight
    // has barely moved, which shows that the rope does not push it out to full length; later it
    // hangs at 10 - 2 = 8.
    GameObject& weight = Body("weight", Vector3f(20, 9, 0));
    DistanceJoint2D& rope = AddJoint<DistanceJoint2D>(weight, &hook);
    rope.SetDistance(2.0f);
    rope.SetMaxDistanceOnly(true);
    Step();
    EXPECT_NEAR(TransformOf(weight).GetPosition().y, 9.0f, 0.01f);
    Step(100);
    EXPECT_NEAR(TransformOf(weight).GetPosition().y, 8.0f, 0.02f);

    // A spring without frequency holds its length against gravity.
    GameObject& post = Create("post", {"Rigidbody2D"}, Vector3f(40, 10, 0));
    Get<Rigidbody2D>(post).SetIsKinematic(true);
    // Starts exactly at the length set below, 10 - 8.5 = 1.5, so any sag would come from gravity
    // alone.
    GameObject& bob = Body("bob", Vector3f(40, 8.5f, 0));
    AddJoint<SpringJoint2D>(bob, &post).SetSpring(1.5f, 0.0f, 0.0f);
    Step(100);
    EXPECT_NEAR(TransformOf(bob).GetPosition().y, 8.5f, 0.02f);
}
}
