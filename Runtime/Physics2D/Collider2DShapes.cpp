/*
 * Converts engine points into Box2D polygons whose skin follows the physics tuning, and reads
 * local bounds through the game object.
 */
#include "Runtime/Physics2D/Collider2DShapes.h"

#include <box2d/box2d.h>

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Physics2DTuning.h"

float GetShapeSkinRadius2D()
{
    return GetPhysics2DTuning().linearSlop;
}

void SetPolygonShape2D(b2PolygonShape& shape, const Vector2f* points, int count)
{
    // The fixed buffer requires count to be at most b2_maxPolygonVertices.
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i)
        vertices[i].Set(points[i].x, points[i].y);
    shape.Set(vertices, count);
    // Replaces the default radius from the shape's constructor, which Set does not change.
    shape.m_radius = GetShapeSkinRadius2D();
}

bool GetLocalVisualBounds2D(const GameObject* gameObject, LocalBounds2D& bounds)
{
    // A null object short-circuits to false, leaving bounds untouched.
    return gameObject != nullptr && gameObject->CalculateLocalAABB(bounds.center, bounds.extents);
}
