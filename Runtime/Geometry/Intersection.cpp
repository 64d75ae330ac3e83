/*
 * Answers overlap and hit queries with separate per-axis, per-plane or per-triangle tests that
 * stop at the first one ruling out a hit. Plane-set queries share IsBoxOutsidePlane, and the
 * shorter ray overloads forward to the full ones and drop the extra result. Ray parameters count
 * in lengths of the direction vector, so they are distances only when it has unit length.
 */
#include "Runtime/Geometry/Intersection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Geometry/Sphere.h"

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    // The negated comparison also makes a NaN in either box count as no overlap.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.center[i] - b.center[i]) < a.extents[i] + b.extents[i]))
            return false;
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.center[i] - b.center[i]) <= a.extents[i] + b.extents[i]))
            return false;
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    // Strict, so a sphere that only touches the box misses, and one of radius 0 misses even inside
    // it.
    return CalculateSqrDistance(sphere.center, box) < sphere.radius * sphere.radius;
}

namespace intersection_detail
{
bool IsBoxOutsidePlane(const AABB& box, const Plane& plane)
{
    const Vector3f& n = plane.normal;
    // The box's half width along the normal, so the test looks at the corner furthest to the
    // inside. For normal (1, 0, 0), distance 0, centre x = -3 and extent 2, it gives -3 + 2 = -1:
    // outside.
    float reach = std::fabs(n.x) * box.extents.x + std::fabs(n.y) * box.extents.y + std::fabs(n.z) * box.extents.z;
    return Dot(n, box.center) + plane.distance + reach < 0.0f;
}
}

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count)
{
    // True does not prove an overlap: a box near a corner of the volume can lie outside it without
    // being wholly behind one plane.
    for (int i = 0; i < count; ++i)
        if (intersection_detail::IsBoxOutsidePlane(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    int index = 0;
    // Planes are indexed by bit position, so mask 5 tests planes 0 and 2. The check for 0 ends the
    // loop when bit 31 is set and the shift runs out of bits.
    for (uint32_t bit = 1; bit != 0 && bit <= mask; bit <<= 1, ++index)
        if ((mask & bit) && intersection_detail::IsBoxOutsidePlane(box, planes[index]))
            return false;
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6])
{
    return IntersectAABBPlaneBounds(box, planes, 6);
}

float NearestViolatedPlaneDistance(const Vector3f& point, const Plane* planes, int count)
{
    bool found = false;
    float nearest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        float s = planes[i].GetDistanceToPoint(point);
        // Violations are negative, so the larger value is the milder one: distances -5, -2 and 3
        // return 2.
        if (s < 0.0f && (!found || s > nearest))
        {
            nearest = s;
            found = true;
        }
    }
    return found ? -nearest : 0.0f;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tMin, float& tMax)
{
    tMin = -std::numeric_limits<float>::infinity();
    tMax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i)
    {
        // A zero component gives an infinite inverse. With the origin strictly between the faces,
        // the two values are -∞ and +∞ and leave the range as it was; outside them, both share a
        // sign and the range becomes empty.
        float inverse = 1.0f / ray.direction[i];
        float offset = box.center[i] - ray.origin[i];
        float t1 = (offset + box.extents[i]) * inverse;
        float t2 = (offset - box.extents[i]) * inverse;
        tMax = std::min(tMax, std::max(t1, t2));
        tMin = std::max(tMin, std::min(t1, t2));
        if (tMax < tMin || tMax < 0.0f)
            return false;
    }
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tMin)
{
    float tMax;
    return IntersectRayAABB(ray, box, tMin, tMax);
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& t)
{
    Vector3f e1 = b - a, e2 = c - a;
    Vector3f q = Cross(ray.direction, e2);
    float det = Dot(e1, q);
    // The absolute value lets both sides of the triangle be hit; a ray nearly in its plane is
    // rejected before the divisions.
    if (std::fabs(det) < 1e-6f)
        return false;
    Vector3f s = ray.origin - a;
    float u = Dot(s, q) / det;
    if (u < 0.0f || u > 1.0f)
        return false;
    Vector3f r = Cross(s, e1);
    float v = Dot(ray.direction, r) / det;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    // The hit point is a + u · e1 + v · e2. For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) and a
    // ray from (0.25, 0.25, -2) along +z, det is -1, u and v are 0.25 and hit is 2.
    float hit = Dot(e2, r) / det;
    if (hit < 0.0f)
        return false;
    t = hit;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    float t;
    return IntersectRayTriangle(ray, a, b, c, t);
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t)
{
    float den = Dot(ray.direction, plane.normal);
    if (std::fabs(den) < 1e-6f)
        return false;
    t = (-Dot(ray.origin, plane.normal) - plane.distance) / den;
    // An origin on the plane gives t = 0 and so returns false.
    return t > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& point)
{
    Vector3f ab = b - a;
    float den = Dot(ab, plane.normal);
    if (std::fabs(den) < 1e-6f)
        return false;
    // Fraction of the way from a to b: signed distances 3 and -1 give den = -4 and t = 0.75. Both
    // ends count, and point is written only on success.
    float t = (-Dot(a, plane.normal) - plane.distance) / den;
    if (t < 0.0f || t > 1.0f)
        return false;
    point = a + ab * t;
    return true;
}

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
