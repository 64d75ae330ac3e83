#pragma once
// The components Box2D objects carry in their user data: a fixture its
// Collider2D, a body its Rigidbody2D (none for the ground body), a joint its
// Joint2D.

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

class Collider2D;
class Joint2D;
class Rigidbody2D;

// Box2D hands out its user data only through non-const objects.
inline Collider2D* ColliderOfFixture(const b2Fixture& fixture)
{
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

inline Rigidbody2D* RigidbodyOfBody(const b2Body& body)
{
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body&>(body).GetUserData().pointer);
}

inline Joint2D* JointOfJoint(const b2Joint& joint)
{
    return reinterpret_cast<Joint2D*>(const_cast<b2Joint&>(joint).GetUserData().pointer);
}
