/*
 * Turns one downward ray per wheel into a spring force and two tire forces that carry, hold and
 * drive a body. BulletScene::StepWheels walks the actors and calls Step on each wheel shape. Step
 * finds the ground, works out the load, then the sideways and the forward force, and applies their
 * sum at the contact point. Only the axle speed carries over from one step to the next; contact
 * and compression are worked out afresh. The setters report a bad value and keep the old one,
 * because the step divides by numbers made from these settings.
 */
#include "Platform/Physics3D/Bullet/BulletWheelShape.h"

#include <algorithm>
#include <cmath>

namespace physics3d
{
namespace
{
// The closest hit that the wheel may touch: another actor's solid shape.
class GroundReport : public UserRaycastReport
{
public:
    GroundReport(const BulletScene& scene, const BulletShape& wheel) : m_Scene(scene), m_Wheel(wheel) {}

    // Every path returns true and the nearest hit is kept by comparing distances, so the result
    // does not depend on the order in which hits arrive.
    bool onHit(const RaycastHit& hit) override
    {
        const BulletShape* shape = static_cast<const BulletShape*>(hit.shape);
        // Hits without a shape are passed over, so closest.shape can be used once found is set.
        if (shape == nullptr || shape->IsTrigger() || shape->getType() == kShapeWheel ||
            !m_Scene.ShapesMayCollide(m_Wheel, *shape))
            return true;
        if (!found || hit.distance < closest.distance)
        {
            closest = hit;
            found = true;
        }
        return true;
    }

    RaycastHit closest;
    bool found = false;

private:
    const BulletScene& m_Scene;
    const BulletShape& m_Wheel;
};

// Ground without a rigid body counts as standing still. Bullet wants the point relative to the
// centre of mass, hence the subtraction.
btVector3 VelocityAt(const btRigidBody* body, const btVector3& point)
{
    if (body == nullptr)
        return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// 1 / the velocity change a unit impulse along the direction at the point makes.
float EffectiveMass(const btRigidBody& body, const btVector3& point, const btVector3& direction)
{
    // An off-centre push also turns the body, which adds to the inverse and makes the point feel
    // lighter than the whole mass. A body that cannot move has an inverse of 0 and yields 0
    // instead of a division by zero.
    const btVector3 arm = (point - body.getCenterOfMassPosition()).cross(direction);
    const float inverse = float(body.getInvMass() + arm.dot(body.getInvInertiaTensorWorld() * arm));
    return inverse > 0.0f ? 1.0f / inverse : 0.0f;
}

// A force against the slip, no larger than the one that stops it within the step.
float OpposingForce(const TireFunctionDesc& function, float slip, float stoppingForce)
{
    // With a curve force of 500 and a stopping force of 200 the result is 200, so the slip is not
    // driven past zero into a swing. At zero slip the stopping force is zero, and so is the
    // result.
    const float force = std::min(TireForce(function, std::fabs(slip)), stoppingForce);
    return slip > 0.0f ? -force : force;
}
}

float TireForce(const TireFunctionDesc& f, float slip)
{
    slip = std::fabs(slip);
    float value;
    // With the extremum at slip 1, value 100, and the asymptote at slip 3, value 60, slip 0.5
    // gives 50, slip 2 gives 80 and slip 5 gives 60, before the stiffness factor. An extremum slip
    // of 0 is handled apart to avoid 0 / 0; the middle branch is entered only when its divisor is
    // above zero.
    if (slip <= f.extremumSlip)
        value = f.extremumSlip > 0.0f ? f.extremumValue * slip / f.extremumSlip : f.extremumValue;
    else if (slip < f.asymptoteSlip)
    {
        const float t = (slip - f.extremumSlip) / (f.asymptoteSlip - f.extremumSlip);
        value = f.extremumValue + (f.asymptoteValue - f.extremumValue) * t;
    }
    else
        value = f.asymptoteValue;
    return std::max(0.0f, value * f.stiffnessFactor);
}

BulletWheelShape::BulletWheelShape(BulletActor& actor, const WheelShapeDesc& desc, uint64_t serial)
    : BulletShape(actor, desc, serial), m_Desc(desc)
{
}

void BulletWheelShape::setRadius(float radius)
{
    // The finite test is needed for NaN, which would pass the comparison with zero.
    if (!std::isfinite(radius) || radius <= 0.0f)
    {
        Owner().OwnerScene().SDK().ReportError(1, "Shape::setRadius: radius must be positive");
        return;
    }
    m_Desc.radius = radius;
    BulletShape::SetWheelRadius(radius);
}

void BulletWheelShape::setSuspensionTravel(float travel)
{
    if (!std::isfinite(travel) || travel <= 0.0f)
    {
        Owner().OwnerScene().SDK().ReportError(1, "WheelShape::setSuspensionTravel: travel must be positive");
        return;
    }
    m_Desc.suspensionTravel = travel;
}

void BulletWheelShape::setSuspension(const SpringDesc& spring)
{
    if (!spring.isValid())
    {
        Owner().OwnerScene().SDK().ReportError(1, "WheelShape::setSuspension: invalid spring");
        return;
    }
    m_Desc.suspension = spring;
}

void BulletWheelShape::setLongitudalTireForceFunction(const TireFunctionDesc& function)
{
    if (!function.isValid())
    {
        Owner().OwnerScene().SDK().ReportError(1, "WheelShape::setLongitudalTireForceFunction: invalid curve");
        return;
    }
    m_Desc.longitudalTireForceFunction = function;
}

void BulletWheelShape::setLateralTireForceFunction(const TireFunctionDesc& function)
{
    if (!function.isValid())
    {
        Owner().OwnerScene().SDK().ReportError(1, "WheelShape::setLateralTireForceFunction: invalid curve");
        return;
    }
    m_Desc.lateralTireForceFunction = function;
}

void BulletWheelShape::setInverseWheelMass(float inverseMass)
{
    // WheelInertia divides by this value, so zero must not get in.
    if (!std::isfinite(inverseMass) || inverseMass <= 0.0f)
    {
        Owner().OwnerScene().SDK().ReportError(1, "WheelShape::setInverseWheelMass: value must be positive");
        return;
    }
    m_Desc.inverseWheelMass = inverseMass;
}

// Radius 0.5 and inverse mass 0.1 give 0.5 * 0.25 / 0.1 = 1.25.
float BulletWheelShape::WheelInertia() const
{
    // A solid disc about its axle.
    return 0.5f * m_Desc.radius * m_Desc.radius / m_Desc.inverseWheelMass;
}

// Writes ground only on a hit; on a miss the caller's value stays as it was.
bool BulletWheelShape::FindGround(const Vec3& centre, const Vec3& down, float reach, RaycastHit& ground) const
{
    GroundReport report(Owner().OwnerScene(), *this);
    Owner().OwnerScene().raycastAllShapes(Ray{centre, down}, report, kAllShapes, 0xffffffffu, reach, 0);
    if (report.found)
        ground = report.closest;
    return report.found;
}

// The motor acts first, then the brake, which can stop the axle but not reverse it: with a braking
// step of 4, a speed of 10 becomes 6 and a speed of 3 becomes 0.
void BulletWheelShape::SpinFreely(float dt)
{
    const float inertia = WheelInertia();
    m_AxleSpeed += m_Desc.motorTorque / inertia * dt;
    const float braking = m_Desc.brakeTorque / inertia * dt;
    m_AxleSpeed = std::fabs(m_AxleSpeed) <= braking ? 0.0f : m_AxleSpeed - std::copysign(braking, m_AxleSpeed);
}

void BulletWheelShape::Step(float dt, int wheelsOnBody)
{
    // Cleared before the early return, so a wheel that is not simulated reports no contact. Its
    // axle speed is left as it was.
    m_HasContact = false;
    m_Compression = 0.0f;
    btRigidBody* body = Owner().GetBody();
    if (dt <= 0.0f || !Owner().isDynamic() || Owner().IsKinematic() || body == nullptr)
        return;
    const Mat34 pose = getGlobalPose();
    const btMatrix3x3 axes = ToBt(pose).getBasis();
    const btVector3 up = axes.getColumn(1).normalized();
    btVector3 axleForward = axes.getColumn(2).normalized();
    // The angle is in radians about the wheel's up axis; a positive one turns +z towards +x.
    if (m_Desc.steerAngle != 0.0f)
        axleForward = axleForward.rotate(up, m_Desc.steerAngle);
    const float reach = m_Desc.radius + m_Desc.suspensionTravel;
    RaycastHit ground;
    if (!FindGround(pose.t, FromBt(-up), reach, ground))
    {
        SpinFreely(dt);
        return;
    }
    m_HasContact = true;
    const btVector3 point = ToBt(ground.worldImpact);
    const btVector3 normal = ToBt(ground.worldNormal).normalized();
    BulletActor& groundActor = static_cast<BulletShape*>(ground.shape)->Owner();
    // Kinematic ground still adds its velocity to the slip below, but takes no force back.
    btRigidBody* groundBody = groundActor.isDynamic() && !groundActor.IsKinematic() ? groundActor.GetBody() : nullptr;
    const btVector3 relative = VelocityAt(body, point) - VelocityAt(groundActor.GetBody(), point);

    // Suspension: the spring holds the wheel at its target share of the
    // travel. The damper is integrated implicitly over the step (with the
    // gravity the body gains in it), on the wheel's share of the body's mass,
    // so that stiff dampers stay stable at a coarse step.
    m_Compression = std::min(m_Desc.suspensionTravel, reach - ground.distance);
    const float rest = m_Desc.suspension.targetValue * m_Desc.suspensionTravel;
    const btVector3 pushAxis = (m_Desc.wheelFlags & kWheelAxisContactNormal) ? normal : up;
    const btVector3 gravity = ToBt(Owner().OwnerScene().getGravity());
    const float closing = float(-relative.dot(up) - gravity.dot(up) * dt);
    const float share = 1.0f / float(std::max(1, wheelsOnBody));
    // The cap keeps the wheels together from counting more than the body's mass: 1000 spread over
    // four wheels allows each at most 250.
    const float mass = std::min(EffectiveMass(*body, point, pushAxis), float(share / body->getInvMass()));
    const float k = m_Desc.suspension.spring, c = m_Desc.suspension.damper;
    // For k 20000, 0.05 past rest, c 1000, closing 0.5, mass 250 and dt 0.02 this is 1500 / 1.08,
    // about 1389. The floor at zero keeps the suspension from pulling the body down.
    const float load =
        mass > 0.0f ? std::max(0.0f, (k * (m_Compression - rest) + c * closing) / (1.0f + c * dt / mass)) : 0.0f;
    btVector3 force = pushAxis * load;

    // Tire: directions along the ground, then the slips as contact velocities.
    btVector3 forward = axleForward - normal * axleForward.dot(normal);
    // The wheel faces straight into the surface, so there is no rolling direction to normalize.
    // Only the suspension force is applied, and the axle turns as if off the ground.
    if (forward.length2() < 1e-8f)
    {
        SpinFreely(dt);
        body->applyForce(force, point - body->getCenterOfMassPosition());
        return;
    }
    forward.normalize();
    const btVector3 side = normal.cross(forward).normalized();
    const float inertia = WheelInertia();
    m_AxleSpeed += m_Desc.motorTorque / inertia * dt;
    const float sideMass = EffectiveMass(*body, point, side) * share;
    const float sideSlip = float(relative.dot(side));
    force += side * OpposingForce(m_Desc.lateralTireForceFunction, sideSlip, sideMass * std::fabs(sideSlip) / dt);

    // The wheel and the body share the longitudinal force: it stops their
    // slip within the step at most.
    const float forwardMass = EffectiveMass(*body, point, forward) * share;
    // For a forward mass of 100, radius 0.5 and inertia 1.25 this is 1 / (0.01 + 0.2), about 4.76.
    // A slip of 1 at dt 0.02 then needs about 238, which changes the body's speed by 0.048 and the
    // tread's by 0.952, together exactly the slip.
    const float sharedMass = 1.0f / (1.0f / std::max(forwardMass, 1e-6f) +
                                     m_Desc.radius * m_Desc.radius / inertia);
    // Positive when the body outruns the tread. The force then points backwards and spins the
    // wheel up.
    const float slip = float(relative.dot(forward)) - m_AxleSpeed * m_Desc.radius;
    const float along =
        OpposingForce(m_Desc.longitudalTireForceFunction, slip, sharedMass * std::fabs(slip) / dt);
    force += forward * along;
    // The ground pushes the body forward by turning the tire back.
    m_AxleSpeed -= along * m_Desc.radius / inertia * dt;
    // The brake comes after the ground's torque, so a strong enough brake ends the step with the
    // axle at exactly zero.
    const float braking = m_Desc.brakeTorque / inertia * dt;
    m_AxleSpeed = std::fabs(m_AxleSpeed) <= braking ? 0.0f : m_AxleSpeed - std::copysign(braking, m_AxleSpeed);

    body->applyForce(force, point - body->getCenterOfMassPosition());
    if (groundBody != nullptr)
    {
        groundBody->applyForce(-force, point - groundBody->getCenterOfMassPosition());
        // Bullet does not move a sleeping body, so the force alone would have no effect on it.
        groundBody->activate();
    }
}

float BulletWheelShape::getSuspensionTravel() const { return m_Desc.suspensionTravel; }
SpringDesc BulletWheelShape::getSuspension() const { return m_Desc.suspension; }
TireFunctionDesc BulletWheelShape::getLongitudalTireForceFunction() const { return m_Desc.longitudalTireForceFunction; }
TireFunctionDesc BulletWheelShape::getLateralTireForceFunction() const { return m_Desc.lateralTireForceFunction; }
float BulletWheelShape::getInverseWheelMass() const { return m_Desc.inverseWheelMass; }

// Bullet gathers applied forces until the rigid step, so each wheel on a body reads the same
// velocities whatever its place in the list. That is why Step is told the number of wheels and
// takes only a share of the mass.
void BulletScene::StepWheels(float elapsedTime)
{
    for (const std::unique_ptr<BulletActor>& actor : m_Actors)
    {
        Shape* const* shapes = actor->getShapes();
        const uint32_t count = actor->getNbShapes();
        const int wheels = int(std::count_if(shapes, shapes + count,
                                             [](const Shape* shape) { return shape->getType() == kShapeWheel; }));
        for (uint32_t i = 0; wheels > 0 && i < count; ++i)
            if (shapes[i]->getType() == kShapeWheel)
                static_cast<BulletWheelShape*>(shapes[i])->Step(elapsedTime, wheels);
    }
}
}
