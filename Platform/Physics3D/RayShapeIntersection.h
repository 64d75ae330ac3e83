#pragma once
// Where a ray first enters a sphere or a capsule, solved in closed form, so
// that the point lies on the surface and the normal is exactly
// (point - centre) / radius. A ray that starts inside the shape finds nothing.

#include "Platform/Physics3D/PhysicsMath.h"
#include "Platform/Physics3D/Shape.h"

namespace physics3d
{
// On a hit within maxDistance (along the ray's direction), fills the hit's
// distance, impact point and normal and returns true.
bool IntersectRaySphere(const Ray& ray, const Sphere& sphere, float maxDistance, RaycastHit& hit);
bool IntersectRayCapsule(const Ray& ray, const Capsule& capsule, float maxDistance, RaycastHit& hit);
}
