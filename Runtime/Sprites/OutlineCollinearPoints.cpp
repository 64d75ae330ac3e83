/*
 * Thins a closed outline by testing points against the segment between their current neighbours,
 * first along the list and then across its two ends.
 */
#include "Runtime/Sprites/OutlineCollinearPoints.h"

#include <cstddef>

#include "Runtime/Sprites/OutlineSpan.h"

bool IsPointNearSegment(const OutlinePoint& q, const OutlinePoint& a, const OutlinePoint& b)
{
    const float kNearDistance = 1e-4f;
    return DistanceToSegment(q, a, b) <= kNearDistance;
}

void RemoveNearlyCollinearPoints(std::vector<OutlinePoint>& points)
{
    // The index stays put after a removal, so a straight run shrinks to its two end points.
    for (size_t i = 0; i + 2 < points.size(); ++i)
        while (i + 2 < points.size() && IsPointNearSegment(points[i + 1], points[i], points[i + 2]))
            points.erase(points.begin() + i + 1);

    if (points.size() >= 3 && IsPointNearSegment(points.front(), points.back(), points[1]))
        points.erase(points.begin());
    if (points.size() >= 3 && IsPointNearSegment(points.back(), points[points.size() - 2], points.front()))
        points.pop_back();
}
