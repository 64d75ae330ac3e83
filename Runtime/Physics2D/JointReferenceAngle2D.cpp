/*
 * Supplies a joint's zero angle, preferring one saved from an earlier joint to the bodies' present
 * angles.
 */
#include "Runtime/Physics2D/JointReferenceAngle2D.h"

#include <box2d/box2d.h>

float JointReferenceAngle2D::Get(const b2Body* bodyA, const b2Body* bodyB) const
{
    if (hasSaved)
        return saved;
    if (bodyA == nullptr || bodyB == nullptr)
        return 0.0f;
    return bodyB->GetAngle() - bodyA->GetAngle();
}
