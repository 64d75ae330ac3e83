// Hinge, fixed, spring and character joints: their kit descriptions value
// for value and their live changes on the fake; on Bullet, a driven hinge,
// a spring's range, a fixed pair and a limb's limits.

#include <cmath>

#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/JointDesc.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

using namespace physics3d;

namespace
{
// Checks four kinds of joint twice over: on the fake kit, where descriptions and live calls can be
// compared value for value, and on Bullet, where stepping shows how the bodies really move.
// Components work in degrees and the kit in radians, so many expected values are conversions. A
// live change goes to the existing kit joint, while deactivating the object drops that joint and
// activating it builds another from the component's fields. Kit has to be called again after such
// a round trip.
constexpr float kQuarterTurn = 1.5707964f; // 90 degrees as the kit gets it

// Neither the cast nor the pointer is checked, so this is for fake kit joints that exist; tests
// expecting a refusal look at GetKitJoint instead.
FakeJoint& Kit(const Zelvo::Joint& joint)
{
    return *static_cast<FakeJoint*>(joint.GetKitJoint());
}

class JointKindTest : public FakeKitTest
{
protected:
    // A joint of the kind on a body at the origin, connected to a body at (0, 2, 0).
    template <class T>
    T& Connected(const char* kind)
    {
        // Naming the joint alone is enough, because a body comes with it.
        GameObject& own = Create("own", {kind});
        GameObject& other = Create("other", {"Rigidbody"});
        TransformOf(other).SetPosition(Vector3f(0, 2, 0));
        T& joint = Get<T>(own);
        // Connected after the other body has been placed, so the joint is set up between bodies at
        // their final positions.
        joint.SetConnectedBody(&Get<Rigidbody>(other));
        return joint;
    }
};

TEST_F(JointKindTest, HingeGivesTheRevoluteDescriptionAndItsLiveChanges)
{
    HingeJoint& hinge = Connected<HingeJoint>("HingeJoint");
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetKitJoint()->getType(), kJointRevolute);
    const RevoluteJointDesc& defaults = Kit(hinge).RevoluteDesc();
    EXPECT_EQ(defaults.flags, 0u);
    EXPECT_EQ(defaults.motor.velTarget, 0.0f);
    EXPECT_EQ(defaults.projectionDistance, 1.0f) << "kit defaults the hinge never changes";
    EXPECT_EQ(defaults.projectionAngle, 0.0872f);
    EXPECT_EQ(defaults.userData, &hinge);

    // Cleared so that the whole record can be compared below; an unexpected re-creation would show
    // up as extra calls.
    ClearCalls();
    // The motor's values go to the kit even before it is switched on. 90 degrees per second become
    // 1.5708 radians, and the 1 turns on free spin.
    hinge.SetMotor(JointMotor{90.0f, 5.0f, 1});
    hinge.SetUseMotor(true);
    hinge.SetSpring(JointSpring{3.0f, 0.5f, 45.0f});
    hinge.SetUseSpring(true);
    hinge.SetUseMotor(false);
    const std::string name = Kit(hinge).Name();
    // The flags add up: 2 for the motor, 2 + 4 = 6 with the spring, and 4 once the motor is off.
    // The spring's 45 degrees arrive as 0.785398.
    const std::vector<std::string> expected = {
        name + ".setMotor(1.5708, 5, true)", name + ".setFlags(2)", name + ".setSpring(3, 0.5, 0.785398)",
        name + ".setFlags(6)",               name + ".setFlags(4)",
    };
    EXPECT_EQ(FakeSDK().Log().Calls(), expected);
    const RevoluteJointDesc& live = Kit(hinge).RevoluteDesc();
    EXPECT_EQ(live.motor.velTarget, kQuarterTurn);
    EXPECT_TRUE(live.motor.freeSpin);
    EXPECT_EQ(live.spring.targetValue, 0.7853982f);

    // Re-created from the component, the description carries the same values.
    GameObject& own = hinge.GetGameObject();
    // Inactive objects have no kit joint, so this pair forces a new one built from the stored
    // fields alone.
    own.SetActive(false);
    own.SetActive(true);
    const RevoluteJointDesc& made = Kit(hinge).RevoluteDesc();
    // The motor is off, yet its force of 5 is still passed on, so switching it on later needs no
    // other values.
    EXPECT_EQ(made.flags, uint32_t(kRevoluteSpringEnabled));
    EXPECT_EQ(made.motor.maxForce, 5.0f);
    EXPECT_EQ(made.spring.spring, 3.0f);
}

TEST_F(JointKindTest, HingeLimitsAreClampedOrderedAndExchangedWithTheirBounces)
{
    HingeJoint& hinge = Connected<HingeJoint>("HingeJoint");
    m_Log.Clear();
    // The minimum, 30, is above the maximum, -30. The ends are exchanged together with their
    // bounce and hardness, so the low end gets -30 with 0.3 and 0.4. In radians 30 degrees are
    // 0.5235988.
    hinge.SetLimits(JointLimits{30.0f, 0.1f, 0.2f, -30.0f, 0.3f, 0.4f});
    JointLimitPairDesc limits = Kit(hinge).getLimits();
    EXPECT_FLOAT_EQ(limits.low.value, -0.5235988f);
    EXPECT_EQ(limits.low.restitution, 0.3f);
    EXPECT_EQ(limits.low.hardness, 0.4f);
    EXPECT_FLOAT_EQ(limits.high.value, 0.5235988f);
    EXPECT_EQ(limits.high.restitution, 0.1f);
    // A reversed range is put in order without a complaint; only values out of bounds are logged.
    EXPECT_EQ(m_Log.Count(), 0u);

    // 400 degrees is past a full turn, so the kit gets 360 while the component keeps what it was
    // given.
    hinge.SetLimits(JointLimits{-10.0f, 0, 0, 400.0f, 0, 0});
    EXPECT_EQ(Kit(hinge).getLimits().high.value, 6.2831855f) << "360 degrees";
    EXPECT_EQ(m_Log.CountContaining("Joint limits for hinge joint out of bounds"), 1u);
    EXPECT_EQ(hinge.GetLimits().max, 400.0f) << "stored unclamped";
    hinge.GetGameObject().SetActive(false);
    // Cleared while inactive, so the one message counted next can only come from making the joint
    // again.
    m_Log.Clear();
    hinge.GetGameObject().SetActive(true);
    EXPECT_EQ(m_Log.CountContaining("Joint limits for hinge joint out of bounds"), 1u) << "once per creation";
}

TEST_F(JointKindTest, HingeAngleIsInDegreesAndZeroWithoutAKitJoint)
{
    GameObject& gameObject = Create("lonely", {"HingeJoint"});
    HingeJoint& hinge = Get<HingeJoint>(gameObject);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    // The fake takes its angle in radians, and the component must hand it back in degrees.
    Kit(hinge).SetAngleForTest(kQuarterTurn);
    EXPECT_FLOAT_EQ(hinge.GetAngle(), 90.0f);
    gameObject.SetActive(false);
    // Without a kit joint the last angle must not linger.
    EXPECT_EQ(hinge.GetAngle(), 0.0f);
}

TEST_F(JointKindTest, RefusedDescriptionsLeaveNoKitJointAndAreReported)
{
    // Each row spoils one setting in a way the kit must refuse, and its text names the row when a
    // check fails.
    struct Case
    {
        const char* what;
        void (*spoil)(HingeJoint&);
    };
    const Case cases[] = {
        {"bounce of 1.5", [](HingeJoint& h) { h.SetLimits(JointLimits{-10, 1.5f, 0, 10, 0, 0}); }},
        {"hardness below 0", [](HingeJoint& h) { h.SetLimits(JointLimits{-10, 0, -1, 10, 0, 0}); }},
        {"negative motor force", [](HingeJoint& h) { h.SetMotor(JointMotor{10, -1, 0}); }},
        {"negative spring", [](HingeJoint& h) { h.SetSpring(JointSpring{-1, 0, 0}); }},
    };
    for (const Case& c : cases)
    {
        GameObject& gameObject = Create("refused", {"HingeJoint"});
        HingeJoint& hinge = Get<HingeJoint>(gameObject);
        // The bad value is given while no kit joint exists, so it first meets the kit in the
        // description made on activation.
        gameObject.SetActive(false);
        c.spoil(hinge);
        // All rows use the same object name and so expect the same message; clearing keeps an
        // earlier row from satisfying a later one.
        m_Log.Clear();
        gameObject.SetActive(true);
        // The component stays on its object without a kit joint, and the other calls on it must
        // cope with that.
        EXPECT_EQ(hinge.GetKitJoint(), nullptr) << c.what;
        EXPECT_TRUE(m_Log.Contains("HingeJoint on 'refused': the physics refused the joint's settings")) << c.what;
    }

    // The same values given to a live spring joint leave it as it was, and say so.
    SpringJoint& spring = Connected<SpringJoint>("SpringJoint");
    ASSERT_NE(spring.GetKitJoint(), nullptr);
    m_Log.Clear();
    spring.SetDamper(-1.0f);
    // The kit still has the default damper of 0.2: a refused live change is dropped and does not
    // tear the joint down.
    EXPECT_EQ(Kit(spring).DistanceDesc().spring.damper, 0.2f);
    EXPECT_TRUE(m_Log.Contains("the joint keeps its previous ones"));
}

TEST_F(JointKindTest, SpringJointOrdersItsRange)
{
    SpringJoint& spring = Connected<SpringJoint>("SpringJoint");
    EXPECT_EQ(spring.GetSpring(), 2.0f);
    EXPECT_EQ(spring.GetMaxDistance(), 0.5f);
    const DistanceJointDesc& desc = Kit(spring).DistanceDesc();
    EXPECT_EQ(desc.flags, 7u);
    EXPECT_EQ(desc.spring.spring, 2.0f);
    EXPECT_EQ(desc.spring.damper, 0.2f);
    // The minimum is now above the default maximum of 0.5, so the range is already reversed before
    // the next call.
    spring.SetMinDistance(2.0f);
    spring.SetMaxDistance(1.0f);
    // The kit gets 1 to 2, put in order, while the component still reports its own minimum of 2.
    EXPECT_EQ(Kit(spring).DistanceDesc().minDistance, 1.0f);
    EXPECT_EQ(Kit(spring).DistanceDesc().maxDistance, 2.0f);
    EXPECT_EQ(spring.GetMinDistance(), 2.0f);
}

TEST_F(JointKindTest, FixedJointLocksEverythingAndStoresOnlyItsBody)
{
    FixedJoint& fixed = Connected<FixedJoint>("FixedJoint");
    const D6JointDesc& desc = Kit(fixed).Desc();
    // A D6 joint has six separate motions; one left free would let the pair drift or turn.
    for (int motion : {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion, desc.twistMotion})
        EXPECT_EQ(motion, kD6MotionLocked);

    fixed.SetAnchor(Vector3f(1, 2, 3));
    fixed.SetBreakForce(50.0f);
    // Made without a GameObject, so it can take the stored bytes without becoming a joint in the
    // scene.
    FixedJoint* loaded =
        static_cast<FixedJoint*>(Object::CreateByClassID(kFixedJointClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObject(*loaded, WriteObject(fixed));
    // The anchor (1, 2, 3) set above is lost on purpose, while the connected body and break force
    // come through.
    EXPECT_EQ(loaded->GetAnchor(), Vector3f(0, 0, 0)) << "no anchor is stored";
    EXPECT_EQ(loaded->GetConnectedBody(), fixed.GetConnectedBody());
    EXPECT_EQ(loaded->GetBreakForce(), 50.0f);
    // No object owns this component, so the test has to destroy it itself.
    DestroySingleObject(loaded);
}

TEST_F(JointKindTest, CharacterJointLimitsTwistAndSwings)
{
    CharacterJoint& limb = Connected<CharacterJoint>("CharacterJoint");
    const D6JointDesc& desc = Kit(limb).Desc();
    EXPECT_EQ(desc.xMotion, kD6MotionLocked);
    EXPECT_EQ(desc.twistMotion, kD6MotionLimited);
    EXPECT_EQ(desc.swing1Motion, kD6MotionLimited);
    EXPECT_EQ(desc.swing2Motion, kD6MotionLimited);
    // The default limits in radians: -20 degrees are -0.34906584, 70 are 1.2217305 and the swing's
    // 40 are 0.6981317.
    EXPECT_FLOAT_EQ(desc.twistLimit.low.value, -0.34906584f);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.value, 1.2217305f);
    EXPECT_FLOAT_EQ(desc.swing1Limit.value, 0.6981317f);
    EXPECT_EQ(desc.swing2Limit.value, 0.0f) << "swing 2 held at 0";
    // The description names the slerp drive and its spring values, but a drive type of 0 keeps it
    // from acting.
    EXPECT_EQ(desc.flags, uint32_t(kD6SlerpDrive));
    EXPECT_EQ(desc.slerpDrive.driveType, 0u) << "the drive stays off";
    EXPECT_EQ(desc.slerpDrive.spring, 50.0f);
    EXPECT_EQ(desc.slerpDrive.damping, 5.0f);
    EXPECT_EQ(desc.slerpDrive.forceLimit, 20.0f);
    // The target rotation is the body's own (none here) in the joint frame.
    EXPECT_EQ(CallsMatching("setDriveOrientation").back(), Kit(limb).Name() + ".setDriveOrientation((0, 0, 0, 1))");

    // Each value lies outside its range. The consistency check moves it to the nearest bound: -200
    // to -180, -10 to 0 and 300 to 180.
    limb.SetLowTwistLimit(SoftJointLimit{-200.0f, 0, 0, 0});
    limb.SetSwing1Limit(SoftJointLimit{-10.0f, 0, 0, 0});
    limb.SetHighTwistLimit(SoftJointLimit{300.0f, 0, 0, 0});
    limb.CheckConsistency();
    EXPECT_EQ(limb.GetLowTwistLimit().limit, -180.0f);
    EXPECT_EQ(limb.GetSwing1Limit().limit, 0.0f);
    EXPECT_EQ(limb.GetHighTwistLimit().limit, 180.0f);

    // Frames recomputed for a new swing axis keep the angular motions limited.
    limb.SetSwingAxis(Vector3f(0, 0, 1));
    // The swing axis becomes the normal of the joint's frame on the first body.
    ExpectNear(Vec3(0, 0, 1), Kit(limb).Desc().localNormal[0]);
    // Recomputing the frames rewrites part of the description, and it must not set the limits back
    // to another motion.
    EXPECT_EQ(Kit(limb).Desc().swing2Motion, kD6MotionLimited);
}

class BulletJointKindTest : public BulletKitTest
{
protected:
    // Components are added before the body is moved, so a joint in more first exists at the
    // origin. The tests connect it after this returns, when the body is in place.
    GameObject& Body(const char* name, const Vector3f& position, std::initializer_list<const char*> more = {})
    {
        GameObject& gameObject = Create(name, {"Rigidbody", "BoxCollider"});
        for (const char* component : more)
            AddComponentByName(gameObject, component, nullptr);
        TransformOf(gameObject).SetPosition(position);
        return gameObject;
    }
};

TEST_F(BulletJointKindTest, HingeMotorTurnsTheConnectedBodyWithinItsForce)
{
    GameObject& base = Body("base", Vector3f(0, 5, 0));
    // A kinematic base does not give way, so all the motor's work shows in the wheel.
    Get<Rigidbody>(base).SetIsKinematic(true);
    GameObject& wheel = Body("wheel", Vector3f(0, 5, 2), {"HingeJoint"});
    Get<Rigidbody>(wheel).SetUseGravity(false);
    HingeJoint& hinge = Get<HingeJoint>(wheel);
    // The bodies are 2 apart along z and the hinge turns about z, so the wheel spins in place and
    // does not swing around the base.
    hinge.SetAxis(Vector3f(0, 0, 1));
    hinge.SetConnectedBody(&Get<Rigidbody>(base));
    hinge.SetMotor(JointMotor{180.0f, 50.0f, 0});
    hinge.SetUseMotor(true);
    Step(50);
    // 180 degrees per second are 3.14159 radians. Only the size is compared, since the sign
    // depends on which body counts as turning.
    EXPECT_NEAR(std::fabs(Get<Rigidbody>(wheel).GetAngularVelocity().z), 3.1415927f, 0.05f)
        << "180 degrees per second";
    const float before = hinge.GetAngle();
    Step(10);
    float turned = hinge.GetAngle() - before;
    // The angle jumps from 180 to -180. Going from 170 to -154 gives -324, and adding 360 restores
    // the real 36.
    if (turned < -180.0f)
        turned += 360.0f;
    // Ten steps of 0.02 s at 180 degrees per second make 36 degrees.
    EXPECT_NEAR(turned, 36.0f, 2.0f) << "degrees in 0.2 s";
    ExpectNear(Vector3f(0, 5, 2), TransformOf(wheel).GetPosition(), 0.02f);

    hinge.SetMotor(JointMotor{180.0f, 0.001f, 0});
    // The wheel is stopped first, so any speed measured next was built up by the weak motor alone.
    Get<Rigidbody>(wheel).SetAngularVelocity(Vector3f(0, 0, 0));
    Step(10);
    EXPECT_LT(std::fabs(Get<Rigidbody>(wheel).GetAngularVelocity().z), 0.1f) << "a weak motor barely moves it";
}

TEST_F(BulletJointKindTest, SpringJointKeepsTheBodiesWithinItsRange)
{
    GameObject& anchor = Body("anchor", Vector3f(0, 10, 0));
    Get<Rigidbody>(anchor).SetIsKinematic(true);
    GameObject& weight = Body("weight", Vector3f(0, 9, 0), {"SpringJoint"});
    SpringJoint& spring = Get<SpringJoint>(weight);
    // Both anchors sit at the bodies' centres, so the distance between the positions is the
    // joint's own length.
    spring.SetAnchor(Vector3f(0, 0, 0));
    // Turned off before the connected anchor is given, so that the explicit value is the one used.
    spring.SetAutoConfigureConnectedAnchor(false);
    spring.SetConnectedAnchor(Vector3f(0, 0, 0));
    spring.SetSpring(2000.0f);
    spring.SetDamper(50.0f);
    spring.SetMinDistance(3.0f); // a reversed range is ordered
    spring.SetMaxDistance(1.5f);
    // Connected last, when the range, spring and damper are all set. The weight starts 1 below the
    // anchor, short of the minimum of 1.5, so the spring must first push it away.
    spring.SetConnectedBody(&Get<Rigidbody>(anchor));
    Step(150);
    const float distance = Magnitude(TransformOf(weight).GetPosition() - TransformOf(anchor).GetPosition());
    EXPECT_GE(distance, 1.5f - 0.02f);
    EXPECT_LE(distance, 3.0f + 0.02f);
    // The weight of 1 kg stretches a spring of 2000 by 9.81 / 2000, about 0.005, beyond the far
    // end at 3.
    EXPECT_NEAR(distance, 3.0f + 9.81f / 2000.0f, 0.02f) << "hangs at the far end, stretched by its weight";
}

TEST_F(BulletJointKindTest, FixedJointHoldsTwoBodiesAsOne)
{
    GameObject& ground = Create("ground", {"BoxCollider"});
    Get<BoxCollider>(ground).SetSize(Vector3f(20, 1, 20));
    // The ground is 1 high and centred at -0.5, so its top is at y = 0.
    TransformOf(ground).SetPosition(Vector3f(0, -0.5f, 0));
    GameObject& lower = Body("lower", Vector3f(0, 3, 0));
    GameObject& upper = Body("upper", Vector3f(0.5f, 4, 0), {"FixedJoint"});
    // Connecting fixes the present offset of (0.5, 1, 0) between the two boxes, so they must
    // already be in place.
    Get<FixedJoint>(upper).SetConnectedBody(&Get<Rigidbody>(lower));
    GameObject& ball = Create("ball", {"Rigidbody", "SphereCollider"});
    TransformOf(ball).SetPosition(Vector3f(-3, 4, 0));
    // The ball flies along x at the height where upper starts, adding a sideways blow to the fall.
    Get<Rigidbody>(ball).SetVelocity(Vector3f(12, 0, 0));
    Get<Rigidbody>(ball).SetMass(2.0f);
    Step(150);
    const Vector3f offset = TransformOf(upper).GetPosition() - TransformOf(lower).GetPosition();
    EXPECT_NEAR(Magnitude(offset), Magnitude(Vector3f(0.5f, 1, 0)), 0.05f) << "fell, was hit and stayed together";
    // The distance alone would not notice one box circling the other. Turning the offset into
    // lower's own frame also checks the direction, however the pair has tumbled.
    const Vector3f inLower = TransformOf(lower).InverseTransformDirection(offset);
    ExpectNear(Vector3f(0.5f, 1, 0), inLower, 0.05f);
}

TEST_F(BulletJointKindTest, CharacterJointKeepsTwistAndSwingsWithinItsLimits)
{
    // Two arms hang sideways from fixed shoulders: one is twisted about
    // itself one way and then the other, the other is swung sideways.
    GameObject* arms[2];
    for (int a = 0; a < 2; ++a)
    {
        // The two pairs stand 5 apart, so they cannot touch.
        GameObject& shoulder = Body("shoulder", Vector3f(float(a) * 5, 5, 0));
        Get<Rigidbody>(shoulder).SetIsKinematic(true);
        arms[a] = &Body("arm", Vector3f(float(a) * 5, 5, 1), {"CharacterJoint"});
        // Drag takes speed out between the pushes, so the arms do not keep spinning from one to
        // the next.
        Get<Rigidbody>(*arms[a]).SetAngularDrag(2.0f);
        CharacterJoint& joint = Get<CharacterJoint>(*arms[a]);
        // The arm is 1 in front of its shoulder, so the local anchor (0, 0, -1) falls on the
        // shoulder's centre.
        joint.SetAnchor(Vector3f(0, 0, -1));
        joint.SetAxis(Vector3f(0, 0, 1)); // twist about the arm; swing 1 about y, swing 2 about x
        joint.SetConnectedBody(&Get<Rigidbody>(shoulder));
    }
    constexpr float kDegrees = 57.29578f;
    float twistLow = 0.0f, twistHigh = 0.0f, swing = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        // A push comes every tenth step, 20 in all. The first arm is twisted one way for ten of
        // them and the other way for the rest.
        if (i % 10 == 0)
        {
            Get<Rigidbody>(*arms[0]).AddTorque(Vector3f(0, 0, i < 100 ? 150.0f : -150.0f), 1);
            Get<Rigidbody>(*arms[1]).AddTorque(Vector3f(0, 40.0f, 0), 1);
        }
        Step();
        for (GameObject* arm : arms)
        {
            // The arm's own length axis in the world. Its y part is the sine of the sag, so 0.05
            // allows about 3 degrees.
            const Vector3f along = TransformOf(*arm).TransformDirection(Vector3f(0, 0, 1));
            EXPECT_LT(std::fabs(along.y), 0.05f) << "swing 2 is held at 0 against gravity, step " << i;
        }
        // The arm stays nearly along z, so its own x axis turning in the world's xy plane measures
        // the twist.
        const Vector3f side = TransformOf(*arms[0]).TransformDirection(Vector3f(1, 0, 0));
        const float twist = std::atan2(side.y, side.x) * kDegrees;
        // The extremes are gathered over every step, so a brief overshoot counts even if the arm
        // has swung back by the end.
        twistLow = std::min(twistLow, twist);
        twistHigh = std::max(twistHigh, twist);
        const Vector3f along = TransformOf(*arms[1]).TransformDirection(Vector3f(0, 0, 1));
        // The swing is the angle of the arm from z in the horizontal plane. Its size alone is
        // kept, as the limit applies on either side.
        swing = std::max(swing, std::fabs(std::atan2(along.x, along.z) * kDegrees));
    }
    // The lower bound shows that the pushes were strong enough to test the limit; 42 leaves 2
    // degrees of give above the limit of 40.
    EXPECT_GT(swing, 30.0f) << "pushed against the swing limit";
    EXPECT_LT(swing, 42.0f);
    // The limits are -20 and 70: pushed hard both ways, the twist stays within them.
    EXPECT_GT(twistHigh, 50.0f);
    // 2 degrees of give beyond the limit are allowed here as well, and likewise at the low end.
    EXPECT_LT(twistHigh, 72.0f);
    EXPECT_LT(twistLow, -10.0f);
    EXPECT_GT(twistLow, -22.0f);
}
}
