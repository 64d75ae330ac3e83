#pragma once
// An outside source of ground heights (the engine's height mesh over detail triangles and
// terrains). Only kStatusSucceeded counts as an answer. May be called from several threads.

#include "Runtime/Navigation/TileLibrary/NavStatus.h"

struct dtMeshTile;
struct dtTilePolygon;

class dtHeightQuery
{
public:
    virtual ~dtHeightQuery() = default;
    virtual dtQueryStatus getHeight(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* position,
                                    float* height) const = 0;
};
