#pragma once
// Turns the one-corner steps of a traced contour into the corners of its straight
// stretches, then pushes the outline outwards along the point normals.

#include "Runtime/Sprites/OutlinePoint.h"

#include <vector>

void StraightenOutline(std::vector<OutlinePoint>& points, float offset);

// Indices to keep after start (exclusive) up to end (inclusive), walking forward
// with wrap-around: the run is split at its farthest points until every piece
// stays within half a step of its chord.
void SplitOutlineRun(const std::vector<OutlinePoint>& points, int start, int end, std::vector<int>& keep);
