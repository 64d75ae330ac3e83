#include "Runtime/Physics2D/PolygonValidation2D.h"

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
    return std::isfinite(area) && area > kMinimumArea;
}
