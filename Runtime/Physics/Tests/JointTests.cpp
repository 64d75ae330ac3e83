// Joints: the D6 description a configurable joint gives the kit, its
// frames, bodies and break values, re-applying and re-creating live joints,
// and jointed bodies in the simulation.

#include <cmath>
#include <cstring>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/JointDesc.h"
#include "Platform/Physics3D/Scene.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

using namespace physics3d;

namespace
{
// The cast holds only for joints made by the fake kit, so this helper belongs in tests built on
// FakeKitTest. The joint must have a kit joint at the time of the call. The result refers to the
// joint's own description, so call again after anything that may re-create the joint, and copy it
// to compare before and after.
const D6JointDesc& KitDesc(const ConfigurableJoint& joint)
{
    return static_cast<const FakeJoint*>(joint.GetKitJoint())->Desc();
}

// No conversion happens here. The tests also pass a plain distance, as with the linear limit of
// 0.5, and the spring and damper keep their defaults.
SoftJointLimit Limit(float degrees, float bounciness = 0.0f)
{
    SoftJointLimit limit;
    limit.limit = degrees;
    limit.bounciness = bounciness;
    return limit;
}

// Its tests read back what the component hands to the fake kit, either as a description or as
// logged calls; nothing here is stepped.
class JointTest : public FakeKitTest
{
protected:
    // A joint on a body at the origin connected to a body at (0, 2, 0).
    ConfigurableJoint& ConnectedJoint()
    {
        // Only the joint is named, yet the object also ends up with a Rigidbody, which other tests
        // fetch from objects made the same way.
        GameObject& own = Create("own", {"ConfigurableJoint"});
        GameObject& other = Create("other", {"Rigidbody"});
        // The move has to come before the connection, because the connected anchor is worked out
        // from where both bodies stand at that moment.
        TransformOf(other).SetPosition(Vector3f(0, 2, 0));
        ConfigurableJoint& joint = Get<ConfigurableJoint>(own);
        joint.SetAnchor(Vector3f(0, 1, 0));
        // With the own anchor at (0, 1, 0) in the world and the other body at y = 2, the connected
        // anchor becomes (0, -1, 0).
        joint.SetConnectedBody(&Get<Rigidbody>(other));
        return joint;
    }
};

TEST_F(JointTest, SettingsMapOntoTheD6Description)
{
    ConfigurableJoint& joint = ConnectedJoint();
    // The Y motion is left untouched on purpose: the check for kD6MotionFree below then covers the
    // default.
    joint.SetXMotion(ConfigurableJoint::kLocked);
    joint.SetAngularXMotion(ConfigurableJoint::kLimited);
    joint.SetAngularYMotion(ConfigurableJoint::kLimited);
    joint.SetLinearLimit(Limit(0.5f, 0.25f));
    joint.SetLowAngularXLimit(Limit(30.0f, 0.1f)); // above the high limit: the two are exchanged
    joint.SetHighAngularXLimit(Limit(-45.0f, 0.2f));
    joint.SetAngularYLimit(Limit(90.0f)); // the most a swing may have while the other is free
    // Spring and damper pass straight through, while the infinite force limit must arrive as
    // kMaxFloat, the largest finite value.
    JointDrive drive;
    drive.mode = 3;
    drive.positionSpring = 10.0f;
    drive.positionDamper = 2.0f;
    drive.maximumForce = INFINITY;
    joint.SetXDrive(drive);
    // The number differs from the kit's own flags: the description must end up with kD6SlerpDrive
    // and no other bit.
    joint.SetRotationDriveMode(7);
    joint.SetProjectionMode(kJointProjectionPointDistance);
    joint.SetProjectionAngle(90.0f);
    // A unit quaternion, since 0.6 squared plus 0.8 squared is 1, so the exact comparison further
    // down is not upset by normalising.
    joint.SetTargetRotation(Quaternionf(0, 0.6f, 0, 0.8f));

    // Fetched after the last setter, so that it describes the joint with all the settings applied.
    const D6JointDesc& desc = KitDesc(joint);
    EXPECT_EQ(desc.xMotion, kD6MotionLocked);
    EXPECT_EQ(desc.yMotion, kD6MotionFree);
    EXPECT_EQ(desc.twistMotion, kD6MotionLimited);
    EXPECT_EQ(desc.swing1Motion, kD6MotionLimited);
    EXPECT_FLOAT_EQ(desc.linearLimit.value, 0.5f);
    EXPECT_FLOAT_EQ(desc.linearLimit.restitution, 0.25f);
    // The exchange moves whole limits, not just angles. The -45 degrees given as the high limit
    // become the low one, -0.785 radians, and bring their bounciness of 0.2 along; 30 degrees with
    // 0.1 end up on the high side.
    EXPECT_FLOAT_EQ(desc.twistLimit.low.value, -0.7853982f);
    EXPECT_FLOAT_EQ(desc.twistLimit.low.restitution, 0.2f);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.value, 0.5235988f);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.restitution, 0.1f);
    EXPECT_EQ(desc.swing1Limit.value, 1.5707964f) << "90 degrees is exactly pi / 2";
    EXPECT_EQ(desc.xDrive.driveType, 3u);
    EXPECT_FLOAT_EQ(desc.xDrive.spring, 10.0f);
    EXPECT_EQ(desc.xDrive.forceLimit, kMaxFloat);
    EXPECT_EQ(desc.flags, uint32_t(kD6SlerpDrive));
    EXPECT_EQ(desc.projectionMode, kJointProjectionPointDistance);
    // Compared exactly, like the swing limit: 90 degrees must not round to a float above pi / 2.
    EXPECT_EQ(desc.projectionAngle, 1.5707964f);
    EXPECT_EQ(desc.driveOrientation, Quat(0, 0.6f, 0, 0.8f));
    // The way back from a kit joint to its component.
    EXPECT_EQ(desc.userData, &joint);
}

TEST_F(JointTest, FramesAndTheAutoConfiguredAnchorComeFromBothBodies)
{
    ConfigurableJoint& joint = ConnectedJoint();
    const D6JointDesc& desc = KitDesc(joint);
    ExpectNear(Vec3(0, 1, 0), desc.localAnchor[0]);
    // The own anchor lies at (0, 1, 0) in the world. Seen from the connected body at (0, 2, 0),
    // that is 1 - 2 = -1 along Y.
    ExpectNear(Vec3(0, -1, 0), desc.localAnchor[1]);
    EXPECT_EQ(joint.GetConnectedAnchor(), Vector3f(0, -1, 0));
    ExpectNear(Vec3(1, 0, 0), desc.localAxis[0]);
    // The normal is at right angles to the axis; together they fix the joint's orientation on the
    // body.
    ExpectNear(Vec3(0, 1, 0), desc.localNormal[0]);
    // Setting the connected anchor has no lasting effect while it is auto-configured.
    joint.SetConnectedAnchor(Vector3f(5, 5, 5));
    EXPECT_EQ(joint.GetConnectedAnchor(), Vector3f(0, -1, 0));
    // Auto-configuration has to go off first. In the other order the new value would be replaced
    // by the computed one, as just shown.
    joint.SetAutoConfigureConnectedAnchor(false);
    joint.SetConnectedAnchor(Vector3f(5, 5, 5));
    ExpectNear(Vec3(5, 5, 5), KitDesc(joint).localAnchor[1]);
}

TEST_F(JointTest, WithoutAConnectedBodyTheWorldHoldsTheJoint)
{
    GameObject& gameObject = Create("hanging", {"ConfigurableJoint"});
    // The joint already exists when the body moves. Setting the anchor afterwards is what brings
    // the world end up to date with the new position.
    TransformOf(gameObject).SetPosition(Vector3f(3, 0, 0));
    ConfigurableJoint& joint = Get<ConfigurableJoint>(gameObject);
    joint.SetAnchor(Vector3f(0, 1, 0));
    const D6JointDesc& desc = KitDesc(joint);
    EXPECT_EQ(desc.actor[0], Get<Rigidbody>(gameObject).GetActor());
    // A null actor stands for the world, so the anchor at that end is a world position: (3, 0, 0)
    // + (0, 1, 0) = (3, 1, 0).
    EXPECT_EQ(desc.actor[1], nullptr);
    ExpectNear(Vec3(3, 1, 0), desc.localAnchor[1]);
}

TEST_F(JointTest, SwappedBodiesPutTheWorldFirstAndKeepLiveFramesWhenReapplied)
{
    GameObject& gameObject = Create("swapped", {"ConfigurableJoint"});
    TransformOf(gameObject).SetPosition(Vector3f(3, 0, 0));
    ConfigurableJoint& joint = Get<ConfigurableJoint>(gameObject);
    // The flag is set ahead of the connection because the exchange shows up when the joint is made
    // again.
    joint.SetSwapBodies(true);
    joint.SetAnchor(Vector3f(0, 1, 0));
    joint.SetConnectedBody(PPtr<Rigidbody>()); // re-creates with the bodies exchanged
    // A copy, not a reference: it is compared with the live description after the joint has been
    // applied again.
    const D6JointDesc first = KitDesc(joint);
    // Exchanged ends: the world is now index 0 with the anchor in world space, and the own body is
    // index 1 with the anchor in its local space.
    EXPECT_EQ(first.actor[0], nullptr);
    EXPECT_EQ(first.actor[1], Get<Rigidbody>(gameObject).GetActor());
    ExpectNear(Vec3(3, 1, 0), first.localAnchor[0]);
    ExpectNear(Vec3(0, 1, 0), first.localAnchor[1]);

    // Re-applying the live joint keeps the frames it reports: they are not exchanged again.
    joint.SetConnectedBody(PPtr<Rigidbody>());
    // If the exchange ran a second time on frames that are already exchanged, (3, 1, 0) and (0, 1,
    // 0) would trade places here.
    ExpectNear(first.localAnchor[0], KitDesc(joint).localAnchor[0]);
    ExpectNear(first.localAnchor[1], KitDesc(joint).localAnchor[1]);
    // A new anchor goes to the own body's end, which is the kit's second.
    joint.SetAnchor(Vector3f(0, 2, 0));
    ExpectNear(Vec3(0, 2, 0), KitDesc(joint).localAnchor[1]);
    // The world end follows the new anchor through auto-configuration: (3, 0, 0) + (0, 2, 0).
    ExpectNear(Vec3(3, 2, 0), KitDesc(joint).localAnchor[0]);
}

TEST_F(JointTest, ReapplyingALiveJointKeepsItsFramesUntilTheyAreSetAgain)
{
    ConfigurableJoint& joint = ConnectedJoint();
    const Joint* kitJoint = joint.GetKitJoint();
    // Moving the body makes kept and recomputed frames differ. Fresh ones would put the connected
    // anchor at -1 + 1 - 2 = -2, kept ones leave it at -1.
    TransformOf(joint.GetGameObject()).SetPosition(Vector3f(0, -1, 0));
    ClearCalls();
    joint.SetConnectedBody(joint.GetConnectedBody());
    EXPECT_EQ(joint.GetKitJoint(), kitJoint) << "same bodies: updated, not re-made";
    // One description load and the same pointer together show an update in place.
    EXPECT_EQ(CallsMatching("loadFromDesc").size(), 1u);
    ExpectNear(Vec3(0, -1, 0), KitDesc(joint).localAnchor[1]);
    // The value is the same as before, yet setting it computes the frames anew from the present
    // positions, which gives the -2.
    joint.SetAnchor(Vector3f(0, 1, 0));
    ExpectNear(Vec3(0, -2, 0), KitDesc(joint).localAnchor[1]);
}

TEST_F(JointTest, BreakValuesReachTheKitAndRefusedOnesAreExplained)
{
    ConfigurableJoint& joint = ConnectedJoint();
    // Joints start out unbreakable: both default break values reach the kit as the largest float.
    EXPECT_EQ(KitDesc(joint).maxForce, kMaxFloat);
    EXPECT_EQ(KitDesc(joint).maxTorque, kMaxFloat);
    // The fake puts the object's name in front of each logged call, so the expected lines need it.
    const std::string name = static_cast<FakeJoint*>(joint.GetKitJoint())->Name();
    ClearCalls();
    joint.SetBreakForce(100.0f);
    joint.SetBreakForce(INFINITY);
    // Both values go out on each change, force first and torque second. The torque was never set,
    // so it stays at kMaxFloat, printed as 3.40282e+38, and an infinite force is sent as that same
    // number.
    const std::vector<std::string> expected = {name + ".setBreakable(100, 3.40282e+38)",
                                               name + ".setBreakable(3.40282e+38, 3.40282e+38)"};
    EXPECT_EQ(CallsMatching("setBreakable"), expected);

    // A joint made with a break torque of 0 is refused by the kit, with a warning.
    GameObject& fragile = Create("fragile", {"ConfigurableJoint"});
    ConfigurableJoint& refused = Get<ConfigurableJoint>(fragile);
    // Deactivated first, so the torque is stored while there is no kit joint. Activation then
    // creates one from a description that already holds the 0.
    fragile.SetActive(false);
    refused.SetBreakTorque(0.0f);
    // Cleared here so that the warning found below must come from the activation.
    m_Log.Clear();
    fragile.SetActive(true);
    EXPECT_EQ(refused.GetKitJoint(), nullptr);
    EXPECT_TRUE(m_Log.Contains("ConfigurableJoint on 'fragile'"));
    // This one goes to the live joint of the first body and is reported under the property's name.
    // The log still holds the earlier warning, so the check looks for this text.
    joint.SetBreakTorque(NAN);
    EXPECT_TRUE(m_Log.Contains("breakTorque: the value is not a usable number"));
}

TEST_F(JointTest, SelfConnectionIsUndoneAndDeactivationReleasesTheKitJoint)
{
    GameObject& gameObject = Create("self", {"ConfigurableJoint"});
    ConfigurableJoint& joint = Get<ConfigurableJoint>(gameObject);
    // The joint that came with the component is given up as well, not kept in its old form.
    joint.SetConnectedBody(&Get<Rigidbody>(gameObject));
    EXPECT_EQ(joint.GetKitJoint(), nullptr) << "a body joined to itself is refused";
    // The refusal leaves the bad reference stored; this call is what clears it.
    joint.CheckConsistency();
    EXPECT_TRUE(joint.GetConnectedBody().IsNull());

    // Connecting to the world gives the joint valid bodies again, so a kit joint is made.
    joint.SetConnectedBody(PPtr<Rigidbody>());
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    gameObject.SetActive(false);
    EXPECT_EQ(joint.GetKitJoint(), nullptr);
    // Counted in the scene too, because a cleared pointer alone would not show that the kit joint
    // was released.
    EXPECT_EQ(GetPhysicsScene()->getNbJoints(), 0u);
    gameObject.SetActive(true);
    EXPECT_NE(joint.GetKitJoint(), nullptr);
}

TEST_F(JointTest, TargetPositionAloneIsSentAndBrokenJointsAreLeftOrReplaced)
{
    ConfigurableJoint& joint = ConnectedJoint();
    const std::string name = static_cast<FakeJoint*>(joint.GetKitJoint())->Name();
    ClearCalls();
    joint.SetTargetPosition(Vector3f(1, 2, 3));
    const std::vector<std::string> expected = {name + ".setDrivePosition((1, 2, 3))"};
    // The whole log is compared, not a filtered part, which shows that no full description was
    // loaded along with the target.
    EXPECT_EQ(FakeSDK().Log().Calls(), expected);

    // Nothing is simulated here, so the broken state is set by hand.
    static_cast<FakeJoint*>(joint.GetKitJoint())->SetStateForTest(kJointBroken);
    ClearCalls();
    // The setting is still stored in the component. It reaches the kit with the next joint, which
    // is checked at the end of this test.
    joint.SetXMotion(ConfigurableJoint::kLocked);
    EXPECT_TRUE(FakeSDK().Log().Calls().empty()) << "a broken joint is left alone";
    // An explicit creation is the way out of the broken state: it releases the old kit joint and
    // makes another.
    joint.Create();
    EXPECT_EQ(CallsMatching("releaseJoint").size(), 1u);
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    EXPECT_EQ(joint.GetKitJoint()->getState(), kJointSimulating);
    EXPECT_EQ(KitDesc(joint).xMotion, kD6MotionLocked);
}

TEST_F(JointTest, WorldSpaceAxesAreNotRotatedWithTheBody)
{
    GameObject& gameObject = Create("turned", {"ConfigurableJoint"});
    // A quarter turn about Z takes the body's X axis to the world's Y. There is no connected body,
    // so index 1 is the world's end.
    TransformOf(gameObject).SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 3.1415927f * 0.5f));
    ConfigurableJoint& joint = Get<ConfigurableJoint>(gameObject);
    joint.SetConfiguredInWorldSpace(false); // re-made: fresh frames of the turned body
    ExpectNear(Vec3(0, 1, 0), KitDesc(joint).localAxis[1]); // the X axis turned onto Y
    // The same axis setting now counts as a world direction, so the world's end holds it unturned
    // and the body's end holds it turned back by 90 degrees.
    joint.SetConfiguredInWorldSpace(true);
    ExpectNear(Vec3(1, 0, 0), KitDesc(joint).localAxis[1]);
    ExpectNear(Vec3(0, -1, 0), KitDesc(joint).localAxis[0]); // the world X seen from the turned body
}

TEST_F(JointTest, StoredJointsRoundTripAndBadValuesAreReplaced)
{
    ConfigurableJoint& joint = ConnectedJoint();
    joint.SetAngularZLimit(Limit(20.0f));
    joint.SetBreakForce(55.0f);
    joint.SetSwapBodies(true);
    // Written after the setters, with values unlike the defaults, so that a field left out of the
    // stored form would show up in the copy.
    std::vector<uint8_t> stored = WriteObject(joint);
    GameObject& copyObject = Create("copy", {"ConfigurableJoint"});
    ConfigurableJoint& copy = Get<ConfigurableJoint>(copyObject);
    ReadObject(copy, stored);
    EXPECT_FLOAT_EQ(copy.GetAngularZLimit().limit, 20.0f);
    EXPECT_FLOAT_EQ(copy.GetBreakForce(), 55.0f);
    EXPECT_TRUE(copy.GetSwapBodies());
    EXPECT_EQ(copy.GetAnchor(), Vector3f(0, 1, 0));
    // The connected body is stored as a reference: the copy points at the same Rigidbody and does
    // not get one of its own.
    EXPECT_EQ(copy.GetConnectedBody(), joint.GetConnectedBody());

    // The break force sits 12 bytes from the end: force, torque, collision flag and padding.
    const float bad = NAN;
    // Four bytes each for force and torque, one for the flag and three of padding make the 12. A
    // field stored after the break force would shift this offset.
    std::memcpy(&stored[stored.size() - 12], &bad, 4);
    ReadObject(copy, stored);
    // An unusable stored value turns into infinity, so the joint comes back unbreakable instead of
    // carrying the nan along.
    EXPECT_EQ(copy.GetBreakForce(), INFINITY);
    EXPECT_TRUE(m_Log.Contains("a stored break value is nan"));
}

// ---- jointed bodies in the simulation ----

class JointSimulationTest : public BulletKitTest
{
};

TEST_F(JointSimulationTest, ChainOfTwentyBodiesStaysConnectedAndSettles)
{
    constexpr int kLinks = 20;
    constexpr float kSpacing = 0.5f;
    std::vector<GameObject*> links;
    for (int i = 0; i < kLinks; ++i)
    {
        GameObject& link = Create("link", {"Rigidbody", "BoxCollider", "ConfigurableJoint"});
        // Laid out sideways so that gravity swings the chain down.
        TransformOf(link).SetPosition(Vector3f(kSpacing * float(i + 1), 10, 0));
        // Boxes of 0.2 at a spacing of 0.5 leave gaps of 0.3 along the straight chain, so the
        // joints and not contacts keep the links apart.
        Get<BoxCollider>(link).SetSize(Vector3f(0.2f, 0.2f, 0.2f));
        // Some air drag, so the swing dies down.
        Get<Rigidbody>(link).SetDrag(0.5f);
        Get<Rigidbody>(link).SetAngularDrag(0.5f);
        ConfigurableJoint& joint = Get<ConfigurableJoint>(link);
        // Set after the move. The anchor falls on the previous link's centre: link 0 at x = 0.5 is
        // held at x = 0, link 1 at x = 1 is held at x = 0.5.
        joint.SetAnchor(Vector3f(-kSpacing, 0, 0));
        // Only the linear motions are locked; the links must be able to turn about their anchors
        // for the chain to swing.
        joint.SetXMotion(ConfigurableJoint::kLocked);
        joint.SetYMotion(ConfigurableJoint::kLocked);
        joint.SetZMotion(ConfigurableJoint::kLocked);
        // The first link gets no connected body and so hangs from the world at (0, 10, 0).
        if (!links.empty())
            joint.SetConnectedBody(&Get<Rigidbody>(*links.back()));
        links.push_back(&link);
    }
    Step(1000);
    // Starts at the world's hold point, so the first link is measured in the same way as the
    // others.
    Vector3f previous(0, 10, 0);
    for (GameObject* link : links)
    {
        Vector3f position = TransformOf(*link).GetPosition();
        // Locked joints give a little under the weight of the links below them.
        EXPECT_NEAR(Magnitude(position - previous), kSpacing, kSpacing * 0.1f);
        EXPECT_LT(Magnitude(Get<Rigidbody>(*link).GetVelocity()), 0.3f) << "settled";
        previous = position;
    }
    // Twenty links of 0.5 reach down 10, from y = 10 to about 0. Spacing alone would also pass for
    // a chain still swinging sideways.
    EXPECT_NEAR(TransformOf(*links.back()).GetPosition().y, 10.0f - kSpacing * kLinks, 0.5f) << "hangs straight";
}

TEST_F(JointSimulationTest, JointOverItsBreakForceBreaksAndTheBodyFalls)
{
    GameObject& weight = Create("weight", {"Rigidbody", "BoxCollider", "MessageRecorder"});
    TransformOf(weight).SetPosition(Vector3f(0, 5, 0));
    // Made where the body is: the world end holds it there.
    ConfigurableJoint& joint = *static_cast<ConfigurableJoint*>(AddComponentByName(weight, "ConfigurableJoint", nullptr));
    // Breaking destroys the component, so the reference is not to be used after that. The ID can
    // still be looked up, and yields null once the object is gone.
    const int jointID = joint.GetInstanceID();
    joint.SetXMotion(ConfigurableJoint::kLocked);
    joint.SetYMotion(ConfigurableJoint::kLocked);
    joint.SetZMotion(ConfigurableJoint::kLocked);
    Step(10);
    EXPECT_NEAR(TransformOf(weight).GetPosition().y, 5.0f, 0.01f) << "held";
    // Holding the body at rest takes its full weight, twice this limit, so gravity alone breaks
    // the joint.
    joint.SetBreakForce(Get<Rigidbody>(weight).GetMass() * 9.81f * 0.5f); // half its weight
    Step(10);
    // The whole list is compared: the break must be reported exactly once, with no other message.
    EXPECT_EQ(Get<MessageRecorder>(weight).Names(), std::vector<std::string>{"OnJointBreak"});
    EXPECT_GT(MessageRecorder::Received()[0].value, 0.0f);
    EXPECT_EQ(Object::IDToPointer(jointID), nullptr);
    Step(10);
    EXPECT_LT(TransformOf(weight).GetPosition().y, 4.5f);
}

TEST_F(JointSimulationTest, SoftLimitsAndDrivesHoldTheBody)
{
    // Two bodies hung from the world, free to drop along Y: one caught by a
    // linear limit of 0.5, one held up by a position drive towards the anchor.
    GameObject& limited = Create("limited", {"Rigidbody", "BoxCollider"});
    GameObject& driven = Create("driven", {"Rigidbody", "BoxCollider"});
    TransformOf(limited).SetPosition(Vector3f(-3, 5, 0));
    TransformOf(driven).SetPosition(Vector3f(3, 5, 0));
    ConfigurableJoint& limit = *static_cast<ConfigurableJoint*>(AddComponentByName(limited, "ConfigurableJoint", nullptr));
    ConfigurableJoint& drive = *static_cast<ConfigurableJoint*>(AddComponentByName(driven, "ConfigurableJoint", nullptr));
    // Everything except the motion along Y is locked, so each body can only rise or sink and its
    // height tells the whole result.
    for (ConfigurableJoint* joint : {&limit, &drive})
    {
        joint->SetXMotion(ConfigurableJoint::kLocked);
        joint->SetZMotion(ConfigurableJoint::kLocked);
        joint->SetAngularXMotion(ConfigurableJoint::kLocked);
        joint->SetAngularYMotion(ConfigurableJoint::kLocked);
        joint->SetAngularZMotion(ConfigurableJoint::kLocked);
    }
    SoftJointLimit reach;
    reach.limit = 0.5f;
    // The distance takes effect through the limited Y motion set next; a free axis would ignore
    // it.
    limit.SetLinearLimit(reach);
    limit.SetYMotion(ConfigurableJoint::kLimited);
    JointDrive spring;
    spring.mode = 1; // towards the target position
    spring.positionSpring = 1000.0f;
    spring.positionDamper = 100.0f;
    // The Y motion of this joint stays free, so the drive alone carries the weight. No target
    // position is set, which leaves the anchor as the place it pulls towards.
    drive.SetYDrive(spring);
    Step(100);
    // Starting at 5 with a reach of 0.5, the body stops at 4.5.
    EXPECT_NEAR(TransformOf(limited).GetPosition().y, 4.5f, 0.05f);
    // Held near the anchor: the kit limits a drive's stiffness to what its step keeps stable.
    EXPECT_NEAR(TransformOf(driven).GetPosition().y, 5.0f, 0.1f);
    EXPECT_LT(Magnitude(Get<Rigidbody>(driven).GetVelocity()), 0.05f);
}

TEST_F(JointSimulationTest, ASoftLinearLimitLetsTheBodyPastItOnItsSpring)
{
    // Hung from the world, free along Y within 0.5; past that a spring of 100 (damper 20) holds the
    // body's weight, so it rests mg / k = 0.0981 below the limit: at 5 - 0.5 - 0.0981.
    GameObject& hung = Create("hung", {"Rigidbody", "BoxCollider"});
    TransformOf(hung).SetPosition(Vector3f(0, 5, 0));
    ConfigurableJoint& joint = *static_cast<ConfigurableJoint*>(AddComponentByName(hung, "ConfigurableJoint", nullptr));
    joint.SetXMotion(ConfigurableJoint::kLocked);
    joint.SetZMotion(ConfigurableJoint::kLocked);
    joint.SetAngularXMotion(ConfigurableJoint::kLocked);
    joint.SetAngularYMotion(ConfigurableJoint::kLocked);
    joint.SetAngularZMotion(ConfigurableJoint::kLocked);
    SoftJointLimit soft;
    soft.limit = 0.5f;
    soft.spring = 100.0f;
    // For the mass of 1 used here, 20 is twice the square root of 100 times 1, the critical
    // damping, so the body settles without swinging on the spring.
    soft.damper = 20.0f;
    joint.SetLinearLimit(soft);
    joint.SetYMotion(ConfigurableJoint::kLimited);
    Step(10);
    // Checked early, while the body is still dropping: a spring acting from the anchor instead of
    // from the limit would slow it before it got there.
    EXPECT_LT(TransformOf(hung).GetPosition().y, 4.95f) << "free inside the limit";
    Step(300);
    // This comes to 4.4019. A hard limit would stop at 4.5, well outside the tolerance of 0.01.
    EXPECT_NEAR(TransformOf(hung).GetPosition().y, 5.0f - 0.5f - 9.81f / 100.0f, 0.01f);
    EXPECT_LT(Magnitude(Get<Rigidbody>(hung).GetVelocity()), 0.05f);
}
}
