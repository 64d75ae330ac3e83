// One fixed step (0.02 s) of a hanging net of 500 boxes held by 1,000 D6
// joints (linear axes locked, swings and twist limited), built the same way
// three times in one run:
// - through the engine: game objects with rigid bodies, box colliders and
//   configurable joints, stepped by the physics manager, which writes every
//   pose back into its transform and delivers the step's reports;
// - through the physics kit layer over Bullet (compound actors, pose
//   conversion, filtering, reports);
// - through raw Bullet.
// EngineAgainstRawBullet alternates an engine step and a raw step in every
// iteration, so that the load of a shared machine weighs on both alike, and
// reports the engine's overhead.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

using namespace physics3d;

namespace
{
// Builds one grid of boxes and joints in three classes that share an unwritten interface: a
// constructor that builds and warms up the net, Step() for one fixed step, and Sleeping() for a
// count of bodies at rest. NetJoints, BodyPosition and AnchorBetween feed all three the same links
// and geometry, so that their step times can be compared. SteppedAlone takes one of the classes as
// its template argument, while EngineAgainstRawBullet holds two nets at once and times them in
// turn. StartEngine has to run before engine objects are created.
constexpr int kColumns = 25;
constexpr int kRows = 20;
constexpr int kBodies = kColumns * kRows;
constexpr float kSpacing = 1.0f;
// Half the edge of a box: with a spacing of 1.0, neighbours start 1.0 - 2 * 0.4 = 0.2 apart, so no
// two boxes touch at the start.
constexpr float kHalf = 0.4f;
constexpr float kStep = 0.02f;
// 50 steps of 0.02 s: the first simulated second runs in the constructors, outside the timed
// loops.
constexpr int kWarmUpSteps = 50;
// Both angular limits are in radians; only the engine path converts them, in AngularLimit.
constexpr float kSwingLimit = 0.5f;
constexpr float kTwistLimit = 0.3f;

struct NetLink
{
    int a, b; // b < 0: the world
};

// Lists the links in row order: each body to its right and lower neighbours, then the links to the
// world. The second index is either negative or higher than the first, and the wake order in
// EngineNet relies on that.
std::vector<NetLink> NetJoints()
{
    std::vector<NetLink> joints;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
        {
            int i = r * kColumns + c;
            if (c + 1 < kColumns)
                joints.push_back({i, i + 1});
            if (r + 1 < kRows)
                joints.push_back({i, i + kColumns});
        }
    // The grid gives 24 * 20 + 25 * 19 = 955 links, so bodies 0 to 44 (the top row and 20 of the
    // second) get the 45 world links that hold the net up. The grid size and the 1000 depend on
    // each other: with 21 rows the grid alone gives 504 + 500 = 1004 links, no world link is
    // added, and the net falls freely.
    for (int i = 0; joints.size() < 1000; ++i)
        joints.push_back({i, -1});
    return joints;
}

// Row-major index to world position, with rows going down from y = 50: body 26 is column 1 of row
// 1, at (1, 49, 0).
Vec3 BodyPosition(int i)
{
    return Vec3(float(i % kColumns) * kSpacing, 50.0f - float(i / kColumns) * kSpacing, 0.0f);
}

// World position of a joint: the midpoint of two linked bodies, or half a spacing above a body
// tied to the world. Link {0, 1} gives (0.5, 50, 0) and link {0, -1} gives (0, 50.5, 0).
Vec3 AnchorBetween(int a, int b)
{
    Vec3 pa = BodyPosition(a);
    if (b < 0)
        return pa + Vec3(0, kSpacing * 0.5f, 0);
    Vec3 pb = BodyPosition(b);
    return (pa + pb) * 0.5f;
}

// ---- raw Bullet ----

class RawBulletNet
{
public:
    RawBulletNet()
        : m_Dispatcher(&m_Configuration),
          m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration),
          m_Box(btVector3(kHalf, kHalf, kHalf))
    {
        m_World.setGravity(btVector3(0, -9.81f, 0));
        m_World.getSolverInfo().m_numIterations = 6;
        // The same 0.01 that LayerNet sets as kSkinWidth; keep the two equal, or the contact
        // geometry differs between the nets.
        m_Box.setMargin(0.01f);
        btVector3 inertia;
        m_Box.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < kBodies; ++i)
        {
            // With a null motion state the body starts from m_startWorldTransform, and Bullet has
            // no pose to write back after a step.
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &m_Box, inertia);
            info.m_startWorldTransform.setOrigin(ToBt(BodyPosition(i)));
            m_Bodies.push_back(std::make_unique<btRigidBody>(info));
            // No body sleeps: every step solves the whole net.
            m_Bodies.back()->setSleepingThresholds(0.0f, 0.0f);
            m_Bodies.back()->setDamping(0.0f, 0.05f);
            m_World.addRigidBody(m_Bodies.back().get());
        }
        for (const NetLink& link : NetJoints())
        {
            Vec3 anchor = AnchorBetween(link.a, link.b);
            // Bodies start unrotated, so subtracting positions is enough to bring the anchor into
            // a body's frame: for link {0, 1} the origins are (0.5, 0, 0) and (-0.5, 0, 0).
            btTransform frameA(btQuaternion::getIdentity(), ToBt(anchor - BodyPosition(link.a)));
            btRigidBody& bodyB = link.b < 0 ? btTypedConstraint::getFixedBody() : *m_Bodies[link.b];
            // The fixed body stands at the world's origin, so on that side the anchor stays in
            // world coordinates.
            btTransform frameB(btQuaternion::getIdentity(), ToBt(link.b < 0 ? anchor : anchor - BodyPosition(link.b)));
            auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*m_Bodies[link.a], bodyB, frameA, frameB);
            // Axes 0 to 2 are linear, and equal lower and upper limits lock them. Axes 3 to 5 are
            // angular: 3 is the twist about X, 4 and 5 are the swings.
            for (int axis = 0; axis < 3; ++axis)
                joint->setLimit(axis, 0, 0);
            joint->setLimit(3, -kTwistLimit, kTwistLimit);
            joint->setLimit(4, -kSwingLimit, kSwingLimit);
            joint->setLimit(5, -kSwingLimit, kSwingLimit);
            // The stop ERP is the share of a limit's error corrected in a step; it is set per
            // axis, so the loop covers all six.
            for (int axis = 0; axis < 6; ++axis)
                joint->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
            // The second argument turns off collisions between the linked bodies, which matters
            // only when both ends are boxes of the net.
            m_World.addConstraint(joint.get(), link.b >= 0);
            m_Joints.push_back(std::move(joint));
        }
        for (int i = 0; i < kWarmUpSteps; ++i)
            Step();
    }
    // Joints and bodies are members declared after m_World, so they are destroyed before it. They
    // have to leave the world first, or it would be torn down holding dangling pointers; joints go
    // before the bodies they refer to.
    ~RawBulletNet()
    {
        for (auto& joint : m_Joints)
            m_World.removeConstraint(joint.get());
        for (auto& body : m_Bodies)
            m_World.removeRigidBody(body.get());
    }
    // Zero substeps makes Bullet advance once by exactly the time passed in, without accumulating
    // or interpolating, so one call is one solve.
    void Step() { m_World.stepSimulation(kStep, 0, kStep); }
    int Sleeping() const
    {
        return int(std::count_if(m_Bodies.begin(), m_Bodies.end(), [](const std::unique_ptr<btRigidBody>& b) {
            return b->getActivationState() == ISLAND_SLEEPING;
        }));
    }

private:
    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    // Keeps pointers to the four members above, so those must be declared first: they are then
    // built before the world and destroyed after it.
    btDiscreteDynamicsWorld m_World;
    btBoxShape m_Box;
    std::vector<std::unique_ptr<btRigidBody>> m_Bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> m_Joints;
};

// ---- the kit layer ----

struct NullReports : UserTriggerReport, UserContactReport, UserNotify
{
    // The handlers do nothing, so the timing can include the delivery of reports but no work on
    // them.
    void onTrigger(Shape&, Shape&, uint32_t) override {}
    void onContactNotify(ContactPair&, uint32_t) override {}
    bool onJointBreak(float, Joint&) override { return true; }
    void onWake(Actor**, uint32_t) override {}
    void onSleep(Actor**, uint32_t) override {}
};

// The same net made from the kit's descriptors. Actors and joints are created through the scene
// and held here as plain pointers; the destructor releases only the SDK.
class LayerNet
{
public:
    LayerNet()
    {
        m_SDK = CreateBulletPhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        m_SDK->setParameter(kSkinWidth, 0.01f);
        SceneDesc sceneDesc;
        sceneDesc.gravity = Vec3(0, -9.81f, 0);
        m_Scene = m_SDK->createScene(sceneDesc);
        m_Scene->setUserTriggerReport(&m_Reports);
        m_Scene->setUserContactReport(&m_Reports);
        m_Scene->setUserNotify(&m_Reports);
        for (int i = 0; i < kBodies; ++i)
        {
            BodyDesc body;
            body.solverIterationCount = 6;
            body.sleepLinearVelocity = 0.0f;
            body.sleepAngularVelocity = 0.0f;
            BoxShapeDesc box;
            box.dimensions = Vec3(kHalf, kHalf, kHalf);
            ActorDesc desc;
            // The descriptor points at body and box, so both must stay alive until createActor has
            // returned.
            desc.body = &body;
            desc.globalPose.t = BodyPosition(i);
            desc.shapes.push_back(&box);
            m_Actors.push_back(m_Scene->createActor(desc));
            m_Actors.back()->updateMassFromShapes(0.0f, 1.0f);
        }
        for (const NetLink& link : NetJoints())
        {
            D6JointDesc desc;
            Vec3 anchor = AnchorBetween(link.a, link.b);
            desc.actor[0] = m_Actors[link.a];
            desc.actor[1] = link.b < 0 ? nullptr : m_Actors[link.b];
            // X as axis and Y as normal on both sides matches the identity frames of the raw net,
            // so twist and swings refer to the same axes in both.
            desc.localAxis[0] = desc.localAxis[1] = Vec3(1, 0, 0);
            desc.localNormal[0] = desc.localNormal[1] = Vec3(0, 1, 0);
            desc.localAnchor[0] = anchor - BodyPosition(link.a);
            // A null second actor stands for the world, hence the anchor in world coordinates, as
            // in the raw net.
            desc.localAnchor[1] = link.b < 0 ? anchor : anchor - BodyPosition(link.b);
            desc.xMotion = desc.yMotion = desc.zMotion = kD6MotionLocked;
            desc.swing1Motion = desc.swing2Motion = desc.twistMotion = kD6MotionLimited;
            desc.swing1Limit.value = desc.swing2Limit.value = kSwingLimit;
            desc.twistLimit.low.value = -kTwistLimit;
            desc.twistLimit.high.value = kTwistLimit;
            m_Scene->createJoint(desc);
        }
        for (int i = 0; i < kWarmUpSteps; ++i)
            Step();
    }
    // Runs before the members are destroyed, so m_Reports, whose address the scene was given, is
    // still alive during the release.
    ~LayerNet() { m_SDK->release(); }
    void Step()
    {
        m_Scene->simulate(kStep);
        m_Scene->fetchResults(kRigidBodyFinished, true);
    }
    int Sleeping() const
    {
        return int(std::count_if(m_Actors.begin(), m_Actors.end(), [](Actor* a) { return a->isSleeping(); }));
    }

private:
    PhysicsSDK* m_SDK = nullptr;
    Scene* m_Scene = nullptr;
    NullReports m_Reports;
    std::vector<Actor*> m_Actors;
};

// ---- the engine ----

void StartEngine()
{
    // Several benchmarks and each EngineNet call this, but the registration runs once per process.
    // The flag has no lock: call it from one thread, the one that becomes the main thread.
    static bool started = false;
    if (started)
        return;
    started = true;
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterPhysicsClasses();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    // Set before the class init callbacks and before a physics manager is created, so the engine
    // runs on the same Bullet kit that LayerNet creates directly.
    SetPhysicsSDKFactory(CreateBulletPhysicsSDK);
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
}

// The joint's limits are in degrees: 0.3 rad becomes about 17.19 and 0.5 rad about 28.65.
SoftJointLimit AngularLimit(float radians)
{
    SoftJointLimit limit;
    limit.limit = radians * 180.0f / 3.1415927f;
    return limit;
}

class EngineNet
{
public:
    EngineNet()
    {
        StartEngine();
        m_Manager = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
        // The manager is in the context, with its sleep thresholds set, before the first body
        // exists.
        SetManagerInContext(ManagerContext::kPhysicsManager, m_Manager);
        // No body sleeps: every step solves the whole net.
        m_Manager->SetSleepVelocity(0.0f);
        m_Manager->SetSleepAngularVelocity(0.0f);
        // Built inactive and woken as a loaded scene wakes, so that every kit
        // joint is made once, with its connected body already awake.
        for (int i = 0; i < kBodies; ++i)
        {
            GameObject& body = CreateGameObjectWithHideFlags("body", false, 0, {"Transform"});
            Vec3 position = BodyPosition(i);
            static_cast<Transform*>(body.QueryTransform())->SetPosition(Vector3f(position.x, position.y, position.z));
            AddComponentsByNames(body, {"Rigidbody", "BoxCollider"});
            // The collider takes full edge lengths, 0.8 here, where the other two nets take the
            // half extent 0.4.
            static_cast<BoxCollider*>(body.QueryComponentExactClass(kBoxColliderClassID))
                ->SetSize(Vector3f(2 * kHalf, 2 * kHalf, 2 * kHalf));
            m_Bodies.push_back(&body);
        }
        for (const NetLink& link : NetJoints())
            AddJoint(link);
        // Joints connect to bodies of higher index, which wake first.
        for (auto body = m_Bodies.rbegin(); body != m_Bodies.rend(); ++body)
            (*body)->SetActive(true);
        for (int i = 0; i < kWarmUpSteps; ++i)
            Step();
    }
    // The bodies go before the manager that steps them. m_Bodies holds plain pointers, so nothing
    // else here would destroy the objects.
    ~EngineNet()
    {
        for (GameObject* body : m_Bodies)
            DestroyGameObjectHierarchy(*body);
        DestroySingleObject(m_Manager);
    }
    // Fixed behaviours update before the physics step, and both count as engine time.
    void Step()
    {
        GetFixedBehaviourManager().Update();
        m_Manager->FixedUpdate(kStep);
    }
    int Sleeping() const
    {
        return int(std::count_if(m_Bodies.begin(), m_Bodies.end(), [](GameObject* body) {
            return static_cast<Rigidbody*>(body->QueryComponentExactClass(kRigidbodyClassID))->IsSleeping();
        }));
    }

private:
    // Needs all bodies in m_Bodies with their Rigidbody added, since link.b lies further on in the
    // list. It runs while they are inactive, so the setters finish before the joint wakes.
    void AddJoint(const NetLink& link)
    {
        Vec3 anchor = AnchorBetween(link.a, link.b) - BodyPosition(link.a);
        ConfigurableJoint& joint =
            *static_cast<ConfigurableJoint*>(AddComponentByName(*m_Bodies[link.a], "ConfigurableJoint", nullptr));
        joint.SetAnchor(Vector3f(anchor.x, anchor.y, anchor.z));
        joint.SetLowAngularXLimit(AngularLimit(-kTwistLimit));
        joint.SetHighAngularXLimit(AngularLimit(kTwistLimit));
        joint.SetAngularYLimit(AngularLimit(kSwingLimit));
        joint.SetAngularZLimit(AngularLimit(kSwingLimit));
        joint.SetXMotion(ConfigurableJoint::kLocked);
        joint.SetYMotion(ConfigurableJoint::kLocked);
        joint.SetZMotion(ConfigurableJoint::kLocked);
        joint.SetAngularXMotion(ConfigurableJoint::kLimited);
        joint.SetAngularYMotion(ConfigurableJoint::kLimited);
        joint.SetAngularZMotion(ConfigurableJoint::kLimited);
        // A link to the world leaves the connected body unset.
        if (link.b >= 0)
            joint.SetConnectedBody(
                static_cast<Rigidbody*>(m_Bodies[link.b]->QueryComponentExactClass(kRigidbodyClassID)));
    }

    PhysicsManager* m_Manager = nullptr;
    std::vector<GameObject*> m_Bodies;
};

// ---- benchmarks ----

template <class Net>
void SteppedAlone(benchmark::State& state)
{
    StartEngine(); // the engine's allocator serves every Bullet world alike
    // Construction and warm-up happen before the loop and destruction after it, so only Step() is
    // timed.
    Net net;
    for (auto _ : state)
        net.Step();
    state.counters["sleeping"] = net.Sleeping();
}

void EngineAgainstRawBullet(benchmark::State& state)
{
    StartEngine();
    EngineNet engine;
    RawBulletNet raw;
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, rawTime{};
    for (auto _ : state)
    {
        // Three readings bound two adjacent intervals: middle ends the engine's and starts the raw
        // one, so no time falls between them.
        Clock::time_point start = Clock::now();
        engine.Step();
        Clock::time_point middle = Clock::now();
        raw.Step();
        Clock::time_point end = Clock::now();
        engineTime += middle - start;
        rawTime += end - middle;
        // The benchmark's own time is therefore engine plus raw; the separate figures are in the
        // counters.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const double steps = double(state.iterations());
    const double engineMicroseconds = std::chrono::duration<double, std::micro>(engineTime).count() / steps;
    const double rawMicroseconds = std::chrono::duration<double, std::micro>(rawTime).count() / steps;
    state.counters["engine_us"] = engineMicroseconds;
    state.counters["raw_us"] = rawMicroseconds;
    // With 1100 us for the engine and 1000 us for raw Bullet this gives 10.
    state.counters["overhead_pct"] = (engineMicroseconds / rawMicroseconds - 1.0) * 100.0;
    // Expected to be 0; another value means that some steps solved less than the whole net.
    state.counters["sleeping"] = engine.Sleeping() + raw.Sleeping();
}

// Applied across the repetitions, and to each counter separately, so the smallest overhead_pct
// need not come from the repetition with the smallest engine_us. The list must not be empty, as
// the result of min_element is dereferenced.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}
}

// Manual time is needed for the value given to SetIterationTime to be used.
BENCHMARK(EngineAgainstRawBullet)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Minimum);
BENCHMARK_TEMPLATE(SteppedAlone, EngineNet)->Name("ThroughEngine")->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("min", Minimum);
BENCHMARK_TEMPLATE(SteppedAlone, LayerNet)->Name("ThroughLayer")->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("min", Minimum);
BENCHMARK_TEMPLATE(SteppedAlone, RawBulletNet)->Name("RawBullet")->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
