#pragma once
// Planes and boxes for the occlusion queries. A plane keeps the side where
// normal · p + distance ≥ 0, as the engine's culling planes do.

#include "Platform/Occlusion/TomeFormat.h"

namespace occlusion
{
struct Plane
{
    float normal[3] = {0, 0, 0};
    float distance = 0;
};

struct Sphere
{
    float center[3] = {0, 0, 0};
    float radius = 0;
};

// The six planes of a world-to-clip matrix (column-major, clip z from −w to w), normalised.
void ExtractClipPlanes(const float worldToClip[16], Plane planes[6]);

// False only when the box lies wholly outside one of the planes by more than a small
// tolerance: the queries lean toward showing.
bool BoxMayPassPlanes(const TomeBox& box, const Plane* planes, int count);
bool SphereMayPassPlanes(const Sphere& sphere, const Plane* planes, int count);

bool BoxContainsPoint(const TomeBox& box, const float point[3]);
// Touching boxes overlap.
bool BoxesOverlap(const TomeBox& a, const TomeBox& b);
bool BoxContainsBox(const TomeBox& outer, const TomeBox& inner);
} // namespace occlusion
