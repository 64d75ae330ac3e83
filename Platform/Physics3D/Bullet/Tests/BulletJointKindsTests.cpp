// Hinge and distance joints on Bullet: a hinge motor reaches its velocity
// within its force, a free-spinning motor never brakes, hinge limits hold
// the angle, and a distance joint keeps its range, hard or by its spring.

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/SceneDesc.h"

using namespace physics3d;

namespace
{
// Each test hangs boxes on joints held by the world and steps the scene by hand, so expected
// values follow from the step count at 0.02 s a step. The SDK's release takes the scene, the
// bodies and the joints with it.
class BulletJointKinds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sdk = CreateBulletPhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        SceneDesc desc;
        desc.gravity = Vec3(0, -10, 0);
        scene = sdk->createScene(desc);
    }
    void TearDown() override { sdk->release(); }

    Actor* Box(const Vec3& position)
    {
        // The descriptions are linked by pointers to locals, so all of them have to live until
        // createActor returns.
        BodyDesc body;
        BoxShapeDesc box;
        box.dimensions = Vec3(0.5f, 0.5f, 0.5f);
        ActorDesc desc;
        desc.body = &body;
        desc.globalPose.t = position;
        desc.shapes.push_back(&box);
        return scene->createActor(desc);
    }

    // A hinge about x through the body's centre, held by the world.
    RevoluteJointDesc Hinge(Actor* body)
    {
        RevoluteJointDesc desc;
        desc.actor[0] = body;
        desc.localAxis[0] = desc.localAxis[1] = Vec3(1, 0, 0);
        desc.localNormal[0] = desc.localNormal[1] = Vec3(0, 1, 0);
        // No second actor is set, so the second anchor is a point in the world. Placing it at the
        // body's current position means the joint starts with no error to pull out.
        desc.localAnchor[1] = body->getGlobalPosition();
        return desc;
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(0.02f);
            scene->fetchResults(kRigidBodyFinished, true);
        }
    }

    PhysicsSDK* sdk = nullptr;
    Scene* scene = nullptr;
};

TEST_F(BulletJointKinds, HingeMotorReachesItsVelocityWithinItsForce)
{
    // The two hinges differ only in their maximum force, so any difference in speed comes from
    // that limit.
    Actor* strong = Box(Vec3(0, 5, 0));
    Actor* weak = Box(Vec3(5, 5, 0));
    RevoluteJointDesc strongDesc = Hinge(strong);
    strongDesc.flags = kRevoluteMotorEnabled;
    strongDesc.motor.velTarget = 2.0f;
    strongDesc.motor.maxForce = 100.0f;
    RevoluteJointDesc weakDesc = Hinge(weak);
    weakDesc.flags = kRevoluteMotorEnabled;
    weakDesc.motor.velTarget = 2.0f;
    weakDesc.motor.maxForce = 0.01f;
    Joint* strongJoint = scene->createJoint(strongDesc);
    Joint* weakJoint = scene->createJoint(weakDesc);
    ASSERT_NE(strongJoint, nullptr);
    ASSERT_NE(weakJoint, nullptr);
    Step(25);
    // Only the size is compared here; the sense of rotation is checked further down through the
    // joint's own angle and velocity.
    EXPECT_NEAR(std::fabs(strong->getAngularVelocity().x), 2.0f, 0.05f);
    EXPECT_NEAR(strong->getAngularVelocity().y, 0.0f, 1e-3f) << "turns about its axis only";
    EXPECT_NEAR(strong->getGlobalPosition().y, 5.0f, 0.01f) << "the hinge holds it up";
    EXPECT_LT(std::fabs(weak->getAngularVelocity().x), 0.2f) << "a weak motor accelerates slowly";
    // The angle advances with the motor, in the motor's sense.
    const float before = strongJoint->getAngle();
    Step(5);
    float advance = strongJoint->getAngle() - before;
    // Five steps of 0.02 s at 2 rad/s turn the hinge by 0.2. The angle is then still near 1.2 rad,
    // well short of half a turn, so the difference cannot be spoilt by wrapping.
    EXPECT_NEAR(advance, 2.0f * 0.1f, 0.03f);
    EXPECT_NEAR(strongJoint->getVelocity(), 2.0f, 0.05f);
}

TEST_F(BulletJointKinds, FreeSpinningMotorNeverBrakes)
{
    Actor* free = Box(Vec3(0, 5, 0));
    Actor* braked = Box(Vec3(5, 5, 0));
    for (Actor* body : {free, braked})
    {
        RevoluteJointDesc desc = Hinge(body);
        desc.flags = kRevoluteMotorEnabled;
        desc.motor.velTarget = 1.0f;
        desc.motor.maxForce = 1000.0f;
        // The one difference between the two hinges: both bodies start at 5 rad/s, above the
        // motor's target of 1, and only the one without free spin may be slowed to it.
        desc.motor.freeSpin = body == free;
        ASSERT_NE(scene->createJoint(desc), nullptr);
        body->setAngularVelocity(Vec3(5, 0, 0));
    }
    Step(10);
    EXPECT_NEAR(std::fabs(free->getAngularVelocity().x), 5.0f, 0.1f);
    EXPECT_NEAR(std::fabs(braked->getAngularVelocity().x), 1.0f, 0.1f);
}

TEST_F(BulletJointKinds, HingeLimitsHoldTheAngle)
{
    Actor* body = Box(Vec3(0, 5, 0));
    RevoluteJointDesc desc = Hinge(body);
    desc.flags = kRevoluteLimitEnabled | kRevoluteMotorEnabled;
    desc.limit.low.value = -0.5f;
    desc.limit.high.value = 0.5f;
    desc.motor.velTarget = 3.0f;
    desc.motor.maxForce = 20.0f;
    Joint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    // Two seconds at 3 rad/s would be about 6 rad, so an angle near 0.5 shows the limit holding
    // against a motor that still pushes.
    Step(100);
    EXPECT_NEAR(std::fabs(joint->getAngle()), 0.5f, 0.05f) << "pushed against a limit";

    // A limit range of a whole turn leaves the hinge free.
    JointLimitPairDesc wide;
    wide.low.value = -6.2831855f;
    wide.high.value = 6.2831855f;
    // The limits change on the live joint while its motor stays on, so the body held at 0.5 rad
    // has to start turning again and reach the motor's 3 rad/s.
    joint->setLimits(wide);
    Step(100);
    EXPECT_NEAR(std::fabs(body->getAngularVelocity().x), 3.0f, 0.1f);
}

TEST_F(BulletJointKinds, DistanceJointKeepsItsRange)
{
    Actor* hard = Box(Vec3(0, 9, 0));
    Actor* springy = Box(Vec3(5, 9, 0));
    Actor* pushed = Box(Vec3(10, 9.8f, 0));
    for (Actor* body : {hard, springy, pushed})
    {
        DistanceJointDesc desc;
        desc.actor[0] = body;
        desc.localAxis[0] = desc.localAxis[1] = Vec3(1, 0, 0);
        desc.localNormal[0] = desc.localNormal[1] = Vec3(0, 1, 0);
        // The world anchor is straight above the body at height 10, so each body moves along a
        // vertical line and its distance is simply 10 - y.
        desc.localAnchor[1] = Vec3(body->getGlobalPosition().x, 10, 0);
        desc.minDistance = 1.0f;
        desc.maxDistance = 2.0f;
        desc.flags = kDistanceMinEnabled | kDistanceMaxEnabled;
        // Only this body gets the spring; the other two have the hard range from 1 to 2.
        if (body == springy)
        {
            desc.flags |= kDistanceSpringEnabled;
            desc.spring.spring = 1000.0f;
            desc.spring.damper = 20.0f;
        }
        ASSERT_NE(scene->createJoint(desc), nullptr);
    }
    // The pushed body starts too near and is held from below by nothing but
    // the joint: it is pushed out to the minimum, then falls to the maximum.
    pushed->setLinearVelocity(Vec3(0, 3, 0));
    Step(5);
    // The body starts 0.2 from its anchor with an upward speed of 3. Free flight would bring it to
    // about 10.04 in five steps, so not being above 9.8 shows that the minimum distance acts.
    EXPECT_LE(pushed->getGlobalPosition().y, 9.8f);
    // Three seconds, enough for the one unit of fall to the maximum and for the damper to calm the
    // spring.
    Step(150);
    // The anchor's height of 10 less the maximum distance of 2.
    EXPECT_NEAR(hard->getGlobalPosition().y, 8.0f, 0.02f) << "hangs at the maximum";
    // The stretch is weight over stiffness, 10 / 1000 = 0.01 below the hard stop.
    EXPECT_NEAR(springy->getGlobalPosition().y, 8.0f - 10.0f / 1000.0f, 0.02f) << "the spring gives a little";
    EXPECT_NEAR(pushed->getGlobalPosition().y, 8.0f, 0.02f);
}
}
