/*
 * Enforces the range with a single solver row that exists only while the range is violated. Bullet
 * calls getInfo1 for the row count, then getInfo2 to fill the row, and both measure through
 * Distance, so their tests for too far and too near must agree. The direction runs from A to B,
 * and the signs of the Jacobian, the error and the impulse limits all depend on that.
 */
#include "Platform/Physics3D/Bullet/BulletDistanceConstraint.h"

namespace physics3d
{
namespace
{
// Below this the direction between the anchors is unknown.
constexpr float kMinimumDirectionLength = 1e-6f;
}

BulletDistanceConstraint::BulletDistanceConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btVector3& pivotA,
                                                   const btVector3& pivotB)
    : btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, bodyA, bodyB), m_PivotA(pivotA), m_PivotB(pivotB)
{
}

void BulletDistanceConstraint::SetRange(float minimum, float maximum)
{
    m_Minimum = minimum;
    m_Maximum = maximum;
}

btVector3 BulletDistanceConstraint::WorldPivotA() const
{
    return m_rbA.getCenterOfMassTransform() * m_PivotA;
}

btVector3 BulletDistanceConstraint::WorldPivotB() const
{
    return m_rbB.getCenterOfMassTransform() * m_PivotB;
}

float BulletDistanceConstraint::Distance(btVector3& direction) const
{
    btVector3 delta = WorldPivotB() - WorldPivotA();
    float distance = float(delta.length());
    direction = distance > kMinimumDirectionLength ? delta / distance : btVector3(0, 1, 0);
    return distance;
}

void BulletDistanceConstraint::getInfo1(btConstraintInfo1* info)
{
    btVector3 direction;
    float distance = Distance(direction);
    bool tooFar = m_Maximum >= 0.0f && distance > m_Maximum;
    // Anchors that coincide are not pushed apart, since the push would have no direction.
    bool tooNear = m_Minimum >= 0.0f && distance < m_Minimum && distance > kMinimumDirectionLength;
    info->m_numConstraintRows = tooFar || tooNear ? 1 : 0;
    info->nub = tooFar || tooNear ? 5 : 6;
}

void BulletDistanceConstraint::getInfo2(btConstraintInfo2* info)
{
    btVector3 n;
    float distance = Distance(n);
    const btVector3 armA = m_rbA.getCenterOfMassTransform().getBasis() * m_PivotA;
    const btVector3 armB = m_rbB.getCenterOfMassTransform().getBasis() * m_PivotB;
    // The row's velocity is the rate at which the distance grows.
    const btVector3 angularA = -armA.cross(n);
    const btVector3 angularB = armB.cross(n);
    for (int i = 0; i < 3; ++i)
    {
        info->m_J1linearAxis[i] = -n[i];
        info->m_J1angularAxis[i] = angularA[i];
        if (info->m_J2linearAxis != nullptr)
            info->m_J2linearAxis[i] = n[i];
        info->m_J2angularAxis[i] = angularB[i];
    }
    const bool tooFar = m_Maximum >= 0.0f && distance > m_Maximum;
    // getInfo1 grants a row only outside the range, so a distance that is not too far is too near.
    const float target = tooFar ? m_Maximum : m_Minimum;
    // With a maximum of 5, a distance of 5.5, 60 steps a second and an erp of 0.2, the row aims
    // for 60 * 0.2 * -0.5 = -6: the anchors close at 6 units a second.
    info->m_constraintError[0] = info->fps * info->erp * (target - distance);
    // Too far: only pull (the impulse shortens the distance); too near: only push.
    info->m_lowerLimit[0] = tooFar ? -SIMD_INFINITY : 0;
    info->m_upperLimit[0] = tooFar ? 0 : SIMD_INFINITY;
}
}
