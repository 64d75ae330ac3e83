#pragma once
// Per-point normals and corner kinds of a closed outline (indices wrap around).

#include "Runtime/Sprites/OutlinePoint.h"

#include <vector>

// Stores the unit bisector of the normals of the edges into and out of point i;
// it points out of a region traced with positive area. Needs at least 3 points.
void ComputeOutlineNormal(std::vector<OutlinePoint>& points, int i);

// Stores +1 when point i can be cut away (joining its neighbours adds solid
// area), -1 otherwise. Needs at least 3 points.
void ComputeOutlineCornerKind(std::vector<OutlinePoint>& points, int i);
