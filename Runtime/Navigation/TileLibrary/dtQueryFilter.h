#pragma once
// What a search or query may cross and at what price: a cost per unit distance for each of the
// 32 areas, and the flags a polygon needs (any of them) to pass. Owned and filled by its users.

#include <cstdint>

inline constexpr int kNavAreaCount = 32;

struct dtQueryFilter
{
    float areaCost[kNavAreaCount];
    uint32_t includeFlags;

    dtQueryFilter() : includeFlags(0xFFFFFFFFu)
    {
        for (float& cost : areaCost)
            cost = 1.0f;
    }

    bool passes(uint32_t flags) const { return (flags & includeFlags) != 0; }
};
