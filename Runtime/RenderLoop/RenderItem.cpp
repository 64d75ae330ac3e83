/*
 * Unpacks sort keys by narrowing to int16_t, so 0xFFFF0002 gives layer 2 and order -1.
 */
#include "Runtime/RenderLoop/RenderItem.h"

#include "Runtime/Batching/BaseRenderer.h"

int SortingLayerOf(const BaseRenderer& renderer)
{
    return static_cast<int16_t>(renderer.GetSortKey() & 0xFFFFu);
}

int SortingOrderOf(const BaseRenderer& renderer)
{
    return static_cast<int16_t>(renderer.GetSortKey() >> 16);
}
