#pragma once
// The off-mesh connections being crossed in this crowd update: a plain array with a capacity.

#include <cstdint>

#include "Runtime/Navigation/TileLibrary/NavStatus.h"

struct dtLinkOccupancySet
{
    dtPolyRef* refs = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;

    dtLinkOccupancySet() = default;
    ~dtLinkOccupancySet();
    dtLinkOccupancySet(const dtLinkOccupancySet&) = delete;
    dtLinkOccupancySet& operator=(const dtLinkOccupancySet&) = delete;

    // Empties the set and grows it to n entries if smaller; false when it cannot grow.
    bool reserve(int n);
    // A reference already present is ignored; nothing is added once full.
    void add(dtPolyRef ref);
    bool contains(dtPolyRef ref) const;
    // The last entry moves into the hole.
    void remove(dtPolyRef ref);
    void release();
};
