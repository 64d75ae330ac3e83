// The Bullet backend simulates: bodies fall, rest, slide and bounce by their
// materials, filtering keeps shapes apart, reports say what touched, joints
// hold and break, and the kit's memory comes from the user allocator.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "Platform/Physics3D/UserAllocator.h"

using namespace physics3d;

namespace
{
// The default time step. Step counts and expected speeds below are worked out from it: 50 steps
// are one second.
constexpr float kStep = 0.02f;

// Counts blocks, not bytes. The live count goes down when a block is returned, while the total
// only rises, so the total shows that the allocator was used and the live count that everything
// came back.
struct CountingAllocator : UserAllocator
{
    void* malloc(size_t size) override
    {
        ++live;
        ++total;
        return std::malloc(size);
    }
    // A resized block is still one live block, so neither count changes.
    void* realloc(void* block, size_t size) override { return std::realloc(block, size); }
    void free(void* block) override
    {
        --live;
        std::free(block);
    }
    long live = 0;
    long total = 0;
};

// Collects the scene's trigger, contact and joint reports for a test to read after stepping.
// Entries add up over all steps until a test clears them.
struct Recorder : UserTriggerReport, UserContactReport, UserNotify
{
    void onTrigger(Shape& trigger, Shape& other, uint32_t status) override
    {
        triggers.push_back({&trigger, &other, status});
    }
    void onContactNotify(ContactPair& pair, uint32_t events) override
    {
        // The pair is stored by value, so a test can read its forces and patches after later
        // steps.
        contacts.push_back({pair, events});
    }
    bool onJointBreak(float force, Joint& joint) override
    {
        breaks.push_back({&joint, force});
        // The answer tells the scene whether to release the broken joint. As it does by default
        // here, the stored joint pointer may no longer be valid after the step; only the force is
        // read from it.
        return releaseBroken;
    }
    void onWake(Actor**, uint32_t) override {}
    void onSleep(Actor**, uint32_t) override {}

    struct Trigger
    {
        Shape* trigger;
        Shape* other;
        uint32_t status;
    };
    std::vector<Trigger> triggers;
    std::vector<std::pair<ContactPair, uint32_t>> contacts;
    std::vector<std::pair<Joint*, float>> breaks;
    bool releaseBroken = true;
};

// Each test gets a new SDK and scene with one recorder for all reports. Some tests call SetUp and
// TearDown themselves to start over, which works because every pointer is assigned afresh; the
// recorder keeps its entries across such a restart.
class BulletScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sdk = CreateBulletPhysicsSDK(kSDKVersion, &allocator, nullptr, PhysicsSDKDesc());
        ASSERT_NE(sdk, nullptr);
        sdk->setParameter(kSkinWidth, 0.01f);
        SceneDesc desc;
        desc.gravity = Vec3(0, -10, 0);
        scene = sdk->createScene(desc);
        scene->setUserTriggerReport(&recorder);
        scene->setUserContactReport(&recorder);
        scene->setUserNotify(&recorder);
    }
    void TearDown() override { sdk->release(); }

    // A step of zero length is allowed and used by one of the contact tests.
    void Step(int count = 1, float dt = kStep)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(dt);
            scene->fetchResults(kRigidBodyFinished, true);
        }
    }

    Actor* Ground(MaterialIndex material = 0, uint16_t group = 0)
    {
        BoxShapeDesc box;
        box.dimensions = Vec3(50, 0.5f, 50);
        // Lowers the box by its half height so that its top is at the actor's own height, 0.
        box.localPose.t = Vec3(0, -0.5f, 0);
        box.materialIndex = material;
        box.group = group;
        ActorDesc desc;
        desc.shapes.push_back(&box);
        return scene->createActor(desc);
    }

    Actor* Box(const Vec3& position, MaterialIndex material = 0, uint16_t group = 0, float half = 0.5f)
    {
        BodyDesc body;
        BoxShapeDesc box;
        box.dimensions = Vec3(half, half, half);
        box.materialIndex = material;
        box.group = group;
        ActorDesc desc;
        desc.body = &body;
        desc.globalPose.t = position;
        desc.shapes.push_back(&box);
        return scene->createActor(desc);
    }

    // Outlives every SDK: the allocator must outlive the blocks it handed out.
    static inline CountingAllocator allocator;
    PhysicsSDK* sdk = nullptr;
    Scene* scene = nullptr;
    Recorder recorder;
};

TEST_F(BulletScene, BodyFallsRestsAndSleeps)
{
    Ground();
    Actor* box = Box(Vec3(0, 5, 0));
    Step(25); // 0.5 s of free fall: 1.25 units
    // Semi-implicit steps: y = 5 - g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(box->getGlobalPosition().y, 5.0f - 10.0f * kStep * kStep * 25 * 26 / 2, 1e-3f);
    // Half a second under a gravity of 10. The speed has no stepping error, unlike the height,
    // which the steps put at 3.7 instead of 3.75.
    EXPECT_NEAR(box->getLinearVelocity().y, -5.0f, 0.05f);
    // Four more seconds, enough to land, settle and fall asleep.
    Step(200);
    EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.03f);
    EXPECT_TRUE(box->isSleeping());
    box->wakeUp(0.4f);
    EXPECT_FALSE(box->isSleeping());
}

// More resting contacts than the scene keeps in its pools: those past the pools still hold.
TEST_F(BulletScene, BodiesRestWhenTheirContactsOutnumberThePools)
{
    Ground();
    std::vector<Actor*> boxes;
    // Four hundred unit boxes placed 3 apart, so none touches another and each has its own contact
    // with the ground. All stand within the ground's half width of 50.
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z)
            boxes.push_back(Box(Vec3(-30.0f + 3.0f * float(x), 0.6f, -30.0f + 3.0f * float(z))));
    Step(100);
    // An assertion, so the first box that sank ends the test instead of producing hundreds of
    // messages.
    for (Actor* box : boxes)
        ASSERT_NEAR(box->getGlobalPosition().y, 0.5f, 0.03f);
}

TEST_F(BulletScene, ActorPoseStaysWhenTheCentreOfMassMoves)
{
    BodyDesc body;
    ActorDesc desc;
    desc.body = &body;
    // A turn of 45 degrees about y: 0.3827 and 0.9239 are the sine and cosine of 22.5. With a
    // rotated actor, mixing up local and world offsets would show in x and z.
    desc.globalPose = Mat34::FromQuat(Quat(0, 0.38268343f, 0, 0.9238795f), Vec3(1, 2, 3));
    desc.body = &body;
    Actor* actor = scene->createActor(desc);
    BoxShapeDesc box;
    box.dimensions = Vec3(0.5f, 0.5f, 0.5f);
    box.localPose.t = Vec3(2, 0, 0);
    // The shape joins an actor that already exists, and its offset moves the centre of mass away
    // from the actor's origin in the update that follows.
    actor->createShape(box);
    // A density of zero leaves the total mass of 3 to decide.
    ASSERT_TRUE(actor->updateMassFromShapes(0.0f, 3.0f));
    EXPECT_FLOAT_EQ(actor->getMass(), 3.0f);
    EXPECT_NEAR(actor->getCMassLocalPose().t.x, 2.0f, 1e-4f);
    Vec3 position = actor->getGlobalPosition();
    // The actor's origin has to stay at (1, 2, 3), although the centre of mass is now 2 units
    // along the actor's own x axis.
    EXPECT_NEAR(position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(position.z, 3.0f, 1e-4f);
    // The shape's world pose is the actor's pose times its local pose.
    Vec3 shapeWorld = actor->getShapes()[0]->getGlobalPose().t;
    // Two units along the turned x axis give about (2.41, 2, 1.59) in the world. The shape and the
    // centre of mass must both be there.
    Vec3 expected = desc.globalPose.Transform(Vec3(2, 0, 0));
    EXPECT_NEAR(shapeWorld.x, expected.x, 1e-4f);
    EXPECT_NEAR(shapeWorld.z, expected.z, 1e-4f);
    EXPECT_NEAR(actor->getCMassGlobalPosition().x, expected.x, 1e-4f);
}

TEST_F(BulletScene, FrictionCombinesByTheStrongerMode)
{
    struct Case
    {
        float groundFriction, boxFriction;
        int groundMode, boxMode;
        float expected;
    };
    // The two materials may ask for different modes, and the cases show which one wins: minimum
    // over average, maximum over average, multiply over minimum. In the last case multiply gives
    // 0.5 x 0.5 = 0.25, where minimum would give 0.5.
    const Case cases[] = {
        {0.2f, 0.6f, kCombineAverage, kCombineAverage, 0.4f},
        {0.2f, 0.6f, kCombineMin, kCombineAverage, 0.2f},
        {0.2f, 0.6f, kCombineAverage, kCombineMax, 0.6f},
        {0.5f, 0.5f, kCombineMultiply, kCombineMin, 0.25f},
    };
    for (const Case& c : cases)
    {
        // A new SDK for each case, so no body or material from the case before is left in the
        // scene. The last one is released by the fixture's own TearDown.
        TearDown();
        SetUp();
        MaterialDesc groundMaterial;
        // Static and dynamic friction are equal, so it does not matter which of them applies as
        // the box starts to slide.
        groundMaterial.dynamicFriction = groundMaterial.staticFriction = c.groundFriction;
        groundMaterial.frictionCombineMode = c.groundMode;
        MaterialDesc boxMaterial;
        boxMaterial.dynamicFriction = boxMaterial.staticFriction = c.boxFriction;
        boxMaterial.frictionCombineMode = c.boxMode;
        Ground(scene->createMaterial(groundMaterial)->getMaterialIndex());
        Actor* box = Box(Vec3(0, 0.5f, 0), scene->createMaterial(boxMaterial)->getMaterialIndex());
        // Lets the box settle on the ground before it is pushed.
        Step(10);
        box->setLinearVelocity(Vec3(6, 0, 0));
        Step(10); // 0.2 s of sliding: v = 6 - mu g t
        // For the average of 0.4 this is 6 - 0.4 x 10 x 0.2 = 5.2. A coefficient wrong by 0.2
        // would shift the speed by 0.4, more than the tolerance of 0.25.
        EXPECT_NEAR(box->getLinearVelocity().x, 6.0f - c.expected * 10.0f * 0.2f, 0.25f)
            << c.groundFriction << " " << c.boxFriction << " modes " << c.groundMode << " " << c.boxMode;
    }
}

TEST_F(BulletScene, RestitutionMakesABodyBounce)
{
    MaterialDesc bouncy;
    bouncy.restitution = 1.0f;
    // The maximum mode makes the ball's restitution of 1 count whatever the ground's material has.
    bouncy.restitutionCombineMode = kCombineMax;
    Ground();
    Actor* ball = nullptr;
    {
        BodyDesc body;
        SphereShapeDesc sphere;
        sphere.radius = 0.5f;
        sphere.materialIndex = scene->createMaterial(bouncy)->getMaterialIndex();
        ActorDesc desc;
        desc.body = &body;
        desc.globalPose.t = Vec3(0, 3, 0);
        desc.shapes.push_back(&sphere);
        ball = scene->createActor(desc);
        ball->updateMassFromShapes(0, 1);
    }
    float highestAfterBounce = 0.0f;
    bool bounced = false;
    for (int i = 0; i < 150; ++i)
    {
        Step();
        // The ball starts at rest and gravity only pulls it down, so an upward speed means that it
        // has hit the ground.
        if (ball->getLinearVelocity().y > 0.0f)
            bounced = true;
        // Heights count only from the bounce on; otherwise the starting height of 3 would pass the
        // check by itself.
        if (bounced)
            highestAfterBounce = std::max(highestAfterBounce, ball->getGlobalPosition().y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(highestAfterBounce, 2.0f);
}

TEST_F(BulletScene, GroupMatrixAndIgnoredPairsLetShapesPass)
{
    Ground(0, 3);
    // The ground is in shape group 3. This box and the ignored one share group 1, which still
    // collides with the ground, so only the flags on the single pair can let the ignored one
    // through.
    Actor* blocked = Box(Vec3(-3, 0.6f, 0), 0, 1);
    Actor* passes = Box(Vec3(0, 0.6f, 0), 0, 2);
    Actor* ignored = Box(Vec3(3, 0.6f, 0), 0, 1);
    // Switches off one pair of groups and so affects only the box in group 2.
    scene->setGroupCollisionFlag(2, 3, false);
    Actor* ground = nullptr;
    for (uint32_t i = 0; i < 1; ++i)
        ground = nullptr;
    (void)ground;
    Step(1);
    // The ground is the first actor created.
    scene->setShapePairFlags(*ignored->getShapes()[0], *blocked->getShapes()[0], 0);
    Shape* groundShape = nullptr;
    {
        // Cast at x = 10, clear of the boxes, so the closest shape below is the ground.
        Ray down{Vec3(10, 5, 0), Vec3(0, -1, 0)};
        RaycastHit hit;
        groundShape = scene->raycastClosestShape(down, kAllShapes, hit, 0xFFFFFFFF, 100, kRaycastAll);
        ASSERT_NE(groundShape, nullptr);
    }
    scene->setShapePairFlags(*ignored->getShapes()[0], *groundShape, kIgnorePair);
    // Free fall for 1.2 s covers about 7 units, so a box that is let through is far below -1 by
    // then.
    Step(60);
    EXPECT_NEAR(blocked->getGlobalPosition().y, 0.5f, 0.05f);
    EXPECT_LT(passes->getGlobalPosition().y, -1.0f);
    EXPECT_LT(ignored->getGlobalPosition().y, -1.0f);
}

TEST_F(BulletScene, ContactsReportStartTouchAndEndByActorGroups)
{
    // These are groups of actors, set by setGroup, not the shape groups used for filtering. The
    // quiet box stays in group 0, and no flags are set for 0 with 0, so it must report nothing.
    scene->setActorGroupPairFlags(0, 1, kNotifyOnStartTouch | kNotifyOnEndTouch);
    scene->setActorGroupPairFlags(0, 2, kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch);
    Actor* ground = Ground();
    Actor* quiet = Box(Vec3(-3, 1, 0));
    Actor* entering = Box(Vec3(0, 1, 0));
    entering->setGroup(1);
    Actor* staying = Box(Vec3(3, 1, 0));
    staying->setGroup(2);
    (void)quiet;
    // The boxes fall half a unit in about 16 steps, which leaves more than 20 steps of contact.
    Step(40);

    auto eventsFor = [&](Actor* actor) {
        std::vector<uint32_t> events;
        for (auto& [pair, e] : recorder.contacts)
            if (pair.actors[0] == actor || pair.actors[1] == actor)
                events.push_back(e);
        return events;
    };
    std::vector<uint32_t> entered = eventsFor(entering);
    // Start and end were asked for but not the steps between, so lasting contact gives a single
    // report.
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], uint32_t(kNotifyOnStartTouch));
    std::vector<uint32_t> stayed = eventsFor(staying);
    ASSERT_GT(stayed.size(), 5u);
    // The first report carries both flags at once; the ones after it carry only the lasting touch.
    EXPECT_EQ(stayed[0], uint32_t(kNotifyOnStartTouch | kNotifyOnTouch));
    EXPECT_EQ(stayed[1], uint32_t(kNotifyOnTouch));
    EXPECT_EQ(eventsFor(quiet).size(), 0u);

    // Normal from actor 1 to actor 0, and a normal force holding the box up.
    for (auto& [pair, e] : recorder.contacts)
        if (pair.actors[1] == staying && !pair.shapePairs.empty())
        {
            ASSERT_EQ(pair.actors[0], ground);
            // The box is actor 1 and the ground actor 0, so the normal points down.
            EXPECT_NEAR(pair.shapePairs[0].patches[0].normal.y, -1.0f, 1e-3f);
            EXPECT_EQ(pair.shapePairs[0].shapes[1], staying->getShapes()[0]);
        }
    // The box in group 2 is the only one that still reports after landing, so the last entry is
    // its. The force balances a weight of 10; the sign is left open by taking the size.
    ContactPair last = recorder.contacts.back().first;
    EXPECT_NEAR(std::fabs(last.sumNormalForce.y), 10.0f, 1.0f);

    recorder.contacts.clear();
    // Twenty units a second lift the box by about 0.4 a step, so it is off the ground within the
    // three steps. The list was cleared first, which leaves only the end of the touch to be found.
    entering->setLinearVelocity(Vec3(0, 20, 0));
    Step(3);
    std::vector<uint32_t> left = eventsFor(entering);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], uint32_t(kNotifyOnEndTouch));
}

TEST_F(BulletScene, ContactsKeepReportingAtZeroTime)
{
    // Only the lasting touch is asked for, so each step with contact gives one report.
    scene->setActorGroupPairFlags(0, 2, kNotifyOnTouch);
    Ground();
    Actor* box = Box(Vec3(0, 0.5f, 0));
    box->setGroup(2);
    Step(5);
    recorder.contacts.clear();
    // Three steps in which no time passes still have to give three reports for the resting box.
    Step(3, 0.0f);
    EXPECT_EQ(recorder.contacts.size(), 3u);
}

TEST_F(BulletScene, TriggersReportEnterStayAndLeave)
{
    BoxShapeDesc zone;
    zone.dimensions = Vec3(1, 1, 1);
    zone.shapeFlags = kShapeTriggerEnable;
    ActorDesc zoneDesc;
    zoneDesc.globalPose.t = Vec3(0, 0, 0);
    zoneDesc.shapes.push_back(&zone);
    Actor* zoneActor = scene->createActor(zoneDesc);
    Shape* trigger = zoneActor->getShapes()[0];
    Actor* box = Box(Vec3(0, 3, 0));
    // Without gravity the box moves about 0.1 a step: it reaches the zone when its centre is at
    // 1.5, after 15 steps, and leaves at -1.5, after 45.
    box->raiseBodyFlag(kBodyDisableGravity);
    box->setLinearVelocity(Vec3(0, -5, 0));
    Step(60); // through the zone and out below

    // At least one each of enter, stay and leave; an assertion because the entries are indexed
    // below.
    ASSERT_GE(recorder.triggers.size(), 3u);
    EXPECT_EQ(recorder.triggers.front().status, uint32_t(kTriggerOnEnter));
    EXPECT_EQ(recorder.triggers.front().trigger, trigger);
    EXPECT_EQ(recorder.triggers.front().other, box->getShapes()[0]);
    EXPECT_EQ(recorder.triggers[1].status, uint32_t(kTriggerOnStay));
    EXPECT_EQ(recorder.triggers.back().status, uint32_t(kTriggerOnLeave));
    EXPECT_LT(box->getGlobalPosition().y, -2.5f) << "a trigger does not block";

    // A ray passes a trigger that is marked skip-by-raycasts.
    Ray down{Vec3(0, 5, 0), Vec3(0, -1, 0)};
    RaycastHit hit;
    // The zone's top at height 1 is nearer to the ray's start than the box, which is below the
    // zone by now.
    EXPECT_EQ(scene->raycastClosestShape(down, kAllShapes, hit, 0xFFFFFFFF, 10, kRaycastAll), trigger);
    trigger->setFlag(kShapeDisableRaycasting, true);
    // The ray is shortened from 10 to 6 and so ends at height -1, above the box. With the trigger
    // skipped there is nothing left to hit.
    EXPECT_EQ(scene->raycastClosestShape(down, kAllShapes, hit, 0xFFFFFFFF, 6, kRaycastAll), nullptr);
}

TEST_F(BulletScene, LockedJointHoldsAndBreaksOverItsForce)
{
    Actor* hanging = Box(Vec3(0, 5, 0));
    D6JointDesc desc;
    desc.actor[0] = hanging;
    desc.actor[1] = nullptr;
    desc.localAxis[0] = desc.localAxis[1] = Vec3(1, 0, 0);
    desc.localNormal[0] = desc.localNormal[1] = Vec3(0, 1, 0);
    desc.localAnchor[0] = Vec3(0, 0.5f, 0);
    // The joint's point is the middle of the box's top face: 0.5 above the centre at 5 is 5.5 in
    // the world, so the joint starts without error.
    desc.localAnchor[1] = Vec3(0, 5.5f, 0);
    desc.xMotion = desc.yMotion = desc.zMotion = kD6MotionLocked;
    desc.maxForce = 25.0f; // holds its own weight of 10
    Joint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    Step(50);
    EXPECT_NEAR(hanging->getGlobalPosition().y, 5.0f, 0.05f);
    EXPECT_TRUE(recorder.breaks.empty());

    // The weight rises to 40, over the joint's limit of 25.
    hanging->setMass(4.0f);
    // After a second of hanging still the body may be asleep, and a sleeping body would put no
    // load on the joint.
    hanging->wakeUp(0.4f);
    Step(5);
    ASSERT_EQ(recorder.breaks.size(), 1u);
    EXPECT_GT(recorder.breaks[0].second, 25.0f);
    EXPECT_EQ(scene->getNbJoints(), 0u) << "released when the report asks for it";
    Step(25);
    // Half a second of free fall is 1.25 units, from 5 to below 4.
    EXPECT_LT(hanging->getGlobalPosition().y, 4.0f);
}

TEST_F(BulletScene, ChainOfJointsStaysConnected)
{
    std::vector<Actor*> links;
    for (int i = 0; i < 20; ++i)
    {
        // The links start in a level row, 1 apart and 0.5 wide, so neighbours do not touch.
        links.push_back(Box(Vec3(float(i) * 1.0f, 10, 0), 0, 0, 0.25f));
        links.back()->setSolverIterationCount(6);
        // Damping takes the energy out of the swing so that the chain can come to rest within the
        // 30 s.
        links.back()->setLinearDamping(0.5f);
        links.back()->setAngularDamping(0.5f);
    }
    for (int i = 0; i < 20; ++i)
    {
        D6JointDesc desc;
        desc.actor[0] = links[i];
        // The first link hangs from the world, so its second anchor is a world position; for the
        // others it is a point on the link before.
        desc.actor[1] = i == 0 ? nullptr : links[i - 1];
        desc.localAxis[0] = desc.localAxis[1] = Vec3(1, 0, 0);
        desc.localNormal[0] = desc.localNormal[1] = Vec3(0, 1, 0);
        desc.localAnchor[0] = Vec3(-0.5f, 0, 0);
        // Anchors half a unit from each centre meet midway between two links, so neighbouring
        // centres are exactly 1 apart when the chain is straight.
        desc.localAnchor[1] = i == 0 ? Vec3(-0.5f, 10, 0) : Vec3(0.5f, 0, 0);
        desc.xMotion = desc.yMotion = desc.zMotion = kD6MotionLocked;
        ASSERT_NE(scene->createJoint(desc), nullptr);
    }
    Step(1500); // 30 s: the swing dies down
    for (int i = 1; i < 20; ++i)
    {
        float gap = Length(links[i]->getGlobalPosition() - links[i - 1]->getGlobalPosition());
        EXPECT_NEAR(gap, 1.0f, 0.05f) << "link " << i;
    }
    EXPECT_LT(Length(links[19]->getLinearVelocity()), 0.5f);
    // From the fixed point at height 10 there are 19 whole spacings and one half down to the last
    // centre, which gives -9.5.
    EXPECT_NEAR(links[19]->getGlobalPosition().y, 10.0f - 19.5f, 0.5f) << "hangs straight down";
}

TEST_F(BulletScene, KinematicBodyMovesToItsTargetAndPushes)
{
    Ground();
    Actor* pusher = Box(Vec3(-2, 0.5f, 0));
    pusher->raiseBodyFlag(kBodyKinematic);
    Actor* pushed = Box(Vec3(0, 0.5f, 0));
    Step(5);
    for (int i = 0; i < 50; ++i)
    {
        // The target is set from the current position before each step, so 50 moves of 0.05 add up
        // to 2.5 and take the pusher from -2 to 0.5.
        pusher->moveGlobalPosition(pusher->getGlobalPosition() + Vec3(0.05f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher->getGlobalPosition().x, 0.5f, 1e-3f);
    // The pusher's front face ends at x = 1, so the pushed box, half a unit from face to centre,
    // has to be near 1.5 or beyond.
    EXPECT_GT(pushed->getGlobalPosition().x, 1.2f);
}

TEST_F(BulletScene, AllocationsGoThroughTheUserAllocatorAndAreReturned)
{
    // The fixture's SDK is released first, so the counts taken next hold none of its blocks.
    sdk->release();
    long before = allocator.live;
    long totalBefore = allocator.total;
    SetUp();
    Ground();
    Box(Vec3(0, 2, 0));
    Step(10);
    EXPECT_GT(allocator.total, totalBefore);
    EXPECT_GT(allocator.live, before);
    sdk->release();
    // Releasing the SDK alone must return every block taken since, including those of the scene,
    // its actors and the simulation.
    EXPECT_EQ(allocator.live, before);
    SetUp(); // for TearDown
}
}
