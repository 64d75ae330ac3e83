#pragma once
// The inside of the forward render loop, shared by its files: the items' sort keys and the calls
// from one file to another.

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/RenderLoop/ForwardRenderLoop.h"
#include "Runtime/RenderLoop/RenderItem.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"

namespace forwardrenderloop_detail
{
// What the sorts compare, read once per item and packed into words that compare as unsigned
// integers in key order: reading it through the renderer and the material's shader reference on
// every comparison cost more than the draws themselves, and a chain of field comparisons cost
// about as much again.
struct ItemSortKey
{
    uint64_t words[5] = {};
    uint32_t index = 0;
};

// Signed values in ascending order as unsigned ones.
inline uint32_t Ascending(int32_t value)
{
    return static_cast<uint32_t>(value) ^ 0x80000000u;
}

inline uint16_t Ascending16(int value)
{
    return static_cast<uint16_t>(static_cast<uint16_t>(value) ^ 0x8000u);
}

// A float's order as an unsigned value; both zeros compare equal, as floats do.
inline uint32_t AscendingFloat(float value)
{
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

inline uint64_t Pack(uint32_t high, uint32_t low)
{
    return static_cast<uint64_t>(high) << 32 | low;
}

// The values both sorts read of an item.
struct ItemSortValues
{
    // Sorting layer, sorting order and queue, ascending.
    uint64_t layering = 0;
    // Lightmap ascending, static batch descending.
    uint64_t lightmapAndBatch = 0;
    // The material slot (only outside static batches), then shader and material by instance ID:
    // with the word above, the state keys that keep equal set-ups together.
    uint32_t slot = 0;
    uint32_t shader = 0;
    uint32_t material = 0;
    uint16_t distanceOrder = 0;
    uint32_t order = 0;
};

// Inlined into each key, which then takes the values from registers.
__attribute__((always_inline)) inline ItemSortValues ReadSortValues(const RenderItem& item)
{
    const BaseRenderer& renderer = *item.entry->renderer;
    ItemSortValues values;
    const int staticBatch = renderer.GetStaticBatchMeshID();
    values.layering = static_cast<uint64_t>(Ascending16(SortingLayerOf(renderer))) << 48 |
                      static_cast<uint64_t>(Ascending16(SortingOrderOf(renderer))) << 32 | Ascending(item.queue);
    values.lightmapAndBatch = Pack(Ascending(renderer.GetLightmapIndex()), ~Ascending(staticBatch));
    values.slot = staticBatch == 0 ? Ascending(item.materialSlot) : 0u;
    Shader* shader = item.shader;
    values.shader = Ascending(shader != nullptr ? shader->GetInstanceID() : 0);
    values.material = Ascending(item.material->GetInstanceID());
    values.distanceOrder = renderer.GetDistanceSortingOrder();
    values.order = Ascending(item.order);
    return values;
}

// A NaN distance never orders before another: it sorts as the last value of its direction, which
// keeps the order strict.
inline float KeyDistance(const RenderItem& item, float nanDistance)
{
    return std::isnan(item.distance) ? nanDistance : item.distance;
}

// Opaque: layering, state, near to far, the distance-sort value (descending), culling order.
__attribute__((always_inline)) inline void OpaqueSortKey(const RenderItem& item, ItemSortKey& key)
{
    const ItemSortValues values = ReadSortValues(item);
    key.words[0] = values.layering;
    key.words[1] = values.lightmapAndBatch;
    key.words[2] = Pack(values.slot, values.shader);
    key.words[3] = Pack(values.material, AscendingFloat(KeyDistance(item, std::numeric_limits<float>::infinity())));
    key.words[4] = Pack(static_cast<uint32_t>(0xFFFFu - values.distanceOrder), values.order);
}

// Transparent: layering, far to near, the distance-sort value, the opaque state keys, culling order.
__attribute__((always_inline)) inline void TransparentSortKey(const RenderItem& item, ItemSortKey& key)
{
    const ItemSortValues values = ReadSortValues(item);
    key.words[0] = values.layering;
    key.words[1] = Pack(~AscendingFloat(KeyDistance(item, -std::numeric_limits<float>::infinity())),
                        values.distanceOrder);
    key.words[2] = values.lightmapAndBatch;
    key.words[3] = Pack(values.slot, values.shader);
    key.words[4] = Pack(values.material, values.order);
}

// The sort keys of built lists, made as each item is made while its renderer is at hand: the sort
// then reads no renderer. Key i belongs to item i of the list.
struct ItemKeyLists
{
    std::vector<ItemSortKey> opaque, transparent;
};

// Puts the items in the order of their keys, key i made for item i. Sorts the keys in place.
void SortByMadeKeys(std::vector<RenderItem>& items, ItemSortKey* keys, bool inCullingOrder, int kind);

void RenderItemLists(const RenderView& view, const CameraCullOutput& output, std::vector<RenderItem>& opaque,
                     std::vector<RenderItem>& transparent, ItemKeyLists* keys, AfterOpaqueFunction afterOpaque,
                     void* userData);
}  // namespace forwardrenderloop_detail
