#pragma once
// Batches of ray segments that the raycast implementation tests against
// boxes: each segment carries an index the caller uses, then its two points.

#include <cstddef>
#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Vector3f.h"

struct RaycastSegment
{
    int32_t index;
    Vector3f start;
    Vector3f end;
};
static_assert(sizeof(RaycastSegment) == 28, "segments are 28 bytes");

// The smallest box holding every start and end point; empty (min +inf, max -inf) for no segments.
MinMaxAABB BatchBounds(const RaycastSegment* segments, size_t count);
// The segment's own box against the boxes, stopping at the first that overlaps (touching counts).
bool SegmentOverlapsAny(const RaycastSegment& segment, const AABB* boxes, size_t count);
