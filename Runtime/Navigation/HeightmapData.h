#pragma once
// One terrain a NavMesh takes heights from: the terrain's world position and its terrain data
// (a stored reference, held as an instance ID). 16 bytes.

#include <cstdint>

#include "Runtime/Math/Vector3f.h"

struct HeightmapData
{
    Vector3f position;
    int32_t terrainData = 0;
};

static_assert(sizeof(HeightmapData) == 16, "stored layout");
