// The script-level 2D physics against a real 2D world: the queries through the
// engine's internal calls (registered by the 2D module's record), the attached
// body of a collider, and 2D collision and trigger messages reaching script
// behaviours.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DEngineModule.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/Collider2D.h"
#include "ScriptApi/Physics/Collision2D.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Physics/Physics2DScriptClasses.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

using managed::Ref;
using ZelvoEngine::Physics2D;
using ZelvoEngine::Vector2;

namespace physics2dscripttests
{
// What a collision message showed its receiver.
struct SeenCollision
{
    // Name of the game object whose script got the message; it tells the two sides of a pair
    // apart.
    std::string receiver;
    Ref<ZelvoEngine::Collision2D> collision;
};
// Filled by the probe scripts while the world steps. SetUp and TearDown both clear it, so no
// reference carries over into another test.
std::vector<SeenCollision> g_Seen;

// What a trigger message showed its receiver.
struct SeenTrigger
{
    std::string message;
    std::string receiver;
    Ref<ZelvoEngine::Collider2D> other;
};
// Kept in order of arrival, which the trigger test uses to check that enter comes first and exit
// last.
std::vector<SeenTrigger> g_Triggers;

// Goes from the script object through its cached native pointer to the game object. A script
// without a native side gives an empty name instead of a crash.
std::string ReceiverName(managed::Object* script)
{
    auto* native = static_cast<::MonoBehaviour*>(ScriptingWrapperToCachedPtr(script));
    return native != nullptr ? native->GetGameObject().GetName() : "";
}

// A script that records what it is sent and checks nothing itself; the tests examine the records
// after the steps have run.
class CollisionProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CollisionProbe, ZelvoEngine::MonoBehaviour)
public:
    void OnCollisionEnter2D(Ref<ZelvoEngine::Collision2D> collision)
    {
        g_Seen.push_back({ReceiverName(this), collision});
    }
    void OnTriggerEnter2D(Ref<ZelvoEngine::Collider2D> other) { Record("OnTriggerEnter2D", other); }
    void OnTriggerStay2D(Ref<ZelvoEngine::Collider2D> other) { Record("OnTriggerStay2D", other); }
    void OnTriggerExit2D(Ref<ZelvoEngine::Collider2D> other) { Record("OnTriggerExit2D", other); }

private:
    // Shared by the three trigger methods. The message name is passed in as text, so the test can
    // compare the sequence of names.
    void Record(const char* message, Ref<ZelvoEngine::Collider2D> other)
    {
        g_Triggers.push_back({message, ReceiverName(this), other});
    }
};
}  // namespace physics2dscripttests

// The probe lives in an assembly name of its own with no namespace, apart from the engine's
// classes. The message methods are listed so that they can be found by name; Record is a plain C++
// helper and is left out.
MANAGED_REGISTER(physics2dscripttests::CollisionProbe, "Physics2DScriptTests", "", "CollisionProbe")
{
    MANAGED_METHOD(OnCollisionEnter2D);
    MANAGED_METHOD(OnTriggerEnter2D);
    MANAGED_METHOD(OnTriggerStay2D);
    MANAGED_METHOD(OnTriggerExit2D);
}

namespace
{
using namespace physics2dscripttests;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Brings up what the whole test program shares: engine modules, the scripting engine, the internal
// calls, the 2D script classes and the collision hook.
void StartOnce()
{
    // The static makes this run once per process, however many tests call it. The 2D module is
    // registered before the module callbacks run, so that its record is among those they handle.
    static const bool s_Started = [] {
        RegisterModule(GetPhysics2DEngineModule());
        RunEngineModuleCallbacks();
        StartScriptingEngineOnce();
        RegisterScriptingCalls();
        RegisterPhysics2DScriptClasses();
        ZelvoEngine::InstallCollision2DMessageHook();
        return true;
    }();
    (void)s_Started;
}

// Gives each test its own script manager and 2D settings, and removes the game objects it made.
// The helpers build boxes and turn native objects into the wrappers that script code would see.
class Physics2DScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartOnce();
        // A script manager per test, as the other physics fixtures of this binary make and delete
        // theirs. The engine assembly here holds only the core and the 2D physics classes.
        {
            // The inner scope ends the capture as soon as the manager exists, so messages logged
            // later by the test itself are not caught by it.
            LogMessageCapture missingClasses;
            m_ScriptManager = CreateScriptManager({kEngineAssemblyName});
        }
        g_Seen.clear();
        g_Triggers.clear();
        // The settings are in the context before a test body creates its first collider or body.
        m_Settings = static_cast<Physics2DSettings*>(CreateManagerFromCode(kPhysics2DSettingsClassID));
        SetManagerInContext(ManagerContext::kPhysics2DSettings, m_Settings);
    }
    void TearDown() override
    {
        // The recorded references are dropped before the objects they show are destroyed.
        g_Seen.clear();
        g_Triggers.clear();
        // Ids are kept instead of pointers because an object may be gone already. When "Parent" is
        // destroyed with its hierarchy, "Child" goes with it, and the later lookup of the child's
        // id finds nothing to destroy twice.
        for (int id : m_Created)
            if (Object* object = Object::IDToPointer(id))
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        // The context lets go of the settings before they are destroyed, so it never holds a
        // dangling pointer. The script manager goes last, after the objects that carry scripts.
        SetManagerInContext(ManagerContext::kPhysics2DSettings, nullptr);
        DestroySingleObject(m_Settings);
        DeleteObject(m_ScriptManager);
    }

    // A 1 x 1 box collider at (x, y, z), with a dynamic body when asked.
    GameObject& Box(const char* name, float x, float y, float z, bool withBody = false)
    {
        GameObject& gameObject = withBody ? CreateGameObjectWithComponents(name, {"Transform", "Rigidbody2D", "BoxCollider2D"})
                                          : CreateGameObjectWithComponents(name, {"Transform", "BoxCollider2D"});
        // Recorded at once, so that TearDown removes the box even if the test stops early at a
        // failed ASSERT.
        m_Created.push_back(gameObject.GetInstanceID());
        // x and y place the box in the 2D world; z is the depth that the queries filter and sort
        // by.
        static_cast<Transform*>(gameObject.QueryTransform())->SetPosition(Vector3f(x, y, z));
        return gameObject;
    }

    // Attaches the probe script. If that fails, the test is marked as failed with the engine's
    // error text and carries on.
    static void AddProbe(GameObject& gameObject)
    {
        std::string error;
        EXPECT_NE(AddComponentByScriptClass(gameObject, kMonoBehaviourClassID,
                                            ToScriptingClass(CollisionProbe::StaticClass()), &error),
                  nullptr)
            << error;
    }
    // The tests compare such wrappers by reference, which relies on the engine giving the same
    // wrapper each time for one native object.
    static Ref<managed::Object> WrapperOf(Object* object) { return Ref<managed::Object>(ObjectToScriptingWrapper(object)); }
    static BoxCollider2D* ColliderOf(GameObject& gameObject)
    {
        // The lookup is by exact class, which is what makes the cast to BoxCollider2D valid.
        return static_cast<BoxCollider2D*>(gameObject.QueryComponentExactClass(kBoxCollider2DClassID));
    }
    static Rigidbody2D* BodyOf(GameObject& gameObject)
    {
        return static_cast<Rigidbody2D*>(gameObject.QueryComponentExactClass(kRigidbody2DClassID));
    }

    Physics2DSettings* m_Settings = nullptr;
    MonoManager* m_ScriptManager = nullptr;
    // Instance ids of the game objects to destroy in TearDown, in order of creation.
    std::vector<int> m_Created;
};

// Compares what the script classes declare with what the engine module registered. Both the name
// and the C++ function type have to agree, as a call through a different type would pass its
// arguments wrongly.
TEST_F(Physics2DScriptTest, TheModuleRecordRegistersTheFourCallsWithTheTypesTheScriptsDeclare)
{
    int declared2D = 0;
    for (const DeclaredInternalCall& call : GetDeclaredInternalCalls())
    {
        const std::string signature = call.signature;
        // The calls of the 2D physics classes, not of other classes named "...2D" (Texture2D).
        if (signature.find("Physics2D::") == std::string::npos && signature.find("Collider2D::") == std::string::npos)
            continue;
        ++declared2D;
        // A null type means that nothing is registered under this signature. The ASSERT stops the
        // test there, before the comparison dereferences it.
        const std::type_info* registered = ResolveInternalCallType(call.signature);
        ASSERT_NE(registered, nullptr) << signature;
        EXPECT_EQ(*registered, *call.type) << signature;
    }
    // The exact count also keeps the test from passing when the name filter matches nothing and
    // the loop checks no call.
    EXPECT_EQ(declared2D, 4);
}

TEST_F(Physics2DScriptTest, RaycastFindsTheNearestColliderAtAnyDepthAndAMissIsAllZero)
{
    // The near box spans x 4.5 to 5.5 at depth 3. The far one lies behind it on the same ray, at
    // depth -7 and with a body.
    GameObject& near = Box("Near", 5.0f, 0.0f, 3.0f);
    GameObject& far = Box("Far", 10.0f, 0.0f, -7.0f, true);

    // The direction has length 2 on purpose: the distance still has to come out as 4.5 world
    // units. The mask -1 has every bit set, so no layer is left out.
    const ZelvoEngine::RaycastHit2D hit = Physics2D::Raycast(Vector2(0, 0), Vector2(2, 0), 100.0f, -1);
    ASSERT_FALSE(hit.m_Collider.IsNull());
    EXPECT_TRUE(ReferenceEquals(hit.m_Collider, WrapperOf(ColliderOf(near))));
    EXPECT_NEAR(hit.get_point().x, 4.5f, 0.02f);
    EXPECT_NEAR(hit.get_normal().x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.get_distance(), 4.5f, 0.02f);
    // The fraction is the distance over the ray's length: 4.5 / 100 = 0.045.
    EXPECT_NEAR(hit.get_fraction(), 0.045f, 0.0002f);
    EXPECT_TRUE(hit.get_rigidbody().IsNull()) << "a collider without a body";
    EXPECT_TRUE(ReferenceEquals(hit.get_transform(), WrapperOf(near.QueryTransform()))) << "the collider's transform";

    // A depth range that leaves the near box out finds the far one and its body.
    const ZelvoEngine::RaycastHit2D deep = Physics2D::Raycast(Vector2(0, 0), Vector2(1, 0), 100.0f, -1, -10.0f, 0.0f);
    // The range -10 to 0 leaves out the near box at depth 3 and keeps the far one at -7, although
    // the near box is first along the ray.
    EXPECT_TRUE(ReferenceEquals(deep.m_Collider, WrapperOf(ColliderOf(far))));
    EXPECT_TRUE(ReferenceEquals(deep.get_rigidbody(), WrapperOf(BodyOf(far))));

    // Both boxes are at positive x, so a ray towards negative x meets neither.
    const ZelvoEngine::RaycastHit2D miss = Physics2D::Raycast(Vector2(0, 0), Vector2(-1, 0), 100.0f, -1);
    EXPECT_TRUE(miss.m_Collider.IsNull());
    // With a null collider both getters have to return null and not throw.
    EXPECT_TRUE(miss.get_rigidbody().IsNull());
    EXPECT_TRUE(miss.get_transform().IsNull());
    // Exact comparison is right here, because a miss is the zero record and not the result of a
    // calculation.
    for (float value : {miss.m_Centroid.x, miss.m_Centroid.y, miss.m_Point.x, miss.m_Point.y, miss.m_Normal.x,
                        miss.m_Normal.y, miss.m_Distance, miss.m_Fraction})
        EXPECT_EQ(value, 0.0f);
}

TEST_F(Physics2DScriptTest, RaycastAllGivesEveryHitNearestFirstAndAnEmptyArrayForNone)
{
    GameObject& near = Box("Near", 5.0f, 0.0f, 0.0f);
    GameObject& far = Box("Far", 10.0f, 0.0f, 0.0f, true);
    // A width of 2 puts the far box's left side at 10 - 1 = 9, the fraction expected for it below.
    ColliderOf(far)->SetSize(Vector2f(2.0f, 2.0f));

    Ref<managed::Array<ZelvoEngine::RaycastHit2D>> hits = Physics2D::RaycastAll(Vector2(0, 0), Vector2(1, 0), kInfinity, -1);
    // Checked before the array is used, as is its length before the elements are read.
    ASSERT_FALSE(hits.IsNull());
    ASSERT_EQ(hits->GetLength(), 2);
    EXPECT_TRUE(ReferenceEquals((*hits)[0].m_Collider, WrapperOf(ColliderOf(near))));
    EXPECT_TRUE(ReferenceEquals((*hits)[1].m_Collider, WrapperOf(ColliderOf(far))));
    // An infinite distance measures fractions in world units.
    EXPECT_NEAR((*hits)[0].get_fraction(), 4.5f, 0.02f);
    EXPECT_NEAR((*hits)[1].get_fraction(), 9.0f, 0.02f);
    EXPECT_TRUE(ReferenceEquals((*hits)[1].get_rigidbody(), WrapperOf(BodyOf(far))));

    // Only the far box's layer.
    far.SetLayer(8);
    // The mask 1 << 8 is 256, the bit of layer 8. The near box was not moved to that layer, so the
    // ray passes it and the far box becomes element 0.
    hits = Physics2D::RaycastAll(Vector2(0, 0), Vector2(1, 0), kInfinity, 1 << 8);
    ASSERT_EQ(hits->GetLength(), 1);
    EXPECT_TRUE(ReferenceEquals((*hits)[0].m_Collider, WrapperOf(ColliderOf(far))));

    // The boxes start at x 4.5 and x 9, so a ray going straight up from the origin misses both.
    hits = Physics2D::RaycastAll(Vector2(0, 0), Vector2(0, 1), kInfinity, -1);
    ASSERT_FALSE(hits.IsNull()) << "no hit is an empty array, not null";
    EXPECT_EQ(hits->GetLength(), 0);
}

TEST_F(Physics2DScriptTest, RayIntersectionFillsTheArrayFromItsStartNearestPlaneFirst)
{
    // Three boxes share x and y and differ in depth alone: 1, 2 and 3. The ray starts at depth -10
    // and runs along z through (0.2, 0.1), which is inside each of them.
    GameObject& front = Box("Front", 0.0f, 0.0f, 1.0f);
    GameObject& middle = Box("Middle", 0.0f, 0.0f, 2.0f);
    Box("Back", 0.0f, 0.0f, 3.0f);
    const ZelvoEngine::Ray ray(ZelvoEngine::Vector3(0.2f, 0.1f, -10.0f), ZelvoEngine::Vector3(0, 0, 1));

    // Two elements for three possible hits, so the back box has to be dropped.
    auto results = managed::Array<ZelvoEngine::RaycastHit2D>::New(2);
    (*results)[1].m_Distance = 0.0f;
    EXPECT_EQ(Physics2D::GetRayIntersectionNonAlloc(ray, results, kInfinity, -1), 2) << "the array's length";
    EXPECT_TRUE(ReferenceEquals((*results)[0].m_Collider, WrapperOf(ColliderOf(front))));
    EXPECT_TRUE(ReferenceEquals((*results)[1].m_Collider, WrapperOf(ColliderOf(middle))));
    // The hit point is where the ray crosses the box's plane, not the centre of the box, hence 0.2
    // and not 0.
    EXPECT_NEAR((*results)[0].get_point().x, 0.2f, 1e-4f);
    // Distance counts from the ray's origin at depth -10: 1 + 10 = 11 for the front box and 2 + 10
    // = 12 for the middle one.
    EXPECT_NEAR((*results)[0].get_distance(), 11.0f, 1e-3f);
    EXPECT_NEAR((*results)[1].get_distance(), 12.0f, 1e-3f);

    // Room for five with three hits. The 42 goes into index 3, the first element after the hits,
    // where a stray write would show.
    auto roomy = managed::Array<ZelvoEngine::RaycastHit2D>::New(5);
    (*roomy)[3].m_Distance = 42.0f;
    EXPECT_EQ(Physics2D::GetRayIntersectionNonAlloc(ray, roomy, kInfinity, -1), 3);
    EXPECT_EQ((*roomy)[3].m_Distance, 42.0f) << "elements past the hits are not written";

    // An empty array and a null one both give 0 hits, without an exception.
    EXPECT_EQ(Physics2D::GetRayIntersectionNonAlloc(ray, managed::Array<ZelvoEngine::RaycastHit2D>::New(0), kInfinity, -1), 0);
    EXPECT_EQ(Physics2D::GetRayIntersectionNonAlloc(ray, nullptr, kInfinity, -1), 0);
    // This ray stays at depth 1, the front box's own plane, so it never crosses a plane even
    // though it runs through the box's outline.
    const ZelvoEngine::Ray sideways(ZelvoEngine::Vector3(-5, 0, 1), ZelvoEngine::Vector3(1, 0, 0));
    EXPECT_EQ(Physics2D::GetRayIntersectionNonAlloc(sideways, roomy, kInfinity, -1), 0) << "parallel to the plane";
}

TEST_F(Physics2DScriptTest, AttachedRigidbodyIsTheCarryingBodyNullWithoutFixturesAndThrowsWhenGone)
{
    GameObject& carried = Box("Carried", 0.0f, 0.0f, 0.0f, true);
    GameObject& grounded = Box("Grounded", 5.0f, 0.0f, 0.0f);
    // The same two proxies are kept through the whole test, while their native colliders are later
    // disabled and destroyed.
    auto carriedCollider = managed::As<ZelvoEngine::Collider2D>(WrapperOf(ColliderOf(carried)));
    auto groundedCollider = managed::As<ZelvoEngine::Collider2D>(WrapperOf(ColliderOf(grounded)));
    ASSERT_FALSE(carriedCollider.IsNull()) << "every collider shape has the Collider2D proxy";

    Ref<ZelvoEngine::Rigidbody2D> body = carriedCollider->get_attachedRigidbody();
    EXPECT_TRUE(ReferenceEquals(body, WrapperOf(BodyOf(carried))));
    EXPECT_TRUE(groundedCollider->get_attachedRigidbody().IsNull()) << "the ground body is static";

    // A collider on a child of a body: the hit shows the body and its transform.
    GameObject& parent = CreateGameObjectWithComponents("Parent", {"Transform", "Rigidbody2D"});
    // This object is not made by Box, so its id has to be recorded by hand.
    m_Created.push_back(parent.GetInstanceID());
    static_cast<Transform*>(parent.QueryTransform())->SetPosition(Vector3f(0.0f, 10.0f, 0.0f));
    // The child has a collider but no body, and the parent a body but no collider. At y 10 the ray
    // can therefore meet just the child's box, well above the two boxes at y 0.
    GameObject& child = Box("Child", 3.0f, 10.0f, 0.0f);
    static_cast<Transform*>(child.QueryTransform())->SetParent(static_cast<Transform*>(parent.QueryTransform()));
    const ZelvoEngine::RaycastHit2D hit = Physics2D::Raycast(Vector2(0, 10), Vector2(1, 0), 100.0f, -1);
    ASSERT_TRUE(ReferenceEquals(hit.m_Collider, WrapperOf(ColliderOf(child))));
    EXPECT_TRUE(ReferenceEquals(hit.get_rigidbody(), WrapperOf(BodyOf(parent))));
    EXPECT_TRUE(ReferenceEquals(hit.get_transform(), WrapperOf(parent.QueryTransform()))) << "the body's transform";

    // The collider still exists here, so the answer is null and not an exception.
    ColliderOf(carried)->SetEnabled(false);
    EXPECT_TRUE(carriedCollider->get_attachedRigidbody().IsNull()) << "a disabled collider has no fixtures";

    // The script proxy outlives its native collider. Using it now has to throw, unlike the
    // disabled case above.
    DestroyObjectHighLevel(ColliderOf(grounded), true);
    EXPECT_MANAGED_THROW(groundedCollider->get_attachedRigidbody(), managed::NullReferenceException);
    // A reference that never pointed to anything throws the same exception as one whose collider
    // is gone.
    Ref<ZelvoEngine::Collider2D> none;
    EXPECT_MANAGED_THROW(none->get_attachedRigidbody(), managed::NullReferenceException);
}

TEST_F(Physics2DScriptTest, CollisionMessagesShowEachScriptThePairFromItsOwnSide)
{
    // The floor's top is at y 0.5 and the falling box's underside at 1.2 - 0.5 = 0.7. The gap of
    // 0.2 closes in about two steps, since 5 units per second over 0.02 s is 0.1 per step.
    GameObject& floor = Box("Floor", 0.0f, 0.0f, 0.0f);
    ColliderOf(floor)->SetSize(Vector2f(20.0f, 1.0f));
    GameObject& falling = Box("Falling", 0.0f, 1.2f, 0.0f, true);
    BodyOf(falling)->GetBody()->SetLinearVelocity(b2Vec2(0.0f, -5.0f));
    AddProbe(floor);
    AddProbe(falling);

    // Stops after the step that delivers the first message; the limit of 20 ends the test if the
    // boxes never touch.
    for (int step = 0; step < 20 && g_Seen.empty(); ++step)
        GetPhysics2DManager()->Step(0.02f);
    // One message for each side, both from the same step, because the loop ends as soon as one has
    // been recorded.
    ASSERT_EQ(g_Seen.size(), 2u);

    const Ref<managed::Object> floorCollider = WrapperOf(ColliderOf(floor));
    const Ref<managed::Object> fallingCollider = WrapperOf(ColliderOf(falling));
    for (const SeenCollision& seen : g_Seen)
    {
        // The expectations below are mirrored by this flag: collider and body belong to the other
        // side, and the signs of velocity and normal flip.
        const bool isFalling = seen.receiver == "Falling";
        const ZelvoEngine::Collision2D& collision = *seen.collision;
        EXPECT_TRUE(ReferenceEquals(collision.get_collider(), isFalling ? floorCollider : fallingCollider))
            << seen.receiver;
        if (isFalling)
            EXPECT_TRUE(collision.get_rigidbody().IsNull()) << "the floor has no body";
        else
            EXPECT_TRUE(ReferenceEquals(collision.get_rigidbody(), WrapperOf(BodyOf(falling))));
        // The falling box comes down onto the floor: seen from it, the floor rises towards it.
        EXPECT_NEAR(collision.get_relativeVelocity().y, isFalling ? -5.0f : 5.0f, 1.0f) << seen.receiver;

        // Without this check an empty contact list would skip the loop and pass unnoticed.
        ASSERT_GT(collision.get_contacts()->GetLength(), 0);
        for (const ZelvoEngine::ContactPoint2D& contact : *collision.get_contacts())
        {
            // Within a contact, "this" is the receiver's own collider, whereas the collision's
            // collider above is the other one.
            EXPECT_TRUE(ReferenceEquals(contact.get_thisCollider(), isFalling ? fallingCollider : floorCollider));
            EXPECT_TRUE(ReferenceEquals(contact.get_otherCollider(), isFalling ? floorCollider : fallingCollider));
            EXPECT_NEAR(contact.get_normal().y, isFalling ? 1.0f : -1.0f, 1e-3f) << "from the other towards the receiver";
            // The contacts lie on the floor's top side, at 0 + 1 / 2 = 0.5, whichever script is
            // looking.
            EXPECT_NEAR(contact.get_point().y, 0.5f, 0.05f);
        }
    }
}
TEST_F(Physics2DScriptTest, TriggerMessagesReachTheScriptsOfBothSidesWithTheOtherCollider)
{
    GameObject& zone = Box("Zone", 0.0f, 0.0f, 0.0f);
    // Makes the zone report overlaps without stopping the falling box, so the box can leave again
    // and cause the exit message.
    ColliderOf(zone)->SetIsTrigger(true);
    ColliderOf(zone)->SetSize(Vector2f(2.0f, 2.0f));
    // The box starts with its underside at 2.5, clear of the zone's top at 1, so the enter message
    // comes from movement and not from the starting position.
    GameObject& falling = Box("Falling", 0.0f, 3.0f, 0.0f, true);
    BodyOf(falling)->GetBody()->SetLinearVelocity(b2Vec2(0.0f, -5.0f));
    AddProbe(zone);
    AddProbe(falling);
    // Falls through the zone within 0.6 s.
    for (int step = 0; step < 60; ++step)
        GetPhysics2DManager()->Step(0.02f);

    EXPECT_TRUE(g_Seen.empty()) << "a trigger does not collide";
    // Each row pairs a receiver with the collider it should be shown, which is the one on the
    // opposite side.
    const struct
    {
        const char* receiver;
        Ref<managed::Object> other;
    } sides[] = {{"Zone", WrapperOf(ColliderOf(falling))}, {"Falling", WrapperOf(ColliderOf(zone))}};
    for (const auto& side : sides)
    {
        SCOPED_TRACE(side.receiver);
        std::vector<std::string> messages;
        // Messages of both receivers are mixed in the record; picking out one receiver's keeps
        // their order.
        for (const SeenTrigger& seen : g_Triggers)
            if (seen.receiver == side.receiver)
            {
                messages.push_back(seen.message);
                EXPECT_TRUE(ReferenceEquals(seen.other, side.other));
            }
        // An enter, at least one stay and an exit. This also makes front() and back() valid on the
        // next lines.
        ASSERT_GE(messages.size(), 3u);
        EXPECT_EQ(messages.front(), "OnTriggerEnter2D");
        EXPECT_EQ(messages.back(), "OnTriggerExit2D");
        // Covers what lies between the first and last message. With four messages i takes the
        // values 1 and 2.
        for (size_t i = 1; i + 1 < messages.size(); ++i)
            EXPECT_EQ(messages[i], "OnTriggerStay2D");
    }
}
}  // namespace
