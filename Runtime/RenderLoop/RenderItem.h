#pragma once
// One draw of the forward loop: a visible renderer's material slot with the
// values the sort reads.

#include <cstdint>

#include "Runtime/Batching/BaseRenderer.h"

class Material;
class Shader;
struct CulledRendererEntry;

struct RenderItem
{
    const CulledRendererEntry* entry = nullptr;
    Material* material = nullptr;
    // The material's shader when the item was made (the error shader for a missing one).
    Shader* shader = nullptr;
    int subsetIndex = 0;
    // The material's slot in the renderer.
    int materialSlot = 0;
    int queue = 0;
    // View depth (orthographic) or squared distance to the camera (perspective).
    float distance = 0.0f;
    // Position in the culling output: keeps the sort stable.
    int32_t order = 0;
};

// The renderer's sort key holds its sorting layer in the low half and its sorting order in the high
// half, each a signed 16-bit value.
inline int SortingLayerOf(const BaseRenderer& renderer)
{
    return static_cast<int16_t>(renderer.GetSortKey() & 0xFFFFu);
}
inline int SortingOrderOf(const BaseRenderer& renderer)
{
    return static_cast<int16_t>(renderer.GetSortKey() >> 16);
}
