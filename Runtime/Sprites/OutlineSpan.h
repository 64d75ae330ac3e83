#pragma once
// A stretch of an outline between two kept points, for span subdivision: the
// point in it farthest from the chord and how many points it holds.

#include "Runtime/Sprites/OutlinePoint.h"

#include <vector>

struct OutlineSpan
{
    int start = 0;
    int end = 0;
    // -1 when the span holds no point.
    int farthest = -1;
    int count = 0;

    OutlineSpan() = default;
    // Walks from start towards end with wrap-around over the points before end.
    OutlineSpan(const std::vector<OutlinePoint>& points, int start, int end);
};

// Distance from q to the segment a-b (projection clamped to the ends).
float DistanceToSegment(const OutlinePoint& q, const OutlinePoint& a, const OutlinePoint& b);
