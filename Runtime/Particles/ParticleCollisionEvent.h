#pragma once
// One recorded particle collision, in world space.

#include <cstdint>

#include "Runtime/Math/Vector3f.h"

struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID = 0;
    int32_t bodyInstanceID = 0;
};
