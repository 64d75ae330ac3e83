#include "Runtime/RenderLoop/ForwardRenderLoop.h"

// Drawing the sorted item lists: each item with the passes of its subshader, lit, shadowed and
// batched, a pass set up again only when its state changes.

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
// A pass that names "SOFTVEGETATION" among its required options draws only with soft vegetation on.
constexpr uint32_t kSoftVegetationOption = 1u;
// A shader's default subshader per rendering path.
constexpr int kVertexLitPathIndex = 0;
constexpr int kVertexLitLightmappedPathIndex = 1;
constexpr int kForwardPathIndex = 2;

// The draw state compared between consecutive passes: an equal one draws without setting the pass up again.
struct PassState
{
    Material* material = nullptr;
    int subShader = -1;
    int pass = -1;
    int passType = -1;
    const ForwardLightSet* lights = nullptr;
    // The renderer's own property values: another block needs the pass set up again when the pass
    // reads any of either block's properties.
    uint32_t propertiesHash = 0;
    const CustomPropertyBlock* properties = nullptr;
    // Drawn with the main light's shadow map.
    bool shadowed = false;
    const VertexChannelBinding* channels = nullptr;
    // The renderer's lightmap and its placement ((1, 1, 0, 0) for a statically batched renderer).
    int lightmapIndex = -1;
    Vector4f lightmapScaleOffset;
    // The per-object values the draws queued with this state take when the batch is drawn.
    float inverseScale = 0.0f;
    float lodFade = 0.0f;
};

// Draws queued together take the device's per-object values of the moment the batch is drawn: an
// object shares them only when its own are this close.
bool SameObjectValues(const PassState& held, const CulledRendererEntry& entry)
{
    return std::fabs(held.inverseScale - entry.inverseScale) < 1e-6f && std::fabs(held.lodFade - entry.lodFade) < 0.0625f;
}

bool SameLightSet(const ForwardLightSet& a, const ForwardLightSet& b)
{
    return a.mainLight == b.mainLight && a.additiveCount == b.additiveCount && a.vertexCount == b.vertexCount &&
           a.additiveFade == b.additiveFade && a.vertexFade == b.vertexFade && a.lights == b.lights &&
           std::memcmp(a.sh, b.sh, sizeof a.sh) == 0;
}

// Whether setting the pass up would look up any of the block's properties.
bool PassReadsAnyOf(const Tintforge::Pass& pass, const CustomPropertyBlock* block)
{
    if (block == nullptr)
        return false;
    const CustomPropertyEntry* entries = block->GetEntries();
    for (int i = 0; i < block->GetEntryCount(); ++i)
        if (pass.referencedPropertyIDs.Contains(entries[i].property.index))
            return true;
    return false;
}

// Equal states set the pass up alike. Blocks that differ still give the same set-up when the pass
// reads none of their properties: every value it looks up is then its material's.
bool SamePassState(const PassState& a, const PassState& b, const Tintforge::Pass& pass)
{
    // Shared light sets and equal blocks (null for most renderers) are told apart without a call.
    return a.material == b.material && a.subShader == b.subShader && a.pass == b.pass && a.passType == b.passType &&
           a.shadowed == b.shadowed && a.lightmapIndex == b.lightmapIndex &&
           std::fabs(a.inverseScale - b.inverseScale) < 1e-6f && std::fabs(a.lodFade - b.lodFade) < 0.0625f &&
           std::memcmp(&a.lightmapScaleOffset, &b.lightmapScaleOffset, sizeof(Vector4f)) == 0 && a.lights != nullptr &&
           b.lights != nullptr && (a.lights == b.lights || SameLightSet(*a.lights, *b.lights)) &&
           ((a.propertiesHash == b.propertiesHash &&
             (a.properties == b.properties || CustomPropertyBlock::SameEntries(a.properties, b.properties))) ||
            (!PassReadsAnyOf(pass, a.properties) && !PassReadsAnyOf(pass, b.properties)));
}

// The subshader an item draws with: the shader's forward one, else its vertex-lit one for the
// object's lightmap state.
struct ResolvedItem
{
    Shader* shader = nullptr;
    Tintforge::SubShader* sub = nullptr;
    int subShader = -1;
    bool lightmapped = false;
    bool vertexSubShader = false;
};

// What the loop's own calls left on the device and learnt of shaders since anything else last
// drew (a custom renderable, the after-opaque step).
struct LoopMemory
{
    // The light count is 0 and the spherical harmonics hold nothing.
    bool deviceUnlit = false;
    // The last item resolved (no subshader: none yet). Shaders are not changed while the loop's items draw.
    ResolvedItem lastResolved;
    // The last item, when its subshader's one pass was queued with the state the loop holds as the
    // previous one, and that pass.
    const RenderItem* queuedOnePass = nullptr;
    const Tintforge::Pass* queuedPass = nullptr;
};

// What the loop reads once per call.
struct ForwardContext
{
    const RenderView* view = nullptr;
    const CameraCullOutput* output = nullptr;
    uint32_t optionMask = 0;
    int pixelLightCount = 4;
    bool dualLightmaps = false;
    const LightmapSettings* lightmaps = nullptr;
    ColorRGBA ambient;
    const RenderSettings* settings = nullptr;
    // The opaque items' shadows; null for the transparent items and without shadows.
    const ForwardShadows* shadows = nullptr;
    // The scissor when the pass list began, put back after each additive light's own.
    bool scissorEnabled = false;
    int scissor[4] = {0, 0, 0, 0};
    // Looked up once per call rather than per item.
    int lodFadeKeyword = 0;
    // No light is active and the scene has no probes: an object's light set is the ambient alone
    // (none at all for vertex-lit subshaders), whatever the object, so each is built once per call
    // (index 1: vertex-lit) and shared.
    bool ambientOnly = false;
    ForwardLightSet* ambientSets = nullptr;
    bool* ambientSetsBuilt = nullptr;
    LoopMemory* memory = nullptr;
};

void SaveScissor(GfxDevice& device, ForwardContext& context)
{
    context.scissorEnabled = device.IsScissorEnabled();
    device.GetScissorRect(context.scissor);
}

ForwardContext MakeContext(const RenderView& view, const CameraCullOutput& output)
{
    ForwardContext context;
    context.view = &view;
    context.output = &output;
    if (QualitySettings* quality = GetQualitySettings())
    {
        context.optionMask = quality->GetCurrent().softVegetation ? kSoftVegetationOption : 0u;
        context.pixelLightCount = quality->GetCurrent().pixelLightCount;
    }
    context.lightmaps = GetLightmapSettings();
    if (context.lightmaps != nullptr)
        context.dualLightmaps = context.lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    context.settings = GetRenderSettings();
    context.ambient = context.settings != nullptr ? context.settings->GetAmbientLightInActiveSpace() : ColorRGBA(0, 0, 0, 0);
    context.lodFadeKeyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
    const LightProbes* probes = GetSceneLightProbes();
    context.ambientOnly = (view.activeLights == nullptr || view.activeLights->lights.empty()) &&
                          (probes == nullptr || probes->positions.empty());
    return context;
}

void BuildItemLights(const ForwardContext& context, const RenderItem& item, bool lightmapped, bool vertexSubShader,
                     bool noPixelLights, ForwardLightSet& set)
{
    ForwardLightSetRequest request;
    request.entry = item.entry;
    request.lightmapped = lightmapped;
    request.dualLightmaps = context.dualLightmaps;
    request.vertexSubShader = vertexSubShader;
    request.pixelLightCount = context.pixelLightCount;
    request.noPixelLights = noPixelLights;
    request.ambient = context.ambient;
    BuildEntryLightSet(*context.view, *context.output, request, set);
}

void QueueWithPass(BatchRenderer& batcher, const RenderItem& item, const VertexChannelBinding& channels)
{
    const CulledRendererEntry& entry = *item.entry;
    batcher.Add(entry.renderer, item.subsetIndex, channels, entry.worldMatrix, entry.transformType);
}

void DrawWithPass(const RenderItem& item, const VertexChannelBinding& channels)
{
    GfxDevice& device = *GetGfxDevice();
    const CulledRendererEntry& entry = *item.entry;
    device.SetWorldMatrixAndType(entry.worldMatrix, entry.transformType);
    entry.renderer->Render(item.subsetIndex, channels);
}

Matrix4x4f Identity()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

// The lights and lightmaps of a pass that is not additive; vertex passes also take the lightmap's
// placement as a texture matrix for their fixed-function stages.
void SetupPassLights(GfxDevice& device, const ForwardContext& context, const PassState& state)
{
    static const float kNoSH[9][3] = {};
    const ForwardLightSet& lights = *state.lights;
    bool lightmapMatrix = false;
    bool& unlit = context.memory->deviceUnlit;
    switch (state.passType)
    {
        case Tintforge::kLightModeForwardBase:
            device.SetWorldMatrix(Identity());
            SetupForwardBaseLights(device, lights);
            unlit = false;
            break;
        case Tintforge::kLightModeVertex:
        case Tintforge::kLightModeVertexLM:
        case Tintforge::kLightModeVertexLMRGBM:
            device.SetWorldMatrix(Identity());
            SetupVertexLights(device, lights.vertexCount, lights.GetVertexLights());
            unlit = false;
            lightmapMatrix = true;
            break;
        default:
            // Unlit passes in a row find the device without lights already.
            if (!unlit)
            {
                device.SetLightCount(0);
                SetSHConstants(device, kNoSH);
                unlit = true;
            }
    }
    SetupLightmaps(device, context.lightmaps, state.lightmapIndex, state.lightmapScaleOffset, lightmapMatrix);
}

bool ResolveItem(const ForwardContext& context, const RenderItem& item, ResolvedItem& out)
{
    const bool lightmapped = item.entry->renderer->GetLightmapIndex() < 254;
    ResolvedItem& last = context.memory->lastResolved;
    if (last.sub != nullptr && last.shader == item.shader && last.lightmapped == lightmapped)
    {
        out = last;
        return true;
    }
    out.shader = item.shader;
    Tintforge::IntShader* runtime = out.shader != nullptr ? out.shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return false;
    out.lightmapped = lightmapped;
    out.subShader = runtime->pathSubShaders[kForwardPathIndex];
    out.vertexSubShader = out.subShader == -1;
    if (out.vertexSubShader)
        out.subShader = runtime->pathSubShaders[out.lightmapped ? kVertexLitLightmappedPathIndex : kVertexLitPathIndex];
    out.sub = runtime->FindSubShader(out.subShader);
    if (out.sub == nullptr)
        return false;
    last = out;
    return true;
}

// The item's light set, when it has a subshader: built into lights, or one shared by every object.
const ForwardLightSet* ResolveItemLights(const ForwardContext& context, const RenderItem& item, ResolvedItem& resolved,
                                         ForwardLightSet& lights)
{
    if (!ResolveItem(context, item, resolved))
        return nullptr;
    const bool noPixelLights = !resolved.vertexSubShader && !resolved.sub->hasForwardAdd;
    if (!context.ambientOnly)
    {
        BuildItemLights(context, item, resolved.lightmapped, resolved.vertexSubShader, noPixelLights, lights);
        return &lights;
    }
    const int shared = resolved.vertexSubShader ? 1 : 0;
    ForwardLightSet& set = context.ambientSets[shared];
    if (!context.ambientSetsBuilt[shared])
    {
        BuildItemLights(context, item, resolved.lightmapped, resolved.vertexSubShader, noPixelLights, set);
        context.ambientSetsBuilt[shared] = true;
    }
    return &set;
}

// Whether the item takes shadows: the loop draws shadows, and the renderer receives them within range.
bool ReceivesShadows(const ForwardShadows* shadows, const RenderItem& item)
{
    return shadows != nullptr && shadows->IsRequested() && item.entry->renderer->GetReceiveShadows() &&
           IsShadowReceiverInRange(shadows->cull, item.entry->worldBounds);
}

// The receivers of the opaque items decide which lights render shadow maps and over what bounds.
void CollectShadowReceivers(const ForwardContext& context, const std::vector<RenderItem>& items,
                            ForwardShadows& shadows)
{
    ForwardLightSet buffer;
    for (const RenderItem& item : items)
    {
        if (!IsShadowReceiverInRange(shadows.cull, item.entry->worldBounds))
            continue;
        shadows.receivers.push_back(&item);
        if (!item.entry->renderer->GetReceiveShadows())
            continue;
        ResolvedItem resolved;
        const ForwardLightSet* lights = ResolveItemLights(context, item, resolved, buffer);
        if (lights == nullptr)
            continue;
        AddShadowReceiver(shadows, item.entry->worldBounds, lights->mainLight, lights->lights.data(),
                          lights->additiveCount, resolved.sub->forwardAddShadows,
                          context.view->worldToCamera);
    }
}

// Sorted items reach their culling entries and renderers in no order of memory: each is fetched a
// few items ahead, the entry first since the renderer is found through it.
constexpr size_t kEntryLookAhead = 8;
constexpr size_t kRendererLookAhead = 4;
constexpr size_t kBlockLookAhead = 2;

void PrefetchLines(const void* object, size_t size)
{
    const char* bytes = static_cast<const char*>(object);
    for (size_t at = 0; at < size; at += 64)
        __builtin_prefetch(bytes + at);
}

// Each sprite carries its own block, compared and handed over as the item is drawn: the block is
// fetched two items ahead and its entries and values one item ahead, so that the loop does not wait
// on the three one after another. Returns the block fetched, whose contents come next.
const CustomPropertyBlock* PrefetchBlocks(const CustomPropertyBlock* previousAhead, const RenderItem* ahead)
{
    if (previousAhead != nullptr)
    {
        __builtin_prefetch(previousAhead->GetEntries());
        __builtin_prefetch(previousAhead->GetValues());
    }
    if (ahead == nullptr)
        return nullptr;
    const CustomPropertyBlock* block = ahead->entry->renderer->GetCustomProperties();
    if (block != nullptr)
        __builtin_prefetch(block);
    return block;
}

// The per-object values of an item's draws, set before it is queued. Inlined: it runs for every item,
// and its keyword switch is a few instructions once inlined.
__attribute__((always_inline)) inline void ApplyObjectValues(GfxDevice& device, const ForwardContext& context,
                                                             const RenderItem& item)
{
    SetLODFadeAndInverseScale(device, item.entry->lodFade, item.entry->inverseScale, context.lodFadeKeyword);
    if (context.settings != nullptr)
        context.settings->SetupAmbient();
    item.entry->renderer->ApplyCustomProperties(device);
}

// How an item follows the one that queued its one pass with the state the loop holds as the previous one.
enum class Follows
{
    // It sets up another pass state.
    kNot,
    // It sets up that state with the same block (or none).
    kWithSameBlock,
    // It sets up that state with another block, one the pass reads nothing of, like that of the previous.
    kWithOtherBlock,
};

// Whether the item would set up exactly the pass state the previous one queued its one pass with:
// the same material and shader, lightmap state and placement, a block that sets the pass up alike,
// and the light set every object shares without lights (and so without shadows a pass could receive).
// Inlined into the loop: it is asked for nearly every item.
__attribute__((always_inline)) inline Follows FollowsWithSamePass(const ForwardContext& context, const RenderItem& last,
                                                                  const RenderItem& item, const PassState& previous)
{
    if (!context.ambientOnly || item.material != last.material || item.shader != last.shader ||
        !SameObjectValues(previous, *item.entry))
        return Follows::kNot;
    const BaseRenderer& a = *last.entry->renderer;
    const BaseRenderer& b = *item.entry->renderer;
    if (a.GetLightmapIndex() != b.GetLightmapIndex())
        return Follows::kNot;
    const bool aBatched = a.GetStaticBatchMeshID() != 0, bBatched = b.GetStaticBatchMeshID() != 0;
    if (aBatched != bBatched ||
        (!aBatched && std::memcmp(&a.GetLightmapTilingOffset(), &b.GetLightmapTilingOffset(), sizeof(Vector4f)) != 0))
        return Follows::kNot;
    // The blocks are told apart as the pass state comparison does: a sprite after a mesh carries a
    // block of its own, which a pass that reads none of its properties draws without a set-up.
    const CustomPropertyBlock* held = previous.properties;
    const CustomPropertyBlock* own = b.GetCustomProperties();
    if (b.GetCustomPropertiesHash() == previous.propertiesHash &&
        (own == held || CustomPropertyBlock::SameEntries(own, held)))
        return Follows::kWithSameBlock;
    const Tintforge::Pass& pass = *context.memory->queuedPass;
    return !PassReadsAnyOf(pass, own) && !PassReadsAnyOf(pass, held) ? Follows::kWithOtherBlock : Follows::kNot;
}

// Queues the item with the pass its predecessor queued its one pass with, when it would set up just
// that state: what DrawItem comes to for such an item. Kept apart, and inlined into the loop, so
// that most items never enter DrawItem.
__attribute__((always_inline)) inline bool QueueWithPreviousPass(const ForwardContext& context, const RenderItem& item,
                                                               PassState& previous, BatchRenderer& batcher)
{
    const RenderItem*& queuedOnePass = context.memory->queuedOnePass;
    if (queuedOnePass == nullptr || previous.channels == nullptr)
        return false;
    const Follows follows = FollowsWithSamePass(context, *queuedOnePass, item, previous);
    if (follows == Follows::kNot)
        return false;
    const BaseRenderer& renderer = *item.entry->renderer;
    if (follows == Follows::kWithOtherBlock)
    {
        // Queued draws take the device's per-object values when they are drawn.
        if (renderer.GetCustomPropertiesHash() != previous.propertiesHash)
            batcher.Flush();
        previous.propertiesHash = renderer.GetCustomPropertiesHash();
    }
    ApplyObjectValues(*GetGfxDevice(), context, item);
    if (context.view->noBatching && renderer.GetStaticBatchMeshID() == 0)
        batcher.Flush();
    previous.properties = renderer.GetCustomProperties();
    QueueWithPass(batcher, item, *previous.channels);
    queuedOnePass = &item;
    return true;
}

// Draws an item that QueueWithPreviousPass did not queue. False when the item has no subshader to
// draw with (its light set was not built into buffer).
bool DrawItem(const ForwardContext& context, const RenderItem& item, PassState& previous, ForwardLightSet& buffer,
              BatchRenderer& batcher)
{
    GfxDevice& device = *GetGfxDevice();
    const RenderItem*& queuedOnePass = context.memory->queuedOnePass;
    queuedOnePass = nullptr;
    ResolvedItem resolved;
    const ForwardLightSet* set = ResolveItemLights(context, item, resolved, buffer);
    if (set == nullptr)
        return false;
    const ForwardLightSet& lights = *set;
    Shader* shader = resolved.shader;
    Tintforge::SubShader* sub = resolved.sub;
    const int subShader = resolved.subShader;
    const bool lightmapped = resolved.lightmapped;
    const bool vertexSubShader = resolved.vertexSubShader;
    const ForwardShadows* shadows = context.shadows;
    const bool receives = ReceivesShadows(shadows, item);
    const ShadowLightRecord* mainShadow =
        receives && shadows->main.light != nullptr && lights.mainLight == shadows->main.light ? &shadows->main : nullptr;
    const BaseRenderer& renderer = *item.entry->renderer;
    // Queued draws take the device's per-object values when they are drawn: they are drawn before
    // this item's replace them.
    if (renderer.GetCustomPropertiesHash() != previous.propertiesHash || !SameObjectValues(previous, *item.entry))
        batcher.Flush();
    ApplyObjectValues(device, context, item);
    int queued = 0;
    for (int pass = 0; pass < sub->countedPasses; ++pass)
    {
        const Tintforge::Pass* passData = sub->GetPass(pass);
        const int passType = passData->GetLightMode();
        if (!IsForwardPassUsable(context.optionMask, passData->GetLightModeWord() & 0xFFFFu, passType, lightmapped,
                                 false, vertexSubShader, lights.additiveCount > 0))
            continue;
        if (passType == Tintforge::kLightModeForwardAdd)
        {
            // One pass per additive light, never batched nor shared with the next draw.
            batcher.Flush();
            previous = PassState();
            context.memory->deviceUnlit = false;
            for (int k = 0; k < lights.additiveCount; ++k)
            {
                const float fade = k == lights.additiveCount - 1 ? lights.additiveFade : 1.0f;
                const ActiveLight* light = lights.lights[static_cast<size_t>(k)];
                SetupForwardAddLight(device, *light, fade);
                const bool scissored = light->type != kLightDirectional;
                if (scissored)
                    SetLightScissorRect(light->screenRect, context.view->cameraRect, false, device);
                const ShadowLightRecord* record = receives ? shadows->FindLocal(light) : nullptr;
                if (record != nullptr && record->texture != nullptr)
                    SetupShadowReceiver(device, *shadows, *record);
                if (const VertexChannelBinding* channels = item.material->SetPassWithShader(pass, shader, subShader))
                    DrawWithPass(item, *channels);
                if (record != nullptr && record->texture != nullptr)
                    SetShadowsOffKeywords();
                if (scissored)
                    RestoreScissor(context.scissorEnabled, context.scissor, device);
            }
            continue;
        }
        PassState state{item.material,
                        subShader,
                        pass,
                        passType,
                        &lights,
                        renderer.GetCustomPropertiesHash(),
                        renderer.GetCustomProperties(),
                        mainShadow != nullptr,
                        nullptr};
        state.lightmapIndex = renderer.GetLightmapIndexInt();
        state.lightmapScaleOffset =
            renderer.GetStaticBatchMeshID() != 0 ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
        state.inverseScale = item.entry->inverseScale;
        state.lodFade = item.entry->lodFade;
        if (previous.channels != nullptr && SamePassState(state, previous, *passData))
        {
            if (context.view->noBatching && renderer.GetStaticBatchMeshID() == 0)
                batcher.Flush();
            // The next item compares its block with this one's, which its draws are queued with.
            previous.propertiesHash = state.propertiesHash;
            previous.properties = state.properties;
            QueueWithPass(batcher, item, *previous.channels);
            ++queued;
            continue;
        }
        batcher.Flush();
        SetupPassLights(device, context, state);
        const bool shadowed = passType == Tintforge::kLightModeForwardBase && mainShadow != nullptr;
        if (shadowed)
            SetupShadowReceiver(device, *shadows, *mainShadow,
                                shadows->screenSpace && mainShadow->light->light->type == kLightDirectional);
        state.channels = item.material->SetPassWithShader(pass, shader, subShader);
        if (shadowed)
            SetShadowsOffKeywords();
        previous = state;
        if (state.channels != nullptr)
        {
            QueueWithPass(batcher, item, *state.channels);
            ++queued;
        }
    }
    if (sub->countedPasses == 1 && queued == 1)
    {
        queuedOnePass = &item;
        context.memory->queuedPass = sub->GetPass(0);
    }
    return true;
}
}  // namespace forwardrenderloop_detail

using namespace forwardrenderloop_detail;

RenderView GetRenderView(Camera& camera)
{
    RenderView view;
    view.position = camera.GetPosition();
    view.worldToCamera = camera.GetWorldToCameraMatrix();
    const int mode = camera.GetTransparencySortMode();
    view.sortByViewDepth = mode == 2 || (mode == 0 && camera.GetOrthographic());
    view.cameraRect = camera.GetRenderRect();
    return view;
}

void BuildEntryLightSet(const RenderView& view, const CameraCullOutput& output, ForwardLightSetRequest& request,
                        ForwardLightSet& out)
{
    static const ActiveLightList kNoLights;
    const ActiveLightList* lights = view.activeLights;
    const ObjectLightLists* lists = view.objectLights;
    const size_t index = static_cast<size_t>(request.entry - output.visibleEntries.data());
    if (lights != nullptr && lists != nullptr && index + 1 < lists->offsets.size())
    {
        const int32_t begin = lists->offsets[index];
        request.lightIndices = lists->indices.data() + begin;
        request.lightCount = lists->offsets[index + 1] - begin;
    }
    float probeSH[27];
    if (InterpolateEntryProbes(*request.entry, probeSH))
        request.probeSH = probeSH;
    BuildForwardLightSet(lights != nullptr ? *lights : kNoLights, request, out);
    request.probeSH = nullptr;
}

bool InterpolateEntryProbes(const CulledRendererEntry& entry, float out[27])
{
    const LightProbes* probes = GetSceneLightProbes();
    if (probes == nullptr || probes->positions.empty() || entry.renderer == nullptr ||
        entry.renderer->GetRendererType() == kRendererTypeIntermediate)
        return false;
    Renderer* renderer = dynamic_cast<Renderer*>(entry.renderer);
    if (renderer == nullptr || !renderer->GetUseLightProbes())
        return false;
    int hint = -1;
    float weights[4], t = 0.0f;
    InterpolateLightProbes(probes, renderer->GetLightProbePosition(entry.worldBounds.center),
                           &renderer->GetLastLightProbeCell(), out, hint, weights, t);
    return true;
}

void SetLODFadeAndInverseScale(GfxDevice& device, float lodFade, float inverseScale)
{
    // Not a built-in keyword: its index is handed out again when the engine starts again.
    SetLODFadeAndInverseScale(device, lodFade, inverseScale, GetShaderKeywordIndex("ENABLE_LOD_FADE"));
}

void SetLODFadeAndInverseScale(GfxDevice& device, float lodFade, float inverseScale, int lodFadeKeyword)
{
    // The built-in value carries the fade as well, so the device's scale-only setter is not needed.
    device.GetBuiltinParamValues().SetInverseScale(Vector4f(0.0f, 0.0f, lodFade, inverseScale));
    if (lodFade != 0.999f)
        GetGlobalShaderKeywords().Enable(lodFadeKeyword);
    else
        GetGlobalShaderKeywords().Disable(lodFadeKeyword);
}

bool IsForwardPassUsable(uint32_t optionMask, uint32_t requiredMask, int passType, bool lightmapped, bool rgbmLightmaps,
                         bool vertexSubShader, bool hasAdditiveLights)
{
    if ((requiredMask & optionMask) != requiredMask)
        return false;
    if (vertexSubShader)
    {
        switch (passType)
        {
            case Tintforge::kLightModeAlways: return true;
            case Tintforge::kLightModeVertex: return !lightmapped;
            case Tintforge::kLightModeVertexLM: return lightmapped && !rgbmLightmaps;
            case Tintforge::kLightModeVertexLMRGBM: return lightmapped && rgbmLightmaps;
            default: return false;
        }
    }
    switch (passType)
    {
        case Tintforge::kLightModeAlways:
        case Tintforge::kLightModeForwardBase: return true;
        case Tintforge::kLightModeForwardAdd: return hasAdditiveLights;
        default: return false;
    }
}

namespace forwardrenderloop_detail
{
// Sorts and draws the lists; keys, when given, were made with the lists as they were built.
void RenderItemLists(const RenderView& view, const CameraCullOutput& output, std::vector<RenderItem>& opaque,
                     std::vector<RenderItem>& transparent, ItemKeyLists* keys, AfterOpaqueFunction afterOpaque,
                     void* userData)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (keys != nullptr)
    {
        // Built lists are in culling order.
        SortByMadeKeys(opaque, keys->opaque.data(), true, 0);
        SortByMadeKeys(transparent, keys->transparent.data(), true, 1);
    }
    else
    {
        SortOpaqueItems(opaque);
        SortTransparentItems(transparent);
    }
    ForwardContext context = MakeContext(view, output);
    ForwardLightSet ambientSets[2];
    bool ambientSetsBuilt[2] = {false, false};
    context.ambientSets = ambientSets;
    context.ambientSetsBuilt = ambientSetsBuilt;
    LoopMemory memory;
    context.memory = &memory;
    SaveScissor(*device, context);
    if (view.shadows != nullptr)
    {
        CollectShadowReceivers(context, opaque, *view.shadows);
        const bool requested = view.shadows->IsRequested();
        RenderForwardShadowMaps(*view.shadows, output.sceneCullParameters);
        if (requested && view.rebindTarget != nullptr)
            view.rebindTarget(view.rebindData);
        context.shadows = view.shadows;
        memory = LoopMemory();
    }
    // Two light sets in turn: the previous draw's stays intact for the state comparison.
    ForwardLightSet lightSets[2];
    int current = 0;
    PassState previous;
    BatchRenderer batcher;
    if (view.opaqueKeepsTarget)
        device->KeepTargetContents();
    for (const std::vector<RenderItem>* list : {&opaque, &transparent})
    {
        const bool opaquePass = list == &opaque;
        if (!opaquePass)
        {
            batcher.Flush();
            context.shadows = nullptr;
            if (afterOpaque != nullptr)
                afterOpaque(userData);
            SaveScissor(*device, context);
            previous = PassState();
            memory = LoopMemory();
            if (view.transparentPass)
                device->KeepTargetContents();
        }
        CustomRenderableCursor renderables(output, opaquePass ? 0 : kOpaquePassQueueEnd,
                                           opaquePass ? kOpaquePassQueueEnd : kTransparentPassQueueEnd,
                                           !(opaquePass ? view.opaquePass : view.transparentPass));
        // Drawing leaves the lists as they are: their items are read without going through the list again.
        const RenderItem* items = list->data();
        const size_t count = list->size();
        const CustomPropertyBlock* blockAhead = nullptr;
        for (size_t i = 0; i < count; ++i)
        {
            const RenderItem& item = items[i];
            if (i + kEntryLookAhead < count)
                PrefetchLines(items[i + kEntryLookAhead].entry, sizeof(CulledRendererEntry));
            if (i + kRendererLookAhead < count)
                PrefetchLines(items[i + kRendererLookAhead].entry->renderer, sizeof(BaseRenderer));
            blockAhead = PrefetchBlocks(blockAhead, i + kBlockLookAhead < count ? &items[i + kBlockLookAhead] : nullptr);
            // A renderable draws with its own pass: the next item sets its own again.
            if (renderables.AdvanceTo(item.queue, batcher))
            {
                previous = PassState();
                memory = LoopMemory();
            }
            if (QueueWithPreviousPass(context, item, previous, batcher))
                continue;
            if (DrawItem(context, item, previous, lightSets[current], batcher))
                current ^= 1;
        }
        if (renderables.Finish(batcher))
            previous = PassState();
    }
    batcher.Flush();
    device->SetInverseScale(1.0f);
    // The last renderer's own values end with its draws.
    device->SetMaterialProperties(MaterialPropertyOverrides());
}
}  // namespace forwardrenderloop_detail
