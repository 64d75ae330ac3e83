#pragma once
// The terrain module's interface as culling calls it. With no terrain module
// installed, culling skips both steps.

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"

struct AABB;
struct SceneNode;

class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
    // Culls the terrains of those layers for the camera being culled.
    virtual void CullTerrains(uint32_t layerMask) = 0;
    // Appends the terrains' tree renderer nodes and their world bounds.
    virtual void CollectTreeCullingEntries(std::vector<SceneNode, LabelledStlAllocator<SceneNode, kMemDynamicArray>>& nodes,
                                           std::vector<AABB, LabelledStlAllocator<AABB, kMemDynamicArray>>& bounds) = 0;
};
