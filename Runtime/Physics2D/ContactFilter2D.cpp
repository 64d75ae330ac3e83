/*
 * Puts each pair of fixtures through a body-type test, an enabled test and a layer test in turn;
 * the first refusal ends the query.
 */
#include "Runtime/Physics2D/ContactFilter2D.h"

#include <box2d/box2d.h>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DUserData.h"

namespace contactfilter2d_detail
{
int LayerOf(const Collider2D& collider)
{
    GameObject* gameObject = collider.GetGameObjectPtr();
    // A collider without a game object counts as layer 0.
    return gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
}
}

using namespace contactfilter2d_detail;

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const bool anyDynamic =
        fixtureA->GetBody()->GetType() == b2_dynamicBody || fixtureB->GetBody()->GetType() == b2_dynamicBody;
    // A kinematic trigger over a static body passes this test, while two solid kinematic bodies
    // stop here.
    if (!anyDynamic && !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    Collider2D* colliderA = ColliderOfFixture(*fixtureA);
    Collider2D* colliderB = ColliderOfFixture(*fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return true;
    if (!colliderA->GetEnabled() || !colliderB->GetEnabled())
        return false;
    Physics2DSettings* settings = GetPhysics2DSettings();
    // Without a settings object there is no matrix to consult, so layers keep nothing apart.
    if (settings != nullptr && settings->GetIgnoreLayerCollision(LayerOf(*colliderA), LayerOf(*colliderB)))
        return false;
    return true;
}
