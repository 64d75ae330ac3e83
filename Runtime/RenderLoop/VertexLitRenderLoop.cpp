/*
 * Draws a camera's visible items with fixed-function vertex lighting, the opaque list first and
 * the transparent list second. For each list, items are turned into objects with a subshader and a
 * light set, their usable passes are collected and sorted, and the sorted passes are fed to a
 * batcher. Consecutive passes with equal state share one set-up, and custom renderables are
 * slotted in by queue. Passes refer to objects by index and draw states point into the objects'
 * light sets, so the object list must not change once drawing begins.
 */
#include "Runtime/RenderLoop/VertexLitRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Batching/RendererBatchQueue.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/CustomRenderableCursor.h"
#include "Runtime/RenderLoop/ForwardLightSet.h"
#include "Runtime/RenderLoop/LightmapSetup.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"

namespace vertexlitrenderloop_detail
{
// Compared with the option bits a pass requires; it is on when the current quality level has soft
// vegetation.
constexpr uint32_t kVertexLitSoftVegetationOption = 1u;
// A shader's default subshader per rendering path.
constexpr int kUnlightmappedPathIndex = 0;
constexpr int kLightmappedPathIndex = 1;

// One accepted item: its subshader, lightmap state and vertex lights.
struct VertexLitObject
{
    // Points into the item list owned by RenderVertexLitScene, which outlives the objects.
    const RenderItem* item = nullptr;
    Shader* shader = nullptr;
    // Negative means none; AcceptItem stores an object only with a subshader that was found.
    int subShader = -1;
    bool lightmapped = false;
    // Held by value and shared by the object's passes; draw states keep its address.
    ForwardLightSet lights;
};

// One pass of one accepted object.
struct VertexLitPass
{
    // Index into the object list.
    int object = 0;
    int pass = 0;
    // Marks the first accepted pass, which need not be pass 0: if pass 0 is unusable and pass 1 is
    // usable, pass 1 is the first.
    bool firstPass = false;
    // The object has more than one accepted pass: its draws never batch with neighbours.
    bool multiPass = false;
};

// Compared between consecutive draws: an equal state adds to the batch without setting up again.
struct VertexLitDrawState
{
    uint8_t rendererKind = 0;
    int transformType = 0;
    float inverseScale = 0.0f;
    float lodFade = 0.0f;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShader = -1;
    int pass = -1;
    // Null in a default state, which therefore never equals another one.
    const ForwardLightSet* lights = nullptr;
    int lightmapIndex = 0;
    Vector4f lightmapScaleOffset;
    // A cheap test made before the entries are compared. Equal hashes alone are not enough, as
    // blocks with different names could share one.
    uint32_t propertiesHash = 0;
    const CustomPropertyBlock* properties = nullptr;
};

// Lights must match position by position, so the same two lights in another order count as
// different. Two empty sets are equal; a null set equals nothing.
bool SameVertexLights(const ForwardLightSet* a, const ForwardLightSet* b)
{
    if (a == nullptr || b == nullptr || a->vertexCount != b->vertexCount)
        return false;
    for (int i = 0; i < a->vertexCount; ++i)
        if (a->GetVertexLights()[i]->light != b->GetVertexLights()[i]->light)
            return false;
    return true;
}

bool SameState(const VertexLitDrawState& a, const VertexLitDrawState& b)
{
    // Small differences in scale and fade are tolerated to keep batches together: fades of 0.50
    // and 0.55 match, 0.50 and 0.57 do not, since the limit is 0.0625. The lightmap scale and
    // offset must match bit for bit.
    return SameVertexLights(a.lights, b.lights) && a.rendererKind == b.rendererKind &&
           a.transformType == b.transformType && a.material == b.material && a.shader == b.shader &&
           a.subShader == b.subShader && a.pass == b.pass && a.lightmapIndex == b.lightmapIndex &&
           a.propertiesHash == b.propertiesHash && CustomPropertyBlock::SameEntries(a.properties, b.properties) &&
           std::fabs(a.inverseScale - b.inverseScale) < 1e-6f &&
           std::fabs(a.lodFade - b.lodFade) < 0.0625f &&
           std::memcmp(&a.lightmapScaleOffset, &b.lightmapScaleOffset, sizeof(Vector4f)) == 0;
}

// Values read once per scene and then only read by both lists. The pointers are not owned, and
// settings and lightmaps are handled as possibly null.
struct VertexLitContext
{
    const RenderView* view = nullptr;
    const CameraCullOutput* output = nullptr;
    uint32_t optionMask = 0;
    bool rgbmLightmaps = false;
    ColorRGBA ambient;
    const RenderSettings* settings = nullptr;
    const LightmapSettings* lightmaps = nullptr;
};

VertexLitContext MakeVertexLitContext(const RenderView& view, const CameraCullOutput& output)
{
    VertexLitContext context;
    context.view = &view;
    context.output = &output;
    // Without quality settings the mask stays 0, and passes that require an option are refused.
    if (QualitySettings* quality = GetQualitySettings())
        context.optionMask = quality->GetCurrent().softVegetation ? kVertexLitSoftVegetationOption : 0u;
    // The device's RGBM-lightmap flag counts with at least three texture units.
    const DeviceCaps& caps = GetDeviceCaps();
    context.rgbmLightmaps = caps.maxTextureUnits >= 3 && caps.renderLoopFlagB;
    context.settings = GetRenderSettings();
    context.ambient = context.settings != nullptr ? context.settings->GetAmbientLightInActiveSpace() : ColorRGBA(0, 0, 0, 0);
    context.lightmaps = GetLightmapSettings();
    return context;
}

void BuildVertexLights(const VertexLitContext& context, const RenderItem& item, bool lightmapped, ForwardLightSet& set)
{
    // Built once per object, before its passes are recorded, so a multi-pass object is lit by the
    // same lights in each pass.
    ForwardLightSetRequest request;
    request.entry = item.entry;
    request.lightmapped = lightmapped;
    request.vertexSubShader = true;
    request.ambient = context.ambient;
    BuildEntryLightSet(*context.view, *context.output, request, set);
}

// Appends the accepted object and its passes; false when the shader has no vertex-lit subshader
// for the object's lightmap state.
bool AcceptItem(const VertexLitContext& context, const RenderItem& item, std::vector<VertexLitObject>& objects,
                std::vector<VertexLitPass>& passes)
{
    Shader* shader = item.material->GetShader();
    Tintforge::IntShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return false;
    // An index alone is not enough: an entry without its texture makes the object unlightmapped,
    // and that decides both its subshader and its passes.
    const bool lightmapped = HasLightmapTexture(context.lightmaps, item.entry->renderer->GetLightmapIndex());
    const int subShader = runtime->pathSubShaders[lightmapped ? kLightmappedPathIndex : kUnlightmappedPathIndex];
    const Tintforge::SubShader* sub = subShader >= 0 ? runtime->FindSubShader(subShader) : nullptr;
    // Returns before anything is appended, so a refused item leaves both lists as they were.
    if (sub == nullptr)
        return false;
    // Collected first because each pass record must know whether the object has more than one.
    std::vector<int> accepted;
    for (int pass = 0; pass < sub->countedPasses; ++pass)
    {
        const Tintforge::Pass* data = sub->GetPass(pass);
        // The low 16 bits of the light mode word are the option bits the pass requires.
        if (IsVertexLitPassUsable(context.optionMask, data->GetLightModeWord() & 0xFFFFu, data->GetLightMode(),
                                  lightmapped, context.rgbmLightmaps))
            accepted.push_back(pass);
    }
    // Taken before the append, so it is the index of the new element.
    const int object = static_cast<int>(objects.size());
    objects.emplace_back();
    VertexLitObject& added = objects.back();
    added.item = &item;
    added.shader = shader;
    added.subShader = subShader;
    added.lightmapped = lightmapped;
    BuildVertexLights(context, item, lightmapped, added.lights);
    // Accepted passes 0 and 2 give two records, both multiPass, with pass 0 marked first. With no
    // accepted pass the object is stored but draws nothing.
    for (size_t i = 0; i < accepted.size(); ++i)
        passes.push_back(VertexLitPass{object, accepted[i], i == 0, accepted.size() > 1});
    return true;
}

// Three-way result: -1, 0 or 1. Zero means that neither is smaller and lets the sort go on to its
// next key.
int CompareKey(float a, float b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Queue; first passes first; lightmap; static batch; material; pass; then by distance (near first
// when opaque, far first when transparent, where distance goes before the pass keys).
void SortPasses(std::vector<VertexLitPass>& passes, const std::vector<VertexLitObject>& objects, bool opaque)
{
    // std::sort does not keep the order of equal elements, so the keys end with the item's own
    // order to give a fixed result.
    std::sort(passes.begin(), passes.end(), [&](const VertexLitPass& a, const VertexLitPass& b) {
        const RenderItem& x = *objects[static_cast<size_t>(a.object)].item;
        const RenderItem& y = *objects[static_cast<size_t>(b.object)].item;
        if (x.queue != y.queue)
            return x.queue < y.queue;
        if (!opaque)
        {
            // The arguments are swapped to put far items first: with x at 10 and y at 4,
            // CompareKey(4, 10) is -1 and x is drawn earlier.
            if (const int byDistance = CompareKey(y.distance, x.distance))
                return byDistance < 0;
        }
        // Within an opaque queue, the first passes of the objects are thus drawn before any later
        // pass.
        if (a.firstPass != b.firstPass)
            return a.firstPass;
        const int lightmapX = x.entry->renderer->GetLightmapIndex(), lightmapY = y.entry->renderer->GetLightmapIndex();
        if (lightmapX != lightmapY)
            return lightmapX < lightmapY;
        const int batchX = x.entry->renderer->GetStaticBatchMeshID(), batchY = y.entry->renderer->GetStaticBatchMeshID();
        if (batchX != batchY)
            return batchX < batchY;
        // Ordering by instance ID does not depend on where the materials lie in memory.
        if (x.material != y.material)
            return x.material->GetInstanceID() < y.material->GetInstanceID();
        if (a.pass != b.pass)
            return a.pass < b.pass;
        if (opaque)
        {
            if (const int byDistance = CompareKey(x.distance, y.distance))
                return byDistance < 0;
        }
        return x.order < y.order;
    });
}

Matrix4x4f VertexLitIdentity()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

void DrawPasses(const VertexLitContext& context, const std::vector<VertexLitObject>& objects,
                const std::vector<VertexLitPass>& passes, BatchRenderer& batcher, CustomRenderableCursor& renderables)
{
    // Not checked here: RenderVertexLitScene returns early when there is no device.
    GfxDevice& device = *GetGfxDevice();
    device.SetViewMatrix(context.view->worldToCamera);
    VertexLitDrawState previous;
    // Result of the latest set-up, kept for the draws that reuse it. If a set-up yields null,
    // draws are skipped until another set-up gives channels.
    const VertexChannelBinding* channels = nullptr;
    bool havePrevious = false;
    for (const VertexLitPass& entry : passes)
    {
        const VertexLitObject& object = objects[static_cast<size_t>(entry.object)];
        const RenderItem& item = *object.item;
        // A renderable draws with its own pass: the next item sets its own again.
        if (renderables.AdvanceTo(item.queue, batcher))
            havePrevious = false;
        const BaseRenderer& renderer = *item.entry->renderer;
        const bool staticBatched = renderer.GetStaticBatchMeshID() != 0;
        VertexLitDrawState state;
        state.rendererKind = renderer.GetRendererType();
        state.transformType = item.entry->transformType;
        state.inverseScale = item.entry->inverseScale;
        state.lodFade = item.entry->lodFade;
        state.material = item.material;
        state.shader = object.shader;
        state.subShader = object.subShader;
        state.pass = entry.pass;
        state.lights = &object.lights;
        state.lightmapIndex = renderer.GetLightmapIndex();
        // Statically batched renderers get the neutral scale 1, 1 and offset 0, 0, so differing
        // tiling values do not split their batch.
        state.lightmapScaleOffset = staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
        state.propertiesHash = renderer.GetCustomPropertiesHash();
        state.properties = renderer.GetCustomProperties();
        bool setUp = true;
        // An ordinary object with several passes is set up for each of them; statically batched
        // and single-pass ones may join the previous state.
        if (staticBatched || !entry.multiPass)
            setUp = !(havePrevious && SameState(state, previous));
        if (setUp)
        {
            // Draws already queued belong to the old state and must go out before it changes.
            batcher.Flush();
            // Updated only on a set-up, so comparisons are made with the state that opened the
            // batch. Fades of 0.50, 0.55 and 0.60 cannot creep along: the third differs from 0.50
            // by 0.10 and starts a new set-up.
            previous = state;
            havePrevious = true;
        }
        // The item's own matrix is handed to the batcher in Add, so the device gets the identity
        // here.
        device.SetWorldMatrix(VertexLitIdentity());
        if (context.settings != nullptr)
            context.settings->SetupAmbient();
        SetLODFadeAndInverseScale(device, item.entry->lodFade, item.entry->inverseScale);
        renderer.ApplyCustomProperties(device);
        if (setUp)
        {
            // Passing -1 keeps an index whose entry has no texture from being used.
            SetupLightmaps(device, context.lightmaps, object.lightmapped ? renderer.GetLightmapIndex() : -1,
                           state.lightmapScaleOffset, true);
            SetupVertexLights(device, object.lights.vertexCount, object.lights.GetVertexLights());
            // Comes after the lightmap and light values of this draw have been given to the
            // device.
            channels = item.material->SetPassWithShader(entry.pass, object.shader, object.subShader);
        }
        if (channels != nullptr)
            batcher.Add(item.entry->renderer, item.subsetIndex, *channels, item.entry->worldMatrix,
                        item.entry->transformType);
    }
    // Sends out the last batch, which no following set-up would flush.
    batcher.Flush();
    device.SetViewMatrix(context.view->worldToCamera);
    // Also reached when the list has no passes, so the cursor is finished even if the loop never
    // ran.
    renderables.Finish(batcher);
}

void RenderList(const VertexLitContext& context, const std::vector<RenderItem>& items, bool opaque,
                BatchRenderer& batcher)
{
    std::vector<VertexLitObject> objects;
    std::vector<VertexLitPass> passes;
    // Pointers into the light sets stay valid: no reallocation after this.
    objects.reserve(items.size());
    // Each item adds at most one object, so the reserved size is enough. Refused items need no
    // handling, hence the unused result.
    for (const RenderItem& item : items)
        AcceptItem(context, item, objects, passes);
    SortPasses(passes, objects, opaque);
    // The two lists split the queue range at kOpaquePassQueueEnd, so the opaque cursor stops where
    // the transparent one starts.
    CustomRenderableCursor renderables(*context.output, opaque ? 0 : kOpaquePassQueueEnd,
                                       opaque ? kOpaquePassQueueEnd : kTransparentPassQueueEnd, false);
    DrawPasses(context, objects, passes, batcher, renderables);
}
}  // namespace vertexlitrenderloop_detail

using namespace vertexlitrenderloop_detail;

// The decision is made in IsForwardPassUsable, so a change there affects both loops.
bool IsVertexLitPassUsable(uint32_t optionMask, uint32_t requiredMask, int passType, bool lightmapped,
                           bool rgbmLightmaps)
{
    // The forward loop draws vertex-lit subshaders by the same rule.
    return IsForwardPassUsable(optionMask, requiredMask, passType, lightmapped, rgbmLightmaps, true, false);
}

void RenderVertexLitScene(const RenderView& view, const CameraCullOutput& output, AfterOpaqueFunction afterOpaque,
                          void* userData)
{
    GfxDevice* device = GetGfxDevice();
    // Without a device, afterOpaque is not called either.
    if (device == nullptr)
        return;
    // Both lists must live until drawing ends, because the objects keep pointers to their
    // elements.
    std::vector<RenderItem> opaque, transparent;
    BuildRenderItems(view, output, opaque, transparent);
    const VertexLitContext context = MakeVertexLitContext(view, output);
    BatchRenderer batcher;
    RenderList(context, opaque, true, batcher);
    // Runs even when there are no opaque items; the opaque passes have been flushed by then.
    if (afterOpaque != nullptr)
        afterOpaque(userData);
    RenderList(context, transparent, false, batcher);
    // The draws changed inverse scale and property overrides item by item; neutral values are put
    // back so later drawing does not inherit those of the last item.
    device->SetViewMatrix(view.worldToCamera);
    device->SetInverseScale(1.0f);
    device->SetMaterialProperties(MaterialPropertyOverrides());
}
