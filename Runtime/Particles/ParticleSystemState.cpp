#include "Runtime/Particles/ParticleSystemState.h"

#include <algorithm>

void ParticleSystemReadOnlyState::CheckConsistency()
{
    // NaN fails every comparison and lands on the lower bound.
    lengthInSec = lengthInSec > 0.1f ? std::min(lengthInSec, 100000.0f) : 0.1f;
    startDelay = startDelay > 0.0f ? std::min(startDelay, 100000.0f) : 0.0f;
    speed = speed > 0.0f ? std::min(speed, 100000.0f) : 0.0f;
}
