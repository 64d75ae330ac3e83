#pragma once
// Receives the polygons a box query finds, in batches of at most 32, all from the one tile named.

#include "Runtime/Navigation/TileLibrary/NavStatus.h"

struct dtMeshTile;
struct dtTilePolygon;

class dtQueryCallback
{
public:
    virtual void process(const dtMeshTile* tile, const dtTilePolygon* const* polygons, const dtPolyRef* refs,
                         int count) = 0;

protected:
    ~dtQueryCallback() = default;
};
