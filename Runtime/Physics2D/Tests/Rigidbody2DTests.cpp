// 2D rigid bodies: their own mass whatever the fixtures, inertia, sleeping
// modes, transforms moved from outside the simulation, bodies added and
// removed at run time, root motion, and stored values.

#include <box2d/box2d.h>

#include <cstring>

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/AnimatorMoveData.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// Checks the state a Rigidbody2D gives its Box2D body, and when. Mass and inertia are read back
// from the b2Body after colliders, triggers or the fixed angle change; transform edits and root
// motion messages must reach the body at once, without a step. Colliders belong to the nearest
// rigid body at or above them, so adding or removing one moves fixtures between bodies. Child
// builds these hierarchies, and the fixture destroys the game objects after each test.
class Rigidbody2DTest : public Physics2DTest
{
protected:
    static b2Body& BodyOf(GameObject& gameObject) { return *Get<Rigidbody2D>(gameObject).GetBody(); }
    // The inertia about the centre of mass.
    static float CentralInertia(const b2Body& body)
    {
        b2MassData data;
        body.GetMassData(&data);
        // Box2D reports inertia about the body's origin, so the parallel axis term m · d² is taken
        // off. With the two boxes of the first test that is 6.5 - 3 · 1² = 3.5.
        return data.I - data.mass * b2Dot(data.center, data.center);
    }
    GameObject& Child(GameObject& parent, const char* name, const Vector3f& position,
                      std::initializer_list<const char*> components)
    {
        GameObject& child = Create(name, {}, position);
        // Parented before any component is added, so a collider finds the rigid body above it as
        // soon as it is created.
        TransformOf(child).SetParent(&TransformOf(parent));
        for (const char* component : components)
            AddComponentByName(child, component, nullptr);
        return child;
    }
};

TEST_F(Rigidbody2DTest, MassIsTheBodysOwnAndTriggersAddNothing)
{
    GameObject& body = Create("body", {"Rigidbody2D", "BoxCollider2D"});
    Get<Rigidbody2D>(body).SetMass(3.0f);
    EXPECT_FLOAT_EQ(BodyOf(body).GetMass(), 3.0f);
    // A unit box: (m / area) · area · (1 + 1) / 12.
    EXPECT_NEAR(CentralInertia(BodyOf(body)), 0.5f, 1e-5f);

    GameObject& sensor = Child(body, "sensor", Vector3f(5, 0, 0), {"CircleCollider2D"});
    Get<CircleCollider2D>(sensor).SetIsTrigger(true);
    Get<CircleCollider2D>(sensor).AwakeFromLoad(kDefaultAwakeFromLoad);
    // The trigger is attached to the body like any other collider, yet mass, inertia and centre
    // must stay those of the box alone.
    EXPECT_EQ(Get<CircleCollider2D>(sensor).GetAttachedRigidbody(), &Get<Rigidbody2D>(body));
    EXPECT_FLOAT_EQ(BodyOf(body).GetMass(), 3.0f);
    EXPECT_NEAR(CentralInertia(BodyOf(body)), 0.5f, 1e-5f);
    EXPECT_NEAR(BodyOf(body).GetLocalCenter().x, 0.0f, 1e-6f);

    // A second unit box 2 to the right: centre (1, 0), each box 1/6 + 1 about it, times m / area.
    Child(body, "second", Vector3f(2, 0, 0), {"BoxCollider2D"});
    EXPECT_FLOAT_EQ(BodyOf(body).GetMass(), 3.0f);
    EXPECT_NEAR(BodyOf(body).GetLocalCenter().x, 1.0f, 1e-5f);
    // The area is now 2, so the fixed mass of 3 spreads at 1.5 per unit of area and each box adds
    // 1.5 · 7/6 = 1.75, 3.5 together.
    EXPECT_NEAR(CentralInertia(BodyOf(body)), 1.5f * 2.0f * (1.0f / 6.0f + 1.0f), 1e-4f);

    // A fixed angle is expressed in Box2D as zero inertia, which stops turning but leaves the mass
    // alone.
    Get<Rigidbody2D>(body).SetFixedAngle(true);
    EXPECT_FLOAT_EQ(BodyOf(body).GetMass(), 3.0f);
    EXPECT_NEAR(CentralInertia(BodyOf(body)), 0.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, FixedAngleBodyKeepsItsAngleUnderContactForces)
{
    GameObject& ground = Create("ground", {"BoxCollider2D"});
    Get<BoxCollider2D>(ground).SetSize(Vector2f(20, 1));
    // Tilted by 30 degrees, the box lands on a corner about 0.18 to the side of its centre, so the
    // contact pushes it to turn. It has about 0.32 to fall, so 60 steps (1.2 s) leave ample time
    // for contact.
    GameObject& box = Create("box", {"Rigidbody2D", "BoxCollider2D"}, Vector3f(0.45f, 1.5f, 0));
    TransformOf(box).SetRotation(Vector3f(0, 0, 30));
    Get<Rigidbody2D>(box).SetFixedAngle(true);
    const float angle = BodyOf(box).GetAngle();
    Step(60);
    EXPECT_FLOAT_EQ(BodyOf(box).GetAngle(), angle);
}

TEST_F(Rigidbody2DTest, ShapeFarFromItsBodyKeepsAPositiveInertia)
{
    GameObject& body = Create("body", {"Rigidbody2D"});
    Child(body, "far", Vector3f(100000, 0, 0), {"BoxCollider2D"});
    Child(body, "farther", Vector3f(100000, 0.5f, 0), {"CircleCollider2D"});
    b2MassData data;
    BodyOf(body).GetMassData(&data);
    EXPECT_FLOAT_EQ(data.mass, 1.0f);
    // About the origin the inertia is near 1 · 100000² = 1e10, where neighbouring floats are 1024
    // apart. The shapes' own share is below 1 and would vanish in that rounding, so a positive
    // result cannot be taken for granted.
    EXPECT_GT(CentralInertia(BodyOf(body)), 0.0f);
    EXPECT_TRUE(std::isfinite(data.I));
    Step(3);
}

TEST_F(Rigidbody2DTest, SleepingModesDecideTheBodysStartAndWhetherItMaySleep)
{
    struct Case
    {
        uint8_t mode;
        bool sleepingAllowed;
        bool awake;
    };
    for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}})
    {
        GameObject& gameObject = Create("body");
        // Built by hand because the mode has to be set before the body exists: adding the
        // component to the game object creates the body, which takes its sleep flags then. Reset
        // comes first so that the defaults do not replace the mode.
        Rigidbody2D& body = *static_cast<Rigidbody2D*>(
            Object::CreateByClassID(kRigidbody2DClassID, 0, kMemBaseObject, kCreateObjectDefault));
        body.Reset();
        body.SetSleepingMode(c.mode);
        gameObject.AddComponentInternal(&body);
        ASSERT_NE(body.GetBody(), nullptr);
        EXPECT_EQ(body.GetBody()->IsSleepingAllowed(), c.sleepingAllowed) << int(c.mode);
        EXPECT_EQ(body.GetBody()->IsAwake(), c.awake) << int(c.mode);
    }
}

TEST_F(Rigidbody2DTest, MovingTheTransformFromScriptMovesTheBody)
{
    GameObject& body = Create("body", {"Rigidbody2D"});
    TransformOf(body).SetPosition(Vector3f(3, 4, 0));
    EXPECT_EQ(BodyOf(body).GetPosition(), b2Vec2(3, 4));
    TransformOf(body).SetRotation(Vector3f(0, 0, 90));
    EXPECT_EQ(BodyOf(body).GetPosition(), b2Vec2(3, 4));
    EXPECT_NEAR(BodyOf(body).GetAngle(), b2_pi / 2, 1e-5f);
}

TEST_F(Rigidbody2DTest, InterpolatedBodyIgnoresBeingSetToThePoseItWasLastSeenAt)
{
    GameObject& body = Create("body", {"Rigidbody2D"});
    Get<Rigidbody2D>(body).SetInterpolate(Rigidbody2D::kInterpolate);
    Get<Rigidbody2D>(body).SetGravityScale(0.0f);
    BodyOf(body).SetLinearVelocity(b2Vec2(10, 0));
    Step(2);
    Manager().Interpolate(10.01, 10.0, 0.02f);
    const Vector3f shown = TransformOf(body).GetPosition();
    const b2Vec2 simulated = BodyOf(body).GetPosition();
    ASSERT_GT(simulated.x - shown.x, 0.05f);

    // The transform shows 0.3 while the body is at 0.4. Writing back nearly the shown pose must
    // not pull the body back by 0.1, so a change of 0.00005 is ignored, while 0.001 counts as a
    // real move and takes the body to 0.301.
    TransformOf(body).SetPosition(shown + Vector3f(0.00005f, 0, 0));
    EXPECT_EQ(BodyOf(body).GetPosition(), simulated);
    TransformOf(body).SetPosition(shown + Vector3f(0.001f, 0, 0));
    EXPECT_NEAR(BodyOf(body).GetPosition().x, shown.x + 0.001f, 1e-6f);
}

TEST_F(Rigidbody2DTest, BodyAddedAtRunTimeTakesOverTheCollidersBelowItAndHandsThemOnWhenRemoved)
{
    GameObject& outer = Create("outer", {"Rigidbody2D"}, Vector3f(0, 0, 0));
    GameObject& inner = Child(outer, "inner", Vector3f(1, 0, 0), {});
    GameObject& leaf = Child(inner, "leaf", Vector3f(2, 0, 0), {"BoxCollider2D"});
    BoxCollider2D& box = Get<BoxCollider2D>(leaf);
    EXPECT_EQ(box.GetAttachedRigidbody(), &Get<Rigidbody2D>(outer));

    Rigidbody2D& added = *static_cast<Rigidbody2D*>(AddComponentByName(inner, "Rigidbody2D", nullptr));
    EXPECT_EQ(box.GetAttachedRigidbody(), &added);
    // The fixture itself must have moved to the new body, not just the collider's record of its
    // owner.
    EXPECT_EQ(box.GetFixtures()[0]->GetBody(), added.GetBody());

    DestroyObjectHighLevel(&added, false);
    EXPECT_EQ(box.GetAttachedRigidbody(), &Get<Rigidbody2D>(outer));
    // With no rigid body left above it, the collider keeps its one fixture, now on the shared
    // ground body.
    DestroyObjectHighLevel(&Get<Rigidbody2D>(outer), false);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetFixtures()[0]->GetBody(), GetPhysics2DGroundBody());
}

TEST_F(Rigidbody2DTest, RootMotionDrivesKinematicAndDynamicBodies)
{
    TimeManager* time = static_cast<TimeManager*>(CreateManagerFromCode(kTimeManagerClassID));
    SetManagerInContext(ManagerContext::kTimeManager, time);
    time->SetTime(0.05);
    ASSERT_FLOAT_EQ(time->GetInvDeltaTime(), 20.0f);

    GameObject& kinematic = Create("kinematic", {"Rigidbody2D"}, Vector3f(1, 1, 0));
    Get<Rigidbody2D>(kinematic).SetIsKinematic(true);
    AnimatorMoveData move;
    move.deltaPosition = Vector3f(0.5f, 0, 0);
    move.rotation = ZRotation(0.25f);
    MessageData data = MessageData::FromPointer(&move, kAnimatorMoveMessageParameter);
    kinematic.SendMessageAny(kOnAnimatorMoveBuiltin, data);
    EXPECT_TRUE(move.handled);
    // The delta is added to the position, 1 + 0.5, while the rotation is a target angle and not a
    // change. No step has run yet.
    EXPECT_NEAR(BodyOf(kinematic).GetPosition().x, 1.5f, 1e-6f);
    EXPECT_NEAR(BodyOf(kinematic).GetAngle(), 0.25f, 1e-6f);

    GameObject& dynamic = Create("dynamic", {"Rigidbody2D"});
    BodyOf(dynamic).SetAngularVelocity(3.0f);
    AnimatorMoveData walk;
    walk.deltaPosition = Vector3f(0.1f, 0.2f, 0);
    walk.rotation = ZRotation(0.1f);
    // Horizontal speed is 0.1 · 20 = 2. The vertical delta would give 0.2 · 20 = 4, but full
    // gravity weight leaves the body's own vertical speed, here 0.
    walk.gravityWeight = 1.0f;
    MessageData walkData = MessageData::FromPointer(&walk, kAnimatorMoveMessageParameter);
    dynamic.SendMessageAny(kOnAnimatorMoveBuiltin, walkData);
    EXPECT_TRUE(walk.handled);
    // x from the delta over the frame; y keeps the body's own (gravity weight 1).
    EXPECT_NEAR(BodyOf(dynamic).GetLinearVelocity().x, 2.0f, 1e-5f);
    EXPECT_NEAR(BodyOf(dynamic).GetLinearVelocity().y, 0.0f, 1e-5f);
    // Turned towards the target within one fixed step, the old spin saved.
    EXPECT_NEAR(BodyOf(dynamic).GetAngularVelocity(), 0.1f / time->GetFixedDeltaTime(), 1e-3f);
    EXPECT_TRUE(Get<Rigidbody2D>(dynamic).HasAngularOverride());
    EXPECT_FLOAT_EQ(BodyOf(dynamic).GetAngularDamping(), 0.0f);
    // The override ends within these steps and the saved spin of 3 and damping of 0.05 return. The
    // tolerance leaves room for what damping takes off afterwards.
    Step(2);
    EXPECT_FALSE(Get<Rigidbody2D>(dynamic).HasAngularOverride());
    EXPECT_NEAR(BodyOf(dynamic).GetAngularVelocity(), 3.0f, 0.05f);
    EXPECT_FLOAT_EQ(BodyOf(dynamic).GetAngularDamping(), 0.05f);

    // The slot is cleared before the manager is destroyed, so the context does not point at a dead
    // object.
    SetManagerInContext(ManagerContext::kTimeManager, nullptr);
    DestroySingleObject(time);
}

TEST_F(Rigidbody2DTest, StoredValuesOutOfRangeAreReplaced)
{
    GameObject& gameObject = Create("body", {"Rigidbody2D"});
    Rigidbody2D& body = Get<Rigidbody2D>(gameObject);
    std::vector<uint8_t> bytes = WriteObject2D(body);
    const float mass = 0.0f, drag = NAN, gravity = -INFINITY;
    // The offsets follow the stored layout of the component, so a field added or resized ahead of
    // them shifts these writes onto other values.
    std::memcpy(bytes.data() + 8, &mass, 4);
    std::memcpy(bytes.data() + 12, &drag, 4);
    std::memcpy(bytes.data() + 20, &gravity, 4);
    bytes[26] = 7;
    bytes[27] = 9;
    bytes[28] = 3;
    // Bad values do not make the read fail; each is replaced. Zero mass becomes 0.0001, a NaN drag
    // 0, and an infinite gravity scale is cut to -1000000 with its sign kept.
    ASSERT_TRUE(ReadObject2D(body, bytes));
    EXPECT_FLOAT_EQ(body.GetMass(), 0.0001f);
    EXPECT_FLOAT_EQ(body.GetLinearDrag(), 0.0f);
    EXPECT_FLOAT_EQ(body.GetGravityScale(), -1000000.0f);
    EXPECT_EQ(body.GetInterpolate(), Rigidbody2D::kNoInterpolation);
    EXPECT_EQ(body.GetSleepingMode(), Rigidbody2D::kStartAwake);
    EXPECT_EQ(body.GetCollisionDetection(), Rigidbody2D::kDiscrete);
    body.AwakeFromLoad(kDefaultAwakeFromLoad);
    // Read from the b2Body, to show that waking passes the replaced mass on to the simulation.
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 0.0001f);
}
}
