#pragma once
// Keeps the distance between two anchor points within a range: one row
// along the line between them while the distance lies outside the range,
// pulling when too far and pushing when too near. Bullet has no such
// constraint. Anchors are given in the frames of the bodies' centres of mass.

#include <btBulletDynamicsCommon.h>

namespace physics3d
{
class BulletDistanceConstraint : public btTypedConstraint
{
public:
    BulletDistanceConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btVector3& pivotA, const btVector3& pivotB);

    // A bound below 0 is not enforced.
    void SetRange(float minimum, float maximum);
    // The current distance and the unit direction from A's anchor to B's.
    float Distance(btVector3& direction) const;
    btVector3 WorldPivotA() const;
    btVector3 WorldPivotB() const;

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btVector3 m_PivotA, m_PivotB;
    float m_Minimum = -1.0f;
    float m_Maximum = -1.0f;
};
}
