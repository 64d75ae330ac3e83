/*
 * Redraws a set of renderers with one shader put in place of their own. Both public functions fill
 * a request from the replacement shader and tag name, turn each usable material into a draw item
 * with its chosen subshader, and hand the list to DrawItems, which sorts and draws it. The items
 * point into the caller's entries, so those must stay put until the call returns. Without a
 * device, or with a replacement that has no subshaders, nothing is drawn.
 */
#include "Runtime/RenderLoop/ReplacementShaderRendering.h"

#include <algorithm>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Camera/CulledRendererEntry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ShaderTagRegistry.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"

namespace replacementshaderrendering_detail
{
struct ReplacementDrawItem
{
    // Smaller is nearer.
    float depth = 0.0f;
    int subShader = 0;
    Material* material = nullptr;
    const CulledRendererEntry* entry = nullptr;
    int materialIndex = 0;
    // Position in the list when added. std::sort does not keep equal elements in place, so this
    // breaks ties and makes the draw order repeatable.
    int32_t order = 0;
};

struct ReplacementRequest
{
    Shader* replacement = nullptr;
    Tintforge::IntShader* runtime = nullptr;
    bool hasTag = false;
    int tag = -1;
};

// The value of the tag on the material's shader: its active subshader first, then any.
int MaterialTagValue(Material& material, int tag)
{
    Shader* shader = material.GetShader();
    const Tintforge::IntShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return -1;
    // -1 means the tag is absent, so the wider search runs only then; if that fails too, the
    // caller gets -1 and drops the material.
    const int active = runtime->GetTag(tag, true);
    return active != -1 ? active : runtime->GetTag(tag, false);
}

void AddItem(const ReplacementRequest& request, Material* material, const CulledRendererEntry& entry, int materialIndex,
             float depth, std::vector<ReplacementDrawItem>& items)
{
    // An empty or unresolved slot is drawn with the default material, and is left out if that is
    // missing as well.
    if (material == nullptr)
        material = Material::GetDefaultMaterial();
    if (material == nullptr)
        return;
    int subShader = 0;
    if (request.hasTag)
    {
        const int value = MaterialTagValue(*material, request.tag);
        if (value < 0)
            return;
        // If the material's shader has value 7 for the tag, this picks the replacement subshader
        // that also has 7 for it.
        subShader = request.runtime->FindSubShaderWithTag(request.tag, value);
        if (subShader < 0)
            return;
    }
    ReplacementDrawItem item;
    item.depth = depth;
    item.subShader = subShader;
    item.material = material;
    item.entry = &entry;
    item.materialIndex = materialIndex;
    item.order = static_cast<int32_t>(items.size());
    items.push_back(item);
}

Material* ResolveMaterial(const BaseRenderer& renderer, int slot)
{
    return CastResolvedObject<Material>(ResolveInstanceID(renderer.GetMaterial(slot)));
}

bool MakeRequest(Shader& replacement, const std::string& tagName, ReplacementRequest& request)
{
    request.replacement = &replacement;
    request.runtime = replacement.GetRuntimeShader();
    request.hasTag = !tagName.empty();
    request.tag = request.hasTag ? GetShaderTagID(tagName) : -1;
    // DrawItems dereferences the runtime shader unchecked and untagged items use subshader 0, so
    // both must exist before any item is made.
    return request.runtime != nullptr && request.runtime->GetSubShaderCount() > 0;
}

// Subshader, then near to far, then the order they were added in.
void DrawItems(const Matrix4x4f& worldToCamera, Shader& replacement, std::vector<ReplacementDrawItem>& items)
{
    // Items given as (subshader, depth) (1, 2), (0, 9), (0, 3) are drawn as (0, 3), (0, 9), (1,
    // 2).
    std::sort(items.begin(), items.end(), [](const ReplacementDrawItem& a, const ReplacementDrawItem& b) {
        if (a.subShader != b.subShader)
            return a.subShader < b.subShader;
        if (a.depth != b.depth)
            return a.depth < b.depth;
        return a.order < b.order;
    });
    GfxDevice& device = *GetGfxDevice();
    device.SetViewMatrix(worldToCamera);
    const Tintforge::IntShader& runtime = *replacement.GetRuntimeShader();
    for (const ReplacementDrawItem& item : items)
    {
        const Tintforge::SubShader* sub = runtime.FindSubShader(item.subShader);
        if (sub == nullptr)
            continue;
        const BaseRenderer& renderer = *item.entry->renderer;
        device.SetInverseScale(1.0f);
        renderer.ApplyCustomProperties(device);
        for (int pass = 0; pass < sub->GetPassCount(); ++pass)
        {
            const VertexChannelBinding* channels = item.material->SetPassWithShader(pass, &replacement, item.subShader);
            if (channels == nullptr)
                continue;
            device.SetWorldMatrixAndType(item.entry->worldMatrix, item.entry->transformType);
            item.entry->renderer->Render(renderer.GetSubsetIndex(item.materialIndex), *channels);
        }
    }
    // Clears the last renderer's overrides so that they do not carry over into whatever is drawn
    // next.
    device.SetMaterialProperties(MaterialPropertyOverrides());
}

// With an identity matrix a point at z = -5 has depth 5; points behind the camera come out
// negative and sort first within their subshader.
float ViewDepth(const Matrix4x4f& worldToCamera, const Vector3f& point)
{
    // The camera looks down its -z: the depth in front of it is -z.
    return -(worldToCamera.Get(2, 0) * point.x + worldToCamera.Get(2, 1) * point.y +
             worldToCamera.Get(2, 2) * point.z + worldToCamera.Get(2, 3));
}
}  // namespace replacementshaderrendering_detail

using namespace replacementshaderrendering_detail;

void RenderEntriesWithReplacementShader(const Matrix4x4f& worldToCamera, const CulledRendererEntry* entries,
                                        size_t count, Shader& replacement, const std::string& tagName)
{
    ReplacementRequest request;
    if (GetGfxDevice() == nullptr || !MakeRequest(replacement, tagName, request))
        return;
    std::vector<ReplacementDrawItem> items;
    items.reserve(count / 4);
    for (size_t i = 0; i < count; ++i)
    {
        const CulledRendererEntry& entry = entries[i];
        if (entry.renderer == nullptr)
            continue;
        // One depth for the whole renderer, taken at the centre of its bounds, so its slots tie
        // and are drawn in slot order within a subshader.
        const float depth = ViewDepth(worldToCamera, entry.worldBounds.center);
        for (int slot = 0; slot < entry.renderer->GetMaterialCount(); ++slot)
            AddItem(request, ResolveMaterial(*entry.renderer, slot), entry, slot, depth, items);
    }
    DrawItems(worldToCamera, replacement, items);
}

// Takes the materials and distances already stored in the items, so no slot is resolved here. Each
// item's entry must not be null, since it is dereferenced at once.
void RenderItemsWithReplacementShader(const Matrix4x4f& worldToCamera, const std::vector<RenderItem>& items,
                                      Shader& replacement, const std::string& tagName)
{
    ReplacementRequest request;
    if (GetGfxDevice() == nullptr || !MakeRequest(replacement, tagName, request))
        return;
    std::vector<ReplacementDrawItem> drawItems;
    drawItems.reserve(items.size() / 4);
    for (const RenderItem& item : items)
        AddItem(request, item.material, *item.entry, item.materialSlot, item.distance, drawItems);
    DrawItems(worldToCamera, replacement, drawItems);
}
