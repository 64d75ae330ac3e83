// The physics manager: the kit it makes, its stored settings and the fixed
// step's write-back and interpolation.

#include <cmath>
#include <cstring>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Scene.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Objects/AnimatorMoveData.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageData.h"
#include "Platform/Physics3D/Cooking.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/IRaycast.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"

using namespace physics3d;

namespace
{
// The base fixture runs the manager against the fake kit, so these tests read the kit's call log
// and scene state: they check what the manager told the kit, not how bodies move.
class PhysicsManagerTest : public FakeKitTest
{
};

// TearDown and SetUp run by hand because a log read in mid-life could have lost its first entries;
// the new kit's log starts with the calls that configure it.
TEST_F(PhysicsManagerTest, ClassInitialisationMakesBothScenesWithTheirSettings)
{
    // A fresh kit, so the whole start-up sequence is in the log.
    TearDown();
    SetUp();
    // Fetched only after SetUp, because FakeSDK() resolves to whichever kit is current at the
    // call.
    const std::vector<std::string>& calls = FakeSDK().Log().Calls();
    // Gives the index of the first entry equal to the whole string, or calls.size() if there is
    // none; the loop below takes that end value to mean "not logged".
    auto position = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    // The order alone is not enough: without any createScene() entry its position would be
    // calls.size() and the comparison would still hold, so the count of two is checked as well.
    EXPECT_LT(position("sdk.setParameter(98, 0)"), position("sdk.createScene()"));
    EXPECT_EQ(CallsMatching("sdk.createScene()").size(), 2u);
    // The second scene is the main scene.
    EXPECT_EQ(FakeMainScene().Name(), "scene2");
    for (const char* expected :
         {"scene2.setGravity((0, -9.81, 0))", "scene2.setTiming(1, 8, 1)", "scene2.setActorGroupPairFlags(0, 0, 0)",
          "scene2.setActorGroupPairFlags(1, 0, 6)", "scene2.setActorGroupPairFlags(1, 2, 14)",
          "scene2.setActorGroupPairFlags(2, 2, 14)", "scene2.setGroupCollisionFlag(3, 3, false)",
          "sdk.setParameter(1, 0.01)", "sdk.setParameter(8, 1)", "sdk.setParameter(73, 0.01)"})
        EXPECT_NE(position(expected), static_cast<long>(calls.size())) << expected;
    EXPECT_TRUE(CallsMatching("scene1.setGravity").empty()) << "the inactive-body scene keeps no gravity";

    // Materials are found by their index in the scene, so the order in which they are made
    // matters: 0 is the scene's default material, read further down, and 2 must be the one with
    // friction disabled.
    Material* plain = FakeMainScene().getMaterialFromIndex(1);
    Material* frictionless = FakeMainScene().getMaterialFromIndex(2);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(frictionless, nullptr);
    EXPECT_EQ(frictionless->getFlags(), uint32_t(kMaterialDisableFriction));
    MaterialDesc defaults;
    FakeMainScene().getMaterialFromIndex(0)->saveToDesc(defaults);
    EXPECT_FLOAT_EQ(defaults.dynamicFriction, 0.6f);
    EXPECT_FLOAT_EQ(defaults.staticFriction, 0.6f);
}

TEST_F(PhysicsManagerTest, WithoutAKitPhysicsStaysUnavailableAndQuiet)
{
    TearDown();
    StartPhysicsForTests();
    // With no factory installed, InitializeClass has nothing to make a kit from; it has to report
    // that and return, leaving GetPhysicsSDK() null.
    SetPhysicsSDKFactory(nullptr);
    LogMessageCapture log;
    PhysicsManager::InitializeClass();
    EXPECT_TRUE(log.Contains("Couldn't load physics"));
    EXPECT_EQ(GetPhysicsSDK(), nullptr);
    // Bodies, colliders and steps do nothing rather than fail.
    GameObject& body = Create("body", {"Rigidbody", "SphereCollider"});
    // The components themselves are still created and attached. Only their kit side is absent, so
    // code using an actor or a shape must expect null here.
    EXPECT_EQ(Get<Rigidbody>(body).GetActor(), nullptr);
    EXPECT_EQ(Get<SphereCollider>(body).GetShape(), nullptr);
    // The fixture's own TearDown still follows and destroys m_Manager, which has been null since
    // the TearDown above. A second SetUp gives it a manager and a kit to take down; the body is
    // still listed and goes then too.
    SetUp();
}

TEST_F(PhysicsManagerTest, LayerMatrixReadsTheUpperTriangleOnly)
{
    // Bit j of word i stands for the layer pair i and j, and a set bit means that they collide, so
    // all ones is the matrix in which everything collides.
    std::vector<uint32_t> matrix(32, 0xFFFFFFFFu);
    matrix[2] &= ~(1u << 5); // layer 2 ignores 5...
    matrix[5] |= 1u << 2;    // ...whatever word 5 says
    matrix[7] &= ~(1u << 3); // the lower triangle alone changes nothing
    matrix.resize(10);       // a short matrix: missing layers collide with all
    Manager().SetLayerCollisionMatrix(matrix);
    // Pair 2 and 5 is looked up in word 2, bit 5, which was cleared. Pair 3 and 7 is looked up in
    // word 3, bit 7, still set although bit 3 of word 7 is clear. Pair 20 and 31 would need word
    // 20, which the resize to 10 words dropped, so it collides.
    EXPECT_FALSE(FakeMainScene().getGroupCollisionFlag(2, 5));
    EXPECT_TRUE(FakeMainScene().getGroupCollisionFlag(3, 7));
    EXPECT_TRUE(FakeMainScene().getGroupCollisionFlag(20, 31));
}

TEST_F(PhysicsManagerTest, StoredSettingsRoundTripThroughTheKit)
{
    // Each value is picked to differ from zero and from the others, so a field stored or read in
    // the wrong place shows up as a wrong number.
    Manager().SetGravity(Vector3f(0, -3, 1));
    Manager().SetBounceThreshold(1.5f);
    Manager().SetSleepVelocity(0.3f);
    Manager().SetSleepAngularVelocity(0.2f);
    Manager().SetMaxAngularVelocity(9.0f);
    Manager().SetMinPenetrationForPenalty(0.02f);
    Manager().SetSolverIterationCount(12);
    // Kept in the kit: the bounce threshold as its negative, sleep velocities squared.
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->getParameter(kBounceThreshold), -1.5f);
    // 0.3 squared is 0.09: the kit compares squared speeds, so the manager converts on the way in
    // and back on the way out.
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->getParameter(kDefaultSleepLinVelSquared), 0.09f);
    std::vector<uint8_t> stored = WriteObject(Manager());

    Manager().Reset();
    // These two are zeroed by hand after Reset, so the 1.5 and 0.3 expected below can come only
    // from the stored bytes.
    Manager().SetBounceThreshold(0.0f);
    Manager().SetSleepVelocity(0.0f);
    ReadObject(Manager(), stored);
    EXPECT_EQ(Manager().GetGravity(), Vector3f(0, -3, 1));
    EXPECT_FLOAT_EQ(Manager().GetBounceThreshold(), 1.5f);
    // Compared with a float tolerance because the value has been squared and rooted again, which
    // need not give back exactly 0.3.
    EXPECT_FLOAT_EQ(Manager().GetSleepVelocity(), 0.3f);
    EXPECT_FLOAT_EQ(Manager().GetSleepAngularVelocity(), 0.2f);
    EXPECT_FLOAT_EQ(Manager().GetMaxAngularVelocity(), 9.0f);
    EXPECT_FLOAT_EQ(Manager().GetMinPenetrationForPenalty(), 0.02f);
    EXPECT_EQ(Manager().GetSolverIterationCount(), 12);
    // A non-empty list means the field is also known under at least one older name, which has to
    // stay registered for data written with that name.
    EXPECT_FALSE(GetRenamedFieldOldNames("PhysicsManager", "m_BounceThreshold").empty());
}
}

namespace
{
// Two rules apply on reading: a value that is not finite is refused and the current one stays,
// while a finite value outside its range is clamped and still used. Both are logged.
TEST_F(PhysicsManagerTest, StoredSettingsOutOfRangeAreClampedOrRefused)
{
    Manager().SetGravity(Vector3f(0, -5, 0));
    std::vector<uint8_t> stored = WriteObject(Manager());
    const float nan = NAN;
    const int32_t iterations = 500;
    std::memcpy(&stored[0], &nan, 4);          // gravity x
    // The offsets follow the order and size of the fields as written: 8 + 8 + 4 is byte 20 for the
    // bounce threshold, and 12 + 8 + 20 is byte 40 for the iteration count. A field added or
    // resized ahead of them moves both.
    std::memcpy(&stored[8 + 8 + 4], &nan, 4);  // the bounce threshold
    std::memcpy(&stored[12 + 8 + 20], &iterations, 4);
    // Read before the damaged bytes go in, since the expectation is "unchanged" and not some
    // particular number.
    const float before = Manager().GetBounceThreshold();
    ReadObject(Manager(), stored);
    EXPECT_EQ(Manager().GetGravity(), Vector3f(0, -5, 0));
    EXPECT_EQ(Manager().GetBounceThreshold(), before);
    // 500 is brought down to the upper limit of 100 rather than dropped, unlike the two NaN values
    // above.
    EXPECT_EQ(Manager().GetSolverIterationCount(), 100);
    EXPECT_TRUE(m_Log.Contains("PhysicsManager: gravity must be a finite number"));
    EXPECT_TRUE(m_Log.Contains("PhysicsManager: bounce threshold must be a finite number"));
    EXPECT_TRUE(m_Log.Contains("solver iteration count 500 is out of range"));
}

TEST_F(PhysicsManagerTest, CollidersIgnoreTransformChangesWhileTheManagerWritesPoses)
{
    GameObject& gameObject = Create("wall", {"BoxCollider"});
    BoxCollider& box = Get<BoxCollider>(gameObject);
    // With messages off, a collider does not hear of the move and its shape stays at the origin.
    // The manager relies on this when it writes simulated poses to transforms, which would
    // otherwise push the same poses back into the kit.
    Manager().EnableTransformMessages(false);
    TransformOf(gameObject).SetPosition(Vector3f(0, 3, 0));
    EXPECT_EQ(box.GetShape()->getGlobalPose().t, Vec3(0, 0, 0));
    Manager().EnableTransformMessages(true);
    // The message leads the collider to take the current position, not a difference, so the shape
    // goes straight from 0 to 4 although it never followed the move to 3.
    TransformOf(gameObject).SetPosition(Vector3f(0, 4, 0));
    EXPECT_EQ(box.GetShape()->getGlobalPose().t, Vec3(0, 4, 0));
}

TEST_F(PhysicsManagerTest, IgnoredPairsNeedBothShapes)
{
    BoxCollider& a = Get<BoxCollider>(Create("a", {"BoxCollider"}));
    BoxCollider& b = Get<BoxCollider>(Create("b", {"BoxCollider"}));
    Manager().IgnoreCollision(a, b, true);
    EXPECT_EQ(FakeMainScene().getShapePairFlags(*a.GetShape(), *b.GetShape()), uint32_t(kIgnorePair));
    Manager().IgnoreCollision(a, b, false);
    EXPECT_EQ(FakeMainScene().getShapePairFlags(*a.GetShape(), *b.GetShape()), 0u);
    // Pair flags belong to two shapes, and a disabled collider has none in the scene. The call
    // must notice that and log instead of using a missing shape.
    b.SetEnabled(false);
    Manager().IgnoreCollision(a, b, true);
    EXPECT_TRUE(m_Log.Contains("Ignore collision failed. Both colliders need to be activated"));
}

// Runs on the Bullet kit, so here the layer matrix is judged by where bodies end up after real
// steps.
class LayerSimulationTest : public BulletKitTest
{
};

TEST_F(LayerSimulationTest, LayersThatDoNotCollideLetBodiesPass)
{
    std::vector<uint32_t> matrix(32, 0xFFFFFFFFu);
    // The lower layer number picks the word and the higher one the bit. Clearing bit 8 of word 9
    // instead would change nothing, as only the upper triangle is read.
    matrix[8] &= ~(1u << 9);
    Manager().SetLayerCollisionMatrix(matrix);
    GameObject& ground = Create("ground", {"BoxCollider"});
    Get<BoxCollider>(ground).SetSize(Vector3f(10, 1, 10));
    ground.SetLayer(9);
    GameObject& ghost = Create("ghost", {"Rigidbody", "SphereCollider"});
    ghost.SetLayer(8);
    GameObject& ball = Create("ball", {"Rigidbody", "SphereCollider"});
    // Both spheres start over the ground, which reaches from -5 to 5 in x, but 4 apart, so that
    // they cannot touch and disturb each other.
    TransformOf(ghost).SetPosition(Vector3f(-2, 2, 0));
    TransformOf(ball).SetPosition(Vector3f(2, 2, 0));
    Step(60);
    // The ground fills y from -0.5 to 0.5, so a centre below -2 has passed right through it. The
    // ball rests with its centre one radius above the top: 0.5 + 0.5 = 1.
    EXPECT_LT(TransformOf(ghost).GetPosition().y, -2.0f);
    EXPECT_NEAR(TransformOf(ball).GetPosition().y, 1.0f, 0.05f);
}
}

namespace
{
TEST_F(PhysicsManagerTest, HooksStepWithTheTimeManagersClocksAndTheModuleIsPublished)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    ASSERT_NE(hooks.fixedStepPhysicsHook, nullptr);
    ASSERT_NE(hooks.framePhysicsHook, nullptr);
    ASSERT_NE(hooks.fixedStepPhysicsPreStepHook, nullptr);
    ASSERT_NE(hooks.timeScaleZeroPhysicsHook, nullptr);
    ASSERT_NE(GetIPhysics(), nullptr);
    Manager().SetGravity(Vector3f(0, -2, 0));
    EXPECT_EQ(GetIPhysics()->GetGravity(), Vector3f(0, -2, 0));

    // Without a time manager the fixed step waits; with one it steps by its fixed delta.
    ClearCalls();
    CallPlayerLoopHook(hooks.fixedStepPhysicsHook);
    EXPECT_TRUE(CallsMatching("simulate").empty());
    TimeManager* time = static_cast<TimeManager*>(CreateManagerFromCode(kTimeManagerClassID));
    // The hook finds its clock through the manager context, so creating the time manager is not
    // enough; it must be set there before the hook is called.
    SetManagerInContext(ManagerContext::kTimeManager, time);
    time->SetFixedDeltaTime(0.025f);
    CallPlayerLoopHook(hooks.fixedStepPhysicsHook);
    EXPECT_EQ(CallsMatching("simulate(0.025)").size(), 1u);
    CallPlayerLoopHook(hooks.timeScaleZeroPhysicsHook);
    // The closing bracket in the text keeps the "simulate(0.025)" logged a moment ago from
    // matching, so one hit means one zero-length step.
    EXPECT_EQ(CallsMatching("simulate(0)").size(), 1u);
    // Made by this test and not by the fixture, whose TearDown would not destroy it.
    DestroySingleObject(time);

    PhysicsManager::CleanupClass();
    EXPECT_EQ(hooks.fixedStepPhysicsHook, nullptr);
    EXPECT_EQ(GetIPhysics(), nullptr);
    // Brings the kit back, because the fixture's TearDown ends with its own CleanupClass.
    PhysicsManager::InitializeClass();
}

TEST_F(PhysicsManagerTest, ModuleRegistersItsClassesAndPublishesItsServices)
{
    struct Registered
    {
        int classID;
        int baseClassID;
        const char* name;
    };
    // Each row gives the class, its direct base and its name. The base is compared one level up,
    // so HingeJoint has to name Joint and not Component.
    const Registered classes[] = {
        {kRigidbodyClassID, kComponentClassID, "Rigidbody"},
        {kPhysicsManagerClassID, kGlobalGameManagerClassID, "PhysicsManager"},
        {kColliderClassID, kComponentClassID, "Collider"},
        {kJointClassID, kComponentClassID, "Joint"},
        {kHingeJointClassID, kJointClassID, "HingeJoint"},
        {kMeshColliderClassID, kColliderClassID, "MeshCollider"},
        {kBoxColliderClassID, kColliderClassID, "BoxCollider"},
        {kConstantForceClassID, kBehaviourClassID, "ConstantForce"},
        {kPhysicMaterialClassID, kNamedObjectClassID, "PhysicMaterial"},
        {kSphereColliderClassID, kColliderClassID, "SphereCollider"},
        {kCapsuleColliderClassID, kColliderClassID, "CapsuleCollider"},
        {kFixedJointClassID, kJointClassID, "FixedJoint"},
        {kRaycastColliderClassID, kColliderClassID, "RaycastCollider"},
        {kCharacterJointClassID, kJointClassID, "CharacterJoint"},
        {kSpringJointClassID, kJointClassID, "SpringJoint"},
        {kConfigurableJointClassID, kJointClassID, "ConfigurableJoint"},
    };
    for (const Registered& c : classes)
    {
        const TypeRecord* record = Object::GetTypeRecord(c.classID);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->name, c.name);
        ASSERT_NE(record->base, nullptr) << c.name;
        EXPECT_EQ(record->base->classID, c.baseClassID) << c.name;
    }
    ASSERT_NE(GetIRaycast(), nullptr);
    PhysicsManager::CleanupClass();
    EXPECT_EQ(GetIRaycast(), nullptr);

    // Without the cooking library, meshes make no collision meshes; the rest works.
    SetCookingFactory(nullptr);
    LogMessageCapture log;
    // The fake kit's factory is still installed, so only cooking is lacking: the same kind of
    // message is logged as without a kit, yet the kit itself is made. TearDown cleans this up, and
    // the next SetUp installs both factories again.
    PhysicsManager::InitializeClass();
    EXPECT_TRUE(log.Contains("Couldn't load physics "));
    EXPECT_NE(GetPhysicsSDK(), nullptr);
    EXPECT_EQ(GetPhysicsCooking(), nullptr);
    Mesh& mesh = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}, {0, 1, 2});
    EXPECT_EQ(mesh.GetSharedTriangleMesh(), nullptr);
    EXPECT_NE(GetIRaycast(), nullptr);
}

TEST_F(PhysicsManagerTest, RootMotionMessageMovesTheBodyOnce)
{
    GameObject& gameObject = Create("walker", {"Rigidbody"});
    Get<Rigidbody>(gameObject).SetIsKinematic(true);
    AnimatorMoveData move;
    move.deltaPosition = Vector3f(0, 0, 1);
    // The message carries the address of move, not a copy, which is how the receiver's handled
    // flag gets back to the sender. The parameter kind has to match what the handler was
    // registered for.
    MessageData data = MessageData::FromPointer(&move, kAnimatorMoveMessageParameter);
    gameObject.SendMessageAny(kOnAnimatorMoveBuiltin, data);
    EXPECT_TRUE(move.handled);
    // The body starts at the origin, so a delta applied twice would show as z = 2.
    EXPECT_EQ(Get<Rigidbody>(gameObject).GetPosition(), Vector3f(0, 0, 1));
}

TEST_F(PhysicsManagerTest, LevelUnloadResetsTheSceneOnlyWhenNothingIsLeftInIt)
{
    // A copy of the name, since the scene it came from may be gone by the last comparison.
    const std::string first = FakeMainScene().Name();
    GameObject& wall = Create("wall", {"BoxCollider"});
    GetGlobalCallbacks().sceneUnloaded.Invoke();
    EXPECT_EQ(FakeMainScene().Name(), first) << "a collider is still in the scene";
    // Disabling takes the wall's shape out of the scene while the game object lives on; what
    // counts for the reset is the scene's content, not the number of objects.
    Get<BoxCollider>(wall).SetEnabled(false);
    GetGlobalCallbacks().sceneUnloaded.Invoke();
    EXPECT_NE(FakeMainScene().Name(), first);
    // The new scene has the reports and the manager's settings again.
    EXPECT_NE(GetPhysicsScene()->getUserTriggerReport(), nullptr);
    EXPECT_EQ(GetPhysicsScene()->getGravity(), Vec3(0, -9.81f, 0));
}
}
