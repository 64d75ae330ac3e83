/*
 * Finds where lines and segments meet and whether a point lies in a triangle or polygon. The
 * segment tests solve for unbounded lines in IntersectLines, then limit the point to the boxes of
 * both segments. The polygon tests start with the last vertex as the previous one, which brings in
 * the closing edge. No state is kept between calls.
 */
#include "Game/Levels/TerrainGeometry.h"

#include <algorithm>
#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Exception.h"

MANAGED_REGISTER(Game::TerrainGeometry, Game::kGameImage, "", "TerrainGeometry")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(SegmentsCross);
    MANAGED_METHOD(PointInTriangle);
    MANAGED_METHOD(PolygonCrossesSegment);
    MANAGED_METHOD(IsInsideConvex);
}

namespace Game
{
using ZelvoEngine::Vector2;

namespace
{
// The smallest positive float, so tests against it pass for hardly anything but zero; nearly
// parallel lines still intersect, perhaps far away.
constexpr float kSmallestFloat = 1.4e-45f;
constexpr float kAxisTolerance = 0.01f;

// The intersection of the two lines; false with (0, 0) when parallel.
bool IntersectLines(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& p)
{
    const float det = (a.x - b.x) * (c.y - d.y) - (a.y - b.y) * (c.x - d.x);
    if (std::fabs(det) <= kSmallestFloat)
    {
        p = Vector2(0, 0);
        return false;
    }
    // For lines (0, 0)-(2, 2) and (0, 2)-(2, 0), det is -8, ab is 0 and cd is -4, which gives p =
    // (1, 1).
    const float ab = a.x * b.y - a.y * b.x;
    const float cd = c.x * d.y - c.y * d.x;
    p = Vector2((ab * (c.x - d.x) - (a.x - b.x) * cd) / det, (ab * (c.y - d.y) - (a.y - b.y) * cd) / det);
    return true;
}

bool WithinBox(Vector2 p, Vector2 a, Vector2 b)
{
    // The box of a level or upright segment has no thickness, so rounding alone could put the
    // point outside. The slack also lengthens the segment: (0, 1)-(4, 1) accepts x up to 4.01.
    const bool axisAligned = std::fabs(a.x - b.x) <= kSmallestFloat || std::fabs(a.y - b.y) <= kSmallestFloat;
    const float slack = axisAligned ? kAxisTolerance : 0.0f;
    return p.x >= std::min(a.x, b.x) - slack && p.x <= std::max(a.x, b.x) + slack &&
           p.y >= std::min(a.y, b.y) - slack && p.y <= std::max(a.y, b.y) + slack;
}

float CrossOf(Vector2 e, Vector2 f) { return e.x * f.y - e.y * f.x; }

bool OnSegment(Vector2 p, Vector2 a, Vector2 b)
{
    return CrossOf(b - a, p - a) == 0 && p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) &&
           p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}
}  // namespace

// If the lines meet beyond the segments, the result is false but p still holds that meeting point.
bool TerrainGeometry::SegmentsIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& p)
{
    return IntersectLines(a, b, c, d, p) && WithinBox(p, a, b) && WithinBox(p, c, d);
}

bool TerrainGeometry::SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d)
{
    Vector2 ignored;
    return SegmentsIntersect(a, b, c, d, ignored);
}

bool TerrainGeometry::RayHitsLine(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& p)
{
    return IntersectLines(a, b, c, d, p) && Vector2::Dot(p, b - a) >= 0;
}

bool TerrainGeometry::LineIntersection(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& p)
{
    return IntersectLines(a, b, c, d, p);
}

bool TerrainGeometry::PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c)
{
    const Vector2 e0 = c - a, e1 = b - a, e2 = p - a;
    const float d00 = Vector2::Dot(e0, e0), d01 = Vector2::Dot(e0, e1), d02 = Vector2::Dot(e0, e2);
    const float d11 = Vector2::Dot(e1, e1), d12 = Vector2::Dot(e1, e2);
    // Solves p = a + u * e0 + v * e1. With a (0, 0), b (4, 0), c (0, 4) and p (1, 1), u and v are
    // both 0.25, so p is inside. A divisor of 0, from a triangle without area, gives infinities or
    // NaN, which fail the test.
    const float inv = 1.0f / (d00 * d11 - d01 * d01);
    const float u = (d11 * d02 - d01 * d12) * inv;
    const float v = (d00 * d12 - d01 * d02) * inv;
    return u > 0 && v > 0 && u + v < 1;
}

// A segment lying wholly inside the polygon meets no edge and gives false.
bool TerrainGeometry::PolygonCrossesSegment(const managed::Ref<Polygon>& polygon, Vector2 a, Vector2 b)
{
    const int32_t count = polygon->GetLength();
    if (count == 0)
        managed::Throw<managed::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    Vector2 previous = (*polygon)[count - 1];
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector2 current = (*polygon)[i];
        if (SegmentsCross(previous, current, a, b))
            return true;
        previous = current;
    }
    return false;
}

bool TerrainGeometry::IsInsideConvex(const managed::Ref<Polygon>& polygon, Vector2 p)
{
    const int32_t count = polygon->GetLength();
    if (count == 0)
        managed::Throw<managed::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    // Even-odd rule, with points on an edge inside.
    bool inside = false;
    Vector2 previous = (*polygon)[count - 1];
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector2 current = (*polygon)[i];
        if (OnSegment(p, previous, current))
            return true;
        // A vertex at p's height counts as below it, so a boundary passing through that vertex is
        // counted once. Level edges are skipped, which keeps the divisor below from being zero.
        if ((current.y > p.y) != (previous.y > p.y))
        {
            const float x = previous.x + (p.y - previous.y) * (current.x - previous.x) / (current.y - previous.y);
            // Counts the edges to the right of p: in the square (0, 0) to (4, 4), p (1, 2) finds x
            // = 4 and x = 0, so one flip leaves it inside.
            if (p.x < x)
                inside = !inside;
        }
        previous = current;
    }
    return inside;
}
}  // namespace Game
