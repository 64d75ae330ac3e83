#pragma once
// One node of a terrain's patch quad-tree for one camera: the state of the
// current level-of-detail selection, the vertex buffer it draws from and the
// record of what that buffer holds.

#include <cstdint>

#include "Runtime/Geometry/AABB.h"

class VBO;

enum TerrainPatchState
{
    kPatchNotDrawn = 0,  // an ancestor is drawn, or nothing was selected
    kPatchSplit = 1,  // its children decide
    kPatchDrawn = 2,
};

enum TerrainPatchFlags
{
    kPatchNear = 1,  // closer than the basemap distance: drawn with the splat materials
    kPatchVerticesDirty = 2,
    kPatchIndicesDirty = 4,
};

// What a patch's vertex buffer holds.
struct PatchDrawRecord
{
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    uint32_t topology = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localBounds;  // relative to the terrain's origin
};

struct TerrainPatch
{
    VBO* vertexBuffer = nullptr;
    PatchDrawRecord draw;
    int32_t stitchMask = -1;  // the edge mask the indices were built for
    float error = 1.0f;  // +infinity: the heights changed
    int32_t state = kPatchNotDrawn;
    int32_t previousState = kPatchNotDrawn;
    int32_t x = 0, y = 0, level = 0;  // y runs along world z
    AABB worldBounds;
    uint8_t flags = 0;
};
