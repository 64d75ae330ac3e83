#pragma once
// Small helpers the crowd's steps share.

#include <cstdint>
#include <limits>

#include "Runtime/Navigation/TileLibrary/NavStatus.h"

struct dtAgentCorridor;

inline float dtInfinity()
{
    return std::numeric_limits<float>::infinity();
}

// The length of the path still to walk: along the corners when the last is the path's end, the
// straight distance to the target of a one-polygon corridor without corners, else +infinity.
float estimateRemainingDistance(const float* position, const float* corners, const uint8_t* cornerFlags,
                                int cornerCount, const dtAgentCorridor& corridor);

// What the crowd takes in: vectors (positions, targets, velocities) with every coordinate finite
// and within the largest coordinate of the origin, radii from 0 to the largest radius. Beyond them
// squares and sums overflow in the steering and avoidance steps.
inline constexpr float kCrowdLargestCoordinate = 1.0e7f;
inline constexpr float kCrowdLargestRadius = 1.0e4f;
bool dtIsUsableCrowdVector(const float* vector);
bool dtIsUsableCrowdRadius(float radius);

// Moves velocity towards target by at most maximumChange (3D); reaches it when within.
void approachVelocity(float* velocity, const float* target, float maximumChange);
