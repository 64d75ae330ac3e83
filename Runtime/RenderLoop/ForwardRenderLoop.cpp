#include "Runtime/RenderLoop/ForwardRenderLoop.h"

// The item lists of a culling output, made with their sort keys, and the scene's calls that sort
// and draw them.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Batching/RendererBatchQueue.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/CustomRenderableCursor.h"
#include "Runtime/RenderLoop/ForwardLightSet.h"
#include "Runtime/RenderLoop/ForwardShadows.h"
#include "Runtime/RenderLoop/LightProbes.h"
#include "Runtime/RenderLoop/LightmapSetup.h"
#include "Runtime/RenderLoop/LightScissor.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/RenderLoop/ShadowCulling.h"
#include "Runtime/RenderLoop/ShadowKeywords.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/RenderLoop/ForwardRenderLoopDetail.h"

namespace forwardrenderloop_detail
{
// Queues up to this one are drawn in the opaque pass.
constexpr int kLastOpaqueQueue = 2500;

// A world matrix that is not finite or squashes an axis to nothing draws nothing.
bool IsDrawableMatrix(const Matrix4x4f& m)
{
    // Infinity and NaN have every exponent bit set: only then does adding one to the exponent carry
    // into the sign bit. The words are tested together, without branches.
    uint32_t words[16];
    std::memcpy(words, m.m_Data, sizeof words);
    uint32_t carries = 0;
    for (uint32_t word : words)
        carries |= (word & 0x7F800000u) + 0x00800000u;
    if ((carries & 0x80000000u) != 0)
        return false;
    const Vector3f x = m.GetAxisX(), y = m.GetAxisY(), z = m.GetAxisZ();
    const float determinant = x.x * (y.y * z.z - y.z * z.y) - x.y * (y.x * z.z - y.z * z.x)
                              + x.z * (y.x * z.y - y.y * z.x);
    return determinant != 0.0f && std::isfinite(determinant);
}

float SortDistance(const RenderView& view, const CulledRendererEntry& entry)
{
    const Vector3f center = entry.worldBounds.center;
    if (view.sortByViewDepth)
    {
        // Depth along the view direction: the camera-space z is negative in front of it.
        const Matrix4x4f& m = view.worldToCamera;
        return -(m.Get(2, 0) * center.x + m.Get(2, 1) * center.y + m.Get(2, 2) * center.z + m.Get(2, 3));
    }
    return SqrMagnitude(center - view.position);
}
// What an item takes of its material.
struct ResolvedMaterial
{
    int32_t id = 0;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int queue = 0;
};

// Renderers share few materials, and nothing is created or destroyed while the items are made: the
// materials met last are kept by instance ID rather than resolved again for every slot.
class MaterialLookup
{
public:
    // Null when the slot has no material, not even the default one. Valid until the next call.
    const ResolvedMaterial* Resolve(int32_t id)
    {
        ResolvedMaterial& slot = m_Slots[static_cast<uint32_t>(id ^ (id >> 4)) % kSlots];
        if (id != 0 && slot.id == id)
            return &slot;
        ResolvedMaterial& out = id != 0 ? slot : m_Unkept;
        out.id = id;
        out.material = CastResolvedObject<Material>(ResolveInstanceID(id));
        if (out.material == nullptr)
            out.material = Material::GetDefaultMaterial();
        if (out.material == nullptr)
        {
            out = ResolvedMaterial();
            return nullptr;
        }
        out.shader = out.material->GetShader();
        out.queue = out.material->GetRenderQueue();
        return &out;
    }

private:
    static constexpr uint32_t kSlots = 16;
    ResolvedMaterial m_Slots[kSlots];
    // The slot without an ID resolves to the default material each time, without being kept.
    ResolvedMaterial m_Unkept;
};

// Made in its place in its list, with its key when keys are wanted.
template <bool Opaque>
__attribute__((always_inline)) inline void AddItem(std::vector<RenderItem>& list, std::vector<ItemSortKey>* keys,
                                                   const CulledRendererEntry& entry, const ResolvedMaterial& material,
                                                   int slot, float distance, int32_t order)
{
    const RenderItem& item = list.emplace_back(RenderItem{&entry, material.material, material.shader,
                                                          entry.renderer->GetSubsetIndex(slot), slot, material.queue,
                                                          distance, order});
    if (keys == nullptr)
        return;
    ItemSortKey& key = keys->emplace_back();
    if constexpr (Opaque)
        OpaqueSortKey(item, key);
    else
        TransparentSortKey(item, key);
    key.index = static_cast<uint32_t>(list.size() - 1);
}

template <bool WithKeys>
void BuildItems(const RenderView& view, const CameraCullOutput& output, std::vector<RenderItem>& opaque,
                std::vector<RenderItem>& transparent, ItemKeyLists* keys)
{
    opaque.clear();
    transparent.clear();
    // Most renderers have one material: room for every entry in either list spares regrowing them.
    opaque.reserve(output.visibleEntries.size());
    transparent.reserve(output.visibleEntries.size());
    std::vector<ItemSortKey>* opaqueKeys = nullptr;
    std::vector<ItemSortKey>* transparentKeys = nullptr;
    if constexpr (WithKeys)
    {
        opaqueKeys = &keys->opaque;
        transparentKeys = &keys->transparent;
        opaqueKeys->clear();
        transparentKeys->clear();
        opaqueKeys->reserve(output.visibleEntries.size());
        transparentKeys->reserve(output.visibleEntries.size());
    }
    MaterialLookup materials;
    int32_t order = 0;
    for (const CulledRendererEntry& entry : output.visibleEntries)
    {
        if (entry.renderer == nullptr || !IsDrawableMatrix(entry.worldMatrix))
            continue;
        const float distance = SortDistance(view, entry);
        const int materialCount = entry.renderer->GetMaterialCount();
        for (int slot = 0; slot < materialCount; ++slot)
        {
            const ResolvedMaterial* material = materials.Resolve(entry.renderer->GetMaterial(slot));
            if (material == nullptr)
                continue;
            if (material->queue <= kLastOpaqueQueue)
                AddItem<true>(opaque, opaqueKeys, entry, *material, slot, distance, order++);
            else
                AddItem<false>(transparent, transparentKeys, entry, *material, slot, distance, order++);
        }
    }
}

// Item lists kept from frame to frame. A scene drawn while another is being drawn (a camera rendered
// from an image filter) takes lists of its own.
class ItemListsInUse
{
public:
    ItemListsInUse()
    {
        std::vector<std::unique_ptr<ItemLists>>& stack = Stack();
        if (t_Depth == stack.size())
            stack.push_back(std::make_unique<ItemLists>());
        m_Lists = stack[t_Depth++].get();
    }
    ~ItemListsInUse() { --t_Depth; }
    ItemListsInUse(const ItemListsInUse&) = delete;
    ItemListsInUse& operator=(const ItemListsInUse&) = delete;

    std::vector<RenderItem>& Opaque() { return m_Lists->opaque; }
    std::vector<RenderItem>& Transparent() { return m_Lists->transparent; }
    ItemKeyLists& Keys() { return m_Lists->keys; }

private:
    struct ItemLists
    {
        std::vector<RenderItem> opaque, transparent;
        ItemKeyLists keys;
    };
    static std::vector<std::unique_ptr<ItemLists>>& Stack()
    {
        thread_local std::vector<std::unique_ptr<ItemLists>> stack;
        return stack;
    }
    static thread_local size_t t_Depth;
    ItemLists* m_Lists = nullptr;
};
thread_local size_t ItemListsInUse::t_Depth = 0;
}  // namespace forwardrenderloop_detail

using namespace forwardrenderloop_detail;

void BuildRenderItems(const RenderView& view, const CameraCullOutput& output, std::vector<RenderItem>& opaque,
                      std::vector<RenderItem>& transparent)
{
    BuildItems<false>(view, output, opaque, transparent, nullptr);
}
void RenderForwardScene(const RenderView& view, const CameraCullOutput& output, AfterOpaqueFunction afterOpaque,
                        void* userData)
{
    ItemListsInUse lists;
    BuildItems<true>(view, output, lists.Opaque(), lists.Transparent(), &lists.Keys());
    RenderItemLists(view, output, lists.Opaque(), lists.Transparent(), &lists.Keys(), afterOpaque, userData);
}

void RenderForwardItems(const RenderView& view, const CameraCullOutput& output, std::vector<RenderItem>& opaque,
                        std::vector<RenderItem>& transparent, AfterOpaqueFunction afterOpaque, void* userData)
{
    RenderItemLists(view, output, opaque, transparent, nullptr, afterOpaque, userData);
}
