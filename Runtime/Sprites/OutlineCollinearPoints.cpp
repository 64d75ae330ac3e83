#include "Runtime/Sprites/OutlineCollinearPoints.h"

#include <cmath>

bool IsPointNearSegment(const OutlinePoint& q, const OutlinePoint& a, const OutlinePoint& b)
{
    const float kNearDistance = 1e-4f;
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float aqx = q.x - a.x, aqy = q.y - a.y;
    const float lengthSquared = abx * abx + aby * aby;
    float t = 0.0f;
    if (lengthSquared > 0.0f)
    {
        t = (aqx * abx + aqy * aby) / lengthSquared;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    const float dx = aqx - t * abx, dy = aqy - t * aby;
    return std::sqrt(dx * dx + dy * dy) <= kNearDistance;
}

void RemoveNearlyCollinearPoints(std::vector<OutlinePoint>& points)
{
    for (size_t i = 0; i + 2 < points.size(); ++i)
        while (i + 2 < points.size() && IsPointNearSegment(points[i + 1], points[i], points[i + 2]))
            points.erase(points.begin() + i + 1);

    if (points.size() >= 3 && IsPointNearSegment(points.front(), points.back(), points[1]))
        points.erase(points.begin());
    if (points.size() >= 3 && IsPointNearSegment(points.back(), points[points.size() - 2], points.front()))
        points.pop_back();
}
