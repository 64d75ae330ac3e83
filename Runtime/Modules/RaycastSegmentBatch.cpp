/*
 * Reduces segments to axis-aligned boxes before comparing, so a diagonal segment can count as
 * overlapping a box that the line itself misses.
 */
#include "Runtime/Modules/RaycastSegmentBatch.h"

#include <cmath>

#include "Runtime/Geometry/Intersection.h"

MinMaxAABB BatchBounds(const RaycastSegment* segments, size_t count)
{
    MinMaxAABB bounds;
    for (size_t i = 0; i < count; ++i)
    {
        bounds.Encapsulate(segments[i].start);
        bounds.Encapsulate(segments[i].end);
    }
    return bounds;
}

bool SegmentOverlapsAny(const RaycastSegment& segment, const AABB* boxes, size_t count)
{
    const Vector3f& a = segment.start;
    const Vector3f& b = segment.end;
    // AABB takes a centre and half-extents: x running from 1 to -1 gives centre 0 and extent 1.
    const AABB segmentBox((a + b) * 0.5f, Vector3f(std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)) * 0.5f);
    for (size_t i = 0; i < count; ++i)
        if (IntersectAABBAABBInclusive(segmentBox, boxes[i]))
            return true;
    return false;
}
