#pragma once
// What the concrete colliders share when they build Box2D shapes: the skin
// radius of polygon and edge shapes, and the visual bounds a collider added
// at run time fits itself to.

#include "Runtime/Math/Vector3f.h"

class GameObject;
class b2PolygonShape;
struct Vector2f;

// The settings' linear slop.
float GetShapeSkinRadius2D();

// A polygon with the skin radius through the points (already valid for Box2D).
void SetPolygonShape2D(b2PolygonShape& shape, const Vector2f* points, int count);

struct LocalBounds2D
{
    Vector3f center;
    Vector3f extents;
};
// The game object's renderer or mesh bounds in its local space; false without.
bool GetLocalVisualBounds2D(const GameObject* gameObject, LocalBounds2D& bounds);
