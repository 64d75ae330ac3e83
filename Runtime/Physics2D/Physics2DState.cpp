#include "Runtime/Physics2D/Physics2DState.h"

#include <box2d/box2d.h>

#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DTuning.h"

Physics2DState& GetPhysics2DState()
{
    static Physics2DState state;
    return state;
}

Physics2DTuning& GetPhysics2DTuning()
{
    static Physics2DTuning tuning;
    return tuning;
}

b2World* GetPhysics2DWorld()
{
    return GetPhysics2DState().world;
}

b2Body* GetPhysics2DGroundBody()
{
    return GetPhysics2DState().groundBody;
}

Physics2DManager* GetPhysics2DManager()
{
    return GetPhysics2DState().manager;
}

void Physics2DState::CreateWorld(const Vector2f& gravity)
{
    world = new b2World(b2Vec2(gravity.x, gravity.y));
    world->SetContactListener(&listener);
    world->SetContactFilter(&filter);
    b2BodyDef ground;
    groundBody = world->CreateBody(&ground);
}

void Physics2DState::DestroyWorld()
{
    if (world == nullptr)
        return;
    if (groundBody != nullptr)
        world->DestroyBody(groundBody);
    groundBody = nullptr;
    delete world;
    world = nullptr;
}

void Physics2DState::ResetWorldIfEmpty()
{
    if (world == nullptr || world->GetBodyCount() > 1 || world->GetJointCount() != 0)
        return;
    if (groundBody == nullptr || groundBody->GetFixtureList() != nullptr || groundBody->GetJointList() != nullptr)
        return;
    Physics2DSettings* settings = GetPhysics2DSettings();
    const Vector2f gravity = settings != nullptr ? settings->GetGravity() : Vector2f(0.0f, -9.81f);
    DestroyWorld();
    CreateWorld(gravity);
}
