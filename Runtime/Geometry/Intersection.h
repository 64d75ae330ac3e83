#pragma once
// Intersection tests between rays, triangles, boxes, spheres and planes.

#include <cstdint>

#include "Runtime/Math/Vector3f.h"

struct AABB;
struct Plane;
struct Ray;
struct Sphere;

// Touching boxes do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Touching boxes intersect.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);

// False when the box lies wholly outside any of the planes; true for count 0.
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count);
// The same, testing plane i only when bit i of mask is set.
bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t mask);
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
// How far the point lies outside the plane it violates least; 0 when it violates none.
float NearestViolatedPlaneDistance(const Vector3f& point, const Plane* planes, int count);

// Slab test. tMin is negative when the origin is inside the box.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tMin, float& tMax);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tMin);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& t);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);
// t is written unless the ray is parallel to the plane; true when t > 0.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t);
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& point);

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c);
