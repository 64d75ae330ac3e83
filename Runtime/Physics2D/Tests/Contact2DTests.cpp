// Contact reporting: who receives the six 2D messages in which order, what a
// collision shows each side, pairs that touch through several fixtures, sleep,
// rebuilt and removed colliders, stopping delivery after a change, a pair
// dropped while the report delivers, the order the pair hash gives, and the
// destruction guard.

#include <box2d/box2d.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"

namespace
{
// Drops boxes and balls onto static colliders, steps the world, and checks the messages the
// recorders logged as well as the pair records the collision listener still holds. The listener
// keeps one record per collider pair, however many fixtures touch, and enter, stay and exit are
// delivered from these records. The message log is shared by all recorders, so tests clear it
// before the phase they measure. The OnMessage hook lets a receiver change the scene in the middle
// of a delivery; it captures locals by reference and is therefore reset before they go out of
// scope. Tests that loop destroy their objects after each pass, so that the next one starts
// without old pairs.
class Contact2DTest : public Physics2DTest
{
protected:
    // Has no Rigidbody2D, so it is static. Its top lies at y = 0.5, which puts a resting unit box
    // at y = 1.
    GameObject& Ground(const char* name = "ground")
    {
        GameObject& ground = Create(name, {"BoxCollider2D", "MessageRecorder2D"});
        Get<BoxCollider2D>(ground).SetSize(Vector2f(20, 1));
        return ground;
    }
    // From the default height the box falls 0.2 before it lands; tests that pass y = 1 start it
    // already touching the ground.
    GameObject& FallingBox(const char* name, float x = 0.0f, float y = 1.2f)
    {
        return Create(name, {"Rigidbody2D", "BoxCollider2D", "MessageRecorder2D"}, Vector3f(x, y, 0));
    }
    // Keeps the order of delivery, so front() and back() give the first and last message this
    // object received.
    static std::vector<std::string> NamesFor(GameObject& receiver)
    {
        std::vector<std::string> names;
        for (const ReceivedMessage2D& message : MessageRecorder2D::Received())
            if (message.receiver == &receiver)
                names.push_back(message.name);
        return names;
    }
    // Counts over all receivers: one enter seen by two recorders counts as 2.
    static int Count(const std::string& name)
    {
        int count = 0;
        for (const ReceivedMessage2D& message : MessageRecorder2D::Received())
            count += message.name == name ? 1 : 0;
        return count;
    }
};

TEST_F(Contact2DTest, PairHashIsTheSpecifiedMix)
{
    // The delivery order of pairs follows from this hash, so any change to the mix would reorder
    // messages. Negative IDs are covered as well as positive ones.
    EXPECT_EQ(HashCollider2DPair(-14, -12), 0x2cb8e877u);
    EXPECT_EQ(HashCollider2DPair(100, 200), 0x6f786b12u);
    EXPECT_EQ(HashCollider2DPair(0, 0), 0xe012390du);
}

TEST_F(Contact2DTest, MessagesGoToBodyAColliderABodyBColliderBAndOnceToAGameObjectWithBoth)
{
    GameObject& ground = Ground();
    // The collider sits on a child so that body and collider are different game objects, and each
    // shows up as a receiver of its own.
    GameObject& body = Create("body", {"Rigidbody2D", "MessageRecorder2D"}, Vector3f(0, 1.2f, 0));
    GameObject& child = Create("child", {}, Vector3f(0, 1.2f, 0));
    TransformOf(child).SetParent(&TransformOf(body));
    AddComponentByName(child, "CircleCollider2D", nullptr);
    AddComponentByName(child, "MessageRecorder2D", nullptr);
    Step(20);

    // Record side A is the collider with the smaller instance ID: the circle, made last.
    ASSERT_LT(Get<CircleCollider2D>(child).GetInstanceID(), Get<BoxCollider2D>(ground).GetInstanceID());
    // Side A has a body and a collider on separate objects, which makes two messages; side B has
    // only a collider, so the ground follows as the third.
    const std::vector<std::string> expected = {"body:OnCollisionEnter2D", "child:OnCollisionEnter2D",
                                               "ground:OnCollisionEnter2D"};
    std::vector<std::string> deliveries = Deliveries2D();
    // Later stay messages are cut off. Taking the smaller size keeps a list that is too short from
    // being padded with empty strings, so it fails the comparison as it is.
    deliveries.resize(std::min(deliveries.size(), expected.size()));
    EXPECT_EQ(deliveries, expected);

    // A body with its collider on one game object: one message per delivery.
    GameObject& box = FallingBox("box", 5.0f);
    MessageRecorder2D::Received().clear();
    Step(20);
    const std::vector<std::string> boxNames = NamesFor(box);
    ASSERT_FALSE(boxNames.empty());
    EXPECT_EQ(boxNames.front(), "OnCollisionEnter2D");
    // Body and collider share this object, so delivering to both without merging them would give
    // 2.
    EXPECT_EQ(std::count(boxNames.begin(), boxNames.end(), "OnCollisionEnter2D"), 1);
}

TEST_F(Contact2DTest, CollisionShowsThePairFromEachReceiversSide)
{
    GameObject& ground = Ground();
    GameObject& ball = Create("ball", {"Rigidbody2D", "CircleCollider2D", "MessageRecorder2D"}, Vector3f(0, 2, 0));
    Step(30);
    // These point into the shared log and hold only as long as no further step appends to it.
    const ReceivedMessage2D* toGround = nullptr;
    const ReceivedMessage2D* toBall = nullptr;
    for (const ReceivedMessage2D& message : MessageRecorder2D::Received())
        if (message.name == "OnCollisionEnter2D")
            (message.receiver == &ground ? toGround : toBall) = &message;
    ASSERT_NE(toGround, nullptr);
    ASSERT_NE(toBall, nullptr);

    EXPECT_EQ(toGround->collision.collider, &Get<CircleCollider2D>(ball));
    EXPECT_EQ(toGround->collision.rigidbody, &Get<Rigidbody2D>(ball));
    EXPECT_EQ(toBall->collision.collider, &Get<BoxCollider2D>(ground));
    // The ground has a collider but no Rigidbody2D, so the ball sees a null body.
    EXPECT_EQ(toBall->collision.rigidbody, nullptr);
    ASSERT_EQ(toGround->collision.contacts.size(), 1u);
    ASSERT_EQ(toBall->collision.contacts.size(), 1u);
    // Normals point from the other collider towards the receiver.
    ExpectNear2D(Vector2f(0, -1), toGround->collision.contacts[0].normal);
    ExpectNear2D(Vector2f(0, 1), toBall->collision.contacts[0].normal);
    // The naming turns round between the two levels: the collision's collider is the other side,
    // while a contact's collider is the receiver's own and otherCollider is the opposite one.
    EXPECT_EQ(toGround->collision.contacts[0].collider, &Get<BoxCollider2D>(ground));
    EXPECT_EQ(toGround->collision.contacts[0].otherCollider, &Get<CircleCollider2D>(ball));
    // The ground's top at y = 0.5; the tolerance allows for the small gap or overlap at the moment
    // of contact.
    ExpectNear2D(Vector2f(0, 0.5f), toGround->collision.contacts[0].point, 0.05f);
    // The receiver's velocity relative to the other's: the ball comes down.
    EXPECT_GT(toGround->collision.relativeVelocity.y, 1.0f);
    // Both sides are computed from the same pair of velocities, so one is exactly the negative of
    // the other.
    EXPECT_FLOAT_EQ(toBall->collision.relativeVelocity.y, -toGround->collision.relativeVelocity.y);
}

TEST_F(Contact2DTest, PairTouchingThroughSeveralFixturesGetsOneEnterAndOneExit)
{
    GameObject& floor = Create("floor", {"EdgeCollider2D", "MessageRecorder2D"});
    // Four points give three segments, each its own fixture. The plank, 5 wide and centred,
    // reaches from -2.5 to 2.5 and so lies over all of them.
    const Vector2f points[] = {{-3, 0}, {-1, 0}, {1, 0}, {3, 0}};
    Get<EdgeCollider2D>(floor).SetPoints(points, 4);
    ASSERT_EQ(Get<EdgeCollider2D>(floor).GetFixtures().size(), 3u);
    GameObject& plank = FallingBox("plank", 0.0f, 0.6f);
    Get<BoxCollider2D>(plank).SetSize(Vector2f(5, 1));
    Step(20);
    ASSERT_EQ(GetPhysics2DState().listener.GetRecords().size(), 1u);
    // The touches are counted inside the single record. An enter belongs to the first of them and
    // an exit to the end of the last.
    EXPECT_GE(GetPhysics2DState().listener.GetRecords()[0].touchCount, 2);

    TransformOf(plank).SetPosition(Vector3f(0, 10, 0));
    Step(2);
    EXPECT_EQ(NamesFor(floor).front(), "OnCollisionEnter2D");
    // One for the floor and one for the plank; a message per fixture would give more.
    EXPECT_EQ(Count("OnCollisionEnter2D"), 2);
    EXPECT_EQ(Count("OnCollisionExit2D"), 2);
    EXPECT_EQ(NamesFor(floor).back(), "OnCollisionExit2D");
}

TEST_F(Contact2DTest, BodiesAsleepOnEachOtherSayNothingWhileOneOnTheGroundKeepsStaying)
{
    GameObject& ground = Ground();
    // Both boxes start at their resting heights, so the stack settles without a bounce and can
    // fall asleep within the 200 steps.
    GameObject& lower = FallingBox("lower", 0.0f, 1.0f);
    GameObject& upper = FallingBox("upper", 0.0f, 2.0f);
    Step(200);
    ASSERT_FALSE(Get<Rigidbody2D>(lower).GetBody()->IsAwake());
    ASSERT_FALSE(Get<Rigidbody2D>(upper).GetBody()->IsAwake());
    MessageRecorder2D::Received().clear();
    Step();
    EXPECT_TRUE(NamesFor(upper).empty());
    // The ground has no body that could sleep, so its pair with the lower box goes on reporting
    // stay.
    EXPECT_EQ(NamesFor(ground), std::vector<std::string>{"OnCollisionStay2D"});
    // Exactly one message: it comes from the ground pair, and the sleeping pair with the upper box
    // adds none.
    EXPECT_EQ(NamesFor(lower), std::vector<std::string>{"OnCollisionStay2D"});
}

TEST_F(Contact2DTest, MovingATouchingColliderKeepsItsPairInStay)
{
    GameObject& ground = Ground();
    FallingBox("box", 0.0f, 1.0f);
    Step(10);
    MessageRecorder2D::Received().clear();
    // Moving a collider without a body rebuilds its fixtures, which ends the Box2D contact. The
    // record has to outlive this, or the ground would get an exit and a new enter instead of a
    // stay.
    TransformOf(ground).SetPosition(Vector3f(0.001f, 0, 0));
    Step();
    EXPECT_EQ(NamesFor(ground), std::vector<std::string>{"OnCollisionStay2D"});
}

TEST_F(Contact2DTest, DisabledOrDestroyedColliderDropsItsPairsWithoutExit)
{
    for (bool destroy : {false, true})
    {
        GameObject& ground = Ground(destroy ? "destroyed" : "disabled");
        GameObject& box = FallingBox("box", 0.0f, 1.0f);
        Step(10);
        // Drops the enter and stay messages of the settling phase, so that only what follows the
        // removal is counted.
        MessageRecorder2D::Received().clear();
        if (destroy)
            DestroyObjectHighLevel(&Get<BoxCollider2D>(ground), false);
        else
            Get<BoxCollider2D>(ground).SetEnabled(false);
        // Several steps, so that an exit held back for a later report would still be noticed.
        Step(3);
        EXPECT_EQ(Count("OnCollisionExit2D"), 0) << destroy;
        EXPECT_TRUE(GetPhysics2DState().listener.GetRecords().empty()) << destroy;
        DestroyObjectHighLevel(&ground, false);
        DestroyObjectHighLevel(&box, false);
    }
}

// A part that goes reaches its own records without scanning the world's: exactly its records go
// and its neighbours' stay, also once the slots of erased records have been taken again.
TEST_F(Contact2DTest, RemovingAColliderOrABodyDropsExactlyItsRecords)
{
    using Pair = std::pair<const Collider2D*, const Collider2D*>;
    // Sorted by address, so two snapshots compare as sets, whatever order the records are stored
    // in.
    const auto pairs = [] {
        std::vector<Pair> found;
        for (const Collision2DRecord& record : GetPhysics2DState().listener.GetRecords())
            found.emplace_back(record.colliderA, record.colliderB);
        std::sort(found.begin(), found.end());
        return found;
    };
    // Works on a copy of an earlier snapshot and gives the list that should be left once one
    // collider has gone.
    const auto without = [](std::vector<Pair> all, const Collider2D* gone) {
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [gone](const Pair& pair) { return pair.first == gone || pair.second == gone; }),
                  all.end());
        return all;
    };
    GameObject& ground = Ground();
    std::vector<GameObject*> row;
    // Unit boxes one apart, from -3.5 to 3.5, so neighbours touch. Eight pairs with the ground and
    // up to seven between boxes are possible.
    for (int i = 0; i < 8; ++i)
        row.push_back(&FallingBox(("box" + std::to_string(i)).c_str(), -3.5f + float(i), 1.0f));
    Step(20);
    const std::vector<Pair> settled = pairs();
    ASSERT_GT(settled.size(), 10u); // on the ground and against the neighbours

    const Collider2D* collider = &Get<BoxCollider2D>(*row[2]);
    std::vector<Pair> expected = without(settled, collider);
    ASSERT_LT(expected.size(), settled.size());
    DestroyObjectHighLevel(&Get<BoxCollider2D>(*row[2]), false);
    // Compared before any further step: the records have to go during the destruction itself, not
    // at the next report.
    EXPECT_EQ(pairs(), expected);

    // New contacts take the freed slots; then a whole body goes with its collider.
    Step(20);
    const std::vector<Pair> again = pairs();
    // After the body is destroyed this pointer is used for comparison only and is not
    // dereferenced.
    const Collider2D* second = &Get<BoxCollider2D>(*row[5]);
    expected = without(again, second);
    ASSERT_LT(expected.size(), again.size());
    DestroyObjectHighLevel(row[5], false);
    EXPECT_EQ(pairs(), expected);
    Step(2);
    for (const Pair& pair : pairs())
        EXPECT_TRUE(pair.first != second && pair.second != second);

    // A disabled collider's records go; a new pair takes one of their slots; the collider going
    // afterwards must leave that pair alone.
    Get<BoxCollider2D>(*row[0]).SetEnabled(false);
    Step(1);
    GameObject& dropped = FallingBox("dropped", 8.0f, 1.0f);
    Step(20);
    const std::vector<Pair> beforeGoing = pairs();
    // This box's records went when its collider was disabled. Its destruction must not erase by
    // remembered slots, because the pair of the dropped box with the ground may occupy one of them
    // now.
    DestroyObjectHighLevel(row[0], false);
    EXPECT_EQ(pairs(), beforeGoing);

    DestroyObjectHighLevel(&dropped, false);
    // Box 0 and box 5 are already destroyed. Box 2 lost only its collider, so its game object
    // still has to go.
    for (size_t i = 1; i < row.size(); ++i)
        if (i != 5)
            DestroyObjectHighLevel(row[i], false);
    DestroyObjectHighLevel(&ground, false);
    EXPECT_TRUE(GetPhysics2DState().listener.GetRecords().empty());
}

TEST_F(Contact2DTest, ChangeStopsCallbacksStopsTheRestOfADeliveryAfterAReceiverChangesThePair)
{
    for (bool stops : {true, false})
    {
        Settings().SetChangeStopsCallbacks(stops);
        GameObject& ground = Ground(stops ? "ground-stops" : "ground-goes-on");
        GameObject& box = FallingBox("box", 0.0f, 1.0f);
        MessageRecorder2D::Received().clear();
        // The first receiver takes the other side out of the world.
        MessageRecorder2D::OnMessage() = [&](MessageRecorder2D& recorder, const ReceivedMessage2D& message) {
            if (message.name != "OnCollisionEnter2D")
                return;
            // Works whichever side is told first: the receiver deactivates the opposite one.
            GameObject& other = recorder.GetGameObjectPtr() == &ground ? box : ground;
            if (other.IsActive())
                other.SetActive(false);
        };
        Step(10);
        MessageRecorder2D::OnMessage() = nullptr;
        // With the setting on, the second side is skipped once the first has changed the pair.
        // With it off, both sides get their enter, although the second was already deactivated by
        // the first.
        EXPECT_EQ(Count("OnCollisionEnter2D"), stops ? 1 : 2) << stops;
        // Deactivation drops the pair silently, so neither setting leads to an exit.
        EXPECT_EQ(Count("OnCollisionExit2D"), 0) << stops;
        DestroyObjectHighLevel(&ground, false);
        DestroyObjectHighLevel(&box, false);
    }
}

TEST_F(Contact2DTest, APairDroppedByAnEarlierReceiverOfTheSameReportIsNotEntered)
{
    GameObject& ground = Ground();
    GameObject& left = FallingBox("left", -4.0f, 1.0f);
    GameObject& right = FallingBox("right", 4.0f, 1.0f);
    GameObject* dropped = nullptr;
    // The first receiver of an enter disables the other box's collider, whose
    // pair with the ground began in the same step and waits later in the report.
    MessageRecorder2D::OnMessage() = [&](MessageRecorder2D& recorder, const ReceivedMessage2D& message) {
        // Acts on the first enter only; otherwise the remaining box would be disabled in its turn.
        if (dropped != nullptr || message.name != "OnCollisionEnter2D")
            return;
        GameObject* self = recorder.GetGameObjectPtr();
        // Finds the box of the pair being delivered: the ground sees it as the other collider,
        // while a box that receives the message is itself the one.
        GameObject* box = self == &ground ? &message.collision.collider->GetGameObject() : self;
        dropped = box == &left ? &right : &left;
        Get<BoxCollider2D>(*dropped).SetEnabled(false);
    };
    Step(10);
    MessageRecorder2D::OnMessage() = nullptr;
    ASSERT_NE(dropped, nullptr);
    GameObject& entered = dropped == &left ? right : left;
    EXPECT_EQ(NamesFor(entered).front(), "OnCollisionEnter2D");
    for (const ReceivedMessage2D& message : MessageRecorder2D::Received())
    {
        const Collider2D* other = message.collision.collider;
        // The dropped box can appear in two ways: as the receiver, or as the collider shown to the
        // ground.
        const bool aboutDropped =
            message.receiver == dropped || (other != nullptr && other->GetGameObjectPtr() == dropped);
        EXPECT_FALSE(aboutDropped && message.name == "OnCollisionEnter2D") << message.receiver->GetName();
    }
    // Only the pair of the remaining box with the ground is left.
    EXPECT_EQ(GetPhysics2DState().listener.GetRecords().size(), 1u);
}

TEST_F(Contact2DTest, PairsAreDeliveredInTheBucketOrderOfTheirHash)
{
    GameObject& ground = Ground();
    GameObject* left = &FallingBox("left", -4.0f, 1.0f);
    GameObject* right = &FallingBox("right", 4.0f, 1.0f);
    const int groundID = Get<BoxCollider2D>(ground).GetInstanceID();
    // The smaller ID goes first, as in the records; swapping the two could give another hash and
    // thus another bucket.
    auto hash = [groundID](GameObject& box) {
        const int id = Get<BoxCollider2D>(box).GetInstanceID();
        return HashCollider2DPair(std::min(id, groundID), std::max(id, groundID));
    };
    // Pairs whose order by 32 buckets is reversed in a table of 4, 8, 16 or
    // 64 buckets, so that only the map's own size delivers them as expected.
    auto onlyThirtyTwoBucketsOrderThem = [&]() {
        // The low bits choose the bucket. Hashes ending in 35 and 16 would qualify: with mask 31
        // they are 3 and 16, so left comes first, while masks 3, 7 and 15 give 3 against 0 and
        // mask 63 gives 35 against 16, so right comes first. Equal buckets are rejected, as they
        // don't fix an order.
        const uint32_t l = hash(*left), r = hash(*right);
        if ((l & 31u) == (r & 31u))
            return false;
        const bool leftFirst = (l & 31u) < (r & 31u);
        for (uint32_t mask : {3u, 7u, 15u, 63u})
            if ((l & mask) == (r & mask) || ((l & mask) < (r & mask)) == leftFirst)
                return false;
        return true;
    };
    // A recreated box brings a new instance ID and so a new hash. Replacing right and left in turn
    // varies both until a suitable pair turns up.
    for (int attempt = 0; attempt < 2000 && !onlyThirtyTwoBucketsOrderThem(); ++attempt)
    {
        const bool replaceRight = attempt % 2 == 0;
        // A reference to the pointer, so the new box takes the old one's place and the lambda
        // above sees it on its next call.
        GameObject*& box = replaceRight ? right : left;
        DestroyObjectHighLevel(box, false);
        box = &FallingBox(replaceRight ? "right" : "left", replaceRight ? 4.0f : -4.0f, 1.0f);
    }
    ASSERT_TRUE(onlyThirtyTwoBucketsOrderThem());
    Step(5);
    GameObject* first = (hash(*left) & 31u) < (hash(*right) & 31u) ? left : right;
    GameObject* second = first == left ? right : left;
    std::vector<GameObject*> enters;
    // The ground is left out because it gets an enter for both pairs; the boxes alone show the
    // order of the pairs.
    for (const ReceivedMessage2D& message : MessageRecorder2D::Received())
        if (message.name == "OnCollisionEnter2D" && message.receiver != &ground)
            enters.push_back(message.receiver);
    EXPECT_EQ(enters, (std::vector<GameObject*>{first, second}));
}

TEST_F(Contact2DTest, TriggerPairsCarryTheOtherColliderAndNoContactPoints)
{
    GameObject& zone = Create("zone", {"BoxCollider2D", "MessageRecorder2D"});
    Get<BoxCollider2D>(zone).SetIsTrigger(true);
    Get<BoxCollider2D>(zone).SetSize(Vector2f(4, 4));
    // The zone's top is at y = 2 and the ball's lowest point at 1.9, so they overlap from the
    // start and no fall is needed.
    GameObject& ball = Create("ball", {"Rigidbody2D", "CircleCollider2D", "MessageRecorder2D"}, Vector3f(0, 2.4f, 0));
    bool guarded = false;
    MessageRecorder2D::OnMessage() = [&](MessageRecorder2D&, const ReceivedMessage2D&) {
        // Read during delivery: the guard has to be on while receivers run and, as checked below,
        // off again once the steps are done.
        guarded = GetDisableImmediateDestruction();
    };
    Step(5);
    MessageRecorder2D::OnMessage() = nullptr;
    EXPECT_TRUE(guarded);
    EXPECT_FALSE(GetDisableImmediateDestruction());
    ASSERT_FALSE(NamesFor(zone).empty());
    ASSERT_FALSE(NamesFor(ball).empty());
    EXPECT_EQ(NamesFor(zone).front(), "OnTriggerEnter2D");
    EXPECT_EQ(NamesFor(ball).front(), "OnTriggerEnter2D");
    // Trigger messages carry the other collider directly instead of a collision. Both branches are
    // cast to Object so that the conditional has a single type.
    for (const ReceivedMessage2D& message : MessageRecorder2D::Received())
        EXPECT_EQ(message.collider, message.receiver == &zone ? static_cast<Object*>(&Get<CircleCollider2D>(ball))
                                                              : static_cast<Object*>(&Get<BoxCollider2D>(zone)));
    ASSERT_EQ(GetPhysics2DState().listener.GetRecords().size(), 1u);
    EXPECT_TRUE(GetPhysics2DState().listener.GetRecords()[0].isTrigger);
    // Box2D computes no contact points for sensors, so the record of a trigger pair has none to
    // show.
    EXPECT_EQ(GetPhysics2DState().listener.GetRecords()[0].pointCount, 0);
}
}
