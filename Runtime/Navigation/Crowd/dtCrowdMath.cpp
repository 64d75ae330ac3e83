/*
 * Stateless helpers: a walking distance that answers infinity while the path's end is not among
 * the corners, range checks that also refuse NaN, and a velocity step of limited length.
 */
#include "Runtime/Navigation/Crowd/dtCrowdMath.h"

#include <cmath>

#include "Runtime/Navigation/Crowd/dtAgentCorridor.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"

float estimateRemainingDistance(const float* position, const float* corners, const uint8_t* cornerFlags,
                                int cornerCount, const dtAgentCorridor& corridor)
{
    if (cornerCount > 0)
    {
        if ((cornerFlags[cornerCount - 1] & kCornerEnd) == 0)
            return dtInfinity();
        float distance = navVdist(position, corners);
        for (int i = 1; i < cornerCount; ++i)
            distance += navVdist(&corners[(i - 1) * 3], &corners[i * 3]);
        return distance;
    }
    return corridor.count == 1 ? navVdist(position, corridor.target) : dtInfinity();
}

bool dtIsUsableCrowdVector(const float* vector)
{
    // Written as a negated comparison because NaN compares false: NaN, infinities and too large
    // values all fail the one test.
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(vector[axis]) <= kCrowdLargestCoordinate))
            return false;
    return true;
}

bool dtIsUsableCrowdRadius(float radius)
{
    return radius >= 0.0f && radius <= kCrowdLargestRadius;
}

void approachVelocity(float* velocity, const float* target, float maximumChange)
{
    float change[3];
    navVsub(change, target, velocity);
    const float length = navVlength(change);
    // With a limit of 0 or more a zero change returns here, so the division below never has a zero
    // length.
    if (length <= maximumChange)
    {
        navVcopy(velocity, target);
        return;
    }
    navVmad(velocity, velocity, change, maximumChange / length);
}
