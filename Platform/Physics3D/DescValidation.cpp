// The validity rules of the kit's descriptions, shared by every backend so
// that each refuses exactly the same descriptions.

#include <cmath>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/CCDSkeleton.h"
#include "Platform/Physics3D/HeightField.h"
#include "Platform/Physics3D/JointDesc.h"
#include "Platform/Physics3D/Material.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "Platform/Physics3D/ShapeDesc.h"
#include "Platform/Physics3D/WheelShape.h"
#include "Platform/Physics3D/Actor.h"

namespace physics3d
{
namespace
{
// Joint angles are in radians; these two bound the swing and twist limits of the D6 joint below.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

bool Finite(float v)
{
    return std::isfinite(v);
}

bool IsRotation(const Mat33& m)
{
    for (int c = 0; c < 3; ++c)
        if (std::fabs(LengthSquared(m.GetColumn(c)) - 1.0f) > 1e-3f)
            return false;
    return true;
}

// The sign and range of value are left open, because the low twist limit may be negative;
// D6JointDesc::isValid adds the ranges for the axes that are limited.
bool FiniteLimit(const JointLimitSoftDesc& limit)
{
    return Finite(limit.value) && Finite(limit.restitution) && Finite(limit.spring) && Finite(limit.damping) &&
           limit.restitution >= 0.0f && limit.restitution <= 1.0f && limit.spring >= 0.0f && limit.damping >= 0.0f;
}

// forceLimit is tested for NaN instead of finiteness, so an infinite limit is accepted for a drive
// of unbounded force.
bool ValidDrive(const JointDriveDesc& drive)
{
    return Finite(drive.spring) && Finite(drive.damping) && !std::isnan(drive.forceLimit) && drive.spring >= 0.0f &&
           drive.damping >= 0.0f && drive.forceLimit >= 0.0f && drive.driveType <= 3;
}

// Takes an int, so a value outside the enumeration is caught here and not by the code that later
// acts on the motion.
bool ValidMotion(int motion)
{
    return motion >= kD6MotionLocked && motion <= kD6MotionFree;
}
}

bool MaterialDesc::isValid() const
{
    if (!Finite(dynamicFriction) || !Finite(staticFriction) || !Finite(dynamicFrictionV) || !Finite(staticFrictionV))
        return false;
    if (dynamicFriction < 0.0f || staticFriction < 0.0f || dynamicFrictionV < 0.0f || staticFrictionV < 0.0f)
        return false;
    if (!Finite(restitution) || restitution < 0.0f || restitution > 1.0f)
        return false;
    if (frictionCombineMode < kCombineAverage || frictionCombineMode > kCombineMax)
        return false;
    if (restitutionCombineMode < kCombineAverage || restitutionCombineMode > kCombineMax)
        return false;
    if (!IsFinite(dirOfAnisotropy))
        return false;
    // The unit length matters only with the anisotropic flag. Without it a zero direction passes,
    // but a NaN is refused in either case.
    if ((flags & kMaterialAnisotropic) && std::fabs(LengthSquared(dirOfAnisotropy) - 1.0f) > 1e-3f)
        return false;
    return true;
}

// Groups run from 0 to 31, as many as a 32-bit group mask has bits. The derived shape descriptions
// call this by its qualified name and then add their own rules.
bool ShapeDesc::isValid() const
{
    return IsFinite(localPose) && IsRotation(localPose.M) && group < 32;
}

bool HeightFieldShapeDesc::isValid() const
{
    return ShapeDesc::isValid() && heightField != nullptr && Finite(heightScale) && Finite(rowScale) &&
           Finite(columnScale) && heightScale > 0.0f && rowScale > 0.0f && columnScale > 0.0f;
}

// Two rows and two columns are the least that enclose one cell. The sample values themselves are
// not read.
bool HeightFieldDesc::isValid() const
{
    return nbRows >= 2 && nbColumns >= 2 && samples != nullptr && sampleStride >= 4 &&
           format == kHeightFieldFormatS16TM && Finite(verticalExtent) && Finite(thickness) &&
           Finite(convexEdgeThreshold);
}

// A zero half extent is accepted, so a flat box is valid, whereas a sphere or capsule needs a
// radius above 0.
bool BoxShapeDesc::isValid() const
{
    return ShapeDesc::isValid() && IsFinite(dimensions) && dimensions.x >= 0.0f && dimensions.y >= 0.0f &&
           dimensions.z >= 0.0f;
}

bool SphereShapeDesc::isValid() const
{
    return ShapeDesc::isValid() && Finite(radius) && radius > 0.0f;
}

// Height 0 is allowed and leaves the two caps sharing one centre.
bool CapsuleShapeDesc::isValid() const
{
    return ShapeDesc::isValid() && Finite(radius) && radius > 0.0f && Finite(height) && height >= 0.0f;
}

// Only the presence of the mesh is tested; its contents were checked when it was cooked or read.
bool ConvexShapeDesc::isValid() const
{
    return ShapeDesc::isValid() && meshData != nullptr;
}

bool TriangleMeshShapeDesc::isValid() const
{
    return ShapeDesc::isValid() && meshData != nullptr;
}

// Indices are always read as 32-bit, hence the 12 byte minimum for a triangle row. Point
// coordinates are not examined, only that each index is below numVertices.
bool SimpleTriangleMesh::isValid() const
{
    if (points == nullptr || triangles == nullptr || numVertices == 0 || numTriangles == 0)
        return false;
    if (pointStrideBytes < 12 || triangleStrideBytes < 12)
        return false;
    const uint8_t* triangleBytes = static_cast<const uint8_t*>(triangles);
    for (uint32_t t = 0; t < numTriangles; ++t)
    {
        const uint32_t* indices = reinterpret_cast<const uint32_t*>(triangleBytes + size_t(t) * triangleStrideBytes);
        for (int i = 0; i < 3; ++i)
            if (indices[i] >= numVertices)
                return false;
    }
    return true;
}

// Mass and all three inertia components must be above 0, so they can be inverted. A wake counter
// or damping of 0 is fine, and maxAngularVelocity may be infinite or negative but not NaN.
bool BodyDesc::isValid() const
{
    if (!IsFinite(massLocalPose) || !IsRotation(massLocalPose.M))
        return false;
    if (!Finite(mass) || mass <= 0.0f || !IsFinite(massSpaceInertia))
        return false;
    if (massSpaceInertia.x <= 0.0f || massSpaceInertia.y <= 0.0f || massSpaceInertia.z <= 0.0f)
        return false;
    if (!IsFinite(linearVelocity) || !IsFinite(angularVelocity))
        return false;
    if (!Finite(linearDamping) || !Finite(angularDamping) || linearDamping < 0.0f || angularDamping < 0.0f)
        return false;
    if (!Finite(wakeUpCounter) || wakeUpCounter < 0.0f || std::isnan(maxAngularVelocity))
        return false;
    return solverIterationCount >= 1 && solverIterationCount <= 255;
}

// An actor without a body is static and needs at least one shape; one with a body may have none.
// Shapes are tested for null before they are asked, and one bad shape refuses the whole actor.
bool ActorDesc::isValid() const
{
    if (!IsFinite(globalPose) || !IsRotation(globalPose.M) || !Finite(density) || density < 0.0f)
        return false;
    if (body != nullptr && !body->isValid())
        return false;
    if (body == nullptr && shapes.empty())
        return false;
    for (const ShapeDesc* shape : shapes)
        if (shape == nullptr || !shape->isValid())
            return false;
    return true;
}

bool SceneDesc::isValid() const
{
    return IsFinite(gravity) && Finite(maxTimestep) && maxTimestep > 0.0f && maxIter >= 1 && maxIter <= 128;
}

// Comparing the two actors also refuses a joint with both null, while a single null side is
// allowed. An actor that is given must be dynamic. The break thresholds may be infinite, which no
// finite force exceeds.
bool JointDesc::isValid() const
{
    if (actor[0] == actor[1])
        return false;
    for (int i = 0; i < 2; ++i)
        if (actor[i] != nullptr && !actor[i]->isDynamic())
            return false;
    for (int i = 0; i < 2; ++i)
    {
        if (!IsFinite(localAxis[i]) || !IsFinite(localNormal[i]) || !IsFinite(localAnchor[i]))
            return false;
        // The tolerance is on the squared length, so lengths from about 0.95 to 1.05 pass. It is
        // looser than the 0.001 used for poses.
        if (std::fabs(LengthSquared(localAxis[i]) - 1.0f) > 0.1f)
            return false;
        if (std::fabs(LengthSquared(localNormal[i]) - 1.0f) > 0.1f)
            return false;
        // For unit vectors a dot product of 0.1 is about 5.7 degrees away from perpendicular.
        if (std::fabs(Dot(localAxis[i], localNormal[i])) > 0.1f)
            return false;
    }
    // NaN fails both comparisons.
    if (!(maxForce > 0.0f) || !(maxTorque > 0.0f))
        return false;
    return Finite(solverExtrapolationFactor);
}

bool D6JointDesc::isValid() const
{
    if (!JointDesc::isValid())
        return false;
    const int motions[] = {xMotion, yMotion, zMotion, swing1Motion, swing2Motion, twistMotion};
    for (int motion : motions)
        if (!ValidMotion(motion))
            return false;
    // Limits and drives are checked even on axes whose motion makes no use of them, so unused ones
    // must still hold valid values.
    if (!FiniteLimit(linearLimit) || !FiniteLimit(swing1Limit) || !FiniteLimit(swing2Limit) ||
        !FiniteLimit(twistLimit.low) || !FiniteLimit(twistLimit.high))
        return false;
    const JointDriveDesc* drives[] = {&xDrive, &yDrive, &zDrive, &swingDrive, &twistDrive, &slerpDrive};
    for (const JointDriveDesc* drive : drives)
        if (!ValidDrive(*drive))
            return false;
    if (!IsFinite(drivePosition) || !IsFinite(driveOrientation) || !IsFinite(driveLinearVelocity) ||
        !IsFinite(driveAngularVelocity) || !Finite(projectionDistance) || !Finite(projectionAngle) ||
        !Finite(gearRatio))
        return false;

    // The slerp drive turns all three angular axes together, so none of them may be locked.
    if ((flags & kD6SlerpDrive) &&
        (swing1Motion == kD6MotionLocked || swing2Motion == kD6MotionLocked || twistMotion == kD6MotionLocked))
        return false;
    if (swing1Motion == kD6MotionLimited && (swing1Limit.value < 0.0f || swing1Limit.value > kPi))
        return false;
    if (swing2Motion == kD6MotionLimited && (swing2Limit.value < 0.0f || swing2Limit.value > kPi))
        return false;
    // A limited swing next to a free one may open only to a quarter turn. A swing1Limit of 2.0 is
    // valid while swing2 is locked but refused once swing2 is free.
    if (swing1Motion == kD6MotionLimited && swing2Motion == kD6MotionFree && swing1Limit.value > kHalfPi)
        return false;
    if (swing2Motion == kD6MotionLimited && swing1Motion == kD6MotionFree && swing2Limit.value > kHalfPi)
        return false;
    // The twist range must lie within -pi to pi and may shrink to a single angle, since low equal
    // to high passes.
    if (twistMotion == kD6MotionLimited &&
        (twistLimit.low.value < -kPi || twistLimit.high.value > kPi || twistLimit.low.value > twistLimit.high.value))
        return false;
    return true;
}

bool JointLimitDesc::isValid() const
{
    return Finite(value) && Finite(restitution) && Finite(hardness) && restitution >= 0.0f && restitution <= 1.0f &&
           hardness >= 0.0f && hardness <= 1.0f;
}

// Both limits are always tested, also when the joint's flags leave them unused; equal values are
// accepted.
bool JointLimitPairDesc::isValid() const
{
    return low.isValid() && high.isValid() && low.value <= high.value;
}

// An infinite target velocity is accepted, NaN is not; the force must be finite.
bool MotorDesc::isValid() const
{
    return !std::isnan(velTarget) && Finite(maxForce) && maxForce >= 0.0f;
}

bool SpringDesc::isValid() const
{
    return Finite(spring) && Finite(damper) && Finite(targetValue) && spring >= 0.0f && damper >= 0.0f;
}

// Limit, motor and spring have to be valid whatever the joint's flags enable. The projection angle
// has a floor of 0.02, so 0 is refused even with projection off.
bool RevoluteJointDesc::isValid() const
{
    if (!JointDesc::isValid() || !limit.isValid() || !motor.isValid() || !spring.isValid())
        return false;
    return Finite(projectionDistance) && Finite(projectionAngle) && projectionDistance >= 0.0f &&
           projectionAngle >= 0.02f && projectionMode >= kJointProjectionNone &&
           projectionMode <= kJointProjectionLinearDistance;
}

bool DistanceJointDesc::isValid() const
{
    if (!JointDesc::isValid() || !spring.isValid() || !Finite(maxDistance) || !Finite(minDistance))
        return false;
    if (maxDistance < 0.0f || minDistance < 0.0f)
        return false;
    // The order of the distances counts only when both limits are enabled: a maximum of 1 with a
    // minimum of 2 passes if just one flag is set.
    const uint32_t both = kDistanceMaxEnabled | kDistanceMinEnabled;
    return (flags & both) != both || maxDistance >= minDistance;
}
}

namespace physics3d
{
// Only finiteness is required; signs and the order of the two slips are left to the caller.
bool TireFunctionDesc::isValid() const
{
    return std::isfinite(extremumSlip) && std::isfinite(extremumValue) && std::isfinite(asymptoteSlip) &&
           std::isfinite(asymptoteValue) && std::isfinite(stiffnessFactor);
}

// The inverse mass must be above 0, so a wheel of infinite mass cannot be described. Motor torque,
// brake torque and steer angle may have either sign.
bool WheelShapeDesc::isValid() const
{
    return ShapeDesc::isValid() && std::isfinite(radius) && radius > 0.0f && std::isfinite(suspensionTravel) &&
           suspensionTravel > 0.0f && suspension.isValid() && longitudalTireForceFunction.isValid() &&
           lateralTireForceFunction.isValid() && std::isfinite(inverseWheelMass) && inverseWheelMass > 0.0f &&
           std::isfinite(motorTorque) && std::isfinite(brakeTorque) && std::isfinite(steerAngle);
}
}
