#pragma once
// The 2D world's contact filter: no contacts between two bodies that cannot
// move unless one is a trigger, none for disabled colliders, and none between
// layers the settings' matrix keeps apart. Consulted when Box2D is about to
// make a contact, so a matrix change keeps the contacts already made.

#include <box2d/b2_world_callbacks.h>

class ContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
