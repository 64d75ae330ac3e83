// Wheel collider on the recording kit: it needs a body, scales with the
// transform's y, keeps the mass above 0 and wakes the body on every change.

#include <cstring>
#include <functional>

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"
#include "Runtime/Physics/WheelCollider.h"

namespace
{
// Adds typed access to the fake kit's shape, so a test can read what the collider sent to the kit
// as well as what its own getters return.
class WheelColliderTest : public FakeKitTest
{
protected:
    // The cast relies on the fixture's kit making every shape a FakeShape. The pointer is
    // dereferenced, so assert that GetShape is not null first.
    physics3d::FakeShape& KitShape(WheelCollider& wheel) { return *static_cast<physics3d::FakeShape*>(wheel.GetShape()); }
};

TEST_F(WheelColliderTest, WithoutABodyItComplainsAndMakesNoShapeUntilOneIsAdded)
{
    GameObject& gameObject = Create("wheel", {"WheelCollider"});
    WheelCollider& wheel = Get<WheelCollider>(gameObject);
    EXPECT_EQ(wheel.GetShape(), nullptr);
    // The baseline is a count and not a fixed 1, because making the object may already have tried
    // to create the shape more than once. The explicit attempt below must then add exactly one
    // message.
    const size_t complaints = m_Log.CountContaining("WheelCollider requires an attached Rigidbody to function.");
    EXPECT_GE(complaints, 1u);
    wheel.CreateIfNeeded();
    EXPECT_EQ(m_Log.CountContaining("WheelCollider requires an attached Rigidbody to function."), complaints + 1)
        << "once per creation attempt";
    EXPECT_EQ(wheel.GetShape(), nullptr);

    std::string error;
    ASSERT_NE(AddComponentByName(gameObject, "Rigidbody", &error), nullptr) << error;
    wheel.CreateIfNeeded();
    ASSERT_NE(wheel.GetShape(), nullptr);
    EXPECT_EQ(wheel.GetShape()->getType(), physics3d::kShapeWheel);
    const physics3d::WheelShapeDesc& desc = KitShape(wheel).WheelDescForTest();
    // 2 is kWheelMaterialIndex, and the 6 below is the two slip-velocity input flags combined.
    EXPECT_EQ(desc.materialIndex, 2);
    EXPECT_EQ(desc.wheelFlags, 6u);
    EXPECT_FLOAT_EQ(desc.suspension.spring, 1.0f);
    // 20000 is the WheelFrictionCurve default that Reset stores. The constructor's curve holds
    // 0.02 here, so this also shows that Reset ran before the shape was made.
    EXPECT_FLOAT_EQ(desc.longitudalTireForceFunction.extremumValue, 20000.0f);
    EXPECT_FLOAT_EQ(desc.lateralTireForceFunction.asymptoteValue, 10000.0f);
    EXPECT_FLOAT_EQ(desc.inverseWheelMass, 1.0f);
    EXPECT_EQ(desc.motorTorque, 0.0f);
}

TEST_F(WheelColliderTest, RadiusAndTravelFollowTheYScaleAndMassStaysAboveZero)
{
    GameObject& gameObject = Create("car", {"Rigidbody", "WheelCollider"});
    // Three different factors expose a wrong axis: radius 0.5 gives 1.0 with y, but would give 1.5
    // with x or 2.5 with z.
    TransformOf(gameObject).SetLocalScale(Vector3f(3, 2, 5));
    WheelCollider& wheel = Get<WheelCollider>(gameObject);
    wheel.SetRadius(0.5f);
    wheel.SetSuspensionDistance(0.1f);
    ASSERT_NE(wheel.GetShape(), nullptr);
    EXPECT_FLOAT_EQ(wheel.GetShape()->getRadius(), 1.0f);
    EXPECT_FLOAT_EQ(KitShape(wheel).getSuspensionTravel(), 0.2f);

    // Zero is raised to 0.00001, so the inverse is 1 / 0.00001 = 100000 and not infinity.
    wheel.SetMass(0.0f);
    EXPECT_FLOAT_EQ(wheel.GetMass(), 0.00001f);
    EXPECT_FLOAT_EQ(KitShape(wheel).getInverseWheelMass(), 100000.0f);
    wheel.ReCreate();
    // The check above read the value SetMass wrote to the live shape; this one reads the
    // descriptor of a rebuilt shape, which computes the inverse separately.
    EXPECT_FLOAT_EQ(KitShape(wheel).WheelDescForTest().inverseWheelMass, 100000.0f);
}

TEST_F(WheelColliderTest, EverySettingWakesASleepingBody)
{
    GameObject& gameObject = Create("car", {"Rigidbody", "WheelCollider"});
    WheelCollider& wheel = Get<WheelCollider>(gameObject);
    ASSERT_NE(wheel.GetShape(), nullptr);
    physics3d::FakeActor& actor = static_cast<physics3d::FakeActor&>(wheel.GetShape()->getActor());
    WheelFrictionCurve curve;
    curve.extremumSlip = 0.5f;
    JointSpring spring{100.0f, 5.0f, 0.5f};
    const std::function<void()> setters[] = {
        [&] { wheel.SetCenter(Vector3f(0, 1, 0)); },
        [&] { wheel.SetRadius(0.4f); },
        [&] { wheel.SetSuspensionDistance(0.3f); },
        [&] { wheel.SetSuspensionSpring(spring); },
        [&] { wheel.SetMass(20.0f); },
        [&] { wheel.SetForwardFriction(curve); },
        [&] { wheel.SetSidewaysFriction(curve); },
    };
    for (size_t i = 0; i < sizeof(setters) / sizeof(setters[0]); ++i)
    {
        // Put back to sleep before each setter, otherwise the first wake would hide a later setter
        // that fails to wake the body.
        actor.SetSleepingForTest(true);
        setters[i]();
        EXPECT_FALSE(actor.isSleeping()) << "setter " << i;
    }
    // The wake alone does not prove that the values arrived, so three are read back; mass 20
    // becomes 1 / 20 = 0.05.
    const physics3d::WheelShapeDesc& desc = KitShape(wheel).WheelDescForTest();
    EXPECT_FLOAT_EQ(desc.suspension.damper, 5.0f);
    EXPECT_FLOAT_EQ(desc.lateralTireForceFunction.extremumSlip, 0.5f);
    EXPECT_FLOAT_EQ(desc.inverseWheelMass, 0.05f);
}

TEST_F(WheelColliderTest, StoredFieldsRoundTripAndNonFiniteOnesFallBack)
{
    GameObject& gameObject = Create("car", {"Rigidbody", "WheelCollider"});
    WheelCollider& wheel = Get<WheelCollider>(gameObject);
    wheel.SetRadius(0.35f);
    wheel.SetSuspensionSpring(JointSpring{50.0f, 2.0f, 0.25f});
    std::vector<uint8_t> stored = WriteObject(wheel);
    // Overwritten after saving, so 0.35 can only come back through ReadObject.
    wheel.SetRadius(2.0f);
    ReadObject(wheel, stored);
    EXPECT_FLOAT_EQ(wheel.GetRadius(), 0.35f);
    EXPECT_FLOAT_EQ(wheel.GetSuspensionSpring().damper, 2.0f);

    // "m_Radius" follows the 8-byte game object reference and the centre.
    const float bad = NAN;
    // Byte 20 is 8 for the reference plus three 4-byte floats for the centre. Putting a field
    // ahead of m_Radius in Transfer moves this offset.
    std::memcpy(&stored[8 + 12], &bad, 4);
    ReadObject(wheel, stored);
    // 1.0 is the Reset default: the bad read keeps neither the NaN nor the earlier 0.35.
    EXPECT_FLOAT_EQ(wheel.GetRadius(), 1.0f);
    EXPECT_TRUE(m_Log.Contains("WheelCollider: a stored value is infinity or nan"));
}
}
