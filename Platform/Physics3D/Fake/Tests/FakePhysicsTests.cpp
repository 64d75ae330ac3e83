// The recording stand-in logs every call with its arguments in order and
// delivers the reports a test queued at the next fetch.

#include <gtest/gtest.h>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/SceneDesc.h"

using namespace physics3d;

namespace
{
struct Recorder : UserTriggerReport, UserContactReport, UserNotify
{
    void onTrigger(Shape&, Shape&, uint32_t status) override { log.push_back("trigger " + std::to_string(status)); }
    void onContactNotify(ContactPair&, uint32_t events) override { log.push_back("contact " + std::to_string(events)); }
    bool onJointBreak(float force, Joint&) override
    {
        log.push_back("break " + FormatArg(force));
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

    const std::vector<std::string> expected = {
        "sdk.setParameter(1, 0.01)",      "sdk.createScene()",
        "scene1.setGravity((0, -9.81, 0))", "scene1.createActor(dynamic)",
        "actor2.addForce((1, 2, 3), 1, true)", "actor2.raiseBodyFlag(128)",
        "scene1.simulate(0.02)",          "scene1.fetchResults(1, true)",
    };
    EXPECT_EQ(fake.Log().Calls(), expected);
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
    desc.shapes.push_back(&sphere);
    Actor* a = scene.createActor(desc);
    Actor* b = scene.createActor(desc);
    D6JointDesc joint;
    joint.actor[0] = a;
    joint.actor[1] = b;
    joint.localAxis[0] = joint.localAxis[1] = Vec3(1, 0, 0);
    Joint* live = scene.createJoint(joint);
    ASSERT_NE(live, nullptr);

    scene.QueueJointBreak(*live, 42.0f);
    scene.QueueContact(ContactPair(), kNotifyOnStartTouch | kNotifyOnTouch);
    scene.QueueTrigger(*a->getShapes()[0], *b->getShapes()[0], kTriggerOnEnter);
    EXPECT_TRUE(recorder.log.empty());
    scene.fetchResults(kRigidBodyFinished, true);
    const std::vector<std::string> expected = {"trigger 1", "contact 10", "break 42"};
    EXPECT_EQ(recorder.log, expected);
    EXPECT_EQ(scene.getNbJoints(), 0u) << "released because the report asked for it";
    scene.fetchResults(kRigidBodyFinished, true);
    EXPECT_EQ(recorder.log.size(), 3u);
    sdk->release();
}
}
