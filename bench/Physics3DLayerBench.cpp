// One fixed step (0.02 s) of a hanging net of 500 boxes held by 1,000 D6
// joints (linear axes locked, swings and twist limited), through the physics
// kit layer over Bullet and through raw Bullet on the same scene. The layer
// adds compound actors, pose conversion, filtering and the step's reports.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/SceneDesc.h"

using namespace physics3d;

namespace
{
// Two self-contained benchmark functions build the same net from local objects, one with kit
// descriptors and one with Bullet's own classes. Both take links from NetJoints and positions from
// BodyPosition and AnchorBetween, so the scenes match body for body. Each runs the warm-up steps,
// times the step alone, counts sleeping bodies and only then tears its world down. Masses, limits
// and solver settings are written out separately in the two functions, so a change to one has to
// be made in the other as well.
constexpr int kColumns = 25;
constexpr int kRows = 20;
constexpr float kSpacing = 1.0f;
// A half extent: boxes are 0.8 wide on a spacing of 1.0, which leaves gaps of 0.2 at the start.
constexpr float kHalf = 0.4f;
constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 50;

struct JointSpec
{
    int a, b; // b < 0: the world
};

// Links each body to its right and lower neighbours; the second index is negative for a link to
// the world.
std::vector<JointSpec> NetJoints()
{
    std::vector<JointSpec> joints;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
        {
            int i = r * kColumns + c;
            if (c + 1 < kColumns)
                joints.push_back({i, i + 1});
            if (r + 1 < kRows)
                joints.push_back({i, i + kColumns});
        }
    // Tops up the 480 horizontal and 475 vertical links with 45 world links, on bodies 0 to 44.
    // Without them nothing would hold the net, so a grid that reaches 1000 links by itself would
    // fall freely.
    for (int i = 0; joints.size() < 1000; ++i)
        joints.push_back({i, -1});
    return joints;
}

// The remainder gives the column and the integer division the row, counted downwards: body 30 is
// column 5 of row 1, at (5, 49, 0).
Vec3 BodyPosition(int i)
{
    return Vec3(float(i % kColumns) * kSpacing, 50.0f - float(i / kColumns) * kSpacing, 0.0f);
}

// The midpoint of two bodies, or for the world a point 0.5 above the body: link {0, 25} gives (0,
// 49.5, 0).
Vec3 AnchorBetween(int a, int b)
{
    Vec3 pa = BodyPosition(a);
    if (b < 0)
        return pa + Vec3(0, kSpacing * 0.5f, 0);
    Vec3 pb = BodyPosition(b);
    return (pa + pb) * 0.5f;
}

// Serves the layer only. RawBullet repeats the same angles, in radians, as literals in its
// setLimit calls, so change both together.
void ConfigureLimits(D6JointDesc& desc)
{
    desc.xMotion = desc.yMotion = desc.zMotion = kD6MotionLocked;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = kD6MotionLimited;
    desc.swing1Limit.value = desc.swing2Limit.value = 0.5f;
    desc.twistLimit.low.value = -0.3f;
    desc.twistLimit.high.value = 0.3f;
}

struct NullReports : UserTriggerReport, UserContactReport, UserNotify
{
    void onTrigger(Shape&, Shape&, uint32_t) override {}
    void onContactNotify(ContactPair&, uint32_t) override {}
    bool onJointBreak(float, Joint&) override { return true; }
    void onWake(Actor**, uint32_t) override {}
    void onSleep(Actor**, uint32_t) override {}
};

void ThroughLayer(benchmark::State& state)
{
    PhysicsSDK* sdk = CreateBulletPhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
    sdk->setParameter(kSkinWidth, 0.01f);
    SceneDesc sceneDesc;
    sceneDesc.gravity = Vec3(0, -9.81f, 0);
    Scene* scene = sdk->createScene(sceneDesc);
    // The scene is given this object's address, so it has to outlive the release at the end of the
    // function.
    NullReports reports;
    scene->setUserTriggerReport(&reports);
    scene->setUserContactReport(&reports);
    scene->setUserNotify(&reports);
    std::vector<Actor*> actors;
    for (int i = 0; i < kColumns * kRows; ++i)
    {
        BodyDesc body;
        body.solverIterationCount = 6;
        body.sleepLinearVelocity = 0.0f;
        body.sleepAngularVelocity = 0.0f;
        BoxShapeDesc box;
        box.dimensions = Vec3(kHalf, kHalf, kHalf);
        ActorDesc desc;
        // Only pointers go into the descriptor; body and box live until the end of the iteration,
        // past the createActor call.
        desc.body = &body;
        desc.globalPose.t = BodyPosition(i);
        desc.shapes.push_back(&box);
        actors.push_back(scene->createActor(desc));
        actors.back()->updateMassFromShapes(0.0f, 1.0f);
    }
    for (const JointSpec& spec : NetJoints())
    {
        D6JointDesc desc;
        Vec3 anchor = AnchorBetween(spec.a, spec.b);
        desc.actor[0] = actors[spec.a];
        desc.actor[1] = spec.b < 0 ? nullptr : actors[spec.b];
        // Both sides share one orientation, X as axis and Y as normal, which corresponds to the
        // identity frames in RawBullet.
        desc.localAxis[0] = desc.localAxis[1] = Vec3(1, 0, 0);
        desc.localNormal[0] = desc.localNormal[1] = Vec3(0, 1, 0);
        desc.localAnchor[0] = anchor - BodyPosition(spec.a);
        // For the world the anchor stays in world coordinates; for a body it becomes an offset,
        // such as (-0.5, 0, 0) for body 1 in link {0, 1}.
        desc.localAnchor[1] = spec.b < 0 ? anchor : anchor - BodyPosition(spec.b);
        ConfigureLimits(desc);
        scene->createJoint(desc);
    }
    for (int i = 0; i < kWarmUpSteps; ++i)
    {
        scene->simulate(kStep);
        scene->fetchResults(kRigidBodyFinished, true);
    }
    // A step is simulate plus fetchResults, so the time includes collecting the results.
    for (auto _ : state)
    {
        scene->simulate(kStep);
        scene->fetchResults(kRigidBodyFinished, true);
    }
    // Read before the release, while the actors still exist. The expected count is 0, since the
    // sleep velocities are zero.
    state.counters["sleeping"] = double(std::count_if(actors.begin(), actors.end(), [](Actor* a) { return a->isSleeping(); }));
    sdk->release();
}

void RawBullet(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four objects above, so they are declared first and destroyed
    // after it.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 6;
    btBoxShape box(btVector3(kHalf, kHalf, kHalf));
    // Equal to the kSkinWidth given to the layer, to keep the contact geometry comparable.
    box.setMargin(0.01f);
    btVector3 inertia;
    box.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kColumns * kRows; ++i)
    {
        // The null motion state means that Bullet writes no poses back, work this baseline leaves
        // out.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box, inertia);
        info.m_startWorldTransform.setOrigin(ToBt(BodyPosition(i)));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        // No body sleeps: every step solves the whole net.
        bodies.back()->setSleepingThresholds(0.0f, 0.0f);
        bodies.back()->setDamping(0.0f, 0.05f);
        world.addRigidBody(bodies.back().get());
    }
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
    for (const JointSpec& spec : NetJoints())
    {
        Vec3 anchor = AnchorBetween(spec.a, spec.b);
        btTransform frameA(btQuaternion::getIdentity(), ToBt(anchor - BodyPosition(spec.a)));
        // Bullet's shared fixed body stands in for the world; it sits at the origin, so its frame
        // below takes the world anchor unchanged.
        btRigidBody& bodyB = spec.b < 0 ? btTypedConstraint::getFixedBody() : *bodies[spec.b];
        btTransform frameB(btQuaternion::getIdentity(),
                           ToBt(spec.b < 0 ? anchor : anchor - BodyPosition(spec.b)));
        auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*bodies[spec.a], bodyB, frameA, frameB);
        // Equal limits lock the three linear axes; indices 3, 4 and 5 below are the twist about X
        // and the two swings.
        for (int axis = 0; axis < 3; ++axis)
            joint->setLimit(axis, 0, 0);
        joint->setLimit(3, -0.3f, 0.3f);
        joint->setLimit(4, -0.5f, 0.5f);
        joint->setLimit(5, -0.5f, 0.5f);
        for (int axis = 0; axis < 6; ++axis)
            joint->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
        // Linked boxes do not collide with each other; the flag stays false for links to the
        // world.
        world.addConstraint(joint.get(), spec.b >= 0);
        joints.push_back(std::move(joint));
    }
    // With zero substeps Bullet makes exactly one step of the given length per call, so an
    // iteration never does none or several.
    for (int i = 0; i < kWarmUpSteps; ++i)
        world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state)
        world.stepSimulation(kStep, 0, kStep);
    state.counters["sleeping"] = double(std::count_if(bodies.begin(), bodies.end(), [](const std::unique_ptr<btRigidBody>& b) { return b->getActivationState() == ISLAND_SLEEPING; }));
    // Both vectors are destroyed before the world, so everything is taken out of it first, joints
    // ahead of the bodies they refer to.
    for (auto& joint : joints)
        world.removeConstraint(joint.get());
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
}

// Reduces the repetitions to the smallest value, the one least disturbed by other load; it needs
// at least one value.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}
}

// The two run one after the other, not interleaved, so a change in machine load between them can
// shift their ratio.
BENCHMARK(ThroughLayer)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("min", Minimum);
BENCHMARK(RawBullet)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
