#pragma once
// The 2D physics module's one static record: the manager, the Box2D world
// with its static ground body, and the world's contact listener and filter,
// which live as long as the program.

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"

class b2Body;
class b2World;
class Physics2DManager;

struct Physics2DState
{
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    // Static, at the origin, without user data: colliders without a body hang on it.
    b2Body* groundBody = nullptr;
    CollisionListener2D listener;
    ContactFilter2D filter;

    // A world with the gravity, the listener and filter installed, and its ground body.
    void CreateWorld(const Vector2f& gravity);
    void DestroyWorld();
    // After a level's objects are destroyed: a world left with nothing but its
    // bare ground body is made anew with the settings' gravity.
    void ResetWorldIfEmpty();
};

Physics2DState& GetPhysics2DState();
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
Physics2DManager* GetPhysics2DManager();
