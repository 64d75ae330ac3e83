// Constant force: four pushes every fixed step, none on a kinematic body,
// and a complaint every step while there is no body.

#include <cstring>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

using namespace physics3d;

namespace
{
// Reads the pushes of a ConstantForce as recorded calls on the fake kit and measures their effect
// as velocity on Bullet. Creating the component by name also brings a Rigidbody. The pushes happen
// during Step, so calls are cleared after the setters and before stepping.
class ConstantForceTest : public FakeKitTest
{
};

TEST_F(ConstantForceTest, PushesTheBodyFourWaysEachStepButNotWhenKinematic)
{
    GameObject& gameObject = Create("rocket", {"ConstantForce"});
    ConstantForce& force = Get<ConstantForce>(gameObject);
    // Each vector has its own axis and length, so a push sent through the wrong call cannot go
    // unnoticed.
    force.SetForce(Vector3f(1, 0, 0));
    force.SetRelativeForce(Vector3f(0, 2, 0));
    force.SetTorque(Vector3f(0, 0, 3));
    force.SetRelativeTorque(Vector3f(4, 0, 0));
    ClearCalls();
    Step();
    std::vector<std::string> pushes = CallsMatching(".add");
    // The filter ".add" catches all four kinds, and their order is fixed by the checks below.
    ASSERT_EQ(pushes.size(), 4u);
    EXPECT_NE(pushes[0].find("addForce((1, 0, 0), 0, true)"), std::string::npos);
    EXPECT_NE(pushes[1].find("addLocalForce((0, 2, 0), 0, true)"), std::string::npos);
    EXPECT_NE(pushes[2].find("addTorque((0, 0, 3), 0, true)"), std::string::npos);
    EXPECT_NE(pushes[3].find("addLocalTorque((4, 0, 0), 0, true)"), std::string::npos);

    Get<Rigidbody>(gameObject).SetIsKinematic(true);
    ClearCalls();
    m_Log.Clear();
    Step();
    EXPECT_TRUE(CallsMatching(".add").empty());
    // A kinematic body is skipped silently, unlike a missing one.
    EXPECT_EQ(m_Log.Count(), 0u);

    // Made dynamic again, so that only the disabling can explain the missing pushes.
    Get<Rigidbody>(gameObject).SetIsKinematic(false);
    force.SetEnabled(false);
    ClearCalls();
    Step();
    EXPECT_TRUE(CallsMatching(".add").empty()) << "a disabled behaviour leaves the fixed-update list";
}

TEST_F(ConstantForceTest, WithoutABodyItComplainsEveryStep)
{
    GameObject& gameObject = Create("orphan");
    ConstantForce* force = static_cast<ConstantForce*>(
        Object::CreateByClassID(kConstantForceClassID, 0, kMemBaseObject, kCreateObjectDefault));
    force->Reset();
    gameObject.AddComponentInternal(force); // past the rule that adds a body
    Step(2);
    // One complaint for each of the two steps, so it is not reduced to a single warning.
    EXPECT_EQ(m_Log.CountContaining("ConstantForce requires a Rigidbody component, but non is present."), 2u);
}

TEST_F(ConstantForceTest, StoredVectorsRoundTripAndNonFiniteOnesAreZeroed)
{
    GameObject& gameObject = Create("rocket", {"ConstantForce"});
    ConstantForce& force = Get<ConstantForce>(gameObject);
    force.SetRelativeTorque(Vector3f(0, 5, 0));
    // The setter refuses the vector, so the bytes written below hold no NaN.
    force.SetForce(Vector3f(NAN, 0, 0));
    EXPECT_TRUE(m_Log.Contains("ConstantForce.force: the value is infinity or nan"));
    std::vector<uint8_t> stored = WriteObject(force);
    force.SetRelativeTorque(Vector3f(0, 0, 0));
    ReadObject(force, stored);
    EXPECT_EQ(force.GetRelativeTorque(), Vector3f(0, 5, 0));

    const float bad = INFINITY;
    // The relative torque is stored last, so its x is 12 bytes from the end.
    std::memcpy(&stored[stored.size() - 12], &bad, 4);
    ReadObject(force, stored);
    // The whole vector is zeroed, including the valid 5 on y.
    EXPECT_EQ(force.GetRelativeTorque(), Vector3f(0, 0, 0));
}

class ConstantForceSimulationTest : public BulletKitTest
{
};

TEST_F(ConstantForceSimulationTest, RelativeForceDrivesAlongTheTurnedBody)
{
    GameObject& gameObject = Create("rocket", {"SphereCollider", "ConstantForce"});
    // A quarter turn about z points the body's own x axis along world y.
    TransformOf(gameObject).SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 3.1415927f * 0.5f));
    Get<Rigidbody>(gameObject).SetUseGravity(false);
    Get<ConstantForce>(gameObject).SetRelativeForce(Vector3f(2, 0, 0)); // 2 N on 1 kg
    // 50 steps of 0.02 s make one second, and 2 N on 1 kg reach 2 m/s.
    Step(50);
    ExpectNear(Vector3f(0, 2, 0), Get<Rigidbody>(gameObject).GetVelocity(), 0.01f);
}
}
