/*
 * Advances a batch by one item and publishes the scaled fraction.
 */
#include "Runtime/Persistent/LoadProgress.h"

#include <algorithm>

void LoadProgress::Step()
{
    done = std::min(done + 1.0f, total);
    if (target == nullptr)
        return;
    *target = total == 0.0f ? 1.0f : done * scale / total;
}
