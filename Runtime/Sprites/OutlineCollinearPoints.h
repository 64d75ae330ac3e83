#pragma once
// Dropping outline points that lie on the segment between their neighbours.

#include "Runtime/Sprites/OutlinePoint.h"

#include <vector>

// True when q is within 1e-4 of the segment a-b (projection clamped to the ends).
bool IsPointNearSegment(const OutlinePoint& q, const OutlinePoint& a, const OutlinePoint& b);

// Removes every point that lies near the segment joining the points around it,
// the closing seam included.
void RemoveNearlyCollinearPoints(std::vector<OutlinePoint>& points);
