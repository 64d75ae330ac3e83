// Rules every backend of the physics kit keeps alike: descriptions refused,
// materials by index, filtering tables, and state read back as it was set.

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "Platform/Physics3D/Shape.h"

using namespace physics3d;

namespace
{
// A backend as a test parameter; the name becomes part of each test's name and is limited to
// letters and digits.
struct Backend
{
    const char* name;
    PhysicsSDKFactory factory;
};

class KitConformance : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        sdk = GetParam().factory(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        ASSERT_NE(sdk, nullptr);
        SceneDesc desc;
        desc.gravity = Vec3(0, -9.81f, 0);
        scene = sdk->createScene(desc);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, when there may be no
        // SDK to release.
        if (sdk)
            sdk->release();
    }

    // A dynamic box with sides of 1, since dimensions are half extents. The descriptions are
    // locals and have to last until createActor returns.
    Actor* MakeBody(const Vec3& position)
    {
        BodyDesc body;
        BoxShapeDesc box;
        box.dimensions = Vec3(0.5f, 0.5f, 0.5f);
        ActorDesc desc;
        desc.body = &body;
        desc.globalPose.t = position;
        desc.shapes.push_back(&box);
        return scene->createActor(desc);
    }

    // The starting point that the cases below spoil: unit axes with a normal at right angles to
    // each, in both actors' frames, and the rest at its defaults. A null actor stands for the
    // world.
    D6JointDesc ValidJoint(Actor* a, Actor* b)
    {
        D6JointDesc desc;
        desc.actor[0] = a;
        desc.actor[1] = b;
        desc.localAxis[0] = desc.localAxis[1] = Vec3(1, 0, 0);
        desc.localNormal[0] = desc.localNormal[1] = Vec3(0, 1, 0);
        return desc;
    }

    PhysicsSDK* sdk = nullptr;
    Scene* scene = nullptr;
};

TEST_P(KitConformance, RefusesInvalidJointDescriptions)
{
    Actor* a = MakeBody(Vec3(0, 0, 0));
    Actor* b = MakeBody(Vec3(2, 0, 0));
    BoxShapeDesc groundBox;
    groundBox.dimensions = Vec3(5, 0.5f, 5);
    ActorDesc groundDesc;
    // No body is set, so this actor is static, as one of the cases needs.
    groundDesc.shapes.push_back(&groundBox);
    Actor* ground = scene->createActor(groundDesc);
    ASSERT_NE(ground, nullptr);

    struct Case
    {
        const char* what;
        // Lambdas without captures convert to this pointer type, which is why the actors come in
        // as arguments.
        void (*change)(D6JointDesc&, Actor* a, Actor* b, Actor* ground);
    };
    const Case cases[] = {
        {"same actor twice", [](D6JointDesc& d, Actor* a, Actor*, Actor*) { d.actor[1] = a; }},
        {"no actor at all", [](D6JointDesc& d, Actor*, Actor*, Actor*) { d.actor[0] = d.actor[1] = nullptr; }},
        {"static actor", [](D6JointDesc& d, Actor*, Actor*, Actor* g) { d.actor[1] = g; }},
        {"axis not unit", [](D6JointDesc& d, Actor*, Actor*, Actor*) { d.localAxis[0] = Vec3(2, 0, 0); }},
        {"axis along normal", [](D6JointDesc& d, Actor*, Actor*, Actor*) { d.localNormal[1] = Vec3(1, 0, 0); }},
        {"zero break force", [](D6JointDesc& d, Actor*, Actor*, Actor*) { d.maxForce = 0.0f; }},
        {"negative break torque", [](D6JointDesc& d, Actor*, Actor*, Actor*) { d.maxTorque = -1.0f; }},
        {"NaN anchor", [](D6JointDesc& d, Actor*, Actor*, Actor*) { d.localAnchor[0].x = std::nanf(""); }},
        {"slerp with locked twist",
         [](D6JointDesc& d, Actor*, Actor*, Actor*) {
             // It is the combination that is refused: the slerp drive is accepted with a limited
             // twist in JointSavesItsCompleteStateAndRefusesABadLoad.
             d.flags = kD6SlerpDrive;
             d.twistMotion = kD6MotionLocked;
         }},
        {"swing beyond pi",
         [](D6JointDesc& d, Actor*, Actor*, Actor*) {
             d.swing1Motion = kD6MotionLimited;
             // Just above pi, about 3.1416.
             d.swing1Limit.value = 3.2f;
         }},
        {"limited swing beyond half pi with the other free",
         [](D6JointDesc& d, Actor*, Actor*, Actor*) {
             d.swing2Motion = kD6MotionLimited;
             // Just above half of pi, about 1.5708, and well below pi, so that it is the tighter
             // rule for a free other swing that refuses it.
             d.swing2Limit.value = 1.6f;
         }},
        {"twist low below -pi",
         [](D6JointDesc& d, Actor*, Actor*, Actor*) {
             d.twistMotion = kD6MotionLimited;
             d.twistLimit.low.value = -3.2f;
         }},
        {"unknown motion", [](D6JointDesc& d, Actor*, Actor*, Actor*) { d.xMotion = 7; }},
    };
    for (const Case& c : cases)
    {
        // A fresh valid description for each case, so that the one change is the sole reason for
        // the refusal.
        D6JointDesc desc = ValidJoint(a, b);
        c.change(desc, a, b, ground);
        EXPECT_FALSE(desc.isValid()) << c.what;
        EXPECT_EQ(scene->createJoint(desc), nullptr) << c.what;
    }
    EXPECT_EQ(scene->getNbJoints(), 0u);

    // The edges the rules accept: pi and pi/2 exactly, one end the world.
    D6JointDesc edges = ValidJoint(a, nullptr);
    // Both swings are limited, so swing1 may go past half pi up to pi. As floats the two values
    // lie slightly above the exact pi and pi/2; a comparison with the constants in double
    // precision would refuse them.
    edges.swing1Motion = edges.swing2Motion = kD6MotionLimited;
    edges.swing1Limit.value = 3.1415927f;
    edges.swing2Limit.value = 1.5707964f;
    EXPECT_NE(scene->createJoint(edges), nullptr);
}

TEST_P(KitConformance, HingeAndDistanceKindsKeepTheirOwnRules)
{
    Actor* a = MakeBody(Vec3(0, 0, 0));
    Actor* b = MakeBody(Vec3(2, 0, 0));
    // Gives a new valid hinge on each call, for the cases to spoil and for the joint made further
    // down.
    auto hinge = [&]
    {
        RevoluteJointDesc desc;
        // Copies just the common JointDesc part of the D6 description (actors, axes, normals); the
        // hinge's own fields keep their defaults. The type has to be set after this, or the copy
        // would overwrite it.
        static_cast<JointDesc&>(desc) = ValidJoint(a, b);
        desc.type = kJointRevolute;
        return desc;
    };
    struct HingeCase
    {
        const char* what;
        void (*change)(RevoluteJointDesc&);
    };
    // One broken rule for each case. For "low above high" the low limit of 1 is enough, because
    // the high one stays at its smaller default.
    const HingeCase hingeCases[] = {
        {"bounce above 1", [](RevoluteJointDesc& d) { d.limit.low.restitution = 1.5f; }},
        {"hardness below 0", [](RevoluteJointDesc& d) { d.limit.high.hardness = -0.1f; }},
        {"low above high", [](RevoluteJointDesc& d) { d.limit.low.value = 1.0f; }},
        {"negative motor force", [](RevoluteJointDesc& d) { d.motor.maxForce = -1.0f; }},
        {"negative spring", [](RevoluteJointDesc& d) { d.spring.spring = -1.0f; }},
        {"negative damper", [](RevoluteJointDesc& d) { d.spring.damper = -1.0f; }},
        {"projection angle below 0.02", [](RevoluteJointDesc& d) { d.projectionAngle = 0.01f; }},
        {"zero break force", [](RevoluteJointDesc& d) { d.maxForce = 0.0f; }},
    };
    for (const HingeCase& c : hingeCases)
    {
        RevoluteJointDesc desc = hinge();
        c.change(desc);
        EXPECT_EQ(scene->createJoint(desc), nullptr) << c.what;
    }
    struct DistanceCase
    {
        const char* what;
        void (*change)(DistanceJointDesc&);
    };
    const DistanceCase distanceCases[] = {
        {"negative distance", [](DistanceJointDesc& d) { d.minDistance = -1.0f; }},
        {"negative spring", [](DistanceJointDesc& d) { d.spring.spring = -1.0f; }},
        {"negative damper", [](DistanceJointDesc& d) { d.spring.damper = -0.5f; }},
        {"maximum below minimum", [](DistanceJointDesc& d) { d.minDistance = 2.0f; d.maxDistance = 1.0f; }},
    };
    for (const DistanceCase& c : distanceCases)
    {
        DistanceJointDesc desc;
        static_cast<JointDesc&>(desc) = ValidJoint(a, b);
        desc.type = kJointDistance;
        // Both limits and the spring are switched on, so the value that each case spoils belongs
        // to a part in use.
        desc.flags = kDistanceMaxEnabled | kDistanceMinEnabled | kDistanceSpringEnabled;
        c.change(desc);
        EXPECT_EQ(scene->createJoint(desc), nullptr) << c.what;
    }
    EXPECT_EQ(scene->getNbJoints(), 0u);

    // The kit's defaults make a valid hinge whose live values read back as set.
    Joint* joint = scene->createJoint(hinge());
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->getType(), kJointRevolute);
    MotorDesc motor;
    motor.velTarget = 2.0f;
    motor.maxForce = 5.0f;
    motor.freeSpin = true;
    joint->setMotor(motor);
    joint->setFlags(kRevoluteMotorEnabled | kRevoluteSpringEnabled);
    // The same motor with a negative force is refused whole: the force of 5 and the free spin set
    // before it must both survive.
    motor.maxForce = -1.0f;
    joint->setMotor(motor);
    EXPECT_FLOAT_EQ(joint->getMotor().maxForce, 5.0f) << "a refused motor changes nothing";
    EXPECT_TRUE(joint->getMotor().freeSpin);
    EXPECT_EQ(joint->getFlags(), uint32_t(kRevoluteMotorEnabled | kRevoluteSpringEnabled));
    JointLimitPairDesc reversed;
    reversed.low.value = 1.0f;
    // A low limit of 1 above the default high one is refused, so the low limit still reads 0.
    joint->setLimits(reversed);
    EXPECT_EQ(joint->getLimits().low.value, 0.0f);
    RevoluteJointDesc saved;
    ASSERT_TRUE(joint->saveToDesc(saved));
    EXPECT_FLOAT_EQ(saved.motor.velTarget, 2.0f);
    // A joint saves to and loads from descriptions of its own kind; with a D6 description both
    // calls return false on this hinge.
    D6JointDesc otherKind;
    EXPECT_FALSE(joint->saveToDesc(otherKind));
    EXPECT_FALSE(joint->loadFromDesc(ValidJoint(a, b)));
}

TEST_P(KitConformance, JointSavesItsCompleteStateAndRefusesABadLoad)
{
    Actor* a = MakeBody(Vec3(0, 0, 0));
    Actor* b = MakeBody(Vec3(2, 0, 0));
    D6JointDesc desc = ValidJoint(a, b);
    desc.xMotion = kD6MotionLocked;
    desc.twistMotion = kD6MotionLimited;
    desc.twistLimit.low.value = -0.5f;
    desc.twistLimit.high.value = 0.7f;
    desc.twistLimit.high.spring = 3.0f;
    desc.slerpDrive.driveType = kD6DrivePosition;
    desc.slerpDrive.spring = 12.0f;
    desc.flags = kD6SlerpDrive;
    desc.localAnchor[1] = Vec3(-1, 0.25f, 0);
    desc.maxForce = 50.0f;
    desc.projectionMode = kJointProjectionPointDistance;
    // Just the address of tag matters. The joint must hand the pointer back unchanged, both
    // directly and through the saved description.
    int tag = 7;
    desc.userData = &tag;
    Joint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->getState(), kJointSimulating);
    EXPECT_EQ(joint->userData, &tag);

    D6JointDesc saved;
    ASSERT_TRUE(joint->saveToDesc(saved));
    EXPECT_EQ(saved.actor[0], a);
    EXPECT_EQ(saved.actor[1], b);
    EXPECT_EQ(saved.xMotion, kD6MotionLocked);
    EXPECT_FLOAT_EQ(saved.twistLimit.high.value, 0.7f);
    EXPECT_FLOAT_EQ(saved.twistLimit.high.spring, 3.0f);
    EXPECT_FLOAT_EQ(saved.slerpDrive.spring, 12.0f);
    EXPECT_EQ(saved.flags, uint32_t(kD6SlerpDrive));
    EXPECT_EQ(saved.localAnchor[1], Vec3(-1, 0.25f, 0));
    EXPECT_FLOAT_EQ(saved.maxForce, 50.0f);
    EXPECT_EQ(saved.projectionMode, int(kJointProjectionPointDistance));
    EXPECT_EQ(saved.userData, &tag);

    // One bad field in an otherwise good description has to refuse the whole load; the break
    // torque read back afterwards is still the saved one.
    D6JointDesc bad = saved;
    bad.maxTorque = 0.0f;
    EXPECT_FALSE(joint->loadFromDesc(bad));
    D6JointDesc after;
    joint->saveToDesc(after);
    EXPECT_FLOAT_EQ(after.maxTorque, saved.maxTorque);

    // A setter on the live joint has to show in the next save without disturbing the rest, such as
    // the drive spring of 12.
    joint->setDrivePosition(Vec3(0, 1, 0));
    joint->saveToDesc(after);
    EXPECT_EQ(after.drivePosition, Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(after.slerpDrive.spring, 12.0f);
}

TEST_P(KitConformance, MaterialsLiveByIndexBesideTheDefault)
{
    // Index 0 holds the default material before any other is created.
    ASSERT_NE(scene->getMaterialFromIndex(0), nullptr);
    MaterialDesc desc;
    desc.dynamicFriction = 0.3f;
    desc.restitution = 0.5f;
    desc.frictionCombineMode = kCombineMax;
    Material* first = scene->createMaterial(desc);
    // An equal description still makes a second material with its own index; equal materials are
    // not merged.
    Material* second = scene->createMaterial(desc);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->getMaterialIndex(), 0);
    EXPECT_NE(first->getMaterialIndex(), second->getMaterialIndex());
    EXPECT_EQ(scene->getMaterialFromIndex(first->getMaterialIndex()), first);

    MaterialDesc bad = desc;
    bad.restitution = 1.5f;
    EXPECT_EQ(scene->createMaterial(bad), nullptr);
    // The refusal is seen by reading the material back: the restitution stays 0.5, as 1.5 is above
    // the allowed range.
    first->loadFromDesc(bad);
    MaterialDesc kept;
    first->saveToDesc(kept);
    EXPECT_FLOAT_EQ(kept.restitution, 0.5f);
    EXPECT_EQ(kept.frictionCombineMode, int(kCombineMax));

    // Read before the release, since the material must not be touched after it.
    MaterialIndex index = first->getMaterialIndex();
    scene->releaseMaterial(*first);
    EXPECT_EQ(scene->getMaterialFromIndex(index), nullptr);
    scene->releaseMaterial(*scene->getMaterialFromIndex(0));
    EXPECT_NE(scene->getMaterialFromIndex(0), nullptr) << "the default material stays";
}

TEST_P(KitConformance, FilteringTablesAreSymmetric)
{
    EXPECT_TRUE(scene->getGroupCollisionFlag(3, 7));
    // Set as (7, 3) and read as (3, 7): a table that stored just one order would fail. The pair
    // (3, 3) must stay enabled, so the change may not spread to the rest of group 3.
    scene->setGroupCollisionFlag(7, 3, false);
    EXPECT_FALSE(scene->getGroupCollisionFlag(3, 7));
    EXPECT_FALSE(scene->getGroupCollisionFlag(7, 3));
    EXPECT_TRUE(scene->getGroupCollisionFlag(3, 3));

    scene->setActorGroupPairFlags(2, 1, kNotifyOnStartTouch | kNotifyOnTouch);
    EXPECT_EQ(scene->getActorGroupPairFlags(1, 2), uint32_t(kNotifyOnStartTouch | kNotifyOnTouch));
    EXPECT_EQ(scene->getActorGroupPairFlags(0, 0), 0u);

    Actor* a = MakeBody(Vec3(0, 0, 0));
    Actor* b = MakeBody(Vec3(0, 3, 0));
    Shape& sa = *a->getShapes()[0];
    Shape& sb = *b->getShapes()[0];
    // Set with the shapes in one order and read in the other; further down, flags of 0 set in the
    // opposite order must clear the same entry.
    scene->setShapePairFlags(sb, sa, kIgnorePair);
    EXPECT_EQ(scene->getShapePairFlags(sa, sb), uint32_t(kIgnorePair));
    scene->setShapePairFlags(sa, sb, 0);
    EXPECT_EQ(scene->getShapePairFlags(sa, sb), 0u);
}

TEST_P(KitConformance, ActorStateReadsBackAsSet)
{
    Actor* body = MakeBody(Vec3(1, 2, 3));
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_EQ(body->getGlobalPosition(), Vec3(1, 2, 3));
    // Two flags are raised and one is cleared again, so clearing must take away its own bit alone:
    // kBodyFrozenPosY is still expected in the saved body.
    body->raiseBodyFlag(kBodyFrozenPosY | kBodyDisableGravity);
    EXPECT_TRUE(body->readBodyFlag(kBodyFrozenPosY));
    body->clearBodyFlag(kBodyDisableGravity);
    EXPECT_FALSE(body->readBodyFlag(kBodyDisableGravity));
    body->setMass(4.0f);
    body->setLinearDamping(0.25f);
    body->setLinearVelocity(Vec3(1, 0, 0));
    body->setSolverIterationCount(12);

    BodyDesc saved;
    ASSERT_TRUE(body->saveBodyToDesc(saved));
    EXPECT_FLOAT_EQ(saved.mass, 4.0f);
    EXPECT_FLOAT_EQ(saved.linearDamping, 0.25f);
    EXPECT_EQ(saved.solverIterationCount, 12u);
    EXPECT_TRUE(saved.flags & kBodyFrozenPosY);
    EXPECT_EQ(saved.linearVelocity, Vec3(1, 0, 0));

    // A body description saved from one actor makes the same body in another scene.
    SceneDesc sceneDesc;
    Scene* parked = sdk->createScene(sceneDesc);
    ActorDesc desc;
    // No shape is added to this description, yet the actor is accepted because it has a body;
    // without a body, as in noShapes below, an empty shape list is refused. The saved body has to
    // live until createActor returns.
    desc.body = &saved;
    desc.globalPose = body->getGlobalPose();
    Actor* moved = parked->createActor(desc);
    ASSERT_NE(moved, nullptr);
    EXPECT_FLOAT_EQ(moved->getMass(), 4.0f);
    EXPECT_TRUE(moved->readBodyFlag(kBodyFrozenPosY));

    ActorDesc noShapes;
    EXPECT_EQ(scene->createActor(noShapes), nullptr) << "a static actor needs a shape";
    BodyDesc badBody;
    badBody.mass = -1.0f;
    // The description that has just worked, with the body swapped, so the negative mass is the one
    // reason for the refusal.
    desc.body = &badBody;
    EXPECT_EQ(scene->createActor(desc), nullptr);
    SphereShapeDesc badSphere;
    // The radius has to be positive, so 0 is the edge that is refused.
    badSphere.radius = 0.0f;
    EXPECT_EQ(body->createShape(badSphere), nullptr);
    BoxShapeDesc badGroup;
    // Groups run from 0 to 31, which makes 32 the first one out of range.
    badGroup.group = 32;
    EXPECT_EQ(body->createShape(badGroup), nullptr);
}

TEST_P(KitConformance, ReleasingAnActorBreaksItsJoints)
{
    Actor* a = MakeBody(Vec3(0, 0, 0));
    Actor* b = MakeBody(Vec3(2, 0, 0));
    Joint* joint = scene->createJoint(ValidJoint(a, b));
    ASSERT_NE(joint, nullptr);
    // From here b is gone, but the joint object lives on in the broken state and still has to be
    // released by its owner. Actor a is the one actor left at the end.
    scene->releaseActor(*b);
    EXPECT_EQ(joint->getState(), kJointBroken);
    scene->releaseJoint(*joint);
    EXPECT_EQ(scene->getNbJoints(), 0u);
    EXPECT_EQ(scene->getNbActors(), 1u);
}

TEST_P(KitConformance, RefusesAnUnknownVersion)
{
    // A factory must answer a version it does not know with null instead of an SDK.
    EXPECT_EQ(GetParam().factory(0x02070000, nullptr, nullptr, PhysicsSDKDesc()), nullptr);
}

// Runs each KitConformance test once for each backend, with the backend's name as the suffix. A
// new backend joins by adding a value here.
INSTANTIATE_TEST_SUITE_P(Backends, KitConformance,
                         ::testing::Values(Backend{"Bullet", CreateBulletPhysicsSDK},
                                           Backend{"Fake", FakePhysicsSDK::Create}),
                         [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

TEST(PhysicsSDKFactory, CreatesThroughTheInstalledFactory)
{
    // The installed factory is shared by the whole process. The test clears it first, to see
    // creation fail without one, and again at the end, so that later tests do not find the fake
    // installed.
    SetPhysicsSDKFactory(nullptr);
    EXPECT_EQ(CreatePhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc()), nullptr);
    SetPhysicsSDKFactory(FakePhysicsSDK::Create);
    PhysicsSDK* sdk = CreatePhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
    ASSERT_NE(sdk, nullptr);
    // Shows that the call went through the installed factory and returned the very SDK that the
    // fake made.
    EXPECT_EQ(sdk, FakePhysicsSDK::Last());
    sdk->release();
    SetPhysicsSDKFactory(nullptr);
}
}
