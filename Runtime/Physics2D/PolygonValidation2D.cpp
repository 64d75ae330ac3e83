#include "Runtime/Physics2D/PolygonValidation2D.h"

#include <box2d/b2_math.h>
#include <box2d/b2_settings.h>

#include <cmath>

namespace polygonvalidation2d_detail
{
constexpr int kMaxPolygonPoints = 8;
constexpr float kWeldDistanceSquared = 0.0025f;
constexpr float kMinimumEdgeLengthSquared = 1.4210855e-14f;
constexpr float kMinimumArea = 1.1920929e-7f;

float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

// Points kept when each is at least the weld distance from every one kept before.
int WeldPoints(const Vector2f* points, int count, Vector2f* kept)
{
    int keptCount = 0;
    for (int i = 0; i < count; ++i)
    {
        bool apart = true;
        for (int j = 0; j < keptCount && apart; ++j)
            apart = SqrMagnitude(points[i] - kept[j]) >= kWeldDistanceSquared;
        if (apart)
            kept[keptCount++] = points[i];
    }
    return keptCount;
}

// Gift wrapping from the rightmost point; -1 when the hull does not close within 8 points.
int ConvexHull(const Vector2f* points, int count, Vector2f* hull)
{
    int start = 0;
    for (int i = 1; i < count; ++i)
        if (points[i].x > points[start].x || (points[i].x == points[start].x && points[i].y < points[start].y))
            start = i;
    int hullCount = 0;
    int current = start;
    for (;;)
    {
        if (hullCount == kMaxPolygonPoints)
            return -1;
        hull[hullCount++] = points[current];
        int next = 0;
        for (int j = 1; j < count; ++j)
        {
            if (next == current)
            {
                next = j;
                continue;
            }
            const Vector2f r = points[next] - points[current];
            const Vector2f v = points[j] - points[current];
            const float c = Cross(r, v);
            if (c < 0.0f || (c == 0.0f && SqrMagnitude(v) > SqrMagnitude(r)))
                next = j;
        }
        current = next;
        if (current == start)
            return hullCount;
    }
}

// Box2D's own polygon set-up, step by step with its built-in constants: its
// weld, its hull from the rightmost point, its edge lengths and its area
// measured from the first hull point. Points whose hull the engine's rules
// accept can still fail here when they lie so far out that single precision
// loses the shape; Box2D would then assert or fall back to a box.
bool Box2DAcceptsPolygon(const Vector2f* points, int count)
{
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    b2Vec2 ps[kMaxPolygonPoints];
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        const b2Vec2 v(points[i].x, points[i].y);
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique = !(b2DistanceSquared(v, ps[j]) < weld);
        if (unique)
            ps[n++] = v;
    }
    if (n < 3)
        return false;

    int i0 = 0;
    for (int i = 1; i < n; ++i)
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y))
            i0 = i;
    b2Vec2 hull[kMaxPolygonPoints];
    int m = 0;
    for (int ih = i0;;)
    {
        if (m == kMaxPolygonPoints)
            return false;
        hull[m] = ps[ih];
        int ie = 0;
        for (int j = 1; j < n; ++j)
        {
            if (ie == ih)
            {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - hull[m];
            const b2Vec2 v = ps[j] - hull[m];
            const float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared()))
                ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0)
            break;
    }
    if (m < 3)
        return false;

    float area = 0.0f;
    for (int i = 0; i < m; ++i)
    {
        const b2Vec2 edge = hull[i + 1 < m ? i + 1 : 0] - hull[i];
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon))
            return false;
        const b2Vec2 e1 = hull[i] - hull[0];
        const b2Vec2 e2 = (i + 1 < m ? hull[i + 1] : hull[0]) - hull[0];
        area += 0.5f * b2Cross(e1, e2);
    }
    return area > b2_epsilon;
}
}

using namespace polygonvalidation2d_detail;

bool IsValidPolygon2D(const Vector2f* points, int count)
{
    if (count < 3 || count > kMaxPolygonPoints)
        return false;
    Vector2f kept[kMaxPolygonPoints];
    const int keptCount = WeldPoints(points, count, kept);
    if (keptCount < 3)
        return false;
    Vector2f hull[kMaxPolygonPoints];
    const int hullCount = ConvexHull(kept, keptCount, hull);
    if (hullCount < 3)
        return false;
    float area = 0.0f;
    for (int i = 0; i < hullCount; ++i)
    {
        const Vector2f& a = hull[i];
        const Vector2f& b = hull[i + 1 < hullCount ? i + 1 : 0];
        if (!(SqrMagnitude(b - a) > kMinimumEdgeLengthSquared))
            return false;
        area += 0.5f * Cross(a, b);
    }
    return std::isfinite(area) && area > kMinimumArea && Box2DAcceptsPolygon(points, count);
}
