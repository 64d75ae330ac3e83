/*
 * Finds where a ray enters a sphere or capsule by solving quadratics in double precision. Both
 * public functions first refuse unusable input and origins inside or on the shape, then look for
 * the smallest entry parameter t, with -1 standing for a miss. A shared last step turns t and the
 * matching centre into distance, point and normal, and leaves the hit untouched when it returns
 * false.
 */
#include "Platform/Physics3D/RayShapeIntersection.h"

#include <cmath>

namespace physics3d
{
namespace
{
// Double precision keeps the root exact for distant or grazing rays.
struct DVec
{
    double x, y, z;
};

DVec ToD(const Vec3& v) { return {v.x, v.y, v.z}; }
DVec Sub(const DVec& a, const DVec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
DVec Add(const DVec& a, const DVec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
DVec Scale(const DVec& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double DotD(const DVec& a, const DVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The entry parameter t of the ray o + t d into the sphere, or -1. The
// origin lies outside the sphere.
double EnterSphere(const DVec& o, const DVec& d, const DVec& centre, double radius)
{
    const DVec m = Sub(o, centre);
    const double a = DotD(d, d);
    const double b = DotD(m, d);
    const double c = DotD(m, m) - radius * radius;
    // The quadratic is a t² + 2 b t + c = 0, so the usual factor 4 cancels out.
    const double discriminant = b * b - a * c;
    // From an outside origin, b >= 0 means the ray does not approach the centre, so both roots
    // would lie behind it.
    if (b >= 0.0 || discriminant < 0.0)
        return -1.0;
    // The smaller root is the entry. From (0, 0, -5) along +z to a unit sphere at zero: b = -5, c
    // = 24, discriminant 1, t = 4.
    return (-b - std::sqrt(discriminant)) / a;
}

bool Fill(const DVec& o, const DVec& d, double t, const DVec& centre, double radius, float maxDistance,
          RaycastHit& hit)
{
    // t counts multiples of d, which need not be unit length: t = 2 with a direction of length 3
    // is a distance of 6.
    const double distance = t * std::sqrt(DotD(d, d));
    if (t < 0.0 || distance > maxDistance)
        return false;
    const DVec point = Add(o, Scale(d, t));
    const DVec normal = Scale(Sub(point, centre), 1.0 / radius);
    const double length = std::sqrt(DotD(normal, normal));
    hit.distance = float(distance);
    hit.worldImpact = Vec3(float(point.x), float(point.y), float(point.z));
    hit.worldNormal = Vec3(float(normal.x / length), float(normal.y / length), float(normal.z / length));
    return true;
}

// The direction must be non-zero and the radius positive because both end up as divisors. An
// infinite maxDistance passes and sets no limit.
bool Usable(const Ray& ray, float radius, float maxDistance)
{
    return IsFinite(ray.orig) && IsFinite(ray.dir) && LengthSquared(ray.dir) > 0.0f && radius > 0.0f &&
           !std::isnan(maxDistance) && maxDistance >= 0.0f;
}
}

bool IntersectRaySphere(const Ray& ray, const Sphere& sphere, float maxDistance, RaycastHit& hit)
{
    if (!Usable(ray, sphere.radius, maxDistance) || !IsFinite(sphere.center))
        return false;
    const DVec o = ToD(ray.orig), d = ToD(ray.dir), centre = ToD(sphere.center);
    const DVec m = Sub(o, centre);
    // Establishes the outside origin that EnterSphere relies on.
    if (DotD(m, m) <= double(sphere.radius) * sphere.radius)
        return false;
    return Fill(o, d, EnterSphere(o, d, centre, sphere.radius), centre, sphere.radius, maxDistance, hit);
}

bool IntersectRayCapsule(const Ray& ray, const Capsule& capsule, float maxDistance, RaycastHit& hit)
{
    if (!Usable(ray, capsule.radius, maxDistance) || !IsFinite(capsule.p0) || !IsFinite(capsule.p1))
        return false;
    const DVec o = ToD(ray.orig), d = ToD(ray.dir), p0 = ToD(capsule.p0), p1 = ToD(capsule.p1);
    const double r = capsule.radius;
    const DVec axis = Sub(p1, p0);
    const double axisLengthSquared = DotD(axis, axis);
    // The point of the segment nearest a point: p0 + s axis, s in [0, 1].
    auto nearestOnSegment = [&](const DVec& point) {
        // With p0 equal to p1 the axis has no length; s = 0 avoids the division and the capsule
        // behaves as a sphere.
        double s = axisLengthSquared > 0.0 ? DotD(Sub(point, p0), axis) / axisLengthSquared : 0.0;
        s = s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
        return Add(p0, Scale(axis, s));
    };
    // Being farther than r from the segment also puts the origin outside both end spheres, as
    // EnterSphere needs.
    const DVec fromOrigin = Sub(o, nearestOnSegment(o));
    if (DotD(fromOrigin, fromOrigin) <= r * r)
        return false;

    // The capsule is the union of its side and its two end spheres; the ray
    // enters the union where it first enters one of them.
    double bestT = -1.0;
    DVec bestCentre{};
    // Keeps the earliest entry together with the segment point its normal is measured from; a miss
    // of -1 is passed over.
    auto consider = [&](double t, const DVec& centre) {
        if (t >= 0.0 && (bestT < 0.0 || t < bestT))
        {
            bestT = t;
            bestCentre = centre;
        }
    };
    consider(EnterSphere(o, d, p0, r), p0);
    consider(EnterSphere(o, d, p1, r), p1);
    if (axisLengthSquared > 0.0)
    {
        // The infinite cylinder, with the axis components taken out.
        const DVec m = Sub(o, p0);
        // Without the axis components this is a ray against a circle, yet t still belongs to the
        // full ray, so it can be compared with the sphere entries.
        const DVec dPerp = Sub(d, Scale(axis, DotD(d, axis) / axisLengthSquared));
        const DVec mPerp = Sub(m, Scale(axis, DotD(m, axis) / axisLengthSquared));
        const double a = DotD(dPerp, dPerp);
        const double b = DotD(mPerp, dPerp);
        const double c = DotD(mPerp, mPerp) - r * r;
        const double discriminant = b * b - a * c;
        // A ray parallel to the axis leaves a at zero, or near it after rounding; the zero case
        // must not reach the division, and the end spheres handle it.
        if (a > 0.0 && b < 0.0 && discriminant >= 0.0)
        {
            const double t = (-b - std::sqrt(discriminant)) / a;
            const DVec point = Add(o, Scale(d, t));
            const double s = DotD(Sub(point, p0), axis) / axisLengthSquared;
            // A hit past either end, say s = 1.2, is on the infinite cylinder but not on the
            // capsule's side; there the end spheres decide.
            if (s >= 0.0 && s <= 1.0)
                consider(t, Add(p0, Scale(axis, s)));
        }
    }
    // If nothing was entered, bestT is still -1 and Fill returns false.
    return Fill(o, d, bestT, bestCentre, r, maxDistance, hit);
}
}
