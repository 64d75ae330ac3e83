// 2D settings and materials: stored values and their clamps, gravity on load,
// the layer matrix, the default material chain, and the module's start and stop.

#include <box2d/box2d.h>

#include <cstring>

#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/IPhysics2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// Offsets in the stored settings (written without a file: the reference is two ints).
enum SettingsOffset
{
    // Gravity comes first, x at byte 0 and y here. Adding, removing or resizing a stored field
    // moves the offsets of those after it, and these numbers must follow.
    kGravityY = 4,
    kVelocityIterations = 16,
    kPositionIterations = 20,
    kVelocityThreshold = 24,
    kMaxTranslation = 36,
    kMinPenetration = 44,
    kTimeToSleep = 56,
    // A single byte, unlike the four-byte fields above, so it is written directly and not through
    // a wider Patch.
    kChangeStops = 70,
    // The matrix is a 32-bit row count followed by one 32-bit mask per layer, so the mask of layer
    // n starts at 76 + 4n.
    kMatrixCount = 72,
};

// The type is named at each call because its size decides how many bytes are overwritten. The copy
// goes through memcpy, so the offset needs no alignment, but offset plus size must lie within the
// bytes.
template <class T>
void Patch(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

class Physics2DSettingsTest : public Physics2DTest
{
protected:
    // The settings read back from their own bytes after a change.
    void Load(const std::function<void(std::vector<uint8_t>&)>& change)
    {
        // Starts from the current values, so fields that the change leaves alone keep what an
        // earlier Load gave them.
        std::vector<uint8_t> bytes = WriteObject2D(Settings());
        change(bytes);
        // A failed read leaves this helper before the awake step, but the calling test goes on.
        ASSERT_TRUE(ReadObject2D(Settings(), bytes));
        Settings().AwakeFromLoad(kLoadManagersAwakeFromLoad);
    }
};

TEST_F(Physics2DSettingsTest, StoredValuesAreClampedOnLoad)
{
    Load([](std::vector<uint8_t>& bytes) {
        // Zero and a negative count both end at 1, the least that still solves contacts.
        Patch<int32_t>(bytes, kVelocityIterations, 0);
        Patch<int32_t>(bytes, kPositionIterations, -4);
        Patch<float>(bytes, kMinPenetration, 5.0f);
        Patch<float>(bytes, kTimeToSleep, 0.0f);
        // NaN compares false with every bound, so a plain minimum and maximum test could let it
        // through. It has to end as the default of 1, while infinity is cut to the upper bound of
        // 1000000.
        Patch<float>(bytes, kVelocityThreshold, NAN);
        Patch<float>(bytes, kMaxTranslation, INFINITY);
    });
    EXPECT_EQ(Settings().GetVelocityIterations(), 1);
    EXPECT_EQ(Settings().GetPositionIterations(), 1);
    EXPECT_FLOAT_EQ(Settings().GetMinPenetrationForPenalty(), 1.0f);
    EXPECT_FLOAT_EQ(Settings().GetTimeToSleep(), 0.0001f);
    EXPECT_FLOAT_EQ(Settings().GetVelocityThreshold(), 1.0f);
    EXPECT_FLOAT_EQ(Settings().GetMaxTranslationSpeed(), 1000000.0f);
    // The skin of new shapes follows the slop.
    EXPECT_FLOAT_EQ(GetPhysics2DTuning().linearSlop, 1.0f);
    // The tuning holds the speed limit squared: 1000000 times 1000000 is 1e12.
    EXPECT_FLOAT_EQ(GetPhysics2DTuning().maxTranslationSquared, 1e12f);
}

TEST_F(Physics2DSettingsTest, SettingsStepTheWorldWithOneIterationWhenStoredWithNone)
{
    GameObject& box = Create("box", {"Rigidbody2D", "BoxCollider2D"});
    Load([](std::vector<uint8_t>& bytes) { Patch<int32_t>(bytes, kVelocityIterations, 0); });
    // The box starts at y = 0, so any fall makes its height negative. This shows that the clamped
    // count leaves a world that still steps.
    Step(5);
    EXPECT_LT(TransformOf(box).GetPosition().y, 0.0f);
}

TEST_F(Physics2DSettingsTest, FormerNameOfChangeStopsCallbacksIsKnown)
{
    // Data saved under the former name can be matched to the field only through this registry
    // entry, so the entry has to stay.
    const std::vector<const char*> oldNames = GetRenamedFieldOldNames("Physics2DSettings", "m_ChangeStopsCallbacks");
    ASSERT_EQ(oldNames.size(), 1u);
    EXPECT_STREQ(oldNames[0], "m_DeleteStopsCallbacks");
    // These bytes carry values by position, so this checks the flag itself and not the lookup by
    // old name.
    Load([](std::vector<uint8_t>& bytes) { bytes[kChangeStops] = 1; });
    EXPECT_TRUE(Settings().GetChangeStopsCallbacks());
}

TEST_F(Physics2DSettingsTest, LoadedGravityWakesDynamicBodiesThatFeelIt)
{
    GameObject& pulled = Create("pulled", {"Rigidbody2D"});
    GameObject& floating = Create("floating", {"Rigidbody2D"});
    // A body with a gravity scale of zero is unaffected by any change of gravity, so waking it
    // would be wasted work.
    Get<Rigidbody2D>(floating).SetGravityScale(0.0f);
    b2Body& pulledBody = *Get<Rigidbody2D>(pulled).GetBody();
    b2Body& floatingBody = *Get<Rigidbody2D>(floating).GetBody();

    pulledBody.SetAwake(false);
    floatingBody.SetAwake(false);
    // Gravity does change here, but to zero, which sets nothing in motion. Both bodies must stay
    // asleep.
    Load([](std::vector<uint8_t>& bytes) {
        Patch<float>(bytes, 0, 0.0f);
        Patch<float>(bytes, kGravityY, 0.0f);
    });
    EXPECT_FALSE(pulledBody.IsAwake());
    EXPECT_FALSE(floatingBody.IsAwake());
    EXPECT_EQ(World().GetGravity(), b2Vec2(0.0f, 0.0f));

    // Only y is patched; x stays at the 0 stored by the Load before. Without the wake, the
    // sleeping body would hang in place under its new gravity.
    Load([](std::vector<uint8_t>& bytes) { Patch<float>(bytes, kGravityY, -3.0f); });
    EXPECT_TRUE(pulledBody.IsAwake());
    EXPECT_FALSE(floatingBody.IsAwake());
    EXPECT_EQ(World().GetGravity(), b2Vec2(0.0f, -3.0f));
}

TEST_F(Physics2DSettingsTest, StoredGravityOfNanIsReplacedByTheDefault)
{
    // NaN in the world's gravity would spread into the velocity of each falling body, so the
    // default has to replace it before it reaches Box2D.
    Load([](std::vector<uint8_t>& bytes) { Patch<float>(bytes, kGravityY, NAN); });
    EXPECT_FLOAT_EQ(Settings().GetGravity().y, -9.81f);
    EXPECT_EQ(World().GetGravity(), b2Vec2(0.0f, -9.81f));
}

TEST_F(Physics2DSettingsTest, ShortStoredLayerMatrixCollidesWhereEntriesAreMissing)
{
    Load([](std::vector<uint8_t>& bytes) {
        // One row is kept, that of layer 0, with every bit set but bit 5. The resize cuts the
        // bytes off after that row: 72 + 4 for the count + 4 for the mask = 80.
        Patch<int32_t>(bytes, kMatrixCount, 1);
        Patch<uint32_t>(bytes, kMatrixCount + 4, ~(1u << 5));
        bytes.resize(kMatrixCount + 8);
    });
    // A clear bit means ignore. The query (0, 5) reads the stored row 0, while (5, 0) reads row 5,
    // which is absent and so collides. Loading does not mirror one half of the matrix into the
    // other.
    EXPECT_TRUE(Settings().GetIgnoreLayerCollision(0, 5));
    EXPECT_FALSE(Settings().GetIgnoreLayerCollision(5, 0));
    EXPECT_FALSE(Settings().GetIgnoreLayerCollision(31, 31));
}

TEST_F(Physics2DSettingsTest, LayerQueriesOutsideTheRangeLogAndCollide)
{
    // The nearest values on either side of the valid range 0 to 31.
    for (int layer : {32, -1})
    {
        // Cleared on each pass, so that the count of one belongs to this query alone.
        m_Log.Clear();
        EXPECT_FALSE(Settings().GetIgnoreLayerCollision(layer, 0));
        EXPECT_EQ(m_Log.CountContaining("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"),
                  1u);
    }
}

TEST_F(Physics2DSettingsTest, ClearedLayerPairStopsNewContactsAndKeepsExistingOnes)
{
    GameObject& ground = Create("ground", {"BoxCollider2D", "MessageRecorder2D"});
    // The ground's top is at 0.5, so a unit box rests on it with its centre at y = 1.
    Get<BoxCollider2D>(ground).SetSize(Vector2f(20, 1));
    ground.SetLayer(9);
    // Placed 0.05 into the ground, so that the contact exists from the start and is well
    // established before the pair is cleared.
    GameObject& resting = Create("resting", {"Rigidbody2D", "BoxCollider2D"}, Vector3f(-3, 0.95f, 0));
    resting.SetLayer(8);
    Step(10);
    ASSERT_EQ(MessageRecorder2D::Received().front().name, "OnCollisionEnter2D");

    Settings().SetIgnoreLayerCollision(8, 9, true);
    // On the same layer as the resting box but six units away from it, so the two boxes differ
    // only in whether their contact with the ground came before the change.
    GameObject& falling = Create("falling", {"Rigidbody2D", "BoxCollider2D"}, Vector3f(3, 2, 0));
    falling.SetLayer(8);
    MessageRecorder2D::Received().clear();
    // Long enough to tell the outcomes apart: free fall for 1.2 s covers about 7 units, far past
    // the ground, while a landed box would stop at y = 1.
    Step(60);
    EXPECT_NEAR(TransformOf(resting).GetPosition().y, 1.0f, 0.05f);
    EXPECT_LT(TransformOf(falling).GetPosition().y, -2.0f);
    for (const ReceivedMessage2D& message : MessageRecorder2D::Received())
        EXPECT_EQ(message.collision.collider, &Get<BoxCollider2D>(resting));
    // Without this, the loop above would also pass if no message had arrived at all. The resting
    // box must still be reporting its contact.
    EXPECT_FALSE(MessageRecorder2D::Received().empty());
}

TEST_F(Physics2DSettingsTest, MaterialsKeepTheirValuesWithinRange)
{
    // Made outside the fixture's Create, so TearDown does not know of it and the test destroys it
    // itself.
    PhysicsMaterial2D& material = *NewObjectOfClass<PhysicsMaterial2D>(kMemBaseObject);
    Object::AllocateInstanceID(&material);
    material.Reset();
    EXPECT_FLOAT_EQ(material.GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(material.GetBounciness(), 0.0f);
    // One value below the lower bound of 0 and one above the upper bound of 100000, to exercise
    // both clamps in the setters.
    material.SetFriction(-1.0f);
    material.SetBounciness(2000000.0f);
    // Friction and bounciness are the last two floats stored, so the patches below find them at 8
    // and 4 bytes from the end.
    std::vector<uint8_t> bytes = WriteObject2D(material);
    EXPECT_FLOAT_EQ(material.GetFriction(), 0.0f);
    EXPECT_FLOAT_EQ(material.GetBounciness(), 100000.0f);

    // Stored out of range: clamped as it is read.
    Patch<float>(bytes, bytes.size() - 8, -1.0f);
    Patch<float>(bytes, bytes.size() - 4, 2000000.0f);
    ASSERT_TRUE(ReadObject2D(material, bytes));
    EXPECT_FLOAT_EQ(material.GetFriction(), 0.0f);
    EXPECT_FLOAT_EQ(material.GetBounciness(), 100000.0f);
    DestroySingleObject(&material);
}

TEST_F(Physics2DSettingsTest, ColliderMaterialFallsBackToTheDefaultMaterialThenToPlainValues)
{
    PhysicsMaterial2D& own = *NewObjectOfClass<PhysicsMaterial2D>(kMemBaseObject);
    PhysicsMaterial2D& fallback = *NewObjectOfClass<PhysicsMaterial2D>(kMemBaseObject);
    Object::AllocateInstanceID(&own);
    Object::AllocateInstanceID(&fallback);
    own.SetFriction(0.9f);
    own.SetBounciness(0.5f);
    fallback.SetFriction(0.1f);
    fallback.SetBounciness(0.2f);

    struct Case
    {
        const char* what;
        int colliderMaterial;
        int defaultMaterial;
        float friction;
        float restitution;
    };
    // Each case goes one step further down the chain. The ID 123456 names no object, so that
    // collider takes the default material's 0.1 and 0.2. With zero for both IDs, the plain values
    // 0.4 and 0 are used.
    const Case cases[] = {
        {"own material", own.GetInstanceID(), fallback.GetInstanceID(), 0.9f, 0.5f},
        {"missing material", 123456, fallback.GetInstanceID(), 0.1f, 0.2f},
        {"no material anywhere", 0, 0, 0.4f, 0.0f},
    };
    GameObject& box = Create("box", {"BoxCollider2D"});
    BoxCollider2D& collider = Get<BoxCollider2D>(box);
    for (const Case& c : cases)
    {
        collider.SetMaterial(PPtr<PhysicsMaterial2D>(c.colliderMaterial));
        Settings().SetDefaultMaterial(PPtr<PhysicsMaterial2D>(c.defaultMaterial));
        // Both materials must be set before this call, which brings them to the fixtures. The
        // fixtures are fetched again afterwards because the old ones may have been replaced.
        collider.AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_EQ(collider.GetFixtures().size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(collider.GetFixtures()[0]->GetFriction(), c.friction) << c.what;
        EXPECT_FLOAT_EQ(collider.GetFixtures()[0]->GetRestitution(), c.restitution) << c.what;
    }
    // The last case left the collider and the settings with ID 0, so neither refers to these
    // materials any more. Keep that case last, or clear both references first.
    DestroySingleObject(&own);
    DestroySingleObject(&fallback);
}

TEST_F(Physics2DSettingsTest, VelocityThresholdReachesNewAndExistingFixtures)
{
    GameObject& box = Create("box", {"BoxCollider2D"});
    // The reference is used again after the load, which is valid only because the new threshold is
    // written into the existing fixture instead of a new one being built.
    b2Fixture& existing = *Get<BoxCollider2D>(box).GetFixtures()[0];
    EXPECT_FLOAT_EQ(existing.GetRestitutionThreshold(), 1.0f);
    Load([](std::vector<uint8_t>& bytes) { Patch<float>(bytes, kVelocityThreshold, 3.0f); });
    EXPECT_FLOAT_EQ(existing.GetRestitutionThreshold(), 3.0f);
    GameObject& later = Create("later", {"BoxCollider2D"});
    EXPECT_FLOAT_EQ(Get<BoxCollider2D>(later).GetFixtures()[0]->GetRestitutionThreshold(), 3.0f);
}

TEST_F(Physics2DSettingsTest, ModulePublishesItsManagerAndHooksAndWithdrawsThem)
{
    EXPECT_EQ(GetIPhysics2D(), GetPhysics2DManager());
    EXPECT_EQ(GetPlayerLoopHooks().fixedStepPhysics2DHook, &FixedStepPhysics2D);
    EXPECT_EQ(GetPlayerLoopHooks().framePhysics2DHook, &FramePhysics2D);
    ASSERT_NE(GetPhysics2DGroundBody(), nullptr);
    EXPECT_EQ(GetPhysics2DGroundBody()->GetType(), b2_staticBody);
    // Zero user data sets the ground apart from bodies that belong to a component; code that
    // starts from a body must expect it.
    EXPECT_EQ(GetPhysics2DGroundBody()->GetUserData().pointer, 0u);

    CleanupPhysics2DModule();
    EXPECT_EQ(GetIPhysics2D(), nullptr);
    EXPECT_EQ(GetPhysics2DWorld(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().fixedStepPhysics2DHook, nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().framePhysics2DHook, nullptr);
    // Starts the module again so that TearDown finds it running, as after any other test.
    InitializePhysics2DModule();
}

TEST_F(Physics2DSettingsTest, FixedStepHookStepsByTheTimeManagersFixedDelta)
{
    // The fixture's SetUp makes no time manager, so the test supplies one for the hook to read.
    TimeManager* time = static_cast<TimeManager*>(CreateManagerFromCode(kTimeManagerClassID));
    SetManagerInContext(ManagerContext::kTimeManager, time);
    // Five times the usual step of 0.02 s, so a hook that used a fixed step of its own would give
    // a different velocity.
    time->SetFixedDeltaTime(0.1f);
    GameObject& body = Create("body", {"Rigidbody2D"});
    CallPlayerLoopHook(GetPlayerLoopHooks().fixedStepPhysics2DHook);
    // One step of 0.1 s under gravity from rest: v = g t.
    EXPECT_NEAR(Get<Rigidbody2D>(body).GetBody()->GetLinearVelocity().y, -9.81f * 0.1f, 1e-4f);
    // Taken out of the context before it is destroyed, so that the context never holds a dangling
    // pointer.
    SetManagerInContext(ManagerContext::kTimeManager, nullptr);
    DestroySingleObject(time);
}

TEST(Physics2DClasses, SixteenClassesWithTheirIDsNamesAndBases)
{
    // A plain TEST has no fixture to register the classes, and this call makes it independent of
    // which test runs first. No world is started, as only the class records are read.
    StartPhysics2DForTests();
    struct Expected
    {
        int classID;
        const char* name;
        int baseClassID;
        bool isAbstract;
    };
    // Each row gives ID, name, base ID and whether the class is abstract. PolygonCollider2D, for
    // instance, reaches Collider2D through a class between them: 60, 69, 53.
    const Expected classes[] = {
        {19, "Physics2DSettings", 6, false},      {50, "Rigidbody2D", 2, false},
        {53, "Collider2D", 8, true},              {58, "CircleCollider2D", 53, false},
        {60, "PolygonCollider2D", 69, false},     {61, "BoxCollider2D", 53, false},
        {62, "PhysicsMaterial2D", 130, false},    {68, "EdgeCollider2D", 53, false},
        {69, "PolygonColliderBase2D", 53, true},  {229, "AnchoredJoint2D", 230, true},
        {230, "Joint2D", 8, true},                {231, "SpringJoint2D", 229, false},
        {232, "DistanceJoint2D", 229, false},     {233, "HingeJoint2D", 229, false},
        {234, "SliderJoint2D", 229, false},       {235, "WheelJoint2D", 229, false},
    };
    for (const Expected& expected : classes)
    {
        const TypeRecord* record = Object::GetTypeRecord(expected.classID);
        ASSERT_NE(record, nullptr) << expected.name;
        EXPECT_EQ(record->name, expected.name);
        ASSERT_NE(record->base, nullptr);
        EXPECT_EQ(record->base->classID, expected.baseClassID) << expected.name;
        EXPECT_EQ(record->isAbstract, expected.isAbstract) << expected.name;
        // A class has no factory exactly when it is abstract, so an abstract one cannot be
        // instantiated through its record.
        EXPECT_EQ(record->factory == nullptr, expected.isAbstract) << expected.name;
    }
}
}
