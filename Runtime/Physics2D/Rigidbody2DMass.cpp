/*
 * Computes mass data in two walks over the fixtures. The first sums areas and area-weighted
 * centres; the second, which needs the finished centre, gathers the inertia around it. The result
 * is then scaled from area to the requested mass and shifted to the body origin, the reference
 * point Box2D expects. The body is only read, so applying the returned data is left to the caller.
 */
#include "Runtime/Physics2D/Rigidbody2DMass.h"

#include <box2d/box2d.h>

#include <cmath>

namespace rigidbody2dmass_detail
{
// At density 1 the mass equals the area. All zeros means the shape contributes nothing.
struct ShapeMass
{
    double mass = 0.0;
    double centerX = 0.0;
    double centerY = 0.0;
    double inertia = 0.0; // about the shape's own centre
};

// The polygon's area, centroid and polar moment, by triangles from its first vertex.
ShapeMass PolygonMass(const b2PolygonShape& polygon)
{
    ShapeMass result;
    const b2Vec2 s = polygon.m_vertices[0];
    double area = 0.0, cx = 0.0, cy = 0.0, moment = 0.0;
    for (int i = 0; i < polygon.m_count; ++i)
    {
        const b2Vec2& a = polygon.m_vertices[i];
        const b2Vec2& b = polygon.m_vertices[i + 1 < polygon.m_count ? i + 1 : 0];
        const double e1x = double(a.x) - s.x, e1y = double(a.y) - s.y;
        const double e2x = double(b.x) - s.x, e2y = double(b.y) - s.y;
        // Twice the signed area of the triangle, positive for counter-clockwise vertices. The
        // first and last rounds have a zero edge and add nothing. A unit square gets d = 1 from
        // each of the two middle rounds, so its area is 1.
        const double d = e1x * e2y - e1y * e2x;
        area += 0.5 * d;
        cx += 0.5 * d * (e1x + e2x) / 3.0;
        cy += 0.5 * d * (e1y + e2y) / 3.0;
        const double intx2 = e1x * e1x + e2x * e1x + e2x * e2x;
        const double inty2 = e1y * e1y + e2y * e1y + e2y * e2y;
        moment += (0.25 / 3.0) * d * (intx2 + inty2);
    }
    // Written as a negation so that NaN is caught too; dividing by the area below needs it
    // positive.
    if (!(area > 0.0))
        return result;
    cx /= area;
    cy /= area;
    result.mass = area;
    result.centerX = cx + s.x;
    result.centerY = cy + s.y;
    // Parallel axis theorem: the moment was summed about the first vertex. For the unit square,
    // 2/3 - 1 * (0.25 + 0.25) = 1/6.
    result.inertia = moment - area * (cx * cx + cy * cy);
    return result;
}

// Shapes other than polygons and circles, such as edges and chains, enclose no area and return
// zeros.
ShapeMass ShapeMassOf(const b2Shape& shape)
{
    ShapeMass result;
    if (shape.GetType() == b2Shape::e_polygon)
        return PolygonMass(static_cast<const b2PolygonShape&>(shape));
    if (shape.GetType() == b2Shape::e_circle)
    {
        const b2CircleShape& circle = static_cast<const b2CircleShape&>(shape);
        const double r = circle.m_radius;
        result.mass = b2_pi * r * r;
        result.centerX = circle.m_p.x;
        result.centerY = circle.m_p.y;
        result.inertia = result.mass * 0.5 * r * r;
    }
    return result;
}
}

using namespace rigidbody2dmass_detail;

b2MassData ComputeRigidbody2DMass(const b2Body& body, float mass, bool fixedRotation)
{
    double totalMass = 0.0, cx = 0.0, cy = 0.0;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (fixture->IsSensor())
            continue;
        const ShapeMass shape = ShapeMassOf(*fixture->GetShape());
        totalMass += shape.mass;
        cx += shape.mass * shape.centerX;
        cy += shape.mass * shape.centerY;
    }
    b2MassData data;
    data.mass = mass;
    data.center.SetZero();
    data.I = fixedRotation ? 0.0f : 1.0f;
    if (!(totalMass > 0.0) || !std::isfinite(totalMass))
        return data;
    cx /= totalMass;
    cy /= totalMass;
    double inertia = 0.0;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (fixture->IsSensor())
            continue;
        const ShapeMass shape = ShapeMassOf(*fixture->GetShape());
        const double dx = shape.centerX - cx, dy = shape.centerY - cy;
        // Each shape's own inertia is moved to the common centre before it is added.
        inertia += shape.inertia + shape.mass * (dx * dx + dy * dy);
    }
    data.center.Set(static_cast<float>(cx), static_cast<float>(cy));
    if (!data.center.IsValid())
    {
        data.center.SetZero();
        return data;
    }
    if (fixedRotation)
        return data;
    // Scales from area to mass: a unit square of mass 6 gets 6 / 1 * 1/6 = 1.
    const double centralInertia = inertia > 0.0 ? double(mass) / totalMass * inertia : 1.0;
    // Box2D takes the inertia about the body origin and subtracts mass·|centre|²
    // in single precision; the sum must leave a positive, finite remainder.
    const float shift = mass * b2Dot(data.center, data.center);
    float aboutOrigin = static_cast<float>(centralInertia) + shift;
    // With mass 1, centre (1000, 0) and central inertia 0.01, the sum rounds back to 1000000. The
    // next float up, 1000000.0625, leaves 0.0625 after Box2D's subtraction.
    if (!(aboutOrigin - shift > 0.0f))
        aboutOrigin = std::nextafter(shift, INFINITY);
    if (!std::isfinite(aboutOrigin) || !(aboutOrigin - shift > 0.0f))
    {
        // Too far out for single precision to hold a turning inertia: a point mass.
        data.center.SetZero();
        data.I = static_cast<float>(centralInertia);
        if (!std::isfinite(data.I) || !(data.I > 0.0f))
            data.I = 1.0f;
        return data;
    }
    data.I = aboutOrigin;
    return data;
}
