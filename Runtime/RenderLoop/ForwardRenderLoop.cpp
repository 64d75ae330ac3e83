#include "Runtime/RenderLoop/ForwardRenderLoop.h"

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

namespace forwardrenderloop_detail
{
// Queues up to this one are drawn in the opaque pass.
constexpr int kLastOpaqueQueue = 2500;
// A pass that names "SOFTVEGETATION" among its required options draws only with soft vegetation on.
constexpr uint32_t kSoftVegetationOption = 1u;
// A shader's default subshader per rendering path.
constexpr int kVertexLitPathIndex = 0;
constexpr int kVertexLitLightmappedPathIndex = 1;
constexpr int kForwardPathIndex = 2;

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

namespace forwardrenderloop_detail
{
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

// What the sorts compare, read once per item and packed into words that compare as unsigned
// integers in key order: reading it through the renderer and the material's shader reference on
// every comparison cost more than the draws themselves, and a chain of field comparisons cost
// about as much again.
struct ItemSortKey
{
    uint64_t words[5] = {};
    uint32_t index = 0;
};

bool KeyLess(const ItemSortKey& a, const ItemSortKey& b)
{
    for (int i = 0; i < 5; ++i)
        if (a.words[i] != b.words[i])
            return a.words[i] < b.words[i];
    return false;
}

// Signed values in ascending order as unsigned ones.
uint32_t Ascending(int32_t value)
{
    return static_cast<uint32_t>(value) ^ 0x80000000u;
}

uint16_t Ascending16(int value)
{
    return static_cast<uint16_t>(static_cast<uint16_t>(value) ^ 0x8000u);
}

// A float's order as an unsigned value; both zeros compare equal, as floats do.
uint32_t AscendingFloat(float value)
{
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

uint64_t Pack(uint32_t high, uint32_t low)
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
float KeyDistance(const RenderItem& item, float nanDistance)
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

// A key cut down to the bits that differ between the items of one list, with the item's place.
struct PackedSortKey
{
    uint64_t bits = 0;
    uint32_t index = 0;
};

// The bits of each half of a key word that vary across a list form one run from its lowest to its
// highest varying bit; the bits outside it are the same in every key. The runs of all halves side by
// side, in key order, order the keys as the whole words do. Their widths, or false when they need
// more than 64 bits.
constexpr int kKeyHalves = 10;

// Where a varying run sits in its key word and how wide it is.
struct KeyRun
{
    int word = 0;
    int shift = 0;
    int width = 0;
    uint64_t mask = 0;
};

// The runs of the bits set in varying, the bits in which some key differs from the first.
bool VaryingRuns(const uint64_t varying[5], KeyRun runs[kKeyHalves], int& runCount, int& total)
{
    total = 0;
    runCount = 0;
    for (int half = 0; half < kKeyHalves; ++half)
    {
        const int halfShift = half % 2 == 0 ? 32 : 0;
        const uint32_t bits = static_cast<uint32_t>(varying[half / 2] >> halfShift);
        if (bits == 0)
            continue;
        KeyRun& run = runs[runCount++];
        const int low = __builtin_ctz(bits);
        run.word = half / 2;
        run.shift = halfShift + low;
        run.width = 32 - __builtin_clz(bits) - low;
        run.mask = (uint64_t(1) << run.width) - 1;
        total += run.width;
    }
    return total <= 64;
}

// What the sorts reuse from frame to frame; sorting calls nothing that could sort again. The
// arrays only grow, so that a list never pays for clearing what it then writes.
struct SortScratch
{
    std::vector<ItemSortKey> keys;
    std::vector<PackedSortKey> packed, buffer;
    // One per sort, each left holding the list that sort swapped out.
    std::vector<RenderItem> sorted[2];
};

SortScratch& GetSortScratch()
{
    thread_local SortScratch scratch;
    return scratch;
}

template <typename T>
T* AtLeast(std::vector<T>& array, size_t count)
{
    if (array.size() < count)
        array.resize(count);
    return array.data();
}

// Byte d of a key's bits, read as a byte of memory rather than shifted out of the word.
uint8_t KeyByte(const PackedSortKey& key, int d)
{
    if constexpr (std::endian::native == std::endian::little)
        return reinterpret_cast<const uint8_t*>(&key.bits)[d];
    else
        return static_cast<uint8_t>(key.bits >> (8 * d));
}

// The histograms of the keys' first Digits bytes, in one pass over the keys. Digits is a
// compile-time count, so that a key's bytes unroll.
template <int Digits>
void CountDigits(const PackedSortKey* keys, size_t count, uint32_t (&counts)[8][256])
{
    for (size_t i = 0; i < count; ++i)
        for (int d = 0; d < Digits; ++d)
            ++counts[d][KeyByte(keys[i], d)];
}

void CountDigits(const PackedSortKey* keys, size_t count, int digits, uint32_t (&counts)[8][256])
{
    switch (digits)
    {
        case 0: break;
        case 1: CountDigits<1>(keys, count, counts); break;
        case 2: CountDigits<2>(keys, count, counts); break;
        case 3: CountDigits<3>(keys, count, counts); break;
        case 4: CountDigits<4>(keys, count, counts); break;
        case 5: CountDigits<5>(keys, count, counts); break;
        case 6: CountDigits<6>(keys, count, counts); break;
        case 7: CountDigits<7>(keys, count, counts); break;
        default: CountDigits<8>(keys, count, counts); break;
    }
}

// Least significant byte first, each pass stable: keys that tie keep their items' order. The counts
// of every byte are taken in one read; bytes in which every key agrees are skipped. The sorted keys
// end in keys or in buffer: the one returned.
PackedSortKey* RadixSort(PackedSortKey* keys, PackedSortKey* buffer, size_t count, int bits)
{
    const int digits = (bits + 7) / 8;
    uint32_t counts[8][256] = {};
    CountDigits(keys, count, digits, counts);
    for (int d = 0; d < digits; ++d)
    {
        uint32_t* offsets = counts[d];
        if (offsets[KeyByte(keys[0], d)] == count)
            continue;
        uint32_t next = 0;
        for (int b = 0; b < 256; ++b)
        {
            const uint32_t start = next;
            next += offsets[b];
            offsets[b] = start;
        }
        for (size_t i = 0; i < count; ++i)
            buffer[offsets[KeyByte(keys[i], d)]++] = keys[i];
        std::swap(keys, buffer);
    }
    return keys;
}

// The varying runs of each key side by side, all of a key's runs at once, so that the keys are read
// in one pass. Runs is a compile-time count, so that the runs of a key unroll.
template <int Runs>
void PackKeyRuns(const ItemSortKey* keys, size_t count, const KeyRun* runs, PackedSortKey* packed)
{
    KeyRun local[Runs];
    for (int r = 0; r < Runs; ++r)
        local[r] = runs[r];
    for (size_t i = 0; i < count; ++i)
    {
        uint64_t bits = 0;
        for (int r = 0; r < Runs; ++r)
            bits = bits << local[r].width | ((keys[i].words[local[r].word] >> local[r].shift) & local[r].mask);
        packed[i] = PackedSortKey{bits, static_cast<uint32_t>(i)};
    }
}

// Lists seldom vary in more than a few runs; more go one run at a time over every key.
void PackKeys(const ItemSortKey* keys, size_t count, const KeyRun* runs, int runCount, PackedSortKey* packed)
{
    switch (runCount)
    {
        case 1: return PackKeyRuns<1>(keys, count, runs, packed);
        case 2: return PackKeyRuns<2>(keys, count, runs, packed);
        case 3: return PackKeyRuns<3>(keys, count, runs, packed);
        case 4: return PackKeyRuns<4>(keys, count, runs, packed);
        default: break;
    }
    for (size_t i = 0; i < count; ++i)
        packed[i] = PackedSortKey{0, static_cast<uint32_t>(i)};
    for (int r = 0; r < runCount; ++r)
    {
        const KeyRun run = runs[r];
        for (size_t i = 0; i < count; ++i)
            packed[i].bits = packed[i].bits << run.width | ((keys[i].words[run.word] >> run.shift) & run.mask);
    }
}

void SortByMadeKeys(std::vector<RenderItem>& items, ItemSortKey* keys, bool inCullingOrder, int kind);

// Sorts the keys of the items, then puts the items in their order.
template <typename MakeKey>
void SortByKeys(std::vector<RenderItem>& items, int kind, MakeKey makeKey)
{
    const size_t count = items.size();
    if (count < 2)
        return;
    SortScratch& scratch = GetSortScratch();
    ItemSortKey* keys = AtLeast(scratch.keys, count);
    bool inCullingOrder = true;
    for (size_t i = 0; i < count; ++i)
    {
        makeKey(items[i], keys[i]);
        keys[i].index = static_cast<uint32_t>(i);
        inCullingOrder = inCullingOrder && (i == 0 || items[i - 1].order < items[i].order);
    }
    SortByMadeKeys(items, keys, inCullingOrder, kind);
}

// Puts the items in the order of their keys, key i made for item i. Sorts the keys in place.
void SortByMadeKeys(std::vector<RenderItem>& items, ItemSortKey* keys, bool inCullingOrder, int kind)
{
    const size_t count = items.size();
    if (count < 2)
        return;
    SortScratch& scratch = GetSortScratch();
    uint64_t varying[5] = {};
    for (size_t i = 1; i < count; ++i)
        for (int w = 0; w < 5; ++w)
            varying[w] |= keys[i].words[w] ^ keys[0].words[w];
    // Both sorts keep ties in the list's order: when that is already the culling order, the
    // culling order in the keys' last half-word decides nothing and is left out.
    if (inCullingOrder)
        varying[4] &= ~uint64_t(0xFFFFFFFFu);
    // Written by index, without growing element by element: the list swapped out last time by the
    // same sort is usually as long, so making room for the items costs nothing.
    std::vector<RenderItem>& sorted = scratch.sorted[kind];
    if (sorted.size() != count)
        sorted.resize(count);
    RenderItem* out = sorted.data();
    KeyRun runs[kKeyHalves];
    int runCount = 0, bits = 0;
    if (VaryingRuns(varying, runs, runCount, bits))
    {
        PackedSortKey* packed = AtLeast(scratch.packed, count);
        PackKeys(keys, count, runs, runCount, packed);
        packed = RadixSort(packed, AtLeast(scratch.buffer, count), count, bits);
        for (size_t i = 0; i < count; ++i)
            out[i] = items[packed[i].index];
    }
    else
    {
        // A culling order left in the keys orders ties as their places do.
        std::sort(keys, keys + count, [](const ItemSortKey& a, const ItemSortKey& b)
                  { return KeyLess(a, b) || (!KeyLess(b, a) && a.index < b.index); });
        for (size_t i = 0; i < count; ++i)
            out[i] = items[keys[i].index];
    }
    items.swap(sorted);
}
}  // namespace forwardrenderloop_detail

void BuildRenderItems(const RenderView& view, const CameraCullOutput& output, std::vector<RenderItem>& opaque,
                      std::vector<RenderItem>& transparent)
{
    BuildItems<false>(view, output, opaque, transparent, nullptr);
}

// An item's distance grows away from the camera, so near first is ascending here.
void SortOpaqueItems(std::vector<RenderItem>& items)
{
    SortByKeys(items, 0, [](const RenderItem& item, ItemSortKey& key) { OpaqueSortKey(item, key); });
}

void SortTransparentItems(std::vector<RenderItem>& items)
{
    SortByKeys(items, 1, [](const RenderItem& item, ItemSortKey& key) { TransparentSortKey(item, key); });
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

void RenderItemLists(const RenderView& view, const CameraCullOutput& output, std::vector<RenderItem>& opaque,
                     std::vector<RenderItem>& transparent, ItemKeyLists* keys, AfterOpaqueFunction afterOpaque,
                     void* userData);
}  // namespace forwardrenderloop_detail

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
