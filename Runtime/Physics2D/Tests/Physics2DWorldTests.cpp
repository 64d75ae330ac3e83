// The world and its fixed step: write-back parents first, what the write
// keeps of the transform, a replaced transform, sleeping and diverged bodies, interpolation and
// extrapolation between steps, the world reset after an unload, and the
// packaged solver's per-step limits.

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "Runtime/Math/Rotation.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"

namespace
{
// Checks how poses pass between transforms and Box2D bodies around a fixed step. Most tests set a
// velocity or pose straight on the b2Body, run Step and read the transform back; the smoothing
// tests then call Manager().Interpolate with a frame clock, the clock of the last step and the
// step length. At the default step of 0.02 s a speed of 10 gives 0.2 units per step, the source of
// several expected values. The last two tests cover replacing the world and the limit on movement
// within one step.
class Physics2DWorldTest : public Physics2DTest
{
protected:
    b2Body& BodyOf(GameObject& gameObject) { return *Get<Rigidbody2D>(gameObject).GetBody(); }
};

TEST_F(Physics2DWorldTest, KinematicChildFollowsItsParentAndAnAwakeDynamicChildKeepsItsOwnPose)
{
    GameObject& parent = Create("parent", {"Rigidbody2D"}, Vector3f(0, 5, 0));
    GameObject& kinematic = Create("kinematic", {}, Vector3f(2, 5, 0));
    GameObject& dynamic = Create("dynamic", {}, Vector3f(-2, 5, 0));
    TransformOf(kinematic).SetParent(&TransformOf(parent));
    TransformOf(dynamic).SetParent(&TransformOf(parent));
    AddComponentByName(kinematic, "Rigidbody2D", nullptr);
    AddComponentByName(dynamic, "Rigidbody2D", nullptr);
    Get<Rigidbody2D>(kinematic).SetIsKinematic(true);
    // Without gravity nothing but the parent could move this child, so a height other than 5 would
    // mean it was dragged along.
    Get<Rigidbody2D>(dynamic).SetGravityScale(0.0f);

    // Twenty steps make 0.4 s, in which the parent falls about 9.81 · 0.02² · 210 = 0.82, to 4.18.
    // That is shorter than the half second of rest stock Box2D asks for before sleep, so the
    // dynamic child is still awake.
    Step(20);
    const float parentY = TransformOf(parent).GetPosition().y;
    ASSERT_LT(parentY, 4.5f);
    EXPECT_NEAR(TransformOf(kinematic).GetPosition().y, parentY, 1e-4f);
    EXPECT_NEAR(BodyOf(kinematic).GetPosition().y, parentY, 1e-4f);
    EXPECT_NEAR(BodyOf(kinematic).GetPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(TransformOf(dynamic).GetPosition().y, 5.0f, 1e-4f);
    EXPECT_NEAR(BodyOf(dynamic).GetPosition().y, 5.0f, 1e-4f);
}

TEST_F(Physics2DWorldTest, WriteBackKeepsTheWorldDepthAndTheTiltAboutXAndY)
{
    GameObject& tilted = Create("tilted", {"Rigidbody2D"}, Vector3f(1, 2, 3));
    const Quaternionf tilt = EulerToQuaternion(Vector3f(0.5f, 0.3f, 0.0f));
    TransformOf(tilted).SetRotation(tilt);
    BodyOf(tilted).SetAngularVelocity(2.0f);
    Step(3);

    Vector3f position;
    Quaternionf rotation;
    TransformOf(tilted).GetPositionAndRotation(position, rotation);
    EXPECT_FLOAT_EQ(position.z, 3.0f);
    EXPECT_NEAR(TwistAngle(rotation), BodyOf(tilted).GetAngle(), 1e-4f);
    // Putting the starting twist back in place of the simulated one must give the starting
    // rotation. Both signs pass because q and -q are the same rotation.
    const Quaternionf untwisted = ReplaceTwist(rotation, TwistAngle(tilt));
    EXPECT_TRUE(CompareApproximately(untwisted, tilt, 1e-4f) || CompareApproximately(untwisted, -tilt, 1e-4f));
}

TEST_F(Physics2DWorldTest, WrittenRotationIsTheBodysAngleAllTheWayRound)
{
    GameObject& turning = Create("turning", {"Rigidbody2D"});
    Get<Rigidbody2D>(turning).SetGravityScale(0.0f);
    for (float angle : {0.0f, 0.3f, -1.2f, 1.5707964f, 2.9f, 3.1415925f, -3.1415925f, -2.5f, 7.0f})
    {
        BodyOf(turning).SetTransform(b2Vec2(0, 0), angle);
        Step();
        const Quaternionf written = TransformOf(turning).GetRotation();
        // The difference is wrapped into -π to π first: 7.0 and 7.0 - 2π = 0.717 are the same
        // direction, so either reading passes.
        EXPECT_NEAR(std::remainder(TwistAngle(written) - BodyOf(turning).GetAngle(), 2.0f * b2_pi), 0.0f, 1e-5f)
            << angle;
        EXPECT_NEAR(Magnitude(written), 1.0f, 1e-6f) << angle;
    }
}

TEST_F(Physics2DWorldTest, WriteBackGoesToTheTransformThatReplacedTheFirst)
{
    GameObject& moving = Create("moving", {"Rigidbody2D"}, Vector3f(0, 5, 0));
    Get<Rigidbody2D>(moving).SetGravityScale(0.0f);
    BodyOf(moving).SetLinearVelocity(b2Vec2(10, 0));
    Step();
    ASSERT_NE(AddComponent(moving, kRectTransformClassID, nullptr, nullptr), nullptr);
    ASSERT_EQ(TransformOf(moving).GetClassID(), kRectTransformClassID);

    Step(2);
    // The first step reached 0.2 and two more reach 0.6. A bound of 0.3 proves the body moved on
    // after the swap, so a new transform left at 0.2 would fail below.
    ASSERT_GT(BodyOf(moving).GetPosition().x, 0.3f);
    EXPECT_NEAR(TransformOf(moving).GetPosition().x, BodyOf(moving).GetPosition().x, 1e-5f);
    EXPECT_NEAR(TransformOf(moving).GetPosition().y, BodyOf(moving).GetPosition().y, 1e-5f);
}

// The write-back fetches ahead by where the last one found each body: bodies that went away
// or came since must change nothing of what is written.
TEST_F(Physics2DWorldTest, EveryBodyIsWrittenBackWhileBodiesComeAndGoBetweenSteps)
{
    std::vector<GameObject*> bodies;
    const auto add = [&](int i) {
        GameObject& body = Create("body", {"Rigidbody2D"}, Vector3f(float(i), 0, 0));
        Get<Rigidbody2D>(body).SetGravityScale(0.0f);
        BodyOf(body).SetLinearVelocity(b2Vec2(1.0f, float(i % 5)));
        bodies.push_back(&body);
    };
    for (int i = 0; i < 24; ++i)
        add(i);
    Step();
    for (int round = 0; round < 3; ++round)
    {
        // Takes out every third body, starting one place later each round: 8 of 24, then 7 of 22,
        // then 7 of 21. Six new ones follow, so places shift while the total stays close to the
        // old one.
        for (size_t i = round; i < bodies.size(); i += 3)
        {
            DestroyGameObjectHierarchy(*bodies[i]);
            bodies[i] = nullptr;
        }
        std::erase(bodies, nullptr);
        for (int i = 0; i < 6; ++i)
            add(100 + 10 * round + i);
        Step();
        for (GameObject* body : bodies)
        {
            EXPECT_FLOAT_EQ(TransformOf(*body).GetPosition().x, BodyOf(*body).GetPosition().x);
            EXPECT_FLOAT_EQ(TransformOf(*body).GetPosition().y, BodyOf(*body).GetPosition().y);
        }
    }
}

TEST_F(Physics2DWorldTest, SleepingBodiesAreNotWrittenBack)
{
    GameObject& sleeper = Create("sleeper", {"Rigidbody2D"}, Vector3f(0, 1, 0));
    // Moves the body behind the transform's back, so a write-back would show as a jump to (7, 7).
    BodyOf(sleeper).SetTransform(b2Vec2(7, 7), 0.0f);
    BodyOf(sleeper).SetAwake(false);
    Step();
    EXPECT_FLOAT_EQ(TransformOf(sleeper).GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(TransformOf(sleeper).GetPosition().y, 1.0f);
}

TEST_F(Physics2DWorldTest, BodyWhosePoseBecomesNanIsFoundAtTheOriginAtRest)
{
    GameObject& lost = Create("lost", {"Rigidbody2D", "BoxCollider2D"}, Vector3f(4, 4, 2));
    // The NaN speed spreads into the position during the step. Recovery has to clear the
    // velocities as well as the pose, or the next step would make it NaN again. Depth 2 survives
    // because Box2D holds no z.
    BodyOf(lost).SetLinearVelocity(b2Vec2(NAN, 1.0f));
    Step();
    EXPECT_EQ(TransformOf(lost).GetPosition(), Vector3f(0, 0, 2));
    EXPECT_EQ(BodyOf(lost).GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(BodyOf(lost).GetAngularVelocity(), 0.0f);
}

TEST_F(Physics2DWorldTest, InterpolationLagsOneStepAndReachesTheSimulatedPoseAtTheNextStep)
{
    GameObject& smooth = Create("smooth", {"Rigidbody2D"});
    Get<Rigidbody2D>(smooth).SetInterpolate(Rigidbody2D::kInterpolate);
    Get<Rigidbody2D>(smooth).SetGravityScale(0.0f);
    BodyOf(smooth).SetLinearVelocity(b2Vec2(10, 0));
    Step(2);
    ASSERT_TRUE(Manager().IsInterpolating(Get<Rigidbody2D>(smooth)));
    const float previous = 0.2f;
    const float simulated = BodyOf(smooth).GetPosition().x;
    ASSERT_NEAR(simulated, 0.4f, 1e-5f);

    struct Case
    {
        double elapsed;
        float expected;
    };
    // Elapsed time over step length is the blend weight: 0.01 / 0.02 is half way from 0.2 to 0.4,
    // so 0.3. At 0.05 the weight would be 2.5; it is held at 1, so the transform stops at the
    // simulated pose.
    for (const Case& c : {Case{0.0, previous}, Case{0.01, 0.3f}, Case{0.02, simulated}, Case{0.05, simulated}})
    {
        Manager().Interpolate(100.0 + c.elapsed, 100.0, 0.02f);
        EXPECT_NEAR(TransformOf(smooth).GetPosition().x, c.expected, 1e-5f) << c.elapsed;
    }
}

TEST_F(Physics2DWorldTest, InterpolationSubtractsTheClocksBeforeNarrowingThem)
{
    GameObject& smooth = Create("smooth", {"Rigidbody2D"});
    Get<Rigidbody2D>(smooth).SetInterpolate(Rigidbody2D::kInterpolate);
    Get<Rigidbody2D>(smooth).SetGravityScale(0.0f);
    BodyOf(smooth).SetLinearVelocity(b2Vec2(10, 0));
    Step(2);
    // After about 11.5 days of play a float clock cannot tell 0.01 s apart.
    Manager().Interpolate(1000000.01, 1000000.0, 0.02f);
    // Floats near one million are 0.0625 apart, so clocks narrowed first would differ by 0 and
    // show the previous pose, 0.2.
    EXPECT_NEAR(TransformOf(smooth).GetPosition().x, 0.3f, 1e-3f);
}

TEST_F(Physics2DWorldTest, ExtrapolationMovesByTheVelocities)
{
    GameObject& ahead = Create("ahead", {"Rigidbody2D"});
    Get<Rigidbody2D>(ahead).SetInterpolate(Rigidbody2D::kExtrapolate);
    Get<Rigidbody2D>(ahead).SetGravityScale(0.0f);
    BodyOf(ahead).SetLinearVelocity(b2Vec2(0, 5));
    Step(2);
    const float y = TransformOf(ahead).GetPosition().y;
    Manager().Interpolate(10.01, 10.0, 0.02f);
    EXPECT_NEAR(TransformOf(ahead).GetPosition().y, y + 0.05f, 1e-5f);
    EXPECT_TRUE(CompareApproximately(TransformOf(ahead).GetRotation(), Quaternionf::identity()));

    BodyOf(ahead).SetAngularVelocity(1.0f);
    Step();
    // Read after the step, which has written the simulated pose over the extrapolated one, so the
    // 0.01 rad is added to the body's real angle.
    const float angle = TwistAngle(TransformOf(ahead).GetRotation());
    Manager().Interpolate(10.01, 10.0, 0.02f);
    EXPECT_NEAR(TwistAngle(TransformOf(ahead).GetRotation()), angle + 0.01f, 1e-4f);
}

TEST_F(Physics2DWorldTest, SleepingBodiesAreNotInterpolated)
{
    GameObject& smooth = Create("smooth", {"Rigidbody2D"});
    Get<Rigidbody2D>(smooth).SetInterpolate(Rigidbody2D::kExtrapolate);
    BodyOf(smooth).SetLinearVelocity(b2Vec2(0, 5));
    Step(2);
    BodyOf(smooth).SetAwake(false);
    const Vector3f written = TransformOf(smooth).GetPosition();
    Manager().Interpolate(10.01, 10.0, 0.02f);
    EXPECT_EQ(TransformOf(smooth).GetPosition(), written);
}

TEST_F(Physics2DWorldTest, WorldIsMadeAnewAfterAnUnloadOnlyWhenEmpty)
{
    // This gravity marks the present world: while it can be read back, the world was not replaced.
    // The world is fetched anew for each check, since a reset may destroy the old one.
    GetPhysics2DWorld()->SetGravity(b2Vec2(1, 1));
    GameObject& box = Create("box", {"BoxCollider2D"});
    ResetPhysics2DWorldAfterUnload();
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity(), b2Vec2(1, 1));

    // Disabling the collider takes its shape out of the world, so the rigid body alone now keeps
    // the world from being replaced.
    Get<BoxCollider2D>(box).SetEnabled(false);
    GameObject& body = Create("body", {"Rigidbody2D"});
    ResetPhysics2DWorldAfterUnload();
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity(), b2Vec2(1, 1));

    DestroyGameObjectHierarchy(body);
    ResetPhysics2DWorldAfterUnload();
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity(), b2Vec2(0.0f, -9.81f));
    // The one body in the new world is the ground body, which carries the shapes of colliders that
    // have no rigid body.
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
}

TEST_F(Physics2DWorldTest, PackagedSolverMovesABodyAtMostTwoUnitsPerStep)
{
    GameObject& fast = Create("fast", {"Rigidbody2D"});
    Get<Rigidbody2D>(fast).SetGravityScale(0.0f);
    BodyOf(fast).SetLinearVelocity(b2Vec2(1000, 0));
    // Speed 1000 asks for 20 units in 0.02 s and the solver allows 2. The default speed limit of
    // 100 comes to the same 2 units at this step length.
    Step();
    EXPECT_NEAR(TransformOf(fast).GetPosition().x, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Settings().GetMaxTranslationSpeed(), 100.0f);
}
}
