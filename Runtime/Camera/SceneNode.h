#pragma once
// One entry of the renderer scene (and of an intermediate-renderer list): what
// culling reads of a renderer without touching the renderer itself. Its bounds
// live in a parallel array.

#include <cstdint>

class BaseRenderer;

struct SceneNode
{
    // Null for a placeholder that stands for an occlusion object without a live renderer.
    BaseRenderer* renderer = nullptr;
    int32_t layer = 0;
    // The occlusion object this node stands for; -1 for ordinary nodes.
    int32_t staticObjectIndex = -1;
    // The LOD group record (0 = none) and the levels of that group listing the renderer (0 = not in one).
    int32_t lodGroupIndex = 0;
    uint32_t lodMask = 0;
    uint8_t wantsWillRenderObject = 0;
    // Set while the node's handle is in the dirty list.
    uint8_t queued = 0;
    // Set while the node's removal waits for the end of a culling pass; culling skips it.
    uint8_t removalPending = 0;
};
