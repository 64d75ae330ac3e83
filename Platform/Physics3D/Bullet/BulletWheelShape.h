#pragma once
// A wheel over Bullet: no solid of its own, but a ray from the wheel's centre
// along its -y axis that, where it meets another actor's shape within the
// radius plus the suspension travel, pushes the body up with the suspension
// spring and holds it with tire forces read off the two curves (the slips are
// contact velocities). The wheel spins with the ground through its own
// inertia (from the inverse wheel mass), driven by the motor torque and
// slowed by the brake torque of its description. The damper and the tires
// act implicitly on the wheel's share of the body, so stiff values stay
// stable at a coarse step. The scene steps every wheel before the rigid
// step. Internal to the backend.

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/WheelShape.h"

namespace physics3d
{
class BulletWheelShape : public BulletShape, public WheelShape
{
public:
    BulletWheelShape(BulletActor& actor, const WheelShapeDesc& desc, uint64_t serial);

    WheelShape* isWheel() override { return this; }
    void setRadius(float radius) override;

    #include "Platform/Physics3D/WheelShapeCalls.inc"

    // Suspension and tire forces for a step of that length, added to the
    // body, which this wheel shares with the others on it.
    void Step(float elapsedTime, int wheelsOnBody);
    // The wheel's spin about its axle, radians per second.
    float AxleSpeed() const { return m_AxleSpeed; }
    // Whether the last step found ground.
    bool HasContact() const { return m_HasContact; }
    // The suspension's compression after the last step, 0 when off the ground.
    float Compression() const { return m_Compression; }

private:
    bool FindGround(const Vec3& centre, const Vec3& down, float reach, RaycastHit& ground) const;
    void SpinFreely(float elapsedTime);
    float WheelInertia() const;

    WheelShapeDesc m_Desc;
    float m_AxleSpeed = 0.0f;
    float m_Compression = 0.0f;
    bool m_HasContact = false;
};

// The force of a tire curve at a slip: rising in a line to the extremum, then
// in a line to the asymptote, then level; times the stiffness factor.
float TireForce(const TireFunctionDesc& function, float slip);
}
