/*
 * Finds the point of a span that lies farthest from its chord, measuring to the segment and not to
 * the endless line through it.
 */
#include "Runtime/Sprites/OutlineSpan.h"

#include <cmath>

float DistanceToSegment(const OutlinePoint& q, const OutlinePoint& a, const OutlinePoint& b)
{
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float aqx = q.x - a.x, aqy = q.y - a.y;
    const float lengthSquared = abx * abx + aby * aby;
    float t = 0.0f;
    if (lengthSquared > 0.0f)
    {
        // For a (0, 0), b (4, 0), q (7, 4), t is 1.75 and clamps to 1, so the distance is 5.
        t = (aqx * abx + aqy * aby) / lengthSquared;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    const float dx = aqx - t * abx, dy = aqy - t * aby;
    return std::sqrt(dx * dx + dy * dy);
}

OutlineSpan::OutlineSpan(const std::vector<OutlinePoint>& points, int start_, int end_)
    : start(start_)
    , end(end_)
{
    if (start == end)
        return;
    const int n = int(points.size());
    float greatest = -1.0f;
    // Includes start but not end: 6 to 1 of 8 points visits 6, 7, 0.
    for (int i = start; i != end; i = (i + 1) % n)
    {
        const float distance = DistanceToSegment(points[i], points[start], points[end]);
        if (distance >= greatest)
        {
            greatest = distance;
            farthest = i;
        }
        ++count;
    }
}
