// The recording stand-in logs every call with its arguments in order and
// delivers the reports a test queued at the next fetch.

#include <gtest/gtest.h>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "TestSupport/Physics3D/ByteStream.h"

using namespace physics3d;

namespace
{
// One object takes all three kinds of report into a single list, so the order between the kinds
// can be checked too.
struct Recorder : UserTriggerReport, UserContactReport, UserNotify
{
    void onTrigger(Shape&, Shape&, uint32_t status) override { log.push_back("trigger " + std::to_string(status)); }
    void onContactNotify(ContactPair&, uint32_t events) override { log.push_back("contact " + std::to_string(events)); }
    bool onJointBreak(float force, Joint&) override
    {
        log.push_back("break " + FormatArg(force));
        // True asks the scene to release the broken joint.
        return true;
    }
    void onWake(Actor**, uint32_t) override {}
    void onSleep(Actor**, uint32_t) override {}
    std::vector<std::string> log;
};

TEST(FakePhysics, LogsCallsWithTheirArgumentsInOrder)
{
    PhysicsSDK* sdk = FakePhysicsSDK::Create(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
    FakePhysicsSDK& fake = *FakePhysicsSDK::Last();
    // Drops anything logged during creation, so the expected list starts with the calls below.
    fake.Log().Clear();
    sdk->setParameter(kSkinWidth, 0.01f);
    Scene* scene = sdk->createScene(SceneDesc());
    scene->setGravity(Vec3(0, -9.81f, 0));
    BodyDesc body;
    ActorDesc desc;
    desc.body = &body;
    Actor* actor = scene->createActor(desc);
    actor->addForce(Vec3(1, 2, 3), kImpulse, true);
    actor->raiseBodyFlag(kBodyKinematic);
    scene->simulate(0.02f);
    scene->fetchResults(kRigidBodyFinished, true);

    // Enum values and flags appear as numbers, and bools as words. Scene and actor draw their
    // numbers from one counter, hence scene1 and actor2.
    const std::vector<std::string> expected = {
        "sdk.setParameter(1, 0.01)",      "sdk.createScene()",
        "scene1.setGravity((0, -9.81, 0))", "scene1.createActor(dynamic)",
        "actor2.addForce((1, 2, 3), 1, true)", "actor2.raiseBodyFlag(128)",
        "scene1.simulate(0.02)",          "scene1.fetchResults(1, true)",
    };
    // Compares the full list, so an extra, missing or reordered call fails the test.
    EXPECT_EQ(fake.Log().Calls(), expected);
    // Read after the comparison, so the read cannot affect the expected list.
    EXPECT_TRUE(actor->readBodyFlag(kBodyKinematic));
    sdk->release();
}

TEST(FakePhysics, DeliversQueuedReportsAtTheNextFetchOnly)
{
    PhysicsSDK* sdk = FakePhysicsSDK::Create(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
    FakeScene& scene = static_cast<FakeScene&>(*sdk->createScene(SceneDesc()));
    Recorder recorder;
    scene.setUserTriggerReport(&recorder);
    scene.setUserContactReport(&recorder);
    scene.setUserNotify(&recorder);
    BodyDesc body;
    SphereShapeDesc sphere;
    ActorDesc desc;
    desc.body = &body;
    // The description holds a pointer to the sphere, which must stay alive while actors are made
    // from it. Both actors come from this one description.
    desc.shapes.push_back(&sphere);
    Actor* a = scene.createActor(desc);
    Actor* b = scene.createActor(desc);
    D6JointDesc joint;
    joint.actor[0] = a;
    joint.actor[1] = b;
    joint.localAxis[0] = joint.localAxis[1] = Vec3(1, 0, 0);
    Joint* live = scene.createJoint(joint);
    ASSERT_NE(live, nullptr);

    // Queued in the reverse of the delivery order, which shows that the order below comes from
    // fetchResults and not from the queueing.
    scene.QueueJointBreak(*live, 42.0f);
    scene.QueueContact(ContactPair(), kNotifyOnStartTouch | kNotifyOnTouch);
    scene.QueueTrigger(*a->getShapes()[0], *b->getShapes()[0], kTriggerOnEnter);
    // Queueing alone must not call the report.
    EXPECT_TRUE(recorder.log.empty());
    scene.fetchResults(kRigidBodyFinished, true);
    // The 10 is the two contact flags combined into one number.
    const std::vector<std::string> expected = {"trigger 1", "contact 10", "break 42"};
    EXPECT_EQ(recorder.log, expected);
    EXPECT_EQ(scene.getNbJoints(), 0u) << "released because the report asked for it";
    // The first fetch emptied the queues, so this one adds nothing and the count stays at 3.
    scene.fetchResults(kRigidBodyFinished, true);
    EXPECT_EQ(recorder.log.size(), 3u);
    // The scene still points at the recorder, so the SDK is released while the recorder is in
    // scope.
    sdk->release();
}

TEST(FakePhysics, RecordsCookingMeshesAndHingeOperations)
{
    Cooking* cooking = FakeCooking::Create(nullptr, nullptr);
    FakeCooking& fakeCooking = *FakeCooking::Last();
    const float points[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Wound as 0, 2, 1 so that the flip asked for below gives 0, 1, 2, which tells the cooked
    // order apart from the given one.
    const uint16_t indices[3] = {0, 2, 1};
    TriangleMeshDesc mesh;
    mesh.numVertices = 3;
    mesh.numTriangles = 1;
    mesh.triangleStrideBytes = 6;
    mesh.points = points;
    mesh.triangles = indices;
    mesh.flags = kMesh16BitIndices | kMeshFlipNormals;
    ByteStream stream;
    ASSERT_TRUE(cooking->cookTriangleMesh(mesh, stream));
    // Fields not set above appear with their default values, so a changed default fails here as
    // well.
    EXPECT_EQ(fakeCooking.Calls(),
              std::vector<std::string>{"cookTriangleMesh(3, 1, 12, 6, 3, 0, false, 255, 0, false, 0.001)"});
    // The cooker remembers the indices as they were passed in, before the flip, widened from 16 to
    // 32 bits.
    EXPECT_EQ(fakeCooking.LastIndices(), (std::vector<uint32_t>{0, 2, 1}));

    PhysicsSDK* sdk = FakePhysicsSDK::Create(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
    FakePhysicsSDK& fake = *FakePhysicsSDK::Last();
    FakeTriangleMesh* made = static_cast<FakeTriangleMesh*>(sdk->createTriangleMesh(stream));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Data().indices, (std::vector<uint32_t>{0, 1, 2})) << "cooked with the winding flipped";

    Scene* scene = sdk->createScene(SceneDesc());
    BodyDesc body;
    BoxShapeDesc box;
    ActorDesc desc;
    desc.body = &body;
    desc.shapes.push_back(&box);
    RevoluteJointDesc hinge;
    // Only the first actor is set, so the hinge ties it to the world.
    hinge.actor[0] = scene->createActor(desc);
    hinge.localAxis[0] = hinge.localAxis[1] = Vec3(1, 0, 0);
    Joint* joint = scene->createJoint(hinge);
    ASSERT_NE(joint, nullptr);
    // Leaves just the hinge calls in the log. The names given so far stay, which is why the joint
    // is still joint5 below.
    fake.Log().Clear();
    MotorDesc motor;
    motor.velTarget = 1.5f;
    motor.maxForce = 2.0f;
    joint->setMotor(motor);
    joint->setFlags(kRevoluteMotorEnabled | kRevoluteLimitEnabled);
    JointLimitPairDesc limits;
    limits.low = {-0.5f, 0.25f, 0.5f};
    limits.high = {0.5f, 0.0f, 1.0f};
    joint->setLimits(limits);
    // Sets the angle that getAngle returns. This call leaves no line in the log, while getAngle
    // does.
    static_cast<FakeJoint*>(joint)->SetAngleForTest(0.75f);
    EXPECT_EQ(joint->getAngle(), 0.75f);
    // The 3 is the motor and limit flags combined. The limits are written as the three low values
    // followed by the three high ones.
    const std::vector<std::string> expected = {
        "joint5.setMotor(1.5, 2, false)",
        "joint5.setFlags(3)",
        "joint5.setLimits(-0.5, 0.25, 0.5, 0.5, 0, 1)",
        "joint5.getAngle()",
    };
    EXPECT_EQ(fake.Log().Calls(), expected);
    sdk->release();
    cooking->release();
    // Releasing the cooker also clears the pointer that Last returns, so no stale cooker is left
    // for a later test.
    EXPECT_EQ(FakeCooking::Last(), nullptr);
}
}
