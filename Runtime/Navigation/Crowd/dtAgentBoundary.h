#pragma once
// An agent's cache of the up to 8 nearest wall segments around it, nearest first, refreshed only
// when the agent has moved far enough from where they were gathered.

#include <cstdint>

#include "Runtime/Navigation/TileLibrary/NavStatus.h"

class dtNavMeshQuery;
struct dtQueryFilter;

inline constexpr int kBoundaryMaxSegments = 8;
inline constexpr int kBoundaryMaxPolygons = 16;
inline constexpr int kBoundaryMaxPolygonSegments = 18;

struct dtBoundarySegment
{
    float start[3];
    float end[3];
    // Squared x-z distance from the centre.
    float distance;
};

struct dtAgentBoundary
{
    // The largest float on all three axes after a reset.
    float centre[3];
    dtBoundarySegment segments[kBoundaryMaxSegments];
    int32_t count;

    void init() { reset(); }
    void reset();
    void insertSegment(const float* start, const float* end, float distance);
    // Walls within range of the position, from the polygons around it that pass the filter.
    void update(dtPolyRef ref, const float* position, float range, const dtNavMeshQuery& query,
                const dtQueryFilter& filter);
};
