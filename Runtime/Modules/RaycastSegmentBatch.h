#pragma once
// Batches of ray segments that the raycast implementation tests against
// boxes: each segment carries its two points, then an index the caller uses
// (a particle's, for the particle systems) that the ray cast does not read.

#include <cstddef>
#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Vector3f.h"

struct RaycastSegment
{
    Vector3f start;
    Vector3f end;
    int32_t index;
};
static_assert(sizeof(RaycastSegment) == 28, "segments are 28 bytes");

// The smallest box holding every start and end point; empty (min +inf, max -inf) for no segments.
MinMaxAABB BatchBounds(const RaycastSegment* segments, size_t count);
// The segment's own box against the boxes, stopping at the first that overlaps (touching counts).
bool SegmentOverlapsAny(const RaycastSegment& segment, const AABB* boxes, size_t count);
